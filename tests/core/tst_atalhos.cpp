/*
 * Exercises the shortcut box with simulated key presses and checks which tool the recording
 * navigator was asked to open. Each test builds its own TestContext and a fresh box, so no opened
 * tool or visible window carries over to the next. The box is shown before keys are sent, because
 * the tests judge it by whether it is still visible afterwards as well as by the list of opened
 * tools.
 */
#include "support/TestContext.h"
#include "sistema/FrmAtalhos.h"
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

class TstAtalhos : public QObject {
    Q_OBJECT
private slots:
    void listsTheKeys();
    void eachKeyClosesTheBoxThenOpensItsTool_data();
    void eachKeyClosesTheBoxThenOpensItsTool();
    void f4DoesNothingWhileTheBrowserIsOpen();
    void otherKeysDoNothing();
    void escCloses();
    void sitsInTheLowerRightCorner();
};

void TstAtalhos::listsTheKeys()
{
    TestContext t;
    FrmAtalhos f(t.ctx, nullptr);
    // Position in this list is the label's number: 0 to 4 are descriptions and 5 to 9 the keys.
    // The two halves run in different orders, so the pairs are checked by height below.
    const QStringList textos = {"Calendário", "Calculadora", "Consulta Aluno", "Ponto Entrada", "Impressoras",
                                "F5", "F4", "F3", "F2", "F12"};
    for (int i = 0; i < 10; ++i) {
        auto *l = f.findChild<QLabel *>(QStringLiteral("LblDesc_%1").arg(i));
        QVERIFY(l);
        QCOMPARE(l->text(), textos[i]);
    }
    // Each key stands on the line of its description.
    auto linha = [&](int i) { return f.findChild<QLabel *>(QStringLiteral("LblDesc_%1").arg(i))->y(); };
    QCOMPARE(linha(8), linha(0)); // F2 - Calendário
    QCOMPARE(linha(5), linha(3)); // F5 - Ponto Entrada
    QCOMPARE(linha(9), linha(4)); // F12 - Impressoras
    // At 15 twips to the pixel, 120 / 15 = 8 and 600 / 15 = 40.
    QCOMPARE(f.findChild<QLabel *>("LblDesc_9")->x(), 8);  // 120 twips
    QCOMPARE(f.findChild<QLabel *>("LblDesc_4")->x(), 40); // 600 twips
}

void TstAtalhos::eachKeyClosesTheBoxThenOpensItsTool_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("ferramenta");
    QTest::newRow("F2") << int(Qt::Key_F2) << "FrmCalen";
    QTest::newRow("F3") << int(Qt::Key_F3) << "FrmCalc";
    QTest::newRow("F4") << int(Qt::Key_F4) << "ConsultaAluno";
    QTest::newRow("F5") << int(Qt::Key_F5) << "FrmPontoEntrada";
    QTest::newRow("F12") << int(Qt::Key_F12) << "FrmImpressora";
}

void TstAtalhos::eachKeyClosesTheBoxThenOpensItsTool()
{
    QFETCH(int, tecla);
    QFETCH(QString, ferramenta);
    TestContext t;
    FrmAtalhos f(t.ctx, nullptr);
    f.show();
    // Starts as true so that the test fails if the handler below never runs.
    bool boxAberta = true;
    // Samples the box at the moment the tool opens; checking only after the key click could not
    // tell which came first.
    t.nav->onOpen[ferramenta] = [&] { boxAberta = f.isVisible(); return 0; };
    QTest::keyClick(&f, Qt::Key(tecla));
    QCOMPARE(t.nav->opened, QStringList{ferramenta});
    QVERIFY(!boxAberta); // the tool never stands above the box
    QVERIFY(!f.isVisible());
}

void TstAtalhos::f4DoesNothingWhileTheBrowserIsOpen()
{
    TestContext t;
    // The navigator must report the browser as visible before the key is pressed. F4 then opens
    // nothing, yet the box still closes.
    t.nav->visible << "ConsultaAluno";
    FrmAtalhos f(t.ctx, nullptr);
    f.show();
    QTest::keyClick(&f, Qt::Key_F4);
    QVERIFY(t.nav->opened.isEmpty());
    QVERIFY(!f.isVisible());
}

void TstAtalhos::otherKeysDoNothing()
{
    TestContext t;
    FrmAtalhos f(t.ctx, nullptr);
    f.show();
    // Unlike F4 with the browser open, these keys must leave the box on screen too.
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F6, Qt::Key_F9, Qt::Key_F11, Qt::Key_A, Qt::Key_Return})
        QTest::keyClick(&f, k);
    QVERIFY(t.nav->opened.isEmpty());
    QVERIFY(f.isVisible());
}

void TstAtalhos::escCloses()
{
    TestContext t;
    FrmAtalhos f(t.ctx, nullptr);
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QVERIFY(t.nav->opened.isEmpty());
}

void TstAtalhos::sitsInTheLowerRightCorner()
{
    TestContext t;
    FrmAtalhos f(t.ctx, nullptr);
    f.show();
    const QRect s = f.screen()->geometry();
    // QRect::right() is left + width - 1, so both sides add 1 to compare true edges; 210 / 15 = 14
    // pixels.
    QCOMPARE(f.frameGeometry().right() + 1, s.right() + 1 - 14);   // 210 twips from the right
    // 880 / 15 = 58.67, rounded to 59 pixels.
    QCOMPARE(f.frameGeometry().bottom() + 1, s.bottom() + 1 - 59); // 880 twips from the bottom
}

QTEST_MAIN(TstAtalhos)
#include "tst_atalhos.moc"
