// Attendance: one row per recorded visit, written only when a programme ticket is
// printed or attempted for the visit.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(frequenciaTables)
{
    cat.addTable({QStringLiteral("Frequencia"),
                  {text("Aluno", 6), datetime("Data"), yesno("PorLiberacao"), text("Usuario", 30)},
                  // The member's latest visit, and the entrance terminal's check of the band.
                  {index("FrequenciaAluno", {"Aluno", "Data"})}});
}

} // namespace kelmo
