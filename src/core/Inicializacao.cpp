#include "core/Inicializacao.h"
#include "core/TableGateway.h"
#include "data/AberturaAdiantada.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/EsperaEstacao.h"
#include "core/EsperaGravacao.h"
#include "core/Mensagens.h"
#include "core/Consultas.h"
#include "core/Formatacao.h"
#include "data/Schema.h"
#include "platform/IniFile.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace kelmo {

QString LePathDataBase(AppContext &ctx) { return ctx.config.lePathDataBase(); }

QString LeConfig(AppContext &ctx, const QString &secao, const QString &chave, const QString &padrao)
{
    return ctx.config.leConfig(secao, chave, padrao);
}

void vigiaRestauracao(AppContext &ctx)
{
    if (!ctx.db)
        return;
    ctx.db->defineAvisoRestauracao([&ctx](const DbStatus &st) {
        if (ctx.st.MsgTitulo.isEmpty())
            ctx.st.MsgTitulo = QString::fromUtf8(TituloPadrao);
        msg(ctx, 16, st.text(), true);
        ctx.nav().quit();
    });
}

static bool ehEnderecoPostgres(const QString &spec)
{
    return spec.startsWith(QLatin1String("postgresql://")) || spec.startsWith(QLatin1String("postgres://"));
}

QString caminhoBanco(AppContext &ctx)
{
    QString spec = LePathDataBase(ctx);
    if (ehEnderecoPostgres(spec))
        return spec;
    QString path = QDir::fromNativeSeparators(spec);
    if (QFileInfo(path).isRelative())
        path = QDir(ctx.config.programDir()).filePath(path);
    return QDir::cleanPath(path);
}

// The schema work of the start. When another workstation holds it up, the start
// waits, trying again at each interval up to the limit, while the context shows
// the wait (why, and the time left); past the limit, or with nothing to show the
// wait, it ends with the last try's message.
// `feita`: the first try, made already (by the opening ahead).
static DbStatus preparaEsquema(AppContext &ctx, Database &db, std::optional<std::pair<DbStatus, Database::SchemaBusy>> feita)
{
    using Ocupado = Database::SchemaBusy;
    Ocupado ocupado = Ocupado::No;
    DbStatus st = feita ? feita->first : db.tryMigrate(ocupado);
    if (feita)
        ocupado = feita->second;
    if (ocupado == Ocupado::No || !ctx.aguardaEstacao)
        return st;
    const auto motivo = [](Ocupado o) { return o == Ocupado::Updating ? MotivoEspera::Atualizacao : MotivoEspera::Gravacao; };
    EsperaEstacao espera(ctx.clk(), motivo(ocupado), [&]() -> std::optional<MotivoEspera> {
        st = db.tryMigrate(ocupado);
        if (ocupado == Ocupado::No)
            return std::nullopt;
        return motivo(ocupado);
    });
    ctx.aguardaEstacao->aguarda(espera);
    return st;
}

// The parameters' first record in the order of Parametros1. The table holds one
// record as a rule, read then by its hidden key: ordering by the index's text would
// make every PostgreSQL connection load its collation at the start, some
// milliseconds before the login shows.
static DbResult<std::optional<Row>> primeiroParametro(Database &db)
{
    Table t = db.table(QStringLiteral("Parametros"));
    const DbResult<int> n = t.count();
    if (!n.ok())
        return {std::nullopt, n.status};
    return t.first(n.value > 1 ? QStringLiteral("Parametros1") : QString());
}

static DbStatus bloqueioDaInicializacao(AppContext &ctx);

