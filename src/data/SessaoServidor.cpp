// The end of a PostgreSQL session and the new one in its place. A failure that
// finds the session gone (the server restarted or shut down, an administrator ended
// it, the reply limit cut it off) notes it with its reason; the next operation
// outside a transaction opens a new session, set up as the first was. Inside a
// transaction nothing is opened: the transaction is gone with the session, and
// every operation fails with the reason until the caller's rollback ends it.
#include "data/Database.h"
#include "data/EnvioDaInstrucao.h"
#include "data/LibPq.h"
#include "data/StatementTrace.h"
#include "data/VigiaResposta.h"
#include <QDebug>
#include <QElapsedTimer>
#include <utility>
#include <atomic>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <poll.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kelmo {

namespace {

// The codes a server gives as it ends the session: an administrator's or a
// shutdown's termination, another server process's crash, a server starting or
// stopping, and the connection's own failures.
bool codigoDeFim(const QString &native)
{
    return native == u"57P01" || native == u"57P02" || native == u"57P03" || native.startsWith(u"08");
}

// The first line of the engine's text without its severity ("terminating
// connection due to administrator command").
QString motivoDe(const QString &texto)
{
    const QStringList linhas = texto.split(u'\n');
    for (QString linha : linhas) {
        linha = linha.simplified();
        for (const QLatin1String severidade : {QLatin1String("FATAL:"), QLatin1String("ERROR:"),
                                               QLatin1String("PANIC:")})
            if (linha.startsWith(severidade))
                linha = linha.mid(severidade.size()).trimmed();
        if (!linha.isEmpty())
            return linha;
    }
    return QString();
}

// Whether the client library's text says that the server did not take the
// connection or did not answer it.
bool semResposta(const QString &texto)
{
    static const char *const sinais[] = {
        "timeout expired", "connection refused", "could not connect", "no route to host",
        "network is unreachable", "connection timed out", "server closed the connection",
        "no connection to the server", "connection reset", "the database system is starting up",
        "the database system is shutting down", "the database system is in recovery mode"};
    const QString low = texto.toLower();
    for (const char *s : sinais)
        if (low.contains(QLatin1String(s)))
            return true;
    return false;
}

// Whether a connection that failed waited out a limit with no answer (the client
// library's connection limit; the reply watch shut it) rather than being refused.
bool esgotouOPrazo(const QSqlError &e, bool mudo)
{
    return mudo || e.text().contains(QLatin1String("timeout expired"), Qt::CaseInsensitive);
}

// The client library holds the connection as bad (or there is none): the session
// has ended.
bool conexaoRuim(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return true;
    const LibPq &pq = libPq();
    if (!pq.status)
        return false;
    const QVariant h = db.driver()->handle();
    void *conn = h.isValid() ? *static_cast<void *const *>(h.constData()) : nullptr;
    return !conn || pq.status(conn) != 0; // CONNECTION_OK is 0
}

// The server ended the session while it sat idle (a restart, a shutdown, an
// administrator), and the client library has not been told: the server's last words
// and the connection's end wait unread on the socket, or the link was found dead
// and reset meanwhile. They are read before anything is sent, and the library then
// holds the connection as bad: true, `motivo` set to the library's text. Whatever
// else waits there (a notice of a server still at work) is only read.
bool terminouOciosa(const QSqlDatabase &db, QString &motivo)
{
    const LibPq &pq = libPq();
    if (!pq.ok() || !db.isOpen() || !db.driver())
        return false;
    const QVariant h = db.driver()->handle();
    void *conn = h.isValid() ? *static_cast<void *const *>(h.constData()) : nullptr;
    if (!conn || pq.status(conn) != 0)
        return false; // told already: the failure that comes says so
    const int fd = pq.socket(conn);
    // A few reads at most: the server's words, then the end; a server at work may
    // send a notice any time, and what it sends is not waited for.
    for (int vez = 0; fd >= 0 && vez < 4; ++vez) {
        pollfd p{fd, POLLIN | POLLRDHUP, 0};
        if (::poll(&p, 1, 0) <= 0 || p.revents == 0)
            return false;
        pq.consumeInput(conn);
        if (pq.status(conn) != 0) {
            motivo = QString::fromLocal8Bit(pq.errorMessage(conn));
            return true;
        }
    }
    return false;
}

// The reason as the clerk reads it: the client library's and the server's words for
// a connection's end or refusal in Portuguese; any other is left out of what is shown.
// Either way the words as given go to the program's log.
QString motivoParaOUsuario(const QString &motivo)
{
    if (motivo.isEmpty())
        return QString();
    qWarning().noquote() << "Conexão com o servidor do banco de dados:" << motivo;
    static const std::pair<const char *, const char *> traducoes[] = {
        {"timeout expired", "o prazo de espera se esgotou"},
        {"connection timed out", "o prazo de espera se esgotou"},
        {"connection refused", "a conexão foi recusada"},
        {"no route to host", "não há caminho até o servidor"},
        {"network is unreachable", "a rede não está acessível"},
        {"could not translate host name", "o nome do servidor não foi encontrado"},
        {"server closed the connection", "o servidor encerrou a conexão inesperadamente"},
        {"no connection to the server", "não há conexão com o servidor"},
        {"connection reset", "a conexão foi interrompida"},
        {"broken pipe", "a conexão foi interrompida"},
        {"ssl connection has been closed", "a conexão foi interrompida"},
        {"eof detected", "a conexão foi interrompida"},
        {"could not receive data", "a conexão foi interrompida"},
        {"could not send data", "a conexão foi interrompida"},
        {"administrator command", "um administrador encerrou a conexão"},
        {"idle-session timeout", "a conexão ficou ociosa por tempo demais"},
        {"crash of another server process", "outro processo do servidor falhou"},
        {"the database system is starting up", "o servidor está sendo iniciado"},
        {"the database system is shutting down", "o servidor está sendo desligado"},
        {"the database system is in recovery mode", "o servidor está em recuperação"},
        {"could not connect", "não foi possível conectar ao servidor"},
    };
    const QString low = motivo.toLower();
    for (const auto &[ingles, portugues] : traducoes)
        if (low.contains(QLatin1String(ingles)))
            return QString::fromUtf8(portugues);
    return QString();
}

} // namespace

