#pragma once
#include "core/CadastroSimples.h"

namespace kelmo::pessoal {

// Departments: a generated three-digit code and a unique description.
const CadastroSimples &departamentos();
// Payment authorisers: a generated three-digit code, a unique name and a job title
// (its code and the description shown when it was entered).
const CadastroSimples &autorizadores();
// The job title of a code (index Cargo1).
DbResult<std::optional<Row>> buscaCargo(AppContext &ctx, const QString &codigo);

} // namespace kelmo::pessoal
