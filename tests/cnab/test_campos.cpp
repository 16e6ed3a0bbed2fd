// Field formats of the bank files, the conversions of return fields, and the
// file's bytes on disk.
#include "CnabTeste.h"
#include "boleto/Formatar.h"
#include "boleto/cnab/ArquivoLinhas.h"
#include "boleto/cnab/CampoCnab.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace cnab_teste;

namespace {

// The cases fill only the member their format is meant to read and leave the others empty or zero.
struct Fonte {
    QString texto;
    Money valor;
    TDateTime data = 0;
};

// One field of each kind, each fed from the same source.
QString campo(Formato formato, int largura, const Fonte& fonte) {
    // The lambdas capture nothing and reach the current source through this static, which is set
    // anew on each call. It points at `fonte` only until this call returns.
    static const Fonte* atual = nullptr;
    atual = &fonte;
    // The record is `largura` wide and holds only this field, so the text returned is the field's
    // formatted value alone.
    Campo c{1, largura, formato};
    c.texto = [](const ContextoRemessa&) { return atual->texto; };
    c.valor = [](const ContextoRemessa&) { return atual->valor; };
    c.data = [](const ContextoRemessa&) { return atual->data; };
    // This name and the title's numbers appear in the error text that
    // ValorNegativoOuGrandeDemaisRecusado expects.
    c.nome = u"ValorAbatimento";
    TboCobranca cobranca;
    TboTitulo titulo;
    titulo.setNossoNumero(u"123"_s);
    const BancoArquivo banco{u"341", u"Banco Itaú S.A."};
    const Campo campos[] = {c};
    return MontarRegistro(campos, largura, ContextoRemessa{cobranca, titulo, banco});
}

} // namespace

TEST(CamposCnab, FormatosDeEscrita) {
    struct Caso {
        Formato formato;
        int largura;
        Fonte fonte;
        QString esperado;
    } casos[] = {
        {Formato::Texto, 12, {u"  rua São joão "_s, {}}, u"RUA SAO JOAO"_s},
        {Formato::Texto, 6, {u"Conceição"_s, {}}, u"CONCEI"_s},
        {Formato::Texto, 8, {u"ab"_s, {}}, u"AB      "_s},
        {Formato::Numerico, 4, {u"123456"_s, {}}, u"3456"_s},
        {Formato::Numerico, 6, {u"12"_s, {}}, u"000012"_s},
        {Formato::TextoZeros, 8, {u"12345"_s, {}}, u"12345000"_s},
        {Formato::NumeroBrancos, 2, {u"S"_s, {}}, u" S"_s},
        {Formato::Valor, 13, {{}, Money::parse(u"1234.5").value(), 0}, u"0000000123450"_s},
        {Formato::Valor, 13, {{}, Money::parse(u"0.0151").value(), 0}, u"0000000000002"_s},
        {Formato::Valor, 15, {{}, Money(), 0}, u"000000000000000"_s},
        {Formato::Valor, 13, {{}, Money::parse(u"99999999999.99").value(), 0}, u"9999999999999"_s},
        {Formato::Data6, 6, {{}, {}, DayCount::encode(2069, 12, 31)}, u"311269"_s},
        {Formato::Data8, 8, {{}, {}, DayCount::encode(2026, 2, 3)}, u"03022026"_s},
        {Formato::Hora6, 6, {{}, {}, DayCount::encode(2026, 2, 3, 7, 8, 9)}, u"070809"_s},
        {Formato::Data6, 6, {{}, {}, 0}, u"000000"_s},
        {Formato::Data8, 8, {{}, {}, 0}, u"00000000"_s},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(campo(caso.formato, caso.largura, caso.fonte), caso.esperado)
            << caso.esperado.toStdString();
}

// Thirteen digits hold at most 99999999999.99. One cent more, or any negative amount, must throw
// an Error naming the field and the title rather than be cut to fit.
TEST(CamposCnab, ValorNegativoOuGrandeDemaisRecusado) {
    for (const char16_t* texto : {u"-0.01", u"100000000000.00"}) {
        try {
            campo(Formato::Valor, 13, {{}, Money::parse(texto).value(), 0});
            ADD_FAILURE() << "aceito: " << QString::fromUtf16(texto).toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), u"Valor inválido para o campo ValorAbatimento em remessa - "
                                   u"Nosso número: 123 / Seu número: "_s);
        }
    }
}

// In six-digit dates, 69 reads as 2069 and 70 as 1970. All zeros or all blanks mean no date, which
// is 0. An impossible day or month, a letter or a short text throws ConversionError, and 29/02 is
// accepted only in a leap year.
TEST(CamposCnab, DatasDoRetorno) {
    EXPECT_EQ(LerData6(u"000000"), 0);
    EXPECT_EQ(LerData6(u"      "), 0);
    EXPECT_EQ(LerData8(u"00000000"), 0);
    EXPECT_EQ(LerData6(u"311269"), DayCount::encode(2069, 12, 31));
    EXPECT_EQ(LerData6(u"010170"), DayCount::encode(1970, 1, 1));
    EXPECT_EQ(LerData8(u"29022024"), DayCount::encode(2024, 2, 29));
    for (const char16_t* invalida : {u"320199", u"011399", u"01A199", u"0101"})
        EXPECT_THROW(LerData6(invalida), ConversionError)
            << QString::fromUtf16(invalida).toStdString();
    EXPECT_THROW(LerData8(u"29022023"), ConversionError);
}