// A PostgreSQL address whose database, user or schema name is longer than the
// server keeps (63 bytes): the server would cut the name and open another database
// or schema. The message that refuses it, naming the file, the key and the limit;
// "" when there is none to refuse.
static QString recusaEndereco(AppContext &ctx, const QString &spec)
{
    if (!ehEnderecoPostgres(spec))
        return QString();
    constexpr int limite = 63;
    const QUrl url(spec);
    const QUrlQuery q(url);
    QString usuario = q.queryItemValue(QStringLiteral("user"));
    if (usuario.isEmpty())
        usuario = url.userName();
    const std::pair<QString, QString> nomes[] = {
        {QStringLiteral("do banco de dados"), url.path().mid(1)},
        {QStringLiteral("do usuário"), usuario},
        {QStringLiteral("do esquema"), Database::foldIdentifier(q.queryItemValue(QStringLiteral("schema")))},
    };
    for (const auto &[qual, nome] : nomes)
        if (nome.toUtf8().size() > limite)
            return QStringLiteral("O nome %1 no valor de PathName na seção [DataBase] do arquivo %2 passa do limite "
                                  "de %3 bytes do PostgreSQL. Corrija o arquivo.")
                .arg(qual, ctx.config.arquivoServidor(), QString::number(limite));
    // A schema the server refuses to create.
    const QString esquema = Database::foldIdentifier(q.queryItemValue(QStringLiteral("schema")));
    if (esquema.startsWith(QLatin1String("pg_")))
        return QStringLiteral("O nome do esquema \"%1\" no valor de PathName na seção [DataBase] do arquivo %2 começa "
                              "com \"pg_\", o que o PostgreSQL reserva aos seus próprios esquemas. Corrija o arquivo.")
            .arg(esquema, ctx.config.arquivoServidor());
    return QString();
}

void abreBancoAdiantado(AppContext &ctx)
{
    const QString spec = caminhoBanco(ctx);
    if (!recusaEndereco(ctx, spec).isEmpty())
        return; // the start refuses it
    // A SQLite file that is not there is left to the start-up, which decides
    // whether to create it.
    if (ehEnderecoPostgres(spec) || QFileInfo::exists(spec))
        ctx.aberturaAdiantada = std::make_unique<AberturaAdiantada>(spec);
}

