#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>

using namespace kelmo;
using namespace kelmo::test;

// The overdue-member blocking: status moves between normal and blocked-by-routine,
// and a run does nothing when neither the day nor what it reads has changed.
class TstBloqueio : public QObject {
    Q_OBJECT
private slots:
    void statusTransitions_data();
    void statusTransitions();
    void dueTodayIsNotOverdue();
    void settlingUnblocksAtTheCallersCommit();
    void rollsBackWithTheCaller();

    void runsOnlyAfterAChange_data();
    void runsOnlyAfterAChange();
    void aWriteCountsWhenItCommits();
    void writersDoNotWaitForEachOthersMark();
    void blockingsWithWorkRunOneAfterTheOther();
    void anotherWorkstationSkipsWhatThisOneDid();
    void failureMidwayLeavesEverythingAsItWas_data();
    void failureMidwayLeavesEverythingAsItWas();
    void lostMarkMeansTheBlockingRuns();
};

static void member(TestContext &t, const QString &code, const QString &sit, const QString &blq)
{
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", code}, {"Situacao", sit}, {"Bloqueio", blq}}).ok());
}

static void fee(TestContext &t, const QString &code, const QDate &due, bool paid)
{
    QVERIFY(t.db().table("Mensalidade").insert(Row{{"Aluno", code}, {"Vencimento", due}, {"Baixado", paid}}).ok());
}

static QString status(Database &db, const QString &code)
{
    auto r = db.table("Aluno").seek("Aluno1", {code});
    return r.value ? r.value->text("Situacao") + "/" + r.value->text("Bloqueio") : QString("?");
}

static QString status(TestContext &t, const QString &code) { return status(t.db(), code); }

// Runs the blocking; tells whether it did the work.
static bool runs(AppContext &ctx)
{
    bool ran = false;
    DbStatus st = BloqueiaInadimplentes(ctx, false, &ran);
    if (!st.ok())
        qWarning("blocking failed: %s", qPrintable(st.text()));
    return st.ok() && ran;
}

// A second connection to the test's database, as another workstation or program has.
static std::unique_ptr<Database> another(TestContext &t)
{
    auto r = Database::open(t.dbSpec);
    if (!r.ok())
        qFatal("second connection: %s", qPrintable(r.status.text()));
    return std::move(r.value);
}

static void sql(Database &db, const QString &text, const Params &p = {})
{
    auto r = db.exec(text, p);
    QVERIFY2(r.ok(), qPrintable(text + ": " + r.status.text()));
}

void TstBloqueio::statusTransitions_data()
{
    QTest::addColumn<QString>("sit");
    QTest::addColumn<QString>("blq");
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal, overdue") << "N" << "" << true << "B/A";
    QTest::newRow("normal, nothing due") << "N" << "" << false << "N/";
    QTest::newRow("by routine, paid up") << "B" << "A" << false << "N/";
    QTest::newRow("by routine, still overdue") << "B" << "A" << true << "B/A";
    QTest::newRow("by hand, paid up") << "B" << "M" << false << "B/M";
    QTest::newRow("by hand, overdue") << "B" << "M" << true << "B/A";
    QTest::newRow("inconsistent N/M, overdue") << "N" << "M" << true << "B/A";
}

void TstBloqueio::statusTransitions()
{
    QFETCH(QString, sit);
    QFETCH(QString, blq);
    QFETCH(bool, overdue);
    QFETCH(QString, expected);
    TestContext t;
    member(t, "000001", sit, blq);
    fee(t, "000001", t.ctx.today().addDays(-40), true);
    if (overdue)
        fee(t, "000001", t.ctx.today().addDays(-1), false);
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(status(t, "000001"), expected);
}

void TstBloqueio::dueTodayIsNotOverdue()
{
    TestContext t;
    member(t, "000042", "N", "");
    fee(t, "42", t.ctx.today(), false); // stored without its leading zeros
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(status(t, "000042"), QString("N/"));
    t.clock->setDate(t.ctx.today().addDays(1));
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(status(t, "000042"), QString("B/A"));
}

