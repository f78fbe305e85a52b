#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kelmo {

// A thread of one connection's own, on which its statements run one at a time while
// the thread that sent them waits: that thread may show that it waits (and keep its
// screen painted) when the answer is late. The caller takes nothing else to the
// connection until the statement has ended.
// Statements come in bursts and most answers come within a fraction of a millisecond:
// each side looks for the other's turn a moment before it sleeps, so that a statement
// does not pay for two threads woken from sleep.
class FioDaConexao {
public:
    FioDaConexao();
    // Waits for the statement under way, if any, to end.
    ~FioDaConexao();
    FioDaConexao(const FioDaConexao &) = delete;
    FioDaConexao &operator=(const FioDaConexao &) = delete;

    // Starts `tarefa` on the thread; the one before must have ended.
    void inicia(std::function<void()> tarefa);
    // Waits up to `ms` for it to end; whether it has.
    bool aguarda(int ms);

    // How long each side looks before it sleeps.
    static constexpr int OlhaAntesDeDormirUs = 300;

private:
    void laco();
    std::mutex m_;
    std::condition_variable chegou_;
    std::condition_variable feita_;
    std::function<void()> tarefa_; // under m_
    std::atomic<bool> temTarefa_{false};
    std::atomic<bool> pronta_{true};
    bool parar_ = false; // under m_
    std::thread fio_;
};

} // namespace kelmo
