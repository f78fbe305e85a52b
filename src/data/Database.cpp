// The connection: the engines' errors, the statement cache, statements run and
// transactions. (Its opening is in AberturaConexao.cpp, the SQL pieces that differ
// between the engines in SqlDosMotores.cpp.)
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

QSqlQuery *Database::prepared(const QString &sql, bool escrita, DbStatus &st)
{
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        lru_.splice(lru_.begin(), lru_, it.value());
        return it.value()->query;
    }
    auto *q = new QSqlQuery(db_);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    ++counts_.prepared;
    if (!semBloquear([q, &sql] { return q->prepare(sql); }, escrita)) {
        st = DbStatus(mapError(q->lastError(), false));
        soltaConsulta(q);
        return nullptr;
    }
    // Room for it: the least recently used statements go.
    while (int(lru_.size()) >= cacheLimit_) {
        cache_.remove(lru_.back().sql);
        soltaConsulta(lru_.back().query);
        ++counts_.released;
        lru_.pop_back();
    }
    lru_.push_front({sql, q});
    cache_.insert(sql, lru_.begin());
    return q;
}

void Database::setStatementCacheLimit(int limit)
{
    const VigiaResposta::Espera espera(vigia_.get());
    cacheLimit_ = std::max(1, limit);
    while (int(lru_.size()) > cacheLimit_) {
        cache_.remove(lru_.back().sql);
        soltaConsulta(lru_.back().query);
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
    QSqlQuery *q = it.value()->query;
    lru_.erase(it.value());
    cache_.erase(it);
    if (depth_ > 0 && !isSQLite()) {
        retired_.append(q);
        return;
    }
    soltaConsulta(q);
    ++counts_.released;
}

bool Database::runOnce(QSqlQuery &q, const QString &sql)
{
    const VigiaResposta::Espera espera(vigia_.get());
    ++counts_.executed;
    return semBloquear([&q, &sql] { return q.exec(sql); }, true);
}

namespace {

// The client library's connection under a PostgreSQL driver (null without one).
void *conexaoPq(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    return h.isValid() ? *static_cast<void *const *>(h.constData()) : nullptr;
}

} // namespace

QString Database::textoInstrucaoPendente()
{
    return QStringLiteral("O programa ainda aguarda a resposta do servidor do banco de dados. Tente novamente em "
                          "instantes.");
}

std::optional<DbStatus> Database::ocupada() const
{
    if (respostaPendente_)
        return DbStatus::error(DbCode::Other, textoRespostaPendente());
    if (reabrindo_)
        return DbStatus::error(DbCode::Other, textoConexaoPendente());
    if (instrucaoPendente_ != InstrucaoNenhuma)
        return DbStatus::error(DbCode::Other, textoInstrucaoPendente());
    return std::nullopt;
}

bool Database::semBloquear(const std::function<bool()> &corpo, bool escrita)
{
    // The thread is busy with the statement whose answer is waited for: nothing else
    // goes to the connection (every operation is refused before it gets here).
    if (instrucaoPendente_ != InstrucaoNenhuma)
        return false;
    if (isSQLite() || !esperaDaResposta_ || respostaPendente_ || reabrindo_)
        return corpo();
    if (!fio_)
        fio_ = std::make_unique<FioDaConexao>();
    FioDaConexao *fio = fio_.get();
    bool ok = false;
    fio->inicia([&ok, &corpo] { ok = corpo(); });
    // Most answers come at once: only a late one is shown waited for.
    if (!fio->aguarda(RespostaVisivelMs)) {
        instrucaoPendente_ = escrita || (depth_ > 0 && escreveu_) ? InstrucaoEscrita : InstrucaoLeitura;
        // A copy: a save run meanwhile may set another wait.
        const EsperaDaResposta espera = esperaDaResposta_;
        espera([fio](int ms) { return fio->aguarda(ms); });
        while (!fio->aguarda(1000)) {
        }
        instrucaoPendente_ = InstrucaoNenhuma;
    }
    return ok;
}

bool Database::proximaLinha(QSqlQuery &q, bool escrita)
{
    // A row not come yet (the client library would wait for it) is waited for as a
    // statement's answer is; the rows already come are read here.
    if (!isSQLite() && esperaDaResposta_) {
        const LibPq &pq = libPq();
        void *conn = conexaoPq(db_);
        if (conn && pq.isBusy && pq.consumeInput && pq.isBusy(conn) && pq.consumeInput(conn) && pq.isBusy(conn)) {
            const VigiaResposta::Espera espera(vigia_.get());
            return semBloquear([&q] { return q.next(); }, escrita);
        }
    }
    return q.next();
}

void Database::soltaConsulta(QSqlQuery *q)
{
    // Its release may be a statement to the server, which must wait for the one under way.
    if (instrucaoPendente_ != InstrucaoNenhuma) {
        retired_.append(q);
        return;
    }
    semBloquear([q] {
        delete q;
        return true;
    }, false);
}

// Whether a prepared SQLite statement only reads.
static bool somenteLeitura(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    sqlite3_stmt *stmt = h.isValid() ? *static_cast<sqlite3_stmt *const *>(h.constData()) : nullptr;
    return stmt && sqlite3_stmt_readonly(stmt);
}

QSqlQuery *Database::run(const QString &sql, const QList<QVariant> &values, bool writing, DbStatus &st)
{
    const VigiaResposta::Espera espera(vigia_.get());
    notaAntesDoEnvio(this);
    st = garanteSessao();
    notaAntesDoEnvio(this); // a new session's own statements are sent meanwhile
    if (!st.ok())
        return nullptr;
    QSqlQuery *q = prepared(sql, writing, st);
    if (!q)
        return nullptr;
    // On SQLite the statement itself tells whether it writes; inside a transaction
    // nothing reaches the file before the commit, which is checked.
    const bool conferido = identidade_ && depth_ == 0 && !somenteLeitura(*q);
    if (conferido) {
        st = identidade_->confere();
        if (!st.ok())
            return nullptr;
    }
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values[i]);
    if (writing && depth_ > 0)
        escreveu_ = true;
    ++counts_.executed;
    notaEnvio(this);
    if (!semBloquear([q] { return q->exec(); }, writing)) {
        st = DbStatus(mapError(q->lastError(), writing));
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
    return q;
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
            QSqlQuery q(db_);
            notaEnvio(this);
            if (runOnce(q, sql)) {
                r.status = DbStatus();
                r.value = q.numRowsAffected();
                if (conferido)
                    identidade_->notaEscrita();
                return r;
            }
            r.status = DbStatus(mapError(q.lastError(), true));
            semDireito(*this, r.status, sql);
            if (vez > 0 || !repeteNaNovaSessao(r.status, true))
                return r;
        }
    }
    QList<QVariant> values;
    values.reserve(params.size());
    for (const Value &p : params)
        values.append(toDb(p));
    QSqlQuery *q = run(sql, values, true, r.status);
    if (!q && repeteNaNovaSessao(r.status, true))
        q = run(sql, values, true, r.status);
    if (!q)
        return r;
    r.value = q->numRowsAffected();
    q->finish();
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
        QSqlQuery q(db_);
        bool ok;
        if (depth_ == 0)
            ok = runOnce(q, isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        else
            ok = runOnce(q, QStringLiteral("SAVEPOINT sp%1").arg(depth_));
        if (ok)
            break;
        // A BEGIN that found the session ended did nothing: it runs on a new one.
        DbStatus st(mapError(q.lastError(), true));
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
    QSqlQuery q(db_);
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
            ok = runOnce(q, QStringLiteral("COMMIT"));
        else
            ok = runOnce(q, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1));
        if (!ok)
            erro = q.lastError();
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

