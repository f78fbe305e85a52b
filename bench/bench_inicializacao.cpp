// Start-up on the gym (20,000 members, 1,000,000 monthly fees, some blocked), on
// each engine, three cases:
// - the start to the first window: the program started as a process, as a user
//   starts it (its connection, parameters, Config.ini, the overdue blocking, the
//   login form painted), beside a bare Qt program that shows a plain window of the
//   same size with a line of text (goal 1.2 on SQLite, 1.5 on PostgreSQL);
// - a start whose blocking has work (something it reads changed since it last
//   ran): InicializaSistema beside the blocking's two updates run bare in one
//   transaction through Qt's SQL interface on a connection of its own (goal 1.5);
// - a start with nothing for the blocking to do (nothing changed since it ran that
//   day): InicializaSistema beside the same bare updates;
// - on PostgreSQL, a session opened: Database::open (the connection and its settings
//   in one round trip: the lock wait, the messages, the watch of the workstation's
//   link, the reading of when the session's server process started) beside a bare
//   connection with the same client options and the settings a session had before
//   the watch of the link (goal 1.2: the watch's settings go in the same round trip).
// Each iteration runs the program's side and then the bare one, so that both meet
// the same load of the machine. The gym is this benchmark's own: the program
// started as a process takes the machine's date, and the blocking writes. Runs of
// this benchmark at once take turns at the gym, an iteration at a time.
#include "AplicacaoTela.h"
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "data/Database.h"
#include "data/OpcoesConexao.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

using namespace kelmo;
using namespace kelmo::bench;

