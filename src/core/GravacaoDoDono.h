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

// The owner, kept with `form`, of the saves of one kind that `chave` names, for a
// form that makes saves of several kinds: a save left not known is then settled by
// the next save of the same kind only, never taken for the outcome of another.
QObject *donoDe(QObject *form, const QString &chave);

} // namespace kelmo
