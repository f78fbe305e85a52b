/*
 * Builds a zip archive holding one file and lets it take its final name only after it has been
 * read back. gravaZipConferido drives the sequence: escreve compresses into a partial file through
 * SaidaDireta, confereArquivoGravado compares that file with the source, and a rename publishes
 * it. Failures while writing travel in an Escrita, which keeps system, compression and reading
 * errors apart so that motivoDaEscrita can pick the most telling one. The order matters: the zip
 * must be closed before its device, and the device's error read only after that.
 */
#include "tools/backup/ConfereArquivo.h"
#include "tools/backup/CopiaSegurancaInterno.h"
#include "platform/GravacaoArquivo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStorageInfo>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace {

using copia::pintaTela;
using copia::sincronizaPasta;


// A new file written straight through its descriptor, with nothing held back: each
// write reaches the system before it returns, and the first failure is kept with
// its system error. The close puts the contents on the disk (sincronizaArquivo: a
// disk that cannot sync is left to the read-back) and reports what failed there too.
class SaidaDireta final : public QIODevice {
public:
    explicit SaidaDireta(const QString &caminho) : caminho_(caminho) {}
    // Covers the paths that never reach close(), such as a zip that fails to open. After close()
    // the descriptor is -1, so it is not closed twice.
    ~SaidaDireta() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool open(OpenMode modo) override
    {
        // Write-only, and one descriptor at a time: a second open would lose the first descriptor.
        if (fd_ >= 0 || (modo & ReadOnly) || !(modo & WriteOnly))
            return false;
        // O_EXCL makes an existing file an error (EEXIST) instead of overwriting it; O_CLOEXEC
        // keeps the descriptor out of programs started meanwhile.
        fd_ = ::open(QFile::encodeName(caminho_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            anota(errno);
            return false;
        }
        return QIODevice::open(modo | Unbuffered);
    }

    void close() override
    {
        if (fd_ >= 0) {
            // Must precede ::close, since it needs the descriptor; an earlier write error still
            // wins, because anota keeps the first.
            if (const int e = sincronizaArquivo(fd_); e != 0)
                anota(e);
            if (::close(fd_) != 0)
                anota(errno);
            // Cleared even when ::close failed: the number may already belong to another file, so
            // it must not be closed again.
            fd_ = -1;
        }
        QIODevice::close();
    }

    // The zip writer goes back to an entry's header once its sizes and CRC are known, which needs
    // a device that can seek.
    bool isSequential() const override { return false; }

    // Moves both positions, QIODevice's and the descriptor's. writeData writes wherever the
    // descriptor stands, so the two must agree.
    bool seek(qint64 pos) override
    {
        if (fd_ < 0 || !QIODevice::seek(pos))
            return false;
        if (::lseek(fd_, pos, SEEK_SET) != pos) {
            anota(errno);
            return false;
        }
        return true;
    }

    // Asks the system rather than using the position, which can be short of the end after a seek
    // back.
    qint64 size() const override
    {
        struct stat st {};
        return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0;
    }

    // The system error of the first failure; 0 when none.
    int erro() const { return erro_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *dados, qint64 n) override
    {
        // ::write may take only part of the data: with n = 1000 and 600 accepted, the next turn
        // writes the 400 left from offset 600. A call interrupted by a signal is repeated.
        qint64 feito = 0;
        while (feito < n) {
            const ssize_t w = ::write(fd_, dados + feito, size_t(n - feito));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                // A write that takes nothing sets no errno, so it is recorded as EIO; going on
                // could loop forever.
                anota(w < 0 ? errno : EIO);
                return -1;
            }
            feito += w;
        }
        return feito;
    }

private:
    void anota(int e)
    {
        // Later errors are often consequences of the first, so they do not replace it. A zero code
        // becomes EIO, or the failure would read as success.
        if (erro_ == 0)
            erro_ = e != 0 ? e : EIO;
    }

    QString caminho_;
    int fd_ = -1;
    int erro_ = 0;
};

// How the writing of the archive ended.
struct Escrita {
    int sistema = 0;   // the system error, when there was one
    int zip = UNZ_OK;  // QuaZip's, when it failed by itself
    QString leitura;   // a failure to read the file zipped
    bool ok() const { return sistema == 0 && zip == UNZ_OK && leitura.isEmpty(); }
};

