/*
 * A fixed pool of threads shares one queue under one mutex. enviar pushes a wrapped packaged_task
 * and wakes one thread, and each thread pops and runs tasks until fParar is set.
 */
#include "cli/TrabalhoParalelo.h"

#include <QThread>

TrabalhoParalelo::TrabalhoParalelo() {
    // Qt counts the cores this process may run on (its CPU affinity).
    const int quantos = std::max(1, QThread::idealThreadCount());
    for (int i = 0; i < quantos; ++i)
        fThreads.emplace_back([this] { trabalhar(); });
}

TrabalhoParalelo::~TrabalhoParalelo() {
    {
        const std::lock_guard trava(fTrava);
        fParar = true;
        fFila.clear();
    }
    fHaTarefa.notify_all();
    for (std::thread& t : fThreads)
        t.join();
}

void TrabalhoParalelo::trabalhar() {
    for (;;) {
        std::function<void()> tarefa;
        {
            std::unique_lock trava(fTrava);
            fHaTarefa.wait(trava, [this] { return fParar || !fFila.empty(); });
            // Checked before the queue, so the pool stops even if tasks remain.
            if (fParar)
                return;
            tarefa = std::move(fFila.front());
            fFila.pop_front();
        }
        tarefa();
    }
}
