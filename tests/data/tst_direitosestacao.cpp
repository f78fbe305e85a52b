// A workstation whose role holds only the rights on the program's tables that its
// work needs (SELECT, INSERT, UPDATE, DELETE, and the use of their sequences), on a
// schema the administrator's start builds and upgrades: what an upgrade makes is
// given the same rights, so the workstation goes on saving and starting; one that
// still cannot store the marks of its saves is refused at its start, by name.
#include "support/TestContext.h"
#include "support/ColunaDeTexto.h"
#include "core/Inicializacao.h"
#include "data/Database.h"
#include <QCoreApplication>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

std::unique_ptr<Database> abre(const QString &spec)
{
    auto r = Database::open(spec);
    if (!r.ok())
        qFatal("open failed: %s", qPrintable(r.status.text()));
    return std::move(r.value);
}

void sql(Database &db, const QString &comando)
{
    auto r = db.exec(comando);
    QVERIFY2(r.ok(), qPrintable(comando + ": " + r.status.text()));
}

// The address `spec` with `usuario` as its user.
QString comUsuario(const QString &spec, const QString &usuario)
{
    QUrl url(spec);
    QUrlQuery q(url);
    q.removeAllQueryItems("user");
    q.addQueryItem("user", usuario);
    url.setQuery(q);
    return url.toString();
}

// The start on `spec`, as a workstation starts from its Servidor.ini (or, when the
// address does not fit there, the connection and its schema work).
DbStatus inicia(TestContext &t, const QString &spec)
{
    t.ctx.db.reset();
    if (spec.size() <= 79) {
        t.writeFile("Servidor.ini", ("[DataBase]\r\nPathName=" + spec + "\r\n").toUtf8());
        return InicializaSistema(t.ctx);
    }
    auto r = Database::open(spec);
    if (!r.ok())
        return r.status;
    DbStatus st = r.value->migrate();
    if (st.ok())
        t.ctx.db = std::move(r.value);
    return st;
}

// One save: a member stored in a transaction of its own.
DbStatus grava(Database &db, const QString &codigo)
{
    if (DbStatus st = db.begin(); !st.ok())
        return st;
    if (auto r = db.table("Aluno").insert(Row{{"Codigo", codigo}, {"Nome", "Ana"}}); !r.ok()) {
        db.rollback();
        return r.status;
    }
    return db.commit();
}

// The rights a role holds on a relation of the schema, sorted.
QStringList direitos(Database &adm, const QString &esquema, const QString &relacao, const QString &papel)
{
    return coluna(adm,
                  "SELECT x.privilege_type AS v FROM pg_class c "
                  "JOIN pg_namespace n ON n.oid = c.relnamespace, aclexplode(c.relacl) x "
                  "WHERE n.nspname = ? AND c.relname = ? AND x.grantee = (SELECT oid FROM pg_roles WHERE rolname = ?) "
                  "ORDER BY 1",
                  {Value(esquema), Value(relacao), Value(papel)});
}

// A schema the administrator built, a workstation role with the table rights alone,
// both dropped at the end.
struct Cenario {
    Cenario()
        : adm(abre(qEnvironmentVariable("KELMO_TEST_PG"))),
          papel(QString("estacao_%1_%2").arg(QCoreApplication::applicationPid()).arg(++vezes))
    {
        doAdministrador = freshDatabaseSpec(QString(), &esquema);
        daEstacao = comUsuario(doAdministrador, papel);
        adm->exec("DROP ROLE IF EXISTS " + papel);
        sql(*adm, "CREATE ROLE " + papel + " LOGIN");
    }
    ~Cenario()
    {
        dropSchema(esquema);
        adm->exec("DROP OWNED BY " + papel);
        adm->exec("DROP ROLE IF EXISTS " + papel);
    }
    // The workstation's rights, as the administrator gives them to what the schema holds.
    void concede()
    {
        for (const char *c : {"GRANT USAGE ON SCHEMA %1 TO %2",
                              "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2",
                              "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2"})
            sql(*adm, QString::fromLatin1(c).arg(esquema, papel));
    }
    std::unique_ptr<Database> adm;
    QString papel, esquema, doAdministrador, daEstacao;
    static inline int vezes = 0;
};

} // namespace

