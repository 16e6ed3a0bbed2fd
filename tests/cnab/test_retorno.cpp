// CNAB 400 returns of banks 341 and 104, and the collection's checks of a
// return file before any bank reads it.
#include "CnabTeste.h"
#include "boleto/RegrasDeTeste.h"
#include "boleto/cnab/ArquivosBanco.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace cnab_teste;

namespace {

// em places text at a 1-based column of a 400-byte record. Bank code (77) and ddmmyy date (95) are
// parameters so tests can vary them; "00007" at 109 is the file number.
Registro cabecalho341(const QString& banco = u"341"_s, const QString& data = u"311269"_s) {
    return Registro(400)
        .em(1, u"02RETORNO01COBRANCA"_s)
        .em(47, u"INDUSTRIA EXEMPLO LTDA"_s)
        .em(77, banco)
        .em(95, data)
        .em(109, u"00007"_s);
}

// Fields used by the tests: inscription (4), agency (18), account (24) and digit (29), seu número
// (38), nosso número (63), occurrence (109), value (153), species (174), despesa (176), abatimento
// (228), desconto (241), mora (267), outros créditos (280), credit date (296) and sacado name
// (325).
Registro detalhe341(const QString& ocorrencia, const QString& nossoNumero,
                    const QString& dataCredito, const QString& especie = u"01"_s) {
    return Registro(400)
        .em(1, u"102"_s)
        .em(4, u"12345678000195"_s)
        .em(18, u"1234"_s)
        .em(24, u"56789"_s)
        .em(29, u"0"_s)
        .em(38, u"NF-1001"_s)
        .em(63, nossoNumero)
        .em(83, u"109"_s)
        .em(109, ocorrencia)
        .em(153, u"0000000123451"_s)
        .em(174, especie)
        .em(176, u"0000000000250"_s)
        .em(215, u"0000000000000"_s)
        .em(228, u"0000000000100"_s)
        .em(241, u"0000000000200"_s)
        .em(267, u"0000000000050"_s)
        .em(280, u"          001"_s)
        .em(296, dataCredito)
        .em(325, u"JOSE DA CONCEICAO"_s);
}

Registro rodape400() {
    // Trailer: type 9, with sequence 000009 in columns 395–400.
    return Registro(400).em(1, u"9"_s).em(395, u"000009"_s);
}

class Retorno : public ::testing::Test {
protected:
    // Every read uses this one path; ler overwrites the file before each read.
    Retorno() { m_cobranca.setNomeArquivo(m_pasta.filePath(u"retorno.ret"_s)); }

    // Writes the bytes as the return file and reads it.
    bool ler(const QByteArray& conteudo) {
        gravar(m_cobranca.NomeArquivo(), conteudo);
        return m_cobranca.LerRetorno();
    }

