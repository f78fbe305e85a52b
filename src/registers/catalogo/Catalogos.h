#pragma once
#include "ui/patterns/RegisterFormB.h"

namespace kelmo::catalogo {

// The catalogue registers (equipment, objectives, classifications, plans,
// categories, body measures, job titles), each one entry of a table.

// The register forms, by name (FrmAparelho, ...).
QStringList formularios();
// The register of that name, and its lookup dialog (by the lookup's name).
CatalogoSpec registro(const QString &form);
LookupSpec pesquisa(const QString &nome);
// The rules of the catalogue of a table (Aparelho, Cargo, ...).
const CadastroCatalogo &cadastro(const QString &tabela);

} // namespace kelmo::catalogo