Escrita escreve(const QString &origem, const QString &entrada, const QString &parcial)
{
    Escrita r;
    // Declared before the QuaZip that points to it, so it is destroyed after it.
    SaidaDireta saida(parcial);
    QFile entradaArq(origem);
    if (!entradaArq.open(QIODevice::ReadOnly)) {
        r.leitura = entradaArq.errorString();
        return r;
    }
    QuaZip zip(&saida);
    zip.setAutoClose(false); // closed below, where its failure is seen
    zip.setZip64Enabled(true);
    zip.setUtf8Enabled(true);
    // Closing the zip writes its directory through `saida`, so that comes first; `saida` is then
    // synced and closed, and only then is its error final. An earlier zip error is kept.
    const auto termina = [&] {
        zip.close();
        if (r.zip == UNZ_OK)
            r.zip = zip.getZipError();
        saida.close();
        r.sistema = saida.erro();
        return r;
    };
    if (!zip.open(QuaZip::mdCreate)) {
        // QuaZip can refuse without setting a code; UNZ_ERRNO stands in so that ok() does not come
        // out true.
        r.zip = zip.getZipError() != UNZ_OK ? zip.getZipError() : UNZ_ERRNO;
        r.sistema = saida.erro();
        return r;
    }
    {
        QuaZipFile arquivo(&zip);
        if (!arquivo.open(QIODevice::WriteOnly, QuaZipNewInfo(entrada, origem))) {
            r.zip = arquivo.getZipError() != UNZ_OK ? arquivo.getZipError() : UNZ_ERRNO;
            return termina();
        }
        while (!entradaArq.atEnd()) {
            const QByteArray bloco = entradaArq.read(1 << 20);
            // An empty block alone is not a failure; the file's error state tells the two apart.
            if (bloco.isEmpty() && entradaArq.error() != QFile::NoError) {
                r.leitura = entradaArq.errorString();
                return termina();
            }
            if (arquivo.write(bloco) != bloco.size()) {
                r.zip = arquivo.getZipError() != UNZ_OK ? arquivo.getZipError() : UNZ_ERRNO;
                return termina();
            }
            pintaTela();
        }
        // Closing the entry flushes the last compressed data and completes its header, so its
        // error can be read only afterwards.
        arquivo.close();
        r.zip = arquivo.getZipError();
    }
    return termina();
}

// The disk that holds `pasta`, as its mount point names it.
QString discoDe(const QString &pasta)
{
    const QStorageInfo disco(pasta);
    return disco.isValid() && !disco.rootPath().isEmpty() ? disco.rootPath() : pasta;
}

// The system error goes first because a failed write also surfaces as a zip error: on a full disk
// `sistema` is ENOSPC while `zip` holds only a general code. The reading failure comes next, and
// the zip code is the last resort.
QString motivoDaEscrita(const Escrita &e, const QString &arquivoZip)
{
    const QString pasta = QFileInfo(arquivoZip).absolutePath();
    switch (e.sistema) {
    case 0:
        break;
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Não há espaço livre suficiente no disco '%1' para gravar o BackUp '%2'.")
            .arg(discoDe(pasta), arquivoZip);
    case EFBIG:
        return QStringLiteral("O BackUp '%1' passou do tamanho máximo de arquivo que o disco '%2' aceita.")
            .arg(arquivoZip, discoDe(pasta));
    default:
        return QStringLiteral("Não foi possível gravar o arquivo '%1': %2.")
            .arg(arquivoZip, motivoDoErroDoSistema(e.sistema));
    }
    if (!e.leitura.isEmpty())
        return QStringLiteral("Não foi possível ler a cópia do banco de dados: %1.").arg(e.leitura);
    return QStringLiteral("Não foi possível gravar o arquivo '%1': %2.").arg(arquivoZip, motivoDaCompressao(e.zip));
}

} // namespace

// Codes not listed, UNZ_OK among them, get the text that gives no reason.
QString motivoDaCompressao(int zip)
{
    switch (zip) {
    case UNZ_ERRNO:
        return QStringLiteral("a gravação do arquivo falhou durante a compressão");
    case Z_MEM_ERROR:
        return QStringLiteral("faltou memória ao sistema para a compressão");
    case Z_STREAM_ERROR:
    case Z_DATA_ERROR:
    case Z_BUF_ERROR:
    case UNZ_PARAMERROR:
    case UNZ_BADZIPFILE:
    case UNZ_INTERNALERROR:
    case UNZ_CRCERROR:
        return QStringLiteral("a compressão falhou por um erro interno do programa de compressão");
    default:
        return QStringLiteral("a compressão falhou sem informar o motivo");
    }
}

