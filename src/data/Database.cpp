// The connection: opening and configuring it, the SQL pieces that differ between
// the engines, the engines' errors, the statement cache, statements run and
// transactions.
#include "data/Database.h"
#include "data/CausaErroSQLite.h"
#include "data/DireitosEsquema.h"
#include "data/EnvioDaInstrucao.h"
#include "data/FioDaConexao.h"
#include "data/IdentidadeArquivo.h"
#include "data/LibPq.h"
#include "data/OpcoesConexao.h"
#include "data/PreparoQtSql.h"
#include "data/ReservaIndiceWal.h"
#include "data/ResultadoLeitura.h"
#include "data/VigiaResposta.h"
#include "data/StatementTrace.h"
#include "data/TravaEstacoes.h"
#include "data/TextCompare.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <poll.h>
#include <sqlite3.h>

namespace kelmo {

// ---------------------------------------------------------------- SQLite extras

static int ptbrCollate(void *, int n1, const void *s1, int n2, const void *s2)
{
    return compareText(QStringView(static_cast<const QChar *>(s1), n1 / 2),
                       QStringView(static_cast<const QChar *>(s2), n2 / 2));
}

static void ptbrFold(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const void *p = sqlite3_value_text16(argv[0]);
    int n = sqlite3_value_bytes16(argv[0]);
    QString folded = foldText(QStringView(static_cast<const QChar *>(p), n / 2));
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

// A statement the server refused for a right the user lacks, said in Portuguese.
static void semDireito(Database &db, DbStatus &st, const QString &sql)
{
    if (db.isSQLite() || !st.err() || st.err()->native != u"42501")
        return;
    st = DbStatus(semDireitoEmPortugues(db, sql, *st.err(), db.handle().userName(), db.schemaName()));
}

// ---------------------------------------------------------------- Database

void Database::soltaComandos()
{
    for (const Cached &c : lru_)
        delete c.query;
    lru_.clear();
    cache_.clear();
    qDeleteAll(retired_);
    retired_.clear();
}

Database::Database() = default;

Database::~Database()
{
    fio_.reset(); // idle: every statement sent through it has ended
    {
        // Releasing the statements and the rollback wait on the server too.
        const VigiaResposta::Espera espera(vigia_.get());
        soltaComandos();
        if (db_.isOpen() && depth_ > 0)
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        // This connection's mark goes with it, unless a commit of it is still to be
        // settled; so do marks a program that ended without this left long ago.
        if (marcou_ && !pendente_ && !encerrada_ && db_.isOpen() && !(vigia_ && vigia_->disparou())) {
            QSqlQuery q(db_);
            if (q.prepare(QStringLiteral("DELETE FROM GravacaoMarca WHERE Estacao = ? "
                                         "OR Quando < CURRENT_TIMESTAMP - INTERVAL '30 days'"))) {
                q.bindValue(0, estacaoMarca_);
                q.exec();
            }
        }
    }
    vigia_.reset(); // before the connection closes
    if (db_.isOpen()) {
        trace_.reset();
        // A file moved, removed or written by another program: what the write-ahead
        // log holds goes where it belongs, or nowhere.
        if (identidade_)
            identidade_->antesDeFechar();
        db_.close();
    }
    trace_.reset();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connName_);
}

DbResult<std::unique_ptr<Database>> Database::open(const QString &spec)
{
    preparaQtSql(); // before any thread makes a connection
    std::unique_ptr<Database> d(new Database());
    d->spec_ = spec;
    d->connName_ = QStringLiteral("kelmo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    d->estacaoMarca_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (engineOf(spec) == Engine::PostgreSQL) {
        d->engine_ = Engine::PostgreSQL;
        QUrl url(spec);
        QUrlQuery q(url);
        d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d->connName_);
        if (!url.host().isEmpty())
            d->db_.setHostName(url.host());
        if (url.port() > 0)
            d->db_.setPort(url.port());
        QString dbname = url.path().mid(1);
        d->db_.setDatabaseName(dbname);
        QString user = q.queryItemValue(QStringLiteral("user"));
        if (user.isEmpty())
            user = url.userName();
        if (!user.isEmpty())
            d->db_.setUserName(user);
        QString host = q.queryItemValue(QStringLiteral("host"));
        if (!host.isEmpty())
            d->db_.setHostName(host);
        // Without limits, libpq waits for ever on a server that takes the connection
        // and never answers, or stops answering later, and the start-up shows nothing.
        const OpcoesPostgres opcoes = opcoesPostgres(q);
        d->db_.setConnectOptions(opcoes.texto);
        QStringList sonda = opcoes.lista;
        if (!d->db_.hostName().isEmpty())
            sonda << QStringLiteral("host=") + entreAspas(d->db_.hostName());
        if (d->db_.port() > 0)
            sonda << QStringLiteral("port=%1").arg(d->db_.port());
        sonda << QStringLiteral("dbname=") + entreAspas(dbname);
        if (!user.isEmpty())
            sonda << QStringLiteral("user=") + entreAspas(user);
        d->conexaoDaSonda_ = sonda.join(u' ').toUtf8();
        d->vigia_ = std::make_unique<VigiaResposta>(VigiaResposta::socketDoDriver(d->db_.driver()),
                                                    opcoes.respostaS * 1000);
        d->respostaMs_ = opcoes.respostaS * 1000;
        d->conexaoMs_ = opcoes.conexaoS * 1000;
        // The schema is named as an unquoted name would be stored, so a site that
        // wrote it in capitals finds the schema it has always used.
        d->schema_ = foldIdentifier(q.queryItemValue(QStringLiteral("schema")));
        d->name_ = dbname;
    } else {
        d->engine_ = Engine::SQLite;
        QString path = QDir::fromNativeSeparators(spec);
        d->name_ = spec;
        QFileInfo fi(path);
        if (!fi.absoluteDir().exists())
            return {nullptr, DbStatus::error(DbCode::FileNotFound,
                QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(spec))};
        instalaReservaIndiceWal();
        d->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connName_);
        d->db_.setDatabaseName(path);
        d->db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    }
    const VigiaResposta::Espera espera(d->vigia_.get()); // the driver's first statements and configure()'s
    if (!d->db_.open()) {
        const QSqlError e = d->db_.lastError();
        DbError falha = falhaDeAbertura(e, d->vigia_ && d->vigia_->disparou());
        if (d->isSQLite())
            falha.text = causaErroSQLite(e.nativeErrorCode().toInt(), e.databaseText().isEmpty() ? e.text() : e.databaseText());
        return {nullptr, DbStatus(falha)};
    }
    DbStatus st = d->configure();
    if (!st.ok())
        return {nullptr, st};
    return {std::move(d), DbStatus()};
}

