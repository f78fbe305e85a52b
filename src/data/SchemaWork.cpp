// The schema work: the definitions as each engine creates them, the schema's
// fingerprint, the migrations and the lock that serialises the work between
// workstations.
#include "data/Database.h"
#include "data/DireitosEsquema.h"
#include "data/IdentidadeArquivo.h"
#include "data/StatementTrace.h"
#include "data/TextFold.h"
#include "data/VigiaResposta.h"
#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace kelmo {

// ---------------------------------------------------------------- schema

QString Database::columnDdl(const Column &c) const
{
    QString t;
    const bool lite = isSQLite();
    switch (c.type) {
    case ColType::Text:
    case ColType::Memo:
        if (c.key != KeyKind::None) // a search key compares byte by byte
            t = lite ? QStringLiteral("TEXT COLLATE BINARY") : QStringLiteral("text COLLATE \"C\"");
        else
            t = lite ? QStringLiteral("TEXT COLLATE PTBR") : QStringLiteral("text COLLATE ptbr");
        break;
    case ColType::Int: t = lite ? QStringLiteral("INTEGER") : QStringLiteral("integer"); break;
    case ColType::Long: t = lite ? QStringLiteral("INTEGER") : QStringLiteral("bigint"); break;
    case ColType::Double: t = lite ? QStringLiteral("REAL") : QStringLiteral("double precision"); break;
    case ColType::Money: t = lite ? QStringLiteral("INTEGER") : QStringLiteral("numeric(19,4)"); break;
    case ColType::Date: t = lite ? QStringLiteral("TEXT") : QStringLiteral("date"); break;
    case ColType::DateTime: t = lite ? QStringLiteral("TEXT") : QStringLiteral("timestamp"); break;
    case ColType::Time: t = lite ? QStringLiteral("TEXT") : QStringLiteral("time"); break;
    case ColType::YesNo: t = lite ? QStringLiteral("INTEGER") : QStringLiteral("boolean"); break;
    }
    return ident(c.name) + u' ' + t;
}

QString Database::tableDdl(const TableDef &t) const
{
    QStringList cols;
    cols << (isSQLite() ? QStringLiteral("RegId INTEGER PRIMARY KEY") : QStringLiteral("RegId bigserial PRIMARY KEY"));
    for (const Column &c : t.columns)
        cols << columnDdl(c);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
}

DbStatus Database::createTable(const TableDef &t)
{
    QSqlQuery q(db_);
    if (!q.exec(tableDdl(t)))
        return DbStatus(mapError(q.lastError(), true));
    return DbStatus();
}

QStringList Database::definicaoDaTabela(Engine engine, const QString &tabela)
{
    const TableDef *t = Catalogue::instance().table(tabela);
    if (!t)
        return {};
    Database d;
    d.engine_ = engine;
    QStringList out{d.tableDdl(*t)};
    for (const IndexDef &i : t->indexes)
        out << d.indexDdl(*t, i);
    return out;
}

static QString indexSqlName(const TableDef &t, const IndexDef &i)
{
    return (QStringLiteral("ix_") + t.name + u'_' + i.name).toLower();
}

QString Database::indexDdl(const TableDef &t, const IndexDef &i) const
{
    QStringList cols;
    for (const QString &c : i.columns)
        cols << ident(c);
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), indexSqlName(t, i), t.name, cols.join(QStringLiteral(", ")));
}

QString Database::viewSql(const ViewDef &v) const
{
    return (!isSQLite() && !v.pgSql.isEmpty()) ? v.pgSql : v.sql;
}

DbStatus Database::syncTable(const TableDef &t)
{
    QSqlRecord rec = db_.record(isSQLite() ? t.name : t.name.toLower());
    if (rec.isEmpty()) {
        DbStatus st = createTable(t);
        if (!st.ok())
            return st;
        rec = db_.record(isSQLite() ? t.name : t.name.toLower());
    } else {
        for (const Column &c : t.columns) {
            if (rec.indexOf(isSQLite() ? c.name : c.name.toLower()) < 0 && rec.indexOf(c.name) < 0) {
                QSqlQuery q(db_);
                if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.name, columnDdl(c))))
                    return DbStatus(mapError(q.lastError(), true));
            }
        }
    }
    for (const IndexDef &i : t.indexes) {
        QSqlQuery q(db_);
        if (!q.exec(indexDdl(t, i)))
            return DbStatus(mapError(q.lastError(), true));
    }
    return DbStatus();
}

