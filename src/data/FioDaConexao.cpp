#include "data/FioDaConexao.h"
#include <chrono>

namespace kelmo {

namespace {

// Whether `feito` comes true within `us` microseconds, looked at without sleeping
// (the processor is handed to whoever else wants it between looks).
template <class F>
bool olha(int us, F feito)
{
    const auto ate = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    for (int n = 0;; ++n) {
        if (feito())
            return true;
        if ((n & 15) == 15 && std::chrono::steady_clock::now() >= ate)
            return false;
        std::this_thread::yield();
    }
}

} // namespace

FioDaConexao::FioDaConexao() : fio_([this] { laco(); }) {}

FioDaConexao::~FioDaConexao()
{
    {
        const std::lock_guard lock(m_);
        parar_ = true;
    }
    chegou_.notify_all();
    fio_.join();
}

void FioDaConexao::inicia(std::function<void()> tarefa)
{
    {
        const std::lock_guard lock(m_);
        tarefa_ = std::move(tarefa);
        pronta_.store(false);
        temTarefa_.store(true);
    }
    chegou_.notify_one();
}

bool FioDaConexao::aguarda(int ms)
{
    if (olha(std::min(ms * 1000, OlhaAntesDeDormirUs), [this] { return pronta_.load(); }))
        return true;
    std::unique_lock lock(m_);
    return feita_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return pronta_.load(); });
}

void FioDaConexao::laco()
{
    for (;;) {
        olha(OlhaAntesDeDormirUs, [this] { return temTarefa_.load(); });
        std::unique_lock lock(m_);
        chegou_.wait(lock, [this] { return parar_ || temTarefa_.load(); });
        if (!temTarefa_.load())
            return; // asked to stop, nothing left to run
        std::function<void()> tarefa = std::move(tarefa_);
        tarefa_ = {};
        temTarefa_.store(false);
        lock.unlock();
        tarefa();
        lock.lock();
        pronta_.store(true);
        lock.unlock();
        feita_.notify_all();
    }
}

} // namespace kelmo
