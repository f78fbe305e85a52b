#pragma once
// Drives forms as a user would: opens them (any window, or a register or lookup by
// name), types, presses Enter, moves the focus and clicks.
#include "support/TestContext.h"
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"
#include "ui/patterns/RegisterForm.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace kelmo::test {

// What the program's event loop does between two user actions: the events waiting
// are run and the objects left for deletion (deleteLater) go, with their last events.
inline void rodaLaco()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Shows a window and makes it the active one, with the events of its opening run
// (also brings a window back after another one closed). False when it never became
// active: callers QVERIFY it.
[[nodiscard]] inline bool abre(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    if (!QTest::qWaitForWindowActive(w))
        return false;
    rodaLaco();
    return true;
}

// Builds the form of that name on the test context and shows it, active.
template <typename T = RegisterForm>
std::unique_ptr<T> abreForm(TestContext &t, const QString &nome)
{
    const FormFactory *f = FormRegistry::instance().find(nome);
    if (!f)
        return nullptr;
    std::unique_ptr<T> w(qobject_cast<T *>((*f)(t.ctx, nullptr)));
    if (!w || !abre(w.get()))
        return nullptr;
    return w;
}

inline QLineEdit *caixa(QWidget *form, const char *nome)
{
    return form->findChild<QLineEdit *>(QString::fromLatin1(nome));
}

inline QLabel *rotulo(QWidget *form, const char *nome)
{
    return form->findChild<QLabel *>(QString::fromLatin1(nome));
}

inline QToolButton *botao(QWidget *form, const char *nome)
{
    return form->findChild<QToolButton *>(QString::fromLatin1(nome));
}

// Grava, Altera, Exclui, Limpa as "1" (on) or "0" (off).
inline QString botoes(RegisterForm *f)
{
    QString s;
    for (QToolButton *b : {f->CmdGravar, f->CmdAlterar, f->CmdExcluir, f->CmdLimpar})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}

// Types text into a box, accented letters included (QTest names no key for them).
inline void digita(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Types text into whatever has the focus.
inline void digita(const QString &texto)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the focus");
    digita(w, texto);
}

inline void enter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
    rodaLaco();
}

// A key pressed where the focus is, as the user presses it (shortcuts included),
// with the event loop run after it.
inline void pressiona(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the focus");
    QTest::keyClick(w, key, mods);
    rodaLaco();
}

// Alt and a button's access key, as the user presses them where the focus is: the
// button takes the focus, shows itself pressed and clicks when that ends, the event
// loop running meanwhile as in the program. False when the button never clicked.
[[nodiscard]] inline bool atalho(QAbstractButton *b, Qt::Key key)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return false;
    bool clicou = false;
    const auto c = QObject::connect(b, &QAbstractButton::clicked, [&clicou] { clicou = true; });
    QTest::keyClick(w, key, Qt::AltModifier);
    (void)QTest::qWaitFor([&clicou] { return clicou; });
    QObject::disconnect(c);
    rodaLaco();
    return clicou;
}

// Focus into a box as the user does (tab or click), with the deferred checks run.
inline void foca(QWidget *w)
{
    w->setFocus();
    rodaLaco();
}

// A mouse click into a box as the user makes it: the press (the box takes the focus)
// and the release are apart.
inline void clicaNaCaixa(QWidget *box)
{
    QTest::mousePress(box, Qt::LeftButton);
    rodaLaco();
    QTest::mouseRelease(box, Qt::LeftButton);
    rodaLaco();
}

// Clicks a button as the user does with the mouse: the focus moves to it first.
inline void clica(QAbstractButton *b)
{
    b->setFocus();
    rodaLaco();
    b->click();
    rodaLaco();
}

inline void respostas(TestContext &t, std::initializer_list<int> r)
{
    for (int a : r)
        t.msgs->answer(a);
}

// Clicks Grava or Altera (switched on first, as the checks sit behind them) and
// checks the empty-field warning: its text, style 64 with one beep, and the focus
// in the named box. The caller tests QTest::currentTestFailed() afterwards.
inline void confereCampoVazio(TestContext &t, RegisterForm *f, bool grava, const QString &texto, const char *foco)
{
    QToolButton *b = grava ? f->CmdGravar : f->CmdAlterar;
    b->setEnabled(true);
    t.msgs->answer(Resp::Ok);
    b->click();
    QCOMPARE(t.msgs->lastText(), texto);
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->beeps, 1);
    QVERIFY(caixa(f, foco)->hasFocus());
}

} // namespace kelmo::test
