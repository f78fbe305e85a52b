#pragma once
#include "core/TableGateway.h"
#include <optional>

namespace kelmo {

// gravaDoDono for a save whose outcome is of its own type: `grava` runs it, keeps
// its outcome and answers the status of its failure (nothing when it did not fail).
// The answer is nothing when the save ran, otherwise why it did not: jaGravada (the
// user was told), or the failure of asking about the earlier one. Without `dono`
// the save just runs.
std::optional<Resultado> gravaPropriaDoDono(AppContext &ctx, QObject *dono,
                                            const std::function<std::optional<DbStatus>()> &grava,
                                            const RegistroDaGravacao &registro = {});

} // namespace kelmo
