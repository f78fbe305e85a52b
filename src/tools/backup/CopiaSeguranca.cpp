#include "tools/backup/CopiaSeguranca.h"
#include "core/AppContext.h"
#include "data/Database.h"
#include "data/OpcoesConexao.h"
#include "data/Schema.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QEventLoop>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

// ---------------------------------------------------------------- names and folders

QString IncluiBarra(const QString &pasta)
{
    if (pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta;
    return pasta + u'/';
}

QString nomeBackupDoDia(const QDate &hoje, int i)
{
    const QString base = hoje.toString(QStringLiteral("dd-MM-yyyy"));
    return i <= 1 ? base : base + u'-' + QString::number(i);
}

QString propoeNomeBackup(const QDate &hoje, const std::function<bool(const QString &)> &existe)
{
    QString candidato;
    for (int i = 1; i <= 100; ++i) {
        candidato = nomeBackupDoDia(hoje, i);
        if (!existe(candidato + QStringLiteral(".zip")))
            break;
    }
    return candidato;
}

QString arquivoExistente(const QString &pasta, const QString &nome)
{
    if (pasta.isEmpty() || nome.isEmpty())
        return QString();
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &a : arquivos)
        if (a.compare(nome, Qt::CaseInsensitive) == 0)
            return a;
    return QString();
}

ConferenciaNome confereNomeBackup(const QString &nome)
{
    if (nome.trimmed().isEmpty())
        return ConferenciaNome::Vazio;
    for (QChar c : nome) {
        const bool aceito = c.isLetter() || (c >= u'0' && c <= u'9') || c == u' ' || c == u'-' || c == u'_'
            || c == u'.';
        if (!aceito)
            return ConferenciaNome::Invalido;
    }
    return ConferenciaNome::Ok;
}

bool nomeSimples(const QString &nome)
{
    if (nome.isEmpty() || nome == u"." || nome == u"..")
        return false;
    for (QChar c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    return true;
}

QString nomeAntesDaRestauracao(const QString &caminho)
{
    const QFileInfo fi(caminho);
    const QString sufixo = fi.suffix();
    const QString base = sufixo.isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString nome = base + QStringLiteral("-antes-da-restauracao") + (sufixo.isEmpty() ? QString() : u'.' + sufixo);
    return fi.dir().filePath(nome);
}

// ---------------------------------------------------------------- working folders

namespace {

// The lock file inside a working folder; no database file bears this name.
constexpr char NomeTrava[] = ".kelmo-trava";

// A full disk is named as such; the system's own text follows.
QString textoErrno(int e)
{
    const QString sistema = QString::fromLocal8Bit(std::strerror(e));
    if (e == ENOSPC || e == EDQUOT)
        return QStringLiteral("Não há espaço livre no disco: %1").arg(sistema);
    return sistema;
}

// Opens (creating it when missing) and locks the lock file of the working folder
// `pasta`. -1 when another process holds the lock, when the folder cannot be
// written, or when the folder was removed meanwhile (the file locked is then no
// longer the one at its name).
int travaPasta(const QString &pasta)
{
    const QByteArray caminho = QFile::encodeName(QDir(pasta).filePath(QLatin1String(NomeTrava)));
    const int fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat aberto {}, noNome {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &aberto) != 0 || ::lstat(caminho.constData(), &noNome) != 0
        || aberto.st_dev != noNome.st_dev || aberto.st_ino != noNome.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A working folder's name: one of the prefixes and the six characters of mkdtemp.
bool nomeDePastaDeTrabalho(const QString &nome)
{
    for (const char *prefixo : {PrefixoCopia, PrefixoRestauracao}) {
        const QLatin1String p(prefixo);
        if (nome.size() != p.size() + 6 || !nome.startsWith(p))
            continue;
        for (QChar c : nome.mid(p.size()))
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80))
                return false;
        return true;
    }
    return false;
}

} // namespace

PastaDeTrabalho::PastaDeTrabalho(const QString &pasta, const char *prefixo)
{
    // A cleaning run elsewhere may take a folder between its creation and its
    // lock; that run removes it, and another is made.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        QTemporaryDir d(QDir(pasta).filePath(QLatin1String(prefixo) + QStringLiteral("XXXXXX")));
        if (!d.isValid()) {
            const int e = errno;
            erro_ = e == ENOSPC || e == EDQUOT ? textoErrno(e) : d.errorString();
            return;
        }
        d.setAutoRemove(false); // created with the owner's permissions only
        trava_ = travaPasta(d.path());
        if (trava_ >= 0) {
            caminho_ = d.path();
            erro_.clear();
            return;
        }
        const int e = errno;
        ::rmdir(QFile::encodeName(d.path()).constData()); // only when still empty
        erro_ = textoErrno(e);
    }
}

PastaDeTrabalho::~PastaDeTrabalho()
{
    if (trava_ < 0)
        return;
    QDir(caminho_).removeRecursively(); // the lock is held until all is gone
    ::close(trava_);
}

QString PastaDeTrabalho::filePath(const QString &nome) const { return QDir(caminho_).filePath(nome); }

void limpaSobrasCopia(const QString &pasta)
{
    if (pasta.isEmpty())
        return;
    const QDir d(pasta);
    const QStringList nomes = d.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &nome : nomes) {
        if (!nomeDePastaDeTrabalho(nome))
            continue;
        const QString caminho = d.filePath(nome);
        const int trava = travaPasta(caminho);
        if (trava < 0)
            continue; // in use, or not ours to touch
        QDir(caminho).removeRecursively();
        ::close(trava);
    }
}

QString pastaDasCopias(const QString &spec)
{
    if (spec.startsWith(QLatin1String("postgresql://")) || spec.startsWith(QLatin1String("postgres://")))
        return QDir::tempPath();
    return QFileInfo(QDir::fromNativeSeparators(spec)).absolutePath();
}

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
    // The name as the connection stores it: folded as PostgreSQL folds an unquoted name.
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

namespace {

// The environment of the PostgreSQL tools: a connection that does not come within
// 15 s is given up (the address's own limit, carried by the connection string,
// comes first).
QProcessEnvironment ambientePg()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    return env;
}

// Between two blocks of a long copy the screen is painted again (keys and clicks
// wait until the end).
void pintaTela()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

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
        p.setProcessEnvironment(ambientePg());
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

// Runs a program with an argument list and waits for it; its error output is the
// failure's description.
static ResultadoCopia roda(const QString &programa, const QStringList &args, QByteArray *saida = nullptr)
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

// ---------------------------------------------------------------- checks of a copy

static ResultadoCopia falha(const QString &e) { return {false, e}; }

static QString naoEhNosso(const QString &zip)
{
    return QStringLiteral("O arquivo '%1' não contém um banco de dados do sistema.").arg(QFileInfo(zip).fileName());
}

