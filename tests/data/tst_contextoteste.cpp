// The test contexts share one built schema per test program: each context must
// still begin on a database exactly as a fresh build leaves it, whatever the
// contexts before it wrote or changed.
#include "support/TestContext.h"
#include "data/Database.h"
#include "core/Inicializacao.h"
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Every row of every table of the catalogue, with its hidden key, as text.
QStringList conteudo(Database &db)
{
    QStringList out;
    for (const TableDef &t : Catalogue::instance().tables()) {
        auto r = db.select(QStringLiteral("SELECT * FROM %1 ORDER BY RegId").arg(t.name));
        if (!r.ok()) {
            out << t.name + QStringLiteral(": ") + r.status.text();
            continue;
        }
        for (const Row &row : r.value) {
            QStringList campos{QString::number(row.regId())};
            for (int i = 0; i < row.size(); ++i)
                campos << row.names()[i].toLower() + u'=' + row.values()[i].plainText();
            out << t.name + QStringLiteral(": ") + campos.join(u' ');
        }
    }
    return out;
}

// What the schema holds, by name: tables and columns, indexes, triggers,
// functions, views, and the stored version and fingerprint.
QStringList estrutura(Database &db)
{
    const QString sql = db.isSQLite()
        ? QStringLiteral("SELECT type || ' ' || name || ' ' || coalesce(sql, '') AS x FROM sqlite_master "
                         "WHERE name NOT LIKE 'sqlite_%' ORDER BY 1")
        : QStringLiteral(
              "SELECT x FROM ("
              "SELECT 'c ' || table_name || '.' || column_name || ' ' || data_type || ' ' || ordinal_position AS x "
              "FROM information_schema.columns WHERE table_schema = current_schema() "
              "UNION ALL SELECT 'i ' || indexname || ' ' || replace(indexdef, current_schema() || '.', '') "
              "FROM pg_indexes WHERE schemaname = current_schema() "
              "UNION ALL SELECT 't ' || t.tgname || ' ' || c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
              "WHERE c.relnamespace = current_schema()::regnamespace AND NOT t.tgisinternal "
              "UNION ALL SELECT 'f ' || proname FROM pg_proc WHERE pronamespace = current_schema()::regnamespace "
              "UNION ALL SELECT 'v ' || viewname FROM pg_views WHERE schemaname = current_schema()) q ORDER BY 1");
    QStringList out;
    auto r = db.select(sql, {}, {{"x", ColType::Text}});
    if (!r.ok())
        return {r.status.text()};
    for (const Row &row : r.value)
        out << row.text(QStringLiteral("x"));
    out << QStringLiteral("versao %1 %2").arg(db.storedSchemaVersion()).arg(db.storedSchemaFingerprint());
    return out;
}

// A database built afresh for this program's catalogue, as a first start builds it.
struct BancoNovo {
    BancoNovo()
    {
        spec = freshDatabaseSpec(dir.path(), &esquema);
        if (!onPostgres())
            QFile(spec).open(QIODevice::WriteOnly);
        auto r = Database::open(spec);
        if (!r.ok() || !r.value->migrate().ok())
            qFatal("cannot build a fresh database");
        db = std::move(r.value);
    }
    ~BancoNovo()
    {
        db.reset();
        dropSchema(esquema);
    }
    QTemporaryDir dir;
    QString esquema, spec;
    std::unique_ptr<Database> db;
};

void escreveDeTudo(TestContext &t)
{
    Database &db = t.db();
    for (int i = 0; i < 3; ++i)
        QVERIFY(db.table("Usuario").insert(Row{{"Nome", QString("Ana %1").arg(i)}, {"Nivel", "1"}}).ok());
    QVERIFY(db.table("Parametros").insert(Row{{"Titulo", "Academia"}}).ok());
    QVERIFY(db.table("Aluno").insert(Row{{"Codigo", "000001"}, {"Nome", "Bia"}, {"Situacao", "N"}}).ok());
    QVERIFY(db.table("Mensalidade").insert(Row{{"Aluno", "000001"}, {"Vencimento", QDate(2020, 1, 10)},
                                               {"Baixado", false}}).ok());
    // The blocking runs on what was written, and notes what it saw.
    QVERIFY(BloqueiaInadimplentes(t.ctx, false).ok());
}

} // namespace

