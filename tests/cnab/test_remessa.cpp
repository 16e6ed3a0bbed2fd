// Remittance files: byte-exact files of each writer, their record structure,
// and every refusal with nothing written.
#include "CnabTeste.h"
#include "boleto/RegrasDeTeste.h"
#include "boleto/cnab/ArquivosBanco.h"
#include "common/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace cnab_teste;

namespace {

// Each test gets its own temporary folder; every remittance written here goes into it.
class Remessa : public ::testing::Test {
protected:
    QString caminho(const QString& nome = u"arquivo.rem"_s) const { return m_pasta.filePath(nome); }

    // Writes the collection to a new file and gives its bytes.
    QByteArray gerar(TboCobranca& cobranca, const QString& nome = u"arquivo.rem"_s) {
        // The file name is set before GerarRemessa, which writes to NomeArquivo. The bytes are
        // then read back from that same path.
        cobranca.setNomeArquivo(caminho(nome));
        EXPECT_TRUE(cobranca.GerarRemessa());
        return bytes(cobranca.NomeArquivo());
    }

    // The message of a failed remittance; the file must not exist after it.
    QString falha(TboCobranca& cobranca) {
        // Failures write to "falha.rem", so the check that no file exists is not confused by files
        // from earlier calls in the same test.
        cobranca.setNomeArquivo(caminho(u"falha.rem"_s));
        QString mensagem;
        try {
            // If no Error is thrown, mensagem stays empty and the caller's expected text will not
            // match.
            cobranca.GerarRemessa();
        } catch (const Error& e) {
            mensagem = e.message();
        }
        EXPECT_FALSE(QFileInfo::exists(cobranca.NomeArquivo()));
        return mensagem;
    }

    // The folder is removed when the fixture ends, unless a test turns auto-remove off.
    QTemporaryDir m_pasta;
};

QList<QByteArray> linhas(const QByteArray& conteudo) {
    // Each record ends in '\n', so split leaves an empty last element, which removeLast drops. The
    // '\r' of each record stays on it.
    QList<QByteArray> resultado = conteudo.split('\n');
    resultado.removeLast();
    return resultado;
}

} // namespace

// Fixtures checked by hand against the layouts; one and three titles of each writer.
TEST_F(Remessa, ArquivosIguaisAosDeReferencia) {
    struct Caso {
        const char16_t* banco;
        TLayoutArquivo layout;
        int titulos;
        const char16_t* arquivo;
    } casos[] = {
        {u"341", laCNAB400, 1, u"remessa341_1.rem"},
        {u"341", laCNAB400, 3, u"remessa341_3.rem"},
        {u"104", laCNAB400, 1, u"remessa104_400_1.rem"},
        {u"104", laCNAB400, 3, u"remessa104_400_3.rem"},
        {u"104", laCNAB240, 1, u"remessa104_240_1.rem"},
        {u"104", laCNAB240, 3, u"remessa104_240_3.rem"},
    };
    for (const Caso& caso : casos) {
        TboCobranca cobranca;
        cobranca.setLayoutArquivo(caso.layout);
        // preencher fills the collection with the given bank's titles, as many as requested.
        preencher(cobranca, QString::fromUtf16(caso.banco), caso.titulos);
        const QString nome = QString::fromUtf16(caso.arquivo);
        const QByteArray gerado = gerar(cobranca, nome);
        EXPECT_EQ(gerado, bytes(dados(nome)))
            << nome.toStdString() << " gerado em " << caminho(nome).toStdString();
        // On a mismatch the folder is kept, so the generated file at the printed path can be
        // compared with the fixture.
        if (gerado != bytes(dados(nome)))
            m_pasta.setAutoRemove(false);
    }
}

TEST_F(Remessa, EstruturaDoArquivo341) {
    TboCobranca cobranca;
    preencher(cobranca, u"341"_s, 1);
    const QByteArray conteudo = gerar(cobranca);
    // One title gives a header, a detail and a trailer: three records of 400 bytes plus CR LF
    // each, 3 × 402 bytes.
    ASSERT_EQ(conteudo.size(), 3 * 402);
    const QList<QByteArray> registros = linhas(conteudo);
    ASSERT_EQ(registros.size(), 3);
    const char* sequencias[] = {"000001", "000002", "000003"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(registros[i].endsWith('\r'));
        // Columns 395 to 400 hold the record's sequence number; mid is 0-based, hence 394.
        EXPECT_EQ(registros[i].mid(394, 6), sequencias[i]);
    }
    EXPECT_EQ(registros[0].mid(79, 15), "BANCO ITAU S.A.");
    // The header's date is written as ddmmyy.
    EXPECT_EQ(registros[0].mid(94, 6), "131226");
    EXPECT_EQ(registros[1].mid(126, 13), "0000000123451");
    EXPECT_EQ(registros[1].mid(173, 6), "000000");
    // Name and address are upper-case and blank-padded to fixed widths of 30 and 40.
    EXPECT_EQ(registros[1].mid(274, 40), "RUA SAO JOAO 101 APTO 2                 ");
    EXPECT_EQ(registros[1].mid(234, 30), "JOSE DA CONCEICAO 1           ");
    // Generating a remittance sets the movement type to tmRemessa when no other type was chosen.
    EXPECT_EQ(cobranca.TipoMovimento(), tmRemessa);
}

