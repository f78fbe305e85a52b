#include "platform/TextDevices.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "platform/Cp1252.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kelmo {

QString LinuxTextDevices::target(const QString &device) const
{
    const bool com = device.compare(QLatin1String("COM1"), Qt::CaseInsensitive) == 0;
    return ctx_.config.leConfig(QStringLiteral("Dispositivos"), com ? QStringLiteral("COM1") : QStringLiteral("lpt1"),
                                com ? QStringLiteral("/dev/ttyS0") : QStringLiteral("/dev/lp0"));
}

bool LinuxTextDevices::write(const QString &device, const QByteArray &bytes, QString *error)
{
    const QString path = target(device);
    auto fail = [&](const QString &why) {
        if (error) *error = why;
        return false;
    };
    // Non-blocking, so that a printer that is off or a port without carrier cannot
    // hold the program; each wait for the device is bounded below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_APPEND);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return fail(why);
        }
        pollfd p{fd, POLLOUT, 0};
        if (errno != EINTR && ::poll(&p, 1, timeoutMs) <= 0) {
            ::close(fd);
            return fail(QStringLiteral("o dispositivo não respondeu"));
        }
    }
    if (::close(fd) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

bool RecordingTextDevices::write(const QString &device, const QByteArray &bytes, QString *error)
{
    const QString key = device.toLower();
    if (failing.contains(key)) {
        if (error) *error = QStringLiteral("dispositivo indisponível");
        return false;
    }
    received[key] += bytes;
    return true;
}

TextDevices &textDevices(AppContext &ctx)
{
    if (!ctx.textDevices)
        ctx.textDevices = std::make_shared<LinuxTextDevices>(ctx);
    return *ctx.textDevices;
}

void ImpressaoTexto::escreve(const QString &texto)
{
    bytes_ += cp1252::encode(texto);
}

bool ImpressaoTexto::fecha()
{
    TextDevices &dev = textDevices(ctx_);
    QString erro;
    const bool ok = dev.write(dispositivo_, bytes_, &erro);
    if (!ok)
        msg(ctx_, 48, QStringLiteral("Não foi possível imprimir em \"%1\" (%2): %3.")
                          .arg(dispositivo_, dev.target(dispositivo_), erro));
    bytes_.clear();
    return ok;
}

} // namespace kelmo