// The tables every version of the program has had, with the columns it cannot
// do without: a database that lacks one of them is not a copy of ours.
static const QList<QPair<QString, QStringList>> &tabelasEssenciais()
{
    static const QList<QPair<QString, QStringList>> tabelas{
        {QStringLiteral("VersaoEsquema"), {QStringLiteral("Versao")}},
        {QStringLiteral("Usuario"), {QStringLiteral("RegId"), QStringLiteral("Nome"), QStringLiteral("Senha"),
                                     QStringLiteral("Nivel")}},
        {QStringLiteral("Parametros"), {QStringLiteral("RegId"), QStringLiteral("Titulo")}},
    };
    return tabelas;
}

// Whether every one of the tables above is a table (not a view) of the SQLite
// database, with its columns.
static bool temTabelasEssenciais(Database &db)
{
    for (const auto &[tabela, colunas] : tabelasEssenciais()) {
        auto tipo = db.selectOne(QStringLiteral("SELECT type FROM sqlite_master WHERE lower(name) = lower(?)"),
                                 {Value(tabela)});
        if (!tipo.ok() || !tipo.value || tipo.value->text(QStringLiteral("type")) != u"table")
            return false;
        auto info = db.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {Value(tabela)});
        if (!info.ok())
            return false;
        QStringList existentes;
        for (const Row &r : info.value)
            existentes << r.text(QStringLiteral("name")).toLower();
        for (const QString &c : colunas)
            if (!existentes.contains(c.toLower()))
                return false;
    }
    return true;
}

// Header, integrity and schema version of an SQLite file; with `completo`, also
// the tables every version has had.
static ResultadoCopia confereSqlite(const QString &arquivo, const QString &origem, int *versao, bool completo = false)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
        return falha(naoEhNosso(origem));
    f.close();
    auto aberto = Database::open(arquivo);
    if (!aberto.ok())
        return falha(naoEhNosso(origem));
    auto r = aberto.value->select(QStringLiteral("PRAGMA integrity_check"));
    if (!r.ok() || r.value.isEmpty() || r.value.first().values().value(0).plainText() != u"ok")
        return falha(QStringLiteral("O banco de dados contido em '%1' está danificado.").arg(QFileInfo(origem).fileName()));
    if (completo && !temTabelasEssenciais(*aberto.value))
        return falha(naoEhNosso(origem));
    if (versao)
        *versao = aberto.value->storedSchemaVersion();
    return {true, QString()};
}

// Whether the dump holds, in schema `esquema`, every one of the tables every
// version has had, with their columns.
static bool dumpTemTabelasEssenciais(const QString &arquivo, const QString &esquema)
{
    QStringList args{QStringLiteral("--schema-only"), QStringLiteral("--schema=") + esquema};
    for (const auto &t : tabelasEssenciais())
        args << QStringLiteral("--table=") + t.first.toLower();
    args << QStringLiteral("--file=-") << arquivo;
    QByteArray sql;
    if (!roda(QStringLiteral("pg_restore"), args, &sql).ok)
        return false;
    // "CREATE TABLE esquema.tabela (" then one column a line, up to ");".
    QHash<QString, QStringList> colunasDe;
    QString atual;
    for (const QString &linha : QString::fromUtf8(sql).split(u'\n')) {
        if (linha.startsWith(QStringLiteral("CREATE TABLE "))) {
            const QString nome = linha.mid(13).section(u' ', 0, 0);
            atual = nome.startsWith(esquema + u'.') ? nome.mid(esquema.size() + 1).remove(u'"').toLower() : QString();
            colunasDe.insert(atual, {});
        } else if (linha.startsWith(u')')) {
            atual.clear();
        } else if (!atual.isEmpty()) {
            colunasDe[atual] << linha.trimmed().section(u' ', 0, 0).remove(u'"').toLower();
        }
    }
    for (const auto &[tabela, colunas] : tabelasEssenciais()) {
        const auto achada = colunasDe.constFind(tabela.toLower());
        if (achada == colunasDe.cend())
            return false;
        for (const QString &c : colunas)
            if (!achada->contains(c.toLower()))
                return false;
    }
    return true;
}

// A custom-format dump holding our version table in the configured schema.
static ResultadoCopia confereDump(const QString &arquivo, const ConexaoPg &c, const QString &origem, int *versao,
                                  bool completo = false)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || f.read(5) != "PGDMP")
        return falha(naoEhNosso(origem));
    f.close();
    QByteArray lista;
    if (!roda(QStringLiteral("pg_restore"), {QStringLiteral("--list"), arquivo}, &lista).ok)
        return falha(naoEhNosso(origem));
    const QRegularExpression tabela(QStringLiteral("\\bTABLE\\s+(\\S+)\\s+versaoesquema\\b"),
                                    QRegularExpression::CaseInsensitiveOption);
    const auto m = tabela.match(QString::fromUtf8(lista));
    if (!m.hasMatch() || m.captured(1) != esquemaPg(c))
        return falha(naoEhNosso(origem));
    if (completo && !dumpTemTabelasEssenciais(arquivo, esquemaPg(c)))
        return falha(naoEhNosso(origem));
    if (versao) {
        QByteArray dados;
        auto lido = roda(QStringLiteral("pg_restore"),
                         {QStringLiteral("--data-only"), QStringLiteral("--table=versaoesquema"), QStringLiteral("--file=-"),
                          arquivo},
                         &dados);
        if (!lido.ok)
            return falha(naoEhNosso(origem));
        // COPY ... FROM stdin; then one line per row, ended by "\.".
        const QStringList linhas = QString::fromUtf8(dados).split(u'\n');
        *versao = 0;
        for (int i = 0; i + 1 < linhas.size(); ++i)
            if (linhas[i].startsWith(QStringLiteral("COPY ")))
                *versao = linhas[i + 1].trimmed().toInt();
    }
    return {true, QString()};
}

// ---------------------------------------------------------------- files

// Renames `de` to `para`, replacing what `para` named, in one step.
static ResultadoCopia renomeia(const QString &de, const QString &para)
{
    if (::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0)
        return falha(textoErrno(errno));
    return {true, QString()};
}

