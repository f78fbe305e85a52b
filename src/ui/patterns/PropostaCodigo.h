#pragma once
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace kelmo {

// The code box of a form that proposes the next free code.

// A code the form proposes itself: written as escreve does, and marked as the
// form's own proposal until the user edits the box or the program writes it again.
void propoe(QLineEdit *box, const QString &codigo);
// Whether the box still shows the code the form proposed, untouched.
bool propostaIntocada(const QLineEdit *box);
// A proposal untouched is worked out again (`proposta`) and written in its place,
// so that a code another workstation took meanwhile is never taken for a code the
// user asked for; true when it was. A code the user typed is left.
bool renovaProposta(QLineEdit *box, const std::function<QString()> &proposta);

// Puts the focus into the widget as an entry: when it holds the focus already (or
// its window is not active yet), its entry handlers (aoEntrar) run as for a new entry.
void focaEntrando(QWidget *w);

} // namespace kelmo
