#include "support/PastaPessoal.h"
#include "support/TestContext.h"
#include "support/TextoPdf.h"
#include "platform/GravacaoArquivo.h"
#include "platform/ImpressaoPagina.h"
#include "platform/TrabalhoImpressao.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A document of one page per list, one text line per entry.
report::Document documento(const QList<QStringList> &paginas)
{
    report::Document d;
    for (const QStringList &linhas : paginas) {
        report::DocPage &p = d.newPage();
        double y = 720;
        for (const QString &l : linhas) {
            p.items.append(report::TextItem{QPointF(720, y), report::DocFont{}, l});
            y += 300;
        }
    }
    return d;
}

// The text lines of a PDF (or of its page `pagina`, from 1), blanks folded, empty
// lines left out.
QStringList linhasPdf(const QString &arquivo, int pagina = 0)
{
    QStringList out;
    for (const QString &l : textoPdf(arquivo, pagina).split(u'\n'))
        if (!l.simplified().isEmpty())
            out << l.simplified();
    return out;
}

// The files of a folder, by name.
QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

// Every entry of a folder, hidden ones too, by name.
QStringList entradas(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não lido>");
}

void grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dados), dados.size());
}

// A file's writes failing as asked while it lives.
struct FalhaDeGravacao {
    FalhaDeGravacao(qint64 livres, int erro) { simulaFalhaDeGravacao(livres, erro); }
    ~FalhaDeGravacao() { simulaFalhaDeGravacao(0, 0); }
};

