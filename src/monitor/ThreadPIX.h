#pragma once

#include "erp/ErpParameters.h"
#include "erp/ErpRows.h"
#include "erp/ErpSettings.h"
#include "erp/TCnpj.h"
#include "monitor/PspSettings.h"

#include <QDateTime>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

class ErpConnection;
class MonitorLog;
class PaymentCheckCycle;
class Settlement;
class TboTitulo;
class TPixCacheTls;
struct WorkerContext;

// How a worker connects and paces itself: the login connection's settings
// and parameters (copied), the PSP settings, the pause between looks at the
// clock and the time-out of each PSP request.
struct WorkerSetup {
    ErpSettings erpSettings;
    ErpParameters parameters;
    PspSettings psp;
    int pollIntervalMs = 3000;
    int pspTimeoutMs = 90000;
    // Installed on the worker's connection (ErpConnection::setLostAfterRun).
    std::function<bool(const QString&)> lostAfterRun;
};

// The worker of one integration resource. Its thread opens the worker's own
// connection (with the set-up), reads the resource row and the open titles
// once, then waits for the resource's next query time, runs one payment
// check cycle, pauses and looks again, until it is asked to stop or meets an
// error. The connection, the queries and the title object are made and
// released on that thread; the object itself lives on the user-interface
// thread, which owns it.
class ThreadPIX : public QThread {
    Q_OBJECT
public:
    ThreadPIX(std::unique_ptr<TboTitulo> AboBoleto, std::shared_ptr<const TCnpj> ACnpj, MonitorLog& AmemLog,
              WorkerSetup AConnection, QObject* parent = nullptr);
    ~ThreadPIX() override;

    // Starts the thread (one priority step below normal) and blocks, without
    // serving events, until the worker has connected and read its first
    // rows. When that fails the thread has ended and its error is thrown.
    void Start();
    // Asks the worker to stop at the top of its loop; callable from any thread.
    void StopThread() { FStop.store(true, std::memory_order_relaxed); }
    // Hands a message to the log's thread and waits until its line is made.
    void ShowLogMsg(const QString& AMsg);

    const TCnpj& Cnpj() const { return *FCnpj; }
    // Cycles run to their end so far.
    int ciclos() const { return m_ciclos.load(); }
    // The worker ended on an error: a failed cycle or an escaped error.
    bool terminouComErro() const { return m_erro.load(); }

    // "dd/mm/yyyy hh24:mi:ss" as local time; throws ConversionError otherwise.
    static QDateTime lerProximaConsulta(const QString& text);

    // Waits until the thread has ended while serving the calling thread's
    // events but user input, so that a worker blocked in ShowLogMsg can go on.
    void aguardarTermino();

signals:
    // Emitted on the worker's thread after each cycle that ran to its end.
    void cicloConcluido(int ciclos);

protected:
    void run() override;

private:
    void Abrir();
    void Executar();
    void DoTerminate();
    void reabrirRecurso();
    void criarPastas();
    QDateTime proximaConsulta() const;

    std::unique_ptr<TboTitulo> FBoBoleto;
    std::shared_ptr<const TCnpj> FCnpj;
    MonitorLog& FmemLog;
    WorkerSetup m_setup;
    std::atomic<bool> FStop{false};
    std::atomic<int> m_ciclos{0};
    std::atomic<bool> m_erro{false};
    std::promise<void> m_pronto;
    QString FDirLog;

    // Made and released on the worker's thread.
    std::unique_ptr<ErpConnection> FConnection;
    ErpRows FqryBuscaCNPJ;
    std::shared_ptr<TPixCacheTls> m_cacheTls;
    std::unique_ptr<WorkerContext> m_context;
    std::unique_ptr<Settlement> m_settlement;
    std::unique_ptr<PaymentCheckCycle> m_ciclo;
};
