/*
 * Tests the bank registry: lookup by class name, the messages given when a bank or one of its
 * operations is missing, scoped test registrations, name checks, and bank 229 falling back to 237.
 * Rules are registered through RegrasDeTeste, which undoes its registration when it goes out of
 * scope.
 */
#include "RegrasDeTeste.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Returns the Error message the action throws, or "(sem erro)" when it throws nothing.
QString mensagemDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const Error& e) {
        return e.message();
    }
    return u"(sem erro)"_s;
}

QString nomeDeTeste() {
    return u"Banco de Teste"_s;
}

// A digit that shows which title the rule read.
QString digitoDeTeste(const TboTitulo& ATitulo) {
    return ATitulo.NossoNumero().right(1);
}

TboBancoRegras regrasSoComNome() {
    TboBancoRegras regras;
    regras.GetNomeBanco = nomeDeTeste;
    return regras;
}

// Builds on the name-only rules, adding the check-digit operation.
TboBancoRegras regrasComDigito() {
    TboBancoRegras regras = regrasSoComNome();
    regras.CalcularDigitoNossoNumero = digitoDeTeste;
    return regras;
}

// Nosso número 12345 makes the test digit 5.
std::unique_ptr<TboTitulo> tituloDoBanco(const QString& codigo) {
    auto titulo = std::make_unique<TboTitulo>();
    titulo->Cedente().ContaBancaria().Banco().setCodigo(codigo);
    titulo->setNossoNumero(u"12345"_s);
    return titulo;
}

} // namespace

TEST(Registro, BancoOuOperacaoAusenteDaoAsMensagensDoSistema) {
    const RegrasDeTeste registradas(u"TboBanco990"_s, regrasSoComNome());
    TboBanco banco;

    struct Caso {
        std::function<void()> acao;
        QString mensagem;
    };
    // An empty code is reported as bank 000, and an unregistered bank gives a different message
    // from Nome than from a title operation. Only 990 is registered, and it has no check-digit
    // rule.
    const Caso casos[] = {
        {[&] {
             banco.setCodigo(u"999"_s);
             (void)banco.Nome();
         },
         u"O banco 999 não está disponível"_s},
        {[&] {
             banco.setCodigo(u""_s);
             (void)banco.Nome();
         },
         u"O banco 000 não está disponível"_s},
        {[] { (void)tituloDoBanco(u""_s)->DigitoNossoNumero(); },
         u"Os boletos para o banco 000 não estão disponíveis"_s},
        {[] { (void)tituloDoBanco(u"999"_s)->DigitoNossoNumero(); },
         u"Os boletos para o banco 999 não estão disponíveis"_s},
        {[] { (void)tituloDoBanco(u"990"_s)->DigitoNossoNumero(); },
         u"O cálculo do dígito do nosso número para o banco 990 não está disponível"_s},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(mensagemDe(caso.acao), caso.mensagem);

    // Registered without any rules, so only the name message changes.
    const RegrasDeTeste semNome(u"TboBanco991"_s, TboBancoRegras{});
    banco.setCodigo(u"991"_s);
    EXPECT_EQ(mensagemDe([&] { (void)banco.Nome(); }),
              u"O nome do banco 991 não está disponível"_s);
}

TEST(Registro, OperacoesRegistradasSaoChamadasComOTitulo) {
    const RegrasDeTeste registradas(u"TboBanco990"_s, regrasComDigito());
    TboBanco banco;
    banco.setCodigo(u"990"_s);
    EXPECT_EQ(banco.Nome(), u"Banco de Teste"_s);
    // The digit comes from the last character of this title's nosso número, which shows the rule
    // received the title.
    EXPECT_EQ(tituloDoBanco(u"990"_s)->DigitoNossoNumero(), u"5"_s);
    EXPECT_TRUE(RegistroBancos::nomesRegistrados().contains(u"TboBanco990"_s));
}

// The inner registration replaces the outer one, and leaving each scope restores the one before:
// first the rules without a digit, then no entry.
TEST(Registro, RegistroDeTesteDevolveOAnteriorAoSair) {
    {
        const RegrasDeTeste primeiro(u"TboBanco992"_s, regrasSoComNome());
        {
            const RegrasDeTeste segundo(u"TboBanco992"_s, regrasComDigito());
            EXPECT_NE(RegistroBancos::localizar(u"TboBanco992")->CalcularDigitoNossoNumero,
                      nullptr);
        }
        EXPECT_EQ(RegistroBancos::localizar(u"TboBanco992")->CalcularDigitoNossoNumero, nullptr);
    }
    EXPECT_EQ(RegistroBancos::localizar(u"TboBanco992"), nullptr);
}

TEST(Registro, NomeDeClasseInvalidoERecusado) {
    // A valid name needs the TboBanco prefix and exactly three digits; a refused name leaves no
    // entry.
    for (const char16_t* nome : {u"TboBanco99", u"TboBanco1234", u"Banco341", u"TboBancoABC"})
        EXPECT_THROW(RegistroBancos::registrar(nome, TboBancoRegras{}), Error);
    EXPECT_EQ(RegistroBancos::localizar(u"TboBancoABC"), nullptr);
}

// 229 is served by the rules of 237, and messages then name 237.
TEST(Registro, Banco229UsaAsRegrasDo237) {
    const RegrasDeTeste regras237(u"TboBanco237"_s, regrasComDigito());
    EXPECT_EQ(tituloDoBanco(u"229"_s)->DigitoNossoNumero(),
              tituloDoBanco(u"237"_s)->DigitoNossoNumero());
    EXPECT_EQ(tituloDoBanco(u"229"_s)->DigitoNossoNumero(), u"5"_s);

    // A second registration under the same name replaces the first while it lives, and the message
    // then names 237 even for a 229 title.
    const RegrasDeTeste semDigito(u"TboBanco237"_s, regrasSoComNome());
    EXPECT_EQ(mensagemDe([] { (void)tituloDoBanco(u"229"_s)->DigitoNossoNumero(); }),
              u"O cálculo do dígito do nosso número para o banco 237 não está disponível"_s);
}
