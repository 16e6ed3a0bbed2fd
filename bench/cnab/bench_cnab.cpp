// Remittance writing and return reading of 100,000 titles: bank 341 in
// CNAB 400 and bank 104 in CNAB 240, records in memory and whole files, and
// beside them the streaming forms, title by title from and to a file.
#include "boleto/TboCobranca.h"
#include "boleto/TboTitulo.h"
#include "boleto/cnab/ArquivoLinhas.h"
#include "boleto/cnab/ArquivosBanco.h"
#include "common/DayCount.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Both the number of titles built or read and the items counted per iteration, so each rate is in
// titles.
constexpr int kTitulos = 100'000;

// One title is reused, and only the fields that vary per title are set inside the loop before each
// Add.
void preencher(TboCobranca& cobranca, const QString& banco) {
    // The file date and number are fixed, so every pass produces the same header.
    cobranca.setDataArquivo(DayCount::encode(2026, 12, 13, 10, 20, 30));
    cobranca.setNumeroArquivo(1);
    TboTitulo t;
    TboCedente& cedente = t.Cedente();
    cedente.setTipoInscricao(tiPessoaJuridica);
    cedente.setNumeroCPFCGC(QStringLiteral("12345678000195"));
    cedente.setNome(QStringLiteral("Indústria Exemplo Ltda"));
    cedente.setCodigoCedente(QStringLiteral("123456"));
    cedente.ContaBancaria().Banco().setCodigo(banco);
    cedente.ContaBancaria().setCodigoAgencia(QStringLiteral("1234"));
    cedente.ContaBancaria().setNumeroConta(QStringLiteral("56789"));
    cedente.ContaBancaria().setDigitoConta(QStringLiteral("0"));
    t.setCarteira(QStringLiteral("109"));
    t.setDataDocumento(DayCount::encode(2026, 12, 1));
    t.setDataVencimento(DayCount::encode(2026, 12, 31));
    t.Sacado().setNumeroCPFCGC(QStringLiteral("98765432100"));
    t.Sacado().Endereco().setRua(QStringLiteral("Rua São João"));
    t.Sacado().Endereco().setBairro(QStringLiteral("Centro"));
    t.Sacado().Endereco().setCEP(QStringLiteral("01234567"));
    t.Sacado().Endereco().setCidade(QStringLiteral("São Paulo"));
    t.Sacado().Endereco().setEstado(QStringLiteral("SP"));
    // NossoNumero runs from 10000000 to 10099999, always eight digits, and the value from 1000
    // cents upward.
    for (int i = 0; i < kTitulos; ++i) {
        t.setSeuNumero(QString::number(i));
        t.setNossoNumero(QString::number(10'000'000 + i));
        t.setValorDocumento(Money::fromCents(1000 + i));
        t.Sacado().setNome(QStringLiteral("Sacado número %1").arg(i));
        cobranca.Titulos().Add(t);
    }
}

// Two function-local objects, one per bank; any code other than "341" gets the second. Each is
// filled only while it has no titles, so its 100,000 titles are built once and shared by every
// benchmark of that bank. The layout is set only then, so a later call with another layout leaves
// it unchanged.
TboCobranca& cobranca(const QString& banco, TLayoutArquivo layout) {
    static TboCobranca itau;
    static TboCobranca caixa;
    TboCobranca& c = banco == u"341" ? itau : caixa;
    if (c.Titulos().Count() == 0) {
        preencher(c, banco);
        c.setLayoutArquivo(layout);
    }
    return c;
}

