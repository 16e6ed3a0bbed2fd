/*
 * Runs the worker of one integration resource on its own thread. run() first builds the
 * connection, the context, the settlement and the payment check cycle in Abrir, and reports
 * success or the error through a promise that Start blocks on. Executar then compares the clock
 * with the resource's next query time, runs a cycle when it is due and pauses, until a stop is
 * asked or a cycle fails. DoTerminate releases everything on the worker's thread in dependency
 * order. Log lines pass through ShowLogMsg, which blocks until the log's thread has appended them,
 * so a thread waiting for the worker must keep serving its events.
 */
#include "monitor/ThreadPIX.h"

#include "boleto/TboTitulo.h"
#include "common/Errors.h"
#include "erp/ErpConnection.h"
#include "erp/ErpStatements.h"
#include "erp/TGlobal_Library.h"
#include "monitor/MonitorLog.h"
#include "monitor/PaymentCheckCycle.h"
#include "monitor/Settlement.h"
#include "monitor/WorkerContext.h"
#include "pix/PixCacheTls.h"
#include "pix/PixProcess.h"

#include <QDir>
#include <QEventLoop>

ThreadPIX::ThreadPIX(std::unique_ptr<TboTitulo> AboBoleto, std::shared_ptr<const TCnpj> ACnpj, MonitorLog& AmemLog,
                     WorkerSetup AConnection, QObject* parent)
    : QThread(parent), FBoBoleto(std::move(AboBoleto)), FCnpj(std::move(ACnpj)), FmemLog(AmemLog),
      m_setup(std::move(AConnection))
{
}

ThreadPIX::~ThreadPIX()
{
    // The owner stops and waits first; this only keeps a running thread
    // from being destroyed.
    if (isRunning()) {
        // All three steps are needed: the flag and the interruption both end Executar's loop, and
        // aguardarTermino serves events so that a worker blocked in ShowLogMsg can reach the end.
        StopThread();
        requestInterruption();
        aguardarTermino();
    }
}