DbStatus InicializaSistema(AppContext &ctx)
{
    BusyCursor busy(ctx);
    if (!ctx.config.programDir().isEmpty())
        QDir::setCurrent(ctx.config.programDir());

    // One connection for the whole run: later runs reuse it.
    const bool abre = !ctx.db;
    if (abre) {
        const QString spec = caminhoBanco(ctx);
        if (const QString recusa = recusaEndereco(ctx, spec); !recusa.isEmpty())
            return DbStatus::error(DbCode::Other, recusa);
        // Only a first start without Servidor.ini creates its database file: a file
        // that Servidor.ini names and that is not there is a fault to report, never
        // an empty database to start afresh.
        if (!ehEnderecoPostgres(spec) && !QFileInfo::exists(spec)
            && QFileInfo::exists(IniFile::findFile(ctx.config.programDir(), QStringLiteral("Servidor.ini"))))
            return DbStatus::error(DbCode::FileNotFound, QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(spec));
        // The connection opened ahead, when it is this database's.
        std::unique_ptr<AberturaAdiantada> adiantada = std::move(ctx.aberturaAdiantada);
        DbResult<std::unique_ptr<Database>> opened;
        std::optional<std::pair<DbStatus, Database::SchemaBusy>> tentativa;
        if (adiantada && adiantada->spec() == spec) {
            // What went wrong on its thread is this start's failure, said as one.
            try {
                AberturaAdiantada::Aberta a = adiantada->toma();
                opened = std::move(a.banco);
                tentativa.emplace(a.esquema, a.ocupado);
            } catch (const std::exception &e) {
                return DbStatus::error(DbCode::Other, QString::fromLocal8Bit(e.what()));
            } catch (...) {
                return DbStatus::error(DbCode::Other, QStringLiteral("Falha inesperada ao abrir o banco de dados."));
            }
        } else {
            opened = Database::open(spec);
        }
        if (!opened.ok())
            return opened.status;
        DbStatus st = preparaEsquema(ctx, *opened.value, tentativa);
        if (!st.ok())
            return st;
        ctx.db = std::move(opened.value);
        vigiaRestauracao(ctx);
        vigiaGravacoesProprias(ctx);
    }
    // A late answer to a COMMIT of the start's own writes, and of every later one, is
    // seen waited for.
    esperaRespostaNaTela(ctx);

    auto par = primeiroParametro(*ctx.db);
    if (!par.ok())
        return par.status;
    if (!par.value) {
        ctx.st.MsgTitulo = QString::fromUtf8(TituloPadrao);
        ctx.st.TaxaJuros = QStringLiteral("0");
    } else {
        ctx.st.MsgTitulo = par.value->text(QStringLiteral("Titulo"));
        ctx.st.TaxaJuros = FormataValor(par.value->value(QStringLiteral("Juros")), QStringLiteral("##,##0.00"));
    }
    // What an earlier run of this workstation could not know of its saves is told now,
    // or before anything is stored.
    if (abre)
        retomaGravacoes(ctx);

    // Config.ini is read once per run, and again at every run.
    const IniFile ini = ctx.config.leArquivoConfig();
    auto c = [&ini](const QString &secao, const QString &chave, const QString &padrao) {
        return Config::valorConfig(ini, secao, chave, padrao);
    };
    ctx.st.DiretorioFotos = c(QStringLiteral("Diretórios"), QStringLiteral("Fotos"), QString());
    ctx.st.NomeEmpresa = c(QStringLiteral("Empresa"), QStringLiteral("Nome"), QStringLiteral("Palvo"));
    ctx.st.ArquivoLogo1 = c(QStringLiteral("Empresa"), QStringLiteral("Logo1"), QStringLiteral("logo1.bmp"));
    ctx.st.ArquivoLogo2 = c(QStringLiteral("Empresa"), QStringLiteral("Logo2"), QStringLiteral("logo2.bmp"));
    ctx.st.ArquivoLogo3 = c(QStringLiteral("Empresa"), QStringLiteral("Logo3"), QStringLiteral("logo3.bmp"));
    ctx.st.ArquivoLogo4 = c(QStringLiteral("Empresa"), QStringLiteral("Logo4"), QStringLiteral("logo4.bmp"));
    ctx.st.ArquivoFundo = c(QStringLiteral("Empresa"), QStringLiteral("Fundo"), QStringLiteral("fundo.bmp"));
    // After a login the name of whoever logged in stays: the audit fields record it.
    // The preset stands for a user's name, and is kept within its width.
    if (!ctx.st.logado) {
        QString recusa;
        ctx.st.NomeUsuario = Config::valorLimitado(ini, QStringLiteral("Login"), QStringLiteral("Nome"), QString(),
                                                   Catalogue::instance().textSize(QStringLiteral("Usuario"),
                                                                                  QStringLiteral("Nome")),
                                                   recusa);
        if (!recusa.isEmpty())
            msg(ctx, 48, recusa, true);
    }

    return bloqueioDaInicializacao(ctx);
}

