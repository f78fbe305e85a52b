// The receipts register's table, the saved query of the names its name boxes
// complete, and the search keys of those names.
#include "data/Database.h"
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(recibosTables)
{
    // One row per receipt, numbered "00000": the payer (nome, endereco), the amount
    // and its words, what it refers to, the date, and the receiver (nome2,
    // endereco2) with the kind and number of the receiver's document as the masked
    // box shows it. The name completion seeks the folded keys of both names; with
    // the name after the key each index holds the names in the order of the text
    // collation.
    cat.addTable({QStringLiteral("Recibo"),
                  {text("codigo", 5), text("nome", 60), text("endereco", 70), money("valor"), text("extenso", 255),
                   memo("proveniente"), date("data"), text("nome2", 60), text("endereco2", 70), yesno("optcpf"),
                   yesno("optcnpj"), text("cpfcnpj", 18), foldedKey("ChaveNome", "nome"),
                   foldedKey("ChaveNome2", "nome2")},
                  {index("recibo1", {"codigo"}, true), index("Recibo2", {"nome"}), index("Recibo3", {"nome2"}),
                   index("recibo4", {"codigo"}), index("ReciboChaveNome", {"ChaveNome", "nome"}),
                   index("ReciboChaveNome2", {"ChaveNome2", "nome2"})}});

    // The members' and suppliers' names the receipt form completes: the folded key
    // of the member's name and of the supplier's trade name, kept by the data layer.
    cat.addTable({QStringLiteral("Aluno"),
                  {foldedKey("ChaveNome", "Nome")},
                  {index("AlunoChaveNome", {"ChaveNome", "Nome"})}});
    cat.addTable({QStringLiteral("Fornecedores"),
                  {foldedKey("ChaveFantasia", "fantasia")},
                  {index("fornecedorChaveFantasia", {"ChaveFantasia", "fantasia"})}});

    // The names a receipt's payer and receiver boxes offer: every payer and receiver
    // of an earlier receipt, every member and every supplier's trade name, each
    // name once. The completion takes the first one in name order that begins with
    // the typed letters (finance/recibos/ReciboRegras.h), through the search keys
    // of the four columns rather than through the view.
    cat.addView({QStringLiteral("NomesRecibo"),
                 QStringLiteral("SELECT nome AS Nome FROM Recibo WHERE nome IS NOT NULL AND nome <> '' "
                                "UNION SELECT nome2 AS Nome FROM Recibo WHERE nome2 IS NOT NULL AND nome2 <> '' "
                                "UNION SELECT Nome FROM Aluno WHERE Nome IS NOT NULL AND Nome <> '' "
                                "UNION SELECT fantasia AS Nome FROM Fornecedores WHERE fantasia IS NOT NULL "
                                "AND fantasia <> ''"),
                 QString()});

    // Members and suppliers stored before their name keys existed.
    cat.addMigration({4, QStringLiteral("search keys of the receipt names"), [](Database &db) {
                          DbStatus st = fillSearchKeys(db, QStringLiteral("Aluno"));
                          if (st.ok())
                              st = fillSearchKeys(db, QStringLiteral("Fornecedores"));
                          return st.ok() ? fillSearchKeys(db, QStringLiteral("Recibo")) : st;
                      }});
}

} // namespace kelmo
