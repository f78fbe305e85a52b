#pragma once
// The connection. What it hands back (statuses, rows, tables, transactions) is
// declared in headers of its own, all included here.
#include "data/DbStatus.h"
#include "data/OpcoesConexao.h"
#include "data/Row.h"
#include "data/Schema.h"
#include "data/Table.h"
#include "data/Transaction.h"
#include "data/Value.h"
#include <QHash>
#include <QStringList>
#include <functional>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <optional>

class QSqlQuery;

namespace kelmo {

class FioDaConexao;
class IdentidadeArquivo;
class ResultadoLeitura;
class StatementTrace;
class VigiaResposta;

// The one connection of a run. Every statement is parameterised; nothing keeps a
// cursor open between calls.
class Database {
public:
    enum class Engine { SQLite, PostgreSQL };

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // `spec` is a file path (SQLite, created when missing) or a
    // postgresql://host[:port]/dbname[?user=..&schema=..&connect_timeout=..&reply_timeout=..]
    // address (see OpcoesConexao.h for the rest it may name).
    // A server that takes the connection and never answers fails the open after
    // `connect_timeout` seconds (DefaultConnectTimeout when the address names none);
    // one that stops answering once connected fails the statement that waits on it
    // after `reply_timeout` seconds (DefaultReplyTimeout), with the same text, and the
    // connection is unusable from then on.
    // PostgreSQL: each session holds its schema's workstations' lock shared
    // (TravaEstacoes.h); while a restore holds it, the open (and a new session in
    // place of an ended one) fails with textoRestauracaoEmCurso().
    static DbResult<std::unique_ptr<Database>> open(const QString &spec);
    // The engine an address or path names.
    static Engine engineOf(const QString &spec);
    static constexpr int DefaultConnectTimeout = 10;
    static constexpr int DefaultReplyTimeout = 30;

    // PostgreSQL: the oldest server the program's SQL runs on (as server_version_num
    // counts it). An older one is refused as the connection opens, before anything is
    // made in it, with recusaDoServidor's text.
    static constexpr int VersaoMinimaServidor = 120000;
    // Empty for a server of that version or newer (or of a version not known: 0);
    // otherwise the refusal, naming the server's version and the minimum.
    static QString recusaDoServidor(int versaoNum);
    // What every new session asks the server to watch of this workstation's link (see
    // OpcoesConexao.h); tests shorten it. Sessions opened from then on take it.
    static void setSinaisDeVida(const SinaisDeVida &s);
    static SinaisDeVida sinaisDeVida();

    // Every statement a connection sends to its engine, as the engine receives it,
    // from the connection's configuration on (tests count what a start sends).
    // Connections opened while a log is set report to it for as long as they live.
    using StatementLog = std::function<void(const QString &sql)>;
    static void setStatementLog(StatementLog log);

    Engine engine() const { return engine_; }
    bool isSQLite() const { return engine_ == Engine::SQLite; }
    // The database's name as given: the file path for SQLite.
    QString name() const { return name_; }
    QString spec() const { return spec_; }
    QSqlDatabase &handle() { return db_; }
    // The watch of the waits on a PostgreSQL server (null on SQLite).
    VigiaResposta *vigia() const { return vigia_.get(); }

