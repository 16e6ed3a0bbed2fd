/*
 * Tests turning a title into a barcode, its typeable line and its bar image. tituloItau builds the
 * base title and each test changes one field, such as the value, the due date or the bank code,
 * before calling CodigoBarra. Banks other than 341 are supplied through scoped RegrasDeTeste
 * registrations, so their rules exist only inside the test that declares them. Failures are
 * checked through the Error message text or the exception type.
 */
#include "RegrasDeTeste.h"
#include "boleto/TboCobCodBar.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Each call returns a fresh title, so changes made in one test never reach another; the due date
// and value here give factor 1007 and value field 0000012345 in the expected code.
std::unique_ptr<TboTitulo> tituloItau() {
    auto titulo = std::make_unique<TboTitulo>();
    TboContaBancaria& conta = titulo->Cedente().ContaBancaria();
    conta.Banco().setCodigo(u"341"_s);
    conta.setCodigoAgencia(u"1234"_s);
    conta.setNumeroConta(u"56789"_s);
    titulo->setCarteira(u"109"_s);
    titulo->setNossoNumero(u"12345678"_s);
    titulo->setDataVencimento(DayCount::encode(2025, 3, 1));
    titulo->setValorDocumento(Money::fromCents(12345));
    return titulo;
}

// Runs the action and returns the Error message it throws, or "(sem erro)" when nothing is thrown,
// so a test that throws nothing still fails on the message comparison; other exception types
// propagate.
QString mensagemDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const Error& e) {
        return e.message();
    }
    return u"(sem erro)"_s;
}

// A fixed 25-character free field, so the codes of the registered test banks depend only on bank,
// factor and value.
QString campoLivreFixo(const TboTitulo&) {
    return u"1234567890123456789012345"_s;
}

// Rules whose only entry is the free-field builder; the other operations stay unset.
TboBancoRegras regrasComCampoLivre() {
    TboBancoRegras regras;
    regras.GetCampoLivreCodigoBarra = campoLivreFixo;
    return regras;
}

} // namespace

TEST(CodigoBarra, ExemploItau) {
    const auto codigo = tituloItau()->CodigoBarra();
    // Positions 5 to 8 hold the factor 1007 and 9 to 18 the value 0000012345; the single-digit
    // fourth group of the line repeats position 4, and the fifth group is factor plus value.
    EXPECT_EQ(codigo->Codigo(), u"34191100700000123451091234567841234567897000"_s);
    EXPECT_EQ(codigo->LinhaDigitavel(),
              u"34191.09123 34567.841233 45678.970000 1 10070000012345"_s);
}

// The expected fields imply a raw unit of a hundredth of a cent: 1234550 is 12345.50 cents and
// rounds to the even 12346, 1234450 rounds down to 12344, and 50 rounds to 0.
TEST(CodigoBarra, ValorEmCentavosArredondaMeioParaPar) {
    const std::pair<qint64, const char16_t*> casos[] = {
        {1234540, u"0000012345"}, {1234550, u"0000012346"},      {1234450, u"0000012344"},
        {50, u"0000000000"},      {999999999900, u"9999999999"},
    };
    auto titulo = tituloItau();
    for (const auto& [bruto, campo] : casos) {
        titulo->setValorDocumento(Money::fromRaw(bruto));
        const auto codigo = titulo->CodigoBarra();
        // mid(9, 10) is the ten-digit value field; the size checks show the code and line keep 44
        // and 54 characters whatever the value.
        EXPECT_EQ(codigo->Codigo().mid(9, 10), QString::fromUtf16(campo)) << bruto;
        EXPECT_EQ(codigo->Codigo().size(), 44);
        EXPECT_EQ(codigo->LinhaDigitavel().size(), 54);
    }
}

