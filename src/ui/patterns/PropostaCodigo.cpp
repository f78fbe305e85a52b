// The code box's entry and Enter when its code could not be proposed: the code read
// again, the screen kept.
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/FieldKit.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace kelmo {

bool entraSemRecomecar(QLineEdit *box, const std::function<QString()> &proposta)
{
    if (!mantemTela(box))
        return false;
    if (esperaCodigo(box)) {
        propoe(box, proposta());
        if (box->hasFocus())
            box->selectAll();
    }
    return true;
}

void enterLeDeNovo(QLineEdit *box, std::function<bool()> leDeNovo)
{
    aoTeclar(box, [box, leDeNovo = std::move(leDeNovo)](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        if ((ev->modifiers() & Qt::ControlModifier) || !box->text().isEmpty())
            return false;
        return !leDeNovo();
    });
}

} // namespace kelmo
