// The marks of the writes whose COMMIT answer may be lost: one row per open
// connection, written inside each of its transactions that wrote, read back only to
// tell whether such a transaction was stored (see Database::commit). The program's
// own rows, never shown.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(marcaSchema)
{
    cat.addTable({QStringLiteral("GravacaoMarca"),
                  {text("Estacao", 36), text("Marca", 20), datetime("Quando")},
                  {index("GravacaoMarca1", {"Estacao"})}});
}

} // namespace kelmo
