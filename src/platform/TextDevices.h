#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace kelmo {

struct PlatformContext;

// The text printers the system names "lpt1" (fee receipt) and "COM1" (programme
// ticket). The text goes out as Windows-1252 bytes, control codes untouched.
class TextDevices {
public:
    virtual ~TextDevices() = default;
    // Writes the bytes to the device as one job. False with the reason when the
    // device cannot be opened or does not take every byte.
    virtual bool write(const QString &device, const QByteArray &bytes, QString *error) = 0;
    // The device file or description a name stands for, for messages.
    virtual QString target(const QString &device) const { return device; }
};

// The Linux devices: Config.ini [Dispositivos] lpt1 and COM1 name the device files
// (default /dev/lp0 and /dev/ttyS0). A missing file is never created.
class LinuxTextDevices : public TextDevices {
public:
    explicit LinuxTextDevices(PlatformContext &ctx) : ctx_(ctx) {}
    bool write(const QString &device, const QByteArray &bytes, QString *error) override;
    QString target(const QString &device) const override;
    // How long a device may refuse to take more bytes before the job is given up.
    int timeoutMs = 10000;
private:
    PlatformContext &ctx_;
};

// A fake for tests: keeps what each device received; devices in `failing` refuse.
class RecordingTextDevices : public TextDevices {
public:
    bool write(const QString &device, const QByteArray &bytes, QString *error) override;
    QHash<QString, QByteArray> received; // by device name, lower case
    QSet<QString> failing;               // lower case
};

// The context's devices; the Linux ones are made on first use.
TextDevices &textDevices(PlatformContext &ctx);

// Why a device could not be opened or written, in the user's words, from the
// system's error number (errno) of the call that failed; an error of no text of a
// device's own is said as any other (motivoDoErroDoSistema), never by its number.
QString causaDaFalha(int erro);
// What is said of a job that `device` did not take for `causa`: the cause first,
// then the device's name and the file it stands for.
QString textoFalhaImpressao(const TextDevices &dev, const QString &device, const QString &causa);

// Text for a text printer (Open "lpt1" For Output ... Print #1 ... Close #1): lines
// end with CR LF, `escreve` stays on the line, and `fecha` sends the whole job.
class ImpressaoTexto {
public:
    ImpressaoTexto(PlatformContext &ctx, QString dispositivo) : ctx_(ctx), dispositivo_(std::move(dispositivo)) {}
    // Text as Windows-1252 bytes; characters 0..31 and 128..159 go out as the bytes
    // of their codes, so printer codes written as characters pass untouched.
    void escreve(const QString &texto);
    // Control codes given as bytes go out exactly as they are.
    void escreveBytes(const QByteArray &bytes) { bytes_ += bytes; }
    void imprime(const QString &linha = QString()) { escreve(linha + QStringLiteral("\r\n")); }
    // Sends the job. A device that fails gets a message (style 48) with the reason
    // and the device (textoFalhaImpressao); nothing else is lost and the program goes
    // on. True when it was sent.
    bool fecha();
    const QByteArray &bytes() const { return bytes_; }
private:
    PlatformContext &ctx_;
    QString dispositivo_;
    QByteArray bytes_;
};

} // namespace kelmo