// Puts a file's contents on the disk.
static bool sincroniza(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

// Puts a folder's entries (names just renamed) on the disk.
static void sincronizaPasta(const QString &pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---------------------------------------------------------------- zip

static ResultadoCopia escreveZip(const QString &origem, const QString &entrada, const QString &arquivoZip)
{
    // Written in a working folder beside the archive and renamed into place only
    // when complete; a killed run leaves the folder for the next one to remove.
    const QFileInfo fi(arquivoZip);
    limpaSobrasCopia(fi.absolutePath());
    PastaDeTrabalho trabalho(fi.absolutePath(), PrefixoCopia);
    if (!trabalho.ok())
        return falha(QStringLiteral("Não foi possível criar o arquivo '%1'.").arg(arquivoZip));
    const QString parcial = trabalho.filePath(fi.fileName());
    {
        QuaZip zip(parcial);
        zip.setZip64Enabled(true);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            return falha(QStringLiteral("Não foi possível criar o arquivo '%1'.").arg(arquivoZip));
        QuaZipFile saida(&zip);
        QFile entradaArq(origem);
        if (!entradaArq.open(QIODevice::ReadOnly) || !saida.open(QIODevice::WriteOnly, QuaZipNewInfo(entrada, origem)))
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        while (!entradaArq.atEnd()) {
            const QByteArray bloco = entradaArq.read(1 << 20);
            if (bloco.isEmpty() && entradaArq.error() != QFile::NoError)
                return falha(entradaArq.errorString());
            if (saida.write(bloco) != bloco.size())
                return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
            pintaTela();
        }
        saida.close();
        if (saida.getZipError() != UNZ_OK)
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        zip.close();
        if (zip.getZipError() != UNZ_OK)
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
    }
    // On the disk before it takes the final name.
    if (!sincroniza(parcial))
        return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
    ResultadoCopia r = renomeia(parcial, arquivoZip);
    if (r.ok)
        sincronizaPasta(fi.absolutePath());
    return r;
}

// ---------------------------------------------------------------- backup

ResultadoCopia gravaBackup(Database &db, const QString &arquivoZip)
{
    const QFileInfo destino(arquivoZip);
    if (!destino.absoluteDir().exists())
        return falha(QStringLiteral("A pasta '%1' não existe.").arg(destino.absolutePath()));
    if (db.transactionDepth() > 0)
        return falha(QStringLiteral("Há uma transação em andamento."));

    // The copy is made in a working folder beside the database, on its own disk
    // (for PostgreSQL, in the system's temporary folder).
    const QString pasta = pastaDasCopias(db.isSQLite() ? QFileInfo(db.name()).absoluteFilePath() : db.spec());
    limpaSobrasCopia(pasta);
    PastaDeTrabalho tmp(pasta, PrefixoCopia);
    if (!tmp.ok())
        return falha(tmp.erro());

    if (db.isSQLite()) {
        const QString entrada = QFileInfo(db.name()).fileName();
        const QString copia = tmp.filePath(entrada);
        auto v = db.exec(QStringLiteral("VACUUM INTO ?"), {Value(copia)});
        if (!v.ok())
            return falha(v.status.text());
        ResultadoCopia c = confereSqlite(copia, arquivoZip, nullptr);
        if (!c.ok)
            return c;
        return escreveZip(copia, entrada, arquivoZip);
    }

    const ConexaoPg con = ConexaoPg::de(db.spec());
    const QString entrada = con.banco + QStringLiteral(".dump");
    const QString copia = tmp.filePath(entrada);
    ResultadoCopia r = roda(QStringLiteral("pg_dump"), argumentosPgDump(con, copia));
    if (!r.ok)
        return r;
    r = confereDump(copia, con, arquivoZip, nullptr);
    if (!r.ok)
        return r;
    return escreveZip(copia, entrada, arquivoZip);
}

// ---------------------------------------------------------------- restore

Extracao copiaLimitada(QIODevice &origem, QIODevice &destino, qint64 limite, qint64 *copiados)
{
    qint64 total = 0;
    for (;;) {
        const QByteArray bloco = origem.read(1 << 20);
        if (bloco.isEmpty())
            return origem.atEnd() ? Extracao::Completa : Extracao::Falhou;
        total += bloco.size();
        if (copiados)
            *copiados = total;
        if (total > limite)
            return Extracao::PassouDoLimite;
        if (destino.write(bloco) != bloco.size())
            return Extracao::Falhou;
        pintaTela();
    }
}

// What may be written in `pasta`: its free space less the margin.
static qint64 espacoParaRestaurar(const QString &pasta)
{
    const QStorageInfo disco(pasta);
    const qint64 livre = disco.isValid() ? disco.bytesAvailable() : -1;
    return livre < 0 ? 0 : std::max<qint64>(livre - MargemEspacoLivre, 0);
}

ResultadoCopia confereBackup(Database &db, const QString &arquivoZip, const QString &pastaTemporaria,
                             QString *extraido)
{
    const QString nomeZip = QFileInfo(arquivoZip).fileName();
    QuaZip zip(arquivoZip);
    if (!zip.open(QuaZip::mdUnzip))
        return falha(QStringLiteral("O arquivo '%1' não é um arquivo de BackUp válido.").arg(nomeZip));
    const int n = zip.getEntriesCount();
    if (n != 1)
        return falha(QStringLiteral("O arquivo '%1' deve conter um único banco de dados; ele contém %2 arquivos.")
                         .arg(nomeZip).arg(n));
    QuaZipFileInfo64 info;
    if (!zip.goToFirstFile() || !zip.getCurrentFileInfo(&info))
        return falha(QStringLiteral("O arquivo '%1' não é um arquivo de BackUp válido.").arg(nomeZip));
    const QString entrada = info.name;
    if (!nomeSimples(entrada))
        return falha(QStringLiteral("O arquivo '%1' contém um nome de arquivo inválido: '%2'.").arg(nomeZip, entrada));

    // What the entry says it holds must fit the disk before anything is written.
    const qint64 limite = espacoParaRestaurar(pastaTemporaria);
    const auto semEspaco = [&] {
        return falha(QStringLiteral("Não há espaço livre suficiente em '%1' para restaurar o BackUp '%2'.")
                         .arg(QFileInfo(pastaTemporaria).absolutePath(), nomeZip));
    };
    if (info.uncompressedSize > quint64(limite))
        return semEspaco();
    const QString danificado = QStringLiteral("O arquivo '%1' está danificado.").arg(nomeZip);
    QuaZipFile conteudo(&zip);
    if (!conteudo.open(QIODevice::ReadOnly))
        return falha(danificado);
    // The first block must begin as a database of the engine in use does.
    const QByteArray cabecalho = db.isSQLite() ? QByteArray("SQLite format 3\0", 16) : QByteArray("PGDMP");
    QByteArray primeiro;
    while (primeiro.size() < cabecalho.size() && !conteudo.atEnd()) {
        const QByteArray b = conteudo.read(64 << 10);
        if (b.isEmpty())
            break;
        primeiro += b;
    }
    if (!primeiro.startsWith(cabecalho))
        return falha(naoEhNosso(arquivoZip));
    if (primeiro.size() > limite)
        return semEspaco();

    QTemporaryFile tmp(QDir(pastaTemporaria).filePath(QStringLiteral("banco-XXXXXX")));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        return falha(tmp.errorString());
    const QString caminho = tmp.fileName();
    auto desiste = [&caminho](const ResultadoCopia &r) {
        QFile::remove(caminho);
        return r;
    };
    if (tmp.write(primeiro) != primeiro.size())
        return desiste(falha(tmp.errorString()));
    // The bytes are counted as they come: the declared size may lie.
    switch (copiaLimitada(conteudo, tmp, limite - primeiro.size())) {
    case Extracao::Completa:
        break;
    case Extracao::PassouDoLimite:
        return desiste(semEspaco());
    case Extracao::Falhou:
        return desiste(falha(tmp.error() != QFile::NoError ? tmp.errorString() : danificado));
    }
    conteudo.close();
    if (conteudo.getZipError() != UNZ_OK) // the CRC does not match
        return desiste(falha(danificado));
    if (!tmp.flush())
        return desiste(falha(tmp.errorString()));
    tmp.close();

    int versao = 0;
    ResultadoCopia r = db.isSQLite() ? confereSqlite(caminho, arquivoZip, &versao, true)
                                     : confereDump(caminho, ConexaoPg::de(db.spec()), arquivoZip, &versao, true);
    if (!r.ok)
        return desiste(r);
    // An older version is brought up to date at the next start; a newer one is unknown here.
    if (versao < 1)
        return desiste(falha(naoEhNosso(arquivoZip)));
    if (versao > Catalogue::instance().schemaVersion())
        return desiste(falha(QStringLiteral("O BackUp '%1' foi feito por uma versão mais nova do sistema.").arg(nomeZip)));
    if (extraido)
        *extraido = caminho;
    return {true, QString()};
}

ResultadoCopia trocaBanco(const QString &vivo, const QString &novo, const QString &antes, const QString &pastaTrabalho,
                          const std::function<bool(int)> &passo)
{
    const auto segue = [&passo](int n) { return !passo || passo(n); };
    const ResultadoCopia interrompida = falha(QStringLiteral("A troca do banco de dados foi interrompida."));
    if (!sincroniza(novo))
        return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(novo));
    // 1. A second name for the old file, in the working folder.
    const QString guardado = QDir(pastaTrabalho).filePath(QStringLiteral("antes"));
    QFile::remove(guardado);
    if (::link(QFile::encodeName(vivo).constData(), QFile::encodeName(guardado).constData()) != 0) {
        // A disk without hard links: a copy.
        if (!QFile::copy(vivo, guardado) || !sincroniza(guardado)) {
            QFile::remove(guardado);
            return falha(QStringLiteral("Não foi possível guardar uma cópia de '%1'.").arg(vivo));
        }
    }
    if (!segue(1))
        return interrompida;
    // 2. It takes the "-antes-da-restauracao" name (one kept from an earlier restore goes).
    ResultadoCopia r = renomeia(guardado, antes);
    if (!r.ok) {
        QFile::remove(guardado);
        return r;
    }
    if (!segue(2))
        return interrompida;
    // 3. The new file replaces the live one in one step.
    r = renomeia(novo, vivo);
    if (!r.ok) {
        QFile::remove(antes);
        return r;
    }
    sincronizaPasta(QFileInfo(vivo).absolutePath());
    if (!segue(3))
        return interrompida;
    return {true, QString()};
}

static ResultadoRestauracao recusa(const QString &e) { return {EstadoRestauracao::Recusado, e}; }

static ResultadoRestauracao restauraSqlite(AppContext &ctx, const QString &arquivoZip)
{
    Database &db = ctx.database();
    const QString vivo = QFileInfo(db.name()).absoluteFilePath();
    const QString pasta = pastaDasCopias(vivo);
    limpaSobrasCopia(pasta);
    PastaDeTrabalho trabalho(pasta, PrefixoRestauracao);
    if (!trabalho.ok())
        return recusa(trabalho.erro());
    QString novo;
    ResultadoCopia c = confereBackup(db, arquivoZip, trabalho.path(), &novo);
    if (!c.ok)
        return recusa(c.erro);

    // Exclusive use: leaving WAL mode needs every other connection gone, and then
    // an exclusive transaction keeps them out while the files are swapped.
    auto volta = [&db](bool emTransacao) {
        if (emTransacao)
            db.exec(QStringLiteral("ROLLBACK"));
        db.select(QStringLiteral("PRAGMA journal_mode=WAL"));
    };
    auto modo = db.select(QStringLiteral("PRAGMA journal_mode=DELETE"));
    const bool semWal = modo.ok() && !modo.value.isEmpty()
        && modo.value.first().values().value(0).plainText().compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0;
    if (!semWal || !db.exec(QStringLiteral("BEGIN EXCLUSIVE")).ok()) {
        volta(false);
        return {EstadoRestauracao::EmUso, QString()};
    }
    if (QFile::exists(vivo + QStringLiteral("-wal"))) {
        volta(true);
        return {EstadoRestauracao::EmUso, QString()};
    }

    // The restored file is shared as the old one was (the extracted copy is private).
    QFile::setPermissions(novo, QFileInfo(vivo).permissions());
    ResultadoCopia t = trocaBanco(vivo, novo, nomeAntesDaRestauracao(vivo), trabalho.path());
    if (!t.ok) {
        volta(true);
        return recusa(t.erro);
    }
    db.exec(QStringLiteral("ROLLBACK"));
    ctx.db.reset(); // this connection belongs to the old file
    return {EstadoRestauracao::Restaurado, QString()};
}

namespace {

// ---------------------------------------------------------------- kinds of object

// Each kind of object of a schema that a restore drops and makes whole: how the
// dump's list names it, how the server names it (and so drops it: "DROP <tipo>
// <identity>"), and the server's catalogue that holds it, with its name and schema
// columns. Indexes, constraints, triggers, rules, defaults, a table's row type and
// its owned sequences are parts of their table and go with it.
struct TipoDeObjeto {
    const char *noDump;
    const char *tipo;
    const char *catalogo;
    const char *colunaNome;
    const char *colunaEsquema;
};
constexpr TipoDeObjeto TiposDeObjeto[] = {
    {"TABLE", "table", "pg_class", "relname", "relnamespace"},
    {"VIEW", "view", "pg_class", "relname", "relnamespace"},
    {"MATERIALIZED VIEW", "materialized view", "pg_class", "relname", "relnamespace"},
    {"SEQUENCE", "sequence", "pg_class", "relname", "relnamespace"},
    {"FOREIGN TABLE", "foreign table", "pg_class", "relname", "relnamespace"},
    {"FUNCTION", "function", "pg_proc", "proname", "pronamespace"},
    {"PROCEDURE", "procedure", "pg_proc", "proname", "pronamespace"},
    {"AGGREGATE", "aggregate", "pg_proc", "proname", "pronamespace"},
    {"TYPE", "type", "pg_type", "typname", "typnamespace"},
    {"DOMAIN", "type", "pg_type", "typname", "typnamespace"},
    {"COLLATION", "collation", "pg_collation", "collname", "collnamespace"},
    {"OPERATOR", "operator", "pg_operator", "oprname", "oprnamespace"},
    {"OPERATOR CLASS", "operator class", "pg_opclass", "opcname", "opcnamespace"},
    {"OPERATOR FAMILY", "operator family", "pg_opfamily", "opfname", "opfnamespace"},
    {"TEXT SEARCH CONFIGURATION", "text search configuration", "pg_ts_config", "cfgname", "cfgnamespace"},
    {"TEXT SEARCH DICTIONARY", "text search dictionary", "pg_ts_dict", "dictname", "dictnamespace"},
    {"TEXT SEARCH PARSER", "text search parser", "pg_ts_parser", "prsname", "prsnamespace"},
    {"TEXT SEARCH TEMPLATE", "text search template", "pg_ts_template", "tmplname", "tmplnamespace"},
    {"CONVERSION", "conversion", "pg_conversion", "conname", "connamespace"},
};

const TipoDeObjeto *tipoDoDump(const QString &noDump)
{
    for (const TipoDeObjeto &t : TiposDeObjeto)
        if (noDump == QLatin1String(t.noDump))
            return &t;
    return nullptr;
}

bool tipoConhecido(const QString &tipo)
{
    for (const TipoDeObjeto &t : TiposDeObjeto)
        if (tipo == QLatin1String(t.tipo))
            return true;
    return false;
}

// An object's name in the dump's list, where functions and operators carry their
// argument types and operator classes and families their access method.
QString nomeNoRotulo(const QString &tipo, const QString &rotulo)
{
    qsizetype fim = -1;
    if (tipo == u"function" || tipo == u"procedure" || tipo == u"aggregate" || tipo == u"operator")
        fim = rotulo.indexOf(u'(', tipo == u"operator" ? 1 : 0);
    else if (tipo.startsWith(QLatin1String("operator ")))
        fim = rotulo.indexOf(QLatin1String(" USING "));
    return fim < 0 ? rotulo : rotulo.left(fim);
}

QString chave(const QString &tipo, const QString &nome) { return tipo + u'\n' + nome; }

// The program's objects, by kind and name as the server stores them.
QSet<QString> objetosDoPrograma()
{
    QSet<QString> s;
    const Catalogue &cat = Catalogue::instance();
    for (const TableDef &t : cat.tables())
        s.insert(chave(QStringLiteral("table"), Database::foldIdentifier(t.name)));
    for (const ViewDef &v : cat.views())
        s.insert(chave(QStringLiteral("view"), Database::foldIdentifier(v.name)));
    for (const ObjectDef &o : cat.objects())
        s.insert(chave(o.kind, Database::foldIdentifier(o.name)));
    return s;
}

// ---------------------------------------------------------------- the dump's entries

struct EntradaDump {
    int id = 0;
    QString tipo; // as the list names it
    QString rotulo;
    QString linha; // of the list
    QList<int> dependencias;
    bool comDependencias = false;
};

// The entries of the schema `esquema` in the dump's list (lines "id; catalogue oid
// KIND schema tag owner"), with the entries each depends on as the dump's script
// shows them ("-- TOC entry id" then "-- Dependencies: ..."). A dump of a whole
// database holds other schemas too, and the schema's own entries name no schema.
QList<EntradaDump> entradasDoEsquema(const QByteArray &lista, const QByteArray &roteiro, const QString &esquema)
{
    const QRegularExpression linhaDaLista(QStringLiteral("^(\\d+); \\d+ \\d+ ([A-Z]+(?: [A-Z]+)*?) %1 (.*) \\S*$")
                                              .arg(QRegularExpression::escape(esquema)));
    QList<EntradaDump> out;
    QHash<int, qsizetype> posicao;
    for (const QString &l : QString::fromUtf8(lista).split(u'\n')) {
        const auto m = linhaDaLista.match(l);
        if (!m.hasMatch())
            continue;
        posicao.insert(m.captured(1).toInt(), out.size());
        out.append({m.captured(1).toInt(), m.captured(2), m.captured(3), l, {}, false});
    }
    static const QRegularExpression entrada(QStringLiteral("^-- TOC entry (\\d+) "));
    static const QRegularExpression dependencias(QStringLiteral("^-- Dependencies:([\\d ]*)$"));
    int atual = -1;
    for (const QString &l : QString::fromUtf8(roteiro).split(u'\n')) {
        if (const auto m = entrada.match(l); m.hasMatch()) {
            atual = m.captured(1).toInt();
            if (posicao.contains(atual))
                out[posicao.value(atual)].comDependencias = true;
        } else if (const auto d = dependencias.match(l); d.hasMatch() && posicao.contains(atual)) {
            for (const QString &n : d.captured(1).split(u' ', Qt::SkipEmptyParts))
                out[posicao.value(atual)].dependencias << n.toInt();
        } else if (!l.startsWith(QLatin1String("--"))) {
            atual = -1;
        }
    }
    return out;
}

// Which of the schema's entries a restore of the program's objects makes: the
// program's objects and the entries that stand on them alone (data, indexes,
// constraints, triggers, defaults, rights, comments). An entry that stands on an
// object of another application too is left out with it.
QList<const EntradaDump *> entradasDoPrograma(const QList<EntradaDump> &entradas, const QSet<QString> &programa)
{
    QHash<int, const EntradaDump *> porId;
    for (const EntradaDump &e : entradas)
        porId.insert(e.id, &e);
    const auto tabelaDe = [&porId](const EntradaDump &e) {
        for (int d : e.dependencias)
            if (const EntradaDump *x = porId.value(d); x && x->tipo == u"TABLE")
                return true;
        return false;
    };
    // An object of its own: a kind of the table, a sequence a table owns apart.
    const auto proprio = [&](const EntradaDump &e) {
        return tipoDoDump(e.tipo) && !(e.tipo == u"SEQUENCE" && tabelaDe(e));
    };
    // The objects of their own an entry stands on.
    std::function<void(const EntradaDump &, QSet<int> &, QSet<int> &)> donos;
    donos = [&](const EntradaDump &e, QSet<int> &achados, QSet<int> &vistos) {
        if (vistos.contains(e.id))
            return;
        vistos.insert(e.id);
        if (proprio(e)) {
            achados.insert(e.id);
            return;
        }
        if (!e.comDependencias) {
            // The data of a table or sequence, which the script of the definitions
            // does not show: the relation of its name.
            for (const EntradaDump &r : entradas)
                if (r.id != e.id && r.rotulo == e.rotulo && r.comDependencias && tipoDoDump(r.tipo)
                    && QLatin1String(tipoDoDump(r.tipo)->catalogo) == u"pg_class")
                    donos(r, achados, vistos);
            return;
        }
        for (int d : e.dependencias)
            if (const EntradaDump *x = porId.value(d))
                donos(*x, achados, vistos);
    };
    const auto doPrograma = [&](const EntradaDump &e) {
        const TipoDeObjeto *t = tipoDoDump(e.tipo);
        return programa.contains(chave(QLatin1String(t->tipo), nomeNoRotulo(QLatin1String(t->tipo), e.rotulo)));
    };
    QList<const EntradaDump *> out;
    for (const EntradaDump &e : entradas) {
        QSet<int> achados, vistos;
        donos(e, achados, vistos);
        bool todos = !achados.isEmpty();
        for (int id : std::as_const(achados))
            todos = todos && doPrograma(*porId.value(id));
        if (todos)
            out << &e;
    }
    return out;
}

// ---------------------------------------------------------------- the live schema

struct ObjetoVivo {
    qint64 classe = 0, objeto = 0;
    QString tipo, nome, identidade;
};

// The objects of their own of the schema `esquema` (nothing an extension owns,
// nothing that is a part of another), of the kinds of the table.
DbResult<QList<ObjetoVivo>> objetosVivos(Database &db, const QString &esquema)
{
    QStringList partes, catalogos;
    for (const TipoDeObjeto &t : TiposDeObjeto) {
        if (catalogos.contains(QLatin1String(t.catalogo)))
            continue;
        catalogos << QLatin1String(t.catalogo);
        partes << QStringLiteral("SELECT 'pg_catalog.%1'::regclass AS classid, oid AS objid, %2::text AS nome "
                                 "FROM pg_catalog.%1 WHERE %3 = (SELECT oid FROM n)")
                      .arg(QLatin1String(t.catalogo), QLatin1String(t.colunaNome), QLatin1String(t.colunaEsquema));
    }
    const QString sql = QStringLiteral(
        "WITH n AS (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = ?), o AS (%1) "
        "SELECT o.classid::oid::int8 AS classe, o.objid::int8 AS objeto, o.nome, i.type AS tipo, i.identity AS identidade "
        "FROM o, pg_catalog.pg_identify_object(o.classid, o.objid, 0) i WHERE NOT EXISTS (SELECT 1 FROM "
        "pg_catalog.pg_depend d WHERE d.classid = o.classid AND d.objid = o.objid AND d.deptype IN ('i', 'a', 'e'))")
                            .arg(partes.join(QStringLiteral(" UNION ALL ")));
    auto r = db.select(sql, {Value(esquema)},
                       {{QStringLiteral("classe"), ColType::Long}, {QStringLiteral("objeto"), ColType::Long},
                        {QStringLiteral("nome"), ColType::Text}, {QStringLiteral("tipo"), ColType::Text},
                        {QStringLiteral("identidade"), ColType::Text}});
    if (!r.ok())
        return {{}, r.status};
    QList<ObjetoVivo> out;
    for (const Row &l : r.value)
        if (tipoConhecido(l.text(QStringLiteral("tipo"))))
            out.append({l.integer(QStringLiteral("classe")), l.integer(QStringLiteral("objeto")),
                        l.text(QStringLiteral("tipo")), l.text(QStringLiteral("nome")),
                        l.text(QStringLiteral("identidade"))});
    return {out, DbStatus()};
}

// The objects given as two bound arrays of the server (catalogue, object).
QList<Value> comoArrays(const QList<ObjetoVivo> &objetos)
{
    QStringList classes, ids;
    for (const ObjetoVivo &o : objetos) {
        classes << QString::number(o.classe);
        ids << QString::number(o.objeto);
    }
    return {Value(u'{' + classes.join(u',') + u'}'), Value(u'{' + ids.join(u',') + u'}')};
}

QString emPortugues(const QString &tipo, const QString &identidade)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("table"), QStringLiteral("a tabela")},
        {QStringLiteral("view"), QStringLiteral("a visão")},
        {QStringLiteral("materialized view"), QStringLiteral("a visão materializada")},
        {QStringLiteral("foreign table"), QStringLiteral("a tabela externa")},
        {QStringLiteral("sequence"), QStringLiteral("a sequência")},
        {QStringLiteral("function"), QStringLiteral("a função")},
        {QStringLiteral("procedure"), QStringLiteral("o procedimento")},
        {QStringLiteral("aggregate"), QStringLiteral("a agregação")},
        {QStringLiteral("type"), QStringLiteral("o tipo")},
        {QStringLiteral("collation"), QStringLiteral("a ordenação")},
        {QStringLiteral("operator"), QStringLiteral("o operador")},
        {QStringLiteral("trigger"), QStringLiteral("o gatilho")},
        {QStringLiteral("index"), QStringLiteral("o índice")},
        {QStringLiteral("table constraint"), QStringLiteral("a restrição")},
    };
    return nomes.value(tipo, QStringLiteral("o objeto")) + QStringLiteral(" \"") + identidade + u'"';
}

