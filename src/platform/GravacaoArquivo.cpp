#include "platform/GravacaoArquivo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace {

// The failures a test asked for (simulaFalhaDeGravacao, simulaFalhaDeSincronizacao,
// simulaFalhaAoNomear).
qint64 g_livres = 0;
int g_erro = 0;
int g_erroSincronizacao = 0;
int g_erroNome = 0;

// Writes `n` bytes at most; -1 with errno set when the write fails.
ssize_t escreve(int fd, const char *dados, size_t n, qint64 jaGravados)
{
    if (g_erro != 0) {
        const qint64 cabe = std::max<qint64>(0, g_livres - jaGravados);
        if (cabe == 0) {
            errno = g_erro;
            return -1;
        }
        n = size_t(std::min<qint64>(qint64(n), cabe));
    }
    return ::write(fd, dados, n);
}

// Writes every byte; 0, or the errno of the write that failed.
int escreveTudo(int fd, const QByteArray &conteudo)
{
    qint64 feito = 0;
    while (feito < conteudo.size()) {
        const ssize_t n = escreve(fd, conteudo.constData() + feito, size_t(conteudo.size() - feito), feito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC; // a regular file that takes no byte has no room left
        feito += n;
    }
    return 0;
}

// Gives the new file the chosen name: 0, or the errno of the rename.
int nomeia(const QByteArray &novo, const QByteArray &destino)
{
    if (g_erroNome != 0)
        return g_erroNome;
    return ::rename(novo.constData(), destino.constData()) == 0 ? 0 : errno;
}

// True when the file holds as many bytes as were written and ends with the same ones.
bool conferido(int fd, const QByteArray &conteudo)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != conteudo.size())
        return false;
    const qsizetype n = std::min<qsizetype>(conteudo.size(), 1024);
    if (n == 0)
        return true;
    QByteArray fim(n, '\0');
    qsizetype lidos = 0;
    while (lidos < n) {
        const ssize_t r = ::pread(fd, fim.data() + lidos, size_t(n - lidos), off_t(conteudo.size() - n + lidos));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        lidos += r;
    }
    return fim == conteudo.right(n);
}

// After the writes through `fd` (`e`: the failure of one, or 0): the file synced, read
// back against `conteudo` and closed. Whether it is whole on the disk; `e` takes the
// failure met (0 for a file found short).
bool terminaConferido(int fd, const QByteArray &conteudo, int &e)
{
    if (e == 0)
        e = sincronizaArquivo(fd);
    // Also where the disk could not sync, the file is written only when read back whole.
    bool inteiro = e == 0 && conferido(fd, conteudo);
    if (::close(fd) != 0 && errno != EINTR && e == 0) {
        e = errno;
        inteiro = false;
    }
    return inteiro;
}

} // namespace

void simulaFalhaDeGravacao(qint64 livres, int erro)
{
    g_livres = livres;
    g_erro = erro;
}

void simulaFalhaDeSincronizacao(int erro)
{
    g_erroSincronizacao = erro;
}

void simulaFalhaAoNomear(int erro)
{
    g_erroNome = erro;
}

int sincronizaArquivo(int fd)
{
    int e = 0;
    if (g_erroSincronizacao != 0)
        e = g_erroSincronizacao;
    else if (::fsync(fd) != 0)
        e = errno;
    const bool semSincronizacao = e == EINVAL || e == ENOTSUP || e == EOPNOTSUPP;
    return semSincronizacao ? 0 : e;
}