namespace {

// What the last blocking saw, and whether anything it reads may have changed since.
struct MarcaVista {
    std::optional<qint64> marca;   // the change mark now; none when it cannot be read
    std::optional<qint64> vista;   // the mark the last blocking saw
    QDate dia;                     // the day it ran on
    bool pendente = false;         // this transaction has written what the mark will count at its commit
    bool emDia(const QDate &hoje) const { return marca && vista && *marca == *vista && dia == hoje && !pendente; }
};

MarcaVista leMarca(Database &db)
{
    MarcaVista m;
    const QString sql = QStringLiteral(
        "SELECT (SELECT Marca FROM AlteracaoInadimplencia WHERE RegId = 1) AS Marca, "
        "(SELECT Marca FROM UltimoBloqueio WHERE RegId = 1) AS Vista, "
        "(SELECT Data FROM UltimoBloqueio WHERE RegId = 1) AS Dia%1")
        .arg(db.isSQLite() ? QString() : QStringLiteral(", current_setting('kelmo.inadimplencia', true) AS Pendente"));
    auto r = db.selectOne(sql, {}, {{"marca", ColType::Long}, {"vista", ColType::Long}, {"dia", ColType::Date},
                                    {"pendente", ColType::Text}});
    if (!r.ok() || !r.value)
        return m; // unknown: the blocking runs
    const Row &row = *r.value;
    if (!row.value(QStringLiteral("Marca")).isNull())
        m.marca = row.integer(QStringLiteral("Marca"));
    if (!row.value(QStringLiteral("Vista")).isNull())
        m.vista = row.integer(QStringLiteral("Vista"));
    m.dia = row.date(QStringLiteral("Dia"));
    m.pendente = row.text(QStringLiteral("Pendente")) == u"1";
    return m;
}

// Marks the blocking at work in its row, which also holds the row until the commit:
// blockings that have work to do run one after the other, each on what the one
// before it left. Meanwhile its own updates move no mark: on SQLite the triggers
// see the uncommitted mark, which no other connection sees; on PostgreSQL they see
// a setting local to the transaction.
DbStatus comecaBloqueio(Database &db)
{
    auto r = db.exec(QStringLiteral("INSERT INTO UltimoBloqueio (RegId, EmCurso) VALUES (1, ?) "
                                    "ON CONFLICT (RegId) DO UPDATE SET EmCurso = excluded.EmCurso"),
                     {Value(true)});
    if (!r.ok() || db.isSQLite())
        return r.status;
    return db.select(QStringLiteral("SELECT set_config('kelmo.bloqueio', '1', true) AS feito")).status;
}

DbStatus terminaBloqueio(Database &db)
{
    if (db.isSQLite())
        return DbStatus();
    return db.select(QStringLiteral("SELECT set_config('kelmo.bloqueio', '0', true) AS feito")).status;
}

// How long the blocking waits for a lock that another workstation holds, when it is
// not the connection's usual (`ms` < 0): a moment, for a start that tries it again
// at each interval of its window. Only for a blocking that is not nested in a
// caller's transaction. On PostgreSQL it lasts for the blocking's transaction; on
// SQLite, whose wait comes at BEGIN IMMEDIATE, for the connection until this ends.
class EsperaDoBloqueio {
public:
    EsperaDoBloqueio(Database &db, int ms) : db_(db), ms_(db.transactionDepth() == 0 ? ms : -1)
    {
        if (ms_ < 0 || !db_.isSQLite())
            return;
        auto antes = db_.selectOne(QStringLiteral("PRAGMA busy_timeout"));
        if (antes.ok() && antes.value)
            antes_ = antes.value->at(0);
        db_.select(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms_));
    }
    ~EsperaDoBloqueio()
    {
        if (!antes_.isNullOrEmpty())
            db_.select(QStringLiteral("PRAGMA busy_timeout = %1").arg(antes_.toInt()));
    }
    // Right after the blocking's transaction begins.
    DbStatus naTransacao()
    {
        if (ms_ < 0 || db_.isSQLite())
            return DbStatus();
        return db_.select(QStringLiteral("SELECT set_config('lock_timeout', ?, true) AS feito"),
                          {Value(QStringLiteral("%1ms").arg(ms_))}).status;
    }
    EsperaDoBloqueio(const EsperaDoBloqueio &) = delete;
    EsperaDoBloqueio &operator=(const EsperaDoBloqueio &) = delete;

private:
    Database &db_;
    int ms_;
    Value antes_;
};

