// Check-digit routines and the field formatter: the inner loop of every
// barcode, printed boleto and bank file.
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"

#include <benchmark/benchmark.h>

namespace {

// Forty-three digits, built once at namespace scope so that making the text stays outside every
// timed loop.
const QString kCodigo43 = QStringLiteral("3419100700000123451091234567841234567897000");
const QString kCampo20 = QStringLiteral("12345678910912345678");

void BM_Modulo10_20digitos(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Modulo10(kCampo20));
}
BENCHMARK(BM_Modulo10_20digitos);

void BM_Modulo11_43digitos(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Modulo11(kCodigo43, 9, true));
}
BENCHMARK(BM_Modulo11_43digitos);

// The integer form, without building the result text.
void BM_Modulo11Resto_43digitos(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Modulo11Resto(kCodigo43, 9));
}
BENCHMARK(BM_Modulo11Resto_43digitos);

void BM_Formatar_numero(benchmark::State& state) {
    // Eight characters against a width of 11, so input and width differ.
    const QString numero = QStringLiteral("12345678");
    for (auto _ : state)
        benchmark::DoNotOptimize(Formatar(numero, 11, false, u'0'));
}
BENCHMARK(BM_Formatar_numero);

void BM_Formatar_nome(benchmark::State& state) {
    // Leading and trailing spaces plus accented letters; even without its outer spaces the name is
    // longer than the width of 40.
    const QString nome = QStringLiteral("  Associação dos Moradores de São João d'El-Rei  ");
    for (auto _ : state)
        benchmark::DoNotOptimize(Formatar(nome, 40));
}
BENCHMARK(BM_Formatar_nome);

} // namespace

BENCHMARK_MAIN();
