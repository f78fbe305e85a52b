/*
 * Drives the notes editor as a user would, with key presses and clicks, and checks the text that
 * comes back. Two tests go through editaObservacoes, where a driver set in the context's navigator
 * acts on the form and the returned string is checked. Two others build the form directly and read
 * its state or its Observacoes field. The last one runs the printer setup form and cancels it.
 */
#include "support/FormDriver.h"
#include "tools/impressora/FrmImpressora.h"
#include "tools/observacoes/FrmObservacoes.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

// Qt Test runs these slots in the order declared; each makes its own TestContext, so none relies
// on what another left.
class TstObservacoes : public QObject {
    Q_OBJECT
private slots:
    void textoEntraESai();
    void limpaEFecha();
    void maiusculaEEspacoNoInicio();
    void teclasDeFuncao();
    void impressoraCanceladaNaoMuda();
};

namespace {
// Finds the box by its object name, so a rename in the form makes this return null.
QPlainTextEdit *caixa(QWidget *f) { return f->findChild<QPlainTextEdit *>("TxtObservacoes"); }
}

void TstObservacoes::textoEntraESai()
{
    TestContext t;
    QString titulo;
    // Kept apart from the driver because QVERIFY and QCOMPARE leave with a bare return, which a
    // lambda returning int can't hold.
    auto corpo = [&](QWidget *w) {
        QVERIFY(abre(w));
        titulo = w->windowTitle();
        QCOMPARE(caixa(w)->toPlainText(), QString("Joelho operado"));
        QCOMPARE(QApplication::focusWidget(), caixa(w));
        QTest::qWait(0); // the whole text is selected on entering
        QVERIFY(caixa(w)->textCursor().hasSelection());
        // Ctrl+End drops the selection; without it the typed text would replace "Joelho operado".
        QTest::keyClick(caixa(w), Qt::Key_End, Qt::ControlModifier);
        digita(" em 2020");
        QTest::keyClick(caixa(w), Qt::Key_Return); // a new line, not the next control
        digita("sem impacto");
        QTest::keyClick(caixa(w), Qt::Key_Escape); // Esc keeps the edits
    };
    t.nav->driver = [&](const QString &, QWidget *w) { corpo(w); return 0; };
    const QString r = editaObservacoes(t.ctx, "Joelho operado", "Restrições");
    QCOMPARE(titulo, QString("Restrições"));
    QCOMPARE(r, QString("Joelho operado em 2020\nsem impacto"));
}

void TstObservacoes::limpaEFecha()
{
    TestContext t;
    auto corpo = [&](QWidget *w) {
        QVERIFY(abre(w));
        QTest::mouseClick(w->findChild<QPushButton *>("CmdLimpar"), Qt::LeftButton);
        QCOMPARE(caixa(w)->toPlainText(), QString());
        QCOMPARE(QApplication::focusWidget(), caixa(w));
        QTest::mouseClick(w->findChild<QPushButton *>("CmdFechar"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
    };
    t.nav->driver = [&](const QString &, QWidget *w) { corpo(w); return 0; };
    // A cleared box gives back an empty string, not the "algo" passed in.
    QCOMPARE(editaObservacoes(t.ctx, "algo", "Observações"), QString());
}

void TstObservacoes::maiusculaEEspacoNoInicio()
{
    TestContext t;
    FrmObservacoes f(t.ctx, nullptr);
    f.Observacoes = "texto antigo";
    QVERIFY(abre(&f));
    QTest::qWait(0);
    digita("m"); // the whole text was selected: replaced by the capital
    QCOMPARE(caixa(&f)->toPlainText(), QString("M"));
    caixa(&f)->clear();
    digita(" ");
    QCOMPARE(caixa(&f)->toPlainText(), QString()); // a space into the empty box is not entered
    // The refused space left the box empty, so this "a" still counts as its first letter and
    // becomes "A"; "tarde" after the line break stays in lower case.
    digita("aula de manhã");
    QTest::keyClick(caixa(&f), Qt::Key_Return);
    digita("tarde ");
    QCOMPARE(caixa(&f)->toPlainText(), QString("Aula de manhã\ntarde "));
    QTest::keyClick(caixa(&f), Qt::Key_Home, Qt::ControlModifier);
    digita("é");
    QCOMPARE(caixa(&f)->toPlainText(), QString("éAula de manhã\ntarde ")); // accented letters as typed
    f.close();
    // After the close, the field holds the edited text in place of "texto antigo".
    QCOMPARE(f.Observacoes, QString("éAula de manhã\ntarde "));
}

void TstObservacoes::teclasDeFuncao()
{
    TestContext t;
    FrmObservacoes f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QTest::keyClick(caixa(&f), Qt::Key_F12);
    QTest::keyClick(caixa(&f), Qt::Key_F3);
    QCOMPARE(t.nav->opened, (QStringList{"FrmImpressora", "FrmCalc"}));
    QVERIFY(f.isVisible());
}

void TstObservacoes::impressoraCanceladaNaoMuda()
{
    TestContext t;
    QPrinter &p = t.ctx.printer();
    // Set to landscape so that a return to a portrait default would show.
    p.setPageOrientation(QPageLayout::Landscape);
    const QString nome = p.printerName();
    bool viu = false;
    // Queued before exec(), which blocks: the timer fires inside the dialog's own loop, and the
    // reject there lets exec() return.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        viu = d && d->printer() == &t.ctx.printer();
        if (d)
            d->reject();
    });
    FrmImpressora form(t.ctx, nullptr);
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(viu);
    QCOMPARE(&t.ctx.printer(), &p);
    QCOMPARE(p.printerName(), nome);
    QCOMPARE(p.pageLayout().orientation(), QPageLayout::Landscape);
}

QTEST_MAIN(TstObservacoes)
#include "tst_observacoes.moc"
