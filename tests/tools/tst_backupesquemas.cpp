// Backups and restores of PostgreSQL schemas as a gym's server may hold them: names
// that need quotes, a backup taken to another schema, a user that owns its schema
// without the right to create schemas, a database not in UTF8.
#include "support/TestContext.h"
#include "support/ColunaDeTexto.h"
#include "core/Inicializacao.h"
#include "tools/backup/CopiaSeguranca.h"
#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

QString base() { return qEnvironmentVariable("KELMO_TEST_PG"); }

// The test server's address with `usuario` in place of its user (when given) and
// `banco` in place of its database (when given), naming `esquema` as written.
QString endereco(const QString &esquema, const QString &usuario = {}, const QString &banco = {})
{
    QUrl url(base());
    QUrlQuery q(url);
    if (!usuario.isEmpty()) {
        q.removeAllQueryItems("user");
        q.addQueryItem("user", usuario);
    }
    if (!banco.isEmpty())
        url.setPath('/' + banco);
    url.setQuery(q);
    QString s = url.toString();
    if (!esquema.isEmpty())
        s += (s.contains('?') ? "&schema=" : "?schema=") + esquema;
    return s;
}

// A name of this run, for what the server shares between test programs.
QString daRodada(const QString &prefixo)
{
    static int n = 0;
    return QString("%1%2_%3").arg(prefixo).arg(QCoreApplication::applicationPid()).arg(++n);
}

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

void dropEsquema(const QString &guardado)
{
    auto adm = Database::open(base());
    if (adm.ok())
        adm.value->exec("DROP SCHEMA IF EXISTS " + Database::quoteIdentifier(guardado) + " CASCADE");
}

// The start on the address `spec`: through Servidor.ini when the address fits its
// 79 characters, or else the connection and the schema work the start makes.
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

void gravaAluno(Database &db, const QString &codigo, const QString &nome)
{
    auto alterados = db.exec("UPDATE Aluno SET Nome = ? WHERE Codigo = ?", {Value(nome), Value(codigo)});
    QVERIFY2(alterados.ok(), qPrintable(alterados.status.text()));
    if (alterados.value == 0) {
        auto r = db.table("Aluno").insert(Row{{"Codigo", codigo}, {"Nome", nome}});
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
    }
}

QStringList alunos(Database &db)
{
    return coluna(db, "SELECT Codigo || ' ' || Nome AS v FROM Aluno ORDER BY Codigo");
}

// Backs the open database up, changes a member and adds another, and restores the
// backup as the restore does once it has the database to itself: the result.
ResultadoCopia backupMudaRestaura(TestContext &t, const QString &zip)
{
    ResultadoCopia c = gravaBackup(t.db(), zip);
    if (!c.ok)
        return c;
    gravaAluno(t.db(), "000001", "Depois do BackUp");
    gravaAluno(t.db(), "000002", "Só depois");
    QTemporaryDir trabalho;
    QString dump;
    c = confereBackup(t.db(), zip, trabalho.path(), &dump);
    if (!c.ok)
        return c;
    return aplicaDump(t.db(), dump);
}

// The schema `esquema` of the test database, when it is there, and what it holds.
QStringList doEsquema(Database &adm, const QString &esquema)
{
    return coluna(adm,
                  "WITH n AS (SELECT oid, nspname FROM pg_namespace WHERE nspname = ?) "
                  "SELECT 'schema ' || nspname AS v FROM n "
                  "UNION ALL SELECT 'relation ' || relname FROM pg_class, n WHERE relnamespace = n.oid "
                  "UNION ALL SELECT 'function ' || proname FROM pg_proc, n WHERE pronamespace = n.oid "
                  "UNION ALL SELECT 'collation ' || collname FROM pg_collation, n WHERE collnamespace = n.oid "
                  "ORDER BY 1",
                  {Value(esquema)});
}