// The checks run from cheap to costly, and the first to fail answers. Each message is a fragment
// in lower case, since gravaZipConferido puts it after a colon.
QString confereArquivoGravado(const QString &arquivo, const QString &entrada, const QString &origem)
{
    // An archive of ours has no comment: it ends with the whole 22 bytes of the
    // zip's end record (the reader would take one cut short).
    {
        // For a file of 1000 bytes this looks for the record's signature at offset 978.
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly) || f.size() < 22 || !f.seek(f.size() - 22)
            || f.read(4) != QByteArray("PK\x05\x06", 4))
            return QStringLiteral("o fim do arquivo zip falta ou está incompleto.");
    }
    QuaZip zip(arquivo);
    if (!zip.open(QuaZip::mdUnzip))
        return QStringLiteral("ele não abre como arquivo zip.");
    const int n = zip.getEntriesCount();
    if (n != 1)
        return QStringLiteral("ele contém %1 arquivos em vez de um.").arg(n);
    QuaZipFileInfo64 info;
    if (!zip.goToFirstFile() || !zip.getCurrentFileInfo(&info))
        return QStringLiteral("o índice do arquivo zip não pode ser lido.");
    if (info.name != entrada)
        return QStringLiteral("o arquivo contido se chama '%1' em vez de '%2'.").arg(info.name, entrada);
    QFile esperado(origem);
    if (!esperado.open(QIODevice::ReadOnly))
        return QStringLiteral("a cópia do banco de dados não pôde ser lida de novo: %1.").arg(esperado.errorString());
    if (info.uncompressedSize != quint64(esperado.size()))
        return QStringLiteral("o arquivo contido tem %1 bytes, e a cópia do banco de dados tem %2.")
            .arg(info.uncompressedSize).arg(esperado.size());
    QuaZipFile conteudo(&zip);
    if (!conteudo.open(QIODevice::ReadOnly))
        return QStringLiteral("o arquivo contido não pode ser lido.");
    for (;;) {
        const QByteArray lido = conteudo.read(1 << 20);
        // An empty read means either the end or a failure; atEnd() separates them.
        if (lido.isEmpty()) {
            if (!conteudo.atEnd())
                return QStringLiteral("o arquivo contido não pode ser lido até o fim.");
            break;
        }
        // Reads as many bytes as the entry gave, so a source that ends sooner also counts as
        // different.
        if (esperado.read(lido.size()) != lido)
            return QStringLiteral("o arquivo contido difere da cópia do banco de dados.");
        pintaTela();
    }
    if (!esperado.atEnd())
        return QStringLiteral("o arquivo contido está incompleto.");
    // The CRC is judged on closing, and only for an entry read to its end, so this has to follow
    // the loop.
    conteudo.close();
    if (conteudo.getZipError() != UNZ_OK)
        return QStringLiteral("o CRC do arquivo contido não confere.");
    zip.close();
    return QString();
}

ResultadoCopia gravaZipConferido(const QString &origem, const QString &entrada, const QString &arquivoZip)
{
    const QFileInfo fi(arquivoZip);
    // Taken before any writing, so that the refusal mentions an earlier archive only if there was
    // one.
    const bool haviaAnterior = fi.isFile();
    const auto recusa = [&](const QString &motivo) {
        const QString mantido = haviaAnterior
            ? QStringLiteral("\r\nO BackUp anterior '%1' foi mantido como estava.").arg(arquivoZip)
            : QString();
        return ResultadoCopia(false, motivo + mantido);
    };
    // Written in a working folder beside the archive; a killed run leaves the folder
    // for the next one to remove.
    limpaSobrasCopia(fi.absolutePath());
    // Being beside the archive keeps both on the same file system, which the rename below needs.
    PastaDeTrabalho trabalho(fi.absolutePath(), PrefixoCopia);
    if (!trabalho.ok())
        return recusa(QStringLiteral("Não foi possível criar o arquivo '%1': %2.").arg(arquivoZip, trabalho.erro()));
    const QString parcial = trabalho.filePath(fi.fileName());

    const Escrita e = escreve(origem, entrada, parcial);
    if (!e.ok()) {
        QFile::remove(parcial); // its room is given back at once
        return recusa(motivoDaEscrita(e, arquivoZip));
    }
    const QString lido = confereArquivoGravado(parcial, entrada, origem);
    if (!lido.isEmpty()) {
        QFile::remove(parcial);
        return recusa(QStringLiteral("O BackUp '%1' foi gravado com defeito e descartado: %2").arg(arquivoZip, lido));
    }
    // ::rename replaces an existing archive in one step, whereas QFile::rename refuses when the
    // name is taken.
    if (::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(arquivoZip).constData()) != 0) {
        // Saved first, because removing the file may change errno.
        const int erro = errno;
        QFile::remove(parcial);
        return recusa(QStringLiteral("Não foi possível dar ao BackUp o nome '%1': %2.")
                          .arg(arquivoZip, motivoDoErroDoSistema(erro)));
    }
    // The rename changes the folder, not the file, so the sync made when the file was closed does
    // not cover it.
    sincronizaPasta(fi.absolutePath());
    return {true, QString()};
}

} // namespace kelmo
