/*
 * Turns Qt keys into the numeric codes the forms use and opens the form bound to a function key; a
 * code from codigoTecla can be tested with temAtalho and passed as text to ExecutaAtalho, and 0
 * matches no shortcut in either.
 */
#include "core/Atalhos.h"
#include "core/AppContext.h"
#include <Qt>

namespace kelmo {

void ExecutaAtalho(AppContext &ctx, const QString &codigoTecla)
{
    // Text that is empty or not a number becomes 0 and falls to the default, so nothing opens; "
    // 115 " is trimmed and opens the F4 form.
    switch (codigoTecla.trimmed().toInt()) {
    case Tecla::F1: ctx.nav().showModal(QStringLiteral("FrmAtalhos")); break;
    case Tecla::F2: ctx.nav().showModal(QStringLiteral("FrmCalen")); break;
    case Tecla::F3: ctx.nav().showModal(QStringLiteral("FrmCalc")); break;
    case Tecla::F4:
        if (!ctx.nav().isVisible(QStringLiteral("ConsultaAluno")))
            ctx.nav().showModal(QStringLiteral("ConsultaAluno"));
        break;
    case Tecla::F5: ctx.nav().showModal(QStringLiteral("FrmPontoEntrada")); break;
    case Tecla::F12: ctx.nav().showModal(QStringLiteral("FrmImpressora")); break;
    default: break;
    }
}

bool temAtalho(int codigoTecla)
{
    // Must list the same keys as the switch in ExecutaAtalho: a key added to only one of them is
    // either not announced or does nothing.
    switch (codigoTecla) {
    case Tecla::F1: case Tecla::F2: case Tecla::F3: case Tecla::F4: case Tecla::F5: case Tecla::F12: return true;
    default: return false;
    }
}

int codigoTecla(int qtKey)
{
    // Qt numbers F1 to F24 consecutively, so the offset carries over: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default:
        // Qt's values for these keys are their ASCII codes, capitals for letters, so Key_A is
        // already 65.
        if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
            return qtKey;
        return 0;
    }
}

} // namespace kelmo
