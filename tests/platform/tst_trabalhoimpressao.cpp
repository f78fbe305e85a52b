#include "support/TestContext.h"
#include "support/TextoPdf.h"
#include "platform/ImpressaoPagina.h"
#include "platform/TrabalhoImpressao.h"
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTest>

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

// The text lines of a PDF, blanks folded, empty lines left out.
QStringList linhasPdf(const QString &arquivo)
{
    QStringList out;
    for (const QString &l : textoPdf(arquivo).split(u'\n'))
        if (!l.simplified().isEmpty())
            out << l.simplified();
    return out;
}

// The files of a folder, by name.
QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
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
    void settingsCopiedOntoTheJobsPrinter();
    void failedJobLeavesThePrinterWorking_data();
    void failedJobLeavesThePrinterWorking();
    void droppedJobThenAPrint();
    void pageJobsOnTheirOwnPaperKeepEachFile();
};

void TstTrabalhoImpressao::fileNameOfAJob_data()
{
    QTest::addColumn<QString>("escolhido");
    QTest::addColumn<QString>("trabalho");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QStringList>("existentes"); // "*": every name is taken
    QTest::addColumn<QString>("esperado");
    const QDate d(2024, 3, 5);
    const QString p = "/pasta/print.pdf";
    QTest::newRow("chosen file free") << p << "Extrato" << d << QStringList{} << p;
    QTest::newRow("other files only") << p << "Extrato" << d << QStringList{"/pasta/outro.pdf"} << p;
    QTest::newRow("taken: job and date") << p << "Extrato Bancário" << d << QStringList{p}
                                         << "/pasta/Extrato Bancário 2024-03-05.pdf";
    QTest::newRow("numbered") << p << "Extrato" << d
                              << QStringList{p, "/pasta/Extrato 2024-03-05.pdf", "/pasta/Extrato 2024-03-05 (2).pdf"}
                              << "/pasta/Extrato 2024-03-05 (3).pdf";
    QTest::newRow("characters a name cannot hold") << p << "Cheques a/pagar: 01/03? \"x\"\t<y>|*\\" << d
                                                   << QStringList{p} << "/pasta/Cheques a-pagar- 01-03- -x---y---- 2024-03-05.pdf";
    QTest::newRow("no leading dot") << p << " ..Oculto. " << d << QStringList{p} << "/pasta/Oculto. 2024-03-05.pdf";
    QTest::newRow("no job name") << p << "  " << d << QStringList{p} << "/pasta/print 2024-03-05.pdf";
    QTest::newRow("no date") << p << "Extrato" << QDate() << QStringList{p} << "/pasta/Extrato.pdf";
    QTest::newRow("neither") << p << "" << QDate() << QStringList{p} << "/pasta/print (2).pdf";
    QTest::newRow("no suffix") << "/pasta/saida" << "Extrato" << d << QStringList{"/pasta/saida"}
                               << "/pasta/Extrato 2024-03-05";
    QTest::newRow("long name") << p << QString(150, u'x') << d << QStringList{p}
                               << "/pasta/" + QString(100, u'x') + " 2024-03-05.pdf";
    QTest::newRow("no file: a printer") << "" << "Extrato" << d << QStringList{} << "";
    QTest::newRow("no free name") << p << "Extrato" << d << QStringList{"*"} << "";
}

void TstTrabalhoImpressao::fileNameOfAJob()
{
    QFETCH(QString, escolhido);
    QFETCH(QString, trabalho);
    QFETCH(QDate, data);
    QFETCH(QStringList, existentes);
    QFETCH(QString, esperado);
    const auto existe = [&](const QString &f) { return existentes.contains("*") || existentes.contains(f); };
    QCOMPARE(arquivoDoTrabalho(escolhido, trabalho, data, existe), esperado);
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
    QTest::newRow("a printer that cannot start a job") << QString();
    QTest::newRow("a file in a folder that is not there") << QString("sem/pasta/saida.pdf");
}

void TstTrabalhoImpressao::failedJobLeavesThePrinterWorking()
{
    QFETCH(QString, falha);
    TestContext t;
    QPrinter *pr = impressoraPdf(t, falha.isEmpty() ? QString() : QDir(t.dir()).filePath(falha));
    const report::Document primeiro = documento({{"Relatório de Teste", "000001 Aluno 1"}, {"Total geral: 1"}});
    QString erro;
    QVERIFY(!t.ctx.imprime(primeiro, "Relatório de Teste", &erro));
    QCOMPARE(erro, QString("A impressora não pôde iniciar o trabalho de impressão."));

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
    QVERIFY(t.msgs->shown.isEmpty());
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
    ImpressaoPagina p(t.ctx, "Listagem");
    p.imprime("Listagem de teste.");
    p.imprime("Linha 1");
    QString erro;
    QVERIFY2(p.fimDocumento(&erro), qPrintable(erro));
    QCOMPARE(linhasPdf(pdf), (QStringList{"Listagem de teste.", "Linha 1"}));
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
}

QTEST_MAIN(TstTrabalhoImpressao)
#include "tst_trabalhoimpressao.moc"
