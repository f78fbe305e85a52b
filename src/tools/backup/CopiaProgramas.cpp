// The outside programs of a PostgreSQL backup and restore: their arguments, and
// runs of them alone or chained while the screen keeps painting.
#include "tools/backup/CopiaSegurancaInterno.h"
#include "data/OpcoesConexao.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kelmo {

using namespace copia;

// ---------------------------------------------------------------- PostgreSQL tools

ConexaoPg ConexaoPg::de(const QString &spec)
{
    const QUrl url(spec);
    const QUrlQuery q(url);
    ConexaoPg c;
    c.host = q.hasQueryItem(QStringLiteral("host")) ? q.queryItemValue(QStringLiteral("host")) : url.host();
    c.porta = url.port() > 0 ? QString::number(url.port()) : QString();
    c.banco = url.path().mid(1);
    c.usuario = q.hasQueryItem(QStringLiteral("user")) ? q.queryItemValue(QStringLiteral("user")) : url.userName();
    c.esquema = q.queryItemValue(QStringLiteral("schema"));
    c.opcoes = opcoesPostgres(q).lista;
    return c;
}

ConexaoPg ConexaoPg::de(const Database &db)
{
    ConexaoPg c = de(db.spec());
    c.esquemaDaSessao = db.esquemaDaSessao();
    return c;
}

// A libpq connection string with every value quoted: one argument, whatever it holds.
static QString textoConexao(const ConexaoPg &c)
{
    auto par = [](const char *chave, const QString &valor) {
        QString v = valor;
        v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        return QString::fromLatin1(chave) + QStringLiteral("='") + v + u'\'';
    };
    QStringList partes{par("dbname", c.banco)};
    if (!c.host.isEmpty())
        partes << par("host", c.host);
    if (!c.porta.isEmpty())
        partes << par("port", c.porta);
    if (!c.usuario.isEmpty())
        partes << par("user", c.usuario);
    partes << c.opcoes;
    return partes.join(u' ');
}

QString esquemaPg(const ConexaoPg &c)
{
    // The session's as the server named it; the address's folded as PostgreSQL folds
    // an unquoted name.
    if (!c.esquemaDaSessao.isEmpty())
        return c.esquemaDaSessao;
    return c.esquema.isEmpty() ? QStringLiteral("public") : Database::foldIdentifier(c.esquema);
}

QStringList argumentosPgDump(const ConexaoPg &c, const QString &arquivo)
{
    QStringList a{QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + arquivo};
    if (!c.esquema.isEmpty()) {
        QString n = esquemaPg(c);
        n.replace(u'"', QStringLiteral("\"\""));
        a << QStringLiteral("--schema=\"") + n + u'"'; // quoted: matched literally
    }
    a << QStringLiteral("--dbname=") + textoConexao(c);
    return a;
}

QStringList argumentosPgRestore(const QString &arquivo, const QString &lista)
{
    return {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"), QStringLiteral("--use-list=") + QFileInfo(lista).absoluteFilePath(), QStringLiteral("--file=-"),
            QFileInfo(arquivo).absoluteFilePath()};
}

QStringList argumentosPsql(const ConexaoPg &c, const QString &preparo)
{
    return {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
            QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--set=esquema=") + esquemaPg(c),
            QStringLiteral("--file=") + QFileInfo(preparo).absoluteFilePath(), QStringLiteral("--file=-"),
            QStringLiteral("--dbname=") + textoConexao(c)};
}

// ---------------------------------------------------------------- outside programs

void copia::pintaTela()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A connection that does not come within 15 s is given up (the address's own limit,
// carried by the connection string, comes first). The watch of the link goes after
// whatever options the environment already asks for.
QProcessEnvironment ambienteFerramentasPg()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    const QString antes = env.value(QStringLiteral("PGOPTIONS")).trimmed();
    const QString sinais = opcoesSinaisDeVida(Database::sinaisDeVida());
    env.insert(QStringLiteral("PGOPTIONS"), antes.isEmpty() ? sinais : antes + u' ' + sinais);
    return env;
}

namespace {

// What a process wrote on its error output: the last part, enough for a message.
constexpr qsizetype MaximoErros = 256 << 10;
void guardaErros(QByteArray &erros, const QByteArray &novos)
{
    erros += novos;
    if (erros.size() > MaximoErros)
        erros.remove(0, erros.size() - MaximoErros);
}

// A program under way: its outputs read as they come, its end recorded.
class Acompanhado {
public:
    explicit Acompanhado(const std::function<void()> &mudou) : mudou_(mudou)
    {
        p.setProcessEnvironment(ambienteFerramentasPg());
        QObject::connect(&p, &QProcess::readyReadStandardOutput, [this] { r.saida += p.readAllStandardOutput(); });
        QObject::connect(&p, &QProcess::readyReadStandardError, [this] { guardaErros(r.erros, p.readAllStandardError()); });
        QObject::connect(&p, &QProcess::finished, [this](int codigo, QProcess::ExitStatus estado) {
            r.saida += p.readAllStandardOutput();
            guardaErros(r.erros, p.readAllStandardError());
            r.normal = estado == QProcess::NormalExit;
            r.codigo = codigo;
            acabou_ = true;
            mudou_();
        });
        QObject::connect(&p, &QProcess::errorOccurred, [this](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            r.erroInicio = p.errorString();
            r.iniciado = false;
            acabou_ = true;
            mudou_();
        });
    }
    void inicia(const Programa &programa)
    {
        r.iniciado = true;
        p.start(programa.exe, programa.args);
    }
    bool acabou() const { return acabou_; }