class TstDireitosEstacao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!onPostgres())
            QSKIP("a role's rights are a server's");
    }

    // The administrator's start upgrades a schema that lacks the marks table (and
    // makes its views again): the workstation saves, and starts again, as before;
    // what the upgrade made holds the rights the other tables give it, and the
    // schema's other objects are left as they were.
    void atualizacaoConcedeAsMesmas()
    {
        Cenario c;
        {
            TestContext a(false);
            const DbStatus st = inicia(a, c.doAdministrador);
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
        // The schema as an earlier version left it: no marks table, another fingerprint.
        const QString e = c.esquema;
        sql(*c.adm, QString("DROP TABLE %1.GravacaoMarca").arg(e));
        sql(*c.adm, QString("UPDATE %1.AssinaturaEsquema SET Assinatura = 'versão anterior'").arg(e));
        c.concede();
        sql(*c.adm, QString("CREATE TABLE %1.outra_aplicacao (Id INTEGER)").arg(e));
        const QStringList tabela{"DELETE", "INSERT", "SELECT", "UPDATE"};
        QCOMPARE(direitos(*c.adm, e, "alunosituacao", c.papel), tabela);
        {
            TestContext a(false);
            const DbStatus st = inicia(a, c.doAdministrador);
            QVERIFY2(st.ok(), qPrintable(st.text()));
            QCOMPARE(a.db().storedSchemaFingerprint(), a.db().schemaFingerprint());
        }
        QCOMPARE(direitos(*c.adm, e, "gravacaomarca", c.papel), tabela);
        QCOMPARE(direitos(*c.adm, e, "aluno", c.papel), tabela);
        QCOMPARE(direitos(*c.adm, e, "gravacaomarca_regid_seq", c.papel), QStringList({"SELECT", "USAGE"}));
        QCOMPARE(direitos(*c.adm, e, "alunosituacao", c.papel), tabela); // a view made again
        QCOMPARE(direitos(*c.adm, e, "outra_aplicacao", c.papel), QStringList());

        // A day of the workstation: its start, saves (each with its mark), the next start.
        TestContext t(false);
        DbStatus st = inicia(t, c.daEstacao);
        QVERIFY2(st.ok(), qPrintable(st.text()));
        for (const QString &codigo : QStringList{"000001", "000002"}) {
            st = grava(t.db(), codigo);
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
        QCOMPARE(coluna(*c.adm, QString("SELECT count(*)::text AS v FROM %1.GravacaoMarca").arg(e)), QStringList{"1"});
        QVERIFY(t.db().select("SELECT * FROM AlunoSituacao").ok());
        st = inicia(t, c.daEstacao);
        QVERIFY2(st.ok(), qPrintable(st.text()));
        st = grava(t.db(), "000003");
        QVERIFY2(st.ok(), qPrintable(st.text()));
    }

    // A workstation that still lacks a right a mark needs is refused at its start,
    // in Portuguese, naming its user, the table or sequence and the right; the
    // administrator's grant mends it.
    void semDireitoNaMarca_data()
    {
        QTest::addColumn<QString>("tira"); // %1: the schema, %2: the role
        QTest::addColumn<QString>("falta");
        QTest::newRow("writes on the table") << "REVOKE INSERT, UPDATE ON %1.GravacaoMarca FROM %2"
                                             << "não tem o direito INSERT e UPDATE na tabela \"%1.gravacaomarca\"";
        QTest::newRow("every right on the table")
            << "REVOKE ALL ON %1.GravacaoMarca FROM %2"
            << "não tem o direito SELECT, INSERT, UPDATE e DELETE na tabela \"%1.gravacaomarca\"";
        QTest::newRow("the sequence") << "REVOKE ALL ON SEQUENCE %1.gravacaomarca_regid_seq FROM %2"
                                      << "não tem o direito USAGE na sequência \"%1.gravacaomarca_regid_seq\"";
    }
    void semDireitoNaMarca()
    {
        QFETCH(QString, tira);
        QFETCH(QString, falta);
        Cenario c;
        {
            TestContext a(false);
            const DbStatus st = inicia(a, c.doAdministrador);
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
        c.concede();
        sql(*c.adm, tira.arg(c.esquema, c.papel));
        TestContext t(false);
        DbStatus st = inicia(t, c.daEstacao);
        QVERIFY(!st.ok());
        QVERIFY2(st.text().startsWith(QString("O usuário \"%1\" ").arg(c.papel)), qPrintable(st.text()));
        QVERIFY2(st.text().contains(falta.arg(c.esquema)), qPrintable(st.text()));
        QVERIFY2(st.text().contains("nada pode ser gravado nesta estação"), qPrintable(st.text()));
        QVERIFY2(st.text().contains(" TO \"" + c.papel + "\")"), qPrintable(st.text()));
        c.concede();
        st = inicia(t, c.daEstacao);
        QVERIFY2(st.ok(), qPrintable(st.text()));
        st = grava(t.db(), "000001");
        QVERIFY2(st.ok(), qPrintable(st.text()));
    }
};

QTEST_GUILESS_MAIN(TstDireitosEstacao)
#include "tst_direitosestacao.moc"
