#pragma once
#include "ui/patterns/FiltroCadastro.h"

namespace kelmo {

// The company record as the finance reports filter by it: three-digit codes, the
// short name shown.
inline constexpr CadastroFiltro CadastroEmpresa{"Empresa",         3, "Empresa", "Codigo", "abreviacao",
                                                "PesquisaEmpresa", &AppState::CodEmpresa};

} // namespace kelmo
