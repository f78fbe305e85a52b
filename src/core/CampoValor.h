#pragma once
#include "data/Value.h"
#include <QString>

namespace kelmo {

// How the text of a form's box is shown from its stored column and stored back
// into it. Widget-free, so that the rules and the tests use it without a screen.
struct Conversao {
    enum class Tipo {
        Texto,    // the text as it is; Null shows as ""
        Aparado,  // stored without the blanks at both ends
        Codigo,   // shown with the zero mask of `parametro` digits ("0000"); stored as typed
        Mascara,  // shown as FormataMascara of kind `parametro`; stored exactly as shown
        Data,     // shown "dd/mm/yyyy" ("__/__/____" for Null); stored as a date, Null when not given
        Dinheiro, // shown "##,##0.00"; stored as an amount, Null when the text holds none
        Inteiro,  // shown as the number; stored as a whole number, Null when the text holds none
        SimNao,   // a check box: shown "1" for Yes and "0" otherwise (Null included); stored as Yes/No
    };
    Tipo tipo = Tipo::Texto;
    int parametro = 0;
};

// The text a box shows for a stored value.
QString paraTela(const Conversao &c, const Value &valor);
// The value stored for the text a box shows.
Value paraTabela(const Conversao &c, const QString &texto);

// The text of an amount box once it is left: the amount its text holds in the
// regional notation, "##,##0.00" for Dinheiro and "##,##0" for Inteiro (a decimal
// part rounded); "" when the text holds no number. Other conversions keep the text.
QString formataAoSair(const Conversao &c, const QString &texto);

} // namespace kelmo