    // Brings the schema up to the catalogue: creates the missing schema, tables,
    // columns, indexes, views, collation and function, and runs the migrations this
    // database has not seen yet. A database whose stored version and fingerprint
    // match the catalogue's is left alone; one of a newer version is refused. The
    // work is serialised between workstations: on PostgreSQL under an advisory lock
    // held from before the schema's creation until the work commits, on SQLite by
    // the write lock of BEGIN IMMEDIATE. Both re-read what is stored once they hold it.
    // Held up past those waits, it says that another workstation is updating (or
    // using) the database.
    DbStatus migrate();
    // What held up a try of the schema work: nothing; another workstation's schema
    // work (PostgreSQL: the schema lock); or a lock the work needs that another
    // workstation's open write holds (on SQLite every holdup is this one: the file
    // has one writer, whatever it writes).
    enum class SchemaBusy { No, Updating, Writing };
    // One try of the schema work that waits for another workstation no longer than
    // SchemaTryWaitMs. When one holds it up, nothing is changed, `busy` tells by
    // what, and the status says that another workstation is updating (or using) the
    // database. The start tries again while it waits, and its window shows meanwhile.
    // `fingerprint`: schemaFingerprint(engine()) when the caller computed it already
    // (beside the connection, say); empty, it is computed here.
    DbStatus tryMigrate(SchemaBusy &busy, const QString &fingerprint = QString());
    static constexpr int SchemaTryWaitMs = 200;
    // The lock that serialises the schema work of every workstation on one database:
    // on PostgreSQL the schema's advisory session lock, taken without waiting; on
    // SQLite the file's write lock (an immediate transaction, which must be the
    // connection's outermost), waited for as long as the connection waits for any
    // lock. False when another workstation holds it. Held until unlockSchema() or
    // until the connection closes.
    // On PostgreSQL it is keyed on the schema the session works in (esquemaDaSessaoSql),
    // as the workstations' lock is: two addresses that reach one schema, one naming it
    // and one through the login's search path, take the same lock.
    DbResult<bool> tryLockSchema();
    // PostgreSQL: the same lock, waited for as long as the session waits for a lock.
    DbStatus lockSchema();
    void unlockSchema();
    int storedSchemaVersion();
    QString storedSchemaFingerprint();
    // A digest of the catalogue's definitions as this engine creates them; stored
    // with the version, it tells whether a start has schema work to do.
    QString schemaFingerprint() const { return schemaFingerprint(engine_); }
    // The same, without a connection: the catalogue's alone.
    static QString schemaFingerprint(Engine engine);
    // The PostgreSQL schema the address names, as it is stored ("" for the default).
    QString schemaName() const { return schema_; }
    // The PostgreSQL schema the session works in, decided once as each session is set
    // up: the address's schema; when it names none, the first schema of the login's
    // search path, in the path's order, that holds the program's version table, or,
    // none holding it, the first of the path that exists (where the program makes its
    // tables); "" when none does. It is put at the head of the session's search path,
    // so that what the program reads, writes and makes is there, and every lock the
    // program keys on its schema (the workstations', the schema work's, a restore's)
    // is keyed on it, however the path orders the schemas.
    QString esquemaDaSessao() const { return esquemaSessao_; }
    // The same as an SQL text literal.
    QString esquemaDaSessaoSql() const;
    // Whether the login may use that schema (USAGE), as the server said when the
    // session was set up; true for a schema not made yet and on SQLite.
    bool usaEsquemaDaSessao() const { return usaEsquema_; }
    // The statements that make the catalogue's table `tabela` as the schema work makes
    // it on `engine`: the table, then its indexes, their names unqualified (made in
    // the first schema of the search path). Empty for a table the catalogue lacks.
    static QStringList definicaoDaTabela(Engine engine, const QString &tabela);
    // A name as PostgreSQL stores it unquoted: ASCII letters in lower case.
    static QString foldIdentifier(const QString &name);
    // A name quoted as an identifier, kept exactly.
    static QString quoteIdentifier(const QString &name);

    DbResult<QList<Row>> select(const QString &sql, const Params &params = {}, const TypeHints &hints = {});
    DbResult<std::optional<Row>> selectOne(const QString &sql, const Params &params = {}, const TypeHints &hints = {});
    // The rows one at a time, in order, for a result too large to hold at once: each
    // is handed to `cada` and gone after it (keep a copy of what you need); `cada`
    // returns false to stop. The statement holds the connection until the last row:
    // `cada` runs no other statement.
    DbStatus selectEach(const QString &sql, const Params &params, const TypeHints &hints,
                        const std::function<bool(const Row &)> &cada);
    // Rows affected.
    DbResult<int> exec(const QString &sql, const Params &params = {});

    Table table(const QString &name);

    // SQLite: the whole database copied into the new file `arquivo` (VACUUM INTO),
    // outside a transaction. It writes only the copy: a database file moved, removed
    // or replaced since the open is still copied, since the connection holds its
    // data; one written into by another program is refused.
    DbStatus copiaPara(const QString &arquivo);

    // Transactions nest: inner levels are savepoints.
    DbStatus begin();
    DbStatus commit();
    DbStatus rollback();
    int transactionDepth() const { return depth_; }

