// A workstation whose role holds only the rights on the program's tables that its
// work needs (SELECT, INSERT, UPDATE, DELETE, and the use of their sequences), on a
// schema the administrator's start builds and upgrades: what an upgrade makes is
// given the same rights, so the workstation goes on saving and starting; one that
// still cannot store the marks of its saves is refused at its start, by name.
#include "support/TestContext.h"
#include "support/ColunaDeTexto.h"
#include "core/Inicializacao.h"
#include "data/Database.h"
#include "data/DireitosEsquema.h"
#include "support/ObjetosEsquema.h"
#include "tools/backup/CopiaSeguranca.h"
#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <memory>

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

// One save: a row stored in a transaction of its own (a member by default).
DbStatus grava(Database &db, const QString &codigo, const QString &tabela = "Aluno")
{
    if (DbStatus st = db.begin(); !st.ok())
        return st;
    const Row linha = tabela == u"Aluno"        ? Row{{"Codigo", codigo}, {"Nome", "Ana"}}
                    : tabela == u"Cidade"       ? Row{{"municipio", "Cidade " + codigo}, {"estado", "SP"}}
                                                : Row{{"Aluno", codigo}, {"Usuario", "ENTRADA"}};
    if (auto r = db.table(tabela).insert(linha); !r.ok()) {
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

// An administrator's set-up: the owner's login (the schema is its), a clerks' group
// with two member logins, and another program's login; all dropped at the end.
struct Academia {
    Academia() : adm(abre(qEnvironmentVariable("KELMO_TEST_PG")))
    {
        const QString sufixo = QString("%1_%2").arg(QCoreApplication::applicationPid()).arg(++vezes);
        for (const char *p : {"dono", "grupo", "m1", "m2", "outro"})
            papeis[p] = QString("%1_%2").arg(p, sufixo);
        const QString doKelmo = freshDatabaseSpec(QString(), &esquema);
        superusuario = doKelmo;
        outroEsquema = "outra_" + sufixo;
        for (const QString &p : std::as_const(papeis)) {
            adm->exec("DROP ROLE IF EXISTS " + p);
            sql(*adm, QString("CREATE ROLE %1 %2").arg(p, p.startsWith("grupo") ? "NOLOGIN" : "LOGIN"));
        }
        sql(*adm, QString("CREATE SCHEMA %1 AUTHORIZATION %2").arg(esquema, papel("dono")));
        sql(*adm, QString("CREATE SCHEMA %1 AUTHORIZATION %2").arg(outroEsquema, papel("outro")));
    }
    ~Academia()
    {
        dropSchema(esquema);
        dropSchema(outroEsquema);
        for (const QString &p : std::as_const(papeis)) {
            adm->exec("DROP OWNED BY " + p);
            adm->exec("DROP ROLE IF EXISTS " + p);
        }
    }
    QString papel(const char *p) const { return papeis.value(p); }
    QString de(const char *p) const { return comUsuario(superusuario, papel(p)); }
    void sqls(const QStringList &comandos)
    {
        for (QString c : comandos)
            sql(*adm, c.replace("$outro", papel("outro")).replace("$s", esquema).replace("$o", outroEsquema)
                          .replace("$dono", papel("dono")).replace("$grupo", papel("grupo")).replace("$m1", papel("m1"))
                          .replace("$m2", papel("m2")));
    }
    // Another program's objects: a table of its own in the program's schema (the
    // owner's), and another schema's table and, where asked, a view over a program
    // view; their owners and rights as the server lists them.
    QStringList alheios()
    {
        return coluna(*adm,
                      "SELECT n.nspname || '.' || c.relname || ' ' || pg_get_userbyid(c.relowner) || ' ' || "
                      "coalesce(c.relacl::text, '') AS v FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                      "WHERE (n.nspname = ? AND c.relname = 'outra_aplicacao') OR n.nspname = ? ORDER BY 1",
                      {Value(esquema), Value(outroEsquema)});
    }
    // The program's tables and views that do not belong to `dono`.
    QStringList deOutroDono(const QString &dono)
    {
        return coluna(*adm,
                      "SELECT c.relname || ' ' || pg_get_userbyid(c.relowner) AS v FROM pg_class c "
                      "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relkind IN ('r', 'v') "
                      "AND c.relname <> 'outra_aplicacao' AND pg_get_userbyid(c.relowner) <> ? ORDER BY 1",
                      {Value(esquema), Value(dono)});
    }
    std::unique_ptr<Database> adm;
    QHash<QString, QString> papeis;
    QString esquema, outroEsquema, superusuario;
    static inline int vezes = 0;
};

enum class Montagem {
    GrupoHerda, MembroDefineOPapel, Publico, GrupoSemApagarCaixa, UsuariosSoLeitura, DuasMesas, Entrada,
    DonoPeloSuperusuario, DonoEhGrupo, VersaoAnterior, BackupSemMarcas, RestauracaoPeloSuperusuario, VisaoAlheia,
    VisaoAlheiaSobreVisaoQueMuda
};

// The clerks' group's rights on every table, sequence and the schema.
const QStringList kGrupoEscreve{"GRANT USAGE ON SCHEMA $s TO $grupo",
                                "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA $s TO $grupo",
                                "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA $s TO $grupo",
                                "GRANT $grupo TO $m1", "GRANT $grupo TO $m2"};
// What every workstation's start writes (the overdue blocking of the day: its day,
// the members it blocks and their change marks), for a login that writes little else.
const QStringList kInicioEscreve{"GRANT INSERT, UPDATE, DELETE ON $s.UltimoBloqueio TO $m2",
                                 "GRANT UPDATE ON $s.Aluno TO $m2",
                                 "GRANT INSERT, UPDATE, DELETE ON $s.AlteracaoInadimplencia TO $m2",
                                 "GRANT USAGE ON SEQUENCE $s.alteracaoinadimplencia_regid_seq TO $m2",
                                 "GRANT USAGE ON SEQUENCE $s.ultimobloqueio_regid_seq TO $m2"};
const QStringList kVersaoAnterior{"DROP TABLE $s.GravacaoMarca",
                                  "UPDATE $s.AssinaturaEsquema SET Assinatura = 'versão anterior'"};

// Records what the connections opened while it lives send to their engine.
class Registro {
public:
    Registro() { Database::setStatementLog([l = lista_](const QString &s) { *l << s; }); }
    ~Registro() { Database::setStatementLog({}); }
    Registro(const Registro &) = delete;
    Registro &operator=(const Registro &) = delete;
    // The statements sent that look for the rights missing (they make the GRANTs
    // that give them).
    int verificacoes() const
    {
        return int(std::count_if(lista_->cbegin(), lista_->cend(),
                                 [](const QString &s) { return s.contains(QLatin1String("'GRANT %s ON")); }));
    }

private:
    std::shared_ptr<QStringList> lista_ = std::make_shared<QStringList>();
};

// Whose each of the schema's tables, views, functions and collations is, for those
// that do not belong to `dono` (the program's and any other).
QStringList naoSaoDe(Database &adm, const QString &esquema, const QString &dono)
{
    return coluna(adm,
                  "SELECT o.nome || ' ' || pg_get_userbyid(o.dono) AS v FROM ("
                  "SELECT c.relname::text AS nome, c.relowner AS dono, c.relnamespace AS n FROM pg_class c "
                  "WHERE c.relkind IN ('r', 'v', 'S') "
                  "UNION ALL SELECT p.proname::text, p.proowner, p.pronamespace FROM pg_proc p "
                  "UNION ALL SELECT l.collname::text, l.collowner, l.collnamespace FROM pg_collation l) o "
                  "WHERE o.n = (SELECT oid FROM pg_namespace WHERE nspname = ?) AND pg_get_userbyid(o.dono) <> ? "
                  "ORDER BY 1",
                  {Value(esquema), Value(dono)});
}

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
        QCOMPARE(direitos(*c.adm, e, "gravacaomarca_regid_seq", c.papel), QStringList({"USAGE"}));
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

    // A login that may only read the program's tables is not asked for the marks
    // table's rights (it stores nothing); one that writes a program table without them
    // is refused, naming them.
    void soLeituraNaoPedeMarcas()
    {
        Academia a;
        {
            TestContext t(false);
            const DbStatus st = inicia(t, a.de("dono"));
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
        a.sqls({"GRANT USAGE ON SCHEMA $s TO $m1", "GRANT SELECT ON ALL TABLES IN SCHEMA $s TO $m1",
                "GRANT USAGE ON SCHEMA $s TO $m2", "GRANT SELECT ON ALL TABLES IN SCHEMA $s TO $m2",
                "GRANT INSERT ON $s.Cidade TO $m2"});
        auto leitor = abre(a.de("m1"));
        const DbStatus deLeitor = recusaDasMarcas(*leitor);
        QVERIFY2(deLeitor.ok(), qPrintable(deLeitor.text()));
        auto escritor = abre(a.de("m2"));
        const DbStatus deEscritor = recusaDasMarcas(*escritor);
        QVERIFY(!deEscritor.ok());
        QVERIFY2(deEscritor.text().contains("gravacaomarca"), qPrintable(deEscritor.text()));
    }

    // Each set-up an administrator makes, on a schema the owner's login built, through
    // the administrator's start (an upgrade, or a start on a current schema), every
    // workstation's start, a save and the next start with another save: no workstation
    // is refused, the program's objects keep their owner, and another program's
    // objects are left as they were.
    void administracao_data()
    {
        QTest::addColumn<int>("montagem");
        QTest::newRow("a group with inheriting members") << int(Montagem::GrupoHerda);
        QTest::newRow("a member that does not inherit and sets its role") << int(Montagem::MembroDefineOPapel);
        QTest::newRow("PUBLIC") << int(Montagem::Publico);
        QTest::newRow("the group without DELETE on the cash book") << int(Montagem::GrupoSemApagarCaixa);
        QTest::newRow("the users table read-only") << int(Montagem::UsuariosSoLeitura);
        QTest::newRow("two desks with their own tables") << int(Montagem::DuasMesas);
        QTest::newRow("an entrance login") << int(Montagem::Entrada);
        QTest::newRow("one owner login upgraded by the superuser") << int(Montagem::DonoPeloSuperusuario);
        QTest::newRow("objects owned by a group, a member upgrades") << int(Montagem::DonoEhGrupo);
        QTest::newRow("the previous release's schema") << int(Montagem::VersaoAnterior);
        QTest::newRow("a backup made before the marks table restored after the upgrade") << int(Montagem::BackupSemMarcas);
        QTest::newRow("a restore by the superuser") << int(Montagem::RestauracaoPeloSuperusuario);
        QTest::newRow("another program's view over a program view") << int(Montagem::VisaoAlheia);
        QTest::newRow("another program's view over a program view that must change")
            << int(Montagem::VisaoAlheiaSobreVisaoQueMuda);
    }
    void administracao()
    {
        QFETCH(int, montagem);
        const auto m = Montagem(montagem);
        Academia a;
        const auto comeca = [&](const QString &spec) {
            TestContext t(false);
            const DbStatus st = inicia(t, spec);
            QVERIFY2(st.ok(), qPrintable(spec + ": " + st.text()));
        };
        comeca(a.de("dono"));
        if (QTest::currentTestFailed())
            return;
        // Another program's objects.
        a.sqls({"CREATE TABLE $s.outra_aplicacao (Id INTEGER)", "ALTER TABLE $s.outra_aplicacao OWNER TO $dono",
                "GRANT SELECT ON $s.outra_aplicacao TO $m2", "CREATE TABLE $o.fichas (Id INTEGER)"});
        QString adm = a.de("dono"), dono = a.papel("dono");
        // The workstations: each login and the table its saves write.
        QList<std::pair<QString, QString>> estacoes{{a.de("m1"), "Aluno"}, {a.de("m2"), "Aluno"}};
        switch (m) {
        case Montagem::GrupoHerda:
        case Montagem::VersaoAnterior:
        case Montagem::BackupSemMarcas:
        case Montagem::RestauracaoPeloSuperusuario:
        case Montagem::VisaoAlheia:
        case Montagem::VisaoAlheiaSobreVisaoQueMuda:
            a.sqls(kGrupoEscreve);
            break;
        case Montagem::MembroDefineOPapel:
            a.sqls(kGrupoEscreve);
            a.sqls({"ALTER ROLE $m1 NOINHERIT", "ALTER ROLE $m1 SET role = $grupo"});
            estacoes = {{a.de("m1"), "Aluno"}};
            break;
        case Montagem::Publico:
            a.sqls({"GRANT USAGE ON SCHEMA $s TO PUBLIC",
                    "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA $s TO PUBLIC",
                    "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA $s TO PUBLIC"});
            break;
        case Montagem::GrupoSemApagarCaixa:
            a.sqls(kGrupoEscreve);
            a.sqls({"REVOKE DELETE ON $s.LancCaixa FROM $grupo"});
            break;
        case Montagem::UsuariosSoLeitura:
            a.sqls(kGrupoEscreve);
            a.sqls({"REVOKE INSERT, UPDATE, DELETE ON $s.Usuario FROM $grupo"});
            break;
        case Montagem::DuasMesas:
            // The first desk (the group) writes all but the cities, the second the cities alone.
            a.sqls(kGrupoEscreve);
            a.sqls({"REVOKE $grupo FROM $m2", "REVOKE INSERT, UPDATE, DELETE ON $s.Cidade FROM $grupo",
                    "GRANT USAGE ON SCHEMA $s TO $m2", "GRANT SELECT ON ALL TABLES IN SCHEMA $s TO $m2",
                    "GRANT INSERT, UPDATE, DELETE ON $s.Cidade TO $m2", "GRANT USAGE ON SEQUENCE $s.cidade_regid_seq TO $m2"});
            a.sqls(kInicioEscreve);
            estacoes = {{a.de("m1"), "Aluno"}, {a.de("m2"), "Cidade"}};
            break;
        case Montagem::Entrada:
            a.sqls(kGrupoEscreve);
            a.sqls({"REVOKE $grupo FROM $m2", "GRANT USAGE ON SCHEMA $s TO $m2",
                    "GRANT SELECT ON ALL TABLES IN SCHEMA $s TO $m2", "GRANT INSERT ON $s.Frequencia TO $m2",
                    "GRANT USAGE ON SEQUENCE $s.frequencia_regid_seq TO $m2"});
            a.sqls(kInicioEscreve);
            estacoes = {{a.de("m1"), "Aluno"}, {a.de("m2"), "Frequencia"}};
            break;
        case Montagem::DonoPeloSuperusuario:
            adm = a.superusuario;
            estacoes = {{a.de("dono"), "Aluno"}};
            break;
        case Montagem::DonoEhGrupo:
            a.sqls({"REASSIGN OWNED BY $dono TO $grupo", "GRANT $grupo TO $m1", "GRANT $grupo TO $m2"});
            adm = a.de("m1");
            dono = a.papel("grupo");
            break;
        }
        if (m == Montagem::VersaoAnterior) {
            // The marks table and the views as the previous release's upgrade left them:
            // without rights, the schema current.
            a.sqls({"REVOKE ALL ON $s.GravacaoMarca FROM $grupo", "REVOKE ALL ON SEQUENCE $s.gravacaomarca_regid_seq FROM $grupo"});
            for (const ViewDef &v : Catalogue::instance().views())
                a.sqls({"REVOKE ALL ON $s." + v.name + " FROM $grupo"});
        } else {
            a.sqls(kVersaoAnterior);
        }
        if (m == Montagem::VisaoAlheia || m == Montagem::VisaoAlheiaSobreVisaoQueMuda) {
            if (m == Montagem::VisaoAlheiaSobreVisaoQueMuda)
                a.sqls({"DROP VIEW $s.AlunoSituacao", "CREATE VIEW $s.AlunoSituacao AS SELECT Codigo AS Antiga FROM $s.Aluno",
                        "ALTER VIEW $s.AlunoSituacao OWNER TO $dono"});
            a.sqls({"GRANT USAGE ON SCHEMA $s TO $outro", "GRANT SELECT ON $s.AlunoSituacao TO $outro",
                    "SET ROLE $outro", "CREATE VIEW $o.visao_situacao AS SELECT * FROM $s.AlunoSituacao", "RESET ROLE"});
        }
        QTemporaryDir pasta;
        const QString zip = QDir(pasta.path()).filePath("copia.zip");
        const auto copia = [&](const QString &spec) {
            TestContext t(false);
            t.ctx.db = abre(spec);
            const ResultadoCopia c = gravaBackup(t.db(), zip);
            QVERIFY2(c.ok, qPrintable(c.erro));
        };
        const auto restaura = [&](const QString &spec) {
            TestContext t(false);
            t.ctx.db = abre(spec);
            QString dump;
            const ResultadoCopia confere = confereBackup(t.db(), zip, pasta.path(), &dump);
            QVERIFY2(confere.ok, qPrintable(confere.erro));
            const ResultadoCopia r = aplicaDump(t.db(), dump);
            QVERIFY2(r.ok, qPrintable(r.erro));
        };
        if (m == Montagem::BackupSemMarcas) {
            copia(a.de("dono"));
            comeca(adm);
            restaura(a.de("dono"));
            // A workstation before the upgrade the restore calls for: told to start with the owner.
            TestContext t(false);
            const DbStatus st = inicia(t, a.de("m1"));
            QVERIFY(!st.ok());
            QVERIFY2(st.text().contains(QString("Inicie o sistema com o usuário \"%1\"").arg(dono)), qPrintable(st.text()));
        }
        if (QTest::currentTestFailed())
            return;
        const QStringList alheiosAntes = a.alheios();
        if (m == Montagem::VisaoAlheiaSobreVisaoQueMuda) {
            auto antes = abre(a.de("dono"));
            const QStringList objetosAntes = objetosDoEsquema(*antes);
            TestContext t(false);
            const DbStatus st = inicia(t, adm);
            QVERIFY(!st.ok());
            QVERIFY2(st.text().startsWith("O banco de dados não pode ser atualizado e nada foi alterado: a visão \""
                                          + a.outroEsquema + ".visao_situacao\" não é do sistema"),
                     qPrintable(st.text()));
            QCOMPARE(objetosDoEsquema(*antes), objetosAntes);
            QCOMPARE(a.alheios(), alheiosAntes);
            return;
        }
        comeca(adm);
        if (m == Montagem::RestauracaoPeloSuperusuario) {
            copia(a.de("dono"));
            restaura(a.superusuario);
            QCOMPARE(a.deOutroDono(dono), QStringList());
            comeca(adm);
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(a.deOutroDono(dono), QStringList());

        // Each workstation's day: its start, a save, the next day's start and a save.
        int n = 0;
        for (const auto &[spec, tabela] : estacoes) {
            TestContext t(false);
            for (int dia = 0; dia < 2; ++dia) {
                DbStatus st = inicia(t, spec);
                QVERIFY2(st.ok(), qPrintable(spec + ": " + st.text()));
                st = grava(t.db(), QString("%1").arg(++n, 6, 10, QChar('0')), tabela);
                QVERIFY2(st.ok(), qPrintable(spec + ": " + st.text()));
            }
            if (tabela != u"Frequencia")
                for (const ViewDef &v : Catalogue::instance().views()) {
                    auto r = t.db().select("SELECT count(*) AS n FROM " + v.name);
                    QVERIFY2(r.ok(), qPrintable(spec + ": " + v.name + ": " + r.status.text()));
                }
        }
        QCOMPARE(a.alheios(), alheiosAntes);
        QCOMPARE(a.deOutroDono(dono), QStringList());
    }

    // A schema that belongs to a group, made empty by the administrator: the first
    // member's start builds it, and what it makes is the group's; the other member
    // starts and stores as well, and so does the first again.
    void esquemaDeUmGrupo()
    {
        Academia a;
        a.sqls({"ALTER SCHEMA $s OWNER TO $grupo", "GRANT $grupo TO $m1", "GRANT $grupo TO $m2"});
        int n = 0;
        for (const char *membro : {"m1", "m2", "m1"}) {
            TestContext t(false);
            DbStatus st = inicia(t, a.de(membro));
            QVERIFY2(st.ok(), qPrintable(QString(membro) + ": " + st.text()));
            st = grava(t.db(), QString("%1").arg(++n, 6, 10, QChar('0')));
            QVERIFY2(st.ok(), qPrintable(QString(membro) + ": " + st.text()));
            for (const ViewDef &v : Catalogue::instance().views())
                QVERIFY2(t.db().select("SELECT count(*) AS n FROM " + v.name).ok(), qPrintable(v.name));
        }
        QCOMPARE(naoSaoDe(*a.adm, a.esquema, a.papel("grupo")), QStringList());
        QCOMPARE(coluna(*a.adm, QString("SELECT count(*)::text AS v FROM %1.Aluno").arg(a.esquema)), QStringList{"3"});

        // As an earlier release's first start left it: all the first member's. The
        // other member is told which right it lacks; the first member's next start
        // gives everything to the group, and the other member starts and stores.
        a.sqls({"REASSIGN OWNED BY $grupo TO $m1", "ALTER SCHEMA $s OWNER TO $grupo"});
        {
            TestContext t(false);
            const DbStatus st = inicia(t, a.de("m2"));
            QVERIFY(!st.ok());
            QVERIFY2(st.text().contains(QString("não tem o direito SELECT na tabela \"%1.versaoesquema\"").arg(a.esquema)),
                     qPrintable(st.text()));
        }
        for (const char *membro : {"m1", "m2"}) {
            TestContext t(false);
            DbStatus st = inicia(t, a.de(membro));
            QVERIFY2(st.ok(), qPrintable(QString(membro) + ": " + st.text()));
            st = grava(t.db(), QString("%1").arg(++n, 6, 10, QChar('0')));
            QVERIFY2(st.ok(), qPrintable(QString(membro) + ": " + st.text()));
        }
        QCOMPARE(naoSaoDe(*a.adm, a.esquema, a.papel("grupo")), QStringList());
    }

    // A group-owned schema and a login that may not use it: a member of the group
    // that does not inherit its rights (nor sets its role), or a login of no group;
    // the schema empty, or after the first start of an owner's login (a member that
    // inherits). The start is refused in Portuguese, naming the right (USAGE; on the
    // empty schema CREATE too), the schema and what gives it (the member made to
    // inherit or to set the group's role; the GRANT), never the server's English;
    // nothing is made or changed. What it names mends it.
    void esquemaSemUsoDitoEmPortugues_data()
    {
        QTest::addColumn<bool>("membro");   // a NOINHERIT member of the group; false: a login of no group
        QTest::addColumn<bool>("iniciado"); // after the first start of the owner's login
        QTest::newRow("a member that does not inherit, empty schema") << true << false;
        QTest::newRow("a member that does not inherit, after the owner's first start") << true << true;
        QTest::newRow("a login of no group, empty schema") << false << false;
        QTest::newRow("a login of no group, after the owner's first start") << false << true;
    }
    void esquemaSemUsoDitoEmPortugues()
    {
        QFETCH(bool, membro);
        QFETCH(bool, iniciado);
        Academia a;
        a.sqls({"ALTER SCHEMA $s OWNER TO $grupo", "GRANT $grupo TO $dono", "GRANT $grupo TO $m1",
                "ALTER ROLE $m1 NOINHERIT"});
        if (iniciado) {
            TestContext t(false);
            const DbStatus st = inicia(t, a.de("dono"));
            QVERIFY2(st.ok(), qPrintable(st.text()));
            QVERIFY(grava(t.db(), "000001").ok());
        }
        const QString objetos = QString("SELECT count(*)::text || ' ' || coalesce(string_agg(c.relname || ' ' || "
                                        "pg_get_userbyid(c.relowner) || ' ' || coalesce(c.relacl::text, ''), ',' "
                                        "ORDER BY c.relname), '') AS v FROM pg_class c JOIN pg_namespace n "
                                        "ON n.oid = c.relnamespace WHERE n.nspname = '%1'")
                                    .arg(a.esquema);
        const QStringList antes = coluna(*a.adm, objetos);
        const QStringList alunosAntes = iniciado ? coluna(*a.adm, QString("SELECT Codigo AS v FROM %1.Aluno").arg(a.esquema))
                                                 : QStringList();
        const QString login = a.papel(membro ? "m1" : "m2");
        TestContext t(false);
        DbStatus st = inicia(t, a.de(membro ? "m1" : "m2"));
        QVERIFY(!st.ok());
        const QString direito = iniciado ? QString("o direito USAGE") : QString("os direitos USAGE e CREATE");
        QVERIFY2(st.text().startsWith(QString("O usuário \"%1\" não tem %2 no esquema \"%3\", de que o "
                                              "sistema precisa para %4. Nada foi criado nem alterado. ")
                                          .arg(login, direito, a.esquema,
                                               iniciado ? "usar as suas tabelas, que estão nesse esquema"
                                                        : "criar e atualizar as suas tabelas")),
                 qPrintable(st.text()));
        const QString conserto =
            membro ? QString("ALTER ROLE \"%1\" INHERIT").arg(login)
                   : QString("GRANT %1 ON SCHEMA \"%2\" TO \"%3\"").arg(iniciado ? "USAGE" : "USAGE, CREATE", a.esquema, login);
        QVERIFY2(st.text().contains(conserto), qPrintable(st.text()));
        if (membro)
            QVERIFY2(st.text().contains(QString("O usuário é membro do grupo \"%1\"").arg(a.papel("grupo")))
                         && st.text().contains(QString("ALTER ROLE \"%1\" SET role = \"%2\"").arg(login, a.papel("grupo"))),
                     qPrintable(st.text()));
        for (const char *alheio : {"ERROR", "permission", "42501", "public"})
            QVERIFY2(!st.text().contains(QLatin1String(alheio)), qPrintable(st.text()));
        QCOMPARE(coluna(*a.adm, objetos), antes);
        if (iniciado)
            QCOMPARE(coluna(*a.adm, QString("SELECT Codigo AS v FROM %1.Aluno").arg(a.esquema)), alunosAntes);

        // What it names gives the schema: the start goes on past it (a login of no
        // group is then told of the tables' rights, which the group alone was given).
        sql(*a.adm, conserto);
        st = inicia(t, a.de(membro ? "m1" : "m2"));
        if (membro || !iniciado) {
            QVERIFY2(st.ok(), qPrintable(st.text()));
            QVERIFY2(grava(t.db(), "000002").ok(), qPrintable(login));
        } else {
            QVERIFY(!st.ok());
            QVERIFY2(st.text().contains("não tem o direito SELECT na tabela"), qPrintable(st.text()));
        }
    }

    // A login refused for a right it lacks is told, in Portuguese, which right on
    // which of the program's tables (or sequence), and the GRANT that gives it: at
    // its start, and at a write outside a transaction or inside one.
    void semDireitoDitoEmPortugues_data()
    {
        QTest::addColumn<QString>("tira"); // what the administrator takes from the group
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("dito");  // %1: the schema
        QTest::addColumn<QString>("grant"); // %1: the schema, %2: the login
        QTest::newRow("the start, the version table")
            << "REVOKE SELECT ON $s.VersaoEsquema FROM $grupo" << "inicio"
            << "não tem o direito SELECT na tabela \"%1.versaoesquema\""
            << "GRANT SELECT ON \"%1\".\"versaoesquema\" TO \"%2\"";
        QTest::newRow("a write outside a transaction")
            << "REVOKE INSERT ON $s.Cidade FROM $grupo" << "avulsa"
            << "não tem o direito INSERT na tabela \"%1.cidade\"" << "GRANT INSERT ON \"%1\".\"cidade\" TO \"%2\"";
        QTest::newRow("a key sequence, outside a transaction")
            << "REVOKE ALL ON SEQUENCE $s.cidade_regid_seq FROM $grupo" << "avulsa"
            << "não tem o direito USAGE na sequência \"%1.cidade_regid_seq\""
            << "GRANT USAGE ON SEQUENCE \"%1\".\"cidade_regid_seq\" TO \"%2\"";
        QTest::newRow("a save in a transaction")
            << "REVOKE INSERT ON $s.Cidade FROM $grupo" << "transacao"
            << "não tem algum destes direitos, de que o sistema precisa para esta operação: o direito INSERT e "
               "SELECT na tabela \"%1.cidade\", o direito USAGE na sequência \"%1.cidade_regid_seq\"."
            << "GRANT INSERT, SELECT ON \"%1\".\"cidade\" TO \"%2\"; "
               "GRANT USAGE ON SEQUENCE \"%1\".\"cidade_regid_seq\" TO \"%2\"";
    }
    void semDireitoDitoEmPortugues()
    {
        QFETCH(QString, tira);
        QFETCH(QString, operacao);
        QFETCH(QString, dito);
        QFETCH(QString, grant);
        Academia a;
        {
            TestContext t(false);
            const DbStatus st = inicia(t, a.de("dono"));
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
        a.sqls(kGrupoEscreve);
        a.sqls({tira});
        const QString membro = a.papel("m1");
        TestContext t(false);
        DbStatus st;
        if (operacao == u"inicio") {
            st = inicia(t, a.de("m1"));
        } else {
            st = inicia(t, a.de("m1"));
            QVERIFY2(st.ok(), qPrintable(st.text()));
            st = operacao == u"avulsa" ? t.db().table("Cidade").insert(Row{{"municipio", "Cidade 1"}, {"estado", "SP"}}).status
                                       : grava(t.db(), "1", "Cidade");
        }
        QVERIFY(!st.ok());
        QVERIFY2(st.text().startsWith(QString("O usuário \"%1\" não tem ").arg(membro)), qPrintable(st.text()));
        QVERIFY2(st.text().contains(dito.arg(a.esquema)), qPrintable(st.text()));
        QVERIFY2(st.text().contains(grant.arg(a.esquema, membro)), qPrintable(st.text()));
        QVERIFY2(!st.text().contains("permission") && !st.text().contains("ERROR"), qPrintable(st.text()));
        QCOMPARE(coluna(*a.adm, QString("SELECT count(*)::text AS v FROM %1.Cidade").arg(a.esquema)), QStringList{"0"});
        // The GRANTs it names mend it.
        for (const QString &c : grant.arg(a.esquema, membro).split("; "))
            sql(*a.adm, c);
        st = inicia(t, a.de("m1"));
        QVERIFY2(st.ok(), qPrintable(st.text()));
        if (operacao != u"inicio") {
            st = grava(t.db(), "1", "Cidade");
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
    }

    // The previous release's upgrade run by the superuser made the views again as the
    // superuser's, giving the owner's login nothing on them: the superuser's start of
    // this release (on the current schema, or upgrading it) leaves every view readable
    // by every login that reads its tables, the owner's among them.
    void visoesLidasDepoisDoConserto_data()
    {
        QTest::addColumn<bool>("atualiza");
        QTest::newRow("a start on the current schema") << false;
        QTest::newRow("an upgrade") << true;
    }
    void visoesLidasDepoisDoConserto()
    {
        QFETCH(bool, atualiza);
        Academia a;
        {
            TestContext t(false);
            const DbStatus st = inicia(t, a.de("dono"));
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
        const QString super = QUrlQuery(QUrl(a.superusuario)).queryItemValue("user");
        for (const ViewDef &v : Catalogue::instance().views())
            a.sqls({"ALTER VIEW $s." + v.name + " OWNER TO " + super});
        if (atualiza)
            a.sqls({"UPDATE $s.AssinaturaEsquema SET Assinatura = 'versão anterior'"});
        auto dono = abre(a.de("dono"));
        QVERIFY(!dono->select("SELECT count(*) AS n FROM AlunoSituacao").ok());
        {
            TestContext t(false);
            const DbStatus st = inicia(t, a.superusuario);
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
        for (const ViewDef &v : Catalogue::instance().views()) {
            auto r = dono->select("SELECT count(*) AS n FROM " + v.name);
            QVERIFY2(r.ok(), qPrintable(v.name + ": " + r.status.text()));
        }
        // And they are the owner's of the program's other objects again.
        QCOMPARE(a.deOutroDono(a.papel("dono")), QStringList());
    }

    // The rights missing are looked for only when something they depend on changed
    // since they were last found complete: not at a start after nothing changed, again
    // after a grant changed (and what it took is given back), and never by a login
    // that may give nothing.
    void conferidosSoQuandoAlgoMuda()
    {
        Academia a;
        {
            TestContext t(false);
            const DbStatus st = inicia(t, a.de("dono"));
            QVERIFY2(st.ok(), qPrintable(st.text()));
        }
        a.sqls(kGrupoEscreve);
        const auto partida = [&](const char *papel) {
            Registro registro;
            TestContext t(false);
            const DbStatus st = inicia(t, a.de(papel));
            if (!st.ok())
                QTest::qFail(qPrintable(st.text()), __FILE__, __LINE__);
            return registro.verificacoes();
        };
        QVERIFY(partida("dono") > 0); // the grants changed since the upgrade
        QCOMPARE(partida("dono"), 0);
        QCOMPARE(partida("m1"), 0);
        const QStringList visao{"SELECT"};
        a.sqls({"REVOKE ALL ON $s.AlunoSituacao FROM $grupo"});
        QCOMPARE(partida("m1"), 0);
        QCOMPARE(direitos(*a.adm, a.esquema, "alunosituacao", a.papel("grupo")), QStringList());
        QVERIFY(partida("dono") > 0);
        QCOMPARE(direitos(*a.adm, a.esquema, "alunosituacao", a.papel("grupo")), visao);
        QCOMPARE(partida("dono"), 0);
        const QStringList marca{"DELETE", "INSERT", "SELECT", "UPDATE"};
        a.sqls({"REVOKE ALL ON $s.GravacaoMarca FROM $grupo"});
        QVERIFY(partida("dono") > 0);
        QCOMPARE(direitos(*a.adm, a.esquema, "gravacaomarca", a.papel("grupo")), marca);
        QCOMPARE(partida("dono"), 0);
        // A login writing by a grant of its own, that held the marks' rights through
        // its group, leaves the group: checked again, the rights given to it.
        a.sqls({"GRANT INSERT ON $s.Cidade TO $m2"});
        QVERIFY(partida("dono") > 0);
        QCOMPARE(partida("dono"), 0);
        a.sqls({"REVOKE $grupo FROM $m2"});
        QVERIFY(partida("dono") > 0);
        QCOMPARE(direitos(*a.adm, a.esquema, "gravacaomarca", a.papel("m2")), marca);
        QCOMPARE(partida("dono"), 0);
        // A membership of roles that hold nothing here (another program's, another
        // test's at the same time on the same server) is not this schema's concern.
        a.sqls({"GRANT $grupo TO $outro"});
        QCOMPARE(partida("dono"), 0);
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