// The inscription fields carry an alphanumeric CNPJ's fourteen characters,
// upper-cased and without punctuation, zero-filled on the left.
TEST_F(Remessa, CnpjAlfanumericoNosCamposDeInscricao) {
    // linha is the 0-based record index; inicio is the field's 1-based starting column.
    struct Campo {
        TLayoutArquivo layout;
        const char16_t* banco;
        int linha;
        int inicio;
        const char* esperado;
    } campos[] = {
        {laCNAB400, u"341", 1, 2, "0212ABC34501DE35"},
        {laCNAB400, u"341", 1, 219, "02A1B2C3D4E5F668"},
        {laCNAB400, u"104", 1, 2, "0212ABC34501DE35"},
        {laCNAB400, u"104", 1, 219, "02A1B2C3D4E5F668"},
        {laCNAB240, u"104", 0, 18, "212ABC34501DE35"},
        {laCNAB240, u"104", 1, 18, "2012ABC34501DE35"},
        {laCNAB240, u"104", 3, 18, "20A1B2C3D4E5F668"},
    };
    for (const Campo& campo : campos) {
        SCOPED_TRACE(campo.inicio);
        TboCobranca cobranca;
        cobranca.setLayoutArquivo(campo.layout);
        preencher(cobranca, QString::fromUtf16(campo.banco), 1);
        TboTitulo& titulo = cobranca.Titulos().Items(0);
        titulo.Cedente().setNumeroCPFCGC(u"12.abc.345/01de-35"_s);
        titulo.Sacado().setTipoInscricao(tiPessoaJuridica);
        titulo.Sacado().setNumeroCPFCGC(u"a1b2c3d4e5f668"_s);
        const QByteArray registro = linhas(gerar(cobranca))[campo.linha];
        // Each record is its layout width plus the '\r' that linhas leaves on it.
        EXPECT_EQ(registro.size(), (campo.layout == laCNAB400 ? 400 : 240) + 1);
        const QByteArray esperado(campo.esperado);
        // inicio − 1 turns the 1-based column into mid's 0-based index.
        EXPECT_EQ(registro.mid(campo.inicio - 1, esperado.size()), esperado);
    }
}

// Bank 653 writes the same bytes as 341 except for a few spots. In the header these are the bank
// code at columns 77–79 and the name at 80–94. In each detail it is the code at 140–142. The
// trailer is identical.
TEST_F(Remessa, Banco653EscreveOLayoutDo341) {
    TboCobranca itau;
    preencher(itau, u"341"_s, 2);
    TboCobranca banco653;
    preencher(banco653, u"653"_s, 2);
    const QList<QByteArray> a = linhas(gerar(itau, u"a.rem"_s));
    const QList<QByteArray> b = linhas(gerar(banco653, u"b.rem"_s));
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QByteArray esperado = a[i];
        if (i == 0)
            esperado.replace(76, 3, "653").replace(79, 15, b[0].mid(79, 15));
        else if (i + 1 < a.size())
            esperado.replace(139, 3, "653");
        EXPECT_EQ(b[i], esperado) << i;
    }
}

TEST_F(Remessa, OcorrenciaSemInstrucaoPara341Mas01Para104) {
    TboCobranca itau;
    preencher(itau, u"341"_s, 1);
    // Bank 341 refuses this occurrence and names the title's nosso número and seu número. Bank 104
    // writes it as "01" in columns 109–110.
    itau.Titulos().Items(0).setTipoOcorrencia(toRemessaDebitarEmConta);
    EXPECT_EQ(falha(itau), u"Ocorrência inválida em remessa - Nosso número: 12345671 / Seu número: "
                           u"NF-1001"_s);

    TboCobranca caixa;
    preencher(caixa, u"104"_s, 1);
    caixa.Titulos().Items(0).setTipoOcorrencia(toRemessaDebitarEmConta);
    EXPECT_EQ(linhas(gerar(caixa))[1].mid(108, 2), "01");
}