    // SQL pieces that differ between the engines.
    QString ident(const QString &name) const;         // quotes reserved words
    QString foldExpr(const QString &expr) const;      // lower case without accents
    // "expr starts with ?" ignoring case and accents; bind likePrefix(text).
    QString startsWithExpr(const QString &expr) const;
    static QString likePrefix(const QString &typed);  // escapes % _ and the escape
    QVariant toDb(const Value &v, std::optional<ColType> type = std::nullopt) const;
    Value fromDb(const QVariant &v, std::optional<ColType> type) const;

    DbError mapError(const class QSqlError &e, bool writing) const;

    // Statements are prepared once per connection and kept for reuse, up to a limit;
    // past it the least recently used one is released.
    static constexpr int DefaultStatementCacheLimit = 200;
    void setStatementCacheLimit(int limit);
    int statementCacheLimit() const { return cacheLimit_; }
    int cachedStatements() const { return int(cache_.size()); }
    // What this connection has sent since it opened (the schema work apart): statements
    // prepared, statements run (each one round trip to a server) and prepared
    // statements released. Tests read them.
    struct StatementCounts {
        qint64 prepared = 0;
        qint64 executed = 0;
        qint64 released = 0;
    };
    const StatementCounts &statementCounts() const { return counts_; }
    // Tests only: a read whose statement `falha` answers with an error fails with it
    // instead of running (a fault injected where the tests cannot make the engine fail).
    using FalhaDeLeitura = std::function<std::optional<DbError>(const QString &sql)>;
    void setFalhaDeLeitura(FalhaDeLeitura falha) { falhaDeLeitura_ = std::move(falha); }

    // PostgreSQL: the server ended this connection's session (a restart or shutdown,
    // an administrator, the reply limit). From the failure that finds it, the next
    // operation outside a transaction opens a new session, set up as the first was
    // (search path, time limits, encoding, the statement log and the reply watch),
    // its statements prepared again. Inside a transaction every operation fails with
    // the reason until the caller's rollback ends it: what it wrote is gone. An end
    // that shows only as the client library's text, with no code, is the session's
    // end too; one that came while the session sat idle (the server's last words and
    // the connection's end unread on its socket, or the link found reset) is found
    // before the next statement is sent, which then runs on the new session, a write
    // too, since nothing of it reached the server.
    bool sessaoEncerrada() const { return encerrada_.has_value(); }
    // New sessions opened so far in place of ended ones.
    int sessoesReabertas() const { return reabertas_; }
    // The texts of the connection's failures that have none of their own.
    static QString textoSemServidor(const QString &motivo);
    static QString textoSessaoEncerrada(const QString &motivo);
    static QString textoGravacaoIncerta(const QString &motivo);
    static QString textoSessaoPresa(const QString &motivo);
    // A row or key another workstation's transaction holds, waited for in vain (the
    // lock wait's limit): in place of the server's text.
    static QString textoRegistroEmUso();

