// The schema work of a start: serialised between workstations, skipped when the
// schema is current, refused on a newer schema, and the schema's name taken as a
// name, never as SQL.
#include "support/TestContext.h"
#include "support/ObjetosEsquema.h"
#include "data/AberturaAdiantada.h"
#include "data/Database.h"
#include "data/OpcoesConexao.h"
#include <QUrlQuery>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <latch>
#include <thread>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// A second workstation starting on the same database.
std::unique_ptr<Database> outraEstacao(const QString &spec)
{
    auto r = Database::open(spec);
    if (!r.ok())
        qFatal("open failed: %s", qPrintable(r.status.text()));
    return std::move(r.value);
}

bool temIndice(Database &db, const QString &nome)
{
    auto r = db.isSQLite()
        ? db.selectOne("SELECT count(*) AS n FROM sqlite_master WHERE type = 'index' AND name = ?", {nome},
                       {{"n", ColType::Long}})
        : db.selectOne("SELECT count(*) AS n FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?",
                       {nome}, {{"n", ColType::Long}});
    return r.ok() && r.value && r.value->integer("n") == 1;
}

void desatualiza(Database &db)
{
    QVERIFY(db.exec("DELETE FROM AssinaturaEsquema").ok());
}

// What the schema work could write: the version, the fingerprint, every object of
// the schema with its definition (the fold functions' on PostgreSQL) and a row.
QStringList retrato(Database &db)
{
    QStringList out = objetosDoEsquema(db, true);
    auto aluno = db.select("SELECT Codigo, Nome, Celular FROM Aluno ORDER BY Codigo");
    if (!aluno.ok())
        QTest::qFail(qPrintable("cannot read the members: " + aluno.status.text()), __FILE__, __LINE__);
    for (const Row &row : std::as_const(aluno.value))
        out << "aluno " + row.text("Codigo") + ' ' + row.text("Nome") + ' ' + row.text("Celular");
    return out << QString("versao %1").arg(db.storedSchemaVersion()) << "assinatura " + db.storedSchemaFingerprint();
}
}

class TstEsquema : public QObject {
    Q_OBJECT
private slots:
    void twoWorkstationsStartAtOnce_data();
    void twoWorkstationsStartAtOnce();
    void currentSchemaIsLeftAlone();
    void openingAheadChecksTheSchemaWithTheFingerprintMadeBeside();
    void textColumnsCompareWithoutCase();
    void newerSchemaVersionIsRefused();
    void olderProgramIsRefusedWithNothingWritten();
    void connectionWaitsForABoundedTime();
    void connectionOptions_data();
    void connectionOptions();
    void schemaNameIsFoldedAndQuoted_data();
    void schemaNameIsFoldedAndQuoted();
    // Changes the catalogue of this program: keep it last.
    void skippedVersionStillBuildsWhatTheCatalogueAdds_data();
    void skippedVersionStillBuildsWhatTheCatalogueAdds();
};

void TstEsquema::twoWorkstationsStartAtOnce_data()
{
    // Rounds: on a new database the race hit every round before the lock; on one
    // out of date, about one round in twelve.
    QTest::addColumn<bool>("novo");
    QTest::addColumn<int>("rodadas");
    QTest::newRow("new database") << true << 4;
    QTest::newRow("schema out of date") << false << 24;
}

void TstEsquema::twoWorkstationsStartAtOnce()
{
    QFETCH(bool, novo);
    QFETCH(int, rodadas);
    if (!onPostgres())
        rodadas = 4; // one file: BEGIN IMMEDIATE has always kept the second writer out
    QTemporaryDir dir;
    QString esquema;
    QString spec = freshDatabaseSpec(dir.path(), &esquema);
    auto limpa = qScopeGuard([&] { dropSchema(esquema); });
    if (!novo)
        QVERIFY(outraEstacao(spec)->migrate().ok());
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        if (novo && rodada > 0) {
            dropSchema(esquema);
            QFile::remove(spec);
            spec = freshDatabaseSpec(dir.path(), &esquema);
        }
        if (!novo)
            desatualiza(*outraEstacao(spec));
        // Each workstation its own connection in its own thread, both let go at once.
        std::latch largada(2);
        QString erro[2];
        auto estacao = [&](int i) {
            largada.arrive_and_wait();
            auto db = Database::open(spec);
            DbStatus st = db.ok() ? db.value->migrate() : db.status;
            if (!st.ok())
                erro[i] = st.text();
        };
        std::thread a(estacao, 0), b(estacao, 1);
        a.join();
        b.join();
        QVERIFY2(erro[0].isEmpty(), qPrintable(QString("round %1: %2").arg(rodada).arg(erro[0])));
        QVERIFY2(erro[1].isEmpty(), qPrintable(QString("round %1: %2").arg(rodada).arg(erro[1])));
        auto db = outraEstacao(spec);
        QCOMPARE(db->storedSchemaVersion(), Catalogue::instance().schemaVersion());
        QCOMPARE(db->storedSchemaFingerprint(), db->schemaFingerprint());
        QVERIFY(db->table("Usuario").insert(Row{{"Nome", QString("Ana %1").arg(rodada)}}).ok());
    }
}

