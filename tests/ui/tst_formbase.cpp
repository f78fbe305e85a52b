/*
 * Drives a small form built on FormBase through real Qt key, mouse and focus events and checks
 * what it does with them: key dispatch, closing, focus colours, hints, questions, centring and
 * controls that are deleted early. One TestContext serves the whole run; its navigator and message
 * double record what was opened or asked. Tests build their own forms from it, show them as the
 * active window and compare the records, the focus and the palettes. Much of the focus work is
 * deferred, so the event loop has to run between an action and its check.
 */
#include "support/TestContext.h"
#include "ui/patterns/ActionButtons.h"
#include "core/BusyCursor.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/FieldKit.h"
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Compared letter for letter with the status strip once the keyboard has been used on a mouse-only
// close button.
const QString kPorMouse = QStringLiteral("Por favor clique com o mouse ou Pressione <Esc>.");

// An entry box that notes every key that reaches it.
class Caixa : public QLineEdit {
public:
    // The log is the form's own list, held by reference, so keys noted here and lines a test adds
    // itself stand in one list in the order they happened.
    Caixa(QStringList &log, QWidget *parent) : QLineEdit(parent), log_(log) {}
protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Noted before QLineEdit acts on it, as the decimal key code: X gives "caixa 88", and
        // Ctrl+Return gives "caixa 16777220 ctrl". Other modifiers leave no mark.
        log_ << QStringLiteral("caixa %1%2").arg(e->key()).arg(e->modifiers() & Qt::ControlModifier ? " ctrl" : "");
        QLineEdit::keyPressEvent(e);
    }
private:
    QStringList &log_;
};

// A small form with the shared behaviours switched on as a register would.
class FrmTeste : public FormBase {
public:
    // Sizes are in twips, 15 to the pixel, so the form is 400 by 240 pixels. The controls are made
    // in the order the focus should travel, since Qt's default tab order is the order of creation:
    // TxtA, TxtB, CmdGravar, CmdFechar. Tests count on TxtA holding the focus first.
    explicit FrmTeste(AppContext &ctx) : FormBase(ctx, nullptr, "FrmTeste", "Teste")
    {
        setSizeTwips(6000, 3600);
        TxtA = new Caixa(log, this);
        TxtA->setObjectName("TxtA");
        place(TxtA, 120, 120, 2400, 315);
        TxtB = new QLineEdit(this);
        TxtB->setObjectName("TxtB");
        place(TxtB, 120, 600, 2400, 315);
        // Gets no hint below, and neither does TxtB: the hint test needs elements that leave the
        // last sentence standing.
        LblSem = new QLabel("Rótulo", this);
        place(LblSem, 3000, 120, 1500, 315);
        setMensagemGeometry(0, 2400, 6000, 255);
        CmdGravar = new QPushButton("&Gravar", this);
        CmdGravar->setObjectName("CmdGravar");
        place(CmdGravar, 120, 2800, 1200, 400);
        CmdFechar = new QPushButton("Fecha", this);
        CmdFechar->setObjectName("CmdFechar");
        place(CmdFechar, 4500, 2800, 1200, 400);
        // Counts clicks by mouse or keyboard alike, so a test can prove that Enter elsewhere did
        // not press the button.
        connect(CmdGravar, &QPushButton::clicked, this, [this] { ++gravou; });
        corFoco(TxtA);
        corFoco(TxtB);
        setDica(this, "Tela de teste.");
        setDica(TxtA, "Digite aqui o código.");
        setDica(CmdGravar, "Grava o registro contido nos campos.");
        setDica(CmdFechar, "Fecha a janela atual.");
    }
    using FormBase::corFoco;
    using FormBase::limpaCores;
    using FormBase::setCentreOffset;
    using FormBase::setCentreOnShow;
    using FormBase::setEnterMovesOn;
    using FormBase::setEscCloses;
    using FormBase::setKeyTiming;
    using FormBase::setPassFunctionKeys;
    using FormBase::setPassKeysWithModifiers;

    QStringList log;
    Caixa *TxtA;
    QLineEdit *TxtB;
    QLabel *LblSem;
    QPushButton *CmdGravar, *CmdFechar;
    int gravou = 0, fechamentos = 0;
    // Empty unless a test sets it; its bool is true on a press and false on a release.
    std::function<bool(QKeyEvent *, bool)> gancho;

protected:
    // The emptiness check comes first because calling an empty std::function throws. Returning
    // true takes the key for the form, so neither the dispatcher nor the box gets it.
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override { return gancho && gancho(ev, pressed); }
    void closeEvent(QCloseEvent *ev) override
    {
        // Lets a test tell a form that was really closed, and how many times, from one that is
        // merely hidden.
        ++fechamentos;
        FormBase::closeEvent(ev);
    }
};