DbStatus anotaVista(Database &db, const MarcaVista &m, const QDate &hoje)
{
    return db.exec(QStringLiteral("INSERT INTO UltimoBloqueio (RegId, Marca, Data, EmCurso) VALUES (1, ?, ?, ?) "
                                  "ON CONFLICT (RegId) DO UPDATE SET Marca = excluded.Marca, Data = excluded.Data, "
                                  "EmCurso = excluded.EmCurso"),
                   {m.marca ? Value(*m.marca) : Value::null(), Value(hoje), Value(false)}).status;
}

} // namespace

// The blocking; `esperaMs`: how long it waits for another workstation's lock (see
// EsperaDoBloqueio).
static DbStatus bloqueia(AppContext &ctx, bool avisa, bool *executou, int esperaMs)
{
    Database &db = ctx.database();
    const QDate hoje = ctx.today();
    if (executou)
        *executou = false;
    // Nothing to do when what the last blocking saw is still so.
    if (leMarca(db).emDia(hoje))
        return DbStatus();

    // A code stored without its leading zeros is read padded to six digits.
    const QString pad = db.isSQLite()
        ? QStringLiteral("CASE WHEN length(Aluno) < 6 THEN substr('000000' || Aluno, -6) ELSE Aluno END")
        : QStringLiteral("CASE WHEN length(Aluno) < 6 THEN lpad(Aluno, 6, '0') ELSE Aluno END");
    const QString overdue = QStringLiteral("SELECT %1 FROM Mensalidade WHERE Baixado = ? AND Vencimento < ? "
                                           "AND Aluno IS NOT NULL").arg(pad);
    const Params p{Value(false), Value(hoje)};
    // Member codes are digits: comparing them byte by byte keeps the sets fast.
    const QString code = db.isSQLite() ? QStringLiteral("Codigo COLLATE BINARY") : QStringLiteral("Codigo COLLATE \"C\"");

    EsperaDoBloqueio espera(db, esperaMs);
    Transaction tx(db);
    DbStatus st = tx.status();
    if (st.ok())
        st = espera.naTransacao();
    if (st.ok())
        st = comecaBloqueio(db);
    // The mark is read again once this is the only blocking at work, and before the
    // work: a write that commits meanwhile moves it past what is noted here, and the
    // next run does the work again. The blocking that held this one up may have left
    // nothing to do.
    MarcaVista marca;
    if (st.ok()) {
        marca = leMarca(db);
        if (marca.emDia(hoje)) {
            tx.rollback();
            return DbStatus();
        }
        if (executou)
            *executou = true;
    }
    if (st.ok()) {
        auto blocked = db.exec(QStringLiteral("UPDATE Aluno SET Situacao = 'B', Bloqueio = 'A' WHERE %2 IN (%1) "
                                              "AND (Situacao IS NULL OR Bloqueio IS NULL OR Situacao <> 'B' "
                                              "OR Bloqueio <> 'A')").arg(overdue, code), p);
        st = blocked.status;
    }
    if (st.ok()) {
        auto freed = db.exec(QStringLiteral("UPDATE Aluno SET Situacao = 'N', Bloqueio = '' WHERE Situacao = 'B' "
                                            "AND Bloqueio = 'A' AND %2 NOT IN (%1)").arg(overdue, code), p);
        st = freed.status;
    }
    if (st.ok())
        st = terminaBloqueio(db);
    if (st.ok())
        st = anotaVista(db, marca, hoje);
    if (st.ok())
        st = tx.commit();
    if (!st.ok()) {
        tx.rollback();
        if (avisa)
            mostraErro(ctx, st);
    }
    return st;
}

DbStatus BloqueiaInadimplentes(AppContext &ctx, bool avisa, bool *executou)
{
    return bloqueia(ctx, avisa, executou, -1);
}

// A lock that another workstation's open write holds, waited for in vain.
static bool seguradoPorOutraEstacao(const DbStatus &st)
{
    return st.code() == DbCode::RecordLocked || st.code() == DbCode::TableLocked;
}

