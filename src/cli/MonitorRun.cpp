/*
 * Runs the monitor without windows. It logs in, loads and filters the resources, and starts one
 * worker per resource. It then spins a local event loop that a stop signal, the time limit or the
 * completion check ends. The completion check runs after each cycle and whenever a worker thread
 * finishes; afterwards the workers are stopped and the exit status is gathered.
 */
#include "cli/MonitorRun.h"

#include "cli/StopSignals.h"
#include "common/Errors.h"
#include "erp/LoginChecks.h"
#include "erp/TGlobal_Library.h"
#include "monitor/MonitorDispatcher.h"
#include "monitor/MonitorLog.h"

#include <QEventLoop>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

// Every worker has ended, or has run the cycles asked for.
bool allDone(const MonitorDispatcher& dispatcher, int ciclos)
{
    // With ciclos 0 only finished workers count; an empty list counts as done.
    return std::all_of(dispatcher.FThreadList().begin(), dispatcher.FThreadList().end(), [ciclos](const auto& worker) {
        return worker->isFinished() || (ciclos > 0 && worker->ciclos() >= ciclos);
    });
}

} // namespace

int runMonitor(const MonitorOptions& options, QTextStream& out, QTextStream& err)
{
    const QString settingsFile = ErpSettings::defaultFilePath();
    TGlobal_Library global(ErpSettings::fromFile(settingsFile));
    ErpConnection& login = global.DBXConnection();
    // Bank, company and user are upper-cased; the password is passed as typed.
    const QString loginFailure = loginError(
        login, {options.banco.toUpper(), options.empresa.toUpper(), options.usuario.toUpper(), options.senha});
    if (!loginFailure.isEmpty()) {
        err << loginFailure << Qt::endl;
        return 1;
    }
    TCnpjs resources;
    try {
        resources = options.particao.filtrar(TCnpjs::fromRows(
            loadResources(login), QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)));
    } catch (...) {
        err << messageOf(std::current_exception()) << Qt::endl;
        return 1;
    }

    MonitorLog log;
    QObject::connect(&log, &MonitorLog::lineAppended, &log, [&out](const QString& line) { out << line << Qt::endl; });
    MonitorDispatcher dispatcher(login, log, PspSettings::fromFile(settingsFile), options.pausaMs);
    QEventLoop loop;
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, &QEventLoop::quit);
    const auto quitWhenDone = [&] {
        if (allDone(dispatcher, options.ciclos))
            loop.quit();
    };
    dispatcher.onCycle = [&](ThreadPIX&) { quitWhenDone(); };

    bool failed = false;
    for (const std::shared_ptr<const TCnpj>& resource : resources.items()) {
        try {
            dispatcher.startWorker(resource);
        } catch (...) {
            // The workers started so far go on, as after "Iniciar".
            err << messageOf(std::current_exception()) << Qt::endl;
            failed = true;
            break;
        }
        // Queued, so the check runs from the event loop rather than at the point where finished is
        // emitted.
        QObject::connect(dispatcher.FThreadList().back().get(), &QThread::finished, &loop, quitWhenDone,
                         Qt::QueuedConnection);
    }

    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    if (options.limiteSegundos > 0)
        limit.start(options.limiteSegundos * 1000);

    // Skipped when already done, for example with no resources started, since no finish or cycle
    // would then arrive to quit it.
    if (!allDone(dispatcher, options.ciclos))
        loop.exec();
    // Reached however the loop ended, so a stop signal also stops the workers.
    dispatcher.stopAll();
    // Without a number of cycles the limit is simply how long to run.
    const bool cyclesMissing = timedOut && options.ciclos > 0;
    if (cyclesMissing)
        err << QStringLiteral("Tempo limite de %1 s atingido antes de %2 ciclo(s) de cada recurso.")
                   .arg(options.limiteSegundos)
                   .arg(options.ciclos)
            << Qt::endl;
    // With ciclos 2 and a 60 s limit, reaching the limit first gives 1 even if no worker failed;
    // with ciclos 0 the limit alone gives 0.
    return failed || cyclesMissing || dispatcher.workersEndedOnError() > 0 ? 1 : 0;
}