// Every text column of the catalogue but the search keys is declared with the
// text collation, so that its seeks, joins and unique indexes ignore letter case:
// COLLATE PTBR on SQLite, the ICU collation ptbr on PostgreSQL.
void TstEsquema::textColumnsCompareWithoutCase()
{
    TestContext t;
    Database &db = t.db();
    QHash<QString, QString> colacao; // "table.column" -> collation, as the engine stores it
    if (db.isSQLite()) {
        auto r = db.select("SELECT name, sql FROM sqlite_master WHERE type = 'table'", {},
                           {{"name", ColType::Text}, {"sql", ColType::Text}});
        QVERIFY(r.ok());
        const QRegularExpression coluna(QStringLiteral("[(,]\\s*\"?(\\w+)\"?\\s+TEXT(?:\\s+COLLATE\\s+(\\w+))?"),
                                        QRegularExpression::CaseInsensitiveOption);
        for (const Row &x : std::as_const(r.value)) {
            auto it = coluna.globalMatch(x.text("sql"));
            while (it.hasNext()) {
                const auto m = it.next();
                colacao.insert((x.text("name") + u'.' + m.captured(1)).toLower(), m.captured(2).toLower());
            }
        }
    } else {
        auto r = db.select("SELECT table_name AS t, column_name AS c, collation_name AS k FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND data_type = 'text'",
                           {}, {{"t", ColType::Text}, {"c", ColType::Text}, {"k", ColType::Text}});
        QVERIFY(r.ok());
        for (const Row &x : std::as_const(r.value))
            colacao.insert((x.text("t") + u'.' + x.text("c")).toLower(), x.text("k").toLower());
    }
    int vistas = 0;
    for (const TableDef &tabela : Catalogue::instance().tables())
        for (const Column &c : tabela.columns) {
            if (c.type != ColType::Text && c.type != ColType::Memo)
                continue;
            const QString nome = (tabela.name + u'.' + c.name).toLower();
            QVERIFY2(colacao.contains(nome), qPrintable(nome));
            const QString esperada = c.key != KeyKind::None ? (db.isSQLite() ? "binary" : "c") : "ptbr";
            QVERIFY2(colacao.value(nome) == esperada, qPrintable(nome + ": " + colacao.value(nome)));
            ++vistas;
        }
    QVERIFY(vistas > 100);
}

void TstEsquema::currentSchemaIsLeftAlone()
{
    TestContext t;
    QCOMPARE(t.db().storedSchemaFingerprint(), t.db().schemaFingerprint());
    QVERIFY(temIndice(t.db(), "ix_usuario_usuario2"));
    QVERIFY(t.db().exec("DROP INDEX ix_usuario_usuario2").ok());
    // A start on a current schema sends no schema statement: what it would have
    // created stays missing.
    auto outra = outraEstacao(t.dbSpec);
    QVERIFY(outra->migrate().ok());
    QVERIFY(!temIndice(t.db(), "ix_usuario_usuario2"));
    // Once the fingerprint differs, the work runs.
    desatualiza(t.db());
    auto terceira = outraEstacao(t.dbSpec);
    QVERIFY(terceira->migrate().ok());
    QVERIFY(temIndice(t.db(), "ix_usuario_usuario2"));
    if (onPostgres()) // the longer wait for the schema lock ends with it
        QCOMPARE(terceira->selectOne("SELECT current_setting('lock_timeout') AS t").value->text("t"), QString("2s"));
    QCOMPARE(t.db().storedSchemaFingerprint(), t.db().schemaFingerprint());
}

