/*
 * Tests reading a boleto title from JSON. One test sends a full document through LerDocumentoJson
 * and then LerTituloJson and checks the fields, which include nested objects, dates, money given
 * as text or as a number, enum names, and a field left out that keeps its default. The other test
 * sends malformed inputs. It checks that each Error message starts with the dotted path to the bad
 * value, followed by what was expected there.
 */
#include "boleto/TituloJson.h"
#include "common/Errors.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the JSON into a fresh TboTitulo and returns the message of the Error thrown, or a marker
// text when reading succeeds. A case that wrongly passes then fails its prefix check instead of
// ending the loop. The try also covers LerDocumentoJson, so syntax errors such as the line-3 case
// below come back the same way.
QString erroAoLer(const QByteArray& json) {
    TboTitulo titulo;
    try {
        LerTituloJson(LerDocumentoJson(json).object(), titulo);
    } catch (const Error& e) {
        return e.message();
    }
    return u"(sem erro)"_s;
}

} // namespace

TEST(TituloJson, LeNomesEAninhamentoDoModelo) {
    TboTitulo titulo;
    LerTituloJson(LerDocumentoJson(R"({
        "NossoNumero": "12345678", "Carteira": "109",
        "DataVencimento": "2025-03-01", "DataDocumento": null,
        "ValorDocumento": "1234,56", "ValorAbatimento": 10.5,
        "EspecieDocumento": "edDuplicataMercantil", "CobrancaRegistrada": 0,
        "Instrucoes": ["Não receber após o vencimento"],
        "Cedente": {"Nome": "Empresa", "CodigoCedente": "12345", "Cedente7posicoes": true,
                    "TipoInscricao": "tiPessoaJuridica",
                    "ContaBancaria": {"Banco": {"Codigo": "341"}, "CodigoAgencia": "1234"},
                    "Endereco": {"Cidade": "São Paulo", "Estado": "SP"}},
        "Sacado": {"Nome": "Cliente"},
        "EmissaoQrCode": {"Gerar": 1, "ChavePIX": "chave"}
    })")
                      .object(),
                  titulo);

    EXPECT_EQ(titulo.NossoNumero(), u"12345678"_s);
    // The text "2025-03-01" must equal DayCount::encode(2025, 3, 1), and the JSON null for
    // DataDocumento reads as 0.
    EXPECT_EQ(titulo.DataVencimento(), DayCount::encode(2025, 3, 1));
    EXPECT_EQ(titulo.DataDocumento(), 0);
    // The text "1234,56" uses a comma as its decimal separator and gives 123456 cents. The number
    // 10.5 gives 1050 cents, so both spellings of money are accepted.
    EXPECT_EQ(titulo.ValorDocumento(), Money::fromCents(123456));
    EXPECT_EQ(titulo.ValorAbatimento(), Money::fromCents(1050));
    // Enum fields are read by their names, here "edDuplicataMercantil" and, for the cedente,
    // "tiPessoaJuridica".
    EXPECT_EQ(titulo.EspecieDocumento(), edDuplicataMercantil);
    EXPECT_EQ(titulo.CobrancaRegistrada(), 0);
    EXPECT_EQ(titulo.Instrucoes(), QStringList{u"Não receber após o vencimento"_s});
    EXPECT_EQ(titulo.Cedente().CodigoCedente(), u"12345"_s);
    EXPECT_TRUE(titulo.Cedente().Cedente7posicoes());
    EXPECT_EQ(titulo.Cedente().TipoInscricao(), tiPessoaJuridica);
    EXPECT_EQ(titulo.Cedente().ContaBancaria().Banco().Codigo(), u"341"_s);
    EXPECT_EQ(titulo.Cedente().Endereco().Cidade(), u"São Paulo"_s);
    EXPECT_EQ(titulo.Sacado().Nome(), u"Cliente"_s);
    EXPECT_EQ(titulo.EmissaoQrCode().Gerar, 1);
    // Left out: keeps the default.
    EXPECT_EQ(titulo.AceiteDocumento(), adNao);
}

// Each case pairs an input with the start of the expected message. Only a prefix is compared
// because the invalid-JSON case goes on past "coluna " with the column and the parser's own text.
TEST(TituloJson, ErrosDizemOndeEOQue) {
    const std::pair<QByteArray, QString> casos[] = {
        {R"({"Cedente": {"ContaBancaria": {"Banco": {"Codigo": 341}}}})",
         u"Cedente.ContaBancaria.Banco.Codigo: esperado um texto"_s},
        {R"({"NossoNumeroo": "1"})", u"NossoNumeroo: propriedade desconhecida"_s},
        {R"({"DataVencimento": "01/03/2025"})",
         u"DataVencimento: esperada uma data \"aaaa-mm-dd\""_s},
        {R"({"ValorDocumento": "12,3,4"})",
         u"ValorDocumento: esperado um valor em número ou texto decimal"_s},
        {R"({"ValorDocumento": 1e300})", u"ValorDocumento: valor fora do intervalo"_s},
        {R"({"CobrancaRegistrada": 1.5})", u"CobrancaRegistrada: esperado um número inteiro"_s},
        {R"({"AceiteDocumento": "sim"})",
         u"AceiteDocumento: esperado um destes nomes: adSim, adNao"_s},
        {R"({"Instrucoes": ["a", 2]})", u"Instrucoes[1]: esperado um texto"_s},
        {"{\n  \"Carteira\": \"1\",\n  x\n}", u"JSON inválido na linha 3, coluna "_s},
    };
    TboTitulo titulo;
    try {
        // A bare number at the top level is refused before any field is read, and the message uses
        // the path "título".
        LerTituloJson(QJsonValue(1), titulo);
        ADD_FAILURE() << "esperava erro";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), u"título: esperado um objeto"_s);
    }
    for (const auto& [json, mensagem] : casos)
        EXPECT_TRUE(erroAoLer(json).startsWith(mensagem)) << erroAoLer(json).toStdString();
}
