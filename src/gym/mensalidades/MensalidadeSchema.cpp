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
    // What the fee receipt prints of the default company, beside its code and names.
    cat.addTable({QStringLiteral("Empresa"),
                  {text("endereco", 50), text("cidade", 45), text("uf", 2), text("telefone", 14), text("cgc", 18)},
                  {}});
    // Each member who came, with the moment of the last attendance (a member who
    // never came has no row). Not the index of the same name on Aluno: a view of its
    // own. The days since then are counted by the fee report against the program's
    // today.
    cat.addView({QStringLiteral("AlunoSituacao"),
                 QStringLiteral("SELECT Aluno, MAX(Data) AS UltimaFrequencia FROM Frequencia GROUP BY Aluno"),
                 {}});
}

} // namespace kelmo
