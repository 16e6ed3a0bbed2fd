// Twenty workers at once, one per company, with a short poll: 250 open titles
// per company (5,000 in all) for 200 cycles of every worker. A fifth of the
// charges is paid before the start and a tenth more half-way through. The
// stand-in PSP runs as its own process on 127.0.0.1 in production mode
// (client certificate); the ERP is the SQLite stand-in in /dev/shm.
//
// Counters: pico_mb_ciclo10 and pico_mb_ciclo<N> (the process's peak resident
// memory once every worker has run 10 cycles, and at the end; the peak starts
// afresh once everything is set up), rss_mb_ciclo10 and rss_mb_ciclo<N> (the
// resident memory then), titulos_s (titles queried per second, all workers
// together), pagos and liquidados (paid titles, titles settled), and the two
// checks that must stay 0: fora_de_uma_vez (titles whose history rows or
// settlements are not exactly one for a paid title and none for the others)
// and linhas_partidas (log lines that are not one whole line of one worker).
// A smaller run (25 titles per company, 20 cycles) gives a quick look.

#include "MonitorBench.h"

#include "StandinPsp.h"

#include "monitor/MonitorDispatcher.h"
#include "monitor/MonitorLog.h"
#include "pix/PixProcess.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr int Empresas = 20;
constexpr int CicloMedido = 10;
// Title n is paid before the start, or half-way through.
const QString PagoAntes = QStringLiteral("%1 % 5 = 0");
const QString PagoNoMeio = QStringLiteral("%1 % 10 = 1");

bool pagoAntes(qint64 n)
{
    return n % 5 == 0;
}

bool pagoNoMeio(qint64 n)
{
    return n % 10 == 1;
}

QString txid(qint64 n)
{
    return QStringLiteral("MUITOS%1").arg(n, 26, 10, QLatin1Char('0'));
}

// The PSP process with a charge at location n for each title n, and the ERP
// file with the twenty companies and their titles.
struct Instalacao {
    QTemporaryDir dir;
    QTemporaryDir memoria{QStringLiteral("/dev/shm/quintrel-bench-XXXXXX")};
    StandinPki pki;
    std::unique_ptr<BenchPsp> psp;
    QString erp;
    qint64 titulos;

    explicit Instalacao(int porEmpresa) : titulos(static_cast<qint64>(Empresas) * porEmpresa)
    {
        initPixProcess();
        const QString pasta = dir.filePath(QStringLiteral("pki"));
        pki = StandinPki::create(pasta);
        const QString cobrancas = dir.filePath(QStringLiteral("cobrancas.json"));
        {
            StandinPsp charges(StandinPspConfig{});
            for (qint64 n = 1; n <= titulos; ++n) {
                charges.addCharge(n, txid(n), QStringLiteral("10.00"));
                if (pagoAntes(n))
                    charges.markPaid(txid(n), {}, QStringLiteral("E%1").arg(n), {});
            }
            charges.save(cobrancas);
        }
        psp = std::make_unique<BenchPsp>(pki, pasta, cobrancas);
        // Every title costs two tokens: a short lifetime keeps the PSP's list short.
        psp->admin(QStringLiteral("POST"), QStringLiteral("/admin/token"), R"({"validade":60})");

        erp = QDir(memoria.path()).filePath(QStringLiteral("erp.db"));
        createBenchErp(erp, pki);
        // Companies 1 and 2 of the demo data, and eighteen more.
        std::vector<std::pair<int, int>> contas{{1, 100}, {2, 200}};
        const StandinErp::ClientePix cliente{QString::fromUtf8(BenchClientId), QString::fromUtf8(BenchClientSecret),
                                             pki.clientCertificate, pki.clientKey};
        for (const auto& conta : StandinErp::addPixCompanies(erp, Empresas - 2, cliente))
            contas.push_back(conta);
        qint64 primeiro = 1;
        for (const auto& [empresa, conta] : contas) {
            StandinErp::addPixTitles(erp, empresa, conta, primeiro, porEmpresa, 10.0, QDate::currentDate());
            primeiro += porEmpresa;
        }
    }

    void pagarNoMeio() const
    {
        for (qint64 n = 1; n <= titulos; ++n) {
            if (pagoNoMeio(n))
                psp->admin(QStringLiteral("POST"), QStringLiteral("/admin/pagar"),
                           QJsonDocument(QJsonObject{{QStringLiteral("txid"), txid(n)},
                                                     {QStringLiteral("endToEndId"), QStringLiteral("E%1").arg(n)}})
                               .toJson(QJsonDocument::Compact));
        }
    }

    // One number read from the ERP file.
    qint64 contar(const QString& sql) const
    {
        const QString name = QStringLiteral("bench-contagem");
        qint64 count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(erp);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(sql) && query.next())
                    count = query.value(0).toLongLong();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return count;
    }
};