// The objects that are not the program's and depend on the program's objects
// `nossos`, by the object each belongs to: what depends on them and is neither one
// of them nor a part of one, and their parts that lie in another schema.
DbResult<QStringList> dependentesAlheios(Database &db, const QList<ObjetoVivo> &nossos, const QString &esquema)
{
    static const char sql[] = R"SQL(
WITH RECURSIVE nossos(classid, objid) AS (
    SELECT * FROM unnest(?::oid[], ?::oid[])
), alcance(classid, objid, parte) AS (
    SELECT classid, objid, true FROM nossos
    UNION
    SELECT d.classid, d.objid, a.parte AND d.deptype <> 'n'
      FROM alcance a JOIN pg_catalog.pg_depend d ON d.refclassid = a.classid AND d.refobjid = a.objid
     WHERE d.deptype IN ('n', 'a', 'i')
), alheios(classid, objid) AS (
    (SELECT classid, objid FROM alcance WHERE NOT parte EXCEPT SELECT classid, objid FROM alcance WHERE parte)
    UNION
    SELECT a.classid, a.objid FROM alcance a, pg_catalog.pg_identify_object(a.classid, a.objid, 0) i
     WHERE a.parte AND i.schema IS NOT NULL AND i.schema NOT IN (?, 'pg_toast')
), dono(origem_c, origem_o, classid, objid) AS (
    SELECT classid, objid, classid, objid FROM alheios
    UNION
    SELECT o.origem_c, o.origem_o, d.refclassid, d.refobjid
      FROM dono o JOIN pg_catalog.pg_depend d ON d.classid = o.classid AND d.objid = o.objid
     WHERE d.deptype IN ('a', 'i') AND NOT EXISTS (SELECT 1 FROM nossos n WHERE n.classid = d.refclassid AND n.objid = d.refobjid)
)
SELECT DISTINCT i.type AS tipo, i.identity AS identidade
  FROM dono o, pg_catalog.pg_identify_object(o.classid, o.objid, 0) i
 WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = o.classid AND d.objid = o.objid
                     AND d.deptype IN ('a', 'i')
                     AND NOT EXISTS (SELECT 1 FROM nossos n WHERE n.classid = d.refclassid AND n.objid = d.refobjid))
 ORDER BY 2
)SQL";
    QList<Value> p = comoArrays(nossos);
    p << Value(esquema);
    auto r = db.select(QString::fromUtf8(sql), p, {{QStringLiteral("tipo"), ColType::Text}, {QStringLiteral("identidade"), ColType::Text}});
    if (!r.ok())
        return {{}, r.status};
    QStringList out;
    for (const Row &l : r.value)
        out << emPortugues(l.text(QStringLiteral("tipo")), l.text(QStringLiteral("identidade")));
    return {out, DbStatus()};
}

