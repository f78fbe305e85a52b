// Tables of the received cheques and their destination places, and the two tables
// of other programs that the cheque screens only read: the customers (their names
// complete the cheque's client) and the receivable notes.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(chequesTables)
{
    // One row per received cheque. Its key is bank, agency, account and number; an
    // account's cheques lie together (cheque2), in the order they were registered.
    cat.addTable({QStringLiteral("ChequeC"),
                  {text("codigocliente", 6), text("cliente", 60), text("codigo", 3), text("descbanco", 15),
                   text("Agencia", 10), text("DescAgencia", 25), text("conta", 15), text("cheque", 8),
                   text("correntista", 50), yesno("cgc"), yesno("cpf"), text("cgccpf", 18), date("processamento"),
                   money("valor"), date("vencimento"), text("baixado", 1), memo("observacao"), date("Pagamento"),
                   text("Destino", 80), text("BaixaCP", 20)},
                  {index("cheque3", {"codigo", "Agencia", "conta", "cheque"}, true),
                   index("cheque2", {"codigo", "Agencia", "conta"})}});
    // The places a settled cheque goes to: a generated three-digit code and a unique name.
    cat.addTable({QStringLiteral("LocalEC"),
                  {text("codigo", 3), text("descricao", 40)},
                  {index("Local1", {"codigo"}, true), index("Local2", {"descricao"}, true)}});
    // Written by other programs only.
    cat.addTable({QStringLiteral("Clientes"),
                  {text("Codigo", 6), text("Nome", 60)},
                  {index("Clientes1", {"Codigo"}), index("Clientes2", {"Nome"})}});
    cat.addTable({QStringLiteral("Nota"),
                  {text("Codigo", 6), text("Cliente", 6), text("CodigoVenda", 6), date("Processamento"),
                   date("Vencimento"), money("Valor"), money("Juros"), money("ValorPago"), text("Baixado", 1)},
                  {index("Nota1", {"Codigo"}), index("Nota2", {"Cliente", "Vencimento", "Codigo"})}});
}

} // namespace kelmo
