// Names and folders of the backup and the restore: the archive's names, the
// working folders beside the database and what killed runs left of them.
#include "tools/backup/CopiaSegurancaInterno.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

using namespace copia;

// A full disk is named as such; the system's own text follows.
QString copia::textoErrno(int e)
{
    const QString sistema = QString::fromLocal8Bit(std::strerror(e));
    if (e == ENOSPC || e == EDQUOT)
        return QStringLiteral("Não há espaço livre no disco: %1").arg(sistema);
    return sistema;
}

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

} // namespace kelmo
