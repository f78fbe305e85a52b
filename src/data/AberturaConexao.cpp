// The opening of a connection: the address read, the engine's connection made and
// configured (SQLite's collation and folding, a PostgreSQL session's settings, its
// schema and the workstations' lock), what every session asks the server to watch,
// and the refusal of a server too old.
#include "data/Database.h"
#include "data/CausaErroSQLite.h"
#include "data/IdentidadeArquivo.h"
#include "data/LibPq.h"
#include "data/OpcoesConexao.h"
#include "data/PreparoQtSql.h"
#include "data/ReservaIndiceWal.h"
#include "data/StatementTrace.h"
#include "data/TextCompare.h"
#include "data/TravaEstacoes.h"
#include "data/VigiaResposta.h"
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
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

// ---------------------------------------------------------------- the opening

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
        // The schema the session works in is decided first (escolhaDoEsquemaSql), and
        // put at the head of the search path: what the program reads, writes and makes
        // unqualified is there, and so are the locks keyed on it.
        QString ajustes = schema_.isEmpty()
            ? QStringLiteral("pg_catalog.set_config('search_path', CASE WHEN e.esquema <> '' AND e.esquema IS DISTINCT "
                             "FROM pg_catalog.current_schema() THEN pg_catalog.quote_ident(e.esquema) || ', ' || "
                             "pg_catalog.current_setting('search_path') ELSE pg_catalog.current_setting('search_path') "
                             "END, false), ")
            : QStringLiteral("pg_catalog.set_config('search_path', '%1', false), ")
                  .arg(quoteIdentifier(schema_).replace(u'\'', QStringLiteral("''")));
        ajustes += QStringLiteral("pg_catalog.set_config('lock_timeout', '2s', false), "
                                  "pg_catalog.set_config('client_min_messages', 'warning', false), ")
            + ajustesSinaisDeVida(sinaisDeVida());
        const QString esquema = QStringLiteral("a.esquema");
        ajustes = QStringLiteral("SELECT %1 AS estacoes, %2 AS esquema, CAST(%3 AS text) AS geracao")
                      .arg(tomaTravaEstacoesCompartilhada(esquema), esquema, geracaoSql(esquema))
            + QStringLiteral(", CAST(pg_catalog.pg_postmaster_start_time() AS text) AS servidor"
                             ", CAST(pg_catalog.now() AS text) AS aberta, CAST(coalesce((SELECT pg_catalog."
                             "has_schema_privilege(n.oid, 'USAGE') FROM pg_catalog.pg_namespace n WHERE n.nspname = "
                             "a.esquema), true) AS text) AS usa FROM (SELECT e.esquema, ")
            + ajustes + QStringLiteral(" FROM (SELECT %1 AS esquema OFFSET 0) AS e OFFSET 0) AS a").arg(escolhaDoEsquemaSql());
        // A new session in place of an ended one waits for it as for any statement.
        if (!semBloquear([&q, &ajustes] { return q.exec(ajustes) && q.next(); }, false))
            return DbStatus(mapError(q.lastError(), true));
        // The schema's workstations' lock, held shared while the session lives: a
        // restore under way holds it exclusively, and nothing opens meanwhile.
        if (q.value(0).toString() != u"true")
            return DbStatus::error(DbCode::Other, textoRestauracaoEmCurso());
        esquemaSessao_ = q.value(1).toString();
        usaEsquema_ = q.value(5).toString() == u"true";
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
    return u'\'' + QString(esquemaSessao_).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString Database::escolhaDoEsquemaSql() const
{
    // The address's schema is the only one of the path.
    if (!schema_.isEmpty())
        return u'\'' + QString(schema_).replace(u'\'', QStringLiteral("''")) + u'\'';
    // The login's search path, each name as the server reads it: "$user" the role's
    // own, a quoted one as written, another folded to lower case. Schemas the login
    // may not use count too: one that holds the program's tables is the program's, and
    // the start says which right is missing rather than working elsewhere.
    const QString caminho = QStringLiteral(
        "(SELECT CASE WHEN x.b IN ('$user', '\"$user\"') THEN CAST(current_user AS text) "
        "WHEN x.b LIKE '\"%\"' THEN pg_catalog.replace(pg_catalog.substr(x.b, 2, pg_catalog.length(x.b) - 2), "
        "'\"\"', '\"') ELSE pg_catalog.translate(x.b, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') "
        "END AS nome, x.i FROM (SELECT pg_catalog.btrim(s.b) AS b, s.i FROM pg_catalog.unnest(pg_catalog."
        "string_to_array(pg_catalog.current_setting('search_path'), ',')) WITH ORDINALITY AS s(b, i)) AS x) AS c "
        "JOIN pg_catalog.pg_namespace n ON n.nspname = c.nome AND n.nspname NOT LIKE 'pg\\_%'");
    return QStringLiteral("coalesce((SELECT c.nome FROM %1 WHERE %2 IS NOT NULL ORDER BY c.i LIMIT 1), "
                          "(SELECT c.nome FROM %1 ORDER BY c.i LIMIT 1), '')")
        .arg(caminho, geracaoSql(QStringLiteral("c.nome")));
}

QString Database::geracaoSql(const QString &esquema)
{
    // Read from the catalogue, which any login may read: the schema's name resolved
    // would be refused to a login without USAGE on it.
    return QStringLiteral("(SELECT r.oid FROM pg_catalog.pg_class r JOIN pg_catalog.pg_namespace n ON n.oid = "
                          "r.relnamespace WHERE n.nspname = %1 AND r.relname = 'versaoesquema' AND r.relkind IN "
                          "('r', 'p'))")
        .arg(esquema);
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

} // namespace kelmo