void ThreadPIX::aguardarTermino()
{
    // The event loop is used only from another thread and only while the worker has not finished.
    if (QThread::currentThread() != this && !isFinished()) {
        QEventLoop loop;
        connect(this, &QThread::finished, &loop, &QEventLoop::quit);
        // Checked again after connecting: the end may have come in between.
        if (isRunning())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Returns only once run() has fully returned, which the finished signal alone does not
    // guarantee.
    wait();
}

void ThreadPIX::Start()
{
    // The future can be taken only once, so it is taken here, before the thread exists and can set
    // the promise.
    std::future<void> pronto = m_pronto.get_future();
    start(QThread::LowPriority);
    try {
        pronto.get();
    } catch (...) {
        // run() returns right after set_exception, so this wait is short; the caller then gets
        // Abrir's error.
        wait();
        throw;
    }
}

void ThreadPIX::ShowLogMsg(const QString& AMsg)
{
    const QString cnpj = FCnpj->CNPJ();
    MonitorLog* log = &FmemLog;
    // A blocking queued call into the log's own thread would deadlock, so on that thread the line
    // is appended directly.
    if (QThread::currentThread() == log->thread()) {
        log->append(cnpj, AMsg);
        return;
    }
    // The CNPJ and the message are captured by value; the worker waits here until the log thread
    // has run the append.
    QMetaObject::invokeMethod(
        log, [log, cnpj, AMsg] { log->append(cnpj, AMsg); }, Qt::BlockingQueuedConnection);
}

QDateTime ThreadPIX::lerProximaConsulta(const QString& text)
{
    const QDateTime when = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // An empty or malformed text gives an invalid date and throws, which ends the worker through
    // run()'s error path.
    if (!when.isValid())
        throw ConversionError::notDateTime(text);
    return when;
}

// Read on each pass of the loop, so a new value takes effect once reabrirRecurso has replaced the
// rows.
QDateTime ThreadPIX::proximaConsulta() const
{
    // A missing row reads as an empty text.
    return lerProximaConsulta(FqryBuscaCNPJ.empty() ? QString()
                                                   : FqryBuscaCNPJ.front().text(QStringLiteral("proxima_consulta")));
}

void ThreadPIX::reabrirRecurso()
{
    // Replaces the previous rows; the cycle gets this as a callback, so it can refresh the next
    // query time.
    FqryBuscaCNPJ = FConnection->query(ErpStatement::BuscaCnpjRecurso,
                                       {ErpBind::text(QStringLiteral("id_integracao_recurso"), FCnpj->IdIntegracaoRecurso())});
}

void ThreadPIX::criarPastas()
{
    // Nothing is written there; a folder that cannot be made costs nothing.
    FDirLog = FCnpj->BaseDirDestinadas() + QStringLiteral("Log") + QDir::separator();
    QDir dir;
    // mkpath makes any missing parents as well; the results of both calls are ignored.
    if (!dir.exists(FDirLog))
        dir.mkdir(FDirLog);
    dir.mkpath(FDirLog + QStringLiteral("BoletoHibrido"));
}

void ThreadPIX::Abrir()
{
    // Parameters and hooks are set before Open, so the after-connect hook already runs on the
    // first connection.
    FConnection = std::make_unique<ErpConnection>(m_setup.erpSettings);
    FConnection->Params() = m_setup.parameters;
    FConnection->setAfterConnect(&TGlobal_Library::DBXConnectionAfterConnect);
    FConnection->setLostAfterRun(m_setup.lostAfterRun);
    FConnection->Open();
    reabrirRecurso();
    FConnection->query(ErpStatement::BuscaTitulosPix,
                       {ErpBind::text(QStringLiteral("codigo_empresa"), FCnpj->CodigoEmpresa())});
    m_cacheTls = std::make_shared<TPixCacheTls>(m_setup.psp.tlsSessionResumption);
    // The context holds references to the connection, the title object and the resource record, so
    // it must go before them.
    m_context = std::make_unique<WorkerContext>(
        WorkerContext{*FConnection, *FBoBoleto, *FCnpj, [this](const QString& message) { ShowLogMsg(message); }});
    m_settlement = std::make_unique<Settlement>(*m_context);
    m_ciclo = std::make_unique<PaymentCheckCycle>(
        *m_context, *m_settlement,
        PixAccess{m_setup.psp.hosts, m_setup.psp.caBundle, m_setup.pspTimeoutMs, m_cacheTls});
    criarPastas();
}

void ThreadPIX::Executar()
{
    ShowLogMsg(FCnpj->TipoModelo() + QLatin1Char('|') + FCnpj->CNPJ() + QStringLiteral("Thread Iniciada..."));
    // Both stop signals are read once per pass, so a stop takes effect after the running cycle and
    // the pause at most.
    while (!isInterruptionRequested() && !FStop.load(std::memory_order_relaxed)) {
        if (QDateTime::currentDateTime() >= proximaConsulta()) {
            // The count is incremented before the emit: the first finished cycle emits 1.
            if (m_ciclo->ConsultarRetornoCobranca([this] { reabrirRecurso(); })) {
                emit cicloConcluido(++m_ciclos);
            } else {
                m_erro = true;
                requestInterruption();
            }
        }
        // Pauses after every pass, whether a cycle ran or not (3000 ms by default).
        QThread::msleep(static_cast<unsigned long>(m_setup.pollIntervalMs));
    }
}

void ThreadPIX::DoTerminate()
{
    // Cycle, settlement and context refer to the connection and the title object, so they are
    // released first.
    FqryBuscaCNPJ.clear();
    m_ciclo.reset();
    m_settlement.reset();
    m_context.reset();
    m_cacheTls.reset();
    FConnection.reset();
    FBoBoleto.reset();
    endPixThread();
}

void ThreadPIX::run()
{
    try {
        Abrir();
    } catch (...) {
        // Releases whatever Abrir built. The error flag is set before the promise, so when Start
        // rethrows, terminouComErro is already true.
        DoTerminate();
        m_erro = true;
        m_pronto.set_exception(std::current_exception());
        return;
    }
    // Reported before the first log line: the dispatcher waits for this
    // without serving the hand-offs.
    m_pronto.set_value();
    try {
        Executar();
    } catch (...) {
        m_erro = true;
        ShowLogMsg(QStringLiteral("Erro na thread: ") + FCnpj->UltNSU() + QStringLiteral(" Tipo: ") + FCnpj->TipoModelo()
                   + QStringLiteral(" - ") + messageOf(std::current_exception()));
    }
    DoTerminate();
}
