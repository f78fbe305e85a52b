#include "data/VigiaResposta.h"
#include "data/Database.h"
#include "data/LibPq.h"
#include <QSqlDriver>
#include <QVariant>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelmo {

namespace {
qint64 agoraMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

VigiaResposta::VigiaResposta(std::function<int()> socket, int limiteMs)
    : socket_(std::move(socket)), limiteMs_(std::max(1, limiteMs))
{
    fio_ = std::thread([this] { vigia(); });
}

VigiaResposta::~VigiaResposta()
{
    para();
    if (fd_ >= 0)
        ::close(fd_);
}

void VigiaResposta::para()
{
    {
        const std::lock_guard lock(m_);
        parar_ = true;
    }
    cv_.notify_all();
    if (fio_.joinable())
        fio_.join();
}

void VigiaResposta::retoma()
{
    para();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    disparou_ = false;
    desde_ = agoraMs(); // a wait under way begins again with the new session
    parar_ = false;
    fio_ = std::thread([this] { vigia(); });
}

VigiaResposta::Espera::Espera(VigiaResposta *v) : v_(v)
{
    if (v_ && v_->esperas_.fetch_add(1) == 0)
        v_->desde_ = agoraMs();
}

VigiaResposta::Espera::~Espera()
{
    if (v_)
        v_->esperas_.fetch_sub(1);
}

std::function<int()> VigiaResposta::socketDoDriver(const QSqlDriver *driver)
{
    return [driver]() -> int {
        const LibPq &pq = libPq();
        if (!pq.socket)
            return -1;
        // The driver keeps the connection's handle from the moment it is made, before
        // the driver's own first statements; it stays until the connection closes,
        // after this watch has stopped.
        const QVariant h = driver->handle();
        void *conn = h.isValid() ? *static_cast<void *const *>(h.constData()) : nullptr;
        return conn ? pq.socket(conn) : -1;
    };
}

QString VigiaResposta::textoServidorMudo() { return Database::textoSemServidor(QStringLiteral("timeout expired")); }

void VigiaResposta::vigia()
{
    // A look four times within the limit, at least once a second.
    const auto intervalo = std::chrono::milliseconds(std::clamp(limiteMs_ / 4, 10, 1000));
    std::unique_lock lock(m_);
    while (!cv_.wait_for(lock, intervalo, [this] { return parar_; })) {
        if (fd_ < 0) {
            // A copy of its own: the number the client library holds may name another
            // socket once the library has closed its own.
            const int s = socket_();
            if (s >= 0)
                fd_ = ::fcntl(s, F_DUPFD_CLOEXEC, 0);
            if (fd_ < 0)
                continue;
        }
        if (esperas_.load() == 0)
            continue;
        tcp_info info{};
        socklen_t n = sizeof info;
        if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &n) != 0 || info.tcpi_state != TCP_ESTABLISHED)
            continue;
        // Silent: nothing received since the wait began, or for the limit, whichever is shorter.
        const qint64 silencio = std::min<qint64>(agoraMs() - desde_.load(), info.tcpi_last_data_recv);
        if (esperas_.load() > 0 && silencio >= limiteMs()) {
            disparou_ = true;
            ::shutdown(fd_, SHUT_RDWR);
            return;
        }
    }
}

} // namespace kelmo
