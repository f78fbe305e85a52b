// PostgreSQL's statements on the thread that runs them: each is sent through the
// client library's asynchronous calls and its socket waited on right here, with no
// other thread and no event loop; an answer not come within RespostaVisivelMs is
// waited for through the program's wait (esperaDaResposta_). Results are read whole
// and handed over as the Qt driver would give them; failures are formed as it forms
// them (its texts, the server's message and code).
#include "data/Database.h"
#include "data/LibPq.h"
#include "data/ResultadoLeitura.h"
#include "data/StatementTrace.h"
#include "data/VigiaResposta.h"
#include <QElapsedTimer>
#include <QSqlDriver>
#include <atomic>
#include <poll.h>
#include <vector>

namespace kelmo {

void *Database::conexaoLibPq() const
{
    const QVariant h = db_.isOpen() && db_.driver() ? db_.driver()->handle() : QVariant();
    return h.isValid() ? *static_cast<void *const *>(h.constData()) : nullptr;
}

namespace {

// A failure as the Qt driver forms it: its words, the connection's message and,
// when the server's answer came with one, its code in brackets.
QSqlError falhaComoODriver(const char *falha, void *conn, void *res,
                           QSqlError::ErrorType tipo = QSqlError::StatementError)
{
    const LibPq &pq = libPq();
    QString msg = QString::fromUtf8(pq.errorMessage(conn));
    QString codigo;
    if (res) {
        codigo = QString::fromLatin1(pq.resultErrorField(res, 'C')); // PG_DIAG_SQLSTATE
        msg += QStringLiteral("(%1)").arg(codigo);
    }
    return QSqlError(QStringLiteral("QPSQL: ") + QLatin1String(falha), msg, tipo, codigo);
}

} // namespace

QString Database::posicionais(const QString &sql)
{
    // As the driver rewrites the marks: a ? outside quotes becomes $1, $2, …
    QString r;
    r.reserve(sql.size() + 16);
    QChar fecha;
    int n = 1;
    for (const QChar c : sql) {
        if (!fecha.isNull()) {
            if (c == fecha)
                fecha = QChar();
            r += c;
        } else if (c == u'?') {
            r += u'$' + QString::number(n++);
        } else {
            if (c == u'\'' || c == u'"' || c == u'`')
                fecha = c;
            r += c;
        }
    }
    return r;
}

bool Database::aguardaPq(void *conn, int pendencia)
{
    const LibPq &pq = libPq();
    const int fd = pq.socket(conn);
    // Sent whole first (a long statement may not fit the socket at once).
    for (int f; (f = pq.flush(conn)) != 0;) {
        if (f < 0 || fd < 0)
            return false;
        pollfd p{fd, POLLIN | POLLOUT, 0};
        ::poll(&p, 1, 1000);
        if (p.revents & POLLIN)
            pq.consumeInput(conn);
    }
    // Whether the whole answer is in (or the connection failed), waiting up to `ms`.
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
    if (chegou(RespostaVisivelMs))
        return true;
    const bool commit = pendencia == InstrucaoCommit;
    // A copy: a save run meanwhile may set another wait.
    const EsperaDaResposta espera = esperaDaResposta_;
    if (espera && (commit || (!respostaPendente_ && !reabrindo_))) {
        if (commit)
            respostaPendente_ = true;
        else
            instrucaoPendente_ = pendencia;
        espera(chegou);
        if (commit)
            respostaPendente_ = false;
        else
            instrucaoPendente_ = InstrucaoNenhuma;
    }
    // Bounded by the reply watch, which shuts the socket of a silent server.
    while (!chegou(1000)) {
    }
    return true;
}

void *Database::respostaPq(const std::function<int(void *)> &envia, int pendencia, const char *falha, QSqlError &erro)
{
    if (instrucaoPendente_ != InstrucaoNenhuma) {
        erro = QSqlError(QStringLiteral("QPSQL: ") + QLatin1String(falha), textoInstrucaoPendente(),
                         QSqlError::StatementError);
        return nullptr;
    }
    const LibPq &pq = libPq();
    void *conn = conexaoLibPq();
    if (!conn || !pq.assincrono()) {
        erro = QSqlError(QStringLiteral("QPSQL: ") + QLatin1String(falha),
                         QStringLiteral("no connection to the server"), QSqlError::ConnectionError);
        return nullptr;
    }
    const VigiaResposta::Espera vigiada(vigia_.get());
    // What a statement of the driver's left unread goes first, as the driver does
    // before each statement.
    while (void *r = pq.getResult(conn))
        pq.clear(r);
    if (envia(conn) != 1) {
        erro = falhaComoODriver("Unable to send query", conn, nullptr, QSqlError::ConnectionError);
        return nullptr;
    }
    aguardaPq(conn, pendencia);
    // Every result read, the connection free again (or known to be bad): the first
    // one is the statement's, unless a later one says it failed.
    void *primeiro = nullptr;
    bool falhou = false;
    while (void *r = pq.getResult(conn)) {
        const int st = pq.resultStatus(r);
        const bool ruim = st == 5 || st == 7; // PGRES_BAD_RESPONSE, PGRES_FATAL_ERROR
        if (ruim && !falhou) {
            erro = falhaComoODriver(falha, conn, r);
            falhou = true;
        }
        if (!primeiro && !ruim)
            primeiro = r;
        else
            pq.clear(r);
    }
    if (falhou || !primeiro) {
        if (!falhou)
            erro = falhaComoODriver(falha, conn, nullptr);
        if (primeiro)
            pq.clear(primeiro);
        return nullptr;
    }
    return primeiro;
}

bool Database::comandoPq(const QString &sql, int pendencia, QSqlError &erro, const char *falha, int *afetadas)
{
    const QByteArray texto = sql.toUtf8();
    void *res = respostaPq([&texto](void *conn) { return libPq().sendQuery(conn, texto.constData()); }, pendencia,
                           falha, erro);
    if (!res)
        return false;
    const LeituraPq leitura(res);
    if (afetadas)
        *afetadas = leitura.afetadas();
    return true;
}

bool Database::preparaPq(Cached &c, bool escrita, QSqlError &erro)
{
    static std::atomic<quint64> numeros{0};
    c.nome = "kelmo_" + QByteArray::number(++numeros);
    c.pid = processo_.pid;
    return comandoPq(QStringLiteral("PREPARE %1 AS ").arg(QLatin1String(c.nome)) + posicionais(c.sql),
                     escrita ? InstrucaoEscrita : InstrucaoLeitura, erro, "Unable to prepare statement");
}

std::unique_ptr<ResultadoLeitura> Database::executaPq(const Cached &c, const QList<QVariant> &valores, bool escrita,
                                                      QSqlError &erro)
{
    std::vector<QByteArray> textos(size_t(valores.size()));
    std::vector<const char *> ponteiros(size_t(valores.size()), nullptr);
    for (qsizetype i = 0; i < valores.size(); ++i)
        if (LeituraPq::textoDoValor(valores[i], textos[size_t(i)]))
            ponteiros[size_t(i)] = textos[size_t(i)].constData();
    // What the statement log shows of it: the prepared statement run by name.
    if (trace_)
        trace_->report(QStringLiteral("EXECUTE %1").arg(QLatin1String(c.nome)));
    const int pendencia = escrita || (depth_ > 0 && escreveu_) ? InstrucaoEscrita : InstrucaoLeitura;
    void *res = respostaPq(
        [&](void *conn) {
            return libPq().sendQueryPrepared(conn, c.nome.constData(), int(valores.size()), ponteiros.data(), nullptr,
                                             nullptr, 0);
        },
        pendencia, "Unable to create query", erro);
    if (!res)
        return nullptr;
    return std::make_unique<LeituraPq>(res);
}

void Database::soltaPq(const Cached &c)
{
    // Gone with its session already, or never made.
    if (c.nome.isEmpty() || c.pid != processo_.pid || encerrada_)
        return;
    const LibPq &pq = libPq();
    void *conn = conexaoLibPq();
    if (!conn || !pq.status || pq.status(conn) != 0)
        return;
    QSqlError erro;
    comandoPq(QStringLiteral("DEALLOCATE %1").arg(QLatin1String(c.nome)), InstrucaoLeitura, erro,
              "Unable to create query");
}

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

QString Database::textoRespostaPendente()
{
    return QStringLiteral("O programa ainda aguarda a resposta do servidor do banco de dados a uma gravação. Tente "
                          "novamente em instantes.");
}

bool Database::commitSemBloquear(QSqlError &erro, bool &enviado)
{
    enviado = false;
    const LibPq &pq = libPq();
    void *conn = isSQLite() ? nullptr : conexaoLibPq();
    if (!conn || !pq.assincrono() || pq.status(conn) != 0)
        return false;
    const VigiaResposta::Espera espera(vigia_.get());
    ++counts_.executed;
    enviado = true;
    // Its late answer is waited for as a save's (textoRespostaPendente meanwhile).
    return comandoPq(QStringLiteral("COMMIT"), InstrucaoCommit, erro, "Unable to create query");
}

} // namespace kelmo
