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

// The results of a TrabalhoParalelo's tasks taken in the order the tasks
// were given. An error of a task reaches the caller when its result is
// taken.
template <typename R> class FilaEmOrdem {
public:
    explicit FilaEmOrdem(TrabalhoParalelo& trabalho) : fTrabalho(trabalho) {}

    // Whether another task would go past what may be in flight.
    bool cheia() const { return int(fPendentes.size()) >= fTrabalho.limite(); }
    bool vazia() const { return fPendentes.empty(); }
    template <typename F> void enviar(F tarefa) {
        fPendentes.push_back(fTrabalho.enviar(std::move(tarefa)));
    }
    // The oldest result, waited for.
    R receber() {
        std::future<R> futuro = std::move(fPendentes.front());
        fPendentes.pop_front();
        return futuro.get();
    }

private:
    TrabalhoParalelo& fTrabalho;
    std::deque<std::future<R>> fPendentes;
};

// The same, each result handed to `entregar` on the caller's thread as soon
// as it and all before it are done.
template <typename R> class ResultadosEmOrdem {
public:
    ResultadosEmOrdem(TrabalhoParalelo& trabalho, std::function<void(R&)> entregar)
        : fFila(trabalho), fEntregar(std::move(entregar)) {}

    template <typename F> void enviar(F tarefa) {
        while (fFila.cheia())
            entregarPrimeiro();
        fFila.enviar(std::move(tarefa));
    }
    void concluir() {
        while (!fFila.vazia())
            entregarPrimeiro();
    }

private:
    void entregarPrimeiro() {
        R resultado = fFila.receber();
        fEntregar(resultado);
    }

    FilaEmOrdem<R> fFila;
    std::function<void(R&)> fEntregar;
};
