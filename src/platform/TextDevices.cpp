/*
 * Turns text into bytes for a text printer and sends them as one job. The text gathers in a buffer
 * until the job is closed; the context's devices then resolve the name to a path and write the
 * bytes, and a failure comes back as a worded cause that is put into a message for the user. The
 * devices are created on first use unless the context already holds some, which is how a recording
 * set can take their place.
 */
#include "platform/TextDevices.h"
#include "platform/PlatformContext.h"
#include "platform/Cp1252.h"
#include "platform/GravacaoArquivo.h"
#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kelmo {

// Only COM1, in either case, has its own setting; every other name falls to the lpt1 one.
QString LinuxTextDevices::target(const QString &device) const
{
    const bool com = device.compare(QLatin1String("COM1"), Qt::CaseInsensitive) == 0;
    return ctx_.config.leConfig(QStringLiteral("Dispositivos"), com ? QStringLiteral("COM1") : QStringLiteral("lpt1"),
                                com ? QStringLiteral("/dev/ttyS0") : QStringLiteral("/dev/lp0"));
}

// Loops because a device may take just part of the bytes at each call. A false result can
// therefore come after some of the job has already gone out.
bool LinuxTextDevices::write(const QString &device, const QByteArray &bytes, QString *error)
{
    const QString path = target(device);
    auto fail = [&](const QString &why) {
        if (error) *error = why;
        return false;
    };
    // Non-blocking, so that a printer that is off or a port without carrier cannot
    // hold the program. The wait is bounded by the time the device takes no byte:
    // the parallel-port driver has no poll and answers "ready" at once, so poll
    // alone would spin for ever on a printer that is off line.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_APPEND);
    if (fd < 0)
        return fail(causaDaFalha(errno));
    QElapsedTimer parado;
    parado.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            // The limit runs from the last byte taken, not from the start, so a slow printer may
            // need far longer than timeoutMs for a long job as long as it keeps accepting bytes.
            parado.restart();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // The cause is worded before the close, which could change errno.
            const QString why = causaDaFalha(errno);
            ::close(fd);
            return fail(why);
        }
        // Reached when the device took nothing for now. The limit is tested before waiting, so the
        // job can overrun it by about one wait.
        if (parado.hasExpired(timeoutMs)) {
            ::close(fd);
            return fail(QStringLiteral("o dispositivo não respondeu"));
        }
        pollfd p{fd, POLLOUT, 0};
        // A zero means the 50 ms passed without the device being ready, which was wait enough; any
        // other answer adds 20 ms so the loop does not spin.
        if (::poll(&p, 1, 50) != 0)
            ::usleep(20000); // "ready" without taking bytes: wait a little before the next try
    }
    // Some errors are only reported at the close, so the job counts as sent only after it
    // succeeds.
    if (::close(fd) != 0)
        return fail(causaDaFalha(errno));
    return true;
}

bool RecordingTextDevices::write(const QString &device, const QByteArray &bytes, QString *error)
{
    const QString key = device.toLower();
    if (failing.contains(key)) {
        if (error) *error = QStringLiteral("dispositivo indisponível");
        return false;
    }
    // Successive jobs to one device are joined, with no mark between them.
    received[key] += bytes;
    return true;
}

TextDevices &textDevices(PlatformContext &ctx)
{
    if (!ctx.textDevices)
        ctx.textDevices = std::make_shared<LinuxTextDevices>(ctx);
    return *ctx.textDevices;
}

QString causaDaFalha(int erro)
{
    switch (erro) {
    case ENOENT:
        return QStringLiteral("o dispositivo não existe neste computador (a impressora não está instalada)");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("o dispositivo não responde (a impressora está desligada ou desconectada)");
    case EIO:
        return QStringLiteral("houve um erro na comunicação com a impressora (verifique se está ligada, conectada e "
                              "com papel)");
    case EACCES:
    case EPERM:
        return QStringLiteral("o usuário do computador não tem permissão para usar o dispositivo");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o dispositivo está em uso por outro programa");
    case EAGAIN:
    case ETIMEDOUT:
        return QStringLiteral("o dispositivo não respondeu");
    case EPIPE:
    case ECONNRESET:
        return QStringLiteral("o dispositivo encerrou a comunicação");
    case ENOSPC:
        return QStringLiteral("não há espaço no dispositivo");
    case EROFS:
        return QStringLiteral("o dispositivo só permite leitura");
    case EISDIR:
        return QStringLiteral("o caminho configurado para o dispositivo é uma pasta");
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return QStringLiteral("o caminho configurado para o dispositivo não é válido");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("faltam recursos ao sistema para abrir o dispositivo");
    default:
        return motivoDoErroDoSistema(erro);
    }
}

QString textoFalhaImpressao(const TextDevices &dev, const QString &device, const QString &causa)
{
    // The three values go in through a single arg call, so a percent sign and digit inside the
    // cause or the path are not taken for a place to fill. The CRs are the line breaks of the
    // message box.
    return QStringLiteral("Não foi possível imprimir: %1.\r\rDispositivo: \"%2\" (%3).")
        .arg(causa.isEmpty() ? QStringLiteral("o dispositivo não informou o motivo") : causa, device, dev.target(device));
}

void ImpressaoTexto::escreve(const QString &texto)
{
    // A character 128..159 written as a character code (Chr(n)) is that byte: a
    // printer code or a number sent as one byte, never text to convert.
    qsizetype from = 0;
    // Runs one step past the end so that the text after the last code is converted too. For "A",
    // character 128, "B": at index 1 "A" is encoded and byte 128 added, and at index 3, the end,
    // "B" follows.
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        const bool c1 = i < texto.size() && texto[i].unicode() >= 0x80 && texto[i].unicode() < 0xA0;
        if (i < texto.size() && !c1)
            continue;
        bytes_ += cp1252::encode(texto.mid(from, i - from));
        if (c1)
            bytes_ += char(texto[i].unicode());
        from = i + 1;
    }
}

bool ImpressaoTexto::fecha()
{
    TextDevices &dev = textDevices(ctx_);
    QString erro;
    const bool ok = dev.write(dispositivo_, bytes_, &erro);
    if (!ok)
        ctx_.aviso(48, textoFalhaImpressao(dev, dispositivo_, erro));
    // Emptied after a failure as well, so the failed text is not sent again with the next job; a
    // retry has to write it anew.
    bytes_.clear();
    return ok;
}

} // namespace kelmo
