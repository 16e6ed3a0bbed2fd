// One worker's payment check cycle over 1,000 open titles of one company:
// half of the charges active, half concluded (each concluded one gets its
// history row and its settlement). The stand-in PSP runs as its own process
// on 127.0.0.1 in production mode (client certificate), so the process CPU
// time and peak memory below are the monitor's alone. The ERP is the SQLite
// stand-in, copied fresh for every iteration, in /dev/shm (memory) or in
// $TMPDIR (disk), with SQLite's defaults (rollback journal, synchronous=FULL).
//
// Counters: titulos_s (titles per second), req_titulo (HTTPS requests per
// title seen by the PSP), cpu_ms_titulo (process CPU per title), pico_mb
// (the process's peak resident memory so far).

#include "MonitorBench.h"

#include "StandinPsp.h"

#include "monitor/MonitorDispatcher.h"
#include "monitor/MonitorLog.h"
#include "pix/PixProcess.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

constexpr int Titles = 1000;

QString txid(int n)
{
    return QStringLiteral("BENCH%1").arg(n, 27, 10, QLatin1Char('0'));
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The stand-in PSP process with 1,000 charges at locations 1..1000, and an
// ERP template with the matching open titles.
struct Installation {
    QTemporaryDir dir;
    QTemporaryDir memoryDir{QStringLiteral("/dev/shm/quintrel-bench-XXXXXX")};
    StandinPki pki;
    std::unique_ptr<BenchPsp> psp;
    QString url;
    QString erpTemplate;

    Installation()
    {
        initPixProcess();
        pki = StandinPki::create(dir.filePath(QStringLiteral("pki")));
        StandinPsp charges(StandinPspConfig{});
        for (int n = 1; n <= Titles; ++n) {
            charges.addCharge(n, txid(n), QStringLiteral("10.50"));
            if (n % 2 == 0)
                charges.markPaid(txid(n), QStringLiteral("10.50"), QStringLiteral("E%1").arg(n),
                                 QStringLiteral("2026-12-10T22:30:00-03:00"));
        }
        const QString data = dir.filePath(QStringLiteral("cobrancas.json"));
        charges.save(data);

        psp = std::make_unique<BenchPsp>(pki, dir.filePath(QStringLiteral("pki")), data);
        url = psp->url();

        erpTemplate = dir.filePath(QStringLiteral("erp.db"));
        createBenchErp(erpTemplate, pki);
        StandinErp::execute(erpTemplate, QStringLiteral("delete from tavro_mat_integracao_recurso where id_integracao_recurso <> 10"));
        StandinErp::addPixTitles(erpTemplate, 1, 100, 1, Titles, 10.50, QDate::currentDate());
    }

    QByteArray admin(const QString& method, const QString& path) const { return psp->admin(method, path); }
};

Installation& installation()
{
    static Installation instance;
    return instance;
}

void BM_MonitorCycle(benchmark::State& state)
{
    const bool resumption = state.range(0) != 0;
    const bool inMemory = state.range(1) != 0;
    Installation& inst = installation();
    const QString folder = inMemory ? inst.memoryDir.path() : inst.dir.path();
    const QString erpFile = QDir(folder).filePath(QStringLiteral("erp-ciclo.db"));
    PspSettings psp;
    psp.hosts = TItauHosts{inst.url, inst.url, inst.url};
    psp.caBundle = inst.pki.caCertificate;
    psp.tlsSessionResumption = resumption;

    double cpu = 0;
    double requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(erpFile);
        QFile::copy(inst.erpTemplate, erpFile);
        inst.admin(QStringLiteral("DELETE"), QStringLiteral("/admin/recebidos"));
        const std::unique_ptr<ErpConnection> login = openBenchLogin(erpFile);
        const TCnpjs resources = TCnpjs::fromRows(loadResources(*login), inst.dir.path());
        MonitorLog log;
        MonitorDispatcher dispatcher(*login, log, psp, 500);
        state.ResumeTiming();

        const double cpuBefore = cpuSeconds();
        QEventLoop cycleEnded;
        dispatcher.onCycle = [&cycleEnded](ThreadPIX&) { cycleEnded.quit(); };
        dispatcher.startWorker(resources.items().front());
        ThreadPIX& worker = *dispatcher.FThreadList().front();
        QObject::connect(&worker, &QThread::finished, &cycleEnded, &QEventLoop::quit);
        if (worker.ciclos() < 1 && !worker.isFinished())
            cycleEnded.exec();
        if (worker.ciclos() < 1 || worker.terminouComErro())
            state.SkipWithError("the cycle did not end well");
        cpu += cpuSeconds() - cpuBefore;

        // The worker pauses after its cycle: it is stopped before it looks again.
        state.PauseTiming();
        dispatcher.stopAll();
        requests += static_cast<double>(
            QJsonDocument::fromJson(inst.admin(QStringLiteral("GET"), QStringLiteral("/admin/recebidos"))).array().size());
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["titulos_s"] =
        benchmark::Counter(static_cast<double>(Titles) * iterations, benchmark::Counter::kIsRate);
    state.counters["req_titulo"] = requests / (iterations * Titles);
    state.counters["cpu_ms_titulo"] = cpu * 1000.0 / (iterations * Titles);
    state.counters["pico_mb"] = processMegabytes("VmHWM");
}

BENCHMARK(BM_MonitorCycle)
    ->ArgNames({"retomada_tls", "erp_em_memoria"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
