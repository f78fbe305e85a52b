// The program on a server that has only what PostgreSQL 12 has, played by this
// machine's newer server with every function that came after 12 taken from the
// program's role (a role that is not a superuser, in a database of the test's own,
// where EXECUTE on them is revoked from PUBLIC): the start and its schema work,
// saves, prefix searches, a fee generation, a COMMIT whose answer is lost, a backup
// and its restore all work, and no statement the program sends names what 12 lacks.
#include "../gym/tst_mensalsuporte.h"
#include "core/Inicializacao.h"
#include "data/TextFold.h"
#include "finance/caixa/LancCaixaRegras.h"
#include "gym/mensalidades/MensalidadeRegras.h"
#include "support/Revezamento.h"
#include "support/TestContext.h"
#include "tools/backup/CopiaSeguranca.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <mutex>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The functions of pg_catalog that came after PostgreSQL 12 (13, 14, 15 and 16),
// every signature of each name. Left out: those the PostgreSQL tools of this machine
// ask of a server of their own version (pg_dump reads pg_get_function_sqlbody), and
// pg_terminate_backend, whose one-argument call a server from 14 on answers with its
// new two-argument function (the statements are checked for that one instead).
const char *const kPosteriores[] = {
    // 13
    "pg_current_xact_id", "pg_current_xact_id_if_assigned", "pg_xact_status", "pg_current_snapshot",
    "pg_snapshot_xip", "pg_snapshot_xmax", "pg_snapshot_xmin", "pg_visible_in_snapshot", "normalize", "is_normalized",
    "gen_random_uuid", "trim_scale", "min_scale", "gcd", "lcm", "jsonb_set_lax", "jsonb_path_exists_tz",
    "jsonb_path_match_tz", "jsonb_path_query_tz", "jsonb_path_query_array_tz", "jsonb_path_query_first_tz",
    "to_regcollation", "pg_get_shmem_allocations", "pg_stat_get_slru", "pg_stat_reset_slru",
    // 14
    "bit_count", "date_bin", "string_to_table", "trim_array", "unistr", "range_agg", "range_intersect_agg",
    "int4multirange", "int8multirange", "nummultirange", "datemultirange", "tsmultirange", "tstzmultirange",
    "pg_get_catalog_foreign_keys", "pg_get_backend_memory_contexts", "pg_log_backend_memory_contexts",
    "pg_xact_commit_timestamp_origin", "pg_get_wal_replay_pause_state", "pg_stat_get_wal",
    "pg_stat_reset_replication_slot", "pg_stat_get_replication_slot", "pg_get_statisticsobjdef_columns",
    "pg_get_statisticsobjdef_expressions", "pg_stat_get_db_session_time", "pg_stat_get_db_active_time",
    "pg_stat_get_db_idle_in_transaction_time", "pg_stat_get_db_sessions", "pg_stat_get_db_sessions_abandoned",
    "pg_stat_get_db_sessions_fatal", "pg_stat_get_db_sessions_killed",
    // 15
    "regexp_count", "regexp_instr", "regexp_like", "regexp_substr", "pg_backup_start", "pg_backup_stop",
    "pg_settings_get_flags", "has_parameter_privilege", "pg_database_collation_actual_version",
    "pg_ls_logicalsnapdir", "pg_ls_logicalmapdir", "pg_ls_replslotdir", "pg_get_wal_resource_managers",
    "pg_stat_have_stats", "pg_stat_reset_subscription_stats", "pg_stat_get_subscription_stats",
    "pg_ident_file_mappings", "pg_stat_get_recovery_prefetch", "pg_stat_get_snapshot_timestamp",
    "pg_stat_force_next_flush",
    // 16
    "any_value", "random_normal", "array_sample", "array_shuffle", "erf", "erfc", "date_add", "date_subtract",
    "pg_input_is_valid", "pg_input_error_info", "system_user", "pg_split_walfile_name", "pg_stat_get_io"};
// New signatures of older names.
const char *const kAssinaturasPosteriores[] = {"ltrim(bytea, bytea)", "rtrim(bytea, bytea)"};

QString base() { return qEnvironmentVariable("KELMO_TEST_PG"); }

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
    if (!r.ok())
        qFatal("%s: %s", qPrintable(comando), qPrintable(r.status.text()));
}

// What every connection of the program sent, from the first test on.
struct Enviados {
    std::mutex m;
    QStringList sql;
};
Enviados &enviados()
{
    static Enviados e;
    return e;
}

} // namespace

class TstServidor12 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void trabalhoDoDia();
    void commitSemResposta_data();
    void commitSemResposta();
    void backupERestauracao();
    void nadaPosteriorA12();

private:
    // The program started on the test's database as its role, as a workstation starts.
    void inicia(TestContext &t);
    // The test database's address; `papel`: as the program's role.
    QString endereco(bool papel) const;
    QString nome_;
    std::unique_ptr<Database> adm_; // the server's administrator, in the test's database
};