// The opening ahead computes the fingerprint apart from its connection (beside it)
// and hands it to the schema check: the same fingerprint the connection would make,
// so a current schema is left alone and an outdated one is brought up to date.
void TstEsquema::openingAheadChecksTheSchemaWithTheFingerprintMadeBeside()
{
    TestContext t;
    const Database::Engine outro = t.db().isSQLite() ? Database::Engine::PostgreSQL : Database::Engine::SQLite;
    QCOMPARE(Database::schemaFingerprint(t.db().engine()), t.db().schemaFingerprint());
    QVERIFY(Database::schemaFingerprint(outro) != t.db().schemaFingerprint());
    QVERIFY(t.db().exec("DROP INDEX ix_usuario_usuario2").ok());
    {
        AberturaAdiantada::Aberta a = AberturaAdiantada::abre(t.dbSpec);
        QVERIFY2(a.banco.ok(), qPrintable(a.banco.status.text()));
        QVERIFY2(a.esquema.ok(), qPrintable(a.esquema.text()));
        QVERIFY(a.ocupado == Database::SchemaBusy::No);
        if (onPostgres()) { // the connection's settings, sent together, all hold
            auto r = a.banco.value->selectOne("SELECT current_setting('lock_timeout') AS t, "
                                              "current_setting('client_min_messages') AS m, current_schema() AS s");
            QVERIFY(r.ok() && r.value);
            QCOMPARE(r.value->text("t"), QString("2s"));
            QCOMPARE(r.value->text("m"), QString("warning"));
            QCOMPARE(r.value->text("s"), t.db().schemaName());
        }
    }
    QVERIFY(!temIndice(t.db(), "ix_usuario_usuario2"));
    desatualiza(t.db());
    {
        AberturaAdiantada::Aberta a = AberturaAdiantada::abre(t.dbSpec);
        QVERIFY2(a.esquema.ok(), qPrintable(a.esquema.text()));
    }
    QVERIFY(temIndice(t.db(), "ix_usuario_usuario2"));
    QCOMPARE(t.db().storedSchemaFingerprint(), t.db().schemaFingerprint());
}

void TstEsquema::newerSchemaVersionIsRefused()
{
    const int conhecida = Catalogue::instance().schemaVersion();
    for (bool atual : {true, false}) {
        TestContext t;
        QVERIFY(t.db().exec("UPDATE VersaoEsquema SET Versao = ?", {conhecida + 1}).ok());
        if (!atual)
            desatualiza(t.db());
        QVERIFY(t.db().exec("DROP INDEX ix_usuario_usuario2").ok());
        auto outra = outraEstacao(t.dbSpec);
        DbStatus st = outra->migrate();
        QVERIFY(!st.ok());
        QVERIFY2(st.text().contains("é de uma versão mais nova do sistema"), qPrintable(st.text()));
        // Nothing of the newer schema is touched.
        QVERIFY(!temIndice(t.db(), "ix_usuario_usuario2"));
        QCOMPARE(t.db().storedSchemaVersion(), conhecida + 1);
    }
}

// A program of schema version 9 (its catalogue knows no later version), which cuts
// a phone of nine digits and makes PostgreSQL's fold as it knew it, starting on a
// database this version made: refused by name before it writes anything, whether its
// fingerprint differs or not, on a start that waits or tries.
void TstEsquema::olderProgramIsRefusedWithNothingWritten()
{
    const int atual = Catalogue::instance().schemaVersion();
    const int anteriorVersao = 9;
    TestContext t;
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000001"}, {"Nome", "Ana"}, {"Celular", "(11)98765-4321"}}).ok());
    const QStringList antes = retrato(t.db());
    QVERIFY(antes.contains("aluno 000001 Ana (11)98765-4321"));
    QVERIFY(antes.contains(QString("versao %1").arg(atual)));
    {
        const Catalogue::AsVersion anterior(anteriorVersao);
        QCOMPARE(Catalogue::instance().schemaVersion(), anteriorVersao);
        const QString esperado = QString("é de uma versão mais nova do sistema (versão %1 do banco; este programa "
                                         "conhece até a versão %2)").arg(atual).arg(anteriorVersao);
        for (const QString &assinatura : {QString(), QString("assinatura da versão anterior")}) {
            auto outra = outraEstacao(t.dbSpec);
            Database::SchemaBusy ocupado = Database::SchemaBusy::Writing;
            for (const DbStatus &st : {outra->migrate(), outra->tryMigrate(ocupado, assinatura)}) {
                QVERIFY(!st.ok());
                QVERIFY2(st.text().contains(esperado), qPrintable(st.text()));
            }
            QVERIFY(ocupado == Database::SchemaBusy::No);
            QCOMPARE(retrato(t.db()), antes);
        }
        AberturaAdiantada::Aberta a = AberturaAdiantada::abre(t.dbSpec);
        QVERIFY(a.banco.ok());
        QVERIFY(!a.esquema.ok());
        QVERIFY2(a.esquema.text().contains(esperado), qPrintable(a.esquema.text()));
    }
    QCOMPARE(retrato(t.db()), antes);
    QCOMPARE(Catalogue::instance().schemaVersion(), atual);
    // This version itself starts on it as on any current schema.
    QVERIFY(outraEstacao(t.dbSpec)->migrate().ok());
    QCOMPARE(retrato(t.db()), antes);
}

