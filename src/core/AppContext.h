#pragma once
#include "core/AppState.h"
#include "core/BusyCursor.h"
#include "core/Config.h"
#include "core/Navigator.h"
#include "data/Database.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include <memory>

class QPrinter;

namespace kelmo {

class TextDevices;
class DoorLockPort;
class CapturaRelatorios;
class MotorCalculadora;

// Everything a form or a rule needs: the shared variables, the one database
// connection and the services that stand between the program and the machine.
// There is no other global state; a test builds its own context.
struct AppContext {
    AppContext();
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    AppState st;
    Config config;
    std::unique_ptr<Database> db;
    std::unique_ptr<MessageService> messages;
    std::unique_ptr<Navigator> navigator;
    std::unique_ptr<Clock> clock;
    // The screen's mouse pointer; none without a screen.
    std::unique_ptr<Ponteiro> ponteiro;
    std::shared_ptr<TextDevices> textDevices; // "lpt1", "COM1"
    std::shared_ptr<DoorLockPort> doorLock;
    // The calculator keeps its values for the whole run.
    std::shared_ptr<MotorCalculadora> calculadora;
    // Set while a test records report requests instead of running them.
    CapturaRelatorios *capturaRelatorios = nullptr;

    Database &database() { return *db; }
    MessageService &msgs() { return *messages; }
    Navigator &nav() { return *navigator; }
    const Clock &clk() const { return *clock; }
    QDate today() const { return clock->today(); }
    QDateTime now() const { return clock->now(); }

    // The application-wide printer that printer setup configures and every print uses.
    QPrinter &printer();
    void setPrinter(std::unique_ptr<QPrinter> p);

    // Name of this workstation: keeps its rows of shared scratch tables apart.
    QString workstation;

private:
    std::unique_ptr<QPrinter> printer_;
};

} // namespace kelmo
