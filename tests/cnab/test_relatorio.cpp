// The titles report: the file block, the title block's conditional lines,
// the party lines, and Brazilian dates and amounts under any locale.
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "boleto/output/RelatorioTitulos.h"
#include "pix/QStringPrinter.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Eighty '=' characters open and close the file block; eighty '-' characters (kTraco) close each
// title block.
const QString kIgual(80, u'=');
const QString kTraco(80, u'-');

// Dereferences what Relatorio() returns, so the tests can index and compare a plain QStringList.
QStringList relatorio(const TboCobranca& cobranca) {
    return *cobranca.Relatorio();
}

// The lines of the first title block, from its occurrence line up to CEDENTE.
QStringList blocoDoTitulo(const TboCobranca& cobranca) {
    const QStringList linhas = relatorio(cobranca);
    // The file block takes indices 0 to 8: kIgual, a blank, five data lines, a blank and kIgual.
    // Index 9 is the blank line that opens the first title block, so its occurrence line sits at
    // index 10.
    const qsizetype inicio = 10;
    // The length is CEDENTE's index minus 10. indexOf searches from the start, so it finds the
    // first title's CEDENTE line and the slice stays inside that block.
    return linhas.mid(inicio, linhas.indexOf(u"CEDENTE"_s) - inicio);
}

} // namespace

// An empty collection gives only the nine-line file block. The unset layout and movement print as
// CNAB400 and Retorno.
TEST(RelatorioTitulos, ColecaoSemTitulos) {
    TboCobranca cobranca;
    cobranca.setNomeArquivo(u"/tmp/cb131226.ret"_s);
    cobranca.setNumeroArquivo(7);
    // A date with a time of day prints as dd/MM/yyyy HH:mm:ss; a date made without a time prints
    // only dd/MM/yyyy.
    cobranca.setDataArquivo(DayCount::encode(2026, 12, 13, 10, 20, 30));
    const QStringList esperado{kIgual,
                               QString(),
                               u"Nome do arquivo  : /tmp/cb131226.ret"_s,
                               u"Número do arquivo: 7"_s,
                               u"Data do arquivo  : 13/12/2026 10:20:30"_s,
                               u"Layout do arquivo: CNAB400"_s,
                               u"Tipo de movimento: Retorno"_s,
                               QString(),
                               kIgual};
    EXPECT_EQ(relatorio(cobranca), esperado);
    cobranca.setLayoutArquivo(laCNAB240);
    cobranca.setTipoMovimento(tmRemessaTeste);
    cobranca.setDataArquivo(DayCount::encode(2026, 12, 13));
    const QStringList linhas = relatorio(cobranca);
    EXPECT_EQ(linhas[4], u"Data do arquivo  : 13/12/2026"_s);
    EXPECT_EQ(linhas[5], u"Layout do arquivo: CNAB240"_s);
    EXPECT_EQ(linhas[6], u"Tipo de movimento: Remessa - Teste"_s);
    // A zero date leaves nothing after the colon, but the line itself is still written.
    cobranca.setDataArquivo(0);
    EXPECT_EQ(relatorio(cobranca)[4], u"Data do arquivo  : "_s) << "a collection never dated";
}

// Only the value and the parties are set, so the block holds the occurrence line, the value line
// and the party lines, with no other conditional lines.
TEST(RelatorioTitulos, TituloSoComValorEPartes) {
    TboCobranca cobranca;
    TboTitulo t;
    t.Cedente().setTipoInscricao(tiPessoaJuridica);
    t.Cedente().setNome(u"Empresa"_s);
    t.Cedente().setNumeroCPFCGC(u"12345678000195"_s);
    t.Sacado().setTipoInscricao(tiOutro);
    t.Sacado().setNome(u"Fulano"_s);
    t.Sacado().setNumeroCPFCGC(u"ABC-123"_s);
    t.Sacado().Endereco().setRua(u"Rua A"_s);
    t.Sacado().Endereco().setCEP(u"12345678"_s);
    // 123456 cents prints as 1.234,56, with a dot between thousands and a comma before the cents.
    t.setValorDocumento(Money::fromCents(123456));
    cobranca.Titulos().Add(t);
    const QStringList linhas = relatorio(cobranca);
    // A pessoa jurídica's 14 digits get the CNPJ mask, while tiOutro prints its label "Inscrição"
    // and the raw number. Empty address parts still leave their " - " separators, and the CEP
    // becomes 12345-678.
    const QStringList esperado{QString(),
                               u"Tipo ocorrência  : Registrar o título no banco"_s,
                               u"Valor documento  : 1.234,56"_s,
                               u"CEDENTE"_s,
                               u" Nome / CNPJ     : Empresa / 12.345.678/0001-95"_s,
                               u"SACADO"_s,
                               u" Nome / Inscrição: Fulano / ABC-123"_s,
                               u" Endereço        : Rua A   -  -  -  - 12345-678"_s,
                               QString(),
                               kTraco};
    // mid(9) skips the file block, so the comparison starts at the title block's opening blank
    // line.
    EXPECT_EQ(linhas.mid(9), esperado);
}