namespace {

enum Caso { Inicio, ComTrabalho, Pulado, Sessao, NumCasos };
const char *const kNomes[NumCasos] = {"inicio_ate_a_janela", "bloqueio_com_trabalho", "bloqueio_pulado",
                                      "abertura_da_sessao"};
const double kMetas[NumCasos] = {1.2, 1.5, 1.5, 1.2};
// The first window on PostgreSQL may take the client library's loading and the
// connection's round trips on top: 1.5 there.
double meta(Motor m, Caso c) { return c == Inicio && m != Motor::SQLite ? 1.5 : kMetas[c]; }

// The blocking's two updates, prepared once on a connection of their own, run in
// one transaction: what InicializaSistema's blocking does when it has work.
class BloqueioNu {
public:
    BloqueioNu(const QString &spec, const QDate &hoje)
    {
        auto r = Database::open(spec);
        if (!r.ok())
            qFatal("%s", qPrintable(r.status.text()));
        db_ = std::move(r.value);
        const bool sqlite = db_->isSQLite();
        const QString pad = sqlite ? QStringLiteral("CASE WHEN length(Aluno) < 6 THEN substr('000000' || Aluno, -6) ELSE Aluno END")
                                   : QStringLiteral("CASE WHEN length(Aluno) < 6 THEN lpad(Aluno, 6, '0') ELSE Aluno END");
        const QString devidas = QStringLiteral("SELECT %1 FROM Mensalidade WHERE Baixado = ? AND Vencimento < ? "
                                               "AND Aluno IS NOT NULL").arg(pad);
        const QString codigo = sqlite ? QStringLiteral("Codigo COLLATE BINARY") : QStringLiteral("Codigo COLLATE \"C\"");
        prepara(bloqueia_, QStringLiteral("UPDATE Aluno SET Situacao = 'B', Bloqueio = 'A' WHERE %2 IN (%1) "
                                          "AND (Situacao IS NULL OR Bloqueio IS NULL OR Situacao <> 'B' OR Bloqueio <> 'A')")
                               .arg(devidas, codigo));
        prepara(libera_, QStringLiteral("UPDATE Aluno SET Situacao = 'N', Bloqueio = '' WHERE Situacao = 'B' "
                                        "AND Bloqueio = 'A' AND %2 NOT IN (%1)").arg(devidas, codigo));
        for (QSqlQuery *q : {bloqueia_.get(), libera_.get()}) {
            q->bindValue(0, db_->toDb(Value(false), ColType::YesNo));
            q->bindValue(1, db_->toDb(Value(hoje), ColType::Date));
        }
        prepara(marca_, QStringLiteral("UPDATE AlteracaoInadimplencia SET Marca = Marca + 1 WHERE RegId = 1"));
    }
    ~BloqueioNu()
    {
        bloqueia_.reset();
        libera_.reset();
        marca_.reset();
        db_.reset();
    }
    void roda()
    {
        QSqlQuery q(db_->handle());
        executa(q, db_->isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        executa(*bloqueia_);
        executa(*libera_);
        executa(q, QStringLiteral("COMMIT"));
    }
    // Moves the change mark as any write the blocking reads does: the next blocking
    // has work.
    void mudaAlgo() { executa(*marca_); }

private:
    void prepara(std::unique_ptr<QSqlQuery> &q, const QString &sql)
    {
        q = std::make_unique<QSqlQuery>(db_->handle());
        if (!q->prepare(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q->lastError().text()));
    }
    static void executa(QSqlQuery &q, const QString &sql = QString())
    {
        if (!(sql.isEmpty() ? q.exec() : q.exec(sql)))
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    std::unique_ptr<Database> db_;
    std::unique_ptr<QSqlQuery> bloqueia_, libera_, marca_;
};

// Starts a program of this benchmark's folder and waits for it to end; the time it
// took, or -1 when it did not end with 0 (its error output in `log`).
qint64 inicia(const QString &programa, const QByteArray &xdgDataHome, const QString &log)
{
    std::vector<std::string> ambiente;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
            ambiente.emplace_back(*e);
    if (!xdgDataHome.isEmpty())
        ambiente.push_back("XDG_DATA_HOME=" + xdgDataHome.toStdString());
    std::vector<char *> envp;
    for (std::string &s : ambiente)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const QByteArray exe = QFile::encodeName(programa), erros = QFile::encodeName(log);
    char *argv[] = {const_cast<char *>(exe.constData()), nullptr};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, erros.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    const int r = posix_spawn(&pid, exe.constData(), &acoes, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    if (r != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    const qint64 ns = t.nsecsElapsed();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ns : -1;
}

// A bare PostgreSQL connection to `spec`, opened as the program opens its own (the
// same client options) with the settings a session had before the watch of the
// link: what a session costs without it. Closed when it goes.
class SessaoNua {
public:
    explicit SessaoNua(const QString &spec) : nome_(QUuid::createUuid().toString())
    {
        const QUrl url(spec);
        const QUrlQuery q(url);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome_);
        db.setHostName(url.host());
        if (url.port() > 0)
            db.setPort(url.port());
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(q.hasQueryItem(QStringLiteral("user")) ? q.queryItemValue(QStringLiteral("user")) : url.userName());
        db.setConnectOptions(opcoesPostgres(q).texto);
        ok_ = db.open();
        QString ajustes = QStringLiteral("SET lock_timeout = '2s'; SET client_min_messages = warning");
        if (q.hasQueryItem(QStringLiteral("schema")))
            ajustes = QStringLiteral("SET search_path TO %1; ").arg(Database::quoteIdentifier(
                          Database::foldIdentifier(q.queryItemValue(QStringLiteral("schema")))))
                + ajustes;
        ok_ = ok_ && QSqlQuery(db).exec(ajustes);
    }
    ~SessaoNua()
    {
        QSqlDatabase::database(nome_, false).close();
        QSqlDatabase::removeDatabase(nome_);
    }
    bool ok() const { return ok_; }

private:
    QString nome_;
    bool ok_ = false;
};

struct Base {
    Motor motor;
    QString spec;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<BloqueioNu> nua;
    std::unique_ptr<QTemporaryDir> pasta; // XDG_DATA_HOME of the started program: kelmo/Servidor.ini
    QString log;
    Turnos turnos[NumCasos];
};

QString programaDoBench(const char *nome)
{
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(nome);
}

// One start of the program to its login form and one of the bare window.
void inicioPar(benchmark::State &s, Base &b)
{
    const QByteArray xdg = QFile::encodeName(b.pasta->path());
    const QString programa = programaDoBench("inicio_programa"), nua = programaDoBench("inicio_janela_nua");
    for (auto _ : s) {
        const TravaArquivo turno = vezNaAcademia(b.motor, QStringLiteral("inicio")); // untimed
        const qint64 p = inicia(programa, xdg, b.log);
        const qint64 n = p < 0 ? -1 : inicia(nua, QByteArray(), b.log);
        if (p < 0 || n < 0) {
            s.SkipWithError(p < 0 ? "the program did not reach its login form (see the log)"
                                  : "the bare window did not show (see the log)");
            break;
        }
        b.turnos[Inicio].conta(s, p, n);
    }
}

void inicializaPar(benchmark::State &s, Base &b, bool comTrabalho)
{
    for (auto _ : s) {
        const TravaArquivo turno = vezNaAcademia(b.motor, QStringLiteral("inicio")); // untimed
        if (comTrabalho)
            b.nua->mudaAlgo();
        QElapsedTimer t;
        t.start();
        const DbStatus st = InicializaSistema(*b.ctx);
        const qint64 p = t.nsecsElapsed();
        b.nua->roda();
        const qint64 n = t.nsecsElapsed() - p;
        if (!st.ok()) {
            s.SkipWithError(st.text().toUtf8().constData());
            break;
        }
        b.turnos[comTrabalho ? ComTrabalho : Pulado].conta(s, p, n);
    }
}

// One session opened by the program and one bare, each closed untimed.
void sessaoPar(benchmark::State &s, Base &b)
{
    for (auto _ : s) {
        QElapsedTimer t;
        t.start();
        auto r = Database::open(b.spec);
        const qint64 p = t.nsecsElapsed();
        if (!r.ok()) {
            s.SkipWithError(r.status.text().toUtf8().constData());
            break;
        }
        r.value.reset();
        t.restart();
        auto nua = std::make_unique<SessaoNua>(b.spec);
        const qint64 n = t.nsecsElapsed();
        if (!nua->ok()) {
            s.SkipWithError("the bare connection failed");
            break;
        }
        nua.reset();
        b.turnos[Sessao].conta(s, p, n);
    }
}

std::string nome(Motor m, Caso c)
{
    return (nomeMotor(m) + u'/' + QString::fromLatin1(kNomes[c])).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoTela app(argc, argv);
    // The started program takes the machine's date: so does everything here.
    const QDate hoje = QDate::currentDate();
    std::vector<std::unique_ptr<Base>> bases;
    for (Motor m : motores()) {
        const QString spec = geraAcademia(m, QStringLiteral("inicio"));
        auto b = std::make_unique<Base>();
        b->motor = m;
        b->spec = spec;
        b->ctx = contexto(spec);
        b->ctx->clock = std::make_unique<FixedClock>(QDateTime(hoje, QTime(9, 0)));
        b->nua = std::make_unique<BloqueioNu>(spec, hoje);
        b->pasta = std::make_unique<QTemporaryDir>(pastaBench() + QStringLiteral("/xdg-inicio-XXXXXX"));
        if (!b->pasta->isValid() || !QDir().mkpath(b->pasta->filePath(QStringLiteral("kelmo"))))
            qFatal("cannot make the started program's folder");
        QSaveFile ini(b->pasta->filePath(QStringLiteral("kelmo/Servidor.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(ini.fileName()));
        ini.write(QStringLiteral("[DataBase]\nPathName=%1\n").arg(spec).toUtf8());
        if (!ini.commit())
            qFatal("cannot write %s", qPrintable(ini.fileName()));
        b->log = b->pasta->filePath(QStringLiteral("erros.log"));
        // The day's first start does the day's blocking; the ones measured find it done.
        const TravaArquivo turno = vezNaAcademia(m, QStringLiteral("inicio"));
        const DbStatus st = InicializaSistema(*b->ctx);
        if (!st.ok())
            qFatal("%s", qPrintable(st.text()));
        if (inicia(programaDoBench("inicio_programa"), QFile::encodeName(b->pasta->path()), b->log) < 0) {
            QFile log(b->log);
            log.open(QIODevice::ReadOnly);
            qFatal("%s: the program did not reach its login form: %s", qPrintable(nomeMotor(m)),
                   log.readAll().constData());
        }

        Base *p = b.get();
        benchmark::RegisterBenchmark(nome(m, Inicio).c_str(), [p](benchmark::State &s) { inicioPar(s, *p); })
            ->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
        benchmark::RegisterBenchmark(nome(m, ComTrabalho).c_str(), [p](benchmark::State &s) { inicializaPar(s, *p, true); })
            ->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
        benchmark::RegisterBenchmark(nome(m, Pulado).c_str(), [p](benchmark::State &s) { inicializaPar(s, *p, false); })
            ->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
        if (m == Motor::PostgreSQL)
            benchmark::RegisterBenchmark(nome(m, Sessao).c_str(), [p](benchmark::State &s) { sessaoPar(s, *p); })
                ->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
        bases.push_back(std::move(b));
    }
    Medicao med;
    med.roda();
    const char *const linhas[NumCasos] = {"start to the first window: program %.1f ms, bare Qt window %.1f ms",
                                          "start whose blocking has work: InicializaSistema %.2f ms, bare updates %.2f ms",
                                          "start with nothing to block: InicializaSistema %.2f ms, bare updates %.2f ms",
                                          "a session opened: Database::open %.2f ms, bare connection %.2f ms"};
    for (const auto &b : bases)
        for (int c = 0; c < NumCasos; ++c) {
            const Turnos &t = b->turnos[c];
            if (t.vezes == 0)
                continue;
            std::printf("%s: ", qPrintable(nomeMotor(b->motor)));
            std::printf(linhas[c], t.msPrograma(), t.msNua());
            const double g = meta(b->motor, Caso(c));
            std::printf(" (%lld runs), ratio %.2f (goal <= %g)\n", t.vezes, med.razao(t.msPrograma(), t.msNua(), g), g);
        }
    bases.clear();
    med.encerra();
    return 0;
}