void TstBloqueio::settlingUnblocksAtTheCallersCommit()
{
    TestContext t;
    member(t, "000001", "B", "A");
    fee(t, "000001", t.ctx.today().addDays(-5), false);
    QVERIFY(runs(t.ctx));
    QVERIFY(!runs(t.ctx));
    Table m = t.db().table("Mensalidade");
    qint64 id = m.first("MensalidadeAberta").value->regId();
    {
        Transaction tx(t.db());
        QVERIFY(m.update(id, Row{{"Baixado", true}}).ok());
        // The settlement's own write, not committed yet, is a change.
        QVERIFY(runs(t.ctx));
        QCOMPARE(status(t, "000001"), QString("N/")); // visible inside the caller's transaction
        QVERIFY(tx.commit().ok());
    }
    QCOMPARE(status(t, "000001"), QString("N/"));
    runs(t.ctx);
    QVERIFY(!runs(t.ctx));
    QCOMPARE(status(t, "000001"), QString("N/"));
}

void TstBloqueio::rollsBackWithTheCaller()
{
    TestContext t;
    member(t, "000001", "N", "");
    fee(t, "000001", t.ctx.today().addDays(-5), false);
    {
        Transaction tx(t.db());
        QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
        QCOMPARE(status(t, "000001"), QString("B/A"));
    } // the caller gave up
    QCOMPARE(status(t, "000001"), QString("N/"));
    // What the rolled-back run noted went with it.
    QVERIFY(runs(t.ctx));
    QCOMPARE(status(t, "000001"), QString("B/A"));
}

// ---------------------------------------------------------------- when it runs

