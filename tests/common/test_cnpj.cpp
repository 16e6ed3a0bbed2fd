#include "common/Cnpj.h"

#include <gtest/gtest.h>

// One row per input: what it normalises to, whether it is valid as it
// stands and once normalised, and how it prints.
TEST(Cnpj, ChecksNormalisesAndFormats)
{
    const struct {
        const char* entrada;
        const char* normalizado;
        bool valido;
        bool validoNormalizado;
        const char* formatado;
    } casos[] = {
        {"12ABC34501DE35", "12ABC34501DE35", true, true, "12.ABC.345/01DE-35"},
        {"A1B2C3D4E5F668", "A1B2C3D4E5F668", true, true, "A1.B2C.3D4/E5F6-68"},
        {"ZZZZZZZZ000191", "ZZZZZZZZ000191", true, true, "ZZ.ZZZ.ZZZ/0001-91"},
        {"12ABC34501DE36", "12ABC34501DE36", false, false, "12.ABC.345/01DE-36"},
        {"12ABC34501DF35", "12ABC34501DF35", false, false, "12.ABC.345/01DF-35"},
        {"12ABC34501DE3A", "12ABC34501DE3A", false, false, "12.ABC.345/01DE-3A"},
        {"12abc34501de35", "12ABC34501DE35", true, true, "12.ABC.345/01DE-35"},
        {"12.ABC.345/01DE-35", "12ABC34501DE35", false, true, "12.ABC.345/01DE-35"},
        {" 12.abc.345/01de-35 ", "12ABC34501DE35", false, true, "12.ABC.345/01DE-35"},
        {"11222333000181", "11222333000181", true, true, "11.222.333/0001-81"},
        {"11222333000180", "11222333000180", false, false, "11.222.333/0001-80"},
        {"11.222.333/0001-81", "11222333000181", false, true, "11.222.333/0001-81"},
        {"11111111111111", "11111111111111", false, false, "11.111.111/1111-11"},
        {"AAAAAAAAAAAA00", "AAAAAAAAAAAA00", false, false, "AA.AAA.AAA/AAAA-00"},
        // Twelve and thirteen characters: a CNPJ that lost its leading zeros.
        {"1222333000181", "1222333000181", false, false, " 1.222.333/0001-81"},
        {"222333000181", "222333000181", false, false, "  .222.333/0001-81"},
        {"2ABC34501DE35", "2ABC34501DE35", false, false, " 2.ABC.345/01DE-35"},
        // A longer text keeps its rightmost fourteen, as the mask always did.
        {"012345678000195", "012345678000195", false, false, "12.345.678/0001-95"},
        {"", "", false, false, "  .   .   /    -  "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        const QString entrada = QString::fromLatin1(c.entrada);
        EXPECT_EQ(Cnpj::Normalizar(entrada), QString::fromLatin1(c.normalizado));
        EXPECT_EQ(Cnpj::Valido(entrada), c.valido);
        EXPECT_EQ(Cnpj::Valido(Cnpj::Normalizar(entrada)), c.validoNormalizado);
        EXPECT_EQ(Cnpj::Formatar(entrada), QString::fromLatin1(c.formatado));
    }
}

TEST(Cnpj, OnlyAsciiLettersAndDigitsCount)
{
    EXPECT_EQ(Cnpj::Normalizar(QStringLiteral("12ÁBC34501DE35")), QStringLiteral("12BC34501DE35"));
    EXPECT_FALSE(Cnpj::Valido(QStringLiteral("12ÁBC34501DE35")));
    // "0" + 17 is "A": a character below "0" or between "9" and "A" must not
    // pass for a digit or a letter.
    EXPECT_FALSE(Cnpj::Valido(QStringLiteral("12@BC34501DE35")));
    EXPECT_FALSE(Cnpj::Valido(QStringLiteral("12:BC34501DE35")));
}