Database::Engine Database::engineOf(const QString &spec)
{
    return spec.startsWith(QLatin1String("postgresql://")) || spec.startsWith(QLatin1String("postgres://"))
        ? Engine::PostgreSQL
        : Engine::SQLite;
}

DbStatus Database::configure()
{
    trace_ = attachStatementLog();
    QSqlQuery q(db_);
    if (isSQLite()) {
        QVariant h = db_.driver()->handle();
        sqlite3 *handle = h.isValid() ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
        if (!handle)
            return DbStatus::error(DbCode::Other, QStringLiteral("SQLite handle unavailable"));
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_create_collation_v2(handle, "PTBR", SQLITE_UTF16_ALIGNED, nullptr, ptbrCollate, nullptr);
        sqlite3_create_function(handle, "ptbr_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ptbrFold,
                                nullptr, nullptr);
        // WAL suits a local file; on a network share SQLite is unsafe in any mode.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA busy_timeout=2000"));
        // Touch the file so that an unreadable one fails here rather than later.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError e = q.lastError();
            return DbStatus::error(DbCode::FileNotFound,
                                   causaErroSQLite(e.nativeErrorCode().toInt(),
                                                   e.databaseText().isEmpty() ? e.text() : e.databaseText()),
                                   e.nativeErrorCode());
        }
        identidade_ = std::make_unique<IdentidadeArquivo>(handle, db_.databaseName());
    } else {
        // A server older than the program's SQL is refused before anything is sent:
        // its version comes with the connection.
        const LibPq &pq = libPq();
        const QVariant h = db_.driver()->handle();
        void *conn = h.isValid() ? *static_cast<void *const *>(h.constData()) : nullptr;
        if (const QString recusa = recusaDoServidor(conn && pq.serverVersion ? pq.serverVersion(conn) : 0);
            !recusa.isEmpty())
            return DbStatus::error(DbCode::Other, recusa);
        processo_ = ProcessoServidor{conn && pq.backendPid ? pq.backendPid(conn) : 0, QString(), QString()};
        // The schema itself is created by migrate(), under the schema lock. The
        // settings go in one statement (a start waits for each round trip), which
        // also notes the server's time: the session's server process started before
        // it, and any later process of the same id after it. (The process's own start
        // time would cost the start a read of the server's activity view.) And when
        // the server started: a process of a server started since is not this one.
        // The settings are made in a subquery the server computes first, so that what
        // follows sees the search path they set.
        QString ajustes;
        if (!schema_.isEmpty())
            ajustes = QStringLiteral("pg_catalog.set_config('search_path', '%1', false), ")
                          .arg(quoteIdentifier(schema_).replace(u'\'', QStringLiteral("''")));
        ajustes += QStringLiteral("pg_catalog.set_config('lock_timeout', '2s', false), "
                                  "pg_catalog.set_config('client_min_messages', 'warning', false), ")
            + ajustesSinaisDeVida(sinaisDeVida());
        const QString esquema = esquemaDaSessaoSql();
        ajustes = QStringLiteral("SELECT %1 AS estacoes, %2 AS esquema, ").arg(tomaTravaEstacoesCompartilhada(esquema), esquema)
            + QStringLiteral("CAST(CAST(pg_catalog.to_regclass(pg_catalog.quote_ident(nullif(%1, '')) || '.versaoesquema') "
                             "AS oid) AS text) AS geracao").arg(esquema)
            + QStringLiteral(", CAST(pg_catalog.pg_postmaster_start_time() AS text) AS servidor"
                             ", CAST(pg_catalog.now() AS text) AS aberta FROM (SELECT ")
            + ajustes + QStringLiteral(" OFFSET 0) AS ajustes");
        // A new session in place of an ended one waits for it as for any statement.
        if (!semBloquear([&q, &ajustes] { return q.exec(ajustes) && q.next(); }, false))
            return DbStatus(mapError(q.lastError(), true));
        // The schema's workstations' lock, held shared while the session lives: a
        // restore under way holds it exclusively, and nothing opens meanwhile.
        if (q.value(0).toString() != u"true")
            return DbStatus::error(DbCode::Other, textoRestauracaoEmCurso());
        esquemaSessao_ = q.value(1).toString();
        processo_.servidor = q.value(3).toString();
        processo_.aberta = q.value(4).toString();
        // While this workstation had no session, a restore may have put the program's
        // objects back from a backup: found by the version table's identity, which
        // every restore makes anew.
        notaGeracao(q.value(2).toString().toLongLong());
    }
    return DbStatus();
}