// A small file system of its own (tmpfs of `kb` KiB) mounted for the test, where the
// machine lets the test mount one (as root).
struct DiscoPequeno {
    QTemporaryDir base;
    bool montado = false;
    explicit DiscoPequeno(int kb)
    {
        const QByteArray opcoes = "size=" + QByteArray::number(kb) + "k,mode=0777";
        montado = ::geteuid() == 0 && base.isValid()
            && ::mount("tmpfs", QFile::encodeName(base.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       opcoes.constData()) == 0;
    }
    ~DiscoPequeno()
    {
        if (montado)
            ::umount2(QFile::encodeName(base.path()).constData(), MNT_DETACH);
    }
    QString path() const { return base.path(); }
    // Fills what is left with the file `nome`: true once a write found no room.
    bool enche(const QString &nome) const
    {
        const int fd = ::open(QFile::encodeName(QDir(path()).filePath(nome)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const QByteArray bloco(4096, 'x');
        bool cheio = false;
        for (int i = 0; i < 100000 && !cheio; ++i) {
            const ssize_t n = ::write(fd, bloco.constData(), size_t(bloco.size()));
            cheio = n < 0 && errno == ENOSPC;
            if (n < 0 && !cheio)
                break;
        }
        ::close(fd);
        return cheio;
    }
};

// A document of `n` pages, each full of lines of its own.
report::Document paginas(int n)
{
    QList<QStringList> ps;
    for (int i = 1; i <= n; ++i) {
        QStringList linhas;
        for (int l = 1; l <= 40; ++l)
            linhas << QStringLiteral("Página %1 linha %2 Aluno %3 Mensalidade %4,00").arg(i).arg(l).arg(i * 100 + l).arg(i * l);
        ps << linhas;
    }
    return documento(ps);
}

// The application's printer set to print to a PDF file (or to nothing, when empty).
QPrinter *impressoraPdf(TestContext &t, const QString &arquivo)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    if (!arquivo.isEmpty())
        p->setOutputFileName(arquivo);
    QPrinter *pr = p.get();
    t.ctx.setPrinter(std::move(p));
    return pr;
}

} // namespace

class TstTrabalhoImpressao : public QObject {
    Q_OBJECT
private slots:
    void fileNameOfAJob_data();
    void fileNameOfAJob();
    void offeredFile_data();
    void offeredFile();
    void pageSequence_data();
    void pageSequence();
    void settingsCopiedOntoTheJobsPrinter();
    void failedJobLeavesThePrinterWorking_data();
    void failedJobLeavesThePrinterWorking();
    void droppedJobThenAPrint();
    void pageJobsOnTheirOwnPaperKeepEachFile();
    void aPrintToAFileSaysWhere();
    void copiesReachThePdf_data();
    void copiesReachThePdf();
    void writingOverAgreedOnce();
    void aFileNotWrittenIsSaidSo_data();
    void aFileNotWrittenIsSaidSo();
    void aFullDisk();
    void aLinkIsWrittenWhereItLeads();
    void aDiskThatCannotSyncTakesThePrint_data();
    void aDiskThatCannotSyncTakesThePrint();
};

void TstTrabalhoImpressao::fileNameOfAJob_data()
{
    QTest::addColumn<QString>("escolhido");
    QTest::addColumn<QString>("trabalho");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QStringList>("existentes"); // "*": every name is taken
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<bool>("sobrescreve");
    const QDate d(2024, 3, 5);
    const QString p = "/pasta/print.pdf";
    QTest::newRow("chosen file free") << p << "Extrato" << d << QStringList{} << p << false;
    QTest::newRow("other files only") << p << "Extrato" << d << QStringList{"/pasta/outro.pdf"} << p << false;
    QTest::newRow("taken: job and date") << p << "Extrato Bancário" << d << QStringList{p}
                                         << "/pasta/Extrato Bancário 2024-03-05.pdf" << false;
    QTest::newRow("numbered") << p << "Extrato" << d
                              << QStringList{p, "/pasta/Extrato 2024-03-05.pdf", "/pasta/Extrato 2024-03-05 (2).pdf"}
                              << "/pasta/Extrato 2024-03-05 (3).pdf" << false;
    QTest::newRow("characters a name cannot hold") << p << "Cheques a/pagar: 01/03? \"x\"\t<y>|*\\" << d
                                                   << QStringList{p} << "/pasta/Cheques a-pagar- 01-03- -x---y---- 2024-03-05.pdf" << false;
    QTest::newRow("no leading dot") << p << " ..Oculto. " << d << QStringList{p} << "/pasta/Oculto. 2024-03-05.pdf" << false;
    QTest::newRow("no job name") << p << "  " << d << QStringList{p} << "/pasta/print 2024-03-05.pdf" << false;
    QTest::newRow("no date") << p << "Extrato" << QDate() << QStringList{p} << "/pasta/Extrato.pdf" << false;
    QTest::newRow("neither") << p << "" << QDate() << QStringList{p} << "/pasta/print (2).pdf" << false;
    QTest::newRow("no suffix") << "/pasta/saida" << "Extrato" << d << QStringList{"/pasta/saida"}
                               << "/pasta/Extrato 2024-03-05" << false;
    QTest::newRow("long name") << p << QString(150, u'x') << d << QStringList{p}
                               << "/pasta/" + QString(100, u'x') + " 2024-03-05.pdf" << false;
    QTest::newRow("no file: a printer") << "" << "Extrato" << d << QStringList{} << "" << false;
    QTest::newRow("no free name") << p << "Extrato" << d << QStringList{"*"} << "" << false;
    QTest::newRow("taken, writing over agreed") << p << "Extrato" << d << QStringList{"*"} << p << true;
    QTest::newRow("free, writing over agreed") << p << "Extrato" << d << QStringList{} << p << true;
    QTest::newRow("no file, writing over agreed") << "" << "Extrato" << d << QStringList{"*"} << "" << true;
}

void TstTrabalhoImpressao::fileNameOfAJob()
{
    QFETCH(QString, escolhido);
    QFETCH(QString, trabalho);
    QFETCH(QDate, data);
    QFETCH(QStringList, existentes);
    QFETCH(QString, esperado);
    QFETCH(bool, sobrescreve);
    const auto existe = [&](const QString &f) { return existentes.contains("*") || existentes.contains(f); };
    QCOMPARE(arquivoDoTrabalho(escolhido, trabalho, data, existe, sobrescreve), esperado);
}

void TstTrabalhoImpressao::offeredFile_data()
{
    QTest::addColumn<QString>("documentos"); // as the desktop names the folder; "" none named
    QTest::addColumn<QString>("existe");     // what is there under the home folder
    QTest::addColumn<QString>("esperado");   // under the home folder
    QTest::newRow("named by the desktop") << "Documentos" << "Documentos/" << "Documentos/print.pdf";
    QTest::newRow("in a folder of its own") << "Meus Arquivos/PDF" << "Meus Arquivos/PDF/"
                                            << "Meus Arquivos/PDF/print.pdf";
    QTest::newRow("none named") << "" << "Documents/" << "Documents/print.pdf";
    QTest::newRow("named, not there") << "Documentos" << "Documents/" << "print.pdf";
    QTest::newRow("a file in its place") << "Documentos" << "Documentos" << "print.pdf";
}

void TstTrabalhoImpressao::offeredFile()
{
    QFETCH(QString, documentos);
    QFETCH(QString, existe);
    QFETCH(QString, esperado);
    QTemporaryDir casa;
    const QString caminho = QDir(casa.path()).filePath(existe);
    if (existe.endsWith(u'/')) {
        QVERIFY(QDir().mkpath(caminho));
    } else {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    PastaPessoal pessoal(casa.path(), documentos);
    QCOMPARE(arquivoOferecido(), QDir(casa.path()).filePath(esperado));
    // Nothing is made: only what was there is.
    QDir raiz(casa.path());
    QCOMPARE(raiz.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{".config", existe.section(u'/', 0, 0)}));
}

void TstTrabalhoImpressao::pageSequence_data()
{
    QTest::addColumn<int>("paginas");
    QTest::addColumn<int>("copias");
    QTest::addColumn<bool>("agrupadas");
    QTest::addColumn<QList<int>>("esperado");
    QTest::newRow("one copy") << 3 << 1 << true << QList<int>{0, 1, 2};
    QTest::newRow("one copy, not collated") << 3 << 1 << false << QList<int>{0, 1, 2};
    QTest::newRow("two collated") << 3 << 2 << true << QList<int>{0, 1, 2, 0, 1, 2};
    QTest::newRow("two not collated") << 3 << 2 << false << QList<int>{0, 0, 1, 1, 2, 2};
    QTest::newRow("three of one page") << 1 << 3 << true << QList<int>{0, 0, 0};
    QTest::newRow("no copies asked: one") << 2 << 0 << true << QList<int>{0, 1};
    QTest::newRow("no pages") << 0 << 2 << true << QList<int>{};
}

void TstTrabalhoImpressao::pageSequence()
{
    QFETCH(int, paginas);
    QFETCH(int, copias);
    QFETCH(bool, agrupadas);
    QFETCH(QList<int>, esperado);
    QCOMPARE(report::Document::pageSequence(paginas, copias, agrupadas), esperado);
}

void TstTrabalhoImpressao::settingsCopiedOntoTheJobsPrinter()
{
    // What the setup leaves on the application's printer reaches the job's printer.
    QPrinter de(QPrinter::HighResolution);
    de.setOutputFormat(QPrinter::PdfFormat);
    de.setOutputFileName("/pasta/saida.pdf");
    de.setResolution(600);
    de.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(11, 12, 13, 14),
                                 QPageLayout::Millimeter));
    de.setCopyCount(3);
    de.setCollateCopies(false);
    de.setColorMode(QPrinter::GrayScale);
    de.setDuplex(QPrinter::DuplexLongSide);
    de.setPageOrder(QPrinter::LastPageFirst);
    de.setDocName("Trabalho");
    de.setCreator("Academia");
    de.setFontEmbeddingEnabled(false);
    de.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    de.setPrintRange(QPrinter::PageRange);
    de.setFromTo(2, 3);

    QPrinter para(QPrinter::HighResolution);
    copiaAjustes(de, para);
    QCOMPARE(para.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(para.outputFileName(), QString("/pasta/saida.pdf"));
    QCOMPARE(para.resolution(), 600);
    QVERIFY(para.pageLayout().isEquivalentTo(de.pageLayout()));
    QCOMPARE(para.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(para.copyCount(), 3);
    QCOMPARE(para.collateCopies(), false);
    QCOMPARE(para.colorMode(), QPrinter::GrayScale);
    QCOMPARE(para.duplex(), de.duplex());
    QCOMPARE(para.pageOrder(), QPrinter::LastPageFirst);
    QCOMPARE(para.docName(), QString("Trabalho"));
    QCOMPARE(para.creator(), QString("Academia"));
    QCOMPARE(para.fontEmbeddingEnabled(), false);
    QCOMPARE(para.pdfVersion(), QPagedPaintDevice::PdfVersion_A1b);
    QCOMPARE(para.printRange(), QPrinter::PageRange);
    QCOMPARE(para.fromPage(), 2);
    QCOMPARE(para.toPage(), 3);

    // A printer set to PDF without a file stays so (it is not turned into another).
    QPrinter semArquivo(QPrinter::HighResolution);
    semArquivo.setOutputFormat(QPrinter::PdfFormat);
    QPrinter copia(QPrinter::HighResolution);
    copia.setOutputFileName("/pasta/outra.pdf");
    copiaAjustes(semArquivo, copia);
    QCOMPARE(copia.outputFormat(), QPrinter::PdfFormat);
}

void TstTrabalhoImpressao::failedJobLeavesThePrinterWorking_data()
{
    QTest::addColumn<QString>("falha"); // the printer's file for the failing job
    QTest::addColumn<QString>("motivo"); // "%1": that file
    QTest::newRow("a printer that cannot start a job")
        << QString() << QString("A impressora não pôde iniciar o trabalho de impressão.");
    QTest::newRow("a file in a folder that is not there")
        << QString("sem/pasta/saida.pdf")
        << QString("Não foi possível gravar o arquivo '%1': a pasta não existe (o disco pode ter sido removido).");
}

void TstTrabalhoImpressao::failedJobLeavesThePrinterWorking()
{
    QFETCH(QString, falha);
    QFETCH(QString, motivo);
    TestContext t;
    const QString arquivoFalho = falha.isEmpty() ? QString() : QDir(t.dir()).filePath(falha);
    QPrinter *pr = impressoraPdf(t, arquivoFalho);
    const report::Document primeiro = documento({{"Relatório de Teste", "000001 Aluno 1"}, {"Total geral: 1"}});
    QString erro;
    QVERIFY(!t.ctx.imprime(primeiro, "Relatório de Teste", &erro));
    QCOMPARE(erro, falha.isEmpty() ? motivo : motivo.arg(arquivoFalho));
    QVERIFY(t.msgs->shown.isEmpty()); // the caller says why

    // The setup changes the printer afterwards: every change is taken.
    const QString pdf = QDir(t.dir()).filePath("saida.pdf");
    pr->setOutputFileName(pdf);
    pr->setColorMode(QPrinter::GrayScale);
    pr->setCopyCount(1);
    pr->setPageOrientation(QPageLayout::Portrait);
    QCOMPARE(pr->outputFileName(), pdf);
    QCOMPARE(pr->colorMode(), QPrinter::GrayScale);

    // The same report to the PDF file, whole and right.
    erro.clear();
    t.msgs->answer(Resp::Ok);
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(primeiro, "Relatório de Teste", &erro), qPrintable(erro));
    QCOMPARE(linhasPdf(pdf), (QStringList{"Relatório de Teste", "000001 Aluno 1", "Total geral: 1"}));
    // The printer keeps its settings.
    QCOMPARE(pr->outputFileName(), pdf);
    QCOMPARE(pr->colorMode(), QPrinter::GrayScale);

    // A third job: a file of its own beside the first, which stays as it was.
    QVERIFY2(t.ctx.imprime(documento({{"Extrato", "Saldo 934,56"}}), "Extrato Bancário", &erro), qPrintable(erro));
    const QString terceiro = QDir(t.dir()).filePath("Extrato Bancário 2024-03-05.pdf");
    QCOMPARE(linhasPdf(terceiro), (QStringList{"Extrato", "Saldo 934,56"}));
    QCOMPARE(linhasPdf(pdf), (QStringList{"Relatório de Teste", "000001 Aluno 1", "Total geral: 1"}));
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->shown[0].text, "A impressão foi gravada no arquivo '" + pdf + "'.");
    QCOMPARE(t.msgs->shown[1].text, "A impressão foi gravada no arquivo '" + terceiro + "'.");
}

