#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace kelmo {

struct PlatformContext;

// The door lock wired to the parallel port. The program names a port register by
// its PC address (890, 0x37A: the control register of the first port; the base
// address and base + 2 are the data and control registers of a port), and the
// device that stands for the port is Config.ini [Dispositivos] Fechadura.
class DoorLockPort {
public:
    virtual ~DoorLockPort() = default;
    // Writes one byte to the register. False with the reason when the device cannot
    // be opened, claimed or written, or does not answer in time.
    virtual bool escreve(quint16 porta, quint8 valor, QString *erro) = 0;
    // Holds the calling thread between two writes.
    virtual void espera(int ms) = 0;
};

// The Linux parallel-port device (ppdev): each write opens the device, claims the
// port, writes the register and releases the port again, as an ordinary user with
// access to the device. The device is Config.ini [Dispositivos] Fechadura (default
// /dev/parport0).
class LinuxDoorLock : public DoorLockPort {
public:
    explicit LinuxDoorLock(PlatformContext &ctx) : ctx_(ctx) {}
    bool escreve(quint16 porta, quint8 valor, QString *erro) override;
    void espera(int ms) override;
    QString dispositivo() const;
    // How long one write may take (a port held by another driver) before it is given up.
    int timeoutMs = 2000;
private:
    PlatformContext &ctx_;
};

// A fake for tests: keeps each write with the moment it was made on its own clock,
// which only the waits move; nothing sleeps.
class RecordingDoorLock : public DoorLockPort {
public:
    struct Escrita {
        quint16 porta;
        quint8 valor;
        qint64 ms; // the fake clock when it was written
    };
    bool escreve(quint16 porta, quint8 valor, QString *erro) override;
    void espera(int ms) override { relogio += ms; }
    QList<Escrita> escritas;
    qint64 relogio = 0;
    bool falha = false;             // every write refused
    std::function<void()> aoEscrever; // called on each write, to order it among other events
};

// The context's lock; the Linux one is made on first use.
DoorLockPort &doorLock(PlatformContext &ctx);

// The door pulse: 4 to the register, 500 ms, then 12 (bit 3, the Select-In line,
// goes up and down again; bit 2 stays set). Both writes are tried; the first
// failure's text comes back ("" when both went out).
QString pulsaFechadura(PlatformContext &ctx, quint16 porta);

} // namespace kelmo
