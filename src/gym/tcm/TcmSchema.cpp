// Tables of the maximum-load tests: one header per member and test date, one row
// per piece of equipment of a test.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(tcmTables)
{
    // Codigo (a test number) is kept for the reports of other programs; this one
    // never writes it.
    cat.addTable({QStringLiteral("TCM"),
                  {text("Aluno", 6), date("Data"), date("Revisao"), text("Instrutor", 4), longint("Codigo")},
                  {index("TCM1", {"Aluno", "Data"}, true)}});
    // The three loads are whole numbers stored as amounts; Null when not given.
    cat.addTable({QStringLiteral("TCMItens"),
                  {text("Aluno", 6), date("Data"), text("Aparelho", 3), money("Repeticao"), money("Carga"),
                   money("CargaMax")},
                  {index("TCMItens1", {"Aluno", "Data", "Aparelho"}, true)}});
}

} // namespace kelmo