static const char *const kPgCollation =
    "CREATE COLLATION IF NOT EXISTS ptbr (provider = icu, locale = 'pt-BR-u-ks-level2', deterministic = false)";

QString Database::schemaFingerprint(Engine engine)
{
    // The definitions as this engine writes them; no connection is needed for that.
    Database d;
    d.engine_ = engine;
    return d.fingerprintOfCatalogue();
}

QString Database::fingerprintOfCatalogue() const
{
    // Everything the schema work creates, in a form that does not depend on the
    // order in which the modules declare their tables and columns.
    auto byName = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    QStringList out{QStringLiteral("kelmo schema 1"), isSQLite() ? QStringLiteral("sqlite") : QStringLiteral("postgresql")};
    const Catalogue &cat = Catalogue::instance();
    QList<const TableDef *> tables;
    for (const TableDef &t : cat.tables())
        tables << &t;
    std::sort(tables.begin(), tables.end(), [&](const TableDef *a, const TableDef *b) { return byName(a->name, b->name); });
    for (const TableDef *t : tables) {
        out << QStringLiteral("table ") + t->name.toLower();
        QStringList cols, idxs;
        for (const Column &c : t->columns)
            cols << QStringLiteral("column ") + columnDdl(c);
        for (const IndexDef &i : t->indexes)
            idxs << QStringLiteral("index ") + indexDdl(*t, i);
        std::sort(cols.begin(), cols.end(), byName);
        std::sort(idxs.begin(), idxs.end(), byName);
        out << cols << idxs;
    }
    QStringList views;
    for (const ViewDef &v : cat.views())
        views << QStringLiteral("view ") + v.name.toLower() + u' ' + viewSql(v);
    std::sort(views.begin(), views.end(), byName);
    out << views;
    if (!isSQLite()) {
        out << QStringLiteral("signature rights");
        out << QStringLiteral("collation ") + QString::fromUtf8(kPgCollation);
        for (const QString &f : pgFoldFunctions())
            out << QStringLiteral("function ") + f;
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(out.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex());
}

int Database::storedSchemaVersion()
{
    auto r = selectOne(QStringLiteral("SELECT Versao FROM VersaoEsquema"), {}, {{"versao", ColType::Long}});
    if (!r.ok() || !r.value)
        return 0;
    return int(r.value->integer(QStringLiteral("Versao")));
}

DbStatus Database::newerSchema(int storedVersion) const
{
    return DbStatus::error(DbCode::Other,
        QStringLiteral("O banco de dados '%1' é de uma versão mais nova do sistema (versão %2 do banco; este programa "
                       "conhece até a versão %3). Instale nesta estação a versão mais nova do programa.")
            .arg(name_).arg(storedVersion).arg(Catalogue::instance().schemaVersion()));
}

namespace {
constexpr int kSchemaLockClass = 0x4b4c4d4f; // this program's advisory locks

// The statement that takes the schema work's lock with `funcao` (waiting or not) on
// the schema the session works in, and names that schema: its answer is the lock
// function's as text ("true"/"false", or empty for one that waits) and the schema.
// The key is the server's hash of "schema:" and the schema's name.
QString sqlTravaEsquema(const char *funcao, const Database &db)
{
    return QStringLiteral("SELECT CAST(pg_catalog.%1(%2, pg_catalog.hashtext('schema:' || e.nome)) AS text) AS feito, "
                          "e.nome AS esquema FROM (SELECT CAST(%3 AS text) AS nome) AS e")
        .arg(QLatin1String(funcao))
        .arg(kSchemaLockClass)
        .arg(db.esquemaDaSessaoSql());
}

const TypeHints kTravaEsquema{{QStringLiteral("feito"), ColType::Text}, {QStringLiteral("esquema"), ColType::Text}};

// What a start says when another workstation held its schema work up for good.
DbStatus heldUpBy(Database::SchemaBusy why, const DbStatus &cause)
{
    const QString text = why == Database::SchemaBusy::Updating
        ? QStringLiteral("Outra estação está atualizando o banco de dados. Tente novamente em instantes.")
        : QStringLiteral("Outra estação está usando o banco de dados. Tente novamente em instantes.");
    return DbStatus::error(DbCode::Other, text, cause.err() ? cause.err()->native : QString());
}

// A lock another connection holds that a statement waited for in vain.
bool lockWaitedFor(const DbStatus &st)
{
    return st.code() == DbCode::RecordLocked || st.code() == DbCode::TableLocked;
}

// How long this connection waits for a lock another one holds (PostgreSQL's
// lock_timeout, SQLite's busy timeout), changed while the object lives and put
// back afterwards. Made outside any transaction: a rollback would undo the change
// on PostgreSQL, and the setting must outlive it.
class LockWait {
public:
    LockWait(Database &db, int ms) : db_(db)
    {
        auto was = db_.selectOne(db_.isSQLite() ? QStringLiteral("PRAGMA busy_timeout")
                                                : QStringLiteral("SELECT current_setting('lock_timeout') AS t"));
        if (was.ok() && was.value)
            was_ = was.value->at(0);
        if (db_.isSQLite())
            db_.select(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
        else
            db_.exec(QStringLiteral("SET lock_timeout = '%1ms'").arg(ms));
    }
    ~LockWait()
    {
        if (was_.isNullOrEmpty())
            return;
        if (db_.isSQLite())
            db_.select(QStringLiteral("PRAGMA busy_timeout = %1").arg(was_.toInt()));
        else
            db_.select(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"), {was_});
    }
    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;

private:
    Database &db_;
    Value was_;
};

// Holds the PostgreSQL session lock that serialises the schema work of every
// workstation on one schema, from before the schema is created until the work
// has committed or rolled back (the transaction ends before this is released).
// Waiting for it, or only trying it.
class SchemaLock {
public:
    SchemaLock(Database &db, bool wait) : db_(db)
    {
        if (!wait) {
            auto r = db_.tryLockSchema();
            held_ = r.ok() && r.value;
            elsewhere_ = r.ok() && !r.value;
            status_ = r.status;
            return;
        }
        // Another workstation's schema work may take a while: wait for it longer
        // than for a row.
        auto antes = db_.selectOne(QStringLiteral("SELECT current_setting('lock_timeout') AS t"));
        db_.exec(QStringLiteral("SET lock_timeout = '120s'"));
        const VigiaResposta::Folga folga(db_.vigia(), 125000);
        status_ = db_.lockSchema();
        held_ = status_.ok();
        if (antes.ok() && antes.value)
            db_.select(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"), {antes.value->value("t")});
        elsewhere_ = lockWaitedFor(status_);
    }
    ~SchemaLock()
    {
        if (held_)
            db_.unlockSchema();
    }
    SchemaLock(const SchemaLock &) = delete;
    SchemaLock &operator=(const SchemaLock &) = delete;
    const DbStatus &status() const { return status_; }
    // Another workstation holds it.
    bool elsewhere() const { return elsewhere_; }

private:
    Database &db_;
    DbStatus status_;
    bool held_ = false;
    bool elsewhere_ = false;
};

struct StoredSchema {
    int version = 0;      // 0: none yet
    QString fingerprint;  // empty: none yet
    DbStatus status;
    // PostgreSQL: whether the user holds every right storing a mark needs; not read
    // (asked apart) when none.
    std::optional<bool> marcas;
    // PostgreSQL: whether the rights missing are to be checked (and given back): the
    // schema's relations or their rights changed since the last check, and the user
    // may give some.
    bool verificar = false;
};
}

// What the database holds of its schema; a missing table means nothing stored yet,
// any other failure is returned (the migrations must never run again on a
// version that merely could not be read).
static StoredSchema readStoredSchemaApart(Database &db);

static StoredSchema readStoredSchema(Database &db)
{
    StoredSchema s;
    // Both in one statement, a round trip less for a start; a database without the
    // tables yet is read one table at a time below. (Not inside a transaction, which
    // the failure would end on PostgreSQL.)
    if (db.transactionDepth() > 0)
        return readStoredSchemaApart(db);
    // On PostgreSQL the rights a mark needs come with them: a start on a current
    // schema is refused by name, rather than every save of the day failing. So does
    // whether the rights missing are to be checked: only when something they depend
    // on changed since the last check, and by a user that may give some back (the
    // start of the owner's or the administrator's login gives them).
    QString marcas;
    QList<Value> parametros;
    if (!db.isSQLite()) {
        marcas = QStringLiteral(", %1 AS Marcas, %2 AS Verificar")
                     .arg(condicaoMarcasGravaveis(), condicaoConfereDireitos(db.esquemaDaSessaoSql()));
        parametros << parametroTabelasDoPrograma();
    }
    auto ambos = db.selectOne(QStringLiteral("SELECT (SELECT Versao FROM VersaoEsquema LIMIT 1) AS Versao, "
                                             "(SELECT Assinatura FROM AssinaturaEsquema LIMIT 1) AS Assinatura%1")
                                  .arg(marcas),
                              parametros,
                              {{"versao", ColType::Long}, {"assinatura", ColType::Text}, {"marcas", ColType::YesNo},
                               {"verificar", ColType::YesNo}});
    if (ambos.ok() && ambos.value) {
        if (!ambos.value->value(QStringLiteral("Versao")).isNull())
            s.version = int(ambos.value->integer(QStringLiteral("Versao")));
        s.fingerprint = ambos.value->text(QStringLiteral("Assinatura"));
        if (!db.isSQLite()) {
            s.marcas = ambos.value->yes(QStringLiteral("Marcas"));
            s.verificar = ambos.value->yes(QStringLiteral("Verificar"));
        }
        return s;
    }
    return readStoredSchemaApart(db);
}

static StoredSchema readStoredSchemaApart(Database &db)
{
    StoredSchema s;
    auto v = db.selectOne(QStringLiteral("SELECT Versao FROM VersaoEsquema"), {}, {{"versao", ColType::Long}});
    if (!v.ok() && v.status.code() != DbCode::TableMissing) {
        s.status = v.status;
        return s;
    }
    if (v.ok() && v.value)
        s.version = int(v.value->integer(QStringLiteral("Versao")));
    auto f = db.selectOne(QStringLiteral("SELECT Assinatura FROM AssinaturaEsquema"), {}, {{"assinatura", ColType::Text}});
    if (!f.ok() && f.status.code() != DbCode::TableMissing) {
        s.status = f.status;
        return s;
    }
    if (f.ok() && f.value)
        s.fingerprint = f.value->text(QStringLiteral("Assinatura"));
    return s;
}

// A start on a current schema: refused when the user cannot store the marks of its
// writes (PostgreSQL), which every save needs.
static DbStatus marcasGravaveis(Database &db, const StoredSchema &s)
{
    if (db.isSQLite() || (s.marcas && *s.marcas))
        return DbStatus();
    return recusaDasMarcas(db);
}

// A view as this version defines it. One that did not change is left as it is (its
// rights, its owner and what depends on it kept): on PostgreSQL it is replaced in
// place, which keeps them all; only one whose columns changed is dropped and made
// again, refused by name while another program's object depends on it.
static DbStatus syncView(Database &db, const QString &nome, const QString &definicao)
{
    const QString cria = QStringLiteral("CREATE VIEW %1 AS %2").arg(nome, definicao);
    const QString apaga = QStringLiteral("DROP VIEW IF EXISTS %1").arg(nome);
    if (db.isSQLite()) {
        auto era = db.selectOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"),
                                {Value(nome)}, {{QStringLiteral("sql"), ColType::Text}});
        if (era.ok() && era.value && era.value->text(QStringLiteral("sql")) == cria)
            return DbStatus();
        if (auto r = db.exec(apaga); !r.ok())
            return r.status;
        return db.exec(cria).status;
    }
    if (auto r = db.exec(QStringLiteral("SAVEPOINT kelmo_visao")); !r.ok())
        return r.status;
    const auto trocada = db.exec(QStringLiteral("CREATE OR REPLACE VIEW %1 AS %2").arg(nome, definicao));
    if (trocada.ok())
        return db.exec(QStringLiteral("RELEASE SAVEPOINT kelmo_visao")).status;
    // Its columns changed (or it is not there as a view): made again.
    if (auto r = db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT kelmo_visao")); !r.ok())
        return trocada.status;
    if (auto r = db.exec(QStringLiteral("RELEASE SAVEPOINT kelmo_visao")); !r.ok())
        return r.status;
    if (DbStatus recusa = recusaDaVisao(db, nome); !recusa.ok())
        return recusa;
    if (auto r = db.exec(apaga); !r.ok())
        return r.status;
    return db.exec(cria).status;
}

// The start of a login that may give rights back, on a current schema whose
// relations or rights changed since the last check: what is missing is given (and
// the program's objects that are the login's own go to their owner), in a
// transaction of its own, unless another workstation is at its schema work (which
// gives it). Its failure leaves the start as it was.
static void devolveNaPartida(Database &db)
{
    SchemaLock lock(db, false);
    if (!lock.status().ok() || lock.elsewhere())
        return;
    Transaction tx(db);
    if (tx.ok() && confereDonosEDireitos(db).ok())
        tx.commit();
}

QString Database::storedSchemaFingerprint()
{
    return readStoredSchema(*this).fingerprint;
}

DbResult<bool> Database::tryLockSchema()
{
    if (isSQLite()) {
        if (depth_ > 0)
            return {false, DbStatus::error(DbCode::Other, QStringLiteral("the schema lock needs a connection without a transaction"))};
        DbStatus st = begin();
        if (lockWaitedFor(st))
            return {false, DbStatus()};
        return {st.ok(), st};
    }
    auto r = selectOne(sqlTravaEsquema("pg_try_advisory_lock", *this), {}, kTravaEsquema);
    if (!r.ok())
        return {false, r.status};
    const bool held = r.value && r.value->text(QStringLiteral("feito")) == u"true";
    // Held by this session alone: the session must not be renewed under the work.
    if (held) {
        travasEsquema_ << r.value->text(QStringLiteral("esquema"));
        prendeSessao();
    }
    return {held, DbStatus()};
}

DbStatus Database::lockSchema()
{
    auto r = selectOne(sqlTravaEsquema("pg_advisory_lock", *this), {}, kTravaEsquema);
    if (!r.ok())
        return r.status;
    if (!r.value)
        return DbStatus::error(DbCode::Other, QStringLiteral("the schema lock gave no answer"));
    travasEsquema_ << r.value->text(QStringLiteral("esquema"));
    // Held by this session alone: the session must not be renewed under the work.
    prendeSessao();
    return DbStatus();
}

void Database::unlockSchema()
{
    if (isSQLite()) {
        if (depth_ == 1)
            rollback();
        return;
    }
    if (travasEsquema_.isEmpty())
        return;
    // Released under the schema it was taken on, whatever the session reaches now. A
    // session that ended took the lock with it.
    const QString esquema = travasEsquema_.takeLast();
    if (!encerrada_)
        select(QStringLiteral("SELECT pg_advisory_unlock(%1, hashtext(?))").arg(kSchemaLockClass),
               {Value(QStringLiteral("schema:") + esquema)});
    soltaSessao();
}

// A session set up before the version table was made notes its identity once the
// work has made it (or found it made).
DbStatus Database::migrate()
{
    const DbStatus st = migrateWith(nullptr);
    if (st.ok())
        releGeracao(false);
    return st;
}

DbStatus Database::tryMigrate(SchemaBusy &busy, const QString &fingerprint)
{
    busy = SchemaBusy::No;
    const DbStatus st = migrateWith(&busy, fingerprint);
    if (st.ok())
        releGeracao(false);
    return st;
}

// On PostgreSQL what the work makes is given the rights the program's tables give,
// and a user that cannot store the marks of its writes is refused by name, on a
// current schema as after the work.
DbStatus Database::migrateWith(SchemaBusy *busy, const QString &fingerprint)
{
    const VigiaResposta::Espera espera(vigia_.get());
    const QString wanted = fingerprint.isEmpty() ? schemaFingerprint() : fingerprint;
    const int known = Catalogue::instance().schemaVersion();
    // A login that may not use the schema it works in is told which right it lacks
    // before anything is read or made there.
    if (!isSQLite() && !usaEsquema_) {
        const auto direitos = direitosNoEsquema(*this, esquemaSessao_);
        if (!direitos.ok())
            return direitos.status;
        if (DbStatus recusa = recusaDoEsquema(direitos.value); !recusa.ok())
            return recusa;
    }
    // A start on a current schema reads two values and changes nothing. Anything
    // else is decided again under the lock.
    {
        const StoredSchema s = readStoredSchema(*this);
        if (s.status.ok() && s.version > known)
            return newerSchema(s.version);
        // A user refused the read of what is stored for a right it lacks: told which,
        // and the GRANT that gives it (no schema work would give it).
        if (s.status.err() && s.status.err()->native == u"42501")
            return s.status;
        if (s.status.ok() && s.version == known && s.fingerprint == wanted) {
            if (s.verificar)
                devolveNaPartida(*this);
            return marcasGravaveis(*this, s);
        }
    }
    // Held up by another workstation: said as such (never as a record locked), and
    // told to a caller that waits.
    const auto heldUp = [busy](SchemaBusy why, const DbStatus &cause) {
        if (busy)
            *busy = why;
        return heldUpBy(why, cause);
    };
    const auto checked = [&heldUp](const DbStatus &st) {
        return lockWaitedFor(st) ? heldUp(SchemaBusy::Writing, st) : st;
    };
    // The stored schema read again under the lock: what ends the work there (a failed
    // read, a newer schema), or none.
    StoredSchema s;
    const auto releia = [&]() -> std::optional<DbStatus> {
        s = readStoredSchema(*this);
        if (!s.status.ok())
            return checked(s.status);
        if (s.version > known)
            return newerSchema(s.version);
        return std::nullopt;
    };
    const auto atual = [&] { return s.version == known && s.fingerprint == wanted; };
    // A try waits for another workstation's locks no longer than a moment.
    std::optional<LockWait> brief;
    if (busy)
        brief.emplace(*this, SchemaTryWaitMs);
    if (isSQLite()) {
        // BEGIN IMMEDIATE: the file's one writer until the work commits.
        Transaction tx(*this);
        if (!tx.ok())
            return checked(tx.status());
        if (auto fim = releia())
            return *fim;
        if (atual())
            return checked(tx.commit());
        DbStatus st = buildSchema(s.version, wanted);
        return checked(st.ok() ? tx.commit() : st);
    }
    SchemaLock lock(*this, busy == nullptr);
    if (lock.elsewhere())
        return heldUp(SchemaBusy::Updating, lock.status());
    if (!lock.status().ok())
        return checked(lock.status());
    // What the user may do here, read before anything is created: a right that is
    // missing refuses the work by name.
    const auto direitos = direitosNoEsquema(*this, esquemaSessao_);
    if (!direitos.ok())
        return checked(direitos.status);
    if (DbStatus recusa = recusaDoEsquema(direitos.value); !recusa.ok()) {
        // A user that may use the schema, refused for the work that only the owner of
        // its objects may do, is told so first: the right to create would not do.
        if (direitos.value.existe && direitos.value.usa && direitos.value.utf8())
            if (DbStatus donos = recusaDosDonos(direitos.value); !donos.ok())
                return donos;
        return recusa;
    }
    QSqlQuery q(db_);
    if (!schema_.isEmpty()) {
        const QString name = quoteIdentifier(schema_);
        // Created only when missing: creating one, even "IF NOT EXISTS", asks for the
        // right to create schemas in the database, which its owner may lack.
        if ((!direitos.value.existe && !q.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(name)))
            || !q.exec(QStringLiteral("SET search_path TO %1").arg(name)))
            return checked(DbStatus(mapError(q.lastError(), true)));
    }
    // Another workstation may have done the work while this one waited.
    if (auto fim = releia())
        return *fim;
    if (atual()) {
        if (s.verificar) {
            Transaction tx(*this);
            if (tx.ok() && confereDonosEDireitos(*this).ok())
                tx.commit();
        }
        return marcasGravaveis(*this, s);
    }
    if (DbStatus recusa = recusaDosDonos(direitos.value); !recusa.ok())
        return recusa;
    // The collation is created on its own, committed at once, like the schema:
    // creating one locks the database's whole catalogue of collations until
    // commit, which would hold up the schema work of every other schema of the
    // database for as long as this one's takes.
    if (!q.exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'ptbr' AND "
                               "collnamespace = (SELECT oid FROM pg_namespace WHERE nspname = %1)")
                    .arg(esquemaDaSessaoSql()))
        || (!q.next() && !q.exec(QString::fromUtf8(kPgCollation))))
        return checked(DbStatus(mapError(q.lastError(), true)));
    Transaction tx(*this);
    if (!tx.ok())
        return checked(tx.status());
    // What the schema's relations give before the work: what it makes is given the
    // same, in its transaction. And whose each object is: what the work makes belongs
    // to the owner of the program's other objects, whichever login runs it.
    const auto antes = relacoesComDireitos(*this, direitos.value.esquema);
    if (!antes.ok())
        return checked(antes.status);
    if (auto donos = select(sqlRegistraDonos(esquemaDaSessaoSql())); !donos.ok())
        return checked(donos.status);
    for (const QString &f : pgFoldFunctions())
        if (!q.exec(f))
            return checked(DbStatus(mapError(q.lastError(), true)));
    DbStatus st = buildSchema(s.version, wanted);
    if (st.ok())
        st = devolveDonos(*this);
    if (st.ok())
        st = concedeAoQueFoiFeito(*this, direitos.value.esquema, antes.value);
    if (st.ok())
        st = confereDireitos(*this);
    if (st.ok())
        st = tx.commit();
    if (!st.ok())
        return checked(st);
    return recusaDasMarcas(*this);
}

// The schema work proper, inside the caller's transaction.
DbStatus Database::buildSchema(int stored, const QString &fingerprint)
{
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS VersaoEsquema (Versao INTEGER)"))
        || !q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS AssinaturaEsquema (Assinatura TEXT)")))
        return DbStatus(mapError(q.lastError(), true));
    // PostgreSQL: the digest of the rights last found complete (confereDireitos); added
    // only when missing, since altering the table would hold up every start's read.
    if (!isSQLite()) {
        if (!q.exec(QStringLiteral("SELECT 1 FROM pg_catalog.pg_attribute WHERE attrelid = "
                                   "pg_catalog.to_regclass('assinaturaesquema') AND attname = 'direitos' "
                                   "AND NOT attisdropped")))
            return DbStatus(mapError(q.lastError(), true));
        if (!q.next() && !q.exec(QStringLiteral("ALTER TABLE AssinaturaEsquema ADD COLUMN Direitos TEXT")))
            return DbStatus(mapError(q.lastError(), true));
    }
    const Catalogue &cat = Catalogue::instance();
    for (const TableDef &t : cat.tables()) {
        DbStatus st = syncTable(t);
        if (!st.ok())
            return st;
    }
    for (const ViewDef &v : cat.views()) {
        DbStatus st = syncView(*this, v.name, viewSql(v));
        if (!st.ok())
            return st;
    }
    int target = stored;
    for (const Migration &m : cat.migrations()) {
        if (m.version <= stored)
            continue;
        DbStatus st = m.run ? m.run(*this) : DbStatus();
        if (!st.ok())
            return st;
        target = m.version;
    }
    target = std::max(target, cat.schemaVersion());
    if (target != stored) {
        auto d = exec(QStringLiteral("DELETE FROM VersaoEsquema"));
        if (!d.ok()) return d.status;
        auto i = exec(QStringLiteral("INSERT INTO VersaoEsquema (Versao) VALUES (?)"), {Value(qint64(target))});
        if (!i.ok()) return i.status;
    }
    auto d = exec(QStringLiteral("DELETE FROM AssinaturaEsquema"));
    if (!d.ok()) return d.status;
    auto i = exec(QStringLiteral("INSERT INTO AssinaturaEsquema (Assinatura) VALUES (?)"), {Value(fingerprint)});
    return i.status;
}

} // namespace kelmo
