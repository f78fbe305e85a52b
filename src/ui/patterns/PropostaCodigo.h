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

// No code proposed: the box left empty by a proposal that found none (the next code
// could not be read, or none is left; propoe with an empty code), or by a save that
// refused the empty box, waits for its code until its text changes. The code then
// proposed comes late: what the clerk typed elsewhere meanwhile is the record it is
// for. Entering such a box, or clicking into it, while it waits or shows the code
// proposed late untouched, starts nothing over: the screen stays as typed.
bool esperaCodigo(const QLineEdit *box);
// Whether the box shows, untouched, a code proposed late (or proposed again in its place).
bool propostaTardia(const QLineEdit *box);
// Whether an entry into the box, or a click, keeps the screen as typed: the box waits
// for its code or shows one proposed late.
inline bool mantemTela(const QLineEdit *box) { return esperaCodigo(box) || propostaTardia(box); }
// The entry into a code box whose entry otherwise starts over (the screen cleared,
// the next code proposed): a box that keeps the screen (mantemTela) is not started
// over, and true is returned; a waiting one takes the code `proposta` reads again
// (which says a failed read), selected.
bool entraSemRecomecar(QLineEdit *box, const std::function<QString()> &proposta);
// The empty box waits for its code; a box with text is left as it is.
void aguardaCodigo(QLineEdit *box);
// A refusal that puts the focus into `box`: a code box the form proposes codes into,
// left empty, waits for its code; any other box is left as it is.
void aguardaSeCodigo(QWidget *box);
// Enter in the empty box reads the next code again and proposes it: `leDeNovo` reads
// it, proposes it (propoe, an empty code when none is left) and says a failed read,
// returning false then. A failed read ends the Enter there, the focus staying in the
// box; otherwise the box's own Enter goes on, with the code proposed. Attached before
// the box's own Enter handlers.
void enterLeDeNovo(QLineEdit *box, std::function<bool()> leDeNovo);

// Puts the focus into the widget as an entry: when it holds the focus already (or
// its window is not active yet), its entry handlers (aoEntrar) run as for a new entry.
void focaEntrando(QWidget *w);

} // namespace kelmo