void TstTrabalhoImpressao::droppedJobThenAPrint()
{
    // A page job dropped before its end (a cancelled print) leaves nothing written
    // and the next job prints.
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    impressoraPdf(t, pdf);
    {
        ImpressaoPagina p(t.ctx, "Cancelado");
        p.imprime("não sai");
        p.abandona();
    }
    QCOMPARE(arquivos(t.dir()).filter(".pdf"), QStringList{});
    QVERIFY(t.msgs->shown.isEmpty());
    t.msgs->answer(Resp::Ok);
    ImpressaoPagina p(t.ctx, "Listagem");
    p.imprime("Listagem de teste.");
    p.imprime("Linha 1");
    QString erro;
    QVERIFY2(p.fimDocumento(&erro), qPrintable(erro));
    QCOMPARE(linhasPdf(pdf), (QStringList{"Listagem de teste.", "Linha 1"}));
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstTrabalhoImpressao::pageJobsOnTheirOwnPaperKeepEachFile()
{
    // Two page jobs in a row, the second on a paper of its own: each its own file,
    // and the printer keeps its own paper.
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    QPrinter *pr = impressoraPdf(t, pdf);
    pr->setPageSize(QPageSize(QPageSize::A4));
    const QPageLayout antes = pr->pageLayout();
    t.msgs->answer(Resp::Ok);
    t.msgs->answer(Resp::Ok);
    {
        ImpressaoPagina p(t.ctx, "Cheque");
        p.imprime("Frente do cheque");
        QString erro;
        QVERIFY2(p.fimDocumento(&erro), qPrintable(erro));
    }
    {
        ImpressaoPagina p(t.ctx, "Cópia do Cheque");
        QVERIFY(p.setTamanhoPapel(QSizeF(10772, 9071)));
        p.imprime("Cópia");
        QString erro;
        QVERIFY2(p.fimDocumento(&erro), qPrintable(erro));
    }
    QCOMPARE(arquivos(t.dir()).filter(".pdf"), (QStringList{"Cópia do Cheque 2024-03-05.pdf", "print.pdf"}));
    QCOMPARE(linhasPdf(pdf), QStringList{"Frente do cheque"});
    QCOMPARE(linhasPdf(QDir(t.dir()).filePath("Cópia do Cheque 2024-03-05.pdf")), QStringList{"Cópia"});
    QVERIFY(pr->pageLayout().isEquivalentTo(antes));
    QCOMPARE(t.msgs->shown.size(), 2);
}

void TstTrabalhoImpressao::aPrintToAFileSaysWhere()
{
    // Every job written to a file says the file's full path, the report's and the
    // page job's alike; the file is where it says, with the job's text.
    TestContext t;
    t.ctx.st.MsgTitulo = "Academia";
    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    impressoraPdf(t, pdf);
    t.msgs->answer(Resp::Ok);
    QString erro;
    QVERIFY2(t.ctx.imprime(documento({{"Mensalidades", "Total 120,00"}}), "Mensalidades", &erro), qPrintable(erro));
    t.msgs->answer(Resp::Ok);
    ImpressaoPagina p(t.ctx, "Extrato Bancário");
    p.imprime("Saldo 934,56");
    QVERIFY2(p.fimDocumento(&erro), qPrintable(erro));

    QCOMPARE(t.msgs->shown.size(), 2);
    QStringList ditos;
    for (const ScriptedMessages::Shown &m : t.msgs->shown) {
        QCOMPARE(m.style, 64);
        QCOMPARE(m.title, QString("Academia"));
        const QString prefixo = "A impressão foi gravada no arquivo '";
        QVERIFY2(m.text.startsWith(prefixo) && m.text.endsWith("'."), qPrintable(m.text));
        ditos << m.text.mid(prefixo.size()).chopped(2);
    }
    QCOMPARE(ditos, (QStringList{pdf, QDir(t.dir()).filePath("Extrato Bancário 2024-03-05.pdf")}));
    for (const QString &dito : ditos)
        QVERIFY2(QDir::isAbsolutePath(dito), qPrintable(dito));
    QCOMPARE(linhasPdf(ditos[0]), (QStringList{"Mensalidades", "Total 120,00"}));
    QCOMPARE(linhasPdf(ditos[1]), QStringList{"Saldo 934,56"});
    QCOMPARE(t.ctx.st.MsgTexto, t.msgs->lastText());

    // A failed job says nothing of a file: its caller says why it failed.
    t.msgs->clear();
    impressoraPdf(t, QDir(t.dir()).filePath("sem/pasta/print.pdf"));
    QVERIFY(!t.ctx.imprime(documento({{"Recibo"}}), "Recibo", &erro));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstTrabalhoImpressao::copiesReachThePdf_data()
{
    QTest::addColumn<int>("copias");
    QTest::addColumn<bool>("agrupadas");
    QTest::addColumn<QStringList>("paginas"); // the first line of each page of the file
    QTest::newRow("one") << 1 << true << QStringList{"Página 1", "Página 2"};
    QTest::newRow("two collated") << 2 << true << QStringList{"Página 1", "Página 2", "Página 1", "Página 2"};
    QTest::newRow("two not collated") << 2 << false << QStringList{"Página 1", "Página 1", "Página 2", "Página 2"};
    QTest::newRow("three collated")
        << 3 << true << QStringList{"Página 1", "Página 2", "Página 1", "Página 2", "Página 1", "Página 2"};
}

void TstTrabalhoImpressao::copiesReachThePdf()
{
    QFETCH(int, copias);
    QFETCH(bool, agrupadas);
    QFETCH(QStringList, paginas);
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("copias.pdf");
    QPrinter *pr = impressoraPdf(t, pdf);
    pr->setCopyCount(copias);
    pr->setCollateCopies(agrupadas);
    t.msgs->answer(Resp::Ok);
    QString erro;
    QVERIFY2(t.ctx.imprime(documento({{"Página 1", "Aluno 1"}, {"Página 2", "Total geral: 1"}}), "Cópias", &erro),
             qPrintable(erro));
    QCOMPARE(paginasPdf(pdf), paginas.size());
    QStringList primeiras;
    for (int i = 1; i <= paginas.size(); ++i)
        primeiras << linhasPdf(pdf, i).value(0);
    QCOMPARE(primeiras, paginas);
    // The setup's choice stays for the next job.
    QCOMPARE(pr->copyCount(), copias);
}

void TstTrabalhoImpressao::writingOverAgreedOnce()
{
    // The user agreed to write over the chosen file: the next job does, and says so;
    // the job after it takes a name of its own again.
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    QPrinter *pr = impressoraPdf(t, pdf);
    QString erro;
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento({{"Primeiro"}}), "Primeiro", &erro), qPrintable(erro));
    t.ctx.sobrescreveNaProxima(pdf);
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento({{"Segundo"}}), "Segundo", &erro), qPrintable(erro));
    QCOMPARE(linhasPdf(pdf), QStringList{"Segundo"});
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    QCOMPARE(t.ctx.sobrescreveNaProxima(), QString());
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento({{"Terceiro"}}), "Terceiro", &erro), qPrintable(erro));
    QCOMPARE(linhasPdf(pdf), QStringList{"Segundo"});
    QCOMPARE(linhasPdf(QDir(t.dir()).filePath("Terceiro 2024-03-05.pdf")), QStringList{"Terceiro"});

    // Agreed for a file the printer no longer writes: no file is written over.
    t.ctx.sobrescreveNaProxima(pdf);
    const QString outro = QDir(t.dir()).filePath("outro.pdf");
    QFile f(outro);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    pr->setOutputFileName(outro);
    t.msgs->answer(Resp::Ok);
    QVERIFY2(t.ctx.imprime(documento({{"Quarto"}}), "Quarto", &erro), qPrintable(erro));
    QCOMPARE(QFileInfo(outro).size(), 0);
    QCOMPARE(linhasPdf(pdf), QStringList{"Segundo"});
    QCOMPARE(linhasPdf(QDir(t.dir()).filePath("Quarto 2024-03-05.pdf")), QStringList{"Quarto"});
    QCOMPARE(t.msgs->shown.size(), 4);
}