// Gives false if the window is not active before Qt's time limit. Being active matters because
// focusWidget() and the focus events depend on it; the same call also brings back a form that
// another window has covered.
bool mostra(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Null when no widget of the program holds the keyboard focus.
QWidget *foco()
{
    return QApplication::focusWidget();
}

// Reads the Active colour group by name, so the result does not change with the window going to
// the background.
QColor fundo(QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Base); }
QColor texto(QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Text); }

} // namespace

// init() empties the records of the shared context before each test and each data row, but does
// not itself touch t->ctx. A test that changes the context has to bear in mind that later ones see
// the change.
class TstFormBase : public QObject {
    Q_OBJECT
    std::unique_ptr<TestContext> t;
private slots:
    void initTestCase() { t = std::make_unique<TestContext>(); }
    // The handlers in onOpen must go as well as the records: a test may leave one that refers to
    // its own local form, which is gone by the time the next test opens something.
    void init()
    {
        t->nav->opened.clear();
        t->nav->onOpen.clear();
        t->msgs->clear();
    }
    void cleanupTestCase() { t.reset(); }

    void functionKeysGoToTheDispatcher_data();
    void functionKeysGoToTheDispatcher();
    void functionKeyIsTheDispatchersAlone();
    void formHookSeesKeysFirst();
    void escClosesWhateverTheModifiers_data();
    void escClosesWhateverTheModifiers();
    void lookupsActOnKeyRelease();
    void enterMovesOnAndNeverPressesADefaultButton();
    void focusColoursAndSelectAll();
    void anotherWindowIsNotALeave();
    void windowComingBackIsNotAnEntry();
    void leaveCheckIsDeferredAfterTheColours();
    void hintsInTheStatusStrip();
    void closeButtonClosesOnMouseReleaseOnly();
    void closeButtonVariants();
    void pendingQuestion_data();
    void pendingQuestion();
    void centresOnFirstShow();
    void busyPointer();
    void actionButtonsSwitchAsAGroup();
    void boxesGoingAwayWhileTheFormIsOpen_data();
    void boxesGoingAwayWhileTheFormIsOpen();
    void aBoxEnteredTooEarlyIsNotEntered();
};

// An empty list in the last column means that nothing may open. Modifiers stop a function key
// unless withMods is set: Shift+F1 opens nothing, while Shift+F2 in the row with withMods opens
// FrmCalen.
void TstFormBase::functionKeysGoToTheDispatcher_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("withMods");
    QTest::addColumn<bool>("passKeys");
    QTest::addColumn<QStringList>("opened");
    // The modifiers travel as int to fit the column type and are cast back to
    // Qt::KeyboardModifiers where the key is sent.
    const int none = Qt::NoModifier;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << false << true << QStringList{"FrmAtalhos"};
    QTest::newRow("Shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << false << true << QStringList{};
    QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << false << true << QStringList{};
    QTest::newRow("Alt+F1") << int(Qt::Key_F1) << int(Qt::AltModifier) << false << true << QStringList{};
    QTest::newRow("F2") << int(Qt::Key_F2) << none << false << true << QStringList{"FrmCalen"};
    QTest::newRow("F3") << int(Qt::Key_F3) << none << false << true << QStringList{"FrmCalc"};
    QTest::newRow("F5") << int(Qt::Key_F5) << none << false << true << QStringList{"FrmPontoEntrada"};
    QTest::newRow("F12") << int(Qt::Key_F12) << none << false << true << QStringList{"FrmImpressora"};
    QTest::newRow("F6") << int(Qt::Key_F6) << none << false << true << QStringList{};
    QTest::newRow("letter") << int(Qt::Key_P) << none << false << true << QStringList{};
    QTest::newRow("Shift+F2, keys passed whatever the modifiers")
        << int(Qt::Key_F2) << int(Qt::ShiftModifier) << true << true << QStringList{"FrmCalen"};
    QTest::newRow("F1, form passes no keys") << int(Qt::Key_F1) << none << false << false << QStringList{};
}

