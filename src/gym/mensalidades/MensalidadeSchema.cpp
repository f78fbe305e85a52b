// The monthly fees: one row per fee of a member. The overdue blocking of the
// start-up reads the unpaid fees past due through MensalidadeAberta.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(mensalidadeTables)
{
    // Nothing makes member and month unique: a member may hold several fees in one
    // month. MensalidadeAluno serves the fees of one member in due-date order.
    cat.addTable({QStringLiteral("Mensalidade"),
                  {text("Codigo", 6), text("Aluno", 6), date("Vencimento"), money("Valor"), yesno("Baixado"),
                   date("Pagamento"), text("Responsavel", 3), text("Usuario", 30)},
                  {index("Mensalidade1", {"Codigo"}, true), index("MensalidadeAberta", {"Baixado", "Vencimento", "Aluno"}),
                   index("MensalidadeAluno", {"Aluno", "Vencimento"})}});
}

} // namespace kelmo