QString Database::textoSemServidor(const QString &motivo)
{
    const QString m = motivoParaOUsuario(motivoDe(motivo));
    return m.isEmpty() ? QStringLiteral("O servidor do banco de dados não responde. Tente novamente quando ele voltar.")
                       : QStringLiteral("O servidor do banco de dados não responde (%1). "
                                        "Tente novamente quando ele voltar.").arg(m);
}

namespace {

// A server fallen silent while a transaction was open: nothing of it was stored.
QString servidorMudoNaTransacao()
{
    return QStringLiteral("O servidor do banco de dados não responde (o prazo de espera se esgotou); o que não foi "
                          "concluído não foi gravado. Tente novamente quando ele voltar.");
}

// "A conexão … foi perdida", with the reason in brackets when there is one.
QString conexaoPerdida(const QString &motivo)
{
    const QString m = motivoParaOUsuario(motivoDe(motivo));
    return m.isEmpty() ? QStringLiteral("A conexão com o servidor do banco de dados foi perdida")
                       : QStringLiteral("A conexão com o servidor do banco de dados foi perdida (%1)").arg(m);
}

} // namespace

// A connection the server or the client library refused for another reason: its
// words in Portuguese where known (the login or the database refused), never the
// library's English, which goes to the log.
static QString textoConexaoRecusada(const QString &codigo, const QString &motivo)
{
    qWarning().noquote() << "Conexão com o servidor do banco de dados recusada:" << codigo << motivo;
    if (codigo == u"28P01" || codigo == u"28000" || motivo.contains(QLatin1String("authentication failed"))
        || motivo.contains(QLatin1String("password")))
        return QStringLiteral("O servidor do banco de dados não aceitou o usuário ou a senha da conexão.");
    if (codigo == u"3D000" || (motivo.contains(QLatin1String("database")) && motivo.contains(QLatin1String("does not exist"))))
        return QStringLiteral("O banco de dados indicado não existe no servidor.");
    if (codigo == u"53300" || motivo.contains(QLatin1String("too many clients")))
        return QStringLiteral("O servidor do banco de dados não aceita mais conexões no momento. Tente novamente em "
                              "instantes.");
    const QString m = motivoParaOUsuario(motivoDe(motivo));
    if (!m.isEmpty())
        return QStringLiteral("Não foi possível conectar ao servidor do banco de dados (%1).").arg(m);
    // A refusal of another kind (an option of the address the library does not take, a
    // certificate): the library's words are the only reason there is, given as its own.
    const QString dado = motivoDe(motivo).simplified();
    return dado.isEmpty() ? QStringLiteral("Não foi possível conectar ao servidor do banco de dados.")
                          : QStringLiteral("Não foi possível conectar ao servidor do banco de dados. Resposta da "
                                           "biblioteca de acesso: %1").arg(dado);
}