namespace {

// The gym of these tests, as the blocking leaves it:
//   000001 N/ with an overdue fee       -> B/A
//   000002 B/A, its fee settled         -> N/
//   000003 B/M, no fee                  -> B/M
//   000005 N/ with a fee due today      -> N/
// and an overdue fee of 000004, a member not yet registered.
void gym(TestContext &t)
{
    const QDate today = t.ctx.today();
    member(t, "000001", "N", "");
    member(t, "000002", "B", "A");
    member(t, "000003", "B", "M");
    member(t, "000005", "N", "");
    fee(t, "000001", today.addDays(-3), false);
    fee(t, "000001", today.addDays(-33), true);
    fee(t, "000002", today.addDays(-10), true);
    fee(t, "000004", today.addDays(-20), false);
    fee(t, "000005", today, false);
}

struct Change {
    const char *name;
    std::function<void(TestContext &, Database &other)> apply;
    bool counts;
    QStringList expected; // statuses of 000001..000005 after the next run
};

const QStringList kLeft{"B/A", "N/", "B/M", "?", "N/"};

QStringList with(QStringList s, int member, const QString &st)
{
    s[member - 1] = st;
    return s;
}

const QList<Change> &changes()
{
    static const QList<Change> list{
        {"fee written on another connection",
         [](TestContext &t, Database &o) {
             sql(o, "INSERT INTO Mensalidade (Aluno, Vencimento, Baixado) VALUES ('000003', ?, ?)",
                 {t.ctx.today().addDays(-1), false});
         },
         true, with(kLeft, 3, "B/A")},
        {"fees copied in one statement",
         [](TestContext &, Database &o) {
             sql(o, "INSERT INTO Mensalidade (Aluno, Vencimento, Baixado) "
                    "SELECT '000003', Vencimento, Baixado FROM Mensalidade WHERE Aluno = '000001'");
         },
         true, with(kLeft, 3, "B/A")},
        {"fee written through the data layer", [](TestContext &t, Database &) { fee(t, "000003", t.ctx.today().addDays(-1), false); },
         true, with(kLeft, 3, "B/A")},
        {"fee settled", [](TestContext &, Database &o) { sql(o, "UPDATE Mensalidade SET Baixado = ? WHERE Aluno = '000001'", {true}); },
         true, with(kLeft, 1, "N/")},
        {"fee deleted", [](TestContext &, Database &o) { sql(o, "DELETE FROM Mensalidade WHERE Aluno = '000001'"); },
         true, with(kLeft, 1, "N/")},
        {"fee's due date moved",
         [](TestContext &t, Database &o) {
             sql(o, "UPDATE Mensalidade SET Vencimento = ? WHERE Aluno = '000001'", {t.ctx.today().addDays(10)});
         },
         true, with(kLeft, 1, "N/")},
        {"fee moved to another member",
         [](TestContext &, Database &o) { sql(o, "UPDATE Mensalidade SET Aluno = '000003' WHERE Aluno = '000001'"); },
         true, with(with(kLeft, 1, "N/"), 3, "B/A")},
        {"every fee removed at once",
         [](TestContext &, Database &o) {
             sql(o, onPostgres() ? "TRUNCATE Mensalidade" : "DELETE FROM Mensalidade");
         },
         true, with(kLeft, 1, "N/")},
        {"every fee settled in one statement", [](TestContext &, Database &o) { sql(o, "UPDATE Mensalidade SET Baixado = ?", {true}); },
         true, with(kLeft, 1, "N/")},
        {"member written on another connection",
         [](TestContext &, Database &o) { sql(o, "INSERT INTO Aluno (Codigo, Situacao, Bloqueio) VALUES ('000004', 'N', '')"); },
         true, with(kLeft, 4, "B/A")},
        {"member deleted", [](TestContext &, Database &o) { sql(o, "DELETE FROM Aluno WHERE Codigo = '000001'"); },
         true, with(kLeft, 1, "?")},
        {"member's code changed", [](TestContext &, Database &o) { sql(o, "UPDATE Aluno SET Codigo = '000004' WHERE Codigo = '000003'"); },
         true, with(with(kLeft, 3, "?"), 4, "B/A")},
        {"member's Situacao changed by hand",
         [](TestContext &, Database &o) { sql(o, "UPDATE Aluno SET Situacao = 'N' WHERE Codigo = '000001'"); },
         true, kLeft},
        {"member's Bloqueio changed by hand",
         [](TestContext &, Database &o) { sql(o, "UPDATE Aluno SET Bloqueio = 'A' WHERE Codigo = '000003'"); },
         true, with(kLeft, 3, "N/")},
        {"member's Bloqueio changed in letter case only",
         [](TestContext &, Database &o) { sql(o, "UPDATE Aluno SET Bloqueio = 'a' WHERE Codigo = '000001'"); },
         true, with(kLeft, 1, "B/a")},
        {"day turned", [](TestContext &t, Database &) { t.clock->setDate(t.ctx.today().addDays(1)); },
         true, with(kLeft, 5, "B/A")},
        {"member renamed", [](TestContext &, Database &o) { sql(o, "UPDATE Aluno SET Nome = 'Outro nome' WHERE Codigo = '000001'"); },
         false, kLeft},
        {"the same values written again",
         [](TestContext &, Database &o) {
             sql(o, "UPDATE Aluno SET Situacao = Situacao, Bloqueio = Bloqueio, Codigo = Codigo");
             sql(o, "UPDATE Mensalidade SET Aluno = Aluno, Vencimento = Vencimento, Baixado = Baixado");
         },
         false, kLeft},
        {"a write rolled back",
         [](TestContext &, Database &o) {
             QVERIFY(o.begin().ok());
             sql(o, "UPDATE Mensalidade SET Baixado = ?", {true});
             sql(o, "DELETE FROM Aluno");
             QVERIFY(o.rollback().ok());
         },
         false, kLeft},
    };
    return list;
}

} // namespace

void TstBloqueio::runsOnlyAfterAChange_data()
{
    QTest::addColumn<int>("which");
    for (int i = 0; i < changes().size(); ++i)
        QTest::newRow(changes()[i].name) << i;
}

void TstBloqueio::runsOnlyAfterAChange()
{
    QFETCH(int, which);
    const Change &c = changes()[which];
    TestContext t;
    gym(t);
    QVERIFY(runs(t.ctx));
    for (int i = 0; i < kLeft.size(); ++i)
        QCOMPARE(status(t, QString("00000%1").arg(i + 1)), kLeft[i]);
    // Its own updates are no change.
    QVERIFY(!runs(t.ctx));
    QVERIFY(InicializaSistema(t.ctx).ok());
    QVERIFY(!runs(t.ctx));

    auto other = another(t);
    c.apply(t, *other);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(runs(t.ctx), c.counts);
    for (int i = 0; i < kLeft.size(); ++i)
        QCOMPARE(status(t, QString("00000%1").arg(i + 1)), c.expected[i]);
    QVERIFY(!runs(t.ctx));
}

