// The box of several lines: one paragraph that wraps, no line breaks, the maximum
// length kept whichever way the text comes in, and the field behaviours of a
// one-line box.
#include "support/FormDriver.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// What a paste or a drop hands the box.
struct CaixaAberta : CaixaLinhas {
    using CaixaLinhas::insertFromMimeData;
};
} // namespace

class TstCaixaLinhas : public QObject {
    Q_OBJECT
private slots:
    // Typing: Enter and Shift+Enter break no line, Tab leaves the box, a full box
    // takes no more characters (a replaced selection may still be typed over).
    void digitacao()
    {
        QWidget janela;
        auto *nota = new CaixaLinhas(&janela);
        auto *depois = new QLineEdit(&janela);
        nota->setMaxLength(5);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        nota->setFocus();
        QTest::keyClicks(nota, "ab");
        QTest::keyClick(nota, Qt::Key_Return);
        QTest::keyClick(nota, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(nota, Qt::Key_Enter);
        QTest::keyClicks(nota, "cdefg");
        QCOMPARE(nota->text(), QString("abcde"));
        nota->setCursorPosition(1);
        QTest::keyClick(nota, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(nota, "X");
        QCOMPARE(nota->text(), QString("aXcde"));
        QTest::keyClick(nota, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), depois);
        QCOMPARE(nota->text(), QString("aXcde"));
    }

    // Pasted and dropped text: what typing cannot enter (line breaks, tabs, NUL) is
    // dropped, the box's key rules apply, the text stops at the maximum length, and
    // the box announces one change.
    void colagem_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("depois");
        QTest::newRow("line breaks and tabs") << "" << "pago\r\nem\tdia" << "pagoemdia";
        QTest::newRow("leading blanks") << "" << "   nota" << "nota";
        QTest::newRow("cut at the maximum") << "abc" << "defghijklm" << "abcdefghij";
        QTest::newRow("a full box") << "abcdefghij" << "x" << "abcdefghij";
        QTest::newRow("only control characters") << "a" << QString("\n\t") + QChar(0) << "a";
    }
    void colagem()
    {
        QFETCH(QString, antes);
        QFETCH(QString, colado);
        QFETCH(QString, depois);
        for (int via = 0; via < 3; ++via) {
            CaixaAberta nota;
            nota.setMaxLength(10);
            semBrancoInicial(&nota);
            nota.setText(antes);
            nota.moveCursor(QTextCursor::End);
            QStringList mudancas;
            aoMudar(&nota, [&](const QString &t) { mudancas << t; });
            if (via == 0) {
                QApplication::clipboard()->setText(colado);
                QTest::keyClick(&nota, Qt::Key_V, Qt::ControlModifier);
            } else if (via == 1) {
                cola(&nota, colado);
            } else {
                QMimeData dados;
                dados.setText(colado);
                nota.insertFromMimeData(&dados);
            }
            QCOMPARE(nota.text(), depois);
            QCOMPARE(mudancas, depois == antes ? QStringList() : QStringList{depois});
        }
    }

    // Written by the program: the handlers see it as such, the caret stands at the
    // start, writing the same text again announces nothing.
    void escritaDoPrograma()
    {
        CaixaLinhas nota;
        QList<bool> doPrograma;
        aoMudar(&nota, [&](const QString &) { doPrograma << kelmo::escritaDoPrograma(&nota); });
        escreve(&nota, "uma nota");
        escreve(&nota, "uma nota");
        QCOMPARE(doPrograma, QList<bool>{true});
        QCOMPARE(nota.cursorPosition(), 0);
        QTest::keyClicks(&nota, "x");
        QCOMPARE(doPrograma, (QList<bool>{true, false}));
    }

    // A long note wraps in the box's width and scrolls up and down, never sideways.
    void quebraNaLargura()
    {
        CaixaLinhas nota;
        nota.setFixedSize(200, nota.alturaPara(3));
        nota.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nota));
        nota.setText(QString("palavra ").repeated(25).trimmed());
        QCOMPARE(nota.document()->blockCount(), 1);
        QVERIFY(nota.document()->firstBlock().layout()->lineCount() > 3);
        QVERIFY(nota.verticalScrollBar()->maximum() > 0);
        QVERIFY(!nota.horizontalScrollBar()->isVisible());
        QVERIFY(nota.verticalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TstCaixaLinhas)
#include "tst_caixalinhas.moc"
