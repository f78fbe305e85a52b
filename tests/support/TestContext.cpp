#include "support/TestContext.h"
#include "support/ConexoesVigiadas.h"
#include "core/Inicializacao.h"
#include "core/Senha.h"
#include "platform/Fontes.h"
#include "ui/PonteiroTela.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <vector>

namespace kelmo::test {

int ScriptedMessages::show(const QString &text, int style, const QString &title)
{
    shown.append({title, text, style});
    if (answers.isEmpty()) {
        if (!lenient)
            QTest::qFail(qPrintable(QStringLiteral("unexpected message: [%1] %2").arg(style).arg(text)), __FILE__, __LINE__);
        const int buttons = style & 7;
        return buttons == 4 || buttons == 3 ? lenientYesNo : Resp::Ok;
    }
    return answers.takeFirst();
}

int RecordingNavigator::showModal(const QString &form, const std::function<void(QWidget *)> &preset)
{
    opened.append(form);
    auto it = onOpen.find(form);
    if (it != onOpen.end())
        return it.value()();
    if (driver && ctx) {
        if (const FormFactory *f = FormRegistry::instance().find(form)) {
            QWidget *w = (*f)(*ctx, nullptr);
            if (preset)
                preset(w);
            visible.append(form);
            int r = driver(form, w);
            visible.removeOne(form);
            delete w;
            return r;
        }
    }
    return 0;
}

bool onPostgres()
{
    return qEnvironmentVariable("KELMO_TEST_ENGINE") == u"pg";
}

static QString pgBase()
{
    QString base = qEnvironmentVariable("KELMO_TEST_PG");
    return base;
}

static QString comEsquema(const QString &schema)
{
    const QString base = pgBase();
    return base + (base.contains(u'?') ? u'&' : u'?') + QStringLiteral("schema=") + schema;
}

QString freshDatabaseSpec(const QString &dir, QString *schemaOut)
{
    if (!onPostgres()) {
        if (schemaOut) schemaOut->clear();
        return QDir(dir).filePath(QStringLiteral("kelmo-test.db"));
    }
    static QAtomicInt counter;
    QString schema = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    if (schemaOut) *schemaOut = schema;
    return comEsquema(schema);
}

void dropSchema(const QString &schema)
{
    if (schema.isEmpty())
        return;
    auto r = Database::open(pgBase());
    const DbStatus st = r.ok() ? r.value->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema)).status
                               : r.status;
    if (!st.ok())
        qWarning("cannot drop the test schema %s: %s", qPrintable(schema), qPrintable(st.text()));
}

