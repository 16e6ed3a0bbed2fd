/*
 * Starts and stops the per-resource ThreadPIX workers. Each worker is built from a copy of the
 * shared worker setup plus the login connection's current settings.
 */
#include "monitor/MonitorDispatcher.h"

#include "boleto/TboTitulo.h"
#include "erp/ErpConnection.h"

MonitorDispatcher::MonitorDispatcher(const ErpConnection& loginConnection, MonitorLog& log, PspSettings psp,
                                     int pollIntervalMs, int pspTimeoutMs)
    : m_login(loginConnection), m_log(log)
{
    m_setup.psp = std::move(psp);
    m_setup.pollIntervalMs = pollIntervalMs;
    m_setup.pspTimeoutMs = pspTimeoutMs;
}

MonitorDispatcher::~MonitorDispatcher()
{
    stopAll();
}

void MonitorDispatcher::startWorker(const std::shared_ptr<const TCnpj>& resource)
{
    WorkerSetup setup = m_setup;
    // These are read here rather than at construction, so a login made after this object exists is
    // still picked up.
    setup.erpSettings = m_login.settings();
    setup.parameters = m_login.Params();
    auto worker = std::make_unique<ThreadPIX>(std::make_unique<TboTitulo>(), resource, m_log, std::move(setup));
    // The worker is the context object, so this connection goes away when the worker is destroyed.
    QObject::connect(worker.get(), &ThreadPIX::cicloConcluido, worker.get(), [this, w = worker.get()] {
        if (onCycle)
            onCycle(*w);
    });
    worker->Start();
    // The worker is kept only after Start returned; if Start threw, the unique_ptr destroys the
    // worker here.
    m_workers.push_back(std::move(worker));
}

void MonitorDispatcher::stopAll()
{
    std::vector<std::unique_ptr<ThreadPIX>> workers = std::move(m_workers);
    m_workers.clear();
    // Every worker is signalled before any is waited on, so they can all wind down in parallel.
    for (const auto& worker : workers) {
        worker->StopThread();
        worker->requestInterruption();
    }
    for (const auto& worker : workers) {
        worker->aguardarTermino();
        if (worker->terminouComErro())
            ++m_endedOnError;
    }
}