// Punctuation is dropped and letters are upper-cased before masking: "12.abc.345/01de-35" becomes
// "12.ABC.345/01DE-35", and "A1B2C3D4E5F668" becomes "A1.B2C.3D4/E5F6-68".
TEST(RelatorioTitulos, CnpjAlfanumericoComLetrasNoLugar) {
    TboCobranca cobranca;
    TboTitulo t;
    t.Cedente().setTipoInscricao(tiPessoaJuridica);
    t.Cedente().setNome(u"Empresa"_s);
    t.Cedente().setNumeroCPFCGC(u"12.abc.345/01de-35"_s);
    t.Sacado().setTipoInscricao(tiPessoaJuridica);
    t.Sacado().setNome(u"Cliente"_s);
    t.Sacado().setNumeroCPFCGC(u"A1B2C3D4E5F668"_s);
    cobranca.Titulos().Add(t);
    const QStringList linhas = relatorio(cobranca);
    EXPECT_TRUE(linhas.contains(u" Nome / CNPJ     : Empresa / 12.ABC.345/01DE-35"_s));
    EXPECT_TRUE(linhas.contains(u" Nome / CNPJ     : Cliente / A1.B2C.3D4/E5F6-68"_s));
}

// Two titles are added. The first block is read with blocoDoTitulo; the second is found by its own
// occurrence text.
TEST(RelatorioTitulos, LinhasCondicionais) {
    TboCobranca cobranca;
    TboTitulo t;
    // This occurrence has its own label in the report: "Outra ocorrência não identificada".
    t.setTipoOcorrencia(toRetornoLiquidadoPorConta);
    t.setValorDocumento(Money::fromUnits(100));
    t.setValorDespesaCobranca(Money::fromUnits(2));
    t.setValorMoraJuros(Money::fromUnits(1));
    t.setValorDesconto(Money::fromUnits(5));
    t.setDataCredito(DayCount::encode(2026, 12, 15));
    // A Seu número of only blanks prints no line, as the expected first block shows.
    t.setSeuNumero(u"  "_s);
    cobranca.Titulos().Add(t);
    // The second title keeps the same values but adds discount and interest dates and clears the
    // discount value and the credit date.
    t.setTipoOcorrencia(toRetornoLiquidado);
    t.setDataDesconto(DayCount::encode(2026, 12, 10));
    t.setDataMoraJuros(DayCount::encode(2027, 1, 1));
    t.setValorDesconto(Money());
    t.setDataCredito(0);
    cobranca.Titulos().Add(t);

    // The credit line is derived as 100 − 2 (despesa) − 5 (desconto) + 1 (mora/juros) = 94,00.
    EXPECT_EQ(blocoDoTitulo(cobranca),
              (QStringList{u"Tipo ocorrência  : Outra ocorrência não identificada"_s,
                           u"Data crédito     : 15/12/2026"_s, u"Valor documento  : 100,00"_s,
                           u"Despesa cobrança : 2,00"_s, u"Valor desconto   : 5,00"_s,
                           u"Valor mora/juros : 1,00"_s, u"Valor do crédito : 94,00"_s}));
    const QStringList linhas = relatorio(cobranca);
    const qsizetype segundo = linhas.indexOf(u"Tipo ocorrência  : O título foi liquidado"_s);
    ASSERT_GT(segundo, 0);
    // With an interest date set, the mora line becomes "Juros a partir de" followed by "Valor
    // juros/dia". A discount date with a zero discount value prints no discount lines, and there
    // is no credit-date line.
    EXPECT_EQ(linhas.mid(segundo + 1, 4),
              (QStringList{u"Valor documento  : 100,00"_s, u"Despesa cobrança : 2,00"_s,
                           u"Juros a partir de: 01/01/2027"_s, u"Valor juros/dia  : 1,00"_s}));
}

