#pragma once
#include <QString>

namespace kelmo {

struct AppContext;

// The registers a key box offers for a code not found, opened from the box: what
// they hand back through the shared state.
namespace contas {

// The bank register, opened empty: the code it handed back (still in CodBanco).
QString cadastraBanco(AppContext &ctx);
// The agency register for `banco`: the agency it handed back (still in CodAgencia);
// CodBanco is left empty.
QString cadastraAgencia(AppContext &ctx, const QString &banco);

} // namespace contas
} // namespace kelmo
