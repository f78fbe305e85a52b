#pragma once
#include "core/AppContext.h"
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace kelmo::test {

// A message service that answers from a queue and records what was shown. A
// message that finds no answer queued fails the test (unless `lenient`).
class ScriptedMessages : public MessageService {
public:
    struct Shown { QString title, text; int style; };
    int show(const QString &text, int style, const QString &title) override;
    void beep() override { ++beeps; }
    void answer(int a) { answers.append(a); }
    QList<int> answers;
    QList<Shown> shown;
    int beeps = 0;
    bool lenient = false; // unanswered boxes get OK/Yes instead of failing
    int lenientYesNo = Resp::Yes; // what an unanswered question gets when lenient
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    int lastStyle() const { return shown.isEmpty() ? -1 : shown.last().style; }
    void clear() { shown.clear(); answers.clear(); beeps = 0; }
};

// Records which forms were opened; an optional handler plays the opened form.
class RecordingNavigator : public Navigator {
public:
    int showModal(const QString &form, const std::function<void(QWidget *)> &preset = {}) override;
    bool isVisible(const QString &form) const override { return visible.contains(form, Qt::CaseInsensitive); }
    void showMain(const QString &form) override { mains.append(form); }
    void quit() override { ++quits; }
    QStringList opened;
    QStringList mains;
    QStringList visible;
    int quits = 0;
    // Runs instead of a form when it is opened: can write hand-back variables.
    QHash<QString, std::function<int()>> onOpen;
    // When set, really builds registered forms and runs `driver` on them instead of exec().
    std::function<int(const QString &, QWidget *)> driver;
    AppContext *ctx = nullptr;
};

// Which engine the suite runs on: KELMO_TEST_ENGINE=sqlite|pg.
bool onPostgres();

// A context on an empty database of the engine under test: program folder in a
// temporary directory, scripted messages, a fixed clock, a recording navigator.
// New password hashes cost libsodium's minimum from the first context on.
//
// The schema is built once per test program and reused: on SQLite each context
// gets a copy of a migrated file; on PostgreSQL each context borrows a schema of
// the test database that was migrated once and has its used tables truncated,
// so its start-up finds a current schema and skips the schema work. A test that
// changes a schema (drops a table, adds a trigger, moves the stored version)
// leaves it to be built afresh for the next context.
class TestContext {
public:
    explicit TestContext(bool runStartup = true);
    ~TestContext();
    AppContext ctx;
    ScriptedMessages *msgs = nullptr;
    RecordingNavigator *nav = nullptr;
    FixedClock *clock = nullptr;
    QString dir() const { return tmp_.path(); }
    // Writes an INI file into the program folder.
    void writeFile(const QString &name, const QByteArray &content);
    Database &db() { return *ctx.db; }
    QString dbSpec;
private:
    QTemporaryDir tmp_;
    int emprestado_ = -1; // the borrowed PostgreSQL schema
};

// The database spec of a fresh database with no schema yet (SQLite file in `dir`,
// or a new PostgreSQL schema); `schemaOut` receives the schema to drop afterwards.
QString freshDatabaseSpec(const QString &dir, QString *schemaOut);
void dropSchema(const QString &schema);

} // namespace kelmo::test