    // PostgreSQL: a COMMIT whose answer was lost (the connection cut after it was
    // sent) is not guessed. Every transaction that wrote stores, just before its
    // COMMIT, a mark of its own in the program's table GravacaoMarca: a row keyed by
    // this connection's random id, holding a number no other try of this connection
    // uses. When the answer is lost, a new session first makes sure the old session's
    // server process is gone (ending it if the server still holds it open), then
    // reads the mark: there, the transaction committed; not there, it did not (a
    // server restarted at once, or brought back from a copy, has no such row). A
    // transaction id is never asked about: such a server may give it to another
    // transaction. Committed: commit() succeeds. Not committed: it fails as any ended
    // session does. Not known (no new session, the old process still there): it fails
    // with gravacaoIncerta() true, whose text says to check before doing the work again.
    static constexpr const char *TabelaMarcas = "GravacaoMarca";
    // How many commits so far had their answer lost and were found committed.
    int commitsConfirmados() const { return confirmados_; }
    // A commit left not known stays pending on the connection, numbered (numbers are
    // never reused, whatever the connection), until the server says what became of
    // it: as a session answers again (a new one opens), and before the next
    // transaction begins, which fails with the same text while the server cannot be
    // asked (nothing is stored meanwhile). The number of the pending one (0: none).
    quint64 gravacaoPendente() const { return pendente_ ? pendente_->numero : 0; }
    // What became of the pending commit `numero`, asked of the server when not yet
    // known. Incerta: still not known, `st` (when given) set to the failure to show.
    enum class Apurada { Gravada, NaoGravada, Incerta };
    Apurada apuraGravacao(quint64 numero, DbStatus *st = nullptr);
    // Where the program holds a save until it is known (core/TableGateway.h), a commit
    // left not known is handed to `espera` at once, with its number: `espera` asks the
    // server (apuraGravacao) until it tells, and answers what became of it. Gravada:
    // commit() succeeds; NaoGravada: it fails saying so (textoGravacaoNaoFeita);
    // Incerta (the clerk stopped waiting): it stays pending as without a wait. The
    // wait set before is handed back.
    using EsperaDoCommit = std::function<Apurada(quint64 numero)>;
    EsperaDoCommit trocaEsperaDoCommit(EsperaDoCommit espera)
    {
        std::swap(espera, esperaDoCommit_);
        return espera;
    }
    // Where the program holds a save, the COMMIT of a transaction that wrote is sent
    // without blocking the connection's thread: its answer not come within
    // RespostaVisivelMs, `espera` is called there with a function that waits up to the
    // given milliseconds (0: only looks) and tells whether the answer came (or the
    // connection failed), and returns once it has. The reply watch bounds the wait as
    // it bounds any. Meanwhile every other operation on the connection fails at once
    // (textoRespostaPendente). The wait set before is handed back.
    static constexpr int RespostaVisivelMs = 300;
    using EsperaDaResposta = std::function<void(const std::function<bool(int ms)> &chegou)>;
    EsperaDaResposta trocaEsperaDaResposta(EsperaDaResposta espera)
    {
        std::swap(espera, esperaDaResposta_);
        return espera;
    }
    bool aguardandoResposta() const { return respostaPendente_; }
    // The session ended, a new one is being opened: where the wait above is set, the
    // server is first asked on a connection of its own, on a thread of its own, whether
    // it answers one; not answered within RespostaVisivelMs, `espera` is called with
    // this true until it is (the connection's limit bounds it), every other operation
    // failing at once meanwhile (textoConexaoPendente). A server that did not answer is
    // not asked again there: the session stays ended, told as a failed opening is.
    bool aguardandoConexao() const { return reabrindo_; }
    static QString textoConexaoPendente();
    // Any other statement's answer (a read, a write before its COMMIT, a preparation, a
    // transaction's start or undo, a release) is waited for the same way where the wait
    // is set: this thread sends it and waits on the socket itself (a new session's opening
    // and set-up, through the driver, on a thread of the connection's own), and an answer
    // not come within RespostaVisivelMs is waited for through `espera`, every other one
    // failing at once meanwhile (textoInstrucaoPendente). A result is read whole.
    // Whether the statement so waited for only reads (outside a transaction that wrote).
    bool aguardandoLeitura() const { return instrucaoPendente_ == InstrucaoLeitura; }
    static QString textoInstrucaoPendente();
    // While that answer is waited for: what a later run of the program on this
    // workstation needs to settle the commit if this one never learns of it (as
    // guardaDaGravacao); empty otherwise, or when its transaction stored no mark.
    QStringList guardaDoCommitEmEspera() const;
    static QString textoRespostaPendente();
    static QString textoGravacaoNaoFeita(const QString &motivo);
    // What a later run of the program on this workstation needs to settle the pending
    // commit `numero` (its connection's key in the marks table, its mark and the
    // server process it was sent to), as plain texts; empty when it is not pending.
    QStringList guardaDaGravacao(quint64 numero) const;
    // What became of a commit of an earlier run (guardaDaGravacao): its server process,
    // if the server still holds it, is ended first; then its mark tells. Incerta: the
    // server does not answer, `st` (when given) the failure. `apaga`: the mark, once it
    // told, is taken off the table (false: a question asked on another connection,
    // whose answer may come when nobody takes it in any more; the mark then still tells
    // the next question, and goes with its connection's next commit or close).
    Apurada apuraGuardada(const QStringList &guarda, DbStatus *st = nullptr, bool apaga = true);
    // The session ended because the server kept silent (the reply watch shut it, or a
    // new session was not answered within the connection's limit), and none has opened
    // since: another try may wait that whole limit. Where the program holds a save, it
    // then asks about it on another connection, apart from the screen.
    bool calado() const { return calado_; }
    // What became of the pending commit `numero`, found out on another connection (its
    // guardaDaGravacao asked with apuraGuardada): taken in as if asked here. The server
    // answered there: the next operation tries a new session at once. The answer is
    // what this connection holds of it: one it settled itself meanwhile stands (its mark
    // is gone since, so a question asked before tells it not stored whatever it was).
    Apurada notaApurada(quint64 numero, Apurada a);
    // Where the program keeps the commits not known (core/TableGateway.h): `aviso` is
    // called with the number of a commit left pending that no wait took
    // (trocaEsperaDoCommit), at once, and with the outcome of every pending one the
    // server told of (apuraGravacao, notaApurada, the next transaction's start).
    using AvisoPendente = std::function<void(quint64 numero, Apurada a)>;
    void defineAvisoPendente(AvisoPendente aviso) { avisoPendente_ = std::move(aviso); }
    // Where the program asks apart from the screen (core/EsperaGravacao.h): a commit
    // left not known that no wait took (trocaEsperaDoCommit) is asked about through
    // `pergunta`, with its number, instead of on this thread (a new session, which a
    // server that takes connections without answering keeps waiting the connection's
    // whole limit): once it is pending, and before the next transaction begins
    // (`aguarda`: the answer is waited for, as that transaction cannot begin without
    // it). It answers what it learnt (apuraGravacao or notaApurada taken in); Incerta:
    // still pending.
    using PerguntaDoCommit = std::function<Apurada(quint64 numero, bool aguarda)>;
    void definePerguntaDoCommit(PerguntaDoCommit pergunta) { perguntaDoCommit_ = std::move(pergunta); }