// A write still open on another connection is not there yet; it counts when it commits.
void TstBloqueio::aWriteCountsWhenItCommits()
{
    TestContext t;
    gym(t);
    QVERIFY(runs(t.ctx));
    auto other = another(t);
    QVERIFY(other->begin().ok());
    sql(*other, "UPDATE Mensalidade SET Baixado = ? WHERE Aluno = '000001'", {true});
    QVERIFY(!runs(t.ctx));
    QCOMPARE(status(t, "000001"), QString("B/A"));
    QVERIFY(other->commit().ok());
    QVERIFY(runs(t.ctx));
    QCOMPARE(status(t, "000001"), QString("N/"));
    QVERIFY(!runs(t.ctx));
}

// A long write on one workstation (a month's fees being generated) does not hold
// the mark: a member saved meanwhile on another workstation commits at once.
void TstBloqueio::writersDoNotWaitForEachOthersMark()
{
    if (!onPostgres())
        QSKIP("SQLite has one writer at a time whatever the mark does");
    TestContext t;
    gym(t);
    QVERIFY(runs(t.ctx));
    auto other = another(t);
    QVERIFY(other->begin().ok());
    sql(*other, "INSERT INTO Mensalidade (Aluno, Vencimento, Baixado) VALUES ('000003', ?, ?)",
        {t.ctx.today().addDays(-1), false});
    sql(*other, "UPDATE Aluno SET Situacao = 'B', Bloqueio = 'M' WHERE Codigo = '000005'");
    // Fails with a lock timeout if the open transaction holds the mark's row.
    sql(t.db(), "SET lock_timeout = '100ms'");
    member(t, "000006", "N", "");
    QVERIFY(runs(t.ctx));
    QVERIFY(other->commit().ok());
    QVERIFY(runs(t.ctx));
    QCOMPARE(status(t, "000003"), QString("B/A"));
    QCOMPARE(status(t, "000005"), QString("B/M"));
    QVERIFY(!runs(t.ctx));
}

// Two blockings with work to do run one after the other, the second reading what the
// first left. Here the first works on a fee that is settled (on a third connection)
// while it is still open: had the second read before the first committed, it would
// have found nothing to undo, noted the settlement as seen, and left the member
// blocked for good.
void TstBloqueio::blockingsWithWorkRunOneAfterTheOther()
{
    if (!onPostgres())
        QSKIP("SQLite has one writer at a time");
    TestContext t;
    gym(t);
    QVERIFY(runs(t.ctx));
    auto watcher = another(t);
    sql(*watcher, "UPDATE Aluno SET Situacao = 'N', Bloqueio = '' WHERE Codigo = '000001'"); // unblocked by hand

    Transaction tx(t.db());
    QVERIFY(runs(t.ctx)); // blocks 000001 again, its transaction still open
    QCOMPARE(status(t, "000001"), QString("B/A"));
    sql(*watcher, "UPDATE Mensalidade SET Baixado = ? WHERE Aluno = '000001'", {true});

    // Another workstation's blocking, on a thread of its own.
    const QString spec = t.dbSpec;
    const QDateTime now = t.clock->now();
    DbStatus second;
    bool secondRan = false;
    std::atomic<int> secondPid{0};
    std::unique_ptr<QThread> th(QThread::create([&] {
        AppContext ws;
        auto db = Database::open(spec);
        if (!db.ok()) {
            second = db.status;
            return;
        }
        ws.db = std::move(db.value);
        ws.clock = std::make_unique<FixedClock>(now);
        ws.messages = std::make_unique<ScriptedMessages>();
        ws.db->exec("SET lock_timeout = '60s'");
        auto pid = ws.db->selectOne("SELECT pg_backend_pid() AS pid", {}, {{"pid", ColType::Long}});
        if (pid.ok() && pid.value)
            secondPid = int(pid.value->integer("pid"));
        second = BloqueiaInadimplentes(ws, false, &secondRan);
    }));
    th->start();
    // It waits for the first to commit.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            auto r = watcher->selectOne("SELECT count(*) AS n FROM pg_stat_activity WHERE pid = ? "
                                        "AND wait_event_type = 'Lock'",
                                        {Value(secondPid.load())}, {{"n", ColType::Long}});
            return r.ok() && r.value && r.value->integer("n") > 0;
        }(),
        30000);
    QVERIFY(tx.commit().ok());
    QVERIFY(th->wait(30000));
    QVERIFY2(second.ok(), qPrintable(second.text()));
    QVERIFY(secondRan);
    QCOMPARE(status(t, "000001"), QString("N/"));
    QVERIFY(!runs(t.ctx));
    QCOMPARE(status(t, "000001"), QString("N/"));
}

