/*
 * Tests the text helpers that build fixed-width fields, apply edit masks, strip leading zeros and
 * copy substrings. Each test is a table of inputs and expected results run through one helper,
 * with the input printed when a case fails.
 */
#include "boleto/Formatar.h"
#include "common/Cnpj.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Formatar, CamposDeLarguraFixa) {
    struct Caso {
        QString texto;
        int largura;
        bool aDireita;
        QChar enchimento;
        QString esperado;
    };
    // aDireita true keeps the left end and pads on the right; false keeps the right end and pads
    // on the left. Text is trimmed, upper-cased and folded to unaccented ASCII, and inner tabs and
    // '?' become spaces. A width of zero or less gives an empty string.
    const Caso casos[] = {
        {u"123"_s, 5, false, u'0', u"00123"_s},
        {u"1234567"_s, 4, false, u'0', u"4567"_s},
        {u"ABC"_s, 2, true, u' ', u"AB"_s},
        {u"ABC"_s, 2, false, u' ', u"BC"_s},
        {u"São Paulo"_s, 12, true, u' ', u"SAO PAULO   "_s},
        {u"Conceição"_s, 10, true, u' ', u"CONCEICAO "_s},
        {u"àéîõüñç"_s, 7, true, u' ', u"AEIOUNC"_s},
        {u"a?b"_s, 3, true, u' ', u"A B"_s},
        {u"  x "_s, 3, false, u'0', u"00X"_s},
        {u"\tx\r\n"_s, 2, true, u'0', u"X0"_s},
        {u"a\tb"_s, 3, true, u' ', u"A B"_s},
        // Kept signs pass; letters without a fold and anything above Latin-1 blank out.
        {u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"_s, 31, true, u' ',
         u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"_s},
        {u"ÅÆÐ×ØÝß€ÿ"_s, 9, true, u' ', u"         "_s},
        // The fill must be an ASCII letter or digit, and is upper-cased.
        {u"1"_s, 3, false, u'*', u"  1"_s},
        {u"1"_s, 3, true, u'x', u"1XX"_s},
        {u"1"_s, 3, true, QChar(u'\0'), u"1  "_s},
        {u"123"_s, 0, true, u'0', u""_s},
        {u"123"_s, -2, false, u'0', u""_s},
        // How the barcode's four-character factor field comes out.
        {u"-35710"_s, 4, false, u'0', u"5710"_s},
        {u"10000"_s, 4, false, u'0', u"0000"_s},
        {u"-1"_s, 4, false, u'0', u"00-1"_s},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Formatar(caso.texto, caso.largura, caso.aDireita, caso.enchimento), caso.esperado)
            << caso.texto.toStdString() << " / " << caso.largura;
}

TEST(Formatar, MascarasDoSistema) {
    struct Caso {
        QString mascara;
        QString texto;
        QString esperado;
    };
    // With a leading '!' a short input fills the mask from the right, as 123 becoming "   .   .
    // 1-23"; without it, it fills from the left and blanks the rest.
    const Caso casos[] = {
        {u"!000\\.000\\.000\\-00;0; "_s, u"12345678901"_s, u"123.456.789-01"_s},
        {u"!000\\.000\\.000\\-00;0; "_s, u"123"_s, u"   .   .  1-23"_s},
        {u"!00\\.000\\.000\\/0000\\-00;0; "_s, u"12345678000195"_s, u"12.345.678/0001-95"_s},
        {u"!###\\.###\\.###\\.###\\-##;0; "_s, u"12345678000195"_s, u"123.456.780.001-95"_s},
        {u"!##\\.###\\.###\\/####\\-##;0; "_s, u"12345678000195"_s, u"12.345.678/0001-95"_s},
        {u"#####\\-##;0; "_s, u"1234567"_s, u"12345-67"_s},
        {u"#####\\-##;0; "_s, u"123"_s, u"123  -  "_s},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(FormatarComMascara(caso.mascara, caso.texto), caso.esperado)
            << caso.mascara.toStdString() << " / " << caso.texto.toStdString();
}

// The boleto and the report printed a CNPJ through these two masks: a clean
// upper-case number of any length still prints exactly as they printed it.
TEST(Formatar, CnpjComoNasMascarasDeCnpj) {
    const QString caracteres = u"12345678ABCD000195"_s;
    // Every prefix is tried, from empty up to 18 characters, which is more than the 14 places in
    // the masks, with letters in the middle.
    for (qsizetype n = 0; n <= caracteres.size(); ++n) {
        const QString numero = caracteres.left(n);
        for (const QString& mascara : {u"!00\\.000\\.000\\/0000\\-00;0; "_s,
                                       u"!##\\.###\\.###\\/####\\-##;0; "_s})
            EXPECT_EQ(Cnpj::Formatar(numero), FormatarComMascara(mascara, numero))
                << numero.toStdString();
    }
}

TEST(Formatar, RetiraZerosEsquerda) {
    // Leading zeros go and an all-zero text becomes empty; the minus in 00-5 is kept, while the
    // letter in 0A12 is dropped along with the zero.
    const std::pair<QString, QString> casos[] = {
        {u"000123"_s, u"123"_s}, {u"00-5"_s, u"-5"_s}, {u"0000"_s, u""_s},
        {u""_s, u""_s},          {u"0A12"_s, u"12"_s}, {u"1000"_s, u"1000"_s},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(RetiraZerosEsquerda(valor), esperado) << valor.toStdString();
}

TEST(Formatar, CopiarNuncaDevolveOTextoInteiroPorEngano) {
    struct Caso {
        qsizetype inicio;
        qsizetype quantidade;
        QString esperado;
    };
    // The start is 1-based, as "bcd" from 2 shows; a start below 1 counts as 1, a start past the
    // end or a count of zero or less gives an empty string, and an oversized count stops at the
    // end.
    const Caso casos[] = {
        {2, 3, u"bcd"_s}, {1, 6, u"abcdef"_s}, {3, 100, u"cdef"_s}, {0, 2, u"ab"_s},
        {-5, 2, u"ab"_s}, {7, 1, u""_s},       {3, -1, u""_s},      {1, 0, u""_s},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Copiar(u"abcdef", caso.inicio, caso.quantidade), caso.esperado)
            << caso.inicio << "," << caso.quantidade;
}