// What the server holds of the program's under a name: schemas, collations, functions
// and version tables of the database `banco`.
QStringList rastros(const QString &banco)
{
    auto db = abre(endereco({}, {}, banco));
    return coluna(*db,
                  "SELECT 'schema ' || nspname AS v FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                  "AND nspname NOT IN ('public', 'information_schema') "
                  "UNION ALL SELECT 'collation ' || collname FROM pg_collation WHERE collname = 'ptbr' "
                  "UNION ALL SELECT 'function ' || proname FROM pg_proc WHERE proname = 'ptbr_fold' "
                  "UNION ALL SELECT 'table ' || relname FROM pg_class WHERE relname IN ('versaoesquema', 'aluno') "
                  "ORDER BY 1");
}

// A schema and a login role of this run, both dropped at the end (with what the
// role owns), from the administrator's connection `adm`.
struct UsuarioDaRodada {
    UsuarioDaRodada(const char *prefixoEsquema)
        : esquema(daRodada(prefixoEsquema)), usuario(daRodada("usuario_")), adm(abre(base())),
          e(Database::quoteIdentifier(esquema)), u(Database::quoteIdentifier(usuario))
    {
        sql(*adm, "CREATE ROLE " + u + " LOGIN");
    }
    ~UsuarioDaRodada()
    {
        adm->exec("DROP SCHEMA IF EXISTS " + e + " CASCADE");
        adm->exec("DROP OWNED BY " + u);
        adm->exec("DROP ROLE IF EXISTS " + u);
    }
    const QString esquema, usuario;
    std::unique_ptr<Database> adm;
    const QString e, u; // quoted
};

} // namespace

class TstBackupEsquemas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void nomesComAspas_data();
    void nomesComAspas();
    void nomeRecusadoNaInicializacao_data();
    void nomeRecusadoNaInicializacao();
    void backupDeOutroEsquema();
    void alheioDependenteConselhoFunciona();
    void direitosDoUsuario_data();
    void direitosDoUsuario();
    void backupSemDireitoDeLer();
    void codificacaoNaoUtf8_data();
    void codificacaoNaoUtf8();
};

void TstBackupEsquemas::init()
{
    if (!onPostgres())
        QSKIP("schemas, roles and encodings are PostgreSQL's");
}

// ---------------------------------------------------------------- names that need quotes

void TstBackupEsquemas::nomesComAspas_data()
{
    QTest::addColumn<QString>("escrito");  // in the address
    QTest::addColumn<QString>("guardado"); // as the server stores it
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QTest::newRow("a hyphen") << "academia-norte-" + pid << "academia-norte-" + pid;
    QTest::newRow("accented letters") << "unidade_são_josé_" + pid << "unidade_são_josé_" + pid;
    QTest::newRow("a digit first") << "1academia_" + pid << "1academia_" + pid;
    QTest::newRow("a blank") << "academia norte " + pid << "academia norte " + pid;
    QTest::newRow("capital letters") << "Academia_Norte_" + pid << "academia_norte_" + pid;
    QTest::newRow("a quote mark") << "academia\"norte_" + pid << "academia\"norte_" + pid;
    QString longo = "unidade são josé " + pid + ' ';
    while (longo.toUtf8().size() < 63)
        longo += 'x';
    if (longo.toUtf8().size() != 63)
        qFatal("the long name has %d bytes", int(longo.toUtf8().size()));
    QTest::newRow("63 bytes") << longo << longo;
}

// Each name the address accepts goes through the start, a backup and its restore:
// the member comes back as backed up.
void TstBackupEsquemas::nomesComAspas()
{
    QFETCH(QString, escrito);
    QFETCH(QString, guardado);
    const auto limpa = qScopeGuard([&] { dropEsquema(guardado); });
    TestContext t(false);
    const QString spec = endereco(escrito);
    DbStatus st = inicia(t, spec);
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QCOMPARE(t.db().schemaName(), guardado);
    gravaAluno(t.db(), "000001", "Ana Antes");
    QTemporaryDir d;
    const ResultadoCopia r = backupMudaRestaura(t, d.filePath("copia.zip"));
    QVERIFY2(r.ok, qPrintable(r.erro));
    auto depois = abre(spec);
    QCOMPARE(alunos(*depois), QStringList{"000001 Ana Antes"});
    // The restored schema starts again and takes new members.
    QVERIFY(inicia(t, spec).ok());
    gravaAluno(t.db(), "000003", "Nova");
    QCOMPARE(alunos(t.db()), (QStringList{"000001 Ana Antes", "000003 Nova"}));
}