    // Returns an empty string when the read does not throw.
    QString falha(const QByteArray& conteudo) {
        try {
            ler(conteudo);
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }

    QString nome() const { return m_cobranca.NomeArquivo(); }

    QTemporaryDir m_pasta;
    TboCobranca m_cobranca;
};

} // namespace

TEST_F(Retorno, Arquivo341ComConfirmacaoELiquidacao) {
    ASSERT_TRUE(
        ler(comCrLf({cabecalho341(), detalhe341(u"02"_s, u"12345671"_s, u"000000"_s),
                     detalhe341(u"06"_s, u"12345672"_s, u"151226"_s, u"  "_s),
                     detalhe341(u"07"_s, u"12345673"_s, u"      "_s, u"13"_s), rodape400()})));
    EXPECT_EQ(m_cobranca.LayoutArquivo(), laCNAB400);
    EXPECT_EQ(m_cobranca.TipoMovimento(), tmRetorno);
    // The two-digit year 69 is read as 2069, while 70 gives 1970 in the dates test.
    EXPECT_EQ(m_cobranca.DataArquivo(), DayCount::encode(2069, 12, 31));
    EXPECT_EQ(m_cobranca.NumeroArquivo(), 7);
    ASSERT_EQ(m_cobranca.Titulos().Count(), 3);

    const TboTitulo& confirmado = m_cobranca.Titulos().Items(0);
    EXPECT_EQ(confirmado.TipoOcorrencia(), toRetornoRegistroConfirmado);
    // A credit date of "000000" reads as 0, as does one of blanks.
    EXPECT_EQ(confirmado.DataCredito(), 0);
    // Species "01" gives a duplicata mercantil, blanks give edOutros and "13" gives edNotaDebito.
    EXPECT_EQ(confirmado.EspecieDocumento(), edDuplicataMercantil);
    EXPECT_EQ(confirmado.Cedente().TipoInscricao(), tiPessoaJuridica);
    EXPECT_EQ(confirmado.Cedente().Nome(), u"INDUSTRIA EXEMPLO LTDA"_s);
    EXPECT_EQ(confirmado.Cedente().ContaBancaria().Banco().Codigo(), u"341"_s);
    // The cedente code and its digit are taken from the account fields at columns 24 and 29.
    EXPECT_EQ(confirmado.Cedente().CodigoCedente(), u"56789"_s);
    EXPECT_EQ(confirmado.Cedente().DigitoCodigoCedente(), u"0"_s);
    // Seu número keeps its field's trailing blanks: "NF-1001" plus 18 blanks.
    EXPECT_EQ(confirmado.SeuNumero(), u"NF-1001"_s + QString(18, u' '));
    EXPECT_EQ(confirmado.Carteira(), u"109"_s);
    EXPECT_EQ(confirmado.Sacado().TipoInscricao(), tiOutro);
    // The name comes back blank-padded, so only its trimmed text is compared.
    EXPECT_EQ(confirmado.Sacado().Nome().trimmed(), u"JOSE DA CONCEICAO"_s);

    const TboTitulo& liquidado = m_cobranca.Titulos().Items(1);
    EXPECT_EQ(liquidado.TipoOcorrencia(), toRetornoLiquidado);
    EXPECT_EQ(liquidado.NossoNumero(), u"12345672"_s);
    EXPECT_EQ(liquidado.DataCredito(), DayCount::encode(2026, 12, 15));
    EXPECT_EQ(liquidado.EspecieDocumento(), edOutros);
    EXPECT_EQ(liquidado.ValorDocumento(), Money::fromCents(123451));
    EXPECT_EQ(liquidado.ValorDespesaCobranca(), Money::fromCents(250));
    EXPECT_EQ(liquidado.ValorAbatimento(), Money::fromCents(100));
    EXPECT_EQ(liquidado.ValorDesconto(), Money::fromCents(200));
    EXPECT_EQ(liquidado.ValorMoraJuros(), Money::fromCents(50));
    // "          001" in outros créditos reads as 1 cent; leading blanks in a number field are
    // accepted.
    EXPECT_EQ(liquidado.ValorOutrosCreditos(), Money::fromCents(1));

    const TboTitulo& outra = m_cobranca.Titulos().Items(2);
    EXPECT_EQ(outra.TipoOcorrencia(), toRetornoOutrasOcorrencias);
    EXPECT_EQ(outra.EspecieDocumento(), edNotaDebito);
    EXPECT_EQ(outra.DataCredito(), 0);
}

// Occurrence dates (column 111) and due dates (column 147) go through the same reading for 341 and
// for 653, which uses its layout.
TEST_F(Retorno, DatasDeOcorrenciaEVencimento341e653) {
    struct Caso {
        QString ocorrencia;
        QString vencimento;
        TDateTime dataOcorrencia;
        TDateTime dataVencimento;
    };
    const Caso casos[] = {
        {u"201226"_s, u"311226"_s, DayCount::encode(2026, 12, 20), DayCount::encode(2026, 12, 31)},
        {u"000000"_s, u"010170"_s, 0, DayCount::encode(1970, 1, 1)},
        {u"      "_s, u"000000"_s, 0, 0},
    };
    for (const QString& banco : {u"341"_s, u"653"_s}) {
        QList<Registro> registros{cabecalho341(banco)};
        for (const Caso& c : casos)
            registros.append(detalhe341(u"06"_s, u"1"_s, u"151226"_s).em(111, c.ocorrencia).em(147, c.vencimento));
        registros.append(rodape400());
        ASSERT_TRUE(ler(comCrLf(registros))) << qPrintable(banco);
        ASSERT_EQ(m_cobranca.Titulos().Count(), static_cast<int>(std::size(casos)));
        for (int i = 0; i < m_cobranca.Titulos().Count(); ++i) {
            const TboTitulo& t = m_cobranca.Titulos().Items(i);
            EXPECT_EQ(t.DataOcorrencia(), casos[i].dataOcorrencia) << qPrintable(banco) << ' ' << i;
            EXPECT_EQ(t.DataVencimento(), casos[i].dataVencimento) << qPrintable(banco) << ' ' << i;
            EXPECT_EQ(t.DataCredito(), DayCount::encode(2026, 12, 15));
        }
    }
    const QByteArray mesTreze = comCrLf(
        {cabecalho341(), detalhe341(u"06"_s, u"1"_s, u"151226"_s).em(147, u"011326"_s), rodape400()});
    // Month 13 fails, and the message quotes the raw field text.
    EXPECT_EQ(falha(mesTreze), u"'011326' não é uma data válida"_s);
}

TEST_F(Retorno, TabelaDeOcorrencias341) {
    const std::pair<const char16_t*, TTipoOcorrencia> casos[] = {
        {u"03", toRetornoRegistroRecusado},
        {u"08", toRetornoLiquidado},
        {u"09", toRetornoBaixado},
        {u"17", toRetornoComandoRecusado},
        {u"32", toRetornoProtestado},
        {u"45", toRetornoDespesasProtesto},
        {u"46", toRetornoDespesasSustacaoProtesto},
        {u"26", toRetornoDebitoTarifas},
        {u"56", toRetornoDebitoTarifas},
        {u"57", toRetornoOutrasOcorrencias},
    };
    QList<Registro> registros{cabecalho341()};
    for (const auto& caso : casos)
        registros.append(detalhe341(QString::fromUtf16(caso.first), u"1"_s, u"000000"_s));
    registros.append(rodape400());
    ASSERT_TRUE(ler(comCrLf(registros)));
    ASSERT_EQ(m_cobranca.Titulos().Count(), static_cast<int>(std::size(casos)));
    for (int i = 0; i < m_cobranca.Titulos().Count(); ++i)
        EXPECT_EQ(m_cobranca.Titulos().Items(i).TipoOcorrencia(), casos[i].second) << i;
}

TEST_F(Retorno, Arquivo104Cnab400UmTituloPorDetalhe) {
    // The 104 header carries its file number at column 390, not 109.
    const Registro cabecalho = Registro(400)
                                   .em(1, u"02RETORNO01COBRANCA"_s)
                                   .em(47, u"EMPRESA"_s)
                                   .em(77, u"104"_s)
                                   .em(95, u"010170"_s)
                                   .em(390, u"00012"_s);
    QList<Registro> registros{cabecalho};
    // The 104 occurrence codes have three characters and are read at column 80. Each title also
    // keeps its code as MotivoRejeicaoComando.
    const char16_t* ocorrencias[] = {u"021", u"099", u"001", u"077"};
    for (const char16_t* ocorrencia : ocorrencias)
        registros.append(Registro(400)
                             .em(1, u"101"_s)
                             .em(4, u"00098765432100"_s)
                             .em(22, u"00000056789"_s)
                             .em(63, u"0000001234"_s)
                             .em(80, QString::fromUtf16(ocorrencia))
                             .em(107, u"14"_s)
                             .em(153, u"0000000010000"_s)
                             .em(176, u"0000000000200"_s)
                             .em(215, u"0000000000000"_s)
                             .em(228, u"0000000000000"_s)
                             .em(241, u"0000000000000"_s)
                             .em(267, u"0000000000100"_s)
                             .em(280, u"0000000000000"_s)
                             .em(294, ocorrencia == ocorrencias[0] ? u"020170"_s : u"000000"_s));
    // A type-2 record adds no title: four details give four titles.
    registros.append(Registro(400).em(1, u"2"_s));
    registros.append(rodape400());
    ASSERT_TRUE(ler(comCrLf(registros)));
    EXPECT_EQ(m_cobranca.NumeroArquivo(), 12);
    EXPECT_EQ(m_cobranca.DataArquivo(), DayCount::encode(1970, 1, 1));
    ASSERT_EQ(m_cobranca.Titulos().Count(), 4);
    const TTipoOcorrencia esperadas[] = {toRetornoLiquidado, toRetornoRegistroRecusado,
                                         toRetornoRegistroConfirmado, toRetornoOutrasOcorrencias};
    for (int i = 0; i < 4; ++i) {
        const TboTitulo& t = m_cobranca.Titulos().Items(i);
        EXPECT_EQ(t.TipoOcorrencia(), esperadas[i]);
        EXPECT_EQ(t.MotivoRejeicaoComando(), QString::fromUtf16(ocorrencias[i]));
    }
    const TboTitulo& t = m_cobranca.Titulos().Items(0);
    EXPECT_EQ(t.Cedente().TipoInscricao(), tiPessoaFisica);
    EXPECT_EQ(t.Carteira(), u"14"_s);
    EXPECT_EQ(t.Cedente().ContaBancaria().NumeroConta(), u"00000056789"_s);
    EXPECT_EQ(t.DataCredito(), DayCount::encode(1970, 1, 2));
    EXPECT_EQ(m_cobranca.Titulos().Items(1).DataCredito(), 0);
    EXPECT_EQ(t.ValorDespesaCobranca(), Money::fromCents(200));
}

// A CNPJ with letters in the inscription field is read with its letters, as a pessoa jurídica.
TEST_F(Retorno, CnpjAlfanumericoLidoComAsLetras) {
    ASSERT_TRUE(ler(comCrLf({cabecalho341(),
                             detalhe341(u"06"_s, u"00001234"_s, u"151226"_s).em(4, u"12ABC34501DE35"_s),
                             rodape400()})));
    ASSERT_EQ(m_cobranca.Titulos().Count(), 1);
    EXPECT_EQ(m_cobranca.Titulos().Items(0).Cedente().TipoInscricao(), tiPessoaJuridica);
    EXPECT_EQ(m_cobranca.Titulos().Items(0).Cedente().NumeroCPFCGC(), u"12ABC34501DE35"_s);
}

TEST_F(Retorno, FinsDeLinhaNaoMudamALeitura) {
    const QList<Registro> registros{cabecalho341(), detalhe341(u"06"_s, u"1"_s, u"151226"_s),
                                    rodape400()};
    QByteArray soLf;
    for (const Registro& r : registros)
        soLf += r.bytes() + '\n';
    for (const QByteArray& conteudo :
         {comCrLf(registros), soLf, soLf.chopped(1), comCrLf(registros) + "\r\n"}) {
        ASSERT_TRUE(ler(conteudo));
        EXPECT_EQ(m_cobranca.Titulos().Count(), 1);
    }
}

TEST_F(Retorno, ArquivosMalFormados) {
    // A 399-byte first record fits neither layout; the message names both, and the layout stays
    // laOutro.
    const QByteArray curto = comCrLf({Registro(399).em(1, u"02RETORNO01COBRANCA"_s),
                                      detalhe341(u"06"_s, u"1"_s, u"000000"_s), rodape400()});
    EXPECT_EQ(falha(curto),
              nome() + u" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"_s);
    EXPECT_EQ(m_cobranca.LayoutArquivo(), laOutro);

    // A remittance marker in a 400-byte header gives a message naming only CNAB400.
    const QByteArray remessa = comCrLf({Registro(400).em(1, u"01REMESSA01COBRANCA"_s),
                                        detalhe341(u"06"_s, u"1"_s, u"000000"_s), rodape400()});
    EXPECT_EQ(falha(remessa),
              nome() + u" não é um arquivo de retorno de cobrança com layout CNAB400"_s);

    // A 240-byte record with "1" at column 143 is taken as CNAB240 and then refused. The layout
    // stays set to laCNAB240.
    const QByteArray cnab240 =
        comCrLf({Registro(240).em(143, u"1"_s), Registro(240), Registro(240)});
    EXPECT_EQ(falha(cnab240),
              nome() + u" não é um arquivo de retorno de cobrança com layout CNAB240"_s);
    EXPECT_EQ(m_cobranca.LayoutArquivo(), laCNAB240);

    // The second detail has a letter in its value. The read stops there, and the title already
    // read stays in the collection.
    const QByteArray letras = comCrLf(
        {cabecalho341(), detalhe341(u"06"_s, u"1"_s, u"151226"_s),
         detalhe341(u"06"_s, u"2"_s, u"151226"_s).em(153, u"00000001234A5"_s), rodape400()});
    EXPECT_EQ(falha(letras), u"'00000001234A5' não é um valor de ponto flutuante válido"_s);
    EXPECT_EQ(m_cobranca.Titulos().Count(), 1);

    // A 100-byte detail ends before the number fields, which read as empty text and fail integer
    // parsing.
    const QByteArray cortado = comCrLf({cabecalho341(), Registro(100).em(1, u"1"_s), rodape400()});
    EXPECT_EQ(falha(cortado), u"'' não é um valor inteiro válido"_s);

    // Day 32 is refused as a date.
    const QByteArray dataInvalida =
        comCrLf({cabecalho341(), detalhe341(u"06"_s, u"1"_s, u"320199"_s), rodape400()});
    EXPECT_EQ(falha(dataInvalida), u"'320199' não é uma data válida"_s);

    m_cobranca.setNomeArquivo(m_pasta.filePath(u"nao-existe.ret"_s));
    try {
        m_cobranca.LerRetorno();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  u"O arquivo "_s + m_cobranca.NomeArquivo() + u" não foi localizado"_s);
    }
}

