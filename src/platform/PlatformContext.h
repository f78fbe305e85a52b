#pragma once
#include "data/Database.h"
#include "data/Value.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/MessageService.h"
#include <memory>

class QPageLayout;
class QPrinter;

namespace kelmo {

namespace report {
class Document;
}

class AberturaAdiantada;
class TextDevices;
class DoorLockPort;

// The part of the run's context that the platform's services (report engine, report
// designs, text devices) work with: the connection, the configuration files, the
// clock, the devices and the application printer, plus what only the program above
// knows, which it hands down by implementing the calls at the end. The
// program's context (core/AppContext) is one of these; nothing here includes it.
struct PlatformContext {
    PlatformContext();
    virtual ~PlatformContext();
    PlatformContext(const PlatformContext &) = delete;
    PlatformContext &operator=(const PlatformContext &) = delete;

    Config config;
    std::unique_ptr<Database> db;
    // The connection the program's start opens ahead, until the start-up takes it.
    std::unique_ptr<AberturaAdiantada> aberturaAdiantada;
    std::unique_ptr<MessageService> messages;
    std::unique_ptr<Clock> clock;
    std::shared_ptr<TextDevices> textDevices; // "lpt1", "COM1"
    std::shared_ptr<DoorLockPort> doorLock;

    Database &database() { return *db; }
    MessageService &msgs() { return *messages; }
    const Clock &clk() const { return *clock; }
    QDate today() const { return clock->today(); }
    QDateTime now() const { return clock->now(); }

    // The application-wide printer that printer setup configures and every print uses.
    // It holds the settings only: each job is printed on a printer built from them
    // (TrabalhoImpressao), so a failed job never leaves it started.
    QPrinter &printer();
    void setPrinter(std::unique_ptr<QPrinter> p);
    // Prints `doc` as one job named `trabalho` on the application's printer, on the
    // paper of `folha` when given. A job to a file never replaces an earlier file,
    // but for the one after the user agreed to write over the chosen file; once the
    // file is written the program says where. False with the reason when it failed.
    bool imprime(const report::Document &doc, const QString &trabalho, QString *erro = nullptr,
                 const QPageLayout *folha = nullptr);
    // The next job to a file may write over `arquivo` (the file chosen in the setup,
    // which the user agreed to replace); empty: no job may.
    void sobrescreveNaProxima(const QString &arquivo) { sobrescreve_ = arquivo; }
    const QString &sobrescreveNaProxima() const { return sobrescreve_; }

    // The folder of the database, ending in a separator ("" when there is none):
    // report designs are looked for there.
    virtual QString pastaBanco() = 0;
    // A value in one of the system's formats ("#,##0.00", "dd/mm/yyyy", "000").
    virtual QString formata(const Value &v, const QString &formato) = 0;
    // The date a text holds in the system's notation ("05/03/2024", "5/3/24");
    // invalid when it holds none.
    virtual QDate leData(const QString &texto) = 0;
    // A message box of the program's protocol (the shared message variables, the
    // run's title); returns the answer.
    virtual int aviso(int style, const QString &texto) = 0;

private:
    std::unique_ptr<QPrinter> printer_;
    QString sobrescreve_;
};

} // namespace kelmo
