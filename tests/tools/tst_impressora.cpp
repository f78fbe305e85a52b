// Printer setup after a failed print: the setup's choice is taken and printed to;
// a setup cancelled changes nothing and the next print still works.
#include "support/TestContext.h"
#include "support/TextoPdf.h"
#include "platform/report/Document.h"
#include "tools/impressora/FrmImpressora.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

namespace {

report::Document documento(const QString &linha)
{
    report::Document d;
    d.newPage().items.append(report::TextItem{QPointF(720, 720), report::DocFont{}, linha});
    return d;
}

// Runs the setup; the dialog, once up, chooses the PDF file `arquivo` and is
// confirmed, or is cancelled when `arquivo` is empty. True when the dialog came up.
bool configura(TestContext &t, const QString &arquivo)
{
    bool viu = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto *nome = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        viu = d->printer() == &t.ctx.printer() && nome;
        if (arquivo.isEmpty() || !nome) {
            d->reject();
            return;
        }
        nome->setText(arquivo);
        d->accept();
    });
    FrmImpressora::Configurar(t.ctx);
    return viu;
}

} // namespace

class TstImpressora : public QObject {
    Q_OBJECT
private slots:
    void setupAfterAFailedPrint();
};

void TstImpressora::setupAfterAFailedPrint()
{
    TestContext t;
    // The printer as a machine without one has it: PDF with no file, so no job starts.
    t.ctx.printer().setOutputFormat(QPrinter::PdfFormat);
    QString erro;
    QVERIFY(!t.ctx.imprime(documento("Mensalidades"), "Mensalidades", &erro));
    QCOMPARE(erro, QString("A impressora não pôde iniciar o trabalho de impressão."));

    // The setup then chooses a PDF file: taken, and the report is written there.
    const QString pdf = QDir(t.dir()).filePath("relatorio.pdf");
    QVERIFY(configura(t, pdf));
    QCOMPARE(t.ctx.printer().outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(t.ctx.printer().outputFileName(), pdf);
    QVERIFY2(t.ctx.imprime(documento("Mensalidades"), "Mensalidades", &erro), qPrintable(erro));
    QCOMPARE(textoPdf(pdf).simplified(), QString("Mensalidades"));

    // A setup cancelled changes nothing: the next print goes the same way, to a file
    // of its own.
    QVERIFY(configura(t, QString()));
    QCOMPARE(t.ctx.printer().outputFileName(), pdf);
    QVERIFY2(t.ctx.imprime(documento("Recibo"), "Recibo", &erro), qPrintable(erro));
    QCOMPARE(textoPdf(QDir(t.dir()).filePath("Recibo 2024-03-05.pdf")).simplified(), QString("Recibo"));
    QCOMPARE(textoPdf(pdf).simplified(), QString("Mensalidades"));
    QVERIFY(t.msgs->shown.isEmpty());
}

QTEST_MAIN(TstImpressora)
#include "tst_impressora.moc"
