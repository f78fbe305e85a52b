// Tables of the address registers: states, cities and districts.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(enderecoTables)
{
    cat.addTable({QStringLiteral("Estado"),
                  {text("uf", 2), text("descricao", 30)},
                  {index("Estado1", {"uf"}, true), index("Estado2", {"descricao"}, true)}});
    // A city is found, altered and deleted by its name: the name is unique.
    cat.addTable({QStringLiteral("Cidade"),
                  {text("municipio", 45), text("estado", 2), text("descestado", 30), text("cep", 11)},
                  {index("Cidade2", {"municipio"}, true)}});
    // A district name is unique within its city.
    cat.addTable({QStringLiteral("Bairro"),
                  {text("Cidade", 45), text("Descricao", 30), text("estado", 2), text("cep", 11)},
                  {index("Bairro2", {"Cidade", "Descricao"}, true)}});
}

} // namespace kelmo
