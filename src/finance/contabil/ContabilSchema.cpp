// Tables of the accounting registers: entry descriptions, document types and the
// chart of accounts with its count of children per parent.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(contabilTables)
{
    // The type gives every bank and cash entry its sign: "C" adds, "D" subtracts.
    // The description is unique, as the register's own checks keep it.
    cat.addTable({QStringLiteral("Historico"),
                  {text("codigo", 3), text("descricao", 30), text("tipo", 1)},
                  {index("historico1", {"codigo"}, true), index("historico2", {"descricao"}, true)}});
    cat.addTable({QStringLiteral("TipoDocumento"),
                  {text("codigo", 3), text("descricao", 30)},
                  {index("TipoDocumento1", {"codigo"}, true), index("TipoDocumento2", {"descricao"}, true)}});
    // The chart of accounts as a tree: Pai is the parent's code (empty at the top),
    // Nivel the depth and Contabil the dotted number, both kept by the register.
    cat.addTable({QStringLiteral("PlanoConta"),
                  {text("Codigo", 4), text("Descricao", 40), text("Pai", 4), text("Tipo", 1), longint("Nivel"),
                   text("Contabil", 50)},
                  {index("PlanoConta1", {"Codigo"}, true), index("PlanoConta2", {"Pai"})}});
    // How many accounts of one depth share one parent: the width of every level's
    // part of the dotted numbers follows the biggest family of that level.
    cat.addView({QStringLiteral("FilhosPorConta"),
                 QStringLiteral("SELECT Nivel, Pai, COUNT(*) AS Filhos FROM PlanoConta GROUP BY Nivel, Pai"),
                 {}});
}

} // namespace kelmo
