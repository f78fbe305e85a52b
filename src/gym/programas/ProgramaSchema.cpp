// The training programmes: the header table (member, letter, dates, instructor,
// plan, rest intervals, notes) and its exercises, one row per piece of equipment.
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
    // Series, repetitions and load are whole numbers kept as amounts, Null when blank.
    cat.addTable({QStringLiteral("ProgramaItens"),
                  {text("Codigo", 6), text("Aparelho", 3), money("Serie"), money("Repeticao"), money("Carga"),
                   text("Tempo", 10), text("Observacao", 20), integer("Item")},
                  {index("ProgramaItens1", {"Codigo", "Aparelho"}, true)}});
    // The default company heads the programme ticket with its address and phone.
    cat.addTable({QStringLiteral("Empresa"),
                  {text("endereco", 50), text("cidade", 45), text("uf", 2), text("telefone", 14)},
                  {}});
}

} // namespace kelmo