// A CNAB 400 return: a header, 100,000 detail records that differ only from column 63, and a
// trailer.
QStringList retorno341() {
    QStringList linhas;
    // Widths 46 + 30 + 3 + 15 + 6 + 8 + 292 add up to one 400-column header.
    linhas.append(QStringLiteral("02RETORNO01COBRANCA").leftJustified(46) +
                  QStringLiteral("EMPRESA").leftJustified(30) + QStringLiteral("341") +
                  QString(15, u' ') + QStringLiteral("131226") + QString(8, u' ') +
                  QStringLiteral("00001").leftJustified(292));
    QString detalhe(400, u' ');
    // Overwrites in place from 1-based column inicio, so the record stays 400 columns long.
    const auto em = [&](int inicio, const QString& texto) {
        detalhe.replace(inicio - 1, texto.size(), texto);
    };
    em(1, QStringLiteral("10212345678000195123400567890"));
    em(83, QStringLiteral("109"));
    em(109, QStringLiteral("06"));
    em(174, QStringLiteral("01"));
    // The same 13-digit amount goes into seven fields.
    for (int inicio : {153, 176, 215, 228, 241, 267, 280})
        em(inicio, QStringLiteral("0000000001000"));
    em(296, QStringLiteral("151226"));
    em(325, QStringLiteral("SACADO"));
    for (int i = 0; i < kTitulos; ++i) {
        // Every number here has eight digits, so each overwrite fully replaces the previous
        // title's digits in the same columns.
        em(63, QStringLiteral("%1").arg(10'000'000 + i));
        linhas.append(detalhe);
    }
    // Trailer record: "9" padded to 400 columns.
    linhas.append(QStringLiteral("9").leftJustified(400));
    return linhas;
}

