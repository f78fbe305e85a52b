#include "ui/patterns/BusyCursor.h"
#include <QCursor>
#include <QGuiApplication>

namespace kelmo {

namespace {
// Counts the resets to the arrow; a guard restores only within its own period.
unsigned geracaoPonteiro = 0;
// Rules run in programs without a screen too (the tests of the rules).
bool temTela() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }
}

BusyCursor::BusyCursor() : geracao_(geracaoPonteiro)
{
    if (temTela())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    if (geracao_ == geracaoPonteiro && temTela())
        QGuiApplication::restoreOverrideCursor();
}

void ponteiroPadrao()
{
    ++geracaoPonteiro;
    while (temTela() && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace kelmo