void TstBackupEsquemas::nomeRecusadoNaInicializacao_data()
{
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("motivo");
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QTest::newRow("reserved to the server") << "pg_academia_" + pid << "começa com \"pg_\"";
    QTest::newRow("reserved, in capitals") << "PG_Academia_" + pid << "começa com \"pg_\"";
}

// A name that the server would not take, or that the backup could not name, is
// refused at the start, by name, before anything is made.
void TstBackupEsquemas::nomeRecusadoNaInicializacao()
{
    QFETCH(QString, escrito);
    QFETCH(QString, motivo);
    const auto limpa = qScopeGuard([&] { dropEsquema(Database::foldIdentifier(escrito)); });
    TestContext t(false);
    const DbStatus st = inicia(t, endereco(escrito));
    QVERIFY(!st.ok());
    const QString guardado = Database::foldIdentifier(escrito);
    QVERIFY2(st.text().startsWith("O nome do esquema \"" + guardado + "\" no valor de PathName"), qPrintable(st.text()));
    QVERIFY2(st.text().contains(motivo), qPrintable(st.text()));
    QVERIFY(!t.ctx.db);
    auto adm = abre(base());
    QCOMPARE(coluna(*adm, "SELECT nspname AS v FROM pg_namespace WHERE nspname = ?", {Value(guardado)}), QStringList());
}

// ---------------------------------------------------------------- another schema

