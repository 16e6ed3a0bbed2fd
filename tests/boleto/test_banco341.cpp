/*
 * Tests the rules registered as TboBanco341, all starting from one title that tituloItau builds:
 * bank 341, agency 1234, account 56789, beneficiary code 12345 with digit 6, carteira 109 and
 * nosso número 12345678. Each test changes fields on that title before asking for the nosso número
 * digit, the barcode free field or the printed boleto boxes. It then compares the result with
 * fixed strings. A letter in the number must raise ConversionError.
 */
#include "boleto/BancoRegras.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The worked example: agency 1234, account 56789, carteira 109, nosso número 12345678.
std::unique_ptr<TboTitulo> tituloItau() {
    auto titulo = std::make_unique<TboTitulo>();
    TboCedente& cedente = titulo->Cedente();
    cedente.ContaBancaria().Banco().setCodigo(u"341"_s);
    cedente.ContaBancaria().setCodigoAgencia(u"1234"_s);
    cedente.ContaBancaria().setNumeroConta(u"56789"_s);
    cedente.setCodigoCedente(u"12345"_s);
    cedente.setDigitoCodigoCedente(u"6"_s);
    titulo->setCarteira(u"109"_s);
    titulo->setNossoNumero(u"12345678"_s);
    return titulo;
}

} // namespace

TEST(Banco341, NomeDigitoECampoLivre) {
    const auto titulo = tituloItau();
    EXPECT_EQ(titulo->Cedente().ContaBancaria().Banco().Nome(), u"Banco Itaú S.A."_s);
    EXPECT_EQ(titulo->DigitoNossoNumero(), u"4"_s);
    // The rules are found by class name, not by bank code. ASSERT_NE ends the test before the
    // dereference below if nothing is registered under that name.
    const TboBancoRegras* regras = RegistroBancos::localizar(u"TboBanco341");
    ASSERT_NE(regras, nullptr);
    EXPECT_EQ(regras->GetCampoLivreCodigoBarra(*titulo), u"1091234567841234567897000"_s);
}

// By hand: M10 over 0001 00002 001 00000009 and the field's widths padded with zeros.
TEST(Banco341, ValoresCurtosSaoCompletadosComZeros) {
    // The expected free field reads 001, 00000009, digit 5, 0001, 00002, a further digit 5, then
    // 000. The beneficiary code set by tituloItau does not appear in it.
    auto titulo = tituloItau();
    titulo->Cedente().ContaBancaria().setCodigoAgencia(u"1"_s);
    titulo->Cedente().ContaBancaria().setNumeroConta(u"2"_s);
    titulo->setCarteira(u"1"_s);
    titulo->setNossoNumero(u"9"_s);
    EXPECT_EQ(titulo->DigitoNossoNumero(), u"5"_s);
    EXPECT_EQ(RegistroBancos::localizar(u"TboBanco341")->GetCampoLivreCodigoBarra(*titulo),
              u"0010000000950001000025000"_s);
}

TEST(Banco341, FormatarBoleto) {
    auto titulo = tituloItau();
    // The spaces around the value are trimmed in the uso box.
    titulo->Cedente().ContaBancaria().setUsoBanco(u"  uso  "_s);
    QString agencia, nosso, carteira, especie, uso;
    RegistroBancos::localizar(u"TboBanco341")
        ->FormatarBoleto(*titulo, agencia, nosso, carteira, especie, uso);
    EXPECT_EQ(agencia, u"1234/12345-6"_s);
    EXPECT_EQ(nosso, u"109/12345678-4"_s);
    EXPECT_EQ(carteira, u"109"_s);
    EXPECT_EQ(especie, u"DM"_s);
    EXPECT_EQ(uso, u"uso"_s);
}

TEST(Banco341, LetraNoNossoNumeroEErroDeConversao) {
    auto titulo = tituloItau();
    titulo->setNossoNumero(u"1234A678"_s);
    // The cast to void turns the call into a plain statement for EXPECT_THROW and discards its
    // result.
    EXPECT_THROW((void)titulo->DigitoNossoNumero(), ConversionError);
}