class TstContextoTeste : public QObject {
    Q_OBJECT
    QStringList estruturaNova, conteudoNovo;
    qint64 primeiraChave = 0;
private slots:
    void initTestCase();
    void schemaLeftByAKilledRunIsDropped();
    void eachContextBeginsAsBuilt();
    void schemaChangedByATestIsAsBuiltForTheNext_data();
    void schemaChangedByATestIsAsBuiltForTheNext();
    void twoContextsAtOnceHaveTheirOwnDatabases();
    void anotherProgramsLockedTablesHoldUpNoContext();
};

void TstContextoTeste::initTestCase()
{
    // What a fresh build leaves, and the key its first row gets.
    BancoNovo novo;
    estruturaNova = estrutura(*novo.db);
    conteudoNovo = conteudo(*novo.db);
    auto primeira = novo.db->table("Usuario").insert(Row{{"Nome", "Primeiro"}});
    QVERIFY(primeira.ok());
    primeiraChave = primeira.value.regId();
    if (onPostgres()) {
        // As a killed test program leaves its schema: held by nobody, not left free.
        auto adm = Database::open(qEnvironmentVariable("KELMO_TEST_PG"));
        QVERIFY(adm.ok());
        QVERIFY(adm.value->exec("DROP SCHEMA IF EXISTS kt0badf00d CASCADE").ok());
        QVERIFY(adm.value->exec("CREATE SCHEMA kt0badf00d").ok());
        QVERIFY(adm.value->exec("CREATE TABLE kt0badf00d.Usuario (Nome text)").ok());
    }
}

void TstContextoTeste::schemaLeftByAKilledRunIsDropped()
{
    if (!onPostgres())
        QSKIP("a schema is PostgreSQL's");
    TestContext t; // this program's first: it clears what earlier runs left behind
    auto r = t.db().selectOne("SELECT count(*) AS n FROM pg_namespace WHERE nspname = 'kt0badf00d'", {},
                              {{"n", ColType::Long}});
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->integer("n"), 0);
}

void TstContextoTeste::eachContextBeginsAsBuilt()
{
    for (int rodada = 0; rodada < 3; ++rodada) {
        {
            TestContext t;
            escreveDeTudo(t);
        }
        TestContext t(false);
        auto db = Database::open(t.dbSpec);
        QVERIFY(db.ok());
        QCOMPARE(conteudo(*db.value), conteudoNovo);
        // Keys start where a fresh build starts them.
        auto a = db.value->table("Usuario").insert(Row{{"Nome", "Primeiro"}});
        QVERIFY(a.ok());
        QCOMPARE(a.value.regId(), primeiraChave);
    }
}

void TstContextoTeste::schemaChangedByATestIsAsBuiltForTheNext_data()
{
    QTest::addColumn<QStringList>("sqlite");
    QTest::addColumn<QStringList>("pg");
    QTest::newRow("a table dropped") << QStringList{"DROP TABLE Usuario"} << QStringList{"DROP TABLE Usuario"};
    QTest::newRow("a failure injected") << QStringList{
        "CREATE TRIGGER recusa BEFORE INSERT ON Parametros BEGIN SELECT RAISE(ABORT, 'recusado'); END"}
        << QStringList{"CREATE FUNCTION recusa() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'recusado'; END $$ "
                       "LANGUAGE plpgsql",
                       "CREATE TRIGGER recusa BEFORE INSERT ON Parametros FOR EACH ROW EXECUTE FUNCTION recusa()"};
    QTest::newRow("an index added") << QStringList{"CREATE UNIQUE INDEX so_um ON Usuario (Nivel)"}
                                    << QStringList{"CREATE UNIQUE INDEX so_um ON Usuario (Nivel)"};
    QTest::newRow("a table added") << QStringList{"CREATE TABLE Coisa (Nome TEXT)", "INSERT INTO Coisa VALUES ('x')"}
                                   << QStringList{"CREATE TABLE Coisa (Nome text)", "INSERT INTO Coisa VALUES ('x')"};
    QTest::newRow("a newer version stored") << QStringList{"UPDATE VersaoEsquema SET Versao = Versao + 1"}
                                            << QStringList{"UPDATE VersaoEsquema SET Versao = Versao + 1"};
    QTest::newRow("a column added") << QStringList{"ALTER TABLE Usuario ADD COLUMN Apelido TEXT"}
                                    << QStringList{"ALTER TABLE Usuario ADD COLUMN Apelido text"};
    QTest::newRow("a column renamed") << QStringList{"ALTER TABLE Usuario RENAME COLUMN Nivel TO Grau"}
                                      << QStringList{"ALTER TABLE Usuario RENAME COLUMN Nivel TO Grau"};
    QTest::newRow("a table renamed") << QStringList{"ALTER TABLE Usuario RENAME TO Usuarios"}
                                     << QStringList{"ALTER TABLE Usuario RENAME TO Usuarios"};
}

