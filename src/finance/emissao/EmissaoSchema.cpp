// Tables of cheque issuing: the cheques issued on the company's bank accounts and
// the payable titles each workstation has chosen for the cheque it is preparing.
#include "data/Database.h"
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(emissaoTables)
{
    // One row per issued cheque, written once by the cheque form and never altered.
    // Cheque1, the key: one cheque number per bank account. Cheque6: the order in
    // which the issued-cheque lookup lists one account's cheques (by issue date,
    // then number).
    cat.addTable({QStringLiteral("Cheque"),
                  {text("Banco", 3), text("DescBanco", 50), text("Agencia", 10), text("DescAgencia", 50),
                   text("Conta", 15), text("Correntista", 50), text("Cheque", 10), date("Vencimento"),
                   date("Processamento"), money("Valor"), text("Extenso", 100), text("Empresa", 3),
                   text("DescEmpresa", 50), text("Grupo", 4), text("DescGrupo", 50), text("TipoGrupo", 1),
                   text("Autoriza", 3), text("DescAutoriza", 50), text("Nominal", 50), text("Observacao", 200)},
                  {index("Cheque1", {"Banco", "Agencia", "Conta", "Cheque"}, true),
                   index("Cheque6", {"Banco", "Agencia", "Conta", "Processamento", "Cheque"})}});
    // The payable titles chosen for the cheque being prepared, each workstation's
    // rows apart (Estacao): one never lists, settles or clears another's.
    cat.addTable({QStringLiteral("ContaSelecionada"),
                  {text("Estacao", 255), text("controle", 5)},
                  {index("ContaSelecionada1", {"Estacao", "controle"}, true)}});
    // Databases made before the cheque form kept Cheque1 as a plain index.
    cat.addMigration({8, QStringLiteral("chave dos cheques emitidos"), [](Database &db) {
                          auto d = db.exec(QStringLiteral("DROP INDEX IF EXISTS ix_cheque_cheque1"));
                          if (!d.ok())
                              return d.status;
                          return db.exec(QStringLiteral("CREATE UNIQUE INDEX ix_cheque_cheque1 ON Cheque "
                                                        "(Banco, Agencia, Conta, Cheque)"))
                              .status;
                      }});
}

} // namespace kelmo