QString Database::esquemaDaSessaoSql() const
{
    // The one the search path reaches, or, while it is not made yet, the one the
    // address names.
    return QStringLiteral("coalesce(pg_catalog.current_schema(), '%1')")
        .arg(QString(schema_).replace(u'\'', QStringLiteral("''")));
}

namespace {

SinaisDeVida &sinaisEmVigor()
{
    static SinaisDeVida s;
    return s;
}

} // namespace

void Database::setSinaisDeVida(const SinaisDeVida &s) { sinaisEmVigor() = s; }
SinaisDeVida Database::sinaisDeVida() { return sinaisEmVigor(); }

QString Database::recusaDoServidor(int versaoNum)
{
    if (versaoNum <= 0 || versaoNum >= VersaoMinimaServidor)
        return QString();
    // From version 10 on the number is major * 10000 + minor; before, major.minor.patch.
    const QString versao = versaoNum >= 100000
        ? QStringLiteral("%1.%2").arg(versaoNum / 10000).arg(versaoNum % 10000)
        : QStringLiteral("%1.%2.%3").arg(versaoNum / 10000).arg(versaoNum / 100 % 100).arg(versaoNum % 100);
    return QStringLiteral("O servidor PostgreSQL deste banco de dados é da versão %1, e o sistema precisa da versão %2 "
                          "ou mais nova. Nada foi criado nem alterado nele. Atualize o servidor para a versão %2 ou "
                          "mais nova, ou indique no endereço do banco de dados um servidor dessa versão.")
        .arg(versao)
        .arg(VersaoMinimaServidor / 10000);
}

