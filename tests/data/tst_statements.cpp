// What the connection sends: statements prepared once and reused, the cache's
// eviction of the least recently used, and an alteration's round trips.
#include "core/TableGateway.h"
#include "support/TestContext.h"
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(statementTestTables)
{
    cat.addTable({QStringLiteral("Peca"),
                  {text("Codigo", 3), text("Nome", 30)},
                  {index("Peca1", {"Codigo"}, true), index("Peca2", {"Nome"})}});
}

namespace {

// The statements the server holds prepared for this connection (PostgreSQL); -1 on
// SQLite, which keeps them in the program.
int serverStatements(Database &db)
{
    if (db.isSQLite())
        return -1;
    QSqlQuery q(db.handle());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM pg_prepared_statements")) || !q.next())
        return -2;
    return q.value(0).toInt();
}

QString codigo(int i)
{
    return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
}

} // namespace

class TstStatements : public QObject {
    Q_OBJECT
private slots:
    void writesAndReadsReuseTheirStatements();
    void cacheDropsTheLeastRecentlyUsed();
    void failedStatementIsKeptOrPreparedAgain();
    void alterationIsLockAndReadPlusOneUpdate();
};

void TstStatements::writesAndReadsReuseTheirStatements()
{
    TestContext t;
    Database &db = t.db();
    Table p = db.table("Peca");
    const auto antes = db.statementCounts();
    const int n = 20;
    QList<qint64> ids;
    for (int i = 0; i < n; ++i) {
        auto r = p.insert(Row{{"Codigo", codigo(i)}, {"Nome", "Anilha"}});
        QVERIFY(r.ok());
        ids << r.value.regId();
    }
    for (qint64 id : ids)
        QVERIFY(p.update(id, Row{{"Nome", "Barra"}}).ok());
    for (int i = 0; i < n; ++i) {
        auto r = p.seek("Peca1", {codigo(i)});
        QVERIFY(r.ok() && r.value);
        QCOMPARE(r.value->text("Nome"), QString("Barra"));
    }
    for (int i = 0; i < n; ++i)
        QCOMPARE(db.exec("UPDATE Peca SET Nome = ? WHERE Codigo = ?", {Value("Corda"), Value(codigo(i))}).value, 1);
    const auto depois = db.statementCounts();
    // Insert, update, seek and the statement with values: each prepared once, each
    // write one statement sent.
    QCOMPARE(depois.prepared - antes.prepared, 4);
    QCOMPARE(depois.executed - antes.executed, 4 * n);
    QCOMPARE(depois.released - antes.released, 0);
    if (onPostgres())
        QCOMPARE(serverStatements(db), db.cachedStatements());
}

void TstStatements::cacheDropsTheLeastRecentlyUsed()
{
    TestContext t;
    Database &db = t.db();
    QCOMPARE(db.statementCacheLimit(), Database::DefaultStatementCacheLimit);
    db.setStatementCacheLimit(3);
    QVERIFY(db.cachedStatements() <= 3);
    if (onPostgres())
        QCOMPARE(serverStatements(db), db.cachedStatements());
    auto sql = [](char c) { return QStringLiteral("SELECT count(*) AS %1 FROM Peca WHERE Codigo <> ?").arg(QLatin1Char(c)); };
    // Each step runs one statement: whether it had to be prepared, and the one the
    // cache let go to make room.
    struct Passo {
        char sentenca;
        bool prepara;
    };
    const Passo passos[] = {
        {'a', true}, {'b', true}, {'c', true},
        {'a', false},
        {'d', true},               // b, the least recently used, goes
        {'a', false}, {'c', false}, {'d', false},
        {'b', true},               // a goes
        {'c', false},
        {'a', true},               // d goes
        {'b', false}, {'c', false},
    };
    for (const Passo &p : passos) {
        const auto antes = db.statementCounts();
        const bool cheia = db.cachedStatements() == 3;
        QVERIFY(db.select(sql(p.sentenca), {Value("x")}).ok());
        const auto depois = db.statementCounts();
        const QString onde = QStringLiteral("statement %1").arg(QLatin1Char(p.sentenca));
        QVERIFY2(depois.prepared - antes.prepared == (p.prepara ? 1 : 0), qPrintable(onde));
        // One let go to make room, never the whole cache.
        QVERIFY2(depois.released - antes.released == (p.prepara && cheia ? 1 : 0), qPrintable(onde));
        QVERIFY(db.cachedStatements() <= 3);
        if (onPostgres())
            QVERIFY2(serverStatements(db) == db.cachedStatements(), qPrintable(onde));
    }
}

