// Tables of the accounts payable: the titles, their payments and the suppliers'
// ledger-card entries.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(pagarTables)
{
    // One row per payable title. Valor is the amount of the title; ValorAtual what
    // is still due; Juros, Desconto, ValorPago and DataPagamento stay empty until the
    // first payment. Baixado "N" open or partly paid, "S" paid.
    cat.addTable({QStringLiteral("ContaPagar"),
                  {text("Controle", 5), text("Empresa", 3), text("DescEmpresa", 50), text("Documento", 10),
                   text("TipoDoc", 3), text("DescTipoDoc", 50), text("Fornecedor", 5), text("DescFornecedor", 40),
                   text("Grupo", 4), text("DescGrupo", 50), date("Emissao"), date("Processamento"), date("Data"),
                   money("Valor"), money("ValorAtual"), text("Autoriza", 3), text("DescAutoriza", 50),
                   text("Observacao", 200), text("QuantidadeParcelas", 2), text("Baixado", 1), money("Juros"),
                   money("Desconto"), money("ValorPago"), date("DataPagamento")},
                  {index("ContaPagar1", {"Controle"}, true),
                   index("ContaPagar11", {"Documento", "TipoDoc", "Fornecedor"}),
                   index("ContaPagar2", {"Baixado", "Fornecedor", "Data"})}});
    // One row per payment of a title, with the means it was paid by (each Null when
    // not used) and, for a bank part, the entry it posted. EmNota and NotaBaixa are
    // written by no screen of this system.
    cat.addTable({QStringLiteral("ContaPagarBaixa"),
                  {text("Codigo", 6), text("Controle", 5), date("Data"), money("Valor"), money("Juros"),
                   money("Desconto"), text("Autoriza", 3), money("EmDinheiro"), money("EmCheque"), money("EmBanco"),
                   money("EmOutros"), text("Banco", 3), text("Agencia", 10), text("Conta", 15), text("Documento", 10),
                   text("Historico", 3), money("EmNota"), text("NotaBaixa", 20)},
                  {index("ContaPagarBaixa1", {"Codigo"}, true),
                   index("ContaPagarBaixa2", {"Controle", "Data", "Codigo"}),
                   index("ContaPagarBaixa3", {"Controle"})}});
    // The suppliers' ledger card: "020" when a title is saved, "021" for each payment.
    cat.addTable({QStringLiteral("LancFornecedor"),
                  {text("Codigo2", 6), text("Codigo", 6), text("Cliente", 5), text("DescCliente", 40), money("Valor"),
                   date("Processamento"), text("Responsavel", 3), text("DescResponsavel", 50), text("Historico", 3),
                   text("DescHistorico", 50), text("CodigoVenda", 5), memo("Observacoes")},
                  {index("LancFornecedor6", {"Codigo2"}, true), index("LancFornecedor7", {"CodigoVenda"}),
                   index("LancFornecedor5", {"Cliente", "Processamento", "Codigo2"})}});
}

} // namespace kelmo
