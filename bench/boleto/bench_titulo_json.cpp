// Titles read from JSON, 10,000 at a time, side by side: the whole document
// through Qt's parser as the commands read it before, and one value at a
// time through the fast parser the commands use now.
#include "boleto/TituloJson.h"

#include <QJsonArray>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kTitulos = 10'000;

QByteArray titulo(int i) {
    return QByteArrayLiteral(R"({"NossoNumero": ")") + QByteArray::number(10'000'000 + i) +
           R"(", "SeuNumero": "NF-)" + QByteArray::number(i) +
           R"(", "Carteira": "109", "DataVencimento": "2026-12-31", "ValorDocumento": "123.45",
        "EspecieDocumento": "edDuplicataMercantil",
        "Cedente": {"Nome": "Industria Exemplo Ltda", "TipoInscricao": "tiPessoaJuridica",
                    "NumeroCPFCGC": "12345678000195", "CodigoCedente": "56789",
                    "ContaBancaria": {"Banco": {"Codigo": "341"}, "CodigoAgencia": "1234",
                                      "NumeroConta": "56789", "DigitoConta": "0"}},
        "Sacado": {"Nome": "Sacado numero )" +
           QByteArray::number(i) + R"(", "NumeroCPFCGC": "98765432100",
                   "Endereco": {"Rua": "Rua Sao Joao", "Numero": "100", "Cidade": "Sao Paulo"}}})";
}

void BM_DocumentoInteiroQt(benchmark::State& estado) {
    QByteArray lista = "[";
    for (int i = 0; i < kTitulos; ++i)
        lista += (i ? "," : "") + titulo(i);
    lista += "]";
    for (auto _ : estado) {
        const QJsonArray titulos = LerDocumentoJson(lista).array();
        for (const QJsonValue valor : titulos) {
            TboTitulo t;
            LerTituloJson(valor, t);
            benchmark::DoNotOptimize(t.NossoNumero().size());
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kTitulos);
}
BENCHMARK(BM_DocumentoInteiroQt)->Unit(benchmark::kMillisecond);

void BM_ValorAValorRapido(benchmark::State& estado) {
    std::vector<std::string> textos;
    // Each text with the bytes the parser may read past its end.
    for (int i = 0; i < kTitulos; ++i)
        textos.push_back(titulo(i).toStdString() + std::string(LeitorTituloJson::kFolga, ' '));
    LeitorTituloJson leitor;
    for (auto _ : estado) {
        for (const std::string& texto : textos) {
            TboTitulo t;
            leitor.ler(std::string_view(texto.data(), texto.size() - LeitorTituloJson::kFolga), t);
            benchmark::DoNotOptimize(t.NossoNumero().size());
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kTitulos);
}
BENCHMARK(BM_ValorAValorRapido)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
