#pragma once
#include <QString>

namespace kelmo {

// Whether a CPF (11 digits) or CNPJ (14 digits) carries correct modulus-11 check
// digits. Punctuation and mask prompts are skipped; 12 or 13 digits are judged by
// the first 11 as a CPF, more than 14 by the first 14 as a CNPJ. Fewer than 11
// digits, or all digits equal, give false.
bool ValidaCpfCnpj(const QString &numero);

} // namespace kelmo
