// The training programme's header table, as far as the members' programme rotation
// reads it (the member, its code and its letter). The programme sheet adds its
// exercises table and its own procedures.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(programaTables)
{
    cat.addTable({QStringLiteral("Programa"),
                  {text("Codigo", 6), text("Aluno", 6), text("Sequencia", 1), date("Data"), date("Revisao"),
                   text("Instrutor", 4), text("Plano", 3), text("InterSerie", 10), text("InterAparelho", 10),
                   text("Observacao", 60)},
                  {index("Programa1", {"Codigo"}, true),
                   // The rotation reads one member's programmes in letter order at every entrance.
                   index("ProgramaAluno", {"Aluno", "Sequencia", "Codigo"})}});
}

} // namespace kelmo
