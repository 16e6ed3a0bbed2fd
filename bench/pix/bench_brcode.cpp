// Static and dynamic BR Codes per second. The build functions are kept out
// of line so that callgrind can count the instructions of one payload:
//   valgrind --tool=callgrind --toggle-collect='buildStatic*' bench_brcode
//       --benchmark_filter=BM_EstaticoCompleto
#include "pix/BRCode.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

const QString kTxIds[] = {
    QStringLiteral("PEDIDO000001"),
    QStringLiteral("PEDIDO000002"),
    QStringLiteral("PEDIDO000003"),
    QStringLiteral("PEDIDO000004"),
};

// One whole static code from its inputs: what a caller pays per payload.
[[gnu::noinline]] QString buildStatic(std::int64_t cents, const QString& txid)
{
    TPixBRCodeEstatico code;
    code.setChavePix(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    code.setMerchantName(QStringLiteral("Fulano de Tal"));
    code.setMerchantCity(QStringLiteral("BRASILIA"));
    code.setPostalCode(QStringLiteral("70000000"));
    code.setTransactionAmount(Money::fromCents(cents));
    code.setTxId(txid);
    return code.AsString();
}

// The same with accented receiver data, which go through accent removal.
[[gnu::noinline]] QString buildStaticAccents(std::int64_t cents, const QString& txid)
{
    TPixBRCodeEstatico code;
    code.setChavePix(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    code.setMerchantName(QStringLiteral("Padaria São João"));
    code.setMerchantCity(QStringLiteral("São Paulo"));
    code.setPostalCode(QStringLiteral("01310100"));
    code.setTransactionAmount(Money::fromCents(cents));
    code.setTxId(txid);
    return code.AsString();
}

void BM_EstaticoCompleto(benchmark::State& state)
{
    std::int64_t cents = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildStatic(cents, kTxIds[cents & 3]));
        ++cents;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EstaticoCompleto);

void BM_EstaticoComAcentos(benchmark::State& state)
{
    std::int64_t cents = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildStaticAccents(cents, kTxIds[cents & 3]));
        ++cents;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EstaticoComAcentos);

// A receiver set up once; only amount and txid change per payload.
void BM_EstaticoPreparado(benchmark::State& state)
{
    TPixBRCodeEstatico code;
    code.setChavePix(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    code.setMerchantName(QStringLiteral("Fulano de Tal"));
    code.setMerchantCity(QStringLiteral("BRASILIA"));
    std::int64_t cents = 1;
    for (auto _ : state) {
        code.setTransactionAmount(Money::fromCents(cents));
        code.setTxId(kTxIds[cents & 3]);
        benchmark::DoNotOptimize(code.AsString());
        ++cents;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EstaticoPreparado);

// The bytes for a QR encoder, without the text conversion.
void BM_EstaticoBytes(benchmark::State& state)
{
    TPixBRCodeEstatico code;
    code.setChavePix(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    code.setMerchantName(QStringLiteral("Fulano de Tal"));
    code.setMerchantCity(QStringLiteral("BRASILIA"));
    std::int64_t cents = 1;
    for (auto _ : state) {
        code.setTransactionAmount(Money::fromCents(cents));
        benchmark::DoNotOptimize(code.AsUtf8());
        ++cents;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EstaticoBytes);

void BM_Dinamico(benchmark::State& state)
{
    TPixBRCodeDinamico code;
    code.setMerchantName(QStringLiteral("Fulano de Tal"));
    code.setMerchantCity(QStringLiteral("BRASILIA"));
    code.setURL(QStringLiteral("https://pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25"));
    for (auto _ : state)
        benchmark::DoNotOptimize(code.AsString());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Dinamico);

} // namespace

BENCHMARK_MAIN();