QString TstServidor12::endereco(bool papel) const
{
    QUrl url(base());
    url.setPath(u'/' + nome_);
    QUrlQuery q(url);
    q.removeAllQueryItems("user");
    url.setQuery(q);
    if (papel) {
        url.setUserName(nome_);
        q.addQueryItem("schema", "academia");
        url.setQuery(q);
    } else {
        q.addQueryItem("user", QUrlQuery(QUrl(base())).queryItemValue("user"));
        url.setQuery(q);
    }
    return url.toString();
}

void TstServidor12::initTestCase()
{
    if (!onPostgres())
        QSKIP("a server's version is PostgreSQL's");
    nome_ = QString("k12_%1").arg(QCoreApplication::applicationPid());
    {
        auto adm = abre(base());
        adm->exec("DROP DATABASE IF EXISTS " + nome_);
        adm->exec("DROP ROLE IF EXISTS " + nome_);
        sql(*adm, QString("CREATE ROLE %1 LOGIN").arg(nome_));
        sql(*adm, QString("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(nome_));
    }
    adm_ = abre(endereco(false));
    sql(*adm_, QString("CREATE SCHEMA academia AUTHORIZATION %1").arg(nome_));
    QStringList nomes, assinaturas;
    for (const char *n : kPosteriores)
        nomes << QString("'%1'").arg(n);
    for (const char *a : kAssinaturasPosteriores)
        assinaturas << QString("'%1'::regprocedure").arg(a);
    sql(*adm_, QString("DO $$ DECLARE f regprocedure; BEGIN FOR f IN SELECT p.oid::regprocedure FROM pg_proc p "
                       "WHERE p.pronamespace = 'pg_catalog'::regnamespace AND (p.proname IN (%1) OR p.oid IN (%2)) "
                       "LOOP EXECUTE format('REVOKE EXECUTE ON ROUTINE %s FROM PUBLIC', f); END LOOP; END $$")
                   .arg(nomes.join(','), assinaturas.join(',')));
    // The stand-in holds: what 12 lacks is refused to the program's role.
    auto comoPapel = abre(endereco(true));
    for (const char *s : {"SELECT pg_catalog.pg_current_xact_id_if_assigned()", "SELECT normalize('a', NFD)",
                          "SELECT pg_catalog.pg_xact_status('1'::xid8)"}) {
        auto r = comoPapel->select(QString::fromLatin1(s));
        QVERIFY2(!r.ok() && r.status.err()->native == u"42501", s);
    }
    Database::setStatementLog([](const QString &s) {
        const std::lock_guard lock(enviados().m);
        enviados().sql << s;
    });
}

void TstServidor12::cleanupTestCase()
{
    Database::setStatementLog({});
    adm_.reset();
    if (nome_.isEmpty())
        return;
    auto adm = abre(base());
    adm->exec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome_));
    adm->exec(QString("DROP ROLE IF EXISTS %1").arg(nome_));
}

void TstServidor12::init()
{
    // Each test on an empty schema of the program's.
    sql(*adm_, "DROP SCHEMA IF EXISTS academia CASCADE");
    sql(*adm_, QString("CREATE SCHEMA academia AUTHORIZATION %1").arg(nome_));
}

void TstServidor12::inicia(TestContext &t)
{
    t.ctx.db.reset();
    const QString spec = endereco(true);
    QVERIFY2(spec.size() <= 79, qPrintable(spec));
    t.writeFile("Servidor.ini", ("[DataBase]\r\nPathName=" + spec + "\r\n").toUtf8());
    const DbStatus st = InicializaSistema(t.ctx);
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QCOMPARE(t.db().storedSchemaVersion(), Catalogue::instance().schemaVersion());
}