// A discount value with a date prints "Desconto até" and "Vr. desconto/dia" in place of "Valor
// desconto".
TEST(RelatorioTitulos, DescontoPorDiaNossoNumeroComDigitoBancoEInstrucoes) {
    TboCobranca cobranca;
    TboTitulo t;
    TboContaBancaria& conta = t.Cedente().ContaBancaria();
    conta.Banco().setCodigo(u"341"_s);
    // The blanks around the agency are trimmed in the "/ 1234 /" part of the bank line.
    conta.setCodigoAgencia(u" 1234 "_s);
    conta.setNumeroConta(u"56789"_s);
    conta.setDigitoConta(u"0"_s);
    t.Cedente().setCodigoCedente(u"12345"_s);
    t.Cedente().setDigitoCodigoCedente(u"6"_s);
    t.Cedente().setNumeroCPFCGC(u"12345678909"_s);
    t.setCarteira(u"109"_s);
    t.setNossoNumero(u"12345678"_s);
    t.setValorDesconto(Money::fromUnits(5));
    t.setDataDesconto(DayCount::encode(2026, 12, 10));
    t.setInstrucoes({u"Linha 1"_s, u"Linha 2"_s});
    cobranca.Titulos().Add(t);
    // The print settings of an account stay with the list's own copy.
    cobranca.Titulos().Items(0).Cedente().ContaBancaria().setImprimirDigitoBoleto(1);

    const QStringList linhas = relatorio(cobranca);
    // The digit after the hyphen is not any field set on the title, so the report computes it from
    // the title's data.
    EXPECT_TRUE(linhas.contains(u"Nosso número     : 12345678-4"_s));
    EXPECT_TRUE(linhas.contains(u"Desconto até     : 10/12/2026"_s));
    EXPECT_TRUE(linhas.contains(u"Vr. desconto/dia : 5,00"_s));
    EXPECT_FALSE(linhas.contains(u"Valor desconto   : 5,00"_s));
    // The CPF mask has fourteen places: an eleven-digit CPF starts with blanks.
    EXPECT_TRUE(linhas.contains(u" Nome / CPF      :  /    .123.456.789-09"_s));
    // The bank code is printed with its digit and the bank's name, and the account is printed with
    // its digit.
    EXPECT_TRUE(linhas.contains(u" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 56789-0"_s));
    EXPECT_TRUE(linhas.contains(u" Código cedente  : 12345-6"_s));
    // Instructions get a header line. The next entry holds every instruction joined by '\n', not
    // one entry per instruction.
    const qsizetype instrucoes = linhas.indexOf(u"<INSTRUÇÕES>     :"_s);
    ASSERT_GT(instrucoes, 0);
    EXPECT_EQ(linhas[instrucoes + 1], u"Linha 1\nLinha 2"_s);
}

// The report forces Brazilian separators even when the default locale is C. The previous default
// is saved and restored so later tests see it unchanged.
TEST(RelatorioTitulos, FormatoBrasileiroSobQualquerLocale) {
    const QLocale anterior;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ValorRelatorio(Money::parse(u"1234.56").value()), u"1.234,56"_s);
    EXPECT_EQ(ValorRelatorio(Money::parse(u"-0.5").value()), u"-0,50"_s);
    // A third decimal rounds the cents: 1234567.005 prints as 1.234.567,01.
    EXPECT_EQ(ValorRelatorio(Money::parse(u"1234567.005").value()), u"1.234.567,01"_s);
    EXPECT_EQ(DataRelatorio(DayCount::encode(2018, 11, 4)), u"04/11/2018"_s);
    QLocale::setDefault(anterior);
}

// Days, months and years of every width, as Qt's "dd/MM/yyyy" writes them.
TEST(RelatorioTitulos, DatasComoAsDoQt) {
    // The dates cover one- to five-digit years, a leap day in 2000 and 28 February 2100.
    // DataRelatorio must match Qt's "dd/MM/yyyy" for each one.
    const int datas[][3] = {{1, 1, 1}, {9, 9, 9}, {31, 12, 99}, {10, 10, 999}, {29, 2, 2000},
                            {1, 1, 1997}, {28, 2, 2100}, {31, 12, 9999}, {1, 1, 10000}};
    for (const auto& [dia, mes, ano] : datas) {
        const TDateTime data = DayCount::encode(ano, mes, dia);
        EXPECT_EQ(DataRelatorio(data), DayCount::toDate(data).toString(u"dd/MM/yyyy")) << ano;
    }
}