namespace {

std::unique_ptr<Database> abreOuPara(const QString &spec)
{
    auto r = Database::open(spec);
    if (!r.ok())
        qFatal("cannot open the test database %s: %s", qPrintable(spec), qPrintable(r.status.text()));
    return std::move(r.value);
}

// Building or dropping a schema waits as long as it takes for another program's
// build or drop (each locks the database's catalogue of collations a moment),
// where a program's connection gives up after a while; what else the suite does
// on its schemas gives up as a program does.
void esperaPelaObra(Database &db, bool esperando)
{
    static QString normal;
    if (normal.isEmpty()) {
        auto r = db.selectOne(QStringLiteral("SELECT current_setting('lock_timeout') AS t"), {}, {{"t", ColType::Text}});
        if (!r.ok() || !r.value)
            qFatal("cannot read the test connection's lock timeout: %s", qPrintable(r.status.text()));
        normal = r.value->text(QStringLiteral("t"));
    }
    auto r = db.selectOne(QStringLiteral("SELECT set_config('lock_timeout', ?, false) AS t"),
                          {Value(esperando ? QStringLiteral("120s") : normal)}, {{"t", ColType::Text}});
    if (!r.ok())
        qFatal("cannot set the test connection's lock timeout: %s", qPrintable(r.status.text()));
}

// The connection that holds a schema and reads its catalogue before each
// context. Its catalogue reads are small, but on a new cluster, before the
// catalogue's statistics are gathered, their estimate passes the threshold of
// compiling to machine code, which costs a second each time: never compiled.
std::unique_ptr<Database> abreAdm(const QString &spec)
{
    auto db = abreOuPara(spec);
    auto r = db->exec(QStringLiteral("SET jit = off"));
    if (!r.ok())
        qFatal("cannot set up the test schema's connection: %s", qPrintable(r.status.text()));
    return db;
}

std::unique_ptr<Database> abreParaObra(const QString &spec)
{
    auto db = abreOuPara(spec);
    esperaPelaObra(*db, true);
    return db;
}

void migraOuPara(Database &db)
{
    DbStatus st = db.migrate();
    if (!st.ok())
        qFatal("cannot build the test schema: %s", qPrintable(st.text()));
}

// ---- SQLite: the schema is built once into a file that each context copies.

QString modeloSqlite()
{
    static QTemporaryDir pasta;
    static QString modelo;
    if (modelo.isEmpty()) {
        const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("modelo.db"));
        QFile(arquivo).open(QIODevice::WriteOnly);
        migraOuPara(*abreOuPara(arquivo));
        // Closing the last connection folds the write-ahead log into the file.
        if (QFile::exists(arquivo + QStringLiteral("-wal")))
            qFatal("the test database template kept its write-ahead log");
        modelo = arquivo;
    }
    return modelo;
}

// ---- PostgreSQL: schemas of the test database, each built once and lent to one
// context at a time (a test may hold two contexts at once). A program holds each
// of its schemas under an advisory lock while it lives; when it ends it leaves
// them, as built and empty, marked free for the next test program, which takes
// them instead of building its own. A schema that nobody holds and that is not
// marked free was left by a run that was killed: it is dropped.

constexpr int kClasseTeste = 0x4b4c5453; // the suite's advisory locks
const char *const kLivre = "kelmo-teste livre"; // the mark of a schema left for the next program

struct EsquemaPg {
    QString nome;
    std::unique_ptr<Database> adm; // its own connection: holds the lock, empties and checks it
    QString retrato;               // the digest of its catalogue rows as built
    QStringList linhas;            // those rows
    // Tables the build leaves rows in, and the statements that put them back as built.
    QStringList semeadas;
    QStringList sementes;
    bool emprestado = false;
};

std::vector<std::unique_ptr<EsquemaPg>> &esquemasPg()
{
    static std::vector<std::unique_ptr<EsquemaPg>> lista;
    return lista;
}

// The catalogue rows of the schema, one line each: "r" a relation, "a" a column,
// "t" a trigger, "w" a view's rule, "f" a function, "l" a collation, "k" a
// constraint, each with its object id; "s" and "g" the stored version and
// fingerprint.
const char *const kLinhasEsquema = R"SQL(
WITH n AS (SELECT oid FROM pg_namespace WHERE nspname = ?),
     r AS MATERIALIZED (SELECT c.* FROM pg_class c JOIN n ON c.relnamespace = n.oid),
     linhas(x) AS (
   SELECT 'r' || r.oid || ' ' || r.relname || ' ' || r.relkind::text || ' ' || r.relnatts
          || ' ' || r.relowner || ' ' || coalesce(r.reloptions::text, '') FROM r
   UNION ALL SELECT 'a' || a.attrelid || '.' || a.attnum || '.' || a.xmin
     FROM r CROSS JOIN LATERAL (SELECT a.attrelid, a.attnum, a.xmin FROM pg_attribute a
                                 WHERE a.attrelid = r.oid AND a.attnum > 0 OFFSET 0) a
   UNION ALL SELECT 't' || t.oid || '.' || t.xmin FROM r JOIN pg_trigger t ON t.tgrelid = r.oid
   UNION ALL SELECT 'w' || w.oid || '.' || w.xmin FROM r JOIN pg_rewrite w ON w.ev_class = r.oid
   UNION ALL SELECT 'f' || p.oid || '.' || p.xmin FROM pg_proc p JOIN n ON p.pronamespace = n.oid
   UNION ALL SELECT 'l' || l.oid || '.' || l.xmin FROM pg_collation l JOIN n ON l.collnamespace = n.oid
   UNION ALL SELECT 'k' || k.oid || '.' || k.xmin FROM pg_constraint k JOIN n ON k.connamespace = n.oid
   UNION ALL SELECT 's' || v.Versao FROM VersaoEsquema v
   UNION ALL SELECT 'g' || g.Assinatura FROM AssinaturaEsquema g)
)SQL";

