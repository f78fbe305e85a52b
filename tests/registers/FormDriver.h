#pragma once
// Helpers that open a register or lookup by name and drive it as a user would.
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

// Builds the form of that name on the test context and shows it, active.
template <typename T = RegisterForm>
std::unique_ptr<T> abreForm(TestContext &t, const QString &nome)
{
    const FormFactory *f = FormRegistry::instance().find(nome);
    if (!f)
        return nullptr;
    std::unique_ptr<T> w(qobject_cast<T *>((*f)(t.ctx, nullptr)));
    if (!w)
        return nullptr;
    w->show();
    QApplication::setActiveWindow(w.get());
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    QCoreApplication::processEvents();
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

// Types text into the focused box, accented letters included.
inline void digita(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

inline void enter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Focus into a box as the user does (tab or click), with the deferred checks run.
inline void foca(QWidget *w)
{
    w->setFocus();
    QCoreApplication::processEvents();
}

// Clicks a button as the user does with the mouse: the focus moves to it first.
inline void clica(QAbstractButton *b)
{
    b->setFocus();
    QCoreApplication::processEvents();
    b->click();
    QCoreApplication::processEvents();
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
