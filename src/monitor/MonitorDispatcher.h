#pragma once

#include "monitor/ThreadPIX.h"
#include "monitor/WorkerDispatcher.h"

#include <functional>
#include <memory>
#include <vector>

class ErpConnection;
class MonitorLog;

// The real dispatcher behind "Iniciar" and "Parar": per resource a worker
// with its own connection (the login connection's parameters), a fresh
// title object and its thread. Owns the workers in start order.
class MonitorDispatcher : public WorkerDispatcher {
public:
    // loginConnection: whose settings and parameters each worker copies when
    // it starts (the login may come after this object is made).
    MonitorDispatcher(const ErpConnection& loginConnection, MonitorLog& log, PspSettings psp,
                      int pollIntervalMs = 3000, int pspTimeoutMs = 90000);
    ~MonitorDispatcher() override;

    // Returns once the worker has connected and read its first rows; throws
    // its error otherwise, after its thread has ended (no worker is kept).
    void startWorker(const std::shared_ptr<const TCnpj>& resource) override;
    // Takes the list out first, asks every worker to stop, then waits for
    // each while serving the log hand-offs, and destroys them.
    void stopAll() override;

    const std::vector<std::unique_ptr<ThreadPIX>>& FThreadList() const { return m_workers; }
    // Workers stopped so far that had ended on an error.
    int workersEndedOnError() const { return m_endedOnError; }
    // What the next workers are made with; the ERP settings and parameters
    // are taken from the login connection when each one starts.
    WorkerSetup& workerSetup() { return m_setup; }

    // Called on this thread after a worker finished a cycle.
    std::function<void(ThreadPIX&)> onCycle;

private:
    const ErpConnection& m_login;
    MonitorLog& m_log;
    WorkerSetup m_setup;
    std::vector<std::unique_ptr<ThreadPIX>> m_workers;
    int m_endedOnError = 0;
};