// In one statement: a digest of those lines (every schema statement writes a new
// version of one of those rows, so the digest moves; of a relation's own row only
// what such a statement changes, since emptying a table gives it new files); and,
// of the tables the build leaves empty, those whose rows may have been touched
// since they were last emptied: those that have a page, those whose key sequence
// has been used, and any table without one.
const QString &sqlEstado()
{
    static const QString sql = QString::fromUtf8(kLinhasEsquema) + QStringLiteral(R"SQL(
SELECT (SELECT md5(coalesce(string_agg(x, ' ' ORDER BY x), '')) FROM linhas) AS retrato,
 (SELECT string_agg(quote_ident(t.relname), ', ' ORDER BY t.relname) FROM r t
   WHERE t.relkind = 'r' AND t.relname NOT IN ('versaoesquema', 'assinaturaesquema')
     AND t.relname <> ALL (string_to_array(?, ','))
     AND (pg_relation_size(t.oid) > 0
          OR NOT EXISTS (SELECT 1 FROM pg_depend d JOIN r s ON s.oid = d.objid
                          WHERE d.refclassid = 'pg_class'::regclass AND d.refobjid = t.oid
                            AND d.classid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')
                            AND CASE WHEN s.relkind = 'S' THEN pg_sequence_last_value(s.oid) IS NULL END))) AS usadas
)SQL");
    return sql;
}

const QString &sqlLinhas()
{
    static const QString sql = QString::fromUtf8(kLinhasEsquema)
        + QStringLiteral("SELECT string_agg(x, E'\\n' ORDER BY x) AS linhas FROM linhas");
    return sql;
}

struct EstadoEsquema {
    bool lido = false;
    QString retrato, usadas, erro;
};

EstadoEsquema estado(EsquemaPg &e)
{
    EstadoEsquema s;
    auto r = e.adm->selectOne(sqlEstado(), {Value(e.nome), Value(e.semeadas.join(u','))},
                              {{"retrato", ColType::Text}, {"usadas", ColType::Text}});
    if (r.ok() && r.value) {
        s.lido = true;
        s.retrato = r.value->text(QStringLiteral("retrato"));
        s.usadas = r.value->text(QStringLiteral("usadas"));
    }
    s.erro = r.status.text();
    return s;
}

QStringList linhasDe(EsquemaPg &e)
{
    auto r = e.adm->selectOne(sqlLinhas(), {Value(e.nome)}, {{"linhas", ColType::Text}});
    return r.ok() && r.value ? r.value->text(QStringLiteral("linhas")).split(u'\n') : QStringList();
}

QString retratoOuPara(EsquemaPg &e)
{
    const EstadoEsquema s = estado(e);
    if (!s.lido)
        qFatal("cannot read the test schema %s: %s", qPrintable(e.nome), qPrintable(s.erro));
    return s.retrato;
}

void apaga(Database &db, const QString &esquema)
{
    esperaPelaObra(db, true);
    auto r = db.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Database::quoteIdentifier(esquema)));
    esperaPelaObra(db, false);
    if (!r.ok())
        qFatal("cannot drop the test schema %s: %s", qPrintable(esquema), qPrintable(r.status.text()));
}