QString Database::textoSessaoEncerrada(const QString &motivo)
{
    return conexaoPerdida(motivo) + QStringLiteral("; o que não foi concluído não foi gravado.");
}

QString Database::textoGravacaoIncerta(const QString &motivo)
{
    return conexaoPerdida(motivo) + QStringLiteral(" quando a gravação era concluída, e não foi possível saber se ela "
                                                   "foi feita. Verifique se o que foi feito está gravado antes de "
                                                   "fazê-lo de novo.");
}

QString Database::textoGravacaoNaoFeita(const QString &motivo)
{
    return conexaoPerdida(motivo) + QStringLiteral(" quando a gravação era concluída, e ela não foi feita: nada foi "
                                                   "gravado.");
}

QString Database::textoSessaoPresa(const QString &motivo)
{
    return conexaoPerdida(motivo) + QStringLiteral(" durante a atualização do banco de dados, que foi interrompida. "
                                                   "Tente novamente.");
}

QString Database::textoBancoRestaurado()
{
    return QStringLiteral("Atenção!!! O banco de dados foi restaurado de um BackUp enquanto esta estação estava sem "
                          "conexão com o servidor. O que foi gravado depois desse BackUp pode não estar mais nele, e "
                          "nada do que está na tela foi gravado. O sistema será encerrado: inicie-o novamente para "
                          "continuar a partir do que o banco de dados contém agora.");
}

void Database::notaGeracao(qint64 geracao)
{
    // No version table: nothing to compare yet (a schema not made, or being made).
    if (geracao == 0)
        return;
    if (geracao_ == 0 || restaurando_ > 0 || geracao == geracao_) {
        geracao_ = geracao;
        return;
    }
    DbError e{DbCode::Other, QString(), textoBancoRestaurado()};
    e.definitiva = true;
    restaurada_ = e;
}

void Database::releGeracao(bool sempre)
{
    if (isSQLite() || restaurada_ || encerrada_ || (geracao_ != 0 && !sempre))
        return;
    auto g = selectOne(QStringLiteral("SELECT CAST(%1 AS text) AS geracao").arg(geracaoSql(QStringLiteral("CAST(? AS text)"))),
                       {Value(esquemaSessao_)}, {{QStringLiteral("geracao"), ColType::Text}});
    if (g.ok() && g.value)
        geracao_ = g.value->text(QStringLiteral("geracao")).toLongLong();
}

Database::RestauracaoPropria::~RestauracaoPropria()
{
    if (--db_.restaurando_ == 0)
        db_.releGeracao(true);
}

QString Database::textoRegistroEmUso()
{
    return QStringLiteral("Outra estação está gravando o mesmo registro neste momento. Tente novamente em instantes.");
}

