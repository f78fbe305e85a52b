// Tables of the department and payment authoriser registers.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(pessoalTables)
{
    // The description is unique, as the register's own checks keep it.
    cat.addTable({QStringLiteral("Departamento"),
                  {text("codigo", 3), text("descricao", 25)},
                  {index("Departamento1", {"codigo"}, true), index("Departamento2", {"descricao"}, true)}});
    // No two authorisers share a name.
    cat.addTable({QStringLiteral("Autorizacao"),
                  {text("codigo", 3), text("nome", 30), text("codcargo", 3), text("desccargo", 25)},
                  {index("Autorizacao1", {"codigo"}, true), index("Autorizacao2", {"nome"}, true)}});
    // The job titles, as far as the authoriser register reads them.
    cat.addTable({QStringLiteral("Cargo"),
                  {text("Codigo", 3), text("Descricao", 25)},
                  {index("Cargo1", {"Codigo"}, true)}});
}

} // namespace kelmo