TEST(CodigoBarra, ValorGrandeOuNegativoERecusado) {
    auto titulo = tituloItau();
    // One hundred million reais needs eleven digits of cents, one more than the field holds, so
    // the message names both amounts.
    titulo->setValorDocumento(Money::fromUnits(100'000'000));
    EXPECT_EQ(mensagemDe([&] { titulo->CodigoBarra(); }),
              u"O valor do documento (R$ 100.000.000,00) excede o maior valor que o código de "
              u"barras comporta (R$ 99.999.999,99)"_s);
    // 9999999999.50 cents rounds half to even up to 10000000000, eleven digits, so even a raw
    // value below the limit in cents is refused.
    titulo->setValorDocumento(Money::fromRaw(999'999'999'950));
    EXPECT_THROW(titulo->CodigoBarra(), Error);
    titulo->setValorDocumento(Money::fromCents(-100));
    EXPECT_THROW(titulo->CodigoBarra(), ConversionError);
}

TEST(CodigoBarra, FatorDoVencimento) {
    const std::pair<TDateTime, const char16_t*> casos[] = {
        {0, u"0000"},
        {DayCount::encode(2049, 10, 14), u"0000"},
        {DayCount::encode(2025, 2, 21), u"9999"},
        {DayCount::encode(2000, 7, 3), u"1000"},
    };
    auto titulo = tituloItau();
    for (const auto& [vencimento, fator] : casos) {
        titulo->setDataVencimento(vencimento);
        const auto codigo = titulo->CodigoBarra();
        EXPECT_EQ(codigo->Codigo().mid(5, 4), QString::fromUtf16(fator)) << vencimento;
        // section(u' ', 4) is the fifth group of the line, which must start with the same factor.
        EXPECT_TRUE(
            codigo->LinhaDigitavel().section(u' ', 4).startsWith(QString::fromUtf16(fator)));
    }
    // A factor of -1 keeps its sign and the check digit refuses it.
    titulo->setDataVencimento(DayCount::encode(1997, 10, 6));
    EXPECT_THROW(titulo->CodigoBarra(), ConversionError);
}

TEST(CodigoBarra, BancoOuCampoLivreAusente) {
    auto titulo = tituloItau();
    titulo->Cedente().ContaBancaria().Banco().setCodigo(u"999"_s);
    EXPECT_EQ(mensagemDe([&] { titulo->CodigoBarra(); }),
              u"Os boletos para o banco 999 não estão disponíveis"_s);
    // 990 is registered with empty rules, so the bank is found but the free-field rule is missing
    // and a different message is expected.
    const RegrasDeTeste semCampoLivre(u"TboBanco990"_s, TboBancoRegras{});
    titulo->Cedente().ContaBancaria().Banco().setCodigo(u"990"_s);
    EXPECT_EQ(mensagemDe([&] { titulo->CodigoBarra(); }),
              u"A geração de código de barras para títulos do banco 990 não está disponível"_s);
}

TEST(CodigoBarra, ChaveASBACESoParaOBanco021) {
    // The registration lasts until the end of the test; once bank 341 is used again, only that
    // bank's code is still served.
    const RegrasDeTeste banco021(u"TboBanco021"_s, regrasComCampoLivre());
    auto titulo = tituloItau();
    titulo->Cedente().ContaBancaria().Banco().setCodigo(u"021"_s);
    const auto codigo = titulo->CodigoBarra();
    EXPECT_EQ(titulo->ChaveASBACE(), u"1234567890123456789012345"_s);
    // The code starts with the bank code 021 followed by 9.
    EXPECT_TRUE(codigo->Codigo().startsWith(u"0219"_s));

    titulo->Cedente().ContaBancaria().Banco().setCodigo(u"341"_s);
    titulo->CodigoBarra();
    // Generating for another bank clears the key set by the earlier 021 code.
    EXPECT_EQ(titulo->ChaveASBACE(), u""_s);
}

// Only 237 is registered, yet a 229 title gets the same code, bank prefix 2379 included.
TEST(CodigoBarra, Banco229SaiComoBanco237) {
    const RegrasDeTeste banco237(u"TboBanco237"_s, regrasComCampoLivre());
    auto titulo = tituloItau();
    titulo->Cedente().ContaBancaria().Banco().setCodigo(u"237"_s);
    const QString codigo237 = titulo->CodigoBarra()->Codigo();
    titulo->Cedente().ContaBancaria().Banco().setCodigo(u"229"_s);
    const QString codigo229 = titulo->CodigoBarra()->Codigo();
    EXPECT_EQ(codigo229, codigo237);
    EXPECT_TRUE(codigo229.startsWith(u"2379"_s));
}

TEST(CodigoBarra, PadraoDuasDeCinco) {
    TboCobCodBar codigo;
    // The expected patterns are the start 0000, one ten-element interleaved pair per two digits,
    // then the stop 100; "1" gives the pattern of the pair 01, a non-digit gives "Erro" and an
    // empty code only start and stop.
    const std::pair<const char16_t*, const char16_t*> casos[] = {
        {u"12", u"0000"
                u"1001000011"
                u"100"},
        {u"1", u"0000"
               u"0100101001"
               u"100"},
        {u"1A", u"Erro"},
        {u"", u"0000100"},
    };
    for (const auto& [digitos, padrao] : casos) {
        codigo.setCodigo(QString::fromUtf16(digitos));
        EXPECT_EQ(codigo.Define2de5(), QString::fromUtf16(padrao));
    }
}

TEST(CodigoBarra, Imagem) {
    const auto codigo = tituloItau()->CodigoBarra();
    const QImage imagem = codigo->Imagem();
    // 44 digits make 22 pairs of ten elements, four of them wide; with narrow 1 pixel and wide 3
    // pixels a pair is 18 pixels, so 22 × 18 + 4 + 5 = 405.
    ASSERT_EQ(imagem.size(), QSize(405, 50));
    for (int y : {0, 49}) {
        EXPECT_EQ(imagem.pixel(0, y), qRgb(0, 0, 0));
        EXPECT_EQ(imagem.pixel(1, y), qRgb(255, 255, 255));
        EXPECT_EQ(imagem.pixel(2, y), qRgb(0, 0, 0));
        EXPECT_EQ(imagem.pixel(3, y), qRgb(255, 255, 255));
    }
    // The stop pattern "100": a wide bar, a space, a narrow bar at the right edge.
    EXPECT_EQ(imagem.pixel(400, 10), qRgb(0, 0, 0));
    EXPECT_EQ(imagem.pixel(403, 10), qRgb(255, 255, 255));
    EXPECT_EQ(imagem.pixel(404, 10), qRgb(0, 0, 0));

    // A code with a letter gives an empty image, while LinhaDigitavel throws.
    TboCobCodBar invalido;
    invalido.setCodigo(u"12A"_s);
    EXPECT_EQ(invalido.Imagem().width(), 0);
    EXPECT_THROW((void)invalido.LinhaDigitavel(), ConversionError);
}
