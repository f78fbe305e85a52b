#pragma once
#include <QString>

class QLineEdit;

namespace kelmo::pagar {

// The keys and the changes of the payables screens' amount boxes.

// A key that types nothing, or a control key (Backspace and the like).
bool teclaDeControle(const QString &tecla);
// The key `tecla` typed into the amount box `caixa`: digits, and one decimal comma
// typed with the point or the comma. True when the key is taken (the comma inserted,
// or the key dropped); false lets it through.
bool trataTeclaDeValor(QLineEdit *caixa, const QString &tecla);
// A text that is no amount being typed empties the box.
void apagaSeNaoValor(QLineEdit *caixa);

} // namespace kelmo::pagar