void TstFormBase::functionKeysGoToTheDispatcher()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, withMods);
    QFETCH(bool, passKeys);
    QFETCH(QStringList, opened);
    FrmTeste f(t->ctx);
    f.setPassKeysWithModifiers(withMods);
    f.setPassFunctionKeys(passKeys);
    QVERIFY(mostra(f));
    // Makes sure that the first click really takes the way through a box inside the form.
    QCOMPARE(foco(), f.TxtA);
    QTest::keyClick(foco(), Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(t->nav->opened, opened);
    // Sent to the form itself (no propagation from a control) it acts the same, once.
    t->nav->opened.clear();
    // The list was emptied just before, so a key handled twice on this way would show as two
    // entries.
    QTest::keyClick(&f, Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(t->nav->opened, opened);
    // Holds for all rows: a function key, taken or not, leaves the form open.
    QVERIFY(f.isVisible());
}

void TstFormBase::functionKeyIsTheDispatchersAlone()
{
    FrmTeste f(t->ctx);
    // Writes to the same log as the box, so one comparison shows both that the dispatcher acted
    // and that the box got nothing.
    t->nav->onOpen["FrmCalen"] = [&] {
        f.log << "FrmCalen";
        return 0;
    };
    QVERIFY(mostra(f));
    QTest::keyClick(f.TxtA, Qt::Key_F2);
    // Taken by the dispatcher once: the box never sees it, nor do its parents.
    QCOMPARE(f.log, QStringList{"FrmCalen"});
    QCOMPARE(t->nav->opened, QStringList{"FrmCalen"});
    // A key that is not the dispatcher's still reaches the box.
    QTest::keyClick(f.TxtA, Qt::Key_F6);
    QCOMPARE(f.log, (QStringList{"FrmCalen", QString("caixa %1").arg(int(Qt::Key_F6))}));
    QCOMPARE(t->nav->opened, QStringList{"FrmCalen"});
}

void TstFormBase::formHookSeesKeysFirst()
{
    FrmTeste f(t->ctx);
    QList<std::pair<int, bool>> seen;
    // Notes both halves of a key click. F3 is claimed on press and release alike; for F1 it
    // returns false, and the key goes on to the dispatcher.
    f.gancho = [&](QKeyEvent *ev, bool pressed) {
        seen.append({ev->key(), pressed});
        return ev->key() == Qt::Key_F3; // the form takes F3 for itself
    };
    QVERIFY(mostra(f));
    QTest::keyClick(f.TxtA, Qt::Key_F3);
    QCOMPARE(t->nav->opened, QStringList{});
    QCOMPARE(f.log, QStringList{}); // consumed: the box never saw it
    // The hook is asked about the release too, even though it had already taken the press.
    QCOMPARE(seen, (QList<std::pair<int, bool>>{{Qt::Key_F3, true}, {Qt::Key_F3, false}}));
    QTest::keyClick(f.TxtA, Qt::Key_F1);
    QCOMPARE(t->nav->opened, QStringList{"FrmAtalhos"});
}

void TstFormBase::escClosesWhateverTheModifiers_data()
{
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("escCloses");
    QTest::newRow("Esc") << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Esc") << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Esc") << int(Qt::ControlModifier) << true;
    QTest::newRow("Esc on a form that keeps it") << int(Qt::NoModifier) << false;
}

void TstFormBase::escClosesWhateverTheModifiers()
{
    QFETCH(int, mods);
    QFETCH(bool, escCloses);
    FrmTeste f(t->ctx);
    f.setEscCloses(escCloses);
    QVERIFY(mostra(f));
    QTest::keyClick(foco(), Qt::Key_Escape, Qt::KeyboardModifiers(mods));
    // Visible exactly when the form is told to keep Esc, in which case the close count stays at 0
    // as well.
    QCOMPARE(f.isVisible(), !escCloses);
    QCOMPARE(f.fechamentos, escCloses ? 1 : 0); // through the form's close handling
    if (escCloses)
        QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(t->nav->opened, QStringList{});
}