QString Database::ident(const QString &name) const
{
    static const QStringList reserved = {
        "default", "user", "order", "group", "select", "from", "where", "table", "check", "limit", "offset",
        "end", "to", "desc", "asc", "all", "and", "or", "not", "in", "as", "case", "when", "primary",
        "references", "unique", "column", "constraint", "both", "leading", "trailing", "only", "window",
        "with", "do", "else", "then", "for", "grant", "having", "into", "is", "null", "true", "false",
        "union", "using", "array", "cast", "collate", "create", "distinct", "except", "fetch", "foreign",
        "intersect", "returning", "some", "current_date", "current_time", "current_user", "analyse",
        "analyze", "initially", "lateral", "localtime", "localtimestamp", "placing", "symmetric",
        "variadic", "on", "any", "authorization", "binary", "cross", "full", "ilike", "inner", "join",
        "left", "like", "natural", "outer", "right", "similar", "verbose", "deferrable", "session_user"};
    if (reserved.contains(name.toLower()))
        return QLatin1Char('"') + (isSQLite() ? name : name.toLower()) + QLatin1Char('"');
    return name;
}

QString Database::foldIdentifier(const QString &name)
{
    QString out = name;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

QString Database::quoteIdentifier(const QString &name)
{
    QString n = name;
    n.remove(QChar(0));
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString Database::foldExpr(const QString &expr) const
{
    return isSQLite() ? QStringLiteral("ptbr_fold(%1)").arg(expr)
                      : QStringLiteral("(ptbr_fold(CAST(%1 AS text)) COLLATE \"C\")").arg(expr);
}

QString Database::startsWithExpr(const QString &expr) const
{
    return foldExpr(expr) + QStringLiteral(" LIKE ") + (isSQLite() ? QStringLiteral("ptbr_fold(?)")
                                                                 : QStringLiteral("ptbr_fold(CAST(? AS text))"))
        + QStringLiteral(" ESCAPE '!'");
}

QString Database::likePrefix(const QString &typed)
{
    QString out;
    for (QChar c : typed) {
        if (c == u'%' || c == u'_' || c == u'!')
            out += u'!';
        out += c;
    }
    return out + u'%';
}

DbError Database::mapError(const QSqlError &e, bool writing) const
{
    DbError r;
    r.native = e.nativeErrorCode();
    r.text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (vigia_ && vigia_->disparou())
        r.text = VigiaResposta::textoServidorMudo();
    const QString low = r.text.toLower();
    if (isSQLite()) {
        int code = r.native.toInt();
        int primary = code & 0xff;
        if (code == 2067 || code == 1555 || (primary == 19 && low.contains(QLatin1String("unique"))))
            r.code = DbCode::DuplicateKey;
        else if (primary == 5 || primary == 6)
            r.code = writing ? DbCode::RecordLocked : DbCode::TableLocked;
        else if (low.contains(QLatin1String("no such table")))
            r.code = DbCode::TableMissing;
        else if (primary == 14)
            r.code = DbCode::FileNotFound;
        else
            r.code = DbCode::Other;
        r.text = causaErroSQLite(code, r.text);
    } else {
        const QString s = r.native;
        if (s == u"23505") r.code = DbCode::DuplicateKey;
        else if (s == u"55P03") {
            // Lock not available: a row (or a key just inserted) that another
            // workstation's transaction holds, waited for as long as lock_timeout.
            r.code = DbCode::RecordLocked;
            r.text = textoRegistroEmUso();
        }
        else if (s == u"40P01" || s == u"40001") r.code = writing ? DbCode::RecordLocked : DbCode::TableLocked;
        else if (s == u"42P01") r.code = DbCode::TableMissing;
        else r.code = DbCode::Other;
    }
    notaFimDaSessao(r);
    return r;
}

Database::Cached *Database::prepared(const QString &sql, bool escrita, DbStatus &st)
{
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        lru_.splice(lru_.begin(), lru_, it.value());
        return &*it.value();
    }
    Cached c;
    c.sql = sql;
    ++counts_.prepared;
    if (isSQLite()) {
        auto *q = new QSqlQuery(db_);
        q->setForwardOnly(true);
        q->setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q->prepare(sql)) {
            st = DbStatus(mapError(q->lastError(), false));
            delete q;
            return nullptr;
        }
        c.query = q;
    } else if (QSqlError erro; !preparaPq(c, escrita, erro)) {
        st = DbStatus(mapError(erro, false));
        return nullptr;
    }
    // Room for it: the least recently used statements go.
    while (int(lru_.size()) >= cacheLimit_) {
        cache_.remove(lru_.back().sql);
        soltaConsulta(lru_.back());
        ++counts_.released;
        lru_.pop_back();
    }
    lru_.push_front(std::move(c));
    cache_.insert(sql, lru_.begin());
    return &lru_.front();
}