// The blocking of a start. When another workstation's open write holds it up (on
// SQLite any write: the file has one writer; on PostgreSQL a row it must change),
// the start waits for it as for its schema work: in the same window, trying again
// at each interval, up to the same limit. Past the limit, or with nothing to show
// the wait, the start goes on without the blocking and says so once; nothing of it
// is noted as done, so the next start does it. Any other failure is returned, for
// the caller to show.
static DbStatus bloqueioDaInicializacao(AppContext &ctx)
{
    const int espera = Database::SchemaTryWaitMs;
    DbStatus st = bloqueia(ctx, false, nullptr, espera);
    if (seguradoPorOutraEstacao(st) && ctx.aguardaEstacao) {
        EsperaEstacao aguarda(ctx.clk(), MotivoEspera::Gravacao, [&]() -> std::optional<MotivoEspera> {
            st = bloqueia(ctx, false, nullptr, espera);
            if (seguradoPorOutraEstacao(st))
                return MotivoEspera::Gravacao;
            return std::nullopt;
        });
        ctx.aguardaEstacao->aguarda(aguarda);
    }
    if (!seguradoPorOutraEstacao(st))
        return st;
    msg(ctx, 48, QStringLiteral("Atenção!!! Outra estação está gravando no banco de dados. O bloqueio dos alunos "
                                "inadimplentes será feito na próxima inicialização do sistema."),
        true);
    return DbStatus();
}

QString BuscaDiretorioBanco(AppContext &ctx)
{
    if (!ctx.db)
        return QString();
    if (!ctx.db->isSQLite())
        return ctx.config.fileInProgramDir(QString());
    const QString name = ctx.db->name();
    int i = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return i < 0 ? QString() : name.left(i + 1);
}

QString BuscaExtensao(const QString &arquivo)
{
    int i = arquivo.lastIndexOf(u'.');
    return i < 0 ? QString() : arquivo.mid(i);
}

static DbResult<QString> leCampoParametros(AppContext &ctx, const QString &campo, int largura)
{
    auto r = ctx.database().selectOne(QStringLiteral("SELECT %1 FROM Parametros ORDER BY RegId LIMIT 1").arg(campo));
    if (!r.ok())
        return {QString(), r.status};
    if (!r.value)
        return {QString(), {}};
    return {formataCodigo(r.value->text(campo), largura), {}};
}

static QString campoParametros(AppContext &ctx, const QString &campo, int largura)
{
    const DbResult<QString> r = leCampoParametros(ctx, campo, largura);
    if (!r.ok())
        mostraFalhaLeitura(ctx, r.status); // said, as BuscaCampo says it: never taken for no default
    return r.value;
}

DbResult<QString> empresaPadrao(AppContext &ctx) { return leCampoParametros(ctx, QStringLiteral("EmpresaPadrao"), 3); }

QString textoSemEmpresaPadrao(const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        return QStringLiteral("Não há empresa padrão definida nos parâmetros do sistema.\rCadastre a empresa em "
                              "Cadastros > Empresa e escolha-a no campo \"Empresa Padrão\" de Cadastros > Parâmetros.");
    return QStringLiteral("A empresa padrão (código %1) não está cadastrada.\rCadastre-a em Cadastros > Empresa, ou "
                          "escolha outra no campo \"Empresa Padrão\" de Cadastros > Parâmetros.")
        .arg(codigo);
}

QString BuscaEmpresaPadrao(AppContext &ctx) { return campoParametros(ctx, QStringLiteral("EmpresaPadrao"), 3); }
QString BuscaHorarioPadrao(AppContext &ctx) { return campoParametros(ctx, QStringLiteral("HorarioPadrao"), 6); }

QString BuscaNomeEmpresaPadrao(AppContext &ctx)
{
    return BuscaCampo(ctx, QStringLiteral("Empresa"), QStringLiteral("Empresa"), QStringLiteral("Codigo"),
                      Value(BuscaEmpresaPadrao(ctx)), Value::null())
        .plainText();
}

} // namespace kelmo
