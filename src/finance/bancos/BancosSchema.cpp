// Tables of the bank and agency registers.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(bancosTables)
{
    // A bank number is typed by the user, three digits; no two banks share a name.
    cat.addTable({QStringLiteral("Banco"),
                  {text("codigo", 3), text("nome", 30), text("abreviacao", 15)},
                  {index("Banco1", {"codigo"}, true), index("Banco2", {"nome"}, true)}});
    // An agency is its bank and its number as typed; every column is text and
    // masked values keep their literals and prompts.
    cat.addTable({QStringLiteral("agencia"),
                  {text("codigo", 3), text("descbanco", 15), text("agencia", 10), text("nome", 25),
                   text("endereco", 50), text("cidade", 45), text("uf", 2), text("cep", 11), text("telefone", 14),
                   text("telefone1", 14), text("telefone2", 14), text("telefone3", 14), text("fax", 14)},
                  {index("agencia2", {"codigo", "agencia"}, true), index("agencia3", {"codigo", "nome", "agencia"})}});
}

} // namespace kelmo
