// Tables of the cash book and of the daily cash statement: the cash entries, the
// note of a day's closing, and the sales and receivables tables that the statement
// reads and nothing in this program writes (they exist, empty, with the fields the
// statement reads and an index on each date it selects by).
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(caixaTables)
{
    // One row per cash entry, numbered "000000"; the sense of an entry is the type
    // of its entry description. The copies of the authoriser's name and of the
    // description are taken when the entry is stored.
    cat.addTable({QStringLiteral("LancCaixa"),
                  {text("codigo", 6), money("valor"), date("processamento"), text("responsavel", 3),
                   text("descresponsavel", 30), text("historico", 3), text("deschistorico", 30),
                   text("observacoes", 80)},
                  {index("LancCaixa1", {"codigo"}, true), index("LancCaixa2", {"processamento"})}});
    // The note of a day's cash closing: one row per day.
    cat.addTable({QStringLiteral("FechamentoCaixa"),
                  {date("Data"), memo("Observacao")},
                  {index("FechamentoCaixa1", {"Data"}, true)}});

    // Read only.
    cat.addTable({QStringLiteral("Venda"),
                  {text("Codigo", 6), text("Pedido", 10), text("Cliente", 6), date("Data"), money("Total"),
                   money("Valor1"), yesno("Dinheiro1")},
                  {index("Venda1", {"Codigo"}), index("Venda2", {"Data"})}});
    cat.addTable({QStringLiteral("Clientes"),
                  {text("Codigo", 6), text("Fantasia", 50)},
                  {index("Clientes1", {"Codigo"})}});
    cat.addTable({QStringLiteral("Nota"),
                  {text("Codigo", 6), text("CodigoVenda", 6), money("ValorPago"), money("Juros"), integer("QParcela")},
                  {index("Nota1", {"Codigo"})}});
    cat.addTable({QStringLiteral("NotaBaixa"),
                  {text("Codigo", 6), text("Cliente", 6), date("Processamento"), money("Valor"), money("Dinheiro"),
                   money("Cheque"), money("Cartao"), money("Deposito"), money("Carteira"), money("Outros"),
                   money("Desconto"), text("CodigoL4", 10)},
                  {index("NotaBaixa1", {"Codigo"}), index("NotaBaixa2", {"Processamento"})}});
    cat.addTable({QStringLiteral("NotaBaixaItens"),
                  {text("Codigo", 6), text("Nota", 6), money("Valor")},
                  {index("NotaBaixaItens1", {"Codigo"})}});
    cat.addTable({QStringLiteral("DevolvidoBaixa"),
                  {date("DataPagamento"), money("ValorLiquidar"), money("Dinheiro"), money("ChequeP"), money("Cartao"),
                   money("Deposito"), money("Outros"), money("Desconto"), text("CodigoL4", 10)},
                  {index("DevolvidoBaixa1", {"DataPagamento"})}});
    cat.addTable({QStringLiteral("LancCliente"),
                  {text("Codigo2", 10), text("Historico", 3)},
                  {index("LancCliente1", {"Codigo2"})}});
}

} // namespace kelmo