// A title is added first. A file of only two lines returns false and leaves the collection empty.
TEST_F(Retorno, MenosDeTresLinhasEDataZeradaNoCabecalho) {
    m_cobranca.Titulos().Add(*titulo(u"341"_s));
    EXPECT_FALSE(ler(comCrLf({cabecalho341(), rodape400()})));
    EXPECT_EQ(m_cobranca.Titulos().Count(), 0);

    // A header date of "000000" gives DataArquivo 0.
    ASSERT_TRUE(ler(comCrLf({cabecalho341(u"341"_s, u"000000"_s),
                             detalhe341(u"02"_s, u"1"_s, u"000000"_s), rodape400()})));
    EXPECT_EQ(m_cobranca.DataArquivo(), 0);
}

TEST_F(Retorno, BancoQueNaoLeDevolveFalso) {
    // Bank 237 returns false with no titles. The same fixture then reads a 341 file, so the false
    // result leaves nothing that blocks a later read.
    EXPECT_FALSE(ler(
        comCrLf({cabecalho341(u"237"_s), detalhe341(u"06"_s, u"1"_s, u"151226"_s), rodape400()})));
    EXPECT_EQ(m_cobranca.Titulos().Count(), 0);
    EXPECT_TRUE(
        ler(comCrLf({cabecalho341(), detalhe341(u"06"_s, u"1"_s, u"151226"_s), rodape400()})));
}

