// Tables of the physical assessments: one header per member and assessment date,
// one row per body measure taken.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(avaliacaoTables)
{
    // Codigo is kept for other programs; this one never writes it.
    cat.addTable({QStringLiteral("Antropometria"),
                  {text("Aluno", 6), date("Data"), date("Revisao"), text("Instrutor", 4), longint("Codigo")},
                  {index("Antropometria1", {"Aluno", "Data"}, true)}});
    // The value keeps four decimals exactly.
    cat.addTable({QStringLiteral("AntropometriaItens"),
                  {text("Aluno", 6), date("Data"), text("Medida", 3), money("Valor")},
                  {index("AntropometriaItens1", {"Aluno", "Data", "Medida"}, true)}});
}

} // namespace kelmo