// What one workstation's run saw is kept in the database: another workstation on
// the same day skips, one on another day runs.
void TstBloqueio::anotherWorkstationSkipsWhatThisOneDid()
{
    TestContext t;
    gym(t);
    QVERIFY(runs(t.ctx));
    AppContext ws;
    ws.db = another(t);
    auto clock = std::make_unique<FixedClock>(t.clock->now());
    FixedClock *c = clock.get();
    ws.clock = std::move(clock);
    ws.messages = std::make_unique<ScriptedMessages>();
    QVERIFY(!runs(ws));
    c->setDate(t.ctx.today().addDays(1));
    QVERIFY(runs(ws));
    QCOMPARE(status(t, "000005"), QString("B/A"));
    // Back on the first workstation, still on the day before: its day differs from the one noted.
    QVERIFY(runs(t.ctx));
    QCOMPARE(status(t, "000005"), QString("N/"));
}

// A failure in the blocking's second update (or in noting what it saw) takes back
// the first, and nothing is noted: the next run does the work again.
void TstBloqueio::failureMidwayLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("when");
    QTest::newRow("unblocking") << "Aluno" << "NEW.Situacao = 'N'";
    QTest::newRow("noting") << "UltimoBloqueio" << "NEW.EmCurso IS NOT TRUE";
}

void TstBloqueio::failureMidwayLeavesEverythingAsItWas()
{
    QFETCH(QString, table);
    QFETCH(QString, when);
    TestContext t;
    gym(t);
    QSqlQuery q(t.db().handle());
    if (onPostgres()) {
        QVERIFY2(q.exec("CREATE FUNCTION falha_teste() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE UPDATE OR INSERT ON %1 FOR EACH ROW WHEN (%2) "
                                "EXECUTE FUNCTION falha_teste()").arg(table, when)),
                 qPrintable(q.lastError().text()));
    } else {
        for (const char *ev : {"UPDATE", "INSERT"})
            QVERIFY2(q.exec(QString("CREATE TRIGGER falha_%1 BEFORE %1 ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                                .arg(ev, table, when)),
                     qPrintable(q.lastError().text()));
    }
    t.msgs->lenient = true;
    bool ran = false;
    QVERIFY(!BloqueiaInadimplentes(t.ctx, false, &ran).ok());
    QVERIFY(ran);
    QCOMPARE(status(t, "000001"), QString("N/"));
    QCOMPARE(status(t, "000002"), QString("B/A"));
    if (onPostgres())
        QVERIFY2(q.exec(QString("DROP TRIGGER falha ON %1").arg(table)), qPrintable(q.lastError().text()));
    else
        QVERIFY(q.exec("DROP TRIGGER falha_UPDATE") && q.exec("DROP TRIGGER falha_INSERT"));
    QVERIFY(runs(t.ctx));
    QCOMPARE(status(t, "000001"), QString("B/A"));
    QCOMPARE(status(t, "000002"), QString("N/"));
    QVERIFY(!runs(t.ctx));
}

// Without its change mark (a database emptied by hand) the blocking cannot tell
// that nothing changed, and runs every time until a write brings the mark back.
void TstBloqueio::lostMarkMeansTheBlockingRuns()
{
    TestContext t;
    gym(t);
    QVERIFY(runs(t.ctx));
    sql(t.db(), "DELETE FROM AlteracaoInadimplencia");
    QVERIFY(runs(t.ctx));
    QVERIFY(runs(t.ctx));
    fee(t, "000003", t.ctx.today().addDays(-1), false);
    QVERIFY(runs(t.ctx));
    QCOMPARE(status(t, "000003"), QString("B/A"));
    QVERIFY(!runs(t.ctx));
}

QTEST_GUILESS_MAIN(TstBloqueio)
#include "tst_bloqueio.moc"