void Database::setStatementCacheLimit(int limit)
{
    const VigiaResposta::Espera espera(vigia_.get());
    cacheLimit_ = std::max(1, limit);
    while (int(lru_.size()) > cacheLimit_) {
        cache_.remove(lru_.back().sql);
        soltaConsulta(lru_.back());
        ++counts_.released;
        lru_.pop_back();
    }
}

// Drops a cached statement, to be prepared again when next used.
void Database::forget(const QString &sql)
{
    auto it = cache_.find(sql);
    if (it == cache_.end())
        return;
    const Cached c = *it.value();
    lru_.erase(it.value());
    cache_.erase(it);
    if (depth_ > 0 && !isSQLite()) {
        retiradosPq_.append(c);
        return;
    }
    soltaConsulta(c);
    ++counts_.released;
}

bool Database::runOnce(const QString &sql, QSqlError &erro, int *afetadas)
{
    const VigiaResposta::Espera espera(vigia_.get());
    ++counts_.executed;
    if (!isSQLite())
        return comandoPq(sql, pendenciaDe(true), erro, "Unable to create query", afetadas);
    QSqlQuery q(db_);
    const bool ok = q.exec(sql);
    if (!ok)
        erro = q.lastError();
    else if (afetadas)
        *afetadas = q.numRowsAffected();
    return ok;
}


void Database::soltaConsulta(const Cached &c)
{
    if (c.query) {
        delete c.query;
        return;
    }
    // Its release is a statement to the server, which must wait for the one under way.
    if (instrucaoPendente_ != InstrucaoNenhuma || respostaPendente_) {
        retiradosPq_.append(c);
        return;
    }
    soltaPq(c);
}

// Whether a prepared SQLite statement only reads.
static bool somenteLeitura(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    sqlite3_stmt *stmt = h.isValid() ? *static_cast<sqlite3_stmt *const *>(h.constData()) : nullptr;
    return stmt && sqlite3_stmt_readonly(stmt);
}

std::unique_ptr<ResultadoLeitura> Database::run(const QString &sql, const QList<QVariant> &values, bool writing,
                                                DbStatus &st)
{
    const VigiaResposta::Espera espera(vigia_.get());
    notaAntesDoEnvio(this);
    st = garanteSessao();
    notaAntesDoEnvio(this); // a new session's own statements are sent meanwhile
    if (!st.ok())
        return nullptr;
    Cached *c = prepared(sql, writing, st);
    if (!c)
        return nullptr;
    QSqlQuery *q = c->query;
    // On SQLite the statement itself tells whether it writes; inside a transaction
    // nothing reaches the file before the commit, which is checked.
    const bool conferido = identidade_ && depth_ == 0 && q && !somenteLeitura(*q);
    if (conferido) {
        st = identidade_->confere();
        if (!st.ok())
            return nullptr;
    }
    if (q)
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values[i]);
    if (writing && depth_ > 0)
        escreveu_ = true;
    ++counts_.executed;
    notaEnvio(this);
    std::unique_ptr<ResultadoLeitura> r;
    QSqlError erro;
    if (!q)
        r = executaPq(*c, values, writing, erro);
    else if (q->exec())
        r = std::make_unique<LeituraQt>(q);
    else
        erro = q->lastError();
    if (!r) {
        st = DbStatus(mapError(erro, writing));
        if (q)
            q->finish();
        // A statement refused for the data it met (a duplicate key, a lock) is sound;
        // after any other failure it may be stale and is prepared again next time.
        const int code = st.code();
        if (code != DbCode::DuplicateKey && code != DbCode::RecordLocked && code != DbCode::TableLocked)
            forget(sql);
        semDireito(*this, st, sql);
        return nullptr;
    }
    if (conferido)
        identidade_->notaEscrita();
    return r;
}

