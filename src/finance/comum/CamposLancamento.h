#pragma once
#include <QString>
#include <functional>

class QLineEdit;
class QToolButton;
class QWidget;

namespace kelmo {

// Boxes and buttons that the money screens with a numbered record (the cash book's
// entries, the receipts) wire alike.

// The number box starting over: entering it with the focus clears the screen
// (`limpaAoEntrar`), writes the next number `proximo` hands back, puts the form back to
// waiting (`aguarda`) and selects the number; a click puts the form back to waiting and
// clears the screen (`limpaAoClicar`), so that Enter then proposes the number. A box
// waiting for its number, or showing one proposed late (mantemTela), is entered and
// clicked with the screen kept (entraSemRecomecar).
void ligaRecomecoDoNumero(QLineEdit *numero, std::function<void()> limpaAoEntrar,
                          std::function<QString()> proximo, std::function<void()> aguarda,
                          std::function<void()> limpaAoClicar);

// The amount box: typed within the box's limit (the amount written back may hold more,
// its points), a point typed becomes the decimal comma and anything but a number empties the
// box. Enter in the empty box writes "0,00"; otherwise the amount is written formatted
// (`formata`) and, unless it is zero, the focus goes on to `proximo`. Leaving a filled box
// writes it formatted too.
void ligaCaixaValor(QLineEdit *valor, QWidget *proximo, std::function<void()> formata);

// The print button of the form's row of buttons, captioned `texto`: Enter presses it
// while it is enabled; a press runs `aoPressionar`.
QToolButton *botaoImprimir(QWidget *form, const QString &texto, std::function<void()> aoPressionar);

} // namespace kelmo