bool bloqueia(Database &db, const QString &esquema, bool esperando)
{
    auto r = db.selectOne(QStringLiteral("SELECT %1(%2, hashtext(?)) AS ok")
                              .arg(esperando ? QStringLiteral("pg_advisory_lock") : QStringLiteral("pg_try_advisory_lock"))
                              .arg(kClasseTeste),
                          {Value(esquema)}, {{"ok", ColType::Text}});
    return r.ok() && r.value && (esperando || r.value->yes(QStringLiteral("ok")));
}

// Drops the schemas of earlier runs that nobody holds any more (a run that was
// killed could not drop its own). The session's own lock would be granted again.
void apagaAbandonados(Database &db, const QString &proprio)
{
    auto r = db.select(QStringLiteral("SELECT n.nspname AS nome FROM pg_namespace n "
                                      "WHERE n.nspname ~ '^kt[0-9a-f]{8}$' "
                                      "AND obj_description(n.oid, 'pg_namespace') IS DISTINCT FROM ?"),
                       {Value(QString::fromLatin1(kLivre))}, {{"nome", ColType::Text}});
    if (!r.ok())
        return;
    for (const Row &row : r.value) {
        const QString nome = row.text(QStringLiteral("nome"));
        if (nome == proprio || !bloqueia(db, nome, false))
            continue;
        apaga(db, nome);
        db.select(QStringLiteral("SELECT pg_advisory_unlock(%1, hashtext(?))").arg(kClasseTeste), {Value(nome)});
    }
}

// The rows the build leaves (a migration's own), to be put back after each test
// as they were: the tables' contents and their key sequences.
void guardaSementes(EsquemaPg &e)
{
    e.semeadas.clear();
    e.sementes.clear();
    Database &db = *e.adm;
    auto le = [&db](const QString &sql, const Params &p) {
        auto r = db.select(sql, p, {{"s", ColType::Text}});
        if (!r.ok())
            qFatal("cannot read the test schema: %s", qPrintable(r.status.text()));
        QStringList out;
        for (const Row &row : r.value)
            out << row.text(QStringLiteral("s"));
        return out;
    };
    // The size is asked of this schema's tables only: asking it locks the table,
    // and another program may be emptying or dropping its own.
    e.semeadas = le(QStringLiteral(
        "WITH c AS MATERIALIZED (SELECT c.oid, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = ? AND c.relkind = 'r' AND c.relname NOT IN ('versaoesquema', 'assinaturaesquema')) "
        "SELECT c.relname AS s FROM c WHERE pg_relation_size(c.oid) > 0 ORDER BY c.relname"), {Value(e.nome)});
    if (e.semeadas.isEmpty())
        return;
    // Deleted rather than truncated: a few rows, and no new files.
    for (const QString &nome : std::as_const(e.semeadas)) {
        const QString q = Database::quoteIdentifier(nome);
        e.sementes << QStringLiteral("DELETE FROM %1").arg(q)
                   << le(QStringLiteral("SELECT format('INSERT INTO %1 SELECT * FROM json_populate_recordset(NULL::%1, %L)', "
                                        "json_agg(x)) AS s FROM %1 x").arg(q), {});
    }
    e.sementes << le(QStringLiteral(
        "WITH s AS MATERIALIZED (SELECT s.oid, q.seqstart "
        "FROM pg_depend d JOIN pg_sequence q ON q.seqrelid = d.objid JOIN pg_class s ON s.oid = q.seqrelid "
        "JOIN pg_class t ON t.oid = d.refobjid JOIN pg_namespace n ON n.oid = t.relnamespace "
        "WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i') "
        "AND n.nspname = ? AND t.relname = ANY (string_to_array(?, ','))) "
        "SELECT format('PERFORM setval(%L, %s, %s)', s.oid::regclass::text, "
        "              coalesce(pg_sequence_last_value(s.oid), s.seqstart), "
        "              CASE WHEN pg_sequence_last_value(s.oid) IS NULL THEN 'false' ELSE 'true' END) AS s FROM s"),
        {Value(e.nome), Value(e.semeadas.join(u','))});
}

