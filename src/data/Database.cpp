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