// LerValor reads the digits as cents ("0000000123450" is 1234.50) and accepts leading blanks, but
// rejects text that is empty or only blanks. LerInteiro accepts leading blanks but rejects
// trailing ones, as "7 " shows.
TEST(CamposCnab, NumerosDoRetorno) {
    EXPECT_EQ(LerValor(u"0000000123450"), Money::parse(u"1234.50").value());
    EXPECT_EQ(LerValor(u"  00000000150"), Money::parse(u"1.50").value());
    EXPECT_EQ(LerInteiro(u" 07"), 7);
    EXPECT_EQ(LerInteiro(u"00042"), 42);
    for (const char16_t* invalido : {u"00000001234A5", u"             ", u""})
        EXPECT_THROW(LerValor(invalido), ConversionError);
    for (const char16_t* invalido : {u"0A", u"  ", u"7 "})
        EXPECT_THROW(LerInteiro(invalido), ConversionError);
}

// Every line ends with CR LF, the last one too. "Ç" is the single byte 0xC7, and the emoji's
// surrogate pair counts as two units.
TEST(ArquivoLinhas, GravaCrLfELatin1) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"a.rem"_s);
    // Outside Latin-1 every UTF-16 unit becomes "?", so a line keeps its width.
    GravarLinhas(caminho, {u"AB"_s, u"Ç"_s, u"€\U0001F600x"_s});
    EXPECT_EQ(bytes(caminho), QByteArray("AB\r\n\xC7\r\n???x\r\n"));
    // Long lines, a character outside Latin-1 at every place of a run of 16.
    QStringList linhas;
    QByteArray esperado;
    // Each 40-wide line moves the "€" one place further, so it falls at every offset inside and
    // past a run of 16. The expected bytes carry "?" at the same place.
    for (int lugar = 0; lugar < 40; ++lugar) {
        QString linha = QString(40, u'Ç');
        linha[lugar] = u'€';
        linhas.append(linha);
        QByteArray gravada(40, '\xC7');
        gravada[lugar] = '?';
        esperado += gravada + "\r\n";
    }
    GravarLinhas(caminho, linhas);
    EXPECT_EQ(bytes(caminho), esperado);
}

// CR LF, a lone LF and a lone CR each end one line, and a final line end adds no empty line.
// "\n\r" counts as two ends, which gives the empty third line. Bytes are read as Latin-1, so 0xC7
// becomes "Ç".
TEST(ArquivoLinhas, FinsDeLinhaLidosIgualmente) {
    const QStringList esperado{u"um"_s, u"dois"_s, QString(), u"tres"_s};
    EXPECT_EQ(SepararLinhas("um\r\ndois\r\n\r\ntres\r\n"), esperado);
    EXPECT_EQ(SepararLinhas("um\ndois\n\ntres"), esperado);
    EXPECT_EQ(SepararLinhas("um\rdois\r\rtres\n"), esperado);
    EXPECT_EQ(SepararLinhas("um\ndois\n\rtres\r"), esperado);
    EXPECT_EQ(SepararLinhas("\xC7\r\n\r\n"), (QStringList{u"Ç"_s, QString()}));
    EXPECT_TRUE(SepararLinhas("").isEmpty());
}

// Text fields of Latin-1 texts are written without Formatar's own string;
// they must come out exactly as Formatar makes them.
TEST(CamposCnab, TextoLatin1IgualAoDeFormatar) {
    // Every Latin-1 character except NUL, units 1 to 255.
    QString todos;
    for (char16_t c = 1; c < 256; ++c)
        todos.append(QChar(c));
    const QString textos[] = {
        todos,    u"\t rua x?y~ \t"_s,           u"ab"_s,         u""_s,
        u"   "_s, u"muito longo para o campo"_s, u"São João ÿ"_s, u"\u0100 Ł €"_s};
    for (const QString& texto : textos) {
        // Each text is compared at widths of 1, 5 and 130, so it is both cut and padded.
        for (int largura : {1, 5, 130}) {
            const Fonte fonte{texto, {}, 0};
            EXPECT_EQ(campo(Formato::Texto, largura, fonte), Formatar(texto, largura));
            EXPECT_EQ(campo(Formato::Numerico, largura, fonte),
                      Formatar(texto, largura, false, u'0'));
            EXPECT_EQ(campo(Formato::TextoZeros, largura, fonte),
                      Formatar(texto, largura, true, u'0'));
            EXPECT_EQ(campo(Formato::NumeroBrancos, largura, fonte),
                      Formatar(texto, largura, false));
        }
    }
}
