/*
 * Pushes an override cursor for each busy period and pops it when that period's mark comes back.
 */
#include "ui/PonteiroTela.h"
#include <QCursor>
#include <QGuiApplication>

namespace kelmo {

namespace {
bool temTela() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }
}

unsigned PonteiroTela::ocupa(Forma forma)
{
    if (temTela())
        QGuiApplication::setOverrideCursor(QCursor(forma == Forma::SetaAmpulheta ? Qt::BusyCursor : Qt::WaitCursor));
    return geracao_;
}

void PonteiroTela::solta(unsigned marca)
{
    // An older mark's cursor went with the reset; popping now could take a newer period's.
    if (marca == geracao_ && temTela())
        QGuiApplication::restoreOverrideCursor();
}

void PonteiroTela::padrao()
{
    ++geracao_;
    // Overrides nest: a single restore would only uncover the one beneath.
    while (temTela() && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace kelmo