DbError Database::falhaDeAbertura(const QSqlError &e, bool mudo)
{
    DbError r;
    r.code = DbCode::FileNotFound;
    r.native = e.nativeErrorCode();
    r.text = e.text();
    if (mudo)
        r.text = VigiaResposta::textoServidorMudo();
    else if (r.native == u"57P03" || semResposta(r.text))
        r.text = textoSemServidor(e.databaseText().isEmpty() ? e.text() : e.databaseText());
    else
        r.text = textoConexaoRecusada(r.native, e.databaseText().isEmpty() ? e.text() : e.databaseText());
    return r;
}

void Database::notaFimDaSessao(DbError &e) const
{
    if (isSQLite())
        return;
    if (encerrada_) {
        // Until a new session opens, every failure is the session's end.
        e.code = encerrada_->code;
        e.text = encerrada_->text;
        if (e.native.isEmpty())
            e.native = encerrada_->native;
        return;
    }
    const bool mudo = vigia_ && vigia_->disparou();
    // The end may show only as the client library's text, with no code (a server
    // that went away while the session sat idle): that text says it too.
    if (!mudo && !codigoDeFim(e.native) && !conexaoRuim(db_) && !(e.native.isEmpty() && semResposta(e.text)))
        return;
    e.code = DbCode::Other;
    motivoFim_ = mudo ? QStringLiteral("timeout expired") : e.text;
    // A silent server's end inside a transaction: the server drops what it held of it.
    e.text = !mudo ? textoSessaoEncerrada(e.text)
                   : (depth_ > 0 ? servidorMudoNaTransacao() : VigiaResposta::textoServidorMudo());
    encerrada_ = e;
    calado_ = mudo;
    // Ended holding something: the server may not have seen the end, and its process
    // may hold on to it; the new session ends it first.
    if ((depth_ > 0 || presas_ > 0) && processo_.pid > 0 && !processo_.aberta.isEmpty())
        abandonada_ = processo_;
}

DbStatus Database::garanteSessao()
{
    if (restaurada_)
        return DbStatus(*restaurada_);
    // An answer (a COMMIT's, a statement's) or a new session is still being waited for:
    // the connection takes nothing else.
    if (const std::optional<DbStatus> recusa = ocupada())
        return *recusa;
    // An end that came while the session sat idle is found before anything is sent:
    // the statement then runs on a new session, a write too, as none of it was sent.
    if (!encerrada_ && !isSQLite()) {
        QString motivo;
        if (terminouOciosa(db_, motivo)) {
            DbError e{DbCode::Other, QString(), motivo};
            notaFimDaSessao(e);
        }
    }
    if (!encerrada_)
        return DbStatus();
    if (depth_ > 0)
        return DbStatus(*encerrada_);
    if (presas_ > 0)
        return DbStatus::error(DbCode::Other, textoSessaoPresa(motivoFim_), encerrada_->native);
    return reabreSessao();
}

void Database::soltaSessao()
{
    if (presas_ > 0)
        --presas_;
}

QString Database::processoNoServidor(const ProcessoServidor &p, Params &valores)
{
    valores = {Value(qint64(p.pid)), Value(p.aberta)};
    QString ele = QStringLiteral("pid = CAST(? AS integer) AND backend_start <= CAST(? AS timestamptz)");
    if (!p.servidor.isEmpty()) {
        ele += QStringLiteral(" AND pg_catalog.pg_postmaster_start_time() = CAST(? AS timestamptz)");
        valores << Value(p.servidor);
    }
    return ele;
}

DbStatus Database::encerraSessaoAbandonada()
{
    const ProcessoServidor velho = *abandonada_;
    Params dele;
    const QString ele = processoNoServidor(velho, dele);
    // Any role may end its own sessions' processes.
    auto fim = select(QStringLiteral("SELECT pg_catalog.pg_terminate_backend(pid) AS feito "
                                     "FROM pg_catalog.pg_stat_activity WHERE ") + ele,
                      dele, {{"feito", ColType::YesNo}});
    if (!fim.ok())
        return fim.status;
    abandonada_.reset();
    if (fim.value.isEmpty())
        return DbStatus(); // gone already
    // Gone once its transaction is undone: each look waits a moment on the server
    // while it is still there (each statement sees the server's processes anew).
    QElapsedTimer espera;
    espera.start();
    while (espera.elapsed() < EsperaSessaoAbandonadaMs) {
        auto viva = selectOne(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity WHERE %1) "
                                             "THEN (SELECT true FROM pg_catalog.pg_sleep(0.01)) ELSE false END AS viva")
                                  .arg(ele),
                              dele, {{"viva", ColType::YesNo}});
        if (!viva.ok())
            return viva.status;
        if (!viva.value || !viva.value->yes(QStringLiteral("viva")))
            return DbStatus();
    }
    return DbStatus();
}

