#pragma once

#include "erp/TCnpj.h"

#include <memory>

// What "Iniciar" and "Parar" drive: one worker per integration resource.
class WorkerDispatcher {
public:
    virtual ~WorkerDispatcher() = default;
    // Connects and starts the worker of one resource; throws when it cannot,
    // which ends the start at that resource.
    virtual void startWorker(const std::shared_ptr<const TCnpj>& resource) = 0;
    // Asks every worker to stop, waits for each and destroys it.
    virtual void stopAll() = 0;
};

// Runs no workers: the window's commands and states work without them.
class IdleWorkerDispatcher : public WorkerDispatcher {
public:
    void startWorker(const std::shared_ptr<const TCnpj>&) override {}
    void stopAll() override {}
};