    // PostgreSQL: a session that ended while it held something (a transaction, the
    // schema lock) may live on at the server, which has not seen the end (a cut link:
    // its process waits on a connection nobody will use again, holding the
    // transaction's row locks and the keys it inserted). The new session that
    // replaces it first ends that server process (known by its id and start, noted as
    // each session opens) and waits, a few seconds at most, until it is gone; only
    // then does the work go on, and a try again finds nothing held by it.
    static constexpr int EsperaSessaoAbandonadaMs = 5000;

    // PostgreSQL: a backup restored over the database while this connection had no
    // session (its session ended: a server restart, a cut link, an idle limit, an
    // administrator). Every restore makes the program's tables anew, so the version
    // table's identity, noted as each session is set up, tells it: a new session that
    // finds another one than the connection knew finds the database restored. Nothing
    // is sent from then on: every operation fails with textoBancoRestaurado()
    // (definitiva), and the aviso is called once, the connection closed. (While a
    // session lives no restore runs: it holds the workstations' lock, TravaEstacoes.h.)
    bool restaurada() const { return restaurada_.has_value(); }
    using AvisoRestauracao = std::function<void(const DbStatus &)>;
    void defineAvisoRestauracao(AvisoRestauracao aviso) { avisoRestauracao_ = std::move(aviso); }
    static QString textoBancoRestaurado();
    // A restore this connection runs itself: while one lives, a new session takes the
    // identity it finds as the one known; at its end the identity is read again.
    class RestauracaoPropria {
    public:
        explicit RestauracaoPropria(Database &db) : db_(db) { ++db_.restaurando_; }
        ~RestauracaoPropria();
        RestauracaoPropria(const RestauracaoPropria &) = delete;
        RestauracaoPropria &operator=(const RestauracaoPropria &) = delete;
    private:
        Database &db_;
    };

