// Barcode and digitable line of a title, over a mix of every bank whose rules
// are registered in this build.
#include "boleto/BancoRegras.h"
#include "boleto/TboCobCodBar.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Digits in every field a bank rule may read, so each bank builds a code.
std::unique_ptr<TboTitulo> titulo(const QString& codigoBanco) {
    // Every title gets the same fields, so only the bank code decides which rule builds the code
    // and line.
    auto t = std::make_unique<TboTitulo>();
    TboCedente& cedente = t->Cedente();
    TboContaBancaria& conta = cedente.ContaBancaria();
    conta.Banco().setCodigo(codigoBanco);
    conta.setCodigoAgencia(QStringLiteral("1234"));
    conta.setDigitoAgencia(QStringLiteral("5"));
    conta.setPostoAgencia(QStringLiteral("02"));
    conta.setNumeroConta(QStringLiteral("56789"));
    conta.setDigitoConta(QStringLiteral("1"));
    conta.setTipoContrato(QStringLiteral("01"));
    conta.setNumeroContrato(QStringLiteral("1234567"));
    conta.setDigitoContrato(QStringLiteral("1"));
    cedente.setCodigoCedente(QStringLiteral("1234567"));
    cedente.setDigitoCodigoCedente(QStringLiteral("8"));
    cedente.setCodigoConvenio(QStringLiteral("1234567"));
    cedente.setCodigoEmpresaBanco(QStringLiteral("12345678"));
    t->setCarteira(QStringLiteral("109"));
    t->setNossoNumero(QStringLiteral("12345678"));
    t->setParcela(QStringLiteral("1"));
    t->setDataJuliana(QStringLiteral("1234"));
    // The due date and value are fixed, so each bank's code depends on nothing but its rules;
    // 123456 cents is 1234.56.
    t->setDataVencimento(DayCount::encode(2025, 3, 1));
    t->setValorDocumento(Money::fromCents(123456));
    return t;
}

// Makes one title per registered rule class and keeps only those whose code builds without an
// Error, so the timed loop below never throws.
std::vector<std::unique_ptr<TboTitulo>> mistura() {
    std::vector<std::unique_ptr<TboTitulo>> titulos;
    for (const QString& classe : RegistroBancos::nomesRegistrados()) {
        // The bank code is the class name's last three characters, so a name ending in 341 gives
        // "341".
        auto t = titulo(classe.right(3));
        try {
            // This call only probes the rule; its result is dropped.
            t->CodigoBarra();
        } catch (const Error&) {
            continue;
        }
        titulos.push_back(std::move(t));
    }
    return titulos;
}

void BM_CodigoBarraELinha_mistura(benchmark::State& state) {
    const auto titulos = mistura();
    // With no bank left, titulos[i] would index an empty vector, so the run stops here.
    if (titulos.empty()) {
        state.SkipWithError("nenhum banco registrado");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        TboTitulo& t = *titulos[i];
        // Round-robin without a modulo: with three titles, i goes 0, 1, 2, 0.
        i = i + 1 == titulos.size() ? 0 : i + 1;
        const auto codigo = t.CodigoBarra();
        // Each pass builds the code afresh and then its line, so both costs are timed.
        benchmark::DoNotOptimize(codigo->LinhaDigitavel());
    }
    state.SetItemsProcessed(state.iterations());
    // How many banks made it into the mix depends on the build, so the label records it.
    state.SetLabel(std::to_string(titulos.size()) + " bancos");
}
BENCHMARK(BM_CodigoBarraELinha_mistura);

void BM_CodigoBarraELinha_341(benchmark::State& state) {
    const auto t = titulo(QStringLiteral("341"));
    for (auto _ : state) {
        const auto codigo = t->CodigoBarra();
        benchmark::DoNotOptimize(codigo->LinhaDigitavel());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodigoBarraELinha_341);

// The code alone, to tell its share from the line's.
void BM_CodigoBarra_341(benchmark::State& state) {
    const auto t = titulo(QStringLiteral("341"));
    for (auto _ : state)
        benchmark::DoNotOptimize(t->CodigoBarra());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodigoBarra_341);

} // namespace

BENCHMARK_MAIN();
