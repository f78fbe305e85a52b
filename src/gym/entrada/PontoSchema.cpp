// The instructors' time clock: one row per shift, opened by the entry punch and
// closed (or removed) by the next one.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(pontoTables)
{
    cat.addTable({QStringLiteral("Ponto"),
                  {text("Instrutor", 4), date("Data"), timeOfDay("HoraEntrada"), timeOfDay("HoraSaida")},
                  // The open shift of an instructor, and the report's period.
                  {index("Ponto1", {"Instrutor", "Data", "HoraEntrada"}), index("Ponto2", {"Data", "Instrutor"})}});
}

} // namespace kelmo