// The start (its schema work among it), a member and a supplier saved, prefix
// searches through the database's fold (texts of every way it takes), a cash-book
// entry and a fee generation.
void TstServidor12::trabalhoDoDia()
{
    TestContext t(false);
    inicia(t);
    if (QTest::currentTestFailed())
        return;
    Database &db = t.db();
    const QStringList nomes{"José Conceição", "Łukasz Nowak", "Nguyễn Văn An", "한국 체육관", "がんばれ Academia",
                            "Ærø Ⅻ ﬁtness", "Jose\u0301 Alencar", "ΟΔΟΣ Ελλάδα"};
    for (const QString &n : nomes) {
        auto r = db.selectOne("SELECT ptbr_fold(CAST(? AS text)) AS d", {n}, {{"d", ColType::Text}});
        QVERIFY2(r.ok() && r.value, qPrintable(r.status.text()));
        QCOMPARE(r.value->text("d"), foldText(n));
    }
    int codigo = 0;
    for (const QString &n : nomes) {
        auto r = db.table("Fornecedores").insert(Row{{"codigo", QString("%1").arg(++codigo, 5, 10, QChar('0'))},
                                                    {"fornecedor", n}});
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
    }
    for (const auto &[digitado, achados] : {std::pair{QString("jose"), 2}, std::pair{QString("ŁU"), 1},
                                            std::pair{QString("nguyen v"), 1}, std::pair{QString("한"), 1},
                                            std::pair{QString("かん"), 0}, std::pair{QString("が"), 1}}) {
        auto r = db.select(QString("SELECT codigo FROM Fornecedores WHERE %1").arg(db.startsWithExpr("fornecedor")),
                           {Database::likePrefix(digitado)});
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        QVERIFY2(r.value.size() == achados, qPrintable(digitado));
    }
    mensal::membro(t, {"000001", mensal::reais(10000), 31});
    mensal::membro(t, {"000002", mensal::reais(5050), std::nullopt});
    caixa::Lancamento l;
    l.valor = Money::fromCents(1500);
    l.processamento = QDate(2024, 3, 5);
    l.responsavel = "001";
    l.historico = "002";
    QVERIFY(caixa::gravaLancamento(db, l).feito());
    QCOMPARE(l.codigo, QString("000001"));
    const auto g = mensalidades::GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY2(g.resultado.feito(), qPrintable(g.resultado.status.text()));
    QCOMPARE(g.quantas, 2);
    QCOMPARE(mensal::gravadas(t), QStringList({"000001 000001 30/04/2024 100,00 A", "000002 000002 30/04/2024 50,50 A"}));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstServidor12::commitSemResposta_data()
{
    QTest::addColumn<bool>("passou"); // the COMMIT reached the server (its answer was cut)
    QTest::newRow("answer cut") << true;
    QTest::newRow("cut before the server") << false;
}

// A fee generation whose COMMIT's answer is lost: the server is asked what became of
// it (the old session ended first): stored and said as done, or not stored and
// offered again, and Yes stores it once.
void TstServidor12::commitSemResposta()
{
    QFETCH(bool, passou);
    TestContext t(false);
    inicia(t);
    if (QTest::currentTestFailed())
        return;
    mensal::membro(t, {"000001", mensal::reais(10000), 31});
    mensal::membro(t, {"000002", mensal::reais(5050), std::nullopt});
    const QString spec = t.db().spec();
    Revezamento relay{QUrl(spec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, spec, relay, direta, erro), qPrintable(erro));
    relay.arma(passou ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    if (!passou)
        t.msgs->answer(Resp::Yes);
    const auto g = mensalidades::GeraMensalidades(t.ctx, {.mes = 4, .ano = 2024});
    QVERIFY(relay.cortou());
    QVERIFY2(g.resultado.feito(), qPrintable(g.resultado.status.text()));
    QCOMPARE(t.msgs->shown.size(), passou ? 0 : 1);
    QCOMPARE(t.db().commitsConfirmados(), passou ? 1 : 0);
    QCOMPARE(direta->table("Mensalidade").count().value, 2);
}

// A backup of the schema, a change, and the backup restored: the program's rows as
// they were.
void TstServidor12::backupERestauracao()
{
    TestContext t(false);
    inicia(t);
    if (QTest::currentTestFailed())
        return;
    Database &db = t.db();
    const auto nomes = [&] {
        QStringList out;
        for (const Row &r : db.select("SELECT Codigo || ' ' || Nome AS v FROM Aluno ORDER BY Codigo").value)
            out << r.text("v");
        return out;
    };
    QVERIFY(db.table("Aluno").insert(Row{{"Codigo", "000001"}, {"Nome", "Ana Antes"}}).ok());
    QTemporaryDir d;
    const QString zip = d.filePath("copia.zip");
    ResultadoCopia c = gravaBackup(db, zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QVERIFY(db.exec("UPDATE Aluno SET Nome = 'Depois do BackUp'").ok());
    QVERIFY(db.table("Aluno").insert(Row{{"Codigo", "000002"}, {"Nome", "Só depois"}}).ok());
    QTemporaryDir trabalho;
    QString dump;
    c = confereBackup(db, zip, trabalho.path(), &dump);
    QVERIFY2(c.ok, qPrintable(c.erro));
    c = aplicaDump(db, dump);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QCOMPARE(nomes(), QStringList{"000001 Ana Antes"});
    QVERIFY(db.table("Aluno").insert(Row{{"Codigo", "000002"}, {"Nome", "Depois da restauração"}}).ok());
}

// Nothing the program sent named a type or function that 12 lacks, nor ended a
// server process with the two-argument call.
void TstServidor12::nadaPosteriorA12()
{
    const std::lock_guard lock(enviados().m);
    QVERIFY(!enviados().sql.isEmpty());
    const QRegularExpression duasPartes("pg_terminate_backend\\s*\\([^()]*,");
    int terminou = 0;
    for (const QString &s : std::as_const(enviados().sql)) {
        for (const char *posterior : {"xid8", "pg_current_xact_id", "pg_xact_status", "normalize("})
            QVERIFY2(!s.contains(QLatin1String(posterior), Qt::CaseInsensitive), qPrintable(s));
        QVERIFY2(!duasPartes.match(s).hasMatch(), qPrintable(s));
        terminou += s.contains("pg_terminate_backend") ? 1 : 0;
    }
    QVERIFY(terminou > 0); // the lost COMMIT's old session was ended
}

QTEST_MAIN(TstServidor12)
#include "tst_servidor12.moc"
