#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Tasks run on every core, their results taken back in the order the tasks
// were given. A batch keeps at most a few tasks per thread in flight, so
// memory stays flat however long it is.
class TrabalhoParalelo {
public:
    // One thread per core this process may run on.
    TrabalhoParalelo();
    // Tasks not started are dropped; running ones are waited for.
    ~TrabalhoParalelo();
    TrabalhoParalelo(const TrabalhoParalelo&) = delete;
    TrabalhoParalelo& operator=(const TrabalhoParalelo&) = delete;

    int threads() const { return int(fThreads.size()); }
    // How many tasks may be in flight before the caller takes a result.
    int limite() const { return 2 * threads(); }

    template <typename F> std::future<std::invoke_result_t<F>> enviar(F tarefa) {
        auto pacote =
            std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(tarefa));
        auto futuro = pacote->get_future();
        {
            const std::lock_guard trava(fTrava);
            fFila.emplace_back([pacote] { (*pacote)(); });
        }
        fHaTarefa.notify_one();
        return futuro;
    }

private:
    void trabalhar();

    std::vector<std::thread> fThreads;
    std::deque<std::function<void()>> fFila;
    std::mutex fTrava;
    std::condition_variable fHaTarefa;
    bool fParar = false;
};

// Results of a TrabalhoParalelo in the order of their tasks: `entregar` is
// called with each, on the caller's thread, as soon as it and all before it
// are done. An error of a task reaches the caller from the call that
// delivers its result.
template <typename R> class ResultadosEmOrdem {
public:
    ResultadosEmOrdem(TrabalhoParalelo& trabalho, std::function<void(R&)> entregar)
        : fTrabalho(trabalho), fEntregar(std::move(entregar)) {}

    template <typename F> void enviar(F tarefa) {
        while (int(fPendentes.size()) >= fTrabalho.limite())
            entregarPrimeiro();
        fPendentes.push_back(fTrabalho.enviar(std::move(tarefa)));
    }
    void concluir() {
        while (!fPendentes.empty())
            entregarPrimeiro();
    }

private:
    void entregarPrimeiro() {
        std::future<R> futuro = std::move(fPendentes.front());
        fPendentes.pop_front();
        R resultado = futuro.get();
        fEntregar(resultado);
    }

    TrabalhoParalelo& fTrabalho;
    std::function<void(R&)> fEntregar;
    std::deque<std::future<R>> fPendentes;
};