QString Database::textoConexaoPendente()
{
    return QStringLiteral("O programa ainda aguarda a resposta do servidor do banco de dados para restabelecer a "
                          "ligação. Tente novamente em instantes.");
}

bool Database::sondaServidor(QSqlError &erro)
{
    const LibPq &pq = libPq();
    if (isSQLite() || !esperaDaResposta_ || !pq.connectdb || !pq.finish || !pq.status || !pq.errorMessage
        || conexaoDaSonda_.isEmpty())
        return true;
    struct Sonda {
        std::mutex m;
        std::condition_variable veio;
        bool chegou = false;
        bool ok = false;
        QString motivo;
    };
    auto sonda = std::make_shared<Sonda>();
    // Bounded by the connection's limit; it needs nothing of this connection, and is
    // left to end by itself when nobody waits for it any more.
    std::thread([sonda, conexao = conexaoDaSonda_, pq] {
        void *c = pq.connectdb(conexao.constData());
        const bool ok = c && pq.status(c) == 0;
        const QString motivo = c ? QString::fromUtf8(pq.errorMessage(c)).trimmed() : QStringLiteral("out of memory");
        if (c)
            pq.finish(c);
        {
            const std::lock_guard lock(sonda->m);
            sonda->ok = ok;
            sonda->motivo = motivo;
            sonda->chegou = true;
        }
        sonda->veio.notify_all();
    }).detach();
    const auto chegou = [sonda](int ms) {
        std::unique_lock lock(sonda->m);
        return sonda->veio.wait_for(lock, std::chrono::milliseconds(ms), [&sonda] { return sonda->chegou; });
    };
    if (!chegou(RespostaVisivelMs)) {
        reabrindo_ = true;
        if (const EsperaDaResposta espera = esperaDaResposta_)
            espera(chegou);
        reabrindo_ = false;
        while (!chegou(1000)) {
        }
    }
    const std::lock_guard lock(sonda->m);
    if (sonda->ok)
        return true;
    erro = QSqlError(QStringLiteral("Unable to connect"), sonda->motivo, QSqlError::ConnectionError);
    return false;
}