TEST_F(Retorno, MensagensDosLeitores) {
    const TboBancoRegras semArquivos{};
    // Bank 998 is registered without a return reader.
    RegrasDeTeste banco998(u"TboBanco998"_s, semArquivos);
    const auto retorno = [](const QString& banco) {
        return comCrLf(
            {cabecalho341(banco), detalhe341(u"06"_s, u"1"_s, u"151226"_s), rodape400()});
    };
    EXPECT_EQ(
        falha(retorno(u"999"_s)),
        u"Processamento de arquivos remessa / retorno para o banco 999 não está disponível"_s);
    EXPECT_EQ(falha(retorno(u"998"_s)),
              u"O processamento de arquivo retorno do banco 998 não está disponível"_s);
    EXPECT_EQ(
        falha(retorno(u"001"_s)),
        u"Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA"_s);
    EXPECT_EQ(
        falha(retorno(u"347"_s)),
        u"Processamento de arquivo remessa não está disponível para o banco 347 - SUDAMERIS"_s);

    // Calls a reader directly with ready-made lines and gives its Error message, or an empty
    // string if it does not throw.
    const auto mensagem = [this](auto leitor, const QStringList& linhas) {
        try {
            leitor(m_cobranca, linhas);
        } catch (const Error& e) {
            return e.message();
        }
        return QString();
    };
    // The bad-marker message starts with the file name, so a short name keeps the expected text
    // plain.
    m_cobranca.setNomeArquivo(u"ret.txt"_s);
    EXPECT_EQ(mensagem(LerRetorno341, {}), u"O retorno está vazio. Não há dados para processar"_s);
    EXPECT_EQ(mensagem(LerRetorno341, {Registro(400).em(1, u"02RETORNO01COBRANCX"_s).texto()}),
              u"ret.txt não é um arquivo de retorno de cobrança"_s);
    // Each bank's reader refuses a header carrying the other bank's code.
    EXPECT_EQ(mensagem(LerRetorno341, {cabecalho341(u"653"_s).texto()}),
              u"Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A."_s);
    EXPECT_EQ(mensagem(LerRetorno653, {cabecalho341(u"341"_s).texto()}),
              u"Este não é um retorno de cobrança do banco 653 - Banco Indusval S. A. - Voiter"_s);
    EXPECT_EQ(mensagem(LerRetorno104, {Registro(300).texto()}),
              u"Tamanho de registro inválido: 300"_s);
    // The size refusal leaves the layout at laOutro.
    EXPECT_EQ(m_cobranca.LayoutArquivo(), laOutro);
    EXPECT_EQ(mensagem(LerRetornoCNAB400, {Registro(240).texto()}),
              u"Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes"_s);
    // This reader names bank 104 when given a 341 header, so it accepts only 104 headers.
    EXPECT_EQ(mensagem(LerRetornoCNAB400, {cabecalho341(u"341"_s).texto()}),
              u"Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"_s);
}
