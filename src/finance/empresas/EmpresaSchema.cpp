// The table of the gym's own companies. Every column is text: an optional field
// left blank holds the empty text or the masked box's empty pattern, never Null.
// The core declares the code, the legal name and the trade name (which it reads
// for the default company); this adds the rest.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(empresaTables)
{
    // Empresa1: the code (the last one gives the next code); empresa2: the legal
    // name, one company each; empresa3: the order of the company lookup.
    cat.addTable({QStringLiteral("Empresa"),
                  {text("Codigo", 3), text("Empresa", 60), text("abreviacao", 25), text("endereco", 50),
                   text("bairro", 30), text("cidade", 45), text("uf", 2), text("cep", 11), text("cgc", 18),
                   text("inscricao", 20), text("telefone", 14), text("fax", 14), text("banco", 3),
                   text("descbanco", 15), text("agencia", 10), text("descagencia", 25), text("conta", 15),
                   text("descconta", 40)},
                  {index("Empresa1", {"Codigo"}, true), index("empresa2", {"Empresa"}, true),
                   index("empresa3", {"abreviacao"})}});
}

} // namespace kelmo
