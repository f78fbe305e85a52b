// Text entered into a box is kept composed (NFC): a letter followed by a combining
// accent, typed key by key, pasted or committed by an input method, ends as the
// accented letter, within the box's limit and through its key rules.
#include "support/FormDriver.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The last three kinds are the plain boxes with a key rule added. That is why the test's closing
// step types one more letter into Linha and Linhas alone.
enum class Tipo { Linha, Linhas, Maiusculas, Limitada, LinhasLimitada };
enum class Via { Teclas, Cola, CtrlV, MetodoDeEntrada };

// The box of the row, on the window.
QWidget *cria(Tipo c, QWidget *janela)
{
    // The case picks the widget class and the ifs inside add the rule, so Linha leaves the default
    // branch as a bare QLineEdit. The box is a child of the window, which deletes it.
    switch (c) {
    case Tipo::Linhas:
    case Tipo::LinhasLimitada: {
        auto *b = new CaixaLinhas(janela);
        if (c == Tipo::LinhasLimitada)
            limitaDigitacao(b, 4);
        return b;
    }
    default: {
        auto *b = new QLineEdit(janela);
        if (c == Tipo::Maiusculas)
            maiusculasAoDigitar(b);
        // Four is the length of "Depó" once composed, while the same word with a separate accent
        // has five characters. The limit therefore tells whether composed or raw text is counted.
        if (c == Tipo::Limitada)
            limitaDigitacao(b, 4);
        return b;
    }
    }
}

QString texto(QWidget *box)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        return e->text();
    // The cast holds because cria makes a QLineEdit or a CaixaLinhas and nothing else; a third
    // class there needs a branch here, in escreveNoFim and in entra.
    return static_cast<CaixaLinhas *>(box)->text();
}

void escreveNoFim(QWidget *box, const QString &t)
{
    if (auto *e = qobject_cast<QLineEdit *>(box)) {
        escreve(e, t);
        // The caret has to stand behind the text without selecting it: after "Depo" the accent
        // must meet the o, and a selection would be replaced.
        e->end(false);
    } else {
        auto *l = static_cast<CaixaLinhas *>(box);
        escreve(l, t);
        l->setCursorPosition(int(t.size()));
    }
}

void entra(QWidget *box, Via via, const QString &t)
{
    switch (via) {
    case Via::Teclas:
        digita(box, t); // one key for each character, a combining accent too
        break;
    case Via::Cola:
        if (auto *e = qobject_cast<QLineEdit *>(box))
            cola(e, t);
        else
            cola(static_cast<CaixaLinhas *>(box), t);
        break;
    case Via::CtrlV:
        // The clipboard is filled before the key, since the paste reads it while the key is
        // handled.
        QApplication::clipboard()->setText(t);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Via::MetodoDeEntrada: {
        QInputMethodEvent ev;
        // A commit hands over the whole string in one event with no key press, so composing tied
        // to keys alone would miss it.
        ev.setCommitString(t);
        QApplication::sendEvent(box, &ev);
        break;
    }
    }
}

} // namespace

// addColumn and QFETCH carry the enum in a QVariant, which needs this declaration, and the macro
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Tipo)
Q_DECLARE_METATYPE(Via)

class TstComposicao : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row and handles events still queued from the row before.
    void init() { QApplication::processEvents(); }
    void composto_data();
    void composto();
};

void TstComposicao::composto_data()
{
    QTest::addColumn<Tipo>("caixa");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("depois");
    const QString deposito = QString::fromUtf8("Depo\u0301sito Central");
    const struct {
        const char *nome;
        Tipo caixa;
    } caixas[] = {{"uma linha", Tipo::Linha}, {"varias linhas", Tipo::Linhas}};
    for (const auto &c : caixas) {
        QTest::addRow("%s, palavra", c.nome) << c.caixa << QString() << deposito << QString::fromUtf8("Depósito Central");
        QTest::addRow("%s, acento apos o texto", c.nome)
            << c.caixa << QString("Depo") << QString::fromUtf8("\u0301") << QString::fromUtf8("Depó");
        // The marks arrive one after the other: a with U+0323 makes U+1EA1, which with U+0302
        // makes U+1EAD. The o then shows that typing goes on behind the composed letter.
        QTest::addRow("%s, dois acentos", c.nome)
            << c.caixa << QString() << QString::fromUtf8("a\u0323\u0302o") << QString::fromUtf8("\u1EADo");
        // No composed form of 1 with an acute accent exists, so both characters must stay; the
        // mark may not be dropped.
        QTest::addRow("%s, sem composicao", c.nome)
            << c.caixa << QString("1") << QString::fromUtf8("\u0301") << QString::fromUtf8("1\u0301");
    }
    QTest::newRow("maiusculas") << Tipo::Maiusculas << QString() << QString::fromUtf8("depo\u0301sito c\u0327")
                                << QString::fromUtf8("DEPÓSITO Ç");
    QTest::newRow("limite que cabe composto") << Tipo::Limitada << QString() << QString::fromUtf8("Depo\u0301")
                                              << QString::fromUtf8("Depó");
    // The box already holds its four characters, yet the accent must be let in, because it changes
    // the o and adds no length.
    QTest::newRow("limite cheio, o acento compoe") << Tipo::Limitada << QString("Depo") << QString::fromUtf8("\u0301")
                                                   << QString::fromUtf8("Depó");
    // "Depó" fills the limit and the remaining "sito" is turned away.
    QTest::newRow("varias linhas, limite") << Tipo::LinhasLimitada << QString() << QString::fromUtf8("Depo\u0301sito")
                                           << QString::fromUtf8("Depó");
}

// Each row through every way in, on a form and on a plain window: the same
// composed text, and the caret where typing goes on.
void TstComposicao::composto()
{
    QFETCH(Tipo, caixa);
    QFETCH(QString, antes);
    QFETCH(QString, entrada);
    QFETCH(QString, depois);
    // Both loops run inside one data row, eight passes in all, each with a new context, window and
    // box so that nothing carries over.
    for (bool formulario : {true, false})
        for (Via via : {Via::Teclas, Via::Cola, Via::CtrlV, Via::MetodoDeEntrada}) {
            // Tells the passes apart in a failure message: "solta via 2" is the plain window with
            // Ctrl+V.
            const QString onde = QString("%1 via %2").arg(formulario ? "form" : "solta").arg(int(via));
            // Declared before the window, so that it outlives the form built on t.ctx.
            TestContext t;
            std::unique_ptr<QWidget> janela;
            if (formulario)
                janela = std::make_unique<FormBase>(t.ctx, nullptr, QStringLiteral("FrmTeste"));
            else
                janela = std::make_unique<QWidget>();
            janela->resize(400, 100);
            QWidget *box = cria(caixa, janela.get());
            QVERIFY(abre(janela.get()));
            foca(box);
            escreveNoFim(box, antes);
            entra(box, via, entrada);
            QVERIFY2(texto(box) == depois, qPrintable(onde + ": " + texto(box)));
            // The x shows where the caret was left: one place short, "Depó" would become "Depxó".
            // The other kinds would refuse the letter at the limit or turn it into a capital.
            if (caixa == Tipo::Linha || caixa == Tipo::Linhas) {
                digita(box, "x");
                QVERIFY2(texto(box) == depois + "x", qPrintable(onde + ": " + texto(box)));
            }
        }
}

QTEST_MAIN(TstComposicao)
#include "tst_composicao.moc"