// The program's objects in the order they can be dropped one at a time without
// CASCADE: each after every one of them that depends on it (through its parts:
// a view's rule, a table's triggers, defaults and row type).
DbResult<QList<ObjetoVivo>> ordemDeRemocao(Database &db, const QList<ObjetoVivo> &nossos)
{
    static const char sql[] = R"SQL(
WITH RECURSIVE nossos(classid, objid, n) AS (
    SELECT c, o, i::int8 - 1 FROM unnest(?::oid[], ?::oid[]) WITH ORDINALITY AS u(c, o, i)
), partes(n, classid, objid) AS (
    SELECT n, classid, objid FROM nossos
    UNION
    SELECT p.n, d.classid, d.objid
      FROM partes p JOIN pg_catalog.pg_depend d ON d.refclassid = p.classid AND d.refobjid = p.objid
     WHERE d.deptype IN ('a', 'i')
)
SELECT DISTINCT a.n AS antes, b.n AS depois
  FROM partes a JOIN pg_catalog.pg_depend d ON d.classid = a.classid AND d.objid = a.objid AND d.deptype = 'n'
  JOIN partes b ON b.classid = d.refclassid AND b.objid = d.refobjid
 WHERE a.n <> b.n
)SQL";
    auto r = db.select(QString::fromUtf8(sql), comoArrays(nossos),
                       {{QStringLiteral("antes"), ColType::Long}, {QStringLiteral("depois"), ColType::Long}});
    if (!r.ok())
        return {{}, r.status};
    // Kahn's order: an object goes once nothing left depends on it.
    const qsizetype n = nossos.size();
    QList<int> dependentes(n, 0);
    QList<QList<int>> dependeDe(n);
    for (const Row &l : r.value) {
        const int antes = int(l.integer(QStringLiteral("antes"))), depois = int(l.integer(QStringLiteral("depois")));
        if (antes < 0 || antes >= n || depois < 0 || depois >= n)
            continue;
        ++dependentes[depois];
        dependeDe[antes] << depois;
    }
    QList<int> prontos;
    for (int i = 0; i < n; ++i)
        if (dependentes[i] == 0)
            prontos << i;
    QList<ObjetoVivo> out;
    while (!prontos.isEmpty()) {
        const int i = prontos.takeFirst();
        out << nossos[i];
        for (int d : dependeDe[i])
            if (--dependentes[d] == 0)
                prontos << d;
    }
    if (out.size() != n) {
        QStringList ciclo;
        for (int i = 0; i < n; ++i)
            if (dependentes[i] > 0)
                ciclo << emPortugues(nossos[i].tipo, nossos[i].identidade);
        return {{}, DbStatus::error(DbCode::Other,
                    QStringLiteral("Os objetos do sistema não podem ser removidos um a um: %1 dependem uns dos outros.")
                        .arg(ciclo.join(QStringLiteral(", "))))};
    }
    return {out, DbStatus()};
}