TEST_F(Remessa, MensagensDeRecusa) {
    const TboBancoRegras semArquivos{};
    // Bank 998 is registered with empty rules, so it exists but has no remittance operation.
    RegrasDeTeste banco998(u"TboBanco998"_s, semArquivos);
    struct Caso {
        QStringList bancos;
        QString mensagem;
    } casos[] = {
        {{}, u"Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"_s},
        {{u"999"_s},
         u"Processamento de arquivos remessa / retorno para o banco 999 não está disponível"_s},
        {{u"998"_s}, u"A geração de arquivo remessa para o banco 998 não está disponível"_s},
        {{u"341"_s, u"341"_s, u"237"_s}, u"Titulo não pertence ao banco 341 - Banco Itaú S.A."_s},
        {{u"104"_s, u"341"_s}, u"Titulo não pertence ao banco 104 - Caixa Econ. Federal"_s},
        {{u"001"_s},
         u"Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA"_s},
        {{u"275"_s},
         u"Geração de arquivo remessa não está disponível para o banco 356 - Banco Real S.A."_s},
    };
    for (const Caso& caso : casos) {
        TboCobranca cobranca;
        for (const QString& banco : caso.bancos)
            cobranca.Titulos().Add(*titulo(banco));
        EXPECT_EQ(falha(cobranca), caso.mensagem);
    }
}

// These banks return false instead of throwing, and no file is written. The same happens for 104
// when the layout is laOutro.
TEST_F(Remessa, BancosSemArquivoDevolvemFalsoSemGravar) {
    TboCobranca bradesco;
    preencher(bradesco, u"237"_s, 1);
    bradesco.setNomeArquivo(caminho());
    EXPECT_FALSE(bradesco.GerarRemessa());
    EXPECT_FALSE(QFileInfo::exists(caminho()));

    TboCobranca caixa;
    preencher(caixa, u"104"_s, 1);
    caixa.setLayoutArquivo(laOutro);
    caixa.setNomeArquivo(caminho());
    EXPECT_FALSE(caixa.GerarRemessa());
    EXPECT_FALSE(QFileInfo::exists(caminho()));
}

TEST_F(Remessa, FalhaNaoTocaNoArquivoAnterior) {
    gravar(caminho(), "anterior");
    TboCobranca cobranca;
    preencher(cobranca, u"341"_s, 3);
    // Only the third title is invalid. The throw must leave the old file's bytes, and no other
    // file may remain in the folder.
    cobranca.Titulos().Items(2).setValorAbatimento(Money::fromCents(-1));
    cobranca.setNomeArquivo(caminho());
    EXPECT_THROW(cobranca.GerarRemessa(), Error);
    EXPECT_EQ(bytes(caminho()), "anterior");
    EXPECT_EQ(QDir(m_pasta.path()).entryList(QDir::Files), QStringList{u"arquivo.rem"_s});
}

// An explicit test movement is not replaced by tmRemessa. The CNAB240 header carries
// "REMESSA-TESTE" in columns 192–211.
TEST_F(Remessa, MovimentoDeTesteMantido) {
    TboCobranca cobranca;
    preencher(cobranca, u"104"_s, 1);
    cobranca.setLayoutArquivo(laCNAB240);
    cobranca.setTipoMovimento(tmRemessaTeste);
    const QList<QByteArray> registros = linhas(gerar(cobranca));
    EXPECT_EQ(cobranca.TipoMovimento(), tmRemessaTeste);
    EXPECT_EQ(registros[0].mid(191, 20), "REMESSA-TESTE       ");
}

TEST_F(Remessa, NumeroDeArquivoNegativoComoTexto) {
    for (const TLayoutArquivo layout : {laCNAB400, laCNAB240}) {
        TboCobranca cobranca;
        preencher(cobranca, u"104"_s, 1);
        cobranca.setLayoutArquivo(layout);
        cobranca.setNumeroArquivo(-1);
        const QByteArray cabecalho = linhas(gerar(cobranca)).first();
        // −1 is written as text right-aligned with zero fill: five places "000-1" in CNAB400
        // columns 390–394, six places "0000-1" in CNAB240 columns 158–163.
        EXPECT_EQ(layout == laCNAB400 ? cabecalho.mid(389, 5) : cabecalho.mid(157, 6),
                  layout == laCNAB400 ? "000-1" : "0000-1");
    }
}

TEST(ArquivosDosBancos, CadaBancoTemAsOperacoesDaSuaTabela) {
    const QStringList nomes = RegistroBancos::nomesRegistrados();
    // The registry holds 32 bank names.
    EXPECT_EQ(nomes.size(), 32);
    for (const QString& nome : nomes) {
        // sliced(8) drops the eight-character "TboBanco" prefix, leaving the bank code, as in
        // "TboBanco998".
        const QString codigo = nome.sliced(8);
        const TboBancoRegras* regras = RegistroBancos::localizar(nome);
        const OperacoesArquivo operacoes = OperacoesArquivoBanco(codigo);
        ASSERT_NE(operacoes.GerarRemessa, nullptr) << codigo.toStdString();
        // The registered rules must point to the same remittance and return functions that the
        // code-based table gives.
        EXPECT_EQ(regras->GerarRemessa, operacoes.GerarRemessa) << codigo.toStdString();
        EXPECT_EQ(regras->LerRetorno, operacoes.LerRetorno) << codigo.toStdString();
    }
}
