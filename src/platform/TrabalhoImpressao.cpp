#include "platform/TrabalhoImpressao.h"
#include "platform/GravacaoArquivo.h"
#include "platform/report/Document.h"
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace kelmo {

void copiaAjustes(const QPrinter &de, QPrinter &para)
{
    para.setOutputFormat(de.outputFormat());
    if (de.outputFormat() == QPrinter::NativeFormat)
        para.setPrinterName(de.printerName());
    // An empty name would turn a printer set to PDF into the system's printer.
    if (!de.outputFileName().isEmpty())
        para.setOutputFileName(de.outputFileName());
    para.setPrintProgram(de.printProgram());
    para.setDocName(de.docName());
    para.setCreator(de.creator());
    para.setResolution(de.resolution());
    para.setFullPage(de.fullPage());
    para.setPageLayout(de.pageLayout());
    para.setCopyCount(de.copyCount());
    para.setCollateCopies(de.collateCopies());
    para.setColorMode(de.colorMode());
    para.setDuplex(de.duplex());
    para.setPageOrder(de.pageOrder());
    para.setPaperSource(de.paperSource());
    para.setFontEmbeddingEnabled(de.fontEmbeddingEnabled());
    para.setPdfVersion(de.pdfVersion());
    para.setPrintRange(de.printRange());
    para.setPageRanges(de.pageRanges());
}

// A job's name as a file name: no folder separators nor the characters other systems
// refuse, no leading dot (a hidden file), blanks folded; at most 100 characters, well
// inside what a file system takes for a name.
static QString nomeDeArquivo(const QString &trabalho)
{
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    QString s;
    s.reserve(trabalho.size());
    for (const QChar c : trabalho)
        s += (c.category() == QChar::Other_Control || proibidos.contains(c)) ? QChar(u'-') : c;
    s = s.simplified();
    while (s.startsWith(u'.'))
        s = s.mid(1).trimmed();
    if (s.size() > 100)
        s = s.left(100).trimmed();
    return s;
}

QString arquivoDoTrabalho(const QString &escolhido, const QString &trabalho, const QDate &data,
                          const std::function<bool(const QString &)> &existe, bool sobrescreve)
{
    if (escolhido.isEmpty() || sobrescreve || !existe(escolhido))
        return escolhido;
    const QFileInfo fi(escolhido);
    const QString sufixo = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    QString nome = nomeDeArquivo(trabalho);
    if (nome.isEmpty())
        nome = fi.completeBaseName();
    if (data.isValid())
        nome = (nome.isEmpty() ? QString() : nome + u' ') + data.toString(QStringLiteral("yyyy-MM-dd"));
    const QDir pasta(fi.path());
    constexpr int kUltimo = 9999; // a bounded search: a folder this full is an error to say
    for (int n = 1; n <= kUltimo; ++n) {
        const QString candidato =
            pasta.filePath(n == 1 ? nome + sufixo : QStringLiteral("%1 (%2)%3").arg(nome).arg(n).arg(sufixo));
        if (candidato != escolhido && !existe(candidato))
            return candidato;
    }
    return QString();
}

QString arquivoOferecido()
{
    const QString nome = QStringLiteral("print.pdf");
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return QDir(documentos).filePath(nome);
    return QDir(QDir::homePath()).filePath(nome);
}

QString textoArquivoGravado(const QString &arquivo)
{
    return QStringLiteral("A impressão foi gravada no arquivo '%1'.")
        .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath()));
}

namespace {

// A file in memory the printer opens by a name of its own and writes as it would a
// file on a disk.
class ArquivoNaMemoria {
public:
    ~ArquivoNaMemoria()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool abre()
    {
        fd_ = ::memfd_create("kelmo-impressao", MFD_CLOEXEC);
        return fd_ >= 0;
    }
    QString caminho() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
    // What the printer wrote; false when it cannot be read back.
    bool le(QByteArray *dados) const
    {
        dados->clear();
        char bloco[65536];
        for (off_t pos = 0;;) {
            const ssize_t n = ::pread(fd_, bloco, sizeof bloco, pos);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            dados->append(bloco, n);
            pos += n;
        }
    }
private:
    int fd_ = -1;
};

// A PDF the printer finished: it ends with its end mark, and the cross-reference
// table is where its trailer says (a byte lost before it would move it).
bool pdfInteiro(const QByteArray &pdf)
{
    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype marca = pdf.lastIndexOf("startxref");
    if (marca < 0)
        return false;
    bool ok = false;
    const qint64 xref = pdf.mid(marca + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && xref > 0 && xref < marca && pdf.mid(xref, 4) == "xref";
}

} // namespace

bool imprimeTrabalho(const QPrinter &ajustes, const report::Document &doc, const Trabalho &trabalho,
                     QString *erro, QString *arquivo)
{
    if (arquivo)
        arquivo->clear();
    if (doc.pages.isEmpty())
        return true;
    QPrinter job(QPrinter::HighResolution);
    copiaAjustes(ajustes, job);
    const QString nome = trabalho.nome.trimmed();
    if (!nome.isEmpty())
        job.setDocName(nome);
    if (trabalho.folha && !job.setPageLayout(*trabalho.folha)) {
        if (erro)
            *erro = QStringLiteral("A impressora não aceitou o papel ou a orientação da página.");
        return false;
    }
    const QString escolhido = ajustes.outputFileName();
    QString saida;
    if (!escolhido.isEmpty()) {
        saida = arquivoDoTrabalho(escolhido, nome, trabalho.data,
                                  [](const QString &f) { return QFileInfo::exists(f); }, trabalho.sobrescreve);
        if (saida.isEmpty()) {
            if (erro)
                *erro = QStringLiteral("Não há um nome livre para o arquivo na pasta '%1'.")
                            .arg(QDir::toNativeSeparators(QFileInfo(escolhido).path()));
            return false;
        }
    }
    if (saida.isEmpty())
        return doc.print(job, erro);
    // The printer writes the file in memory; it is put on the disk only whole
    // (gravaArquivo), so that a disk that fills up or goes away leaves no cut file
    // and the file at that name as it was.
    ArquivoNaMemoria memoria;
    if (!memoria.abre()) {
        if (erro)
            *erro = textoArquivoNaoGravado(saida, causaDaFalhaDeGravacao(errno));
        return false;
    }
    job.setOutputFileName(memoria.caminho());
    if (!doc.print(job, erro))
        return false;
    QByteArray pdf;
    if (!memoria.le(&pdf) || !pdfInteiro(pdf)) {
        if (erro)
            *erro = QStringLiteral("A impressora não concluiu o arquivo '%1'.")
                        .arg(QDir::toNativeSeparators(QFileInfo(saida).absoluteFilePath()));
        return false;
    }
    if (!gravaArquivo(saida, pdf, erro))
        return false;
    if (arquivo)
        *arquivo = saida;
    return true;
}

} // namespace kelmo