void TstStatements::failedStatementIsKeptOrPreparedAgain()
{
    TestContext t;
    Database &db = t.db();
    Table p = db.table("Peca");
    QVERIFY(p.insert(Row{{"Codigo", "001"}, {"Nome", "Anilha"}}).ok());

    // Refused for its data: the statement stays.
    const auto antes = db.statementCounts();
    QCOMPARE(p.insert(Row{{"Codigo", "001"}, {"Nome", "Barra"}}).status.code(), DbCode::DuplicateKey);
    QVERIFY(p.insert(Row{{"Codigo", "002"}, {"Nome", "Barra"}}).ok());
    QCOMPARE(db.statementCounts().prepared, antes.prepared);

    // A statement whose table went away is dropped and prepared again once the table
    // is back; dropped inside a transaction, the server lets it go when that ends.
    QVERIFY(db.exec("CREATE TABLE Avulsa (n INTEGER)").ok());
    const QString sql = "SELECT count(*) AS n FROM Avulsa WHERE n <> ?";
    QVERIFY(db.select(sql, {Value(0)}).ok());
    QVERIFY(db.exec("DROP TABLE Avulsa").ok());
    const int guardadas = db.cachedStatements();
    QVERIFY(db.begin().ok());
    QCOMPARE(db.select(sql, {Value(0)}).status.code(), DbCode::TableMissing);
    QCOMPARE(db.cachedStatements(), guardadas - 1);
    QVERIFY(db.rollback().ok());
    if (onPostgres())
        QCOMPARE(serverStatements(db), db.cachedStatements());
    QVERIFY(db.exec("CREATE TABLE Avulsa (n INTEGER)").ok());
    const qint64 preparadas = db.statementCounts().prepared;
    QVERIFY(db.select(sql, {Value(0)}).ok());
    QCOMPARE(db.statementCounts().prepared - preparadas, 1);
}

void TstStatements::alterationIsLockAndReadPlusOneUpdate()
{
    TestContext t;
    Database &db = t.db();
    Table p = db.table("Peca");
    auto a = p.insert(Row{{"Codigo", "001"}, {"Nome", "Anilha"}});
    auto b = p.insert(Row{{"Codigo", "002"}, {"Nome", "Barra"}});
    auto c = p.insert(Row{{"Codigo", "003"}, {"Nome", "Corda"}});
    QVERIFY(a.ok() && b.ok() && c.ok());
    QVERIFY(p.remove(c.value.regId()).ok());
    // The first alteration on the connection prepares its two statements.
    {
        const auto antes = db.statementCounts();
        QVERIFY(editaRegistro(t.ctx, "Peca", a.value.regId(), Row{{"Nome", "Anilhas"}}).ok());
        QCOMPARE(db.statementCounts().prepared - antes.prepared, 2);
    }
    std::unique_ptr<Database> outra;
    struct Caso {
        const char *nome;
        qint64 regId;
        bool travado;  // another connection holds the row
        int codigo;
        qint64 enviadas;
    };
    // PostgreSQL reads the id of a transaction that wrote before its COMMIT.
    const qint64 id = onPostgres() ? 1 : 0;
    QList<Caso> casos = {
        // BEGIN, the lock-and-read, the update, (the id,) COMMIT.
        {"altered", a.value.regId(), false, 0, 4 + id},
        {"another row", b.value.regId(), false, 0, 4 + id},
        // BEGIN, the lock-and-read that finds nothing, ROLLBACK.
        {"deleted", c.value.regId(), false, DbCode::RecordDeleted, 3},
    };
    // On SQLite the lock is the transaction's own (the file's write lock).
    if (onPostgres())
        casos.append({"locked", b.value.regId(), true, DbCode::RecordLocked, 3});
    for (const Caso &k : casos) {
        if (k.travado) {
            auto o = Database::open(t.dbSpec);
            QVERIFY(o.ok());
            outra = std::move(o.value);
            QVERIFY(outra->begin().ok());
            QVERIFY(outra->select("SELECT RegId FROM Peca WHERE RegId = ? FOR UPDATE", {Value(k.regId)}).ok());
        }
        const QString nome = QString::fromLatin1(k.nome) + u'x';
        const auto antes = db.statementCounts();
        const DbStatus st = editaRegistro(t.ctx, "Peca", k.regId, Row{{"Nome", nome}});
        const auto depois = db.statementCounts();
        QVERIFY2(st.code() == k.codigo, k.nome);
        QVERIFY2(depois.executed - antes.executed == k.enviadas, k.nome);
        QVERIFY2(depois.prepared == antes.prepared, k.nome);
        if (outra) {
            QVERIFY(outra->rollback().ok());
            outra.reset();
        }
        auto r = p.reload(k.regId);
        QVERIFY(r.ok());
        if (k.codigo == 0)
            QCOMPARE(r.value->text("Nome"), nome);
        else if (k.codigo == DbCode::RecordLocked)
            QVERIFY(r.value->text("Nome") != nome);
    }
}

QTEST_MAIN(TstStatements)
#include "tst_statements.moc"