QString motivoDoErroDoSistema(int erro)
{
    switch (erro) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de espaço do usuário no disco se esgotou");
    case EFBIG:
        return QStringLiteral("o arquivo é grande demais para o disco");
    case EOVERFLOW:
        return QStringLiteral("o arquivo é grande demais para o sistema");
    case EACCES:
    case EPERM:
        return QStringLiteral("o usuário do computador não tem permissão para gravar nessa pasta");
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe (o disco pode ter sido removido)");
    case EIO:
    case ENODEV:
    case ENXIO:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENOMEDIUM:
    case ETIMEDOUT:
        return QStringLiteral("o disco deixou de responder (foi removido ou desconectado)");
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
        return QStringLiteral("a comunicação com o disco foi encerrada");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case EINVAL:
    case EILSEQ:
        return QStringLiteral("o disco não aceita esse nome de arquivo (pode haver nele caracteres não permitidos)");
    case EISDIR:
        return QStringLiteral("há uma pasta com esse nome");
    case EEXIST:
        return QStringLiteral("já existe um arquivo com esse nome");
    case ENOTEMPTY:
        return QStringLiteral("há uma pasta com esse nome, e ela não está vazia");
    case EBUSY:
        return QStringLiteral("o arquivo escolhido está em uso por outro programa ou é o ponto de montagem de um disco");
    case ETXTBSY:
        return QStringLiteral("o arquivo escolhido é um programa em execução");
    case EXDEV:
        return QStringLiteral("o arquivo não pode passar de um disco para outro");
    case ELOOP:
        return QStringLiteral("o caminho do arquivo tem atalhos que levam a si mesmos");
    case EMLINK:
        return QStringLiteral("a pasta chegou ao limite de itens que o disco permite");
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
    case ENOSYS:
        return QStringLiteral("o disco não permite essa operação");
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ENOLCK:
    case EDEADLK:
        return QStringLiteral("o arquivo está ocupado por outro programa no momento");
    case EINTR:
    case ECANCELED:
        return QStringLiteral("a operação foi interrompida");
    case EBADF:
        return QStringLiteral("o sistema perdeu o acesso ao arquivo durante a gravação");
    case ESPIPE:
        return QStringLiteral("o destino escolhido não é um arquivo comum");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case ENOBUFS:
        return QStringLiteral("faltam recursos ao sistema para gravar o arquivo");
    default:
        break;
    }
    // An error of no text of ours: the system's own, when it knows the error (in
    // the language of the computer's settings).
    if (::strerrorname_np(erro) != nullptr) {
        const QString sistema = QString::fromLocal8Bit(std::strerror(erro)).trimmed();
        if (!sistema.isEmpty())
            return QStringLiteral("o sistema recusou a operação: %1").arg(sistema);
    }
    return QStringLiteral("o sistema recusou a operação sem informar o motivo");
}

QString causaDaFalhaDeGravacao(int erro)
{
    if (erro == 0)
        return QStringLiteral("o arquivo gravado no disco ficou incompleto");
    return motivoDoErroDoSistema(erro);
}

QString textoArquivoNaoGravado(const QString &arquivo, const QString &causa)
{
    return QStringLiteral("Não foi possível gravar o arquivo '%1': %2.")
        .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath()), causa);
}

bool gravaArquivo(const QString &arquivo, const QByteArray &conteudo, QString *erro)
{
    // A link is followed: the file it leads to is the one written.
    const QFileInfo escolhido(arquivo);
    const QFileInfo fi(escolhido.isSymLink() && escolhido.exists() ? escolhido.canonicalFilePath() : arquivo);
    const QByteArray destino = QFile::encodeName(fi.absoluteFilePath());
    const auto falha = [&](int e) {
        if (erro)
            *erro = textoArquivoNaoGravado(arquivo, causaDaFalhaDeGravacao(e));
        return false;
    };
    struct stat antes {};
    const bool havia = ::stat(destino.constData(), &antes) == 0;
    if (havia && S_ISDIR(antes.st_mode))
        return falha(EISDIR);

    // A new hidden file beside the chosen one, under a name nobody else uses.
    QByteArray novo;
    int fd = -1;
    for (int tentativa = 0; tentativa < 100 && fd < 0; ++tentativa) {
        const QString sufixo = QString::number(QRandomGenerator::global()->generate(), 36);
        novo = QFile::encodeName(QDir(fi.absolutePath()).filePath(u'.' + fi.fileName() + u'.' + sufixo));
        fd = ::open(novo.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return falha(errno);
    }
    if (fd < 0)
        return falha(EEXIST);

    int e = escreveTudo(fd, conteudo);
    if (e == 0 && havia && S_ISREG(antes.st_mode))
        (void)::fchmod(fd, antes.st_mode & 07777); // a disk without permissions keeps its own
    bool inteiro = terminaConferido(fd, conteudo, e);
    if (inteiro && (e = nomeia(novo, destino)) != 0)
        inteiro = false;
    if (!inteiro) {
        ::unlink(novo.constData());
        return falha(e);
    }
    return true;
}

bool reescreveNoLugar(const QString &arquivo, const QByteArray &conteudo, char enche, QString *erro)
{
    const auto falha = [&](int e) {
        if (erro)
            *erro = textoArquivoNaoGravado(arquivo, causaDaFalhaDeGravacao(e));
        return false;
    };
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return falha(errno);
    struct stat st {};
    int e = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? ESPIPE : conteudo.size() > st.st_size ? ENOSPC : 0;
    QByteArray todo = conteudo;
    if (e == 0) {
        todo.append(QByteArray(qsizetype(st.st_size) - conteudo.size(), enche));
        qint64 feito = 0;
        while (e == 0 && feito < todo.size()) {
            const ssize_t n = ::pwrite(fd, todo.constData() + feito, size_t(todo.size() - feito), off_t(feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                e = n < 0 ? errno : ENOSPC;
            else
                feito += n;
        }
    }
    return terminaConferido(fd, todo, e) || falha(e);
}

} // namespace kelmo