void TstTrabalhoImpressao::aFileNotWrittenIsSaidSo_data()
{
    QTest::addColumn<qint64>("livres"); // bytes the disk takes before a write fails
    QTest::addColumn<int>("falha");     // errno of that write
    QTest::addColumn<bool>("sobrescreve");
    QTest::addColumn<QString>("causa");
    const QString cheio = "não há espaço livre no disco";
    QTest::newRow("full disk, writing over agreed") << qint64(0) << ENOSPC << true << cheio;
    QTest::newRow("full after 4 KiB, writing over agreed") << qint64(4096) << ENOSPC << true << cheio;
    QTest::newRow("full after 4 KiB, a name of its own") << qint64(4096) << ENOSPC << false << cheio;
    QTest::newRow("quota used up") << qint64(100) << EDQUOT << true
                                   << "a cota de espaço do usuário no disco se esgotou";
    QTest::newRow("device pulled out midway") << qint64(2000) << EIO << true
                                              << "o disco deixou de responder (foi removido ou desconectado)";
    QTest::newRow("device gone") << qint64(0) << ENODEV << false
                                 << "o disco deixou de responder (foi removido ou desconectado)";
    QTest::newRow("no permission") << qint64(0) << EACCES << true
                                   << "o usuário do computador não tem permissão para gravar nessa pasta";
}