QString Database::textoRespostaPendente()
{
    return QStringLiteral("O programa ainda aguarda a resposta do servidor do banco de dados a uma gravação. Tente "
                          "novamente em instantes.");
}

bool Database::commitSemBloquear(QSqlError &erro, bool &enviado)
{
    enviado = false;
    const LibPq &pq = libPq();
    void *conn = conexaoPq(db_);
    if (isSQLite() || !conn || !pq.semEsperar() || pq.status(conn) != 0)
        return false;
    // What a statement left unread goes first, as the driver does before each statement.
    while (void *r = pq.getResult(conn))
        pq.clear(r);
    const VigiaResposta::Espera espera(vigia_.get());
    ++counts_.executed;
    enviado = true;
    bool ok = pq.sendQuery(conn, "COMMIT") == 1;
    if (ok) {
        const int fd = pq.socket(conn);
        const auto chegou = [&pq, conn, fd](int ms) {
            for (QElapsedTimer t;;) {
                if (!pq.consumeInput(conn) || !pq.isBusy(conn))
                    return true;
                if (!t.isValid())
                    t.start();
                const qint64 resta = ms - t.elapsed();
                if (resta <= 0 || fd < 0)
                    return false;
                pollfd p{fd, POLLIN, 0};
                ::poll(&p, 1, int(resta));
            }
        };
        // Most answers come at once: only a late one is shown waited for.
        if (!chegou(RespostaVisivelMs)) {
            respostaPendente_ = true;
            // A copy: a save run meanwhile may set another wait.
            const EsperaDaResposta aguarda = esperaDaResposta_;
            aguarda(chegou);
            respostaPendente_ = false;
            while (!chegou(1000)) {
            }
        }
        // Every result read: the connection is free again (or known to be bad).
        QString texto, codigo;
        while (void *r = pq.getResult(conn)) {
            const int st = pq.resultStatus(r);
            if (st == 5 || st == 7) { // PGRES_BAD_RESPONSE, PGRES_FATAL_ERROR
                ok = false;
                texto = QString::fromUtf8(pq.resultErrorMessage(r)).trimmed();
                codigo = QString::fromLatin1(pq.resultErrorField(r, 'C')); // PG_DIAG_SQLSTATE
            }
            pq.clear(r);
        }
        if (!ok)
            erro = QSqlError(QStringLiteral("Unable to commit"), texto, QSqlError::StatementError, codigo);
        return ok;
    }
    erro = QSqlError(QStringLiteral("Unable to commit"), QString::fromUtf8(pq.errorMessage(conn)).trimmed(),
                     QSqlError::ConnectionError);
    return false;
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
    QSqlQuery q(db_);
    bool ok;
    if (depth_ == 1)
        ok = runOnce(q, QStringLiteral("ROLLBACK"));
    else
        ok = runOnce(q, QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_ - 1))
            && runOnce(q, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1));
    --depth_;
    releaseRetired();
    return ok ? DbStatus() : DbStatus(mapError(q.lastError(), true));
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
    if (depth_ > 0 || retired_.isEmpty())
        return;
    counts_.released += retired_.size();
    const QList<QSqlQuery *> soltos = std::exchange(retired_, {});
    for (QSqlQuery *q : soltos)
        soltaConsulta(q);
}

} // namespace kelmo