void TstContextoTeste::schemaChangedByATestIsAsBuiltForTheNext()
{
    QFETCH(QStringList, sqlite);
    QFETCH(QStringList, pg);
    {
        TestContext t;
        for (const QString &sql : onPostgres() ? pg : sqlite)
            QVERIFY2(QSqlQuery(t.db().handle()).exec(sql), qPrintable(sql));
        QVERIFY(estrutura(t.db()) != estruturaNova);
    }
    TestContext t(false);
    auto db = Database::open(t.dbSpec);
    QVERIFY(db.ok());
    QCOMPARE(estrutura(*db.value), estruturaNova);
    QCOMPARE(conteudo(*db.value), conteudoNovo);
    QVERIFY(db.value->table("Usuario").insert(Row{{"Nome", "Ana"}, {"Nivel", "1"}}).ok());
    QVERIFY(db.value->table("Usuario").insert(Row{{"Nome", "Bia"}, {"Nivel", "1"}}).ok());
    QVERIFY(db.value->table("Parametros").insert(Row{{"Titulo", "Academia"}}).ok());
}

void TstContextoTeste::twoContextsAtOnceHaveTheirOwnDatabases()
{
    TestContext a;
    QVERIFY(a.db().table("Usuario").insert(Row{{"Nome", "Ana"}}).ok());
    TestContext b;
    QVERIFY(a.dbSpec != b.dbSpec);
    QCOMPARE(b.db().table("Usuario").count().value, 0);
    QVERIFY(b.db().table("Usuario").insert(Row{{"Nome", "Bia"}}).ok());
    QCOMPARE(a.db().table("Usuario").count().value, 1);
}

// Another test program empties or drops its schema (its tables locked until it
// commits) while this one makes its contexts: this one reads and builds only its
// own schemas, so it does not wait.
void TstContextoTeste::anotherProgramsLockedTablesHoldUpNoContext()
{
    if (!onPostgres())
        QSKIP("a schema of another program is PostgreSQL's");
    BancoNovo outro;
    // Should a context wait on it after all, the other program gives up after a
    // few minutes (and the test fails) rather than hold the suite up: far longer
    // than the contexts below take on a busy machine, so its locks are still held.
    QVERIFY(outro.db->exec("SET idle_in_transaction_session_timeout = '3min'").ok());
    QSqlQuery q(outro.db->handle());
    QVERIFY(q.exec("BEGIN"));
    QVERIFY(q.exec("LOCK TABLE Usuario, Aluno, Mensalidade IN ACCESS EXCLUSIVE MODE"));
    {
        TestContext t; // changes its schema, so the next context builds it again
        QVERIFY(t.db().exec("DROP TABLE Usuario").ok());
    }
    {
        TestContext a;
        TestContext b; // a schema of its own, taken or built
        QVERIFY(a.db().table("Usuario").insert(Row{{"Nome", "Ana"}}).ok());
        QVERIFY(b.db().table("Usuario").insert(Row{{"Nome", "Bia"}}).ok());
    }
    TestContext c;
    QVERIFY(c.db().table("Usuario").insert(Row{{"Nome", "Cida"}}).ok());
    // The other program still holds its locks.
    auto n = outro.db->selectOne("SELECT count(*) AS n FROM pg_locks WHERE pid = pg_backend_pid() "
                                 "AND mode = 'AccessExclusiveLock' AND locktype = 'relation'",
                                 {}, {{"n", ColType::Long}});
    QVERIFY2(n.ok() && n.value, qPrintable(n.status.text()));
    QVERIFY(n.value->integer("n") >= 3);
    QVERIFY(q.exec("ROLLBACK"));
}

QTEST_MAIN(TstContextoTeste)
#include "tst_contextoteste.moc"
