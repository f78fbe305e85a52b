// The supplier register's table.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(fornecedoresTables)
{
    // One row per supplier. Every column but optcnpj is text; masked values keep
    // their literals and prompts ("(__)____-____" for a phone left empty). The
    // corporate name is unique without regard to letter case and accents: index
    // fornecedor2 is on its folded search key, sought with the key of a name
    // (searchKey(KeyKind::Folded, name)).
    cat.addTable({QStringLiteral("Fornecedores"),
                  {text("codigo", 5), text("fornecedor", 40), text("fantasia", 40), text("endereco", 50),
                   text("bairro", 30), text("cidade", 45), text("uf", 2), text("cep", 11), yesno("optcnpj"),
                   text("cgc", 18), text("cpf", 14), text("inscricao", 20), text("telefone", 14), text("fax", 14),
                   text("contato", 30), text("email", 30), text("telefoneT1", 14), text("telefonet2", 14),
                   text("telefonet3", 14), foldedKey("ChaveFornecedor", "fornecedor")},
                  {index("fornecedor1", {"codigo"}, true), index("fornecedor2", {"ChaveFornecedor"}, true),
                   index("fornecedor3", {"fantasia"}), index("fornecedor4", {"cgc"}), index("fornecedor5", {"cpf"})}});
}

} // namespace kelmo