// A CNAB 240 return: a file header, a lot header, then a T segment followed by the same U segment
// for each title, a lot trailer and a file trailer.
QStringList retorno104() {
    QStringList linhas;
    // Builds a 240-column record of spaces, with each field written at its 1-based start column.
    const auto registro = [](std::initializer_list<std::pair<int, QString>> campos) {
        QString linha(240, u' ');
        for (const auto& [inicio, texto] : campos)
            linha.replace(inicio - 1, texto.size(), texto);
        return linha;
    };
    linhas.append(registro({{1, QStringLiteral("10400000")},
                            {18, QStringLiteral("2")},
                            {19, QStringLiteral("12345678000195")},
                            {143, QStringLiteral("2")}}));
    linhas.append(registro({{1, QStringLiteral("10400011T01")},
                            {184, QStringLiteral("00000001")},
                            {192, QStringLiteral("13122026")}}));
    // None of the U segment's fields vary per title, so it is built once and appended after every
    // T.
    const QString u = registro({{1, QStringLiteral("10400013")},
                                {14, QStringLiteral("U")},
                                {18, QStringLiteral("000000000000050")},
                                {33, QStringLiteral("000000000000000")},
                                {48, QStringLiteral("000000000000000")},
                                {63, QStringLiteral("000000000000000")},
                                {108, QStringLiteral("000000000000000")},
                                {123, QStringLiteral("000000000000000")},
                                {146, QStringLiteral("15122026")}});
    for (int i = 0; i < kTitulos; ++i) {
        linhas.append(registro({{1, QStringLiteral("10400013")},
                                {14, QStringLiteral("T")},
                                {16, QStringLiteral("06")},
                                {47, QString::number(1'000'000'000 + i)},
                                {74, QStringLiteral("31122026")},
                                {82, QStringLiteral("000000000001000")},
                                {133, QStringLiteral("1")},
                                {149, QStringLiteral("SACADO")},
                                {199, QStringLiteral("000000000000000")}}));
        linhas.append(u);
    }
    linhas.append(registro({{1, QStringLiteral("10400015")}}));
    linhas.append(registro({{1, QStringLiteral("10499999")}}));
    return linhas;
}

// Title by title: the return read from its file, each title handed to a
// receiver that keeps nothing; the remittance written to its file.
void BM_RetornoEmFluxo(benchmark::State& estado, QStringList (*montar)()) {
    // The file is written once, before timing. Each iteration reads it with a fresh object, so the
    // setup is not measured.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("retorno.ret"));
    GravarLinhas(caminho, montar());
    qint64 lidos = 0;
    for (auto _ : estado) {
        TboCobranca c;
        c.setNomeArquivo(caminho);
        // The receiver only counts; lidos grows across iterations and is passed to DoNotOptimize
        // once, after the loop.
        c.LerRetorno([&lidos](const TboTitulo&) { ++lidos; });
    }
    benchmark::DoNotOptimize(lidos);
    estado.SetItemsProcessed(estado.iterations() * kTitulos);
}

void BM_RemessaEmFluxo(benchmark::State& estado, const QString& banco, TLayoutArquivo layout) {
    // The shared, pre-filled title list, so filling it is never timed.
    TboCobranca& c = cobranca(banco, layout);
    QTemporaryDir pasta;
    // Every iteration writes to this same path.
    c.setNomeArquivo(pasta.filePath(QStringLiteral("remessa.rem")));
    for (auto _ : estado) {
        // Built inside the loop, so each pass gets its own object over the list.
        TitulosDaLista titulos(c.Titulos());
        c.GerarRemessa(titulos);
    }
    estado.SetItemsProcessed(estado.iterations() * kTitulos);
}

using Gerar = bool (*)(TboCobranca&, QStringList&);
using Ler = bool (*)(TboCobranca&, const QStringList&);

// Generation always goes into memory; with arquivo set the write is timed too, so comparing the
// _arquivo and _memoria runs separates the write. The generator's result is ignored.
void BM_Remessa(benchmark::State& estado, Gerar gerar, const QString& banco, TLayoutArquivo layout,
                bool arquivo) {
    TboCobranca& c = cobranca(banco, layout);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("remessa.rem"));
    for (auto _ : estado) {
        QStringList linhas;
        gerar(c, linhas);
        if (arquivo)
            GravarLinhas(caminho, linhas);
        benchmark::DoNotOptimize(linhas.size());
    }
    estado.SetItemsProcessed(estado.iterations() * kTitulos);
}

void BM_Retorno(benchmark::State& estado, Ler ler, QStringList (*montar)(), bool arquivo) {
    // Building and writing the lines happen once, outside timing. With arquivo set, each pass also
    // reads the file back inside the timed region.
    const QStringList linhas = montar();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("retorno.ret"));
    GravarLinhas(caminho, linhas);
    for (auto _ : estado) {
        // A fresh object each pass, so titles from earlier passes do not pile up.
        auto c = std::make_unique<TboCobranca>();
        ler(*c, arquivo ? LerLinhas(caminho) : linhas);
        benchmark::DoNotOptimize(c->Titulos().Count());
        // Freeing the titles read is not part of reading them.
        estado.PauseTiming();
        c.reset();
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * kTitulos);
}

// Wall time is used because file writing and reading block, and CPU time would leave that time
// out.
BENCHMARK_CAPTURE(BM_Remessa, cnab400_341_memoria, GerarRemessa341, QStringLiteral("341"),
                  laCNAB400, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Remessa, cnab400_341_arquivo, GerarRemessa341, QStringLiteral("341"),
                  laCNAB400, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Remessa, cnab240_104_memoria, GerarRemessaCNAB240, QStringLiteral("104"),
                  laCNAB240, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Remessa, cnab240_104_arquivo, GerarRemessaCNAB240, QStringLiteral("104"),
                  laCNAB240, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Each reader is paired with the builder of the same bank's layout.
BENCHMARK_CAPTURE(BM_Retorno, cnab400_341_memoria, LerRetorno341, retorno341, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Retorno, cnab400_341_arquivo, LerRetorno341, retorno341, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RetornoEmFluxo, cnab400_341_arquivo, retorno341)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RemessaEmFluxo, cnab400_341_arquivo, QStringLiteral("341"), laCNAB400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Retorno, cnab240_104_memoria, LerRetornoCNAB240, retorno104, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Retorno, cnab240_104_arquivo, LerRetornoCNAB240, retorno104, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RetornoEmFluxo, cnab240_104_arquivo, retorno104)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
