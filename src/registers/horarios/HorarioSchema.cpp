// Tables of the access timetables: the timetable and its weekday time bands.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(horarioTables)
{
    // Repeated names are allowed: Horario2 is not unique.
    cat.addTable({QStringLiteral("Horario"),
                  {text("Codigo", 6), text("Nome", 50)},
                  {index("Horario1", {"Codigo"}, true), index("Horario2", {"Nome"})}});
    // One row per band, numbered 1..n within its timetable.
    cat.addTable({QStringLiteral("HorarioItens"),
                  {text("Codigo", 6), integer("Item"), timeOfDay("HoraMin"), timeOfDay("HoraMax"), yesno("DOM"),
                   yesno("SEG"), yesno("TER"), yesno("QUA"), yesno("QUI"), yesno("SEX"), yesno("SAB")},
                  {index("HorarioItens1", {"Codigo", "Item"}, true)}});
}

} // namespace kelmo
