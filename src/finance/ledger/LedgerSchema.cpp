// What the bank ledger adds to the tables of the bank accounts, and the counter of
// the document numbers the system makes.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(ledgerTables)
{
    // The entries themselves are declared with the bank accounts; the catalogue adds
    // these indexes to that declaration, whichever of the two registers first (the
    // columns named here are the ones the indexes need, of the same types).
    // Lancamento2 is the identity of an entry: one account, one history, one
    // document number name at most one entry, so two workstations cannot store it
    // twice. Lancamento1 lists one account's entries of one history by due date,
    // the document number breaking ties (the five keys make it a total order).
    // `controle` holds the empty text for an entry typed on the entry screen or made
    // by a direct posting: the column is plain nullable text, which takes "".
    cat.addTable({QStringLiteral("LancContaCorrente"),
                  {text("banco", 3), text("agencia", 10), text("conta", 15), text("historico", 3),
                   text("documento", 10), date("data")},
                  {index("Lancamento1", {"banco", "agencia", "conta", "historico", "data", "documento"}),
                   index("Lancamento2", {"banco", "agencia", "conta", "historico", "documento"}, true)}});
    // One row per document-number value ever issued, six digits with leading zeros;
    // rows are added, never changed or deleted. The unique key makes two
    // workstations that draw at the same moment take different values.
    cat.addTable({QStringLiteral("GeraCodigo"), {text("codigo", 6)}, {index("geracodigo1", {"codigo"}, true)}});
}

} // namespace kelmo
