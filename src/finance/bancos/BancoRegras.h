#pragma once
#include "core/CadastroSimples.h"

namespace kelmo::bancos {

// Banks: a three-digit number typed by the user, a unique name and an abbreviation.
const CadastroSimples &bancos();
// A bank number as every form seeks and stores it: a number zero-filled to three
// digits ("7" -> "007"); an empty text stays empty.
QString numeroBanco(const QString &digitado);
// The bank of a number (zero-filled first), by index Banco1.
DbResult<std::optional<Row>> buscaBanco(AppContext &ctx, const QString &numero);

} // namespace kelmo::bancos