void TstEsquema::connectionWaitsForABoundedTime()
{
    if (!onPostgres())
        QSKIP("a server is PostgreSQL's");
    // The server that never answers, or falls silent, is in tst_arranque; here the
    // limits each address gets (the options themselves in connectionOptions).
    const QString base = qEnvironmentVariable("KELMO_TEST_PG");
    const QString sep = base.contains('?') ? "&" : "?";
    for (const QString &extra : {QString(), QString("connect_timeout=30&reply_timeout=5"), QString("sslmode=prefer")}) {
        const QString endereco = extra.isEmpty() ? base : base + sep + extra;
        auto db = Database::open(endereco);
        QVERIFY2(db.ok(), qPrintable(db.status.text()));
        QCOMPARE(db.value->handle().connectOptions(), opcoesPostgres(QUrlQuery(QUrl(endereco))).texto);
        QVERIFY(db.value->vigia());
        QVERIFY(db.value->selectOne("SELECT 1 AS um").ok());
    }
    // An option's value stays one value: it cannot add another option.
    auto intrusa = Database::open(base + sep + "sslmode=prefer%20host%3D10.255.255.1");
    QVERIFY(!intrusa.ok());
    QVERIFY2(intrusa.status.text().contains("sslmode"), qPrintable(intrusa.status.text()));
}

void TstEsquema::connectionOptions_data()
{
    QTest::addColumn<QString>("consulta"); // the address's query items
    QTest::addColumn<QByteArray>("ambiente"); // a client library variable set meanwhile
    QTest::addColumn<QStringList>("com");  // options given
    QTest::addColumn<QStringList>("sem");  // options not given
    const QString conexao = QString("connect_timeout=%1").arg(Database::DefaultConnectTimeout);
    const QString usuario = QString("tcp_user_timeout=%1").arg(Database::DefaultReplyTimeout * 1000);
    const QStringList vivo{"keepalives=1", "keepalives_idle=10", "keepalives_interval=5", "keepalives_count=3"};
    QTest::newRow("nothing named") << "user=kelmo" << QByteArray()
                                   << QStringList{conexao, usuario, "gssencmode=disable"} + vivo << QStringList();
    QTest::newRow("limits named") << "connect_timeout=30&reply_timeout=5" << QByteArray()
                                  << QStringList{"connect_timeout=30", "tcp_user_timeout=5000", "gssencmode=disable"}
                                  << QStringList{conexao, usuario};
    QTest::newRow("limits that are no number") << "connect_timeout=x&reply_timeout=-3" << QByteArray()
                                               << QStringList{conexao, usuario} << QStringList();
    QTest::newRow("sslmode named") << "sslmode=require" << QByteArray() << QStringList{"sslmode='require'"}
                                   << QStringList{"gssencmode=disable"};
    QTest::newRow("gssencmode named") << "gssencmode=prefer" << QByteArray() << QStringList{"gssencmode='prefer'"}
                                      << QStringList{"gssencmode=disable"};
    QTest::newRow("Kerberos service named") << "krbsrvname=pg" << QByteArray() << QStringList{"krbsrvname='pg'"}
                                            << QStringList{"gssencmode=disable"};
    QTest::newRow("GSS library named") << "gsslib=gssapi" << QByteArray() << QStringList{"gsslib='gssapi'"}
                                       << QStringList{"gssencmode=disable"};
    QTest::newRow("GSS asked by the environment") << "user=kelmo" << QByteArray("PGGSSENCMODE") << QStringList()
                                                  << QStringList{"gssencmode=disable"};
    QTest::newRow("a value with a quote and a blank") << "sslmode=a'b%20c%5C" << QByteArray()
                                                      << QStringList{"sslmode='a\\'b c\\\\'"} << QStringList();
}