    // PostgreSQL: something held for the session itself (the schema lock). While any
    // is held, a session that ends is not replaced silently: every operation fails
    // with textoSessaoPresa until each hold is released (releasing one of an ended
    // session sends nothing: it went with the session).
    void prendeSessao() { ++presas_; }
    void soltaSessao();
    int presasNaSessao() const { return presas_; }

private:
    friend class Table;
    friend class LeituraEmLotes;
    Database(); // defined where the types its members own are complete
    // A select whose values are bound as given (already in the engine's form); the
    // last `chaves` columns of each row are not made into the row's values but handed
    // back as the engine gave them, in `valoresChave` (a null as a null QVariant).
    DbResult<QList<Row>> selectValores(const QString &sql, const QList<QVariant> &bound, const TypeHints &hints,
                                       int chaves, QList<QVariantList> *valoresChave);
    // Runs a statement through the cache, with values already in the engine's form.
    // Its result is positioned before its first row; the caller reads it. Null on
    // failure, with `st` set.
    std::unique_ptr<ResultadoLeitura> run(const QString &sql, const QList<QVariant> &values, bool writing,
                                          DbStatus &st);
    DbStatus configure();
    struct Cached;
    Cached *prepared(const QString &sql, bool escrita, DbStatus &st);
    // Hands each row of a query, its values bound as given, to `cada`; `guarda`: every
    // row is kept. The last `chaves` columns go to `valoresChave` as in selectValores.
    DbStatus percorre(const QString &sql, const QList<QVariant> &bound, const TypeHints &hints, int chaves,
                      QList<QVariantList> *valoresChave, const std::function<bool(Row &)> &cada, bool guarda);
    DbStatus percorreUmaVez(const QString &sql, const QList<QVariant> &bound, bool escrita, const TypeHints &hints,
                            int chaves, QList<QVariantList> *valoresChave, const std::function<bool(Row &)> &cada,
                            bool guarda, qsizetype &entregues);
    void forget(const QString &sql);
    // Releases every prepared statement, the cached and the retired ones.
    void soltaComandos();
    void releaseRetired();
    // A statement without values, run as it is; `afetadas` (when given): the rows it changed.
    bool runOnce(const QString &sql, QSqlError &erro, int *afetadas = nullptr);
    QString tableDdl(const TableDef &t) const;
    DbStatus createTable(const TableDef &t);
    DbStatus syncTable(const TableDef &t);
    QString columnDdl(const Column &c) const;
    QString indexDdl(const TableDef &t, const IndexDef &i) const;
    QString viewSql(const ViewDef &v) const;
    DbStatus buildSchema(int storedVersion, const QString &fingerprint);
    DbStatus migrateWith(SchemaBusy *busy, const QString &fingerprint = QString());
    QString fingerprintOfCatalogue() const;
    DbStatus newerSchema(int storedVersion) const;
    std::unique_ptr<StatementTrace> attachStatementLog();
    // The session's end (SessaoServidor.cpp): noted as a failure is mapped; outside a
    // transaction a new session is opened before the next statement.
    void notaFimDaSessao(DbError &e) const;
    DbStatus garanteSessao();
    DbStatus reabreSessao();
    // Whether a statement that failed at depth 0 may run again on a new session: a
    // read, a write never sent (the session was found ended first), or one the server
    // refused by ending the session (it did not run). On a new session that fails to
    // open, `st` becomes that failure; for a write, said not stored.
    bool repeteNaNovaSessao(DbStatus &st, bool escrita);
    // Ends the server process of the session noted in abandonada_ and waits for it to
    // be gone (EsperaSessaoAbandonadaMs at most).
    DbStatus encerraSessaoAbandonada();
    struct ProcessoServidor;
    // The condition of the server's activity view that picks out the process `p`
    // (its id, started before its session opened, on the server it was on), and its
    // values.
    static QString processoNoServidor(const ProcessoServidor &p, Params &valores);
    // A connection the server did not take, worded for the user.
    static DbError falhaDeAbertura(const class QSqlError &e, bool mudo);

