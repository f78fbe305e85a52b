// The received cheques chosen for a settlement or for the payment of a title. Each
// workstation keeps its own choice: its rows carry the workstation's name, and a
// choice kept when the settlement screen closes comes back there at its next opening.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(baixaChequeTables)
{
    // A copy of the cheque's fields at the moment it was chosen. cheque3: a cheque
    // stands once in a workstation's choice; Cheque4: the order of the list, by due
    // date, then by the cheque's key.
    cat.addTable({QStringLiteral("ChequeSelecionado"),
                  {text("Estacao", 255), text("codigo", 3), text("descbanco", 15), text("Agencia", 10),
                   text("DescAgencia", 25), text("conta", 15), text("cheque", 8), text("correntista", 50),
                   date("processamento"), money("valor"), date("vencimento")},
                  {index("cheque3", {"Estacao", "codigo", "Agencia", "conta", "cheque"}, true),
                   index("Cheque4", {"Estacao", "vencimento", "codigo", "Agencia", "conta", "cheque"})}});
}

} // namespace kelmo