void TstTrabalhoImpressao::aFileNotWrittenIsSaidSo()
{
    // A print whose file cannot be written whole says so and why, leaves no file
    // behind, and the file at that name stays as it was; so does a page job's and a
    // document written to PDF. Once the disk takes it, the same job writes the file.
    QFETCH(qint64, livres);
    QFETCH(int, falha);
    QFETCH(bool, sobrescreve);
    QFETCH(QString, causa);
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    impressoraPdf(t, pdf);
    const QByteArray anterior = "%PDF-1.4 o relatório de ontem";
    grava(pdf, anterior);
    const QStringList antes = entradas(t.dir());
    if (sobrescreve)
        t.ctx.sobrescreveNaProxima(pdf);
    const QString alvo = sobrescreve ? pdf : QDir(t.dir()).filePath("Mensalidades 2024-03-05.pdf");
    const QString esperado = "Não foi possível gravar o arquivo '" + alvo + "': " + causa + ".";
    const report::Document doc = documento({{"Mensalidades", "Total 120,00"}, {"Total geral: 2"}});
    {
        FalhaDeGravacao f(livres, falha);
        QString erro;
        QVERIFY(!t.ctx.imprime(doc, "Mensalidades", &erro));
        QCOMPARE(erro, esperado);
        QVERIFY(t.msgs->shown.isEmpty()); // never said written
        QCOMPARE(entradas(t.dir()), antes);
        QCOMPARE(conteudo(pdf), anterior);

        ImpressaoPagina p(t.ctx, "Mensalidades");
        p.imprime("Mensalidades");
        erro.clear();
        QVERIFY(!p.fimDocumento(&erro));
        QCOMPARE(erro, esperado);

        erro.clear();
        QVERIFY(!doc.writePdf(pdf, &erro));
        QCOMPARE(erro, "Não foi possível gravar o arquivo '" + pdf + "': " + causa + ".");
        QVERIFY(t.msgs->shown.isEmpty());
        QCOMPARE(entradas(t.dir()), antes);
        QCOMPARE(conteudo(pdf), anterior);
    }
    t.msgs->answer(Resp::Ok);
    QString erro;
    QVERIFY2(t.ctx.imprime(doc, "Mensalidades", &erro), qPrintable(erro));
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + alvo + "'.");
    QCOMPARE(linhasPdf(alvo), (QStringList{"Mensalidades", "Total 120,00", "Total geral: 2"}));
    QCOMPARE(conteudo(pdf) == anterior, !sobrescreve);
    QCOMPARE(entradas(t.dir()).size(), antes.size() + (sobrescreve ? 0 : 1));
}