// Drops whatever the schema holds and builds it again from the catalogue.
void constroi(EsquemaPg &e)
{
    if (!e.adm) {
        e.adm = abreAdm(comEsquema(e.nome));
        if (!bloqueia(*e.adm, e.nome, true))
            qFatal("cannot lock the test schema %s", qPrintable(e.nome));
    }
    apaga(*e.adm, e.nome);
    // Built as a program's start builds it: on a connection of its own, which
    // has prepared nothing on the schema that was there before.
    migraOuPara(*abreParaObra(comEsquema(e.nome)));
    guardaSementes(e);
    e.retrato = retratoOuPara(e);
    e.linhas = linhasDe(e);
}

// The object id a catalogue line names.
QString idDaLinha(const QString &linha)
{
    qsizetype fim = 1;
    while (fim < linha.size() && linha[fim].isDigit())
        ++fim;
    return linha.mid(1, fim - 1);
}

// Undoes what a test added to the schema (triggers, functions, tables, indexes, a
// stored version of its own) by dropping it, which costs far less than building
// the schema again. False when the test changed anything else, or the schema is
// still not as built: it is built again.
bool desfaz(EsquemaPg &e)
{
    const QStringList agora = linhasDe(e);
    if (agora.isEmpty() || e.linhas.isEmpty())
        return false;
    const QSet<QString> antes(e.linhas.begin(), e.linhas.end());
    const QSet<QString> depois(agora.begin(), agora.end());
    bool versao = false;
    for (const QString &l : antes - depois) {
        if (!l.startsWith(u's') && !l.startsWith(u'g'))
            return false;
        versao = true;
    }
    QStringList gatilhos, funcoes, relacoes, colunas;
    for (const QString &l : depois - antes) {
        switch (l.at(0).unicode()) {
        case 't': gatilhos << idDaLinha(l); break;
        case 'f': funcoes << idDaLinha(l); break;
        case 'r': relacoes << idDaLinha(l); break;
        case 'a': colunas << idDaLinha(l); break;
        case 's': case 'g': versao = true; break;
        default: return false;
        }
    }
    for (const QString &c : std::as_const(colunas))
        if (!relacoes.contains(c))
            return false; // a column added to a table of the build
    Database &db = *e.adm;
    auto comandos = [&db](const QString &sql, const QStringList &ids, QStringList &out) {
        if (ids.isEmpty())
            return true;
        auto r = db.select(sql, {Value(ids.join(u','))}, {{"s", ColType::Text}});
        if (!r.ok() || r.value.size() != ids.size())
            return false;
        for (const Row &row : r.value) {
            if (row.text(QStringLiteral("s")).isEmpty())
                return false;
            out << row.text(QStringLiteral("s"));
        }
        return true;
    };
    QStringList passos;
    if (!comandos(QStringLiteral("SELECT format('DROP TRIGGER %I ON %s', tgname, tgrelid::regclass) AS s "
                                 "FROM pg_trigger WHERE oid = ANY (string_to_array(?, ',')::oid[])"), gatilhos, passos)
        || !comandos(QStringLiteral("SELECT format('DROP %s IF EXISTS %s CASCADE', CASE relkind WHEN 'r' THEN 'TABLE' "
                                    "WHEN 'i' THEN 'INDEX' WHEN 'v' THEN 'VIEW' WHEN 'S' THEN 'SEQUENCE' END, "
                                    "oid::regclass) AS s FROM pg_class WHERE oid = ANY (string_to_array(?, ',')::oid[])"),
                     relacoes, passos)
        || !comandos(QStringLiteral("SELECT format('DROP FUNCTION %s', oid::regprocedure) AS s "
                                    "FROM pg_proc WHERE oid = ANY (string_to_array(?, ',')::oid[])"), funcoes, passos))
        return false;
    if (versao) {
        auto literal = [](QString v) { return u'\'' + v.replace(u'\'', QStringLiteral("''")) + u'\''; };
        passos << QStringLiteral("DELETE FROM VersaoEsquema") << QStringLiteral("DELETE FROM AssinaturaEsquema");
        for (const QString &l : std::as_const(e.linhas)) {
            if (l.startsWith(u's'))
                passos << QStringLiteral("INSERT INTO VersaoEsquema (Versao) VALUES (%1)").arg(literal(l.mid(1)));
            else if (l.startsWith(u'g'))
                passos << QStringLiteral("INSERT INTO AssinaturaEsquema (Assinatura) VALUES (%1)").arg(literal(l.mid(1)));
        }
    }
    if (passos.isEmpty())
        return false;
    auto r = db.exec(QStringLiteral("DO $kelmo_teste$ BEGIN %1; END $kelmo_teste$").arg(passos.join(QStringLiteral("; "))));
    return r.ok() && estado(e).retrato == e.retrato;
}