// ---------------------------------------------------------------- rights

// A role's name at the start of `texto` (quoted or not), as the server stores it.
QString papelNoInicio(QStringView texto)
{
    if (texto.startsWith(u'"')) {
        QString nome;
        for (qsizetype i = 1; i < texto.size(); ++i) {
            if (texto[i] == u'"') {
                if (i + 1 < texto.size() && texto[i + 1] == u'"') {
                    nome += u'"';
                    ++i;
                    continue;
                }
                break;
            }
            nome += texto[i];
        }
        return nome;
    }
    qsizetype fim = 0;
    while (fim < texto.size() && texto[fim] != u' ' && texto[fim] != u';' && texto[fim] != u',')
        ++fim;
    return texto.left(fim).toString();
}

} // namespace

QByteArray direitosPossiveis(const QByteArray &roteiro, const QSet<QString> &papeis, QStringList *deixados)
{
    QByteArray out;
    bool pulando = false; // under a SET SESSION AUTHORIZATION of a role the server lacks
    const auto falta = [&](const QString &papel) {
        if (papel.compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) == 0 || papeis.contains(papel))
            return false;
        if (deixados && !deixados->contains(papel))
            *deixados << papel;
        return true;
    };
    for (const QString &l : QString::fromUtf8(roteiro).split(u'\n')) {
        if (l.startsWith(QLatin1String("RESET SESSION AUTHORIZATION"))) {
            if (!pulando)
                out += l.toUtf8() + '\n';
            pulando = false;
            continue;
        }
        if (l.startsWith(QLatin1String("SET SESSION AUTHORIZATION "))) {
            pulando = falta(papelNoInicio(QStringView(l).mid(26)));
            if (!pulando)
                out += l.toUtf8() + '\n';
            continue;
        }
        const bool concede = l.startsWith(QLatin1String("GRANT "));
        if (pulando || !(concede || l.startsWith(QLatin1String("REVOKE "))))
            continue;
        const QLatin1String antes(concede ? " TO " : " FROM ");
        const qsizetype p = l.lastIndexOf(antes);
        if (p < 0 || falta(papelNoInicio(QStringView(l).mid(p + antes.size()))))
            continue;
        out += l.toUtf8() + '\n';
    }
    return out;
}

