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

#include "StandinErp.h"
#include "StandinPki.h"
#include "StandinPsp.h"

#include "erp/ConnectionSetup.h"
#include "erp/ErpConnection.h"
#include "monitor/MonitorDispatcher.h"
#include "monitor/MonitorLog.h"
#include "pix/PixHttpClient.h"
#include "pix/PixProcess.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int Titles = 1000;
const QByteArray ClientId = "bench-cliente";
const QByteArray ClientSecret = "bench-segredo";
const QString User = QStringLiteral("BENCH");
const QString Password = QStringLiteral("bench-senha");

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

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The stand-in PSP process with 1,000 charges at locations 1..1000, and an
// ERP template with the matching open titles.
struct Installation {
    QTemporaryDir dir;
    QTemporaryDir memoryDir{QStringLiteral("/dev/shm/quintrel-bench-XXXXXX")};
    StandinPki pki;
    QProcess psp;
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

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUINTREL_PSP_CLIENT_ID"), QString::fromUtf8(ClientId));
        env.insert(QStringLiteral("QUINTREL_PSP_CLIENT_SECRET"), QString::fromUtf8(ClientSecret));
        psp.setProcessEnvironment(env);
        psp.start(QStringLiteral(QUINTREL_PSP_STANDIN_BIN),
                  {QStringLiteral("--producao"), QStringLiteral("--pasta"), dir.filePath(QStringLiteral("pki")),
                   QStringLiteral("--dados"), data});
        if (!psp.waitForStarted() || !psp.waitForReadyRead(10000))
            throw std::runtime_error("stand-in PSP did not start");
        url = QString::fromUtf8(psp.readLine()).trimmed();

        erpTemplate = dir.filePath(QStringLiteral("erp.db"));
        StandinErp::createDatabase(erpTemplate);
        StandinErp::addUser(erpTemplate, User, Password);
        StandinErp::addDemoData(erpTemplate);
        StandinErp::execute(erpTemplate, QStringLiteral("delete from tavro_fin_titulo_receber"));
        StandinErp::execute(erpTemplate, QStringLiteral("delete from tavro_mat_integracao_recurso where id_integracao_recurso <> 10"));
        StandinErp::execute(erpTemplate,
                            QStringLiteral("update tavro_fin_parametros_cobranca set qr_code_client_id = '%1', "
                                           "qr_code_client_secret = '%2', qr_code_caminho_certificado = '%3', "
                                           "qr_code_caminho_arq_key = '%4'")
                                .arg(QString::fromUtf8(ClientId), QString::fromUtf8(ClientSecret),
                                     pki.clientCertificate, pki.clientKey));
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        for (int n = 1; n <= Titles; ++n)
            StandinErp::execute(erpTemplate,
                                QStringLiteral("insert into tavro_fin_titulo_receber (sequencial_titulo_receber, "
                                               "numero_titulo, codigo_empresa, codigo_banco, sequencial_conta_corrente, "
                                               "id_especie_cobranca, valor_titulo, data_vencimento, qr_code_id_location) "
                                               "values (%1, 'NF-%1', 1, 341, 100, 1, 10.50, '%2', %1)")
                                    .arg(n)
                                    .arg(today));
    }

    ~Installation()
    {
        psp.terminate();
        psp.waitForFinished(5000);
    }

    // The admin interface, with the client certificate the PSP demands.
    QByteArray admin(const QString& method, const QString& path)
    {
        HttpClient client;
        client.caBundle = pki.caCertificate;
        client.tls.certificateFile = pki.clientCertificate;
        client.tls.privateKeyFile = pki.clientKey;
        client.perform(method, url + path);
        return client.responseBody;
    }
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
    ErpSettings settings;
    settings.setAlias(QStringLiteral("BENCH"), QStringLiteral("sqlite:") + erpFile);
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
        ErpConnection login(settings);
        login.Params().setValue(ErpParameters::Database, QStringLiteral("BENCH"));
        login.Params().setValue(ErpParameters::UserName, User);
        login.Params().setValue(ErpParameters::Password, Password);
        login.Params().setValue(ErpParameters::DefaultCompany, QStringLiteral("1"));
        login.setAfterConnect(runConnectionSetup);
        login.Open();
        const TCnpjs resources = TCnpjs::fromRows(loadResources(login), inst.dir.path());
        MonitorLog log;
        MonitorDispatcher dispatcher(login, log, psp, 500);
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
    state.counters["pico_mb"] = peakMegabytes();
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