    QProcess p;
    ResultadoProcesso r;

private:
    std::function<void()> mudou_;
    bool acabou_ = false;
};

// Waits until `pronto` holds, painting the screen meanwhile; keys and clicks wait.
void esperaAte(QEventLoop &laco, const std::function<bool()> &pronto)
{
    if (!pronto())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
}

// At most this much of the writer's output waits for the reader in memory.
constexpr qint64 MaximoEmEspera = qint64(4) << 20;

} // namespace

ResultadoProcesso executa(const Programa &programa)
{
    QEventLoop laco;
    Acompanhado a([&laco] { laco.quit(); });
    a.inicia(programa);
    esperaAte(laco, [&a] { return a.acabou(); });
    return a.r;
}

ResultadoCadeia encadeia(const Programa &escritor, const Programa &leitor, const QByteArray &fim)
{
    QEventLoop laco;
    bool canoAcabou = false;
    std::function<void()> confere;
    Acompanhado e([&] { confere(); }), l([&] { confere(); });
    // The writer's output comes through a pipe of ours, read only as fast as the
    // reader takes it.
    int cano[2];
    if (::pipe2(cano, O_CLOEXEC) != 0) {
        ResultadoCadeia r;
        r.escritor.erroInicio = r.leitor.erroInicio = textoErrno(errno);
        return r;
    }
    ::fcntl(cano[0], F_SETFL, ::fcntl(cano[0], F_GETFL) | O_NONBLOCK);
    e.p.setStandardOutputFile(QStringLiteral("/dev/fd/%1").arg(cano[1]));
    QSocketNotifier aviso(cano[0], QSocketNotifier::Read);
    bool fimEscrito = false;
    const auto fechaCano = [&] {
        if (cano[0] >= 0) {
            aviso.setEnabled(false);
            ::close(cano[0]);
            cano[0] = -1;
        }
        canoAcabou = true;
    };
    confere = [&] {
        if (l.acabou())
            fechaCano(); // nobody reads any more: the writer is told so
        if (canoAcabou && e.acabou() && !fimEscrito && !l.acabou()) {
            fimEscrito = true;
            if (e.r.ok())
                l.p.write(fim);
            l.p.closeWriteChannel();
        }
        if (e.acabou() && l.acabou())
            laco.quit();
    };
    const auto leCano = [&] {
        char bloco[64 << 10];
        while (cano[0] >= 0 && l.p.bytesToWrite() < MaximoEmEspera) {
            const ssize_t n = ::read(cano[0], bloco, sizeof bloco);
            if (n > 0) {
                l.p.write(bloco, n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN) {
                return;
            } else { // the end of the writer's output
                fechaCano();
                confere();
                return;
            }
        }
        aviso.setEnabled(false); // until the reader has taken some
    };
    QObject::connect(&aviso, &QSocketNotifier::activated, leCano);
    QObject::connect(&l.p, &QProcess::bytesWritten, [&] {
        if (cano[0] >= 0 && !aviso.isEnabled() && l.p.bytesToWrite() < MaximoEmEspera)
            aviso.setEnabled(true);
    });
    l.inicia(leitor);
    e.inicia(escritor);
    ::close(cano[1]); // the writer holds its own
    if (!l.r.iniciado)
        fechaCano();
    confere();
    esperaAte(laco, [&] { return e.acabou() && l.acabou(); });
    fechaCano();
    return {e.r, l.r};
}

ResultadoCopia copia::roda(const QString &programa, const QStringList &args, QByteArray *saida)
{
    const QString exe = QStandardPaths::findExecutable(programa);
    if (exe.isEmpty())
        return {false, QStringLiteral("O executável '%1' não foi encontrado.").arg(programa), {}};
    const ResultadoProcesso p = executa({exe, args});
    if (!p.iniciado)
        return {false, p.erroInicio, {}};
    if (!p.ok()) {
        QString e = QString::fromLocal8Bit(p.erros).trimmed();
        return {false, e.isEmpty() ? QStringLiteral("%1 terminou com o código %2.").arg(programa).arg(p.codigo) : e, {}};
    }
    if (saida)
        *saida = p.saida;
    return {true, QString(), {}};
}

QString programaAusente(Database &db, bool restauracao)
{
    if (db.isSQLite())
        return QString();
    const QStringList programas = restauracao ? QStringList{QStringLiteral("pg_restore"), QStringLiteral("psql")}
                                              : QStringList{QStringLiteral("pg_dump")};
    for (const QString &p : programas)
        if (QStandardPaths::findExecutable(p).isEmpty())
            return p;
    return QString();
}

} // namespace kelmo
