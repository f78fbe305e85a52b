#pragma once
#include "data/Value.h"
#include <QString>

namespace kelmo {

// A money amount in Portuguese words, as a receipt or cheque spells it out
// ("Um mil, um reais e dez centavos"). The amount is a number or a text in the
// regional notation (1.234,56); `moeda` adds "real"/"reais". Empty text for
// anything that is not a number, for 0 or less, above 9.999.999,99, and for a
// positive amount too small to make a centavo.
QString EscreveExtenso(const Value &valor, bool moeda = true);

} // namespace kelmo