// The options a PostgreSQL address gives the client library: every wait bounded,
// no GSSAPI negotiation unless asked for, what is asked for passed on whole.
void TstEsquema::connectionOptions()
{
    QFETCH(QString, consulta);
    QFETCH(QByteArray, ambiente);
    QFETCH(QStringList, com);
    QFETCH(QStringList, sem);
    if (!ambiente.isEmpty())
        qputenv(ambiente.constData(), "prefer");
    const auto limpa = qScopeGuard([&] {
        if (!ambiente.isEmpty())
            qunsetenv(ambiente.constData());
    });
    const QStringList opcoes = opcoesPostgres(QUrlQuery(consulta)).texto.split(';');
    for (const QString &o : com)
        QVERIFY2(opcoes.contains(o), qPrintable(o + " not in " + opcoes.join(' ')));
    for (const QString &o : sem)
        QVERIFY2(!opcoes.contains(o), qPrintable(o + " in " + opcoes.join(' ')));
}

void TstEsquema::schemaNameIsFoldedAndQuoted_data()
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("a hyphen") << "academia-centro-" + pid << "academia-centro-" + pid;
    QTest::newRow("capitals fold as unquoted") << "Academia_Centro_" + pid << "academia_centro_" + pid;
    QTest::newRow("a quote") << "ac\"ad" + pid << "ac\"ad" + pid;
    QTest::newRow("SQL after the name") << "x" + pid + ";CREATE TABLE injetada" + pid + " (a int)"
                                        << "x" + pid + ";create table injetada" + pid + " (a int)";
}

void TstEsquema::schemaNameIsFoldedAndQuoted()
{
    if (!onPostgres())
        QSKIP("a schema is PostgreSQL's");
    QFETCH(QString, escrito);
    QFETCH(QString, guardado);
    const QString base = qEnvironmentVariable("KELMO_TEST_PG");
    auto limpa = qScopeGuard([&] {
        auto adm = Database::open(base);
        if (adm.ok())
            adm.value->exec(QString("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Database::quoteIdentifier(guardado)));
    });
    auto r = Database::open(base + (base.contains('?') ? '&' : '?') + "schema=" + escrito);
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
    Database &db = *r.value;
    QCOMPARE(db.schemaName(), guardado);
    DbStatus st = db.migrate();
    QVERIFY2(st.ok(), qPrintable(st.text()));
    auto atual = db.selectOne("SELECT current_schema() AS s");
    QCOMPARE(atual.value->text("s"), guardado);
    QVERIFY(db.table("Usuario").insert(Row{{"Nome", "Ana"}}).ok());
    auto injetada = db.selectOne("SELECT count(*) AS n FROM pg_tables WHERE tablename LIKE 'injetada%'", {},
                                 {{"n", ColType::Long}});
    QCOMPARE(injetada.value->integer("n"), 0);
}

void TstEsquema::skippedVersionStillBuildsWhatTheCatalogueAdds_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("indice");
    QTest::newRow("a table") << "Acrescentada" << "Nome" << "Acrescentada1";
    QTest::newRow("a column") << "Usuario" << "Apelido" << QString();
    QTest::newRow("an index") << "Usuario" << "Nivel" << "Usuario9";
}

void TstEsquema::skippedVersionStillBuildsWhatTheCatalogueAdds()
{
    QFETCH(QString, tabela);
    QFETCH(QString, coluna);
    QFETCH(QString, indice);
    TestContext t;
    const int versao = t.db().storedSchemaVersion();
    const QString antes = t.db().storedSchemaFingerprint();
    // A later version of the program declares more without a new schema version.
    TableDef def{tabela, {text(coluna, 20)}, {}};
    if (!indice.isEmpty())
        def.indexes << index(indice, {coluna});
    Catalogue::instance().addTable(def);
    QCOMPARE(Catalogue::instance().schemaVersion(), versao);
    auto outra = outraEstacao(t.dbSpec);
    QVERIFY(outra->schemaFingerprint() != antes);
    QVERIFY(outra->migrate().ok());
    QCOMPARE(outra->storedSchemaFingerprint(), outra->schemaFingerprint());
    QVERIFY(outra->table(tabela).insert(Row{{coluna, "x"}}).ok());
    auto lido = outra->table(tabela).seek(indice.isEmpty() ? QString() : indice, {"X"});
    QVERIFY(lido.ok() && lido.value);
    if (!indice.isEmpty())
        QVERIFY(temIndice(*outra, QString("ix_%1_%2").arg(tabela, indice).toLower()));
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
