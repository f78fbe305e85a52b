// Tables of the department and payment authoriser registers.
#include "data/Database.h"
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(pessoalTables)
{
    // The description is unique, as the register's own checks keep it.
    cat.addTable({QStringLiteral("Departamento"),
                  {text("codigo", 3), text("descricao", 25)},
                  {index("Departamento1", {"codigo"}, true), index("Departamento2", {"descricao"}, true)}});
    // No two authorisers share a name. The completion of a typed name seeks the
    // folded key of the names, in name order by the key, then the name.
    cat.addTable({QStringLiteral("Autorizacao"),
                  {text("codigo", 3), text("nome", 30), text("codcargo", 3), text("desccargo", 25),
                   foldedKey("ChaveNome", "nome")},
                  {index("Autorizacao1", {"codigo"}, true), index("Autorizacao2", {"nome"}, true),
                   index("AutorizacaoChave", {"ChaveNome", "nome"})}});
    // The job titles, as far as the authoriser register reads them.
    cat.addTable({QStringLiteral("Cargo"),
                  {text("Codigo", 3), text("Descricao", 25)},
                  {index("Cargo1", {"Codigo"}, true)}});
    // Authorisers stored before their search key existed.
    cat.addMigration({4, QStringLiteral("search key of authorisers"),
                      [](Database &db) { return fillSearchKeys(db, QStringLiteral("Autorizacao")); }});
}

} // namespace kelmo