// Brings a schema back to how it was built; false when it cannot be without
// building it again.
bool repoe(EsquemaPg &e)
{
    EstadoEsquema s = estado(e);
    if (s.lido && s.retrato != e.retrato && desfaz(e))
        s = estado(e);
    if (!s.lido || s.retrato != e.retrato)
        return false;
    if (s.usadas.isEmpty() && e.sementes.isEmpty())
        return true;
    // In one statement: the tables emptied, then the build's own rows put back
    // (over what emptying may have moved through a trigger).
    QStringList passos;
    if (!s.usadas.isEmpty())
        passos << QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(s.usadas);
    passos << e.sementes;
    auto r = e.adm->exec(QStringLiteral("DO $kelmo_teste$ BEGIN %1; END $kelmo_teste$").arg(passos.join(QStringLiteral("; "))));
    if (!r.ok())
        qFatal("cannot empty the test schema %s: %s", qPrintable(e.nome), qPrintable(r.status.text()));
    return true;
}

// Leaves the program's schemas, as built and empty, to the next program; drops
// those that cannot be.
void devolveEsquemasPg()
{
    for (auto &e : esquemasPg()) {
        if (!e->adm)
            continue;
        const QString nome = Database::quoteIdentifier(e->nome);
        const EstadoEsquema s = !e->emprestado && repoe(*e) ? estado(*e) : EstadoEsquema();
        if (s.lido && s.retrato == e->retrato && s.usadas.isEmpty())
            e->adm->exec(QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'").arg(nome, QString::fromLatin1(kLivre)));
        else {
            esperaPelaObra(*e->adm, true);
            e->adm->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(nome));
        }
        e->adm.reset(); // and with it the lock
    }
    esquemasPg().clear();
}

// Takes a schema an earlier program left free, when one was built for this
// program's catalogue.
bool tomaLivre(EsquemaPg &e)
{
    auto busca = abreOuPara(pgBase());
    auto livres = busca->select(QStringLiteral("SELECT n.nspname AS nome FROM pg_namespace n "
                                               "WHERE n.nspname ~ '^kt[0-9a-f]{8}$' "
                                               "AND obj_description(n.oid, 'pg_namespace') = ?"),
                                {Value(QString::fromLatin1(kLivre))}, {{"nome", ColType::Text}});
    if (!livres.ok())
        return false;
    for (const Row &row : livres.value) {
        const QString nome = row.text(QStringLiteral("nome"));
        auto adm = abreAdm(comEsquema(nome));
        if (!bloqueia(*adm, nome, false))
            continue; // another program took it first
        auto marca = adm->selectOne(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') AS m FROM pg_namespace "
                                                   "WHERE nspname = ?"), {Value(nome)}, {{"m", ColType::Text}});
        if (!marca.ok() || !marca.value || marca.value->text(QStringLiteral("m")) != QLatin1String(kLivre))
            continue; // taken and let go meanwhile: no longer known to be as built
        adm->exec(QStringLiteral("COMMENT ON SCHEMA %1 IS NULL").arg(Database::quoteIdentifier(nome)));
        if (adm->storedSchemaVersion() != Catalogue::instance().schemaVersion()
            || adm->storedSchemaFingerprint() != adm->schemaFingerprint()) {
            apaga(*adm, nome); // built for another catalogue
            continue;
        }
        e.nome = nome;
        e.adm = std::move(adm);
        guardaSementes(e);
        e.retrato = retratoOuPara(e);
        e.linhas = linhasDe(e);
        return true;
    }
    return false;
}