// A backup of one schema restored where the address names another is refused
// before anything changes, naming both schemas; with the address set to the
// backup's schema, as the message says, the restore goes through (here on a
// server that has lost that schema: the start makes it again).
void TstBackupEsquemas::backupDeOutroEsquema()
{
    const QString antiga = daRodada("academia_antiga_"), nova = daRodada("academia_nova_");
    const auto limpa = qScopeGuard([&] {
        dropEsquema(antiga);
        dropEsquema(nova);
    });
    QTemporaryDir d;
    const QString zip = d.filePath("copia.zip");
    {
        TestContext t(false);
        QVERIFY(inicia(t, endereco(antiga)).ok());
        gravaAluno(t.db(), "000001", "Ana Antes");
        const ResultadoCopia c = gravaBackup(t.db(), zip);
        QVERIFY2(c.ok, qPrintable(c.erro));
    }
    dropEsquema(antiga);
    TestContext t(false);
    QVERIFY(inicia(t, endereco(nova)).ok());
    gravaAluno(t.db(), "000009", "Da nova");
    QTemporaryDir trabalho;
    QString dump;
    const ResultadoCopia r = confereBackup(t.db(), zip, trabalho.path(), &dump);
    QVERIFY(!r.ok);
    QCOMPARE(r.erro, QString("O BackUp 'copia.zip' foi feito no esquema \"%1\", e o endereço do banco de dados indica "
                             "o esquema \"%2\". Um BackUp só pode ser restaurado no esquema em que foi feito: indique "
                             "no endereço (PathName na seção [DataBase] do arquivo Servidor.ini) o esquema do BackUp, "
                             "com schema=%1, e repita a restauração.")
                         .arg(antiga, nova));
    QVERIFY(dump.isEmpty());
    QCOMPARE(QDir(trabalho.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(alunos(t.db()), QStringList{"000009 Da nova"});
    // As the message says.
    QVERIFY(inicia(t, endereco(antiga)).ok());
    const ResultadoCopia conferido = confereBackup(t.db(), zip, trabalho.path(), &dump);
    QVERIFY2(conferido.ok, qPrintable(conferido.erro));
    const ResultadoCopia a = aplicaDump(t.db(), dump);
    QVERIFY2(a.ok, qPrintable(a.erro));
    QCOMPARE(alunos(*abre(endereco(antiga))), QStringList{"000001 Ana Antes"});
    QCOMPARE(alunos(*abre(endereco(nova))), QStringList{"000009 Da nova"});
}

// Another application's view over the members refuses the restore; what the
// message advises (remove it, restore, make it again) works.
void TstBackupEsquemas::alheioDependenteConselhoFunciona()
{
    const QString esquema = daRodada("academia_alheia_");
    const auto limpa = qScopeGuard([&] { dropEsquema(esquema); });
    TestContext t(false);
    QVERIFY(inicia(t, endereco(esquema)).ok());
    gravaAluno(t.db(), "000001", "Ana Antes");
    QTemporaryDir d;
    const QString zip = d.filePath("copia.zip");
    QVERIFY(gravaBackup(t.db(), zip).ok);
    gravaAluno(t.db(), "000001", "Depois do BackUp");
    const QString visao = "CREATE VIEW nomes_alheios AS SELECT Nome FROM Aluno";
    sql(t.db(), visao);
    QTemporaryDir trabalho;
    QString dump;
    QVERIFY(confereBackup(t.db(), zip, trabalho.path(), &dump).ok);
    ResultadoCopia a = aplicaDump(t.db(), dump);
    QVERIFY(!a.ok);
    QVERIFY2(a.erro.contains("nomes_alheios"), qPrintable(a.erro));
    QVERIFY2(a.erro.endsWith("Remova esse objeto, repita a restauração e depois crie-o de novo, se ainda for preciso."),
             qPrintable(a.erro));
    QCOMPARE(alunos(t.db()), QStringList{"000001 Depois do BackUp"});
    sql(t.db(), "DROP VIEW nomes_alheios");
    a = aplicaDump(t.db(), dump);
    QVERIFY2(a.ok, qPrintable(a.erro));
    auto depois = abre(endereco(esquema));
    sql(*depois, visao);
    QCOMPARE(coluna(*depois, "SELECT Nome AS v FROM nomes_alheios"), QStringList{"Ana Antes"});
}

// ---------------------------------------------------------------- the user's rights

void TstBackupEsquemas::direitosDoUsuario_data()
{
    // %1: the schema, %2: the user, both quoted; run by the server's administrator
    // (after it has built the schema, with `doAdministrador`).
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<bool>("doAdministrador");
    // The refusals of the start, of a restore and of a new version's schema work;
    // "" where it goes through.
    QTest::addColumn<QString>("recusaInicio");
    QTest::addColumn<QString>("recusaRestauracao");
    QTest::addColumn<QString>("recusaObra");
    const QStringList leituraEEscrita{"GRANT ALL ON ALL TABLES IN SCHEMA %1 TO %2",
                                      "GRANT ALL ON ALL SEQUENCES IN SCHEMA %1 TO %2"};
    QTest::newRow("the owner of its schema")
        << QStringList{"CREATE SCHEMA %1 AUTHORIZATION %2"} << false << QString() << QString() << QString();
    QTest::newRow("USAGE and CREATE on the schema")
        << QStringList{"CREATE SCHEMA %1", "GRANT USAGE, CREATE ON SCHEMA %1 TO %2"} << false << QString() << QString()
        << QString();
    QTest::newRow("no schema and no right to create one")
        << QStringList{} << false << "não tem o direito de criar esquemas nele (CREATE no banco de dados)" << QString()
        << QString();
    QTest::newRow("USAGE alone on an empty schema")
        << QStringList{"CREATE SCHEMA %1", "GRANT USAGE ON SCHEMA %1 TO %2"} << false
        << "não tem o direito CREATE no esquema" << QString() << QString();
    QTest::newRow("the program's objects owned by another user")
        << QStringList{"GRANT USAGE, CREATE ON SCHEMA %1 TO %2"} + leituraEEscrita << true << QString()
        << "pertencem ao usuário \"kelmo\", e só o dono pode substituí-los"
        << "pertencem ao usuário \"kelmo\", e só o dono pode alterá-los";
    QTest::newRow("USAGE alone on a schema built by another user")
        << QStringList{"GRANT USAGE ON SCHEMA %1 TO %2"} + leituraEEscrita << true << QString()
        << "não tem o direito CREATE no esquema"
        << "pertencem ao usuário \"kelmo\", e só o dono pode alterá-los. Inicie o sistema com o usuário \"kelmo\"";
}

// A user without the right to create schemas in the database starts, takes a new
// version's schema work, backs up and restores in a schema it owns or may create
// in; where a right is really missing, the start or the restore is refused before
// any change, naming the right or the owner.
void TstBackupEsquemas::direitosDoUsuario()
{
    QFETCH(QStringList, preparo);
    QFETCH(bool, doAdministrador);
    QFETCH(QString, recusaInicio);
    QFETCH(QString, recusaRestauracao);
    QFETCH(QString, recusaObra);
    const UsuarioDaRodada rodada("academia_direitos_");
    const QString &esquema = rodada.esquema, &usuario = rodada.usuario, &e = rodada.e, &u = rodada.u;
    Database *adm = rodada.adm.get();
    const QString doUsuario = endereco(esquema, usuario);
    QTemporaryDir d;
    const QString zip = d.filePath("copia.zip");
    if (doAdministrador) {
        TestContext a(false);
        QVERIFY(inicia(a, endereco(esquema)).ok());
        gravaAluno(a.db(), "000001", "Ana Antes");
        QVERIFY(gravaBackup(a.db(), zip).ok);
    }
    for (const QString &p : preparo)
        sql(*adm, QString(p).replace("%1", e).replace("%2", u));
    const QStringList antes = doEsquema(*adm, esquema);
    // Each refusal names the user and the schema, and leaves everything as it was.
    const auto recusado = [&](const QString &texto, const QString &trecho) {
        QVERIFY2(texto.contains(trecho), qPrintable(texto));
        QVERIFY2(texto.contains('"' + usuario + '"') && texto.contains(esquema), qPrintable(texto));
        QCOMPARE(doEsquema(*adm, esquema), antes);
    };

    TestContext t(false);
    DbStatus st = inicia(t, doUsuario);
    if (!recusaInicio.isEmpty()) {
        QVERIFY(!st.ok());
        recusado(st.text(), recusaInicio);
        return;
    }
    QVERIFY2(st.ok(), qPrintable(st.text()));
    if (!doAdministrador) {
        gravaAluno(t.db(), "000001", "Ana Antes");
        QVERIFY(gravaBackup(t.db(), zip).ok);
    }
    gravaAluno(t.db(), "000001", "Depois do BackUp");
    QTemporaryDir trabalho;
    QString dump;
    QVERIFY(confereBackup(t.db(), zip, trabalho.path(), &dump).ok);
    const ResultadoCopia r = aplicaDump(t.db(), dump);
    if (recusaRestauracao.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(alunos(*abre(doUsuario)), QStringList{"000001 Ana Antes"});
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.erro.startsWith("A restauração foi recusada e nada foi alterado: "), qPrintable(r.erro));
        recusado(r.erro, recusaRestauracao);
        QCOMPARE(alunos(t.db()), QStringList{"000001 Depois do BackUp"});
    }
    // A new version's schema work, by the same user.
    sql(*adm, QString("UPDATE %1.AssinaturaEsquema SET Assinatura = 'versão anterior'").arg(e));
    if (recusaObra.isEmpty()) {
        sql(*adm, QString("DROP VIEW %1.AlunoSituacao").arg(e));
        st = inicia(t, doUsuario);
        QVERIFY2(st.ok(), qPrintable(st.text()));
        QCOMPARE(t.db().storedSchemaFingerprint(), t.db().schemaFingerprint());
        QVERIFY(t.db().select("SELECT * FROM AlunoSituacao").ok());
    } else {
        const QStringList mudado = doEsquema(*adm, esquema);
        st = inicia(t, doUsuario);
        QVERIFY(!st.ok());
        QVERIFY2(st.text().contains(recusaObra), qPrintable(st.text()));
        QVERIFY2(st.text().contains('"' + usuario + '"') && st.text().contains(esquema), qPrintable(st.text()));
        QCOMPARE(doEsquema(*adm, esquema), mudado);
        QCOMPARE(coluna(*adm, QString("SELECT Assinatura AS v FROM %1.AssinaturaEsquema").arg(e)),
                 QStringList{"versão anterior"});
    }
}

// A table of the schema that the user may not read (another application's, say)
// refuses the backup by name and the right, leaving no archive; given the right,
// the backup is made.
void TstBackupEsquemas::backupSemDireitoDeLer()
{
    const UsuarioDaRodada rodada("academia_leitura_");
    const QString &esquema = rodada.esquema, &usuario = rodada.usuario, &e = rodada.e, &u = rodada.u;
    Database *adm = rodada.adm.get();
    sql(*adm, QString("CREATE SCHEMA %1 AUTHORIZATION %2").arg(e, u));
    TestContext t(false);
    QVERIFY(inicia(t, endereco(esquema, usuario)).ok());
    sql(*adm, QString("CREATE TABLE %1.outra_aplicacao (Id INTEGER)").arg(e));
    QTemporaryDir d;
    const QString zip = d.filePath("copia.zip");
    ResultadoCopia c = gravaBackup(t.db(), zip);
    QVERIFY(!c.ok);
    QCOMPARE(c.erro, QString("O BackUp não foi feito: o usuário \"%1\" não tem o direito de ler (SELECT) a tabela "
                             "\"%2.outra_aplicacao\", que o esquema \"%2\" contém e o BackUp copia inteiro. Peça ao "
                             "administrador do servidor que conceda esse direito (GRANT SELECT) ao usuário \"%1\", ou "
                             "faça o BackUp com o usuário dono desses objetos.")
                         .arg(usuario, esquema));
    QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    sql(*adm, QString("GRANT SELECT ON %1.outra_aplicacao TO %2").arg(e, u));
    c = gravaBackup(t.db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
}

// ---------------------------------------------------------------- the database's encoding

void TstBackupEsquemas::codificacaoNaoUtf8_data()
{
    QTest::addColumn<QString>("codificacao");
    QTest::addColumn<bool>("comEsquema");
    QTest::newRow("SQL_ASCII, a schema named") << "SQL_ASCII" << true;
    QTest::newRow("SQL_ASCII, no schema named") << "SQL_ASCII" << false;
    QTest::newRow("LATIN1") << "LATIN1" << true;
    QTest::newRow("WIN1252") << "WIN1252" << true;
}

// A database whose encoding is not UTF8 is refused before anything is made in it,
// naming its encoding.
void TstBackupEsquemas::codificacaoNaoUtf8()
{
    QFETCH(QString, codificacao);
    QFETCH(bool, comEsquema);
    const QString banco = daRodada("kelmo_codificacao_");
    auto adm = abre(base());
    sql(*adm, QString("CREATE DATABASE %1 TEMPLATE template0 ENCODING '%2' LC_COLLATE 'C' LC_CTYPE 'C'")
                  .arg(Database::quoteIdentifier(banco), codificacao));
    const auto limpa = qScopeGuard([&] { adm->exec("DROP DATABASE IF EXISTS " + Database::quoteIdentifier(banco) + " WITH (FORCE)"); });
    const QStringList antes = rastros(banco);
    {
        const QString spec = endereco(comEsquema ? daRodada("academia_") : QString(), {}, banco);
        auto db = abre(spec);
        const DbStatus st = db->migrate();
        QVERIFY(!st.ok());
        QCOMPARE(st.text(), QString("O banco de dados \"%1\" usa a codificação %2, e o sistema só funciona num banco de "
                                    "dados com a codificação UTF8. Nada foi criado nele. Crie um banco de dados com a "
                                    "codificação UTF8 (ENCODING 'UTF8') e indique-o no endereço do banco de dados.")
                                .arg(banco, codificacao));
    }
    QCOMPARE(rastros(banco), antes);
}

QTEST_GUILESS_MAIN(TstBackupEsquemas)
#include "tst_backupesquemas.moc"
