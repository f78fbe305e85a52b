// Tables of the company bank accounts and of their entries.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(contasTables)
{
    // A bank account is its bank, its agency and its number, the last two as typed.
    // The register writes the limits, the opening balances and the final-balance
    // choice; the postings move the running balances (book balance with its credit
    // and debit totals, reconciled balance). ContaCorrente2 is the order of the
    // account lookups: one agency's accounts by holder.
    cat.addTable({QStringLiteral("ContaCorrente"),
                  {text("codigo", 3), text("descbanco", 15), text("agencia", 10), text("descagencia", 25),
                   text("conta", 15), text("correntista", 40), money("limitec"), money("limitet"),
                   money("saldoinicial"), money("saldoatual"), money("saldocinicial"), money("saldocatual"),
                   money("totalcredito"), money("totaldebito"), yesno("balancofinal")},
                  {index("ContaCorrente3", {"codigo", "agencia", "conta"}, true),
                   index("ContaCorrente2", {"codigo", "agencia", "correntista", "conta"})}});
    // One row per statement line of an account. The entry carries no sign: the type
    // of its history makes it a credit or a debit. The descriptions are copies of
    // the registers' texts at the moment of writing; controle tells where the entry
    // came from ("" typed or posted directly, "99999" a cheque, else a payable).
    // Lancamento6 answers whether an account has any entry.
    cat.addTable({QStringLiteral("LancContaCorrente"),
                  {text("banco", 3), text("descbanco", 15), text("agencia", 10), text("descagencia", 25),
                   text("conta", 15), text("descconta", 40), text("historico", 3), text("deschistorico", 30),
                   text("documento", 10), date("data"), date("processamento"), money("valor"), text("empresa", 3),
                   text("descempresa", 25), text("grupo", 4), text("descgrupo", 40), text("tipogrupo", 1),
                   memo("observacao"), text("conciliacao", 1), date("dataconciliacao"), text("controle", 5)},
                  {index("Lancamento6", {"banco", "agencia", "conta"})}});
}

} // namespace kelmo