// A schema for one context: current, with every table as the build leaves it.
int emprestaEsquemaPg()
{
    auto &lista = esquemasPg();
    int i = 0;
    while (i < int(lista.size()) && lista[i]->emprestado)
        ++i;
    if (i == int(lista.size())) {
        auto e = std::make_unique<EsquemaPg>();
        if (!tomaLivre(*e)) {
            // Short: the address with it must fit in a Servidor.ini value.
            e->nome = QStringLiteral("kt") + QUuid::createUuid().toString(QUuid::Id128).left(8);
            constroi(*e);
        }
        if (lista.empty()) {
            apagaAbandonados(*e->adm, e->nome);
            if (QCoreApplication::instance())
                qAddPostRoutine(devolveEsquemasPg);
        }
        lista.push_back(std::move(e));
    } else if (!repoe(*lista[i])) {
        // The test changed the schema itself: build it again.
        constroi(*lista[i]);
    }
    lista[i]->emprestado = true;
    return i;
}

} // namespace

TestContext::TestContext(bool runStartup)
{
    if (onPostgres() && pgBase().isEmpty())
        qFatal("KELMO_TEST_ENGINE=pg needs KELMO_TEST_PG (a postgresql:// address)");
    instalaSubstitutosDeFonte();
    vigiaConexoes();
    // The suite stores passwords by the hundred: hash them at the least cost.
    defineCustoSenha(CustoSenha::Minimo);
    ctx.config.setProgramDir(tmp_.path());
    auto m = std::make_unique<ScriptedMessages>();
    msgs = m.get();
    ctx.messages = std::move(m);
    auto n = std::make_unique<RecordingNavigator>();
    nav = n.get();
    nav->ctx = &ctx;
    ctx.navigator = std::move(n);
    auto c = std::make_unique<FixedClock>();
    clock = c.get();
    ctx.clock = std::move(c);
    ctx.ponteiro = std::make_unique<PonteiroTela>();
    if (onPostgres()) {
        emprestado_ = emprestaEsquemaPg();
        dbSpec = comEsquema(esquemasPg()[emprestado_]->nome);
    } else {
        // Servidor.ini names it, so the file must be there.
        dbSpec = QDir(tmp_.path()).filePath(QStringLiteral("kelmo-test.db"));
        if (!QFile::copy(modeloSqlite(), dbSpec))
            qFatal("cannot copy the test database template to %s", qPrintable(dbSpec));
    }
    // Servidor.ini keeps 79 characters of a value: a longer name would open another database.
    if (dbSpec.size() > 79)
        qFatal("the test database's name does not fit in Servidor.ini (79 characters): %s", qPrintable(dbSpec));
    writeFile(QStringLiteral("Servidor.ini"), QStringLiteral("[DataBase]\nPathName=%1\n").arg(dbSpec).toUtf8());
    if (runStartup) {
        DbStatus st = InicializaSistema(ctx);
        if (!st.ok())
            qFatal("start-up failed: %s", qPrintable(st.text()));
    }
}

TestContext::~TestContext()
{
    ctx.db.reset();
    if (emprestado_ >= 0 && emprestado_ < int(esquemasPg().size()))
        esquemasPg()[emprestado_]->emprestado = false;
}

void TestContext::writeFile(const QString &name, const QByteArray &content)
{
    QFile f(QDir(tmp_.path()).filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

} // namespace kelmo::test