DbResult<int> Database::exec(const QString &sql, const Params &params)
{
    DbResult<int> r;
    if (params.isEmpty()) {
        // Statements without values run as they are (PostgreSQL prepares no DDL).
        // Outside a transaction, a session found ended is replaced, or the write is
        // said not stored: nothing of it reached the server.
        r.status = garanteSessao();
        notaAntesDoEnvio(this);
        if (!r.status.ok() && !repeteNaNovaSessao(r.status, true))
            return r;
        const bool conferido = identidade_ && depth_ == 0;
        if (conferido) {
            r.status = identidade_->confereAntesDe(sql);
            if (!r.status.ok())
                return r;
        }
        if (depth_ > 0)
            escreveu_ = true;
        for (int vez = 0;; ++vez) {
            notaEnvio(this);
            QSqlError erro;
            int afetadas = 0;
            if (runOnce(sql, erro, &afetadas)) {
                r.status = DbStatus();
                r.value = afetadas;
                if (conferido)
                    identidade_->notaEscrita();
                return r;
            }
            r.status = DbStatus(mapError(erro, true));
            semDireito(*this, r.status, sql);
            if (vez > 0 || !repeteNaNovaSessao(r.status, true))
                return r;
        }
    }
    QList<QVariant> values;
    values.reserve(params.size());
    for (const Value &p : params)
        values.append(toDb(p));
    std::unique_ptr<ResultadoLeitura> q = run(sql, values, true, r.status);
    if (!q && repeteNaNovaSessao(r.status, true))
        q = run(sql, values, true, r.status);
    if (!q)
        return r;
    r.value = q->afetadas();
    return r;
}

DbStatus Database::begin()
{
    if (const std::optional<DbStatus> recusa = ocupada())
        return *recusa;
    // Nothing more is stored while a commit's outcome is not known: where the program
    // asks apart, there.
    if (depth_ == 0 && pendente_ && perguntaDoCommit_ && !apurando_) {
        const PerguntaDoCommit pergunta = perguntaDoCommit_;
        const Pendente p = *pendente_;
        if (pergunta(p.numero, true) == Apurada::Incerta && pendente_ && pendente_->numero == p.numero)
            return DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), textoGravacaoIncerta(p.motivo)});
    }
    if (depth_ == 0)
        if (DbStatus st = apuraPendente(); !st.ok())
            return st;
    if (DbStatus st = garanteSessao(); !st.ok())
        return st;
    // BEGIN IMMEDIATE starts a write.
    if (identidade_ && depth_ == 0)
        if (DbStatus st = identidade_->confere(); !st.ok())
            return st;
    for (int vez = 0;; ++vez) {
        QSqlError erro;
        bool ok;
        if (depth_ == 0)
            ok = runOnce(isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), erro);
        else
            ok = runOnce(QStringLiteral("SAVEPOINT sp%1").arg(depth_), erro);
        if (ok)
            break;
        // A BEGIN that found the session ended did nothing: it runs on a new one.
        DbStatus st(mapError(erro, true));
        if (vez > 0 || !repeteNaNovaSessao(st, false))
            return st;
    }
    if (depth_ == 0)
        escreveu_ = false;
    ++depth_;
    return DbStatus();
}