namespace {

// The restore's transaction: opened before the drops, numbered on psql's output and
// held under a lock that lets the program know when it has ended.
const char kAbreTransacao[] = R"SQL(BEGIN;
SET LOCAL client_min_messages = warning;
SET LOCAL lock_timeout = '10s';
SELECT pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext('kelmo-restauracao'), pg_catalog.hashtext(:'esquema'));
SELECT 'kelmo-transacao:' || pg_catalog.pg_current_xact_id() AS transacao;
SET LOCAL search_path = pg_catalog;
)SQL";

// Whether the restore's transaction committed, read once it has ended (psql may
// have been killed while the server committed it). Empty when it cannot be told.
std::optional<bool> transacaoConfirmada(Database &db, const QString &esquema, const QByteArray &saidaPsql)
{
    static const QRegularExpression numero(QStringLiteral("kelmo-transacao:(\\d+)"));
    const auto m = numero.match(QString::fromUtf8(saidaPsql));
    if (!m.hasMatch())
        return false; // it ended before it began: nothing is changed
    Transaction tx(db);
    if (!tx.ok() || !db.exec(QStringLiteral("SET LOCAL lock_timeout = '60s'")).ok())
        return std::nullopt;
    auto espera = db.select(QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext('kelmo-restauracao'), "
                                           "pg_catalog.hashtext(?))::text AS x"),
                            {Value(esquema)}, {{QStringLiteral("x"), ColType::Text}});
    if (!espera.ok())
        return std::nullopt;
    auto estado = db.selectOne(QStringLiteral("SELECT pg_catalog.pg_xact_status(CAST(? AS xid8)) AS s"),
                               {Value(m.captured(1))}, {{QStringLiteral("s"), ColType::Text}});
    if (!estado.ok() || !estado.value)
        return std::nullopt;
    const QString s = estado.value->text(QStringLiteral("s"));
    if (s == u"committed")
        return true;
    if (s == u"aborted")
        return false;
    return std::nullopt;
}

// A process's messages, without the notices and warnings that come before a failure.
QString motivo(const ResultadoProcesso &p, const QString &programa)
{
    if (!p.iniciado)
        return p.erroInicio;
    QStringList linhas = QString::fromLocal8Bit(p.erros).split(u'\n', Qt::SkipEmptyParts);
    linhas.removeIf([](const QString &l) { return l.contains(QLatin1String("WARNING:")) || l.contains(QLatin1String("NOTICE:")); });
    const QString e = linhas.join(u'\n').trimmed();
    if (!e.isEmpty())
        return e;
    return p.normal ? QStringLiteral("%1 terminou com o código %2.").arg(programa).arg(p.codigo)
                    : QStringLiteral("%1 foi interrompido.").arg(programa);
}

} // namespace

