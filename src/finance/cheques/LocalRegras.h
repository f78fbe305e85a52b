#pragma once
#include "core/CadastroSimples.h"

namespace kelmo::cheques {

// The destination places of settled cheques: a generated three-digit code (Local1)
// and a unique name (Local2).
const CadastroSimples &locais();
// A line of the place lookup: the name left-aligned in 40 characters, " - ", the code.
QString linhaLocal(const QString &descricao, const QString &codigo);
// What the lookup hands back of a line, or of a text typed in its edit line: the
// first 40 characters without the blanks around them.
QString localDaLinha(const QString &linha);

} // namespace kelmo::cheques