DbStatus Database::reabreSessao()
{
    if (restaurada_)
        return DbStatus(*restaurada_);
    QElapsedTimer tentativa;
    tentativa.start();
    if (encerrada_ && tentativa.msecsSinceReference() < semTentarAte_)
        return DbStatus(*encerrada_);
    // The ended session's statements go with it (the client library sends nothing on
    // a connection it holds as bad), and so do its trace and its watch.
    trace_.reset();
    {
        const VigiaResposta::Espera espera(vigia_.get());
        soltaComandos();
    }
    if (vigia_)
        vigia_->para();
    db_.close();
    if (vigia_)
        vigia_->retoma();
    const VigiaResposta::Espera espera(vigia_.get());
    QSqlError erro;
    // The connection itself, once the server answered the probe, is waited for as any
    // statement is: a server that answers one connection need not answer the next.
    if (!sondaServidor(erro) || !semBloquear([this] { return db_.open(); }, false)) {
        if (!erro.isValid())
            erro = db_.lastError();
        const bool mudo = vigia_ && vigia_->disparou();
        DbError e = falhaDeAbertura(erro, mudo);
        e.code = DbCode::Other; // the database is there: its server is not
        db_.close();
        // Still ended: the next operation tries again, at once when the server refused
        // the connection, past the connection's limit when it kept silent. Told by how
        // it failed, not by how long it took: on a busy machine a refusal may take a
        // while, and the server may be back the next moment.
        encerrada_ = e;
        calado_ = esgotouOPrazo(erro, mudo);
        if (calado_)
            semTentarAte_ = tentativa.msecsSinceReference() + tentativa.elapsed() + conexaoMs_;
        return DbStatus(e);
    }
    encerrada_.reset();
    calado_ = false;
    const DbStatus st = configure();
    if (!st.ok() || restaurada_) {
        trace_.reset();
        if (vigia_)
            vigia_->para();
        db_.close();
        if (vigia_)
            vigia_->retoma();
        if (restaurada_) {
            // Nothing more is sent: what this workstation holds is of the database as
            // it was, and the program goes on only from what it holds now.
            encerrada_ = restaurada_;
            abandonada_.reset();
            if (AvisoRestauracao aviso = std::exchange(avisoRestauracao_, {}))
                aviso(DbStatus(*restaurada_));
            return DbStatus(*restaurada_);
        }
        DbError e = *st.err();
        if (!encerrada_)
            encerrada_ = e;
        return DbStatus(*encerrada_);
    }
    ++reabertas_;
    tabelaMarcas_ = -1;
    // Before anything is asked again, the old session's process, if the server still
    // holds it open, is ended: otherwise the work tried again would wait on what it
    // holds. Ending it may fail (the role may not end it): the work goes on, and what
    // it holds is given back when the server notices the cut.
    if (abandonada_ && !encerrando_) {
        encerrando_ = true;
        encerraSessaoAbandonada();
        encerrando_ = false;
        if (encerrada_)
            return DbStatus(*encerrada_);
    }
    // The server answers again: a commit left not known is settled now.
    apuraPendente();
    if (encerrada_)
        return DbStatus(*encerrada_);
    return DbStatus();
}

namespace {

thread_local const Database *antesDoEnvio = nullptr;

} // namespace

void notaAntesDoEnvio(const Database *db) { antesDoEnvio = db; }
void notaEnvio(const Database *db)
{
    if (antesDoEnvio == db)
        antesDoEnvio = nullptr;
}
bool naoFoiEnviada(const Database *db) { return db && antesDoEnvio == db; }

// The failure of a write that never reached the server, said to have stored nothing.
static DbStatus naoEnviada(const DbStatus &falha)
{
    if (falha.ok() || !falha.err())
        return falha;
    DbError e = *falha.err();
    if (e.text.contains(QLatin1String("não foi gravado")) || e.text.contains(QLatin1String("Nada foi gravado")))
        return falha;
    QString texto = e.text;
    if (!texto.isEmpty())
        texto[0] = texto.at(0).toLower();
    e.text = QStringLiteral("Nada foi gravado: ") + texto;
    return DbStatus(e);
}

bool Database::repeteNaNovaSessao(DbStatus &st, bool escrita)
{
    // Found restored: nothing is tried again, and that is what is said.
    if (restaurada_) {
        st = DbStatus(*restaurada_);
        return false;
    }
    if (st.ok() || !encerrada_ || depth_ > 0)
        return false;
    // What the session held (the schema lock) would not be on a new one.
    if (presas_ > 0) {
        st = DbStatus::error(DbCode::Other, textoSessaoPresa(motivoFim_), encerrada_->native);
        return false;
    }
    // A write runs again only when it never reached the server (the session was found
    // ended before it was sent) or the server ended the session instead of running it;
    // a connection cut off once it was sent may have left it done (a write outside a
    // transaction commits by itself), so it is said to be not known, never "not
    // stored".
    const QString native = st.err()->native;
    if (escrita && !naoFoiEnviada(this) && native != u"57P01" && native != u"57P02") {
        st = DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), textoGravacaoIncerta(motivoFim_)});
        return false;
    }
    const DbStatus nova = reabreSessao();
    if (!nova.ok()) {
        st = escrita ? naoEnviada(nova) : nova;
        return false;
    }
    return true;
}

} // namespace kelmo
