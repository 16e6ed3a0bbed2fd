/*
 * Tests the check-digit routines and the due-date factor against known values and against bad
 * input. CasoModulo lets routines with different signatures sit in one table, wrapped in lambdas
 * that fix their base and remainder options.
 */
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// rotina names the case in the failure output; calcular takes the digits and returns the result as
// text.
struct CasoModulo {
    const char* rotina;
    std::function<QString(QStringView)> calcular;
    const char16_t* valor;
    const char16_t* esperado;
};

// Gives Modulo11 a fixed three-argument signature for the lambdas below.
QString m11(QStringView v, int base, bool resto) {
    return Modulo11(v, base, resto);
}

} // namespace

TEST(Modulos, DigitosConhecidos) {
    const auto digito9 = [](QStringView v) { return m11(v, 9, false); };
    const auto resto9 = [](QStringView v) { return m11(v, 9, true); };
    // For Modulo11 the weights 2 to base run from the right: 341 gives 1·2+4·3+3·4 = 26, 26 mod 11
    // = 4 and 11−4 = 7; remainder 1 (104) gives digit 0 and remainder 10 (5) gives 1, while resto
    // true returns the remainder itself. For Modulo10: 18 gives 8·2 = 16 → 1+6 = 7, plus 1 = 8, so
    // 10−8 = 2.
    const CasoModulo casos[] = {
        {"Modulo11 341", digito9, u"341", u"7"},
        {"Modulo11 237", digito9, u"237", u"2"},
        {"Modulo11 001", digito9, u"001", u"9"},
        {"Modulo11 104 (resto 1)", digito9, u"104", u"0"},
        {"Modulo11 vazio", digito9, u"", u"0"},
        {"Modulo11 vazio resto", resto9, u"", u"0"},
        {"Modulo11 5 (resto 10)", digito9, u"5", u"1"},
        {"Modulo11 5 resto", resto9, u"5", u"10"},
        {"Modulo11 1234 resto", resto9, u"1234", u"8"},
        {"Modulo11 base 7 ciclo", [](QStringView v) { return m11(v, 7, true); }, u"11111111",
         u"10"},
        {"Modulo10 18", Modulo10, u"18", u"2"},
        {"Modulo10 5", Modulo10, u"5", u"9"},
        {"Modulo10 123", Modulo10, u"123", u"0"},
        {"Modulo10 0019373700", Modulo10, u"0019373700", u"4"},
        {"Modulo10 vazio", Modulo10, u"", u"0"},
        {"ModuloSafra 00000000", [](QStringView v) { return ModuloSafra(v); }, u"00000000", u"1"},
        {"ModuloSafra 12345678", [](QStringView v) { return ModuloSafra(v); }, u"12345678", u"9"},
        {"ModuloSafra resto", [](QStringView v) { return ModuloSafra(v, 9, true); }, u"5", u"10"},
        {"ModuloRural 123456789", ModuloRural, u"123456789", u"4"},
        {"ModuloRural 21 digitos", ModuloRural, u"000000000000000000009", u"7"},
        {"ModuloCitibank 12345678901", ModuloCitibank, u"12345678901", u"0"},
        {"ModuloCitibank 5", ModuloCitibank, u"5", u"1"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(caso.calcular(caso.valor), QString::fromUtf16(caso.esperado)) << caso.rotina;
}

TEST(Modulos, CaractereNaoNumericoFalhaComErroDeConversao) {
    const std::function<QString(QStringView)> rotinas[] = {
        Modulo10,
        [](QStringView v) { return Modulo11(v); },
        [](QStringView v) { return Modulo11(v, 7, true); },
        ModuloCitibank,
        [](QStringView v) { return ModuloSafra(v); },
        ModuloRural,
    };
    // Letters, spaces, a minus sign and non-ASCII digits must all raise ConversionError in every
    // routine.
    for (const char16_t* valor : {u"12A4", u"12 4", u"-1", u"١٢"}) {
        for (const auto& rotina : rotinas)
            EXPECT_THROW(rotina(valor), ConversionError) << QString::fromUtf16(valor).toStdString();
    }
}

TEST(Modulos, ModuloRuralRecusaMaisDe21Caracteres) {
    // 22 characters, one over the limit.
    EXPECT_THROW(ModuloRural(u"1234567890123456789012"), ConversionError);
}

TEST(Modulos, FatorVencimento) {
    struct Caso {
        TDateTime data;
        const char* esperado;
    };
    // Day 1997-10-07 is factor 0; 2025-02-21 reaches 9999 and the next day restarts at 1000, and
    // the time of day is ignored. The second cycle ends at 2049-10-13, after which the value
    // reaches 10000 without wrapping; dates before the base go negative, down to -35710 for day 0.
    const Caso casos[] = {
        {DayCount::encode(1997, 10, 7), "0"},
        {DayCount::encode(2000, 7, 3), "1000"},
        {DayCount::encode(2025, 2, 21), "9999"},
        {DayCount::encode(2025, 2, 22), "1000"},
        {DayCount::encode(2025, 2, 22, 23, 59), "1000"},
        {DayCount::encode(2025, 2, 23), "1001"},
        {DayCount::encode(2025, 3, 1), "1007"},
        {DayCount::encode(2049, 10, 13), "9999"},
        {DayCount::encode(2049, 10, 14), "10000"},
        {DayCount::encode(1997, 10, 6), "-1"},
        {0, "-35710"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(CalcularFatorVencimento(caso.data), QLatin1String(caso.esperado)) << caso.data;
}

TEST(Modulos, ModuloHsbcSegueOFormatoRegional) {
    TboTitulo titulo;
    const QString virgula = QLocale::system().decimalPoint();
    EXPECT_EQ(titulo.ModuloHsbc(u"1"_s, u"2"_s, u"3"_s), u"6"_s);
    // The expected results are the sums of the three texts (1+2+3 = 6, 1.25+2+0 = 3.25), read and
    // written with the system decimal separator.
    EXPECT_EQ(titulo.ModuloHsbc(u"1"_s + virgula + u"25"_s, u"2"_s, u"0"_s),
              u"3"_s + virgula + u"25"_s);
    EXPECT_THROW(titulo.ModuloHsbc(u"abc"_s, u"1"_s, u"1"_s), ConversionError);
}