ResultadoCopia aplicaDump(Database &db, const QString &dump, const Cadeia &cadeia)
{
    const ConexaoPg c = ConexaoPg::de(db.spec());
    const QString esquema = esquemaPg(c);
    const QString restore = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    for (const auto &[exe, nome] : {std::pair{restore, "pg_restore"}, std::pair{psql, "psql"}})
        if (exe.isEmpty())
            return falha(QStringLiteral("O executável '%1' não foi encontrado.").arg(QLatin1String(nome)));

    // What the dump holds of the program's.
    QByteArray lista, roteiro;
    ResultadoCopia r = roda(QStringLiteral("pg_restore"), {QStringLiteral("--list"), dump}, &lista);
    if (r.ok)
        r = roda(QStringLiteral("pg_restore"),
                 {QStringLiteral("--schema-only"), QStringLiteral("--verbose"), QStringLiteral("--file=-"), dump}, &roteiro);
    if (!r.ok)
        return r;
    const QSet<QString> programa = objetosDoPrograma();
    const QList<EntradaDump> entradas = entradasDoEsquema(lista, roteiro, esquema);
    QStringList linhas, linhasDireitos;
    for (const EntradaDump *e : entradasDoPrograma(entradas, programa))
        (e->tipo == u"ACL" ? linhasDireitos : linhas) << e->linha;

    // What the schema holds of the program's, and whether anything else stands on it.
    auto vivos = objetosVivos(db, esquema);
    if (!vivos.ok())
        return falha(vivos.status.text());
    QList<ObjetoVivo> nossos;
    for (const ObjetoVivo &o : vivos.value)
        if (programa.contains(chave(o.tipo, o.nome)))
            nossos << o;
    auto alheios = dependentesAlheios(db, nossos, esquema);
    if (!alheios.ok())
        return falha(alheios.status.text());
    if (!alheios.value.isEmpty())
        return falha(QStringLiteral("A restauração foi recusada e nada foi alterado: %1 não %2 do sistema e %3 "
                                    "das tabelas do sistema. Remova %4 ou restaure o BackUp em outro esquema.")
                         .arg(alheios.value.join(QStringLiteral(", ")),
                              alheios.value.size() == 1 ? QStringLiteral("é") : QStringLiteral("são"),
                              alheios.value.size() == 1 ? QStringLiteral("depende") : QStringLiteral("dependem"),
                              alheios.value.size() == 1 ? QStringLiteral("esse objeto") : QStringLiteral("esses objetos")));
    auto ordem = ordemDeRemocao(db, nossos);
    if (!ordem.ok())
        return falha(ordem.status.text());

    // Rights to roles the server lacks are left out.
    QByteArray direitos;
    QStringList deixados;
    const QString arquivoLista = dump + QStringLiteral(".lista");
    const QString arquivoPreparo = dump + QStringLiteral(".preparo.sql");
    const auto grava = [](const QString &arquivo, const QByteArray &conteudo) {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() ? QString() : f.errorString();
    };
    const auto limpa = qScopeGuard([&] {
        QFile::remove(arquivoLista);
        QFile::remove(arquivoPreparo);
    });
    if (!linhasDireitos.isEmpty()) {
        QString erro = grava(arquivoLista, linhasDireitos.join(u'\n').toUtf8() + '\n');
        if (!erro.isEmpty())
            return falha(erro);
        QByteArray roteiroDireitos;
        r = roda(QStringLiteral("pg_restore"), argumentosPgRestore(dump, arquivoLista), &roteiroDireitos);
        if (!r.ok)
            return r;
        auto papeis = db.select(QStringLiteral("SELECT rolname::text AS nome FROM pg_catalog.pg_roles"), {},
                                {{QStringLiteral("nome"), ColType::Text}});
        if (!papeis.ok())
            return falha(papeis.status.text());
        QSet<QString> existentes;
        for (const Row &p : papeis.value)
            existentes.insert(p.text(QStringLiteral("nome")));
        direitos = direitosPossiveis(roteiroDireitos, existentes, &deixados);
    }

    QByteArray preparo(kAbreTransacao);
    for (const ObjetoVivo &o : ordem.value)
        preparo += QStringLiteral("DROP %1 %2;\n").arg(o.tipo.toUpper(), o.identidade).toUtf8();
    QString erro = grava(arquivoLista, linhas.join(u'\n').toUtf8() + '\n');
    if (erro.isEmpty())
        erro = grava(arquivoPreparo, preparo);
    if (!erro.isEmpty())
        return falha(erro);
    const ResultadoCadeia feito = cadeia({restore, argumentosPgRestore(dump, arquivoLista)},
                                         {psql, argumentosPsql(c, arquivoPreparo)},
                                         direitos + QByteArrayLiteral("COMMIT;\n"));
    if (!feito.leitor.ok() || !feito.escritor.ok()) {
        // What the database holds is the outcome: a transaction that committed is a restore.
        const std::optional<bool> confirmada = transacaoConfirmada(db, esquema, feito.leitor.saida);
        if (!confirmada.has_value())
            return falha(QStringLiteral("Não foi possível saber se a restauração foi concluída: %1")
                             .arg(motivo(feito.leitor, QStringLiteral("psql"))));
        if (!*confirmada)
            return falha(!feito.leitor.ok() ? motivo(feito.leitor, QStringLiteral("psql"))
                                            : motivo(feito.escritor, QStringLiteral("pg_restore")));
    }
    ResultadoCopia ok{true, QString(), QString()};
    if (!deixados.isEmpty())
        ok.aviso = QStringLiteral("Os direitos dados a usuários que este servidor não tem foram deixados de fora: %1.")
                       .arg(deixados.join(QStringLiteral(", ")));
    return ok;
}

QString consultaOutrasEstacoes(const QString &atividades)
{
    return QStringLiteral("SELECT count(*) AS n FROM %1 WHERE datname = current_database() "
                          "AND pid <> pg_backend_pid() AND backend_type = 'client backend'")
        .arg(atividades);
}

static ResultadoRestauracao restauraPg(AppContext &ctx, const QString &arquivoZip)
{
    Database &db = ctx.database();
    const QString pasta = pastaDasCopias(db.spec());
    limpaSobrasCopia(pasta);
    PastaDeTrabalho tmp(pasta, PrefixoRestauracao);
    if (!tmp.ok())
        return recusa(tmp.erro());
    QString dump;
    ResultadoCopia c = confereBackup(db, arquivoZip, tmp.path(), &dump);
    if (!c.ok)
        return recusa(c.erro);
    auto outros = db.selectOne(consultaOutrasEstacoes(), {}, {{QStringLiteral("n"), ColType::Long}});
    if (!outros.ok() || !outros.value || outros.value->integer(QStringLiteral("n")) > 0)
        return {EstadoRestauracao::EmUso, QString(), QString()};
    ResultadoCopia r = aplicaDump(db, dump);
    if (!r.ok)
        return recusa(r.erro);
    return {EstadoRestauracao::Restaurado, QString(), r.aviso};
}

ResultadoRestauracao restauraBackup(AppContext &ctx, const QString &arquivoZip)
{
    if (!ctx.db)
        return recusa(QStringLiteral("Não há banco de dados aberto."));
    return ctx.db->isSQLite() ? restauraSqlite(ctx, arquivoZip) : restauraPg(ctx, arquivoZip);
}

} // namespace kelmo
