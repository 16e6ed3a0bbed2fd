// Bank 104's CNAB 240: the P and Q segments and their counts, the codes of
// the P segment, and the reader of T and U segments.
#include "CnabTeste.h"
#include "boleto/cnab/ArquivosBanco.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace cnab_teste;

namespace {

// Generates bank 104's CNAB240 remittance. It flags a false result, or any line that is not
// exactly 240 wide, without stopping the test.
QStringList remessa(TboCobranca& cobranca) {
    QStringList linhas;
    EXPECT_TRUE(GerarRemessaCNAB240(cobranca, linhas));
    for (const QString& linha : linhas)
        EXPECT_EQ(linha.size(), 240);
    return linhas;
}

// Returns the message of the Error thrown, or an empty string when generation throws nothing, even
// if it returns false.
QString mensagemRemessa(TboCobranca& cobranca) {
    QStringList linhas;
    try {
        GerarRemessaCNAB240(cobranca, linhas);
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

// A file header whose fields match what CamposLidos expects back: the registration at 19, the
// cedente code at 33, agency 01234-5 with account 000000056789 from 53, and the name at 73. It
// also puts "2" at 143; with "1" there the reader refuses the file, and another bank at column 1
// or another digit at 8 is refused too.
Registro cabecalhoArquivo() {
    return Registro(240)
        .em(1, u"10400000"_s)
        .em(18, u"2"_s)
        .em(19, u"12345678000195"_s)
        .em(33, u"0000000000123456"_s)
        .em(53, u"012345000000056789"_s)
        .em(73, u"INDUSTRIA EXEMPLO LTDA"_s)
        .em(143, u"2"_s);
}

// The type at column 9 is "T01", which is accepted, while "T02" is refused. The file number
// 00000042 at 184 is read as NumeroArquivo 42 and the date at 192 as DataArquivo.
Registro cabecalhoLote(const QString& tipo = u"T01"_s) {
    return Registro(240)
        .em(1, u"10400011"_s)
        .em(9, tipo)
        .em(184, u"00000042"_s)
        .em(192, u"13122026"_s);
}

// The occurrence is at 16: 06 reads as liquidated, 02 as confirmed and 99 as other. The nosso
// número is at 47, the due date at 74 and the value of 123451 cents at 82. The payer type is at
// 133 ("1" person, "2" company), the payer number at 134 and the name at 149. The 2.50 at 199
// becomes ValorDespesaCobranca, and the text at 214 becomes MotivoRejeicaoComando.
Registro segmentoT(const QString& nossoNumero, const QString& ocorrencia = u"06"_s) {
    return Registro(240)
        .em(1, u"10400013"_s)
        .em(14, u"T"_s)
        .em(16, ocorrencia)
        .em(47, nossoNumero)
        .em(59, u"NF-1001"_s)
        .em(74, u"31122026"_s)
        .em(82, u"000000000123451"_s)
        .em(133, u"1"_s)
        .em(134, u"000098765432100"_s)
        .em(149, u"JOSE DA CONCEICAO"_s)
        .em(199, u"000000000000250"_s)
        .em(214, u"A1B2C3D4E5"_s);
}

// Amounts are in cents: interest 0.50 at 18, discount 2.00 at 33, abatement 1.00 at 48, other
// expenses 0.10 at 108 and other credits 0.01 at 123. The credit date is at 146, and an all-zero
// date reads as 0.
Registro segmentoU(const QString& dataCredito = u"15122026"_s) {
    return Registro(240)
        .em(1, u"10400013"_s)
        .em(14, u"U"_s)
        .em(18, u"000000000000050"_s)
        .em(33, u"000000000000200"_s)
        .em(48, u"000000000000100"_s)
        .em(63, u"000000000000000"_s)
        .em(108, u"000000000000010"_s)
        .em(123, u"000000000000001"_s)
        .em(146, dataCredito);
}

// A detail with a segment letter other than T or U and no fields, which the reader must pass over.
Registro outroSegmento(const QString& codigo) {
    return Registro(240).em(1, u"10400013"_s).em(14, codigo);
}

Registro rodapeLote() {
    return Registro(240).em(1, u"10400015"_s);
}

Registro rodapeArquivo() {
    return Registro(240).em(1, u"10499999"_s);
}

// The reader takes lines as QStrings, so the records go in as text without line ends.
QStringList textos(const QList<Registro>& registros) {
    QStringList linhas;
    for (const Registro& r : registros)
        linhas.append(r.texto());
    return linhas;
}

} // namespace

// Each title gives a P and a Q segment between the two headers and the two trailers, so the file
// has 2n + 4 lines. Segments are numbered 00001, 00002 and so on across both kinds. The batch
// trailer counts 2n + 2 records, which are the segments plus its header and trailer. The file
// trailer counts one batch and 2n + 4 records, so n = 3 gives 8 and 10.
TEST(Cnab240, SegmentosEContagens) {
    for (int quantidade : {1, 3}) {
        TboCobranca cobranca;
        preencher(cobranca, u"104"_s, quantidade);
        const QStringList linhas = remessa(cobranca);
        ASSERT_EQ(linhas.size(), 2 * quantidade + 4);
        for (int i = 0; i < 2 * quantidade; ++i) {
            const QString& segmento = linhas[2 + i];
            EXPECT_EQ(segmento.mid(8, 5), QStringLiteral("%1").arg(i + 1, 5, 10, QChar(u'0')));
            EXPECT_EQ(segmento[13], i % 2 == 0 ? u'P' : u'Q');
        }
        const QString& rodapeLote = linhas[linhas.size() - 2];
        const QString& rodapeArquivo = linhas.last();
        EXPECT_EQ(rodapeLote.mid(17, 6),
                  QStringLiteral("%1").arg(2 * quantidade + 2, 6, 10, QChar(u'0')));
        EXPECT_EQ(rodapeArquivo.mid(17, 6), u"000001"_s);
        EXPECT_EQ(rodapeArquivo.mid(23, 6),
                  QStringLiteral("%1").arg(2 * quantidade + 4, 6, 10, QChar(u'0')));
        // Agency 01234 and account 000000056789: modulus 11 of the 17 digits.
        EXPECT_EQ(linhas[0][71], u'9');
        // The P segment repeats the same check digit at its column 37.
        EXPECT_EQ(linhas[2][36], u'9');
    }
}

// With no interest, columns 118 to 141 hold "4" and zeros; with 1.50 they end in 150 after a
// leading "1". A protest on the due date and a write-off before it give the same text as no dates
// at all.
TEST(Cnab240, JurosDescontoProtestoEBaixa) {
    const TDateTime vencimento = DayCount::encode(2026, 12, 31);
    struct Caso {
        Money juros;
        TDateTime protesto;
        TDateTime baixa;
        QString juros118a141;
        QString protestoEBaixa221a227;
    } casos[] = {
        {Money(), 0, 0, u"4"_s + QString(23, u'0'), u"3002000"_s},
        {Money::parse(u"1.5").value(), vencimento + 30, vencimento + 120,
         u"100000000000000000000150"_s, u"1301120"_s},
        {Money(), vencimento, vencimento - 1, u"4"_s + QString(23, u'0'), u"3002000"_s},
        {Money(), vencimento + 100, vencimento + 1001, u"4"_s + QString(23, u'0'), u"1001001"_s},
    };
    for (const Caso& caso : casos) {
        TboCobranca cobranca;
        preencher(cobranca, u"104"_s, 1);
        TboTitulo& t = cobranca.Titulos().Items(0);
        t.setDataVencimento(vencimento);
        t.setValorMoraJuros(caso.juros);
        t.setDataProtesto(caso.protesto);
        t.setDataBaixa(caso.baixa);
        const QString p = remessa(cobranca)[2];
        EXPECT_EQ(p.mid(117, 24), caso.juros118a141);
        EXPECT_EQ(p.mid(220, 7), caso.protestoEBaixa221a227);
    }
}

// Dispensing interest and changing the payer's name and address both use code 31, and the code
// appears at columns 16 and 17 of both the P and the Q segment. The warrant species and bank
// re-issue settings are checked on every occurrence. A debit occurrence has no code here, so
// generation throws with the title's numbers.
TEST(Cnab240, CodigosDeMovimentoEspecieEEmissao) {
    const std::pair<TTipoOcorrencia, const char16_t*> movimentos[] = {
        {toRemessaDispensarJuros, u"31"},
        {toRemessaAlterarNomeEnderecoSacado, u"31"},
        {toRemessaCancelarInstrucaoProtesto, u"10"},
        {toRemessaConcederDesconto, u"07"}};
    for (const auto& [ocorrencia, codigo] : movimentos) {
        TboCobranca cobranca;
        preencher(cobranca, u"104"_s, 1);
        cobranca.Titulos().Items(0).setTipoOcorrencia(ocorrencia);
        cobranca.Titulos().Items(0).setEspecieDocumento(edWarrant);
        cobranca.Titulos().Items(0).setEmissaoBoleto(ebBancoReemite);
        const QStringList linhas = remessa(cobranca);
        EXPECT_EQ(linhas[2].mid(15, 2), QString::fromUtf16(codigo));
        EXPECT_EQ(linhas[3].mid(15, 2), QString::fromUtf16(codigo));
        EXPECT_EQ(linhas[2].mid(106, 2), u"99"_s);
        EXPECT_EQ(linhas[2].mid(60, 2), u"41"_s);
    }
    TboCobranca cobranca;
    preencher(cobranca, u"104"_s, 1);
    cobranca.Titulos().Items(0).setTipoOcorrencia(toRemessaDebitarEmConta);
    EXPECT_EQ(mensagemRemessa(cobranca),
              u"Ocorrência inválida em remessa - Nosso número: 12345671 / Seu número: NF-1001"_s);
}

// An empty collection is refused first. Otherwise the error names the first title of another bank,
// since the 104 title passes: 12345671 with one 341 title, and 12345672 when 237 follows 104.
TEST(Cnab240, TitulosDeOutroBancoOuNenhum) {
    TboCobranca vazia;
    EXPECT_EQ(mensagemRemessa(vazia), u"Não há títulos para gerar remessa"_s);
    for (const QStringList& bancos : {QStringList{u"341"_s}, QStringList{u"104"_s, u"237"_s}}) {
        TboCobranca cobranca;
        for (int i = 0; i < bancos.size(); ++i)
            cobranca.Titulos().Add(*titulo(bancos[i], i + 1));
        EXPECT_EQ(mensagemRemessa(cobranca),
                  QStringLiteral(
                      "O título (Nosso Número: %1) não pertence ao banco 104 (Caixa Econ. Federal)")
                      .arg(12345670 + bancos.size()));
    }
}

// One title comes from each T segment, in file order. A U completes it, other letters are skipped,
// a batch border neither repeats nor drops titles, and a run with no T gives none. The nosso
// número is read with trailing blanks, hence trimmed().
TEST(Cnab240, LeituraSempreAvancaESemDuplicar) {
    struct Caso {
        const char* nome;
        QList<Registro> detalhes;
        QStringList nossosNumeros;
    } casos[] = {
        {"T/U/T/U",
         {segmentoT(u"1"_s), segmentoU(), segmentoT(u"2"_s), segmentoU()},
         {u"1"_s, u"2"_s}},
        {"T/Y/U", {segmentoT(u"1"_s), outroSegmento(u"Y"_s), segmentoU()}, {u"1"_s}},
        {"dois lotes",
         {segmentoT(u"1"_s), segmentoU(), rodapeLote(), cabecalhoLote(), segmentoT(u"2"_s),
          segmentoU()},
         {u"1"_s, u"2"_s}},
        {"T sem U", {segmentoT(u"1"_s), segmentoT(u"2"_s), segmentoU()}, {u"1"_s, u"2"_s}},
        {"so Y", {outroSegmento(u"Y"_s), outroSegmento(u"Y"_s)}, {}},
    };
    for (const Caso& caso : casos) {
        // Every case is wrapped in the same file header, batch header and trailers.
        QList<Registro> registros{cabecalhoArquivo(), cabecalhoLote()};
        registros += caso.detalhes;
        registros += {rodapeLote(), rodapeArquivo()};
        TboCobranca cobranca;
        ASSERT_TRUE(LerRetorno104(cobranca, textos(registros))) << caso.nome;
        QStringList lidos;
        for (int i = 0; i < cobranca.Titulos().Count(); ++i)
            lidos.append(cobranca.Titulos().Items(i).NossoNumero().trimmed());
        EXPECT_EQ(lidos, caso.nossosNumeros) << caso.nome;
    }
}

// Header fields reach the titles as cedente and account with their zeros kept. The second title's
// U has an all-zero date, so DataCredito is 0. The third title has no U, so its U fields stay
// empty, and occurrence 99 gives toRetornoOutrasOcorrencias.
TEST(Cnab240, CamposLidos) {
    TboCobranca cobranca;
    ASSERT_TRUE(LerRetorno104(
        cobranca, textos({cabecalhoArquivo(), cabecalhoLote(), segmentoT(u"1"_s), segmentoU(),
                          segmentoT(u"2"_s, u"02"_s), segmentoU(u"00000000"_s),
                          segmentoT(u"3"_s, u"99"_s), rodapeLote(), rodapeArquivo()})));
    EXPECT_EQ(cobranca.LayoutArquivo(), laCNAB240);
    EXPECT_EQ(cobranca.NumeroArquivo(), 42);
    EXPECT_EQ(cobranca.DataArquivo(), DayCount::encode(2026, 12, 13));
    ASSERT_EQ(cobranca.Titulos().Count(), 3);
    const TboTitulo& pago = cobranca.Titulos().Items(0);
    EXPECT_EQ(pago.TipoOcorrencia(), toRetornoLiquidado);
    EXPECT_EQ(pago.Cedente().TipoInscricao(), tiPessoaJuridica);
    EXPECT_EQ(pago.Cedente().Nome(), u"INDUSTRIA EXEMPLO LTDA"_s);
    EXPECT_EQ(pago.Cedente().CodigoCedente(), u"0000000000123456"_s);
    EXPECT_EQ(pago.Cedente().ContaBancaria().CodigoAgencia(), u"01234"_s);
    EXPECT_EQ(pago.Cedente().ContaBancaria().DigitoAgencia(), u"5"_s);
    EXPECT_EQ(pago.Cedente().ContaBancaria().NumeroConta(), u"000000056789"_s);
    EXPECT_EQ(pago.Cedente().ContaBancaria().Banco().Codigo(), u"104"_s);
    EXPECT_EQ(pago.DataVencimento(), DayCount::encode(2026, 12, 31));
    EXPECT_EQ(pago.ValorDocumento(), Money::fromCents(123451));
    EXPECT_EQ(pago.Sacado().TipoInscricao(), tiPessoaFisica);
    EXPECT_EQ(pago.Sacado().Nome(), u"JOSE DA CONCEICAO"_s);
    EXPECT_EQ(pago.ValorDespesaCobranca(), Money::fromCents(250));
    EXPECT_EQ(pago.MotivoRejeicaoComando(), u"A1B2C3D4E5"_s);
    EXPECT_EQ(pago.ValorMoraJuros(), Money::fromCents(50));
    EXPECT_EQ(pago.ValorDesconto(), Money::fromCents(200));
    EXPECT_EQ(pago.ValorAbatimento(), Money::fromCents(100));
    EXPECT_EQ(pago.ValorOutrasDespesas(), Money::fromCents(10));
    EXPECT_EQ(pago.ValorOutrosCreditos(), Money::fromCents(1));
    EXPECT_EQ(pago.DataCredito(), DayCount::encode(2026, 12, 15));

    EXPECT_EQ(cobranca.Titulos().Items(1).TipoOcorrencia(), toRetornoRegistroConfirmado);
    EXPECT_EQ(cobranca.Titulos().Items(1).DataCredito(), 0);
    const TboTitulo& semU = cobranca.Titulos().Items(2);
    EXPECT_EQ(semU.TipoOcorrencia(), toRetornoOutrasOcorrencias);
    EXPECT_EQ(semU.ValorMoraJuros(), Money());
    EXPECT_EQ(semU.DataCredito(), 0);
}

// Letters in registration numbers are kept as read, for the company in the file header and for a
// payer of type "2", which becomes tiPessoaJuridica.
TEST(Cnab240, CnpjAlfanumericoLidoComAsLetras) {
    TboCobranca cobranca;
    ASSERT_TRUE(LerRetorno104(
        cobranca, textos({cabecalhoArquivo().em(19, u"12ABC34501DE35"_s), cabecalhoLote(),
                          segmentoT(u"1"_s).em(133, u"2"_s).em(134, u"0A1B2C3D4E5F668"_s), segmentoU(),
                          rodapeLote(), rodapeArquivo()})));
    ASSERT_EQ(cobranca.Titulos().Count(), 1);
    const TboTitulo& titulo = cobranca.Titulos().Items(0);
    EXPECT_EQ(titulo.Cedente().NumeroCPFCGC(), u"12ABC34501DE35"_s);
    EXPECT_EQ(titulo.Sacado().TipoInscricao(), tiPessoaJuridica);
    EXPECT_EQ(titulo.Sacado().NumeroCPFCGC(), u"0A1B2C3D4E5F668"_s);
}

// Each check gives its own message, and the file name set on the collection appears in the layout
// one. An impossible 31/02 in a T segment stops the whole read. The layout is laCNAB240 after each
// of these failures.
TEST(Cnab240, CabecalhosRecusados) {
    struct Caso {
        QList<Registro> registros;
        QString mensagem;
    } casos[] = {
        {{cabecalhoArquivo().em(143, u"1"_s), cabecalhoLote(), rodapeLote(), rodapeArquivo()},
         u"ret.txt não é um arquivo de retorno de cobrança com layout CNAB240"_s},
        {{cabecalhoArquivo().em(1, u"341"_s), cabecalhoLote(), rodapeLote(), rodapeArquivo()},
         u"Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"_s},
        {{cabecalhoArquivo().em(8, u"1"_s), cabecalhoLote(), rodapeLote(), rodapeArquivo()},
         u"Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"_s},
        {{cabecalhoArquivo(), cabecalhoLote(u"T02"_s), rodapeLote(), rodapeArquivo()},
         u"Este não é um lote de retorno de cobrança"_s},
        {{cabecalhoArquivo(), cabecalhoLote(), segmentoT(u"1"_s).em(74, u"31022026"_s),
          rodapeLote(), rodapeArquivo()},
         u"'31022026' não é uma data válida"_s},
    };
    for (const Caso& caso : casos) {
        TboCobranca cobranca;
        cobranca.setNomeArquivo(u"ret.txt"_s);
        try {
            LerRetorno104(cobranca, textos(caso.registros));
            ADD_FAILURE() << caso.mensagem.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), caso.mensagem);
        }
        EXPECT_EQ(cobranca.LayoutArquivo(), laCNAB240);
    }
    TboCobranca cobranca;
    // A single line of 241 columns makes the generic reader throw, and LayoutArquivo is laOutro
    // afterwards.
    QStringList linhas{Registro(241).texto()};
    EXPECT_THROW(LerRetornoCNAB240(cobranca, linhas), Error);
    EXPECT_EQ(cobranca.LayoutArquivo(), laOutro);
}
