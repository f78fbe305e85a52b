#pragma once
#include "registers/catalogo/Catalogos.h"
#include "ui/patterns/RegisterFormB.h"

namespace kelmo::catalogo {

// The register of a form name, and its lookup dialog (by the lookup's name).
CatalogoSpec registro(const QString &form);
LookupSpec pesquisa(const QString &nome);

} // namespace kelmo::catalogo