void TstFormBase::lookupsActOnKeyRelease()
{
    FrmTeste f(t->ctx);
    // From here the press alone does nothing; the form acts when the key comes up, and only if it
    // saw that key go down.
    f.setKeyTiming(FormBase::KeyTiming::OnRelease);
    QVERIFY(mostra(f));
    QTest::keyPress(f.TxtA, Qt::Key_F1);
    QCOMPARE(t->nav->opened, QStringList{});
    QTest::keyRelease(f.TxtA, Qt::Key_F1);
    QCOMPARE(t->nav->opened, QStringList{"FrmAtalhos"});
    // A release whose press went to another window does nothing here.
    QTest::keyRelease(f.TxtA, Qt::Key_F3);
    QCOMPARE(t->nav->opened, QStringList{"FrmAtalhos"});
    QTest::keyPress(f.TxtA, Qt::Key_F2, Qt::ShiftModifier);
    // Waiting for the release does not loosen the rule on modifiers: Shift+F2 still opens nothing,
    // and the list keeps its single entry.
    QTest::keyRelease(f.TxtA, Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(t->nav->opened, QStringList{"FrmAtalhos"});
    QTest::keyPress(f.TxtA, Qt::Key_Escape);
    // Esc follows the same timing: the form is still there after the press and gone after the
    // release.
    QVERIFY(f.isVisible());
    QTest::keyRelease(f.TxtA, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

void TstFormBase::enterMovesOnAndNeverPressesADefaultButton()
{
    FrmTeste f(t->ctx);
    QVERIFY(mostra(f));
    f.CmdGravar->setDefault(true); // even a button made default is never pressed by Enter
    QTest::keyClick(f.TxtA, Qt::Key_Return);
    QCOMPARE(foco(), f.TxtB);
    // The keypad's key is Key_Enter, a different code from Key_Return, and has to move the focus
    // on in the same way.
    QTest::keyClick(f.TxtB, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(foco(), f.CmdGravar);
    QCOMPARE(f.gravou, 0);
    // Enter on a focused command button presses it.
    QTest::keyClick(f.CmdGravar, Qt::Key_Return);
    QCOMPARE(f.gravou, 1);
    QCOMPARE(foco(), f.CmdGravar);
    // Ctrl+Enter is the control's own.
    f.TxtA->setFocus();
    // Emptied so that the entry looked for below can come only from the Ctrl+Enter that follows.
    f.log.clear();
    QTest::keyClick(f.TxtA, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(foco(), f.TxtA);
    QVERIFY(f.log.contains(QString("caixa %1 ctrl").arg(int(Qt::Key_Return))));
    // Without moving on, Enter stays in the box and still presses nothing.
    f.setEnterMovesOn(false);
    QTest::keyClick(f.TxtA, Qt::Key_Return);
    QCOMPARE(foco(), f.TxtA);
    // Still 1 from the press on the focused button above; the default button added nothing.
    QCOMPARE(f.gravou, 1);
    QVERIFY(f.isVisible());
}

void TstFormBase::focusColoursAndSelectAll()
{
    FrmTeste f(t->ctx);
    f.TxtA->setText("abc");
    f.TxtB->setText("xyz");
    QVERIFY(mostra(f));
    // Lets the work put off by the focus change run, the selection among it, before anything is
    // compared.
    QCoreApplication::processEvents();
    QCOMPARE(foco(), f.TxtA);
    QCOMPARE(fundo(f.TxtA), QColor(0, 0, 128));
    QCOMPARE(texto(f.TxtA), QColor(255, 255, 255));
    QCOMPARE(f.TxtA->selectedText(), QString("abc"));
    QCOMPARE(fundo(f.TxtB), QColor(255, 255, 255));
    QCOMPARE(texto(f.TxtB), QColor(0, 0, 0));

    QTest::keyClick(f.TxtA, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(foco(), f.TxtB);
    QCOMPARE(fundo(f.TxtB), QColor(0, 0, 128));
    QCOMPARE(texto(f.TxtB), QColor(255, 255, 255));
    QCOMPARE(fundo(f.TxtA), QColor(255, 255, 255));
    QCOMPARE(texto(f.TxtA), QColor(0, 0, 0));
    QCOMPARE(f.TxtB->selectedText(), QString("xyz"));
    QTest::keyClick(f.TxtB, Qt::Key_Q);
    // The whole text was selected on entry, so the typed letter replaces "xyz" instead of being
    // added to it.
    QCOMPARE(f.TxtB->text(), QString("q"));

    // A mouse press into the box places the caret; the selection comes after it.
    QTest::mouseClick(f.TxtA, Qt::LeftButton, {}, QPoint(5, f.TxtA->height() / 2));
    QCoreApplication::processEvents();
    QCOMPARE(foco(), f.TxtA);
    QCOMPARE(f.TxtA->selectedText(), QString("abc"));
    QCOMPARE(fundo(f.TxtA), QColor(0, 0, 128));
    QCOMPARE(fundo(f.TxtB), QColor(255, 255, 255));

    // Resetting the colours leaves the focused box in its focus colours.
    f.limpaCores();
    QCOMPARE(fundo(f.TxtA), QColor(0, 0, 128));
    QCOMPARE(fundo(f.TxtB), QColor(255, 255, 255));

    // A box registered with a start and a length selects only that part.
    f.corFoco(f.TxtB, 1, 10);
    f.TxtB->setText("12345-678");
    QTest::keyClick(f.TxtA, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(f.TxtB->selectedText(), QString("2345-678"));
    QCOMPARE(f.TxtB->selectionStart(), 1);
}

void TstFormBase::anotherWindowIsNotALeave()
{
    FrmTeste f(t->ctx);
    int saidas = 0;
    aoSair(f.TxtA, [&] { ++saidas; });
    QVERIFY(mostra(f));
    // Typing leaves "q" with no selection and the caret at 1. A second entry would select the text
    // again, which is how the checks below would notice it.
    QTest::keyClick(f.TxtA, Qt::Key_Q);
    QCOMPARE(f.TxtA->text(), QString("q"));
    QWidget outra;
    outra.resize(100, 100);
    QVERIFY(mostra(outra));
    QCoreApplication::processEvents();
    // The box keeps its focus colours although the keyboard is now with the other window.
    QCOMPARE(fundo(f.TxtA), QColor(0, 0, 128));
    QVERIFY(mostra(f));
    QCoreApplication::processEvents();
    QCOMPARE(foco(), f.TxtA);
    QCOMPARE(f.TxtA->selectedText(), QString()); // not entered again
    QCOMPARE(f.TxtA->cursorPosition(), 1);
    QCOMPARE(saidas, 0);
}

void TstFormBase::windowComingBackIsNotAnEntry()
{
    FrmTeste f(t->ctx);
    int entradas = 0;
    aoEntrar(f.TxtB, [&] { ++entradas; });
    QVERIFY(mostra(f));
    f.TxtB->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(entradas, 1);
    // Sent by hand to isolate the reason: with ActiveWindowFocusReason the count stays at 1, while
    // the same event with TabFocusReason below raises it to 2.
    QFocusEvent volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(f.TxtB, &volta);
    QCoreApplication::processEvents();
    QCOMPARE(entradas, 1);
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f.TxtB, &entra);
    QCoreApplication::processEvents();
    QCOMPARE(entradas, 2);

    // The window back with the focus in the box the program put it into while
    // another window (a message box) was in front: that box is entered.
    int entradasA = 0;
    aoEntrar(f.TxtA, [&] { ++entradasA; });
    QWidget outra;
    outra.resize(100, 100);
    QVERIFY(mostra(outra));
    QCoreApplication::processEvents();
    // While the form is in the background this only settles which box will get the keyboard when
    // the form is active again, so nothing is entered yet. The entry is counted once the form
    // comes back with a different box focused than it had before.
    f.TxtA->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(entradasA, 0);
    QVERIFY(mostra(f));
    QCoreApplication::processEvents();
    QCOMPARE(foco(), f.TxtA);
    QCOMPARE(entradasA, 1);
    QCOMPARE(entradas, 2);
    QCOMPARE(fundo(f.TxtA), QColor(0, 0, 128));
    QCOMPARE(fundo(f.TxtB), QColor(255, 255, 255));
}

void TstFormBase::leaveCheckIsDeferredAfterTheColours()
{
    FrmTeste f(t->ctx);
    QList<QColor> coresNaSaida;
    QList<QWidget *> focoNaSaida;
    // Records the state at the moment the check runs, which shows what had already been done by
    // then.
    aoSair(f.TxtA, [&] {
        coresNaSaida << fundo(f.TxtA);
        focoNaSaida << foco();
    });
    QVERIFY(mostra(f));
    QTest::keyClick(f.TxtA, Qt::Key_Tab);
    QCOMPARE(coresNaSaida.size(), 0); // not inside the focus change
    QCoreApplication::processEvents();
    // The box is already back to white and the focus already in TxtB when the check runs, so a
    // leave check can read the new focus or move it.
    QCOMPARE(coresNaSaida, QList<QColor>{QColor(255, 255, 255)});
    QCOMPARE(focoNaSaida, QList<QWidget *>{f.TxtB});
    // Closed by Esc, the form runs no leave check.
    f.TxtA->setFocus();
    QCoreApplication::processEvents();
    // Drops the entry of the first leave, so whatever is found after Esc would come from the
    // closing.
    coresNaSaida.clear();
    QTest::keyClick(f.TxtA, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!f.isVisible());
    QCOMPARE(coresNaSaida.size(), 0);
}

void TstFormBase::hintsInTheStatusStrip()
{
    FrmTeste f(t->ctx);
    QVERIFY(mostra(f));
    QCOMPARE(f.mensagem()->text(), QString());
    QCOMPARE(f.mensagem()->palette().color(QPalette::Window), QColor(0, 0, 128));
    QCOMPARE(f.mensagem()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QVERIFY(f.mensagem()->font().bold());
    // Moves the mouse and returns the strip's text. A null point stands for the centre of the
    // widget, and since QPoint(0, 0) is null too, the top left corner cannot be asked for.
    auto over = [&](QWidget *w, QPoint p = QPoint()) {
        QTest::mouseMove(w, p.isNull() ? w->rect().center() : p);
        return f.mensagem()->text();
    };
    // A bare spot of the form: 5000 twips across and 1500 down lies right of the boxes, under the
    // label and above the strip.
    QCOMPARE(over(&f, QPoint(FormBase::tw(5000), FormBase::tw(1500))), QString("Tela de teste."));
    QCOMPARE(over(f.TxtA), QString("Digite aqui o código."));
    // Onto an element without a sentence: the last one stays.
    QCOMPARE(over(f.LblSem), QString("Digite aqui o código."));
    QCOMPARE(over(f.TxtB), QString("Digite aqui o código."));
    QCOMPARE(over(f.mensagem()), QString("Digite aqui o código."));
    QCOMPARE(over(f.CmdGravar), QString("Grava o registro contido nos campos."));
    QCOMPARE(over(f.CmdFechar), QString("Fecha a janela atual."));
    // A switched-off button passes the mouse to the form.
    f.CmdGravar->setEnabled(false);
    QCOMPARE(over(f.CmdGravar), QString("Tela de teste."));
}

void TstFormBase::closeButtonClosesOnMouseReleaseOnly()
{
    FrmTeste f(t->ctx);
    fechaSoComMouse(&f, f.CmdFechar);
    QVERIFY(mostra(f));
    f.CmdFechar->setFocus();
    QTest::keyClick(f.CmdFechar, Qt::Key_Space);
    QVERIFY(f.isVisible());
    QCOMPARE(f.mensagem()->text(), kPorMouse);
    // Emptied so that the check after Return cannot pass on the text left by Space.
    f.mensagem()->clear();
    QTest::keyClick(f.CmdFechar, Qt::Key_Return);
    QVERIFY(f.isVisible());
    QCOMPARE(f.mensagem()->text(), kPorMouse);
    // Pressed on it but released elsewhere, or with the right button: it stays.
    QTest::mousePress(f.CmdFechar, Qt::LeftButton);
    // The point is relative to the button, so this lets go above and to the left of it.
    QTest::mouseRelease(f.CmdFechar, Qt::LeftButton, {}, QPoint(-20, -20));
    QVERIFY(f.isVisible());
    QTest::mouseClick(f.CmdFechar, Qt::RightButton);
    QVERIFY(f.isVisible());
    QTest::mouseClick(f.CmdFechar, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    // Of all the tries above, only the last one reached the close handling.
    QCOMPARE(f.fechamentos, 1);
}

void TstFormBase::closeButtonVariants()
{
    FrmTeste f(t->ctx);
    // The looser pair of options: the right button closes as well, and a key press on the button
    // still does not close but leaves the strip empty.
    fechaSoComMouse(&f, f.CmdFechar, FechaBotao::Qualquer, FechaTeclado::Nada);
    QVERIFY(mostra(f));
    f.CmdFechar->setFocus();
    QTest::keyClick(f.CmdFechar, Qt::Key_Space);
    QVERIFY(f.isVisible());
    QCOMPARE(f.mensagem()->text(), QString());
    QTest::mouseClick(f.CmdFechar, Qt::RightButton);
    QVERIFY(!f.isVisible());
}

void TstFormBase::pendingQuestion_data()
{
    // The raw number the message double gives back. Only 6 counts as yes; 7 and 2 both come out as
    // false.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Sim") << 6 << true;
    QTest::newRow("Não") << 7 << false;
    QTest::newRow("closed otherwise") << 2 << false;
}

void TstFormBase::pendingQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, yes);
    FrmTeste f(t->ctx);
    const QString q = "Atenção!!! Este estado não está cadastrado. Deseja cadastrar?";
    t->ctx.st.MsgTitulo = "Academia";
    // The answer has to be in place before the question is asked, because the call returns with
    // it.
    t->msgs->answer(answer);
    QCOMPARE(f.perguntaPendente(q), yes);
    QCOMPARE(t->msgs->shown.size(), 1);
    QCOMPARE(t->msgs->lastText(), q);
    QCOMPARE(t->msgs->lastStyle(), 36);
    QCOMPARE(t->msgs->shown.last().title, QString("Academia"));
    QCOMPARE(t->msgs->beeps, 1);
    QCOMPARE(t->ctx.st.MsgBotoes, 36);
    // The state keeps the raw answer, so a 2 can still be told from a 7 there although the method
    // returned false for both.
    QCOMPARE(t->ctx.st.MsgResposta, answer);
    // The question can also stand in MsgTexto already.
    t->ctx.st.MsgTexto = q;
    t->msgs->answer(answer);
    QCOMPARE(f.perguntaPendente(), yes);
    QCOMPARE(t->msgs->lastText(), q);
}

void TstFormBase::centresOnFirstShow()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    auto centro = [&](QWidget &w, int dy = 0) {
        const QSize fs = w.frameGeometry().size();
        // Uses the whole screen and the window with its frame. On a 1920 by 1080 screen a frame of
        // 400 by 240 goes to (760, 420); with dy at -14 it goes to (760, 406).
        return QPoint(s.x() + (s.width() - fs.width()) / 2, s.y() + (s.height() - fs.height()) / 2 + dy);
    };
    {
        FrmTeste f(t->ctx);
        QVERIFY(mostra(f));
        QCOMPARE(f.pos(), centro(f));
        // Only the first show centres.
        f.hide();
        f.move(11, 13);
        QVERIFY(mostra(f));
        QCOMPARE(f.pos(), QPoint(11, 13));
    }
    {
        FrmTeste f(t->ctx);
        // Given in twips: -210 / 15 is the 14 pixels upwards expected below.
        f.setCentreOffset(-210);
        QVERIFY(mostra(f));
        QCOMPARE(f.pos(), centro(f, -14));
    }
    {
        FrmTeste f(t->ctx);
        f.setCentreOnShow(false);
        f.move(7, 9);
        QVERIFY(mostra(f));
        QCOMPARE(f.pos(), QPoint(7, 9));
    }
    {
        FrmTeste f(t->ctx);
        f.move(7, 9);
        f.setWindowState(Qt::WindowMinimized);
        // Shown without mostra(), which waits for an active window, something a minimised one is
        // not expected to become. The position set before must survive the show.
        f.show();
        QCoreApplication::processEvents();
        QCOMPARE(f.pos(), QPoint(7, 9));
    }
}

void TstFormBase::busyPointer()
{
    // The checks below depend on starting with no override pointer, as Qt keeps these on a stack
    // for the whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        BusyCursor a(t->ctx);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // An inner guard that ends must leave the outer one's pointer in place.
            BusyCursor b(t->ctx);
        }
        QVERIFY(QGuiApplication::overrideCursor());
        // A form coming up puts the arrow back although the guard still lives.
        FrmTeste f(t->ctx);
        QVERIFY(mostra(f));
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            // A new guard works normally after the form has put the arrow back, and its end does
            // not bring back the outer guard's hourglass.
            BusyCursor c(t->ctx);
            QVERIFY(QGuiApplication::overrideCursor());
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        // The outer guard, ending later, does not take away a pointer set since.
        QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    }
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Takes off the cross set by the test itself, so the rest starts with the plain pointer again.
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
    // The arrow with the hourglass, for listings and reports.
    {
        BusyCursor d(t->ctx, Ponteiro::Forma::SetaAmpulheta);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
    // A context without a screen's pointer shows nothing.
    auto tela = std::move(t->ctx.ponteiro);
    {
        BusyCursor e(t->ctx);
        QVERIFY(!QGuiApplication::overrideCursor());
        // Asking for the default pointer on such a context, with a guard alive, must be harmless
        // too.
        ponteiroPadrao(t->ctx);
    }
    // The context is shared with the tests that follow, which need its pointer back.
    t->ctx.ponteiro = std::move(tela);
}

void TstFormBase::actionButtonsSwitchAsAGroup()
{
    enum class Modo { Vazio, Novo, Existente, CidadeConfirmada };
    QWidget w;
    QPushButton g("&Gravar", &w), a("&Alterar", &w), e("&Excluir", &w), l("&Limpar", &w);
    // The flags of each state follow the order of the button list, so {1, 0, 0, 1} switches on g
    // and l and leaves a and e off. Adding a button means adding a flag in the same place in each
    // row.
    ActionButtons<Modo> botoes({&g, &a, &e, &l}, {{Modo::Vazio, {0, 0, 0, 0}},
                                                  {Modo::Novo, {1, 0, 0, 1}},
                                                  {Modo::Existente, {0, 1, 1, 1}},
                                                  {Modo::CidadeConfirmada, {0, 0, 0, 1}}});
    auto on = [&] { return QList<bool>{g.isEnabled(), a.isEnabled(), e.isEnabled(), l.isEnabled()}; };
    botoes.set(Modo::Novo);
    QCOMPARE(on(), (QList<bool>{true, false, false, true}));
    botoes.set(Modo::Existente);
    QCOMPARE(on(), (QList<bool>{false, true, true, true}));
    QCOMPARE(botoes.state(), Modo::Existente);
    botoes.set(Modo::CidadeConfirmada);
    QCOMPARE(on(), (QList<bool>{false, false, false, true}));
    botoes.set(Modo::Vazio);
    QCOMPARE(on(), (QList<bool>{false, false, false, false}));
}

void TstFormBase::boxesGoingAwayWhileTheFormIsOpen_data()
{
    QTest::addColumn<bool>("later");
    QTest::addColumn<bool>("focused");
    QTest::newRow("deleted at once") << false << false;
    QTest::newRow("deleted at once, holding the focus") << false << true;
    QTest::newRow("deleted later") << true << false;
    QTest::newRow("deleted later, holding the focus") << true << true;
}

// A frame of boxes with key, entry and leave handlers, focus colours and hints, made
// and taken off while the form stays open: their last events (their destruction
// among them) pass the form's key preview and find no handler that is gone.
void TstFormBase::boxesGoingAwayWhileTheFormIsOpen()
{
    QFETCH(bool, later);
    QFETCH(bool, focused);
    FrmTeste f(t->ctx);
    QVERIFY(mostra(f));
    QStringList ran;
    // Repeated because a new box may be given the address of one deleted in the round before;
    // anything still kept for the old box would then be met by the new one.
    for (int round = 0; round < 3; ++round) {
        auto *grp = new QFrame(&f);
        grp->setGeometry(200, 40, 160, 60);
        for (int i = 0; i < 2; ++i) {
            auto *box = new QLineEdit(grp);
            box->setGeometry(0, i * 27, 160, 21);
            f.corFoco(box);
            f.setDica(box, "Uma caixa que sai.");
            aoEnter(box, [&ran] { ran << "enter"; });
            aoEntrar(box, [&ran] { ran << "entra"; });
            aoSair(box, [&ran] { ran << "sai"; });
            aoClicar(box, [&ran] { ran << "clica"; });
        }
        grp->show();
        auto *box = grp->findChild<QLineEdit *>();
        box->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(ran.contains("enter"));
        if (!focused)
            f.TxtA->setFocus();
        // Lets a pending leave check run while its box still exists. With focused set, the box
        // goes away holding the focus instead.
        QCoreApplication::processEvents();
        if (later)
            grp->deleteLater();
        else
            delete grp;
        QCoreApplication::processEvents();
        // processEvents() does not by itself guarantee that objects marked with deleteLater() are
        // destroyed, so their deletion is forced here, inside the round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The form goes on with its own boxes.
    f.TxtA->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(f.TxtA->hasFocus());
    f.log.clear();
    QTest::keyClick(f.TxtA, Qt::Key_X);
    // Exactly one entry, 88 being the code of Key_X: the key reached the box once, and the boxes
    // that went away did not disturb its way there.
    QCOMPARE(f.log, QStringList{"caixa 88"});
    QCOMPARE(fundo(f.TxtA), QColor(0, 0, 128));
}

// A box entered before the box it waits for sends the focus there and is not
// entered: neither its further entering rules nor its leave check (which here moves
// the focus on, wherever the user was going) run and take the focus away again.
// Once the box it waits for is filled, the box is entered and left as any other.
void TstFormBase::aBoxEnteredTooEarlyIsNotEntered()
{
    FrmTeste f(t->ctx);
    QStringList ran;
    // TxtB is the box that waits and TxtA the one that must be filled first.
    exigePreenchido(f.TxtB, f.TxtA);
    aoEntrar(f.TxtB, [&] { ran << "entra"; });
    // Moves the focus on purpose: had this run after the refused entry, the focus would end on
    // CmdGravar and not on TxtA.
    aoSair(f.TxtB, [&] {
        ran << "sai";
        f.CmdGravar->setFocus();
    });
    QVERIFY(mostra(f));
    const auto laco = [] {
        // One deferred step can post another, such as an entry that sends the focus elsewhere, so
        // a single pass may not be enough to settle.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    };
    // Filling TxtB itself makes no difference; what counts is that TxtA is empty.
    f.TxtB->setText("x");
    f.CmdFechar->setFocus();
    laco();
    f.TxtB->setFocus();
    laco();
    QCOMPARE(foco(), f.TxtA);
    QCOMPARE(ran, QStringList());
    QCOMPARE(fundo(f.TxtB), QColor(255, 255, 255));

    // Filled, the box it waits for lets it be entered; leaving it runs its check.
    QTest::keyClick(f.TxtA, Qt::Key_Q);
    f.TxtB->setFocus();
    laco();
    QCOMPARE(foco(), f.TxtB);
    QCOMPARE(ran, QStringList{"entra"});
    f.TxtA->setFocus();
    laco();
    QCOMPARE(ran, (QStringList{"entra", "sai"}));
    // TxtA got the focus first, then the deferred leave check of TxtB moved it on to the button.
    QCOMPARE(foco(), f.CmdGravar);

    // The same with a rule of its own for what the box waits for.
    ran.clear();
    // The rule returns true while the entry must be refused. TxtA still holds the "q" typed above,
    // so the focus is sent to CmdFechar, and TxtA, never entered, runs no leave check either.
    exigePreenchido(f.TxtA, f.CmdFechar, [&f] { return f.TxtA->text() == "q"; });
    aoSair(f.TxtA, [&] { ran << "sai A"; });
    f.TxtA->setFocus();
    laco();
    QCOMPARE(foco(), f.CmdFechar);
    QCOMPARE(ran, QStringList());
}

// Creates the QApplication that the widgets need and runs the private slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstFormBase)
#include "tst_formbase.moc"