int menorCiclo(const MonitorDispatcher& dispatcher)
{
    int menor = INT_MAX;
    for (const auto& worker : dispatcher.FThreadList())
        menor = std::min(menor, worker->ciclos());
    return menor;
}

void BM_ManyWorkers(benchmark::State& state)
{
    const auto porEmpresa = static_cast<int>(state.range(0));
    const auto ciclos = static_cast<int>(state.range(1));
    const Instalacao inst(porEmpresa);
    PspSettings psp;
    psp.hosts = TItauHosts{inst.psp->url(), inst.psp->url(), inst.psp->url()};
    psp.caBundle = inst.pki.caCertificate;

    for (auto _ : state) {
        const std::unique_ptr<ErpConnection> login = openBenchLogin(inst.erp);
        const TCnpjs resources = TCnpjs::fromRows(loadResources(*login), inst.dir.path());

        // Lines are checked as they come, never kept.
        MonitorLog log;
        static const QRegularExpression inteira(QStringLiteral(
            "^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2} - CNPJ: (\\d{14}) - Retorno\\|\\1(\\|[^|]+|Thread Iniciada\\.\\.\\.)$"));
        qint64 partidas = 0;
        qint64 consultas = 0;
        QObject::connect(&log, &MonitorLog::lineAppended, &log, [&](const QString& line) {
            if (!inteira.match(line).hasMatch() || line.contains(QLatin1String("Erro")))
                ++partidas;
            if (line.contains(QLatin1String("|Consulta Location Inicio")))
                ++consultas;
        });

        MonitorDispatcher dispatcher(*login, log, psp, 100);
        QEventLoop fim;
        bool pagouNoMeio = false;
        bool terminouSozinho = false;
        dispatcher.onCycle = [&](ThreadPIX&) {
            const int feitos = menorCiclo(dispatcher);
            if (feitos >= CicloMedido && !state.counters.count("pico_mb_ciclo10")) {
                state.counters["pico_mb_ciclo10"] = processMegabytes("VmHWM");
                state.counters["rss_mb_ciclo10"] = processMegabytes("VmRSS");
            }
            if (feitos >= ciclos / 2 && !pagouNoMeio) {
                pagouNoMeio = true;
                inst.pagarNoMeio();
            }
            if (feitos >= ciclos)
                fim.quit();
        };
        if (!resetPeakMemory())
            state.SkipWithError("the peak memory cannot be started afresh here");
        for (const auto& resource : resources.items()) {
            dispatcher.startWorker(resource);
            QObject::connect(dispatcher.FThreadList().back().get(), &QThread::finished, &fim, [&] {
                terminouSozinho = true;
                fim.quit();
            });
        }
        fim.exec();
        // Read before the stop, whose own ends would count too.
        const bool algumTerminou = terminouSozinho;
        const QString fimDe = QStringLiteral("_ciclo%1").arg(ciclos);
        state.counters[("pico_mb" + fimDe).toStdString()] = processMegabytes("VmHWM");
        state.counters[("rss_mb" + fimDe).toStdString()] = processMegabytes("VmRSS");
        dispatcher.stopAll();
        if (algumTerminou || dispatcher.workersEndedOnError() > 0)
            state.SkipWithError("a worker ended on its own");
        state.counters["titulos_s"] = benchmark::Counter(static_cast<double>(consultas), benchmark::Counter::kIsRate);
        state.counters["linhas_partidas"] = static_cast<double>(partidas);
    }

    const QString pago = QStringLiteral("(") + PagoAntes.arg(QStringLiteral("t.sequencial_titulo_receber"))
                         + QStringLiteral(" or ") + PagoNoMeio.arg(QStringLiteral("t.sequencial_titulo_receber"))
                         + QStringLiteral(")");
    state.counters["pagos"] = static_cast<double>(
        inst.contar(QStringLiteral("select count(*) from tavro_fin_titulo_receber t where ") + pago));
    state.counters["liquidados"] = static_cast<double>(
        inst.contar(QStringLiteral("select count(distinct sequencial_titulo_receber) from tavro_fin_titulo_receber_liquidacao")));
    state.counters["fora_de_uma_vez"] = static_cast<double>(inst.contar(
        QStringLiteral("select count(*) from tavro_fin_titulo_receber t where "
                       "(select count(*) from tavro_fin_titulo_receber_liquidacao l "
                       "  where l.sequencial_titulo_receber = t.sequencial_titulo_receber) <> (case when %1 then 1 else 0 end) "
                       "or (select count(*) from tavro_fin_titulo_receber_hist_bolecode h "
                       "  where h.sequencial_titulo_receber = t.sequencial_titulo_receber) <> (case when %1 then 1 else 0 end)")
            .arg(pago)));
}

BENCHMARK(BM_ManyWorkers)
    ->ArgNames({"titulos_por_empresa", "ciclos"})
    ->Args({250, 200})
    ->Args({25, 20})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
