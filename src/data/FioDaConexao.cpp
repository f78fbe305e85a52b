// The connection's own thread, and the rare calls into the driver that run on it
// while the screen's thread waits (a new session's opening and set-up).
#include "data/FioDaConexao.h"
#include "data/Database.h"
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

// ---------------------------------------------------------------- the rare driver calls

bool Database::semBloquear(const std::function<bool()> &corpo, bool escrita)
{
    // The thread is busy with the statement whose answer is waited for: nothing else
    // goes to the connection (every operation is refused before it gets here).
    if (instrucaoPendente_ != InstrucaoNenhuma)
        return false;
    if (isSQLite() || !esperaDaResposta_ || respostaPendente_ || reabrindo_)
        return corpo();
    if (!fio_)
        fio_ = std::make_unique<FioDaConexao>();
    FioDaConexao *fio = fio_.get();
    bool ok = false;
    fio->inicia([&ok, &corpo] { ok = corpo(); });
    // Most answers come at once: only a late one is shown waited for.
    if (!fio->aguarda(RespostaVisivelMs)) {
        instrucaoPendente_ = pendenciaDe(escrita);
        // A copy: a save run meanwhile may set another wait.
        const EsperaDaResposta espera = esperaDaResposta_;
        espera([fio](int ms) { return fio->aguarda(ms); });
        while (!fio->aguarda(1000)) {
        }
        instrucaoPendente_ = InstrucaoNenhuma;
    }
    return ok;
}

} // namespace kelmo