    Engine engine_ = Engine::SQLite;
    QString connName_;
    QString name_;
    QString spec_;
    QString schema_;
    QString esquemaSessao_;
    bool usaEsquema_ = true;
    // The SQL text expression that decides the session's schema (esquemaDaSessao) on a
    // session whose search path is the login's own (or the address's schema).
    QString escolhaDoEsquemaSql() const;
    // The version table's identity (its oid; null when there is none) in the schema
    // the SQL text expression `esquema` names, read from the catalogue.
    static QString geracaoSql(const QString &esquema);
    // The schemas under which the schema work's lock is held (each take pushes one,
    // each release pops it): released under the key it was taken with.
    QStringList travasEsquema_;
    // The version table's identity as the connection knows it (0: not known yet: no
    // such table when it last looked), a restore found, and one of its own under way.
    qint64 geracao_ = 0;
    std::optional<DbError> restaurada_;
    AvisoRestauracao avisoRestauracao_;
    int restaurando_ = 0;
    // The identity a session found as it was set up (0: no version table).
    void notaGeracao(qint64 geracao);
    // It read again on the live session, where the connection does not know it yet
    // (always, `sempre`): after the schema work, after a restore of its own.
    void releGeracao(bool sempre);
    QSqlDatabase db_;
    int depth_ = 0;
    // The statement cache, most recently used first. SQLite: the driver's query;
    // PostgreSQL: the name it was prepared under, in the session of server process `pid`.
    struct Cached {
        QString sql;
        QSqlQuery *query = nullptr;
        QByteArray nome;
        int pid = 0;
    };
    std::list<Cached> lru_;
    QHash<QString, std::list<Cached>::iterator> cache_;
    int cacheLimit_ = DefaultStatementCacheLimit;
    // Statements dropped inside a transaction that failed, released once it ends
    // (PostgreSQL releases nothing in a failed transaction).
    QList<QSqlQuery *> retired_;
    QList<Cached> retiradosPq_;
    StatementCounts counts_;
    std::unique_ptr<StatementTrace> trace_;
    std::unique_ptr<VigiaResposta> vigia_; // PostgreSQL: a server that stops answering
    std::unique_ptr<IdentidadeArquivo> identidade_; // SQLite: the file opened, checked before writes
    FalhaDeLeitura falhaDeLeitura_;
    int respostaMs_ = 0;                    // the reply limit the watch keeps
    int conexaoMs_ = 0;                     // the connection's limit
    // After a new session that a silent server did not answer within the connection's
    // limit, the operations that follow fail at once until then (steady clock, ms):
    // a burst of them must not wait that limit each.
    qint64 semTentarAte_ = 0;
    mutable std::optional<DbError> encerrada_; // the session's end, with its reason
    mutable bool calado_ = false;              // that end was the server's silence (calado())
    // The server process of the session (PostgreSQL), noted as it opens; the one of a
    // session that ended holding something, until it is ended.
    struct ProcessoServidor {
        int pid = 0;
        // The server's time as the session opened, as it wrote it: that process started
        // before it, any later process given the same pid after it.
        QString aberta;
        // When the server itself started, as it wrote it: a server started again (at
        // once after a crash, from a copy of its files, a standby taken over) has
        // none of the processes of the one before, whatever their ids and start times.
        QString servidor;
    };
    ProcessoServidor processo_;
    mutable std::optional<ProcessoServidor> abandonada_;
    bool encerrando_ = false; // ending it: a session that ends meanwhile does not start it over
    mutable QString motivoFim_;                // that reason as the engine gave it
    int reabertas_ = 0;
    // The outermost transaction sent a write (PostgreSQL): its commit reads its id first.
    bool escreveu_ = false;
    int confirmados_ = 0;
    int presas_ = 0;
    // The commit not known, and the outcomes found of earlier ones (true: committed).
    struct Pendente {
        quint64 numero = 0;
        QString marca;               // what its transaction stored as its mark
        ProcessoServidor processo;   // the server process of the session that sent it
        QString motivo;
    };
    std::optional<Pendente> pendente_;
    QHash<quint64, bool> apuradas_;
    bool apurando_ = false;
    // This connection's key in the marks table (random, made at the open), the
    // number of its last mark, whether the table is there in this session (-1: not yet
    // asked) and whether a mark of this connection may be stored.
    QString estacaoMarca_;
    quint64 marcas_ = 0;
    int tabelaMarcas_ = -1;
    bool marcou_ = false;
    // Stores the mark of the outermost transaction that wrote (PostgreSQL), just
    // before its COMMIT; `marca` receives it (empty: no marks table, none stored).
    DbStatus gravaMarca(QString &marca);
    // Asks the server about pendente_ once; the status of a failure to reach it.
    DbStatus apuraPendente();
    // What became of the transaction that stored `p.marca`: committed, not committed,
    // or not known (the question not answered, or its session's process still there).
    enum class SituacaoMarca { Feita, Desfeita, Incerta };
    // `estacao`: the connection's key the mark was stored under (empty: this one's).
    SituacaoMarca situacaoDaMarca(const Pendente &p, const QString &estacao = QString(), bool apaga = true);
    EsperaDoCommit esperaDoCommit_;
    EsperaDaResposta esperaDaResposta_;
    bool respostaPendente_ = false;
    bool reabrindo_ = false;
    // The connection string of the probe that precedes a new session (aguardandoConexao).
    QByteArray conexaoDaSonda_;
    // Whether the server answers a connection (asked as aguardandoConexao says); false
    // with `erro` set as a failed opening sets it.
    bool sondaServidor(QSqlError &erro);
    // The connection's thread for the rare driver calls (null until a wait is set and one
    // runs), and the statement whose late answer is waited for: none, a read, a write.
    std::unique_ptr<FioDaConexao> fio_;
    enum { InstrucaoNenhuma, InstrucaoLeitura, InstrucaoEscrita };
    int instrucaoPendente_ = InstrucaoNenhuma;
    // Runs `corpo` (a call into the driver that waits on the server) as said at
    // aguardandoLeitura; at once, on this thread, where no wait is set or one is under way.
    bool semBloquear(const std::function<bool()> &corpo, bool escrita);
    // A statement released (its preparation undone at the server).
    void soltaConsulta(const Cached &c);
    // PostgreSQL (InstrucaoPq.cpp): statements sent through the client library by this
    // thread, which waits on the connection's socket itself. The statement whose late
    // answer is waited for, as `pendencia` says (a COMMIT's: respostaPendente_).
    enum { InstrucaoCommit = 3 };
    int pendenciaDe(bool escrita) const
    {
        return escrita || (depth_ > 0 && escreveu_) ? InstrucaoEscrita : InstrucaoLeitura;
    }
    // The client library's connection under the driver (null without one).
    void *conexaoLibPq() const;
    // The driver's marks (?) as the server's ($1, $2, …), as the driver rewrites them.
    static QString posicionais(const QString &sql);
    // Waits for the whole answer to what was sent on `conn`: not come within
    // RespostaVisivelMs, through esperaDaResposta_, every other operation refused meanwhile.
    bool aguardaPq(void *conn, int pendencia);
    // Sends with `envia` and waits: the statement's result (the caller clears it), or
    // null with `erro` set as the driver sets it (`falha`: its words).
    void *respostaPq(const std::function<int(void *conn)> &envia, int pendencia, const char *falha, QSqlError &erro);
    bool comandoPq(const QString &sql, int pendencia, QSqlError &erro, const char *falha, int *afetadas = nullptr);
    bool preparaPq(Cached &c, bool escrita, QSqlError &erro);
    std::unique_ptr<ResultadoLeitura> executaPq(const Cached &c, const QList<QVariant> &valores, bool escrita,
                                                QSqlError &erro);
    void soltaPq(const Cached &c);
    // The refusal of an operation sent while an answer is waited for (nothing: none is).
    std::optional<DbStatus> ocupada() const;
    // The commit whose answer is waited for through esperaDaResposta_ (its mark and
    // server process), for guardaDoCommitEmEspera.
    std::optional<Pendente> emEspera_;
    AvisoPendente avisoPendente_;
    PerguntaDoCommit perguntaDoCommit_;
    // Tells avisoPendente_ of the pending commit `numero` (a copy: the call may set another).
    void avisaPendente(quint64 numero, Apurada a)
    {
        if (const AvisoPendente aviso = avisoPendente_)
            aviso(numero, a);
    }
    // The COMMIT sent and its answer waited for through esperaDaResposta_. False with
    // `erro` set when it failed; nothing sent (no way to send it so): `enviado` false.
    bool commitSemBloquear(QSqlError &erro, bool &enviado);
    // The outcome of a COMMIT whose answer was lost, asked on a new session.
    DbStatus desfechoDoCommit(Pendente p, const DbStatus &perdida);
};

} // namespace kelmo