void TstTrabalhoImpressao::aFullDisk()
{
    // On a disk of its own, filled up: a one-page report written over an earlier
    // file, and a report of many pages, are both said not written for want of room;
    // the earlier file stays whole and no cut file is left.
    DiscoPequeno disco(256);
    if (!disco.montado)
        QSKIP("a small file system can only be mounted as root on a machine that allows it");
    TestContext t;
    const QString pdf = QDir(disco.path()).filePath("print.pdf");
    impressoraPdf(t, pdf);
    t.msgs->answer(Resp::Ok);
    QString erro;
    QVERIFY2(t.ctx.imprime(documento({{"Relatório de ontem", "Total 10,00"}}), "Ontem", &erro), qPrintable(erro));
    const QByteArray anterior = conteudo(pdf);
    QVERIFY(anterior.startsWith("%PDF-"));
    QVERIFY(anterior.trimmed().endsWith("%%EOF"));
    QCOMPARE(paginasPdf(pdf), 1);
    QCOMPARE(linhasPdf(pdf), (QStringList{"Relatório de ontem", "Total 10,00"}));

    const QString cheio = "Não foi possível gravar o arquivo '" + pdf + "': não há espaço livre no disco.";
    QVERIFY(disco.enche("outros"));
    t.ctx.sobrescreveNaProxima(pdf);
    QVERIFY(!t.ctx.imprime(documento({{"Relatório de hoje"}}), "Hoje", &erro));
    QCOMPARE(erro, cheio);
    QCOMPARE(entradas(disco.path()), (QStringList{"outros", "print.pdf"}));
    QCOMPARE(conteudo(pdf), anterior);

    // Room for a page, not for many.
    QVERIFY(QFile::remove(QDir(disco.path()).filePath("outros")));
    QVERIFY(!t.ctx.imprime(paginas(400), "Hoje", &erro));
    QCOMPARE(erro, cheio);
    QCOMPARE(entradas(disco.path()), QStringList{"print.pdf"});
    QCOMPARE(conteudo(pdf), anterior);
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstTrabalhoImpressao::aLinkIsWrittenWhereItLeads()
{
    // A chosen file that is a link to a file elsewhere: written over as agreed, the
    // file it leads to takes the print and the link stays a link.
    TestContext t;
    QVERIFY(QDir(t.dir()).mkdir("compartilhada"));
    const QString real = QDir(t.dir()).filePath("compartilhada/relatorio.pdf");
    grava(real, "%PDF-1.4 antigo");
    const QString link = QDir(t.dir()).filePath("print.pdf");
    QVERIFY(QFile::link(real, link));
    impressoraPdf(t, link);
    t.ctx.sobrescreveNaProxima(link);
    t.msgs->answer(Resp::Ok);
    QString erro;
    QVERIFY2(t.ctx.imprime(documento({{"Novo"}}), "Novo", &erro), qPrintable(erro));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(linhasPdf(real), QStringList{"Novo"});
    QCOMPARE(entradas(QDir(t.dir()).filePath("compartilhada")), QStringList{"relatorio.pdf"});
}

void TstTrabalhoImpressao::aDiskThatCannotSyncTakesThePrint_data()
{
    QTest::addColumn<int>("sincronizacao"); // what the sync answers
    QTest::addColumn<int>("nome");          // what giving the file its name answers
    QTest::addColumn<QString>("causa");     // empty: the print is written
    QTest::newRow("cannot sync (EINVAL)") << EINVAL << 0 << QString();
    QTest::newRow("cannot sync (ENOTSUP)") << ENOTSUP << 0 << QString();
    QTest::newRow("chosen file in use") << 0 << EBUSY
        << "o arquivo escolhido está em uso por outro programa ou é o ponto de montagem de um disco";
    QTest::newRow("cannot sync, chosen file in use") << EINVAL << EBUSY
        << "o arquivo escolhido está em uso por outro programa ou é o ponto de montagem de um disco";
}

void TstTrabalhoImpressao::aDiskThatCannotSyncTakesThePrint()
{
    // A print to a disk that cannot sync is written and said written; one whose chosen
    // file is in use is refused with its reason in words, the file left as it was.
    QFETCH(int, sincronizacao);
    QFETCH(int, nome);
    QFETCH(QString, causa);
    TestContext t;
    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    impressoraPdf(t, pdf);
    const QByteArray anterior = "%PDF-1.4 o relatório de ontem";
    grava(pdf, anterior);
    const QStringList antes = entradas(t.dir());
    t.ctx.sobrescreveNaProxima(pdf);
    simulaFalhaDeSincronizacao(sincronizacao);
    simulaFalhaAoNomear(nome);
    const auto fim = qScopeGuard([] {
        simulaFalhaDeSincronizacao(0);
        simulaFalhaAoNomear(0);
    });
    t.msgs->answer(Resp::Ok);
    QString erro;
    const bool ok = t.ctx.imprime(documento({{"Mensalidades", "Total 120,00"}}), "Mensalidades", &erro);
    if (causa.isEmpty()) {
        QVERIFY2(ok, qPrintable(erro));
        QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
        QCOMPARE(linhasPdf(pdf), (QStringList{"Mensalidades", "Total 120,00"}));
        QCOMPARE(entradas(t.dir()), antes);
    } else {
        QVERIFY(!ok);
        QCOMPARE(erro, "Não foi possível gravar o arquivo '" + pdf + "': " + causa + ".");
        QVERIFY(t.msgs->shown.isEmpty());
        QCOMPARE(entradas(t.dir()), antes);
        QCOMPARE(conteudo(pdf), anterior);
    }
}

QTEST_MAIN(TstTrabalhoImpressao)
#include "tst_trabalhoimpressao.moc"
