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
private slots:
    void eachContextBeginsAsBuilt();
    void schemaChangedByATestIsBuiltAgain();
    void twoContextsAtOnceHaveTheirOwnDatabases();
};

void TstContextoTeste::eachContextBeginsAsBuilt()
{
    BancoNovo novo;
    const QStringList construido = conteudo(*novo.db);
    auto primeira = novo.db->table("Usuario").insert(Row{{"Nome", "Primeiro"}});
    QVERIFY(primeira.ok());
    for (int rodada = 0; rodada < 3; ++rodada) {
        {
            TestContext t;
            escreveDeTudo(t);
        }
        TestContext t(false);
        auto db = Database::open(t.dbSpec);
        QVERIFY(db.ok());
        QCOMPARE(conteudo(*db.value), construido);
        // Keys start where a fresh build starts them.
        auto a = db.value->table("Usuario").insert(Row{{"Nome", "Primeiro"}});
        QVERIFY(a.ok());
        QCOMPARE(a.value.regId(), primeira.value.regId());
    }
}

void TstContextoTeste::schemaChangedByATestIsBuiltAgain()
{
    {
        TestContext t;
        QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Usuario"));
        QVERIFY(t.db().exec("UPDATE VersaoEsquema SET Versao = Versao + 1").ok());
        const QString gatilho = onPostgres()
            ? "CREATE FUNCTION recusa() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'recusado'; END $$ LANGUAGE plpgsql; "
              "CREATE TRIGGER recusa BEFORE INSERT ON Parametros FOR EACH ROW EXECUTE FUNCTION recusa()"
            : "CREATE TRIGGER recusa BEFORE INSERT ON Parametros BEGIN SELECT RAISE(ABORT, 'recusado'); END";
        QVERIFY(t.db().exec(gatilho).ok());
    }
    TestContext t;
    QCOMPARE(t.db().storedSchemaVersion(), Catalogue::instance().schemaVersion());
    QVERIFY(t.db().table("Usuario").insert(Row{{"Nome", "Ana"}}).ok());
    QVERIFY(t.db().table("Parametros").insert(Row{{"Titulo", "Academia"}}).ok());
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

QTEST_MAIN(TstContextoTeste)
#include "tst_contextoteste.moc"