DbStatus Database::commit()
{
    if (depth_ == 0)
        return DbStatus::error(DbCode::Other, QStringLiteral("no transaction"));
    if (const std::optional<DbStatus> recusa = ocupada())
        return *recusa;
    if (encerrada_) {
        const DbStatus st(*encerrada_);
        rollback();
        return st;
    }
    // What the transaction wrote goes to the file at its commit.
    if (identidade_ && depth_ == 1)
        if (DbStatus st = identidade_->confere(); !st.ok()) {
            rollback();
            return st;
        }
    // A transaction that wrote stores its mark last: if the COMMIT's answer is lost,
    // the mark tells whether it was stored.
    QString marca;
    const ProcessoServidor processo = processo_;
    // The schema work (which holds the session) keeps no mark: it reads what is stored
    // again once it holds its lock, and a database being built has no rows of the
    // program's in it but what the build leaves.
    const bool escrita = depth_ == 1 && !isSQLite() && escreveu_ && presas_ == 0;
    if (escrita) {
        if (DbStatus st = gravaMarca(marca); !st.ok()) {
            rollback();
            return st;
        }
    }
    bool ok = false;
    bool enviado = false;
    QSqlError erro;
    // Any transaction that wrote, whether a mark tells its outcome or not: the program
    // sets the wait for its connection's whole run (a save of a form, its own meanwhile).
    if (depth_ == 1 && !isSQLite() && escreveu_ && esperaDaResposta_) {
        emEspera_ = Pendente{0, marca, processo, QString()};
        ok = commitSemBloquear(erro, enviado);
        emEspera_.reset();
    }
    if (!enviado) {
        if (depth_ == 1)
            ok = runOnce(QStringLiteral("COMMIT"), erro);
        else
            ok = runOnce(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1), erro);
    }
    if (!ok) {
        DbStatus st(mapError(erro, true));
        const bool perdida = encerrada_.has_value();
        rollback();
        if (perdida && !marca.isEmpty()) {
            const QString motivo = vigia_ && vigia_->disparou()
                ? QStringLiteral("timeout expired")
                : (erro.databaseText().isEmpty() ? erro.text() : erro.databaseText());
            return desfechoDoCommit(Pendente{0, marca, processo, motivo}, st);
        }
        // A write without a mark (the database has no marks table yet) may have been
        // stored: it is not said to be lost, nor kept to be settled.
        if (perdida && escrita)
            return DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), textoGravacaoIncerta(motivoFim_)});
        return st;
    }
    --depth_;
    if (identidade_ && depth_ == 0)
        identidade_->notaEscrita();
    releaseRetired();
    return DbStatus();
}

DbStatus Database::rollback()
{
    if (depth_ == 0)
        return DbStatus();
    if (const std::optional<DbStatus> recusa = ocupada())
        return *recusa;
    if (encerrada_) {
        // The session's end took the transaction with it: nothing to undo.
        --depth_;
        releaseRetired();
        return DbStatus();
    }
    QSqlError erro;
    bool ok;
    if (depth_ == 1)
        ok = runOnce(QStringLiteral("ROLLBACK"), erro);
    else
        ok = runOnce(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_ - 1), erro)
            && runOnce(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1), erro);
    --depth_;
    releaseRetired();
    return ok ? DbStatus() : DbStatus(mapError(erro, true));
}

DbStatus Database::copiaPara(const QString &arquivo)
{
    if (!isSQLite())
        return DbStatus::error(DbCode::Other, QStringLiteral("a copy into a file is SQLite's"));
    if (depth_ > 0)
        return DbStatus::error(DbCode::Other, QStringLiteral("a copy inside a transaction"));
    if (identidade_)
        if (DbStatus st = identidade_->confereCopia(); !st.ok())
            return st;
    QSqlQuery q(db_);
    ++counts_.executed;
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        return DbStatus(mapError(q.lastError(), true));
    q.bindValue(0, arquivo);
    if (!q.exec())
        return DbStatus(mapError(q.lastError(), true));
    return DbStatus();
}

// Statements dropped inside a transaction are released once it has ended.
void Database::releaseRetired()
{
    const VigiaResposta::Espera espera(vigia_.get());
    if (depth_ > 0 || (retired_.isEmpty() && retiradosPq_.isEmpty()))
        return;
    counts_.released += retired_.size() + retiradosPq_.size();
    qDeleteAll(std::exchange(retired_, {}));
    const QList<Cached> soltos = std::exchange(retiradosPq_, {});
    for (const Cached &c : soltos)
        soltaConsulta(c);
}

} // namespace kelmo
