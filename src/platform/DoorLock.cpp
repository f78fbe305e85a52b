/*
 * Sends the door pulse as two timed byte writes to a parallel port register. pulsaFechadura takes
 * the lock from the context through doorLock, which creates the Linux one if none is set, and
 * calls escreve, espera and escreve on it. The Linux lock runs each write on its own thread, so
 * that a busy port cannot hold the caller past the timeout; the recording lock only notes the
 * writes.
 */
#include "platform/DoorLock.h"
#include "platform/PlatformContext.h"
#include <QFile>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace kelmo {

QString LinuxDoorLock::dispositivo() const
{
    return ctx_.config.leConfig(QStringLiteral("Dispositivos"), QStringLiteral("Fechadura"),
                                QStringLiteral("/dev/parport0"));
}

namespace {

// One write through ppdev; "" on success, else the reason.
std::string escreveNaPorta(const QByteArray &caminho, bool controle, unsigned char valor)
{
    const int fd = ::open(caminho.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    std::string erro;
    // ppdev accepts register writes only from a descriptor that has claimed the port, and the
    // claim is released after a failed write too. The reason is copied at once, before a later
    // call can change errno.
    if (::ioctl(fd, PPCLAIM) != 0) {
        erro = std::strerror(errno);
    } else {
        if (::ioctl(fd, controle ? PPWCONTROL : PPWDATA, &valor) != 0)
            erro = std::strerror(errno);
        ::ioctl(fd, PPRELEASE);
    }
    ::close(fd);
    return erro;
}

} // namespace

bool LinuxDoorLock::escreve(quint16 porta, quint8 valor, QString *erro)
{
    auto falha = [&](const QString &por) {
        if (erro)
            *erro = dispositivo() + QStringLiteral(": ") + por;
        return false;
    };
    // Data register at the base address, control register at base + 2.
    if ((porta & 3) != 0 && (porta & 3) != 2)
        return falha(QStringLiteral("registro %1 não suportado").arg(porta));
    // The two low bits pick the register: 890 & 3 is 2, the control one, and 888 & 3 is 0, the
    // data one. The rest of the address is not used to choose the device.
    const bool controle = (porta & 3) == 2;
    // The path is worked out here and captured by value, since the detached thread may outlive
    // this call and even this object.
    const QByteArray caminho = QFile::encodeName(dispositivo());
    // Claiming a port another driver holds waits for it: the write runs apart and is
    // given up after the timeout (the thread ends by itself when the port comes free).
    std::packaged_task<std::string()> tarefa([caminho, controle, valor] { return escreveNaPorta(caminho, controle, valor); });
    // The future has to be taken before the task is moved into the thread. One that comes from a
    // packaged_task does not block when destroyed, so returning on a timeout really returns.
    std::future<std::string> resultado = tarefa.get_future();
    std::thread(std::move(tarefa)).detach();
    if (resultado.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return falha(QStringLiteral("o dispositivo não respondeu"));
    const std::string r = resultado.get();
    if (!r.empty())
        return falha(QString::fromLocal8Bit(r.c_str()));
    return true;
}

void LinuxDoorLock::espera(int ms) { QThread::msleep(ulong(ms)); }

bool RecordingDoorLock::escreve(quint16 porta, quint8 valor, QString *erro)
{
    // Runs before the failure check, so a refused write is announced as well, though it is not
    // added to escritas.
    if (aoEscrever)
        aoEscrever();
    if (falha) {
        if (erro)
            *erro = QStringLiteral("fechadura indisponível");
        return false;
    }
    escritas.append({porta, valor, relogio});
    return true;
}

DoorLockPort &doorLock(PlatformContext &ctx)
{
    // A lock already placed in the context, such as a fake, is kept.
    if (!ctx.doorLock)
        ctx.doorLock = std::make_shared<LinuxDoorLock>(ctx);
    return *ctx.doorLock;
}

QString pulsaFechadura(PlatformContext &ctx, quint16 porta)
{
    // With the default timeout the calling thread may be held for about 2000 + 500 + 2000 ms.
    DoorLockPort &d = doorLock(ctx);
    QString primeiro, segundo;
    const bool a = d.escreve(porta, 4, &primeiro);
    d.espera(500);
    const bool b = d.escreve(porta, 12, &segundo);
    // An empty result means success to the caller, so a failure that gave no reason needs a text
    // of its own.
    const QString semMotivo = QStringLiteral("a fechadura não respondeu");
    if (!a)
        return primeiro.isEmpty() ? semMotivo : primeiro;
    if (!b)
        return segundo.isEmpty() ? semMotivo : segundo;
    return QString();
}

} // namespace kelmo
