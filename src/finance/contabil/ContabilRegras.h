#pragma once
#include "core/CadastroSimples.h"

namespace kelmo::contabil {

// Entry descriptions: a three-digit code, a unique description and the type
// ("C" credit, "D" debit) that gives every bank and cash entry its sign.
const CadastroSimples &historicos();
// Document types of payables: a generated three-digit code and a unique description.
const CadastroSimples &tiposDocumento();
// Whether a text is a valid entry-description type.
bool tipoValido(const QString &tipo);

} // namespace kelmo::contabil
