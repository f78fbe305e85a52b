#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include <optional>

namespace kelmo::instrutores {

// The instructor codes: four digits, the last code in the order of Instrutor1 plus
// 1 (1 for an empty table or a last code that is not a number); a save whose code
// another workstation took meanwhile moves on to the next free code, three tries in
// all.
const GeradorCodigo &codigos();

// The next free code as a number; a failed read comes back as the failure.
DbResult<qint64> buscaCodigo(AppContext &ctx);
// The same as the code box shows it ("0000"); empty when the four-digit codes are
// used up.
DbResult<QString> proximoCodigo(AppContext &ctx);

DbResult<std::optional<Row>> buscaInstrutor(AppContext &ctx, const QString &codigo);
DbResult<std::optional<Row>> buscaPorNome(AppContext &ctx, const QString &nome);
DbResult<std::optional<Row>> buscaPorCpf(AppContext &ctx, const QString &cpf);

// Writes the instructor's row (its columns as the register stores them): a new row
// when `novo` or when its code is not stored, otherwise the row of its code. A new
// row goes through the code generator (codigos()): a code taken meanwhile by
// another workstation is replaced by the next free code; `Codigo` then holds the
// code the row was stored under.
Resultado gravaInstrutor(AppContext &ctx, Row &instrutor, bool novo);
// Deletes the instructor of that code; not found when it is not stored.
Resultado excluiInstrutor(AppContext &ctx, const QString &codigo);

// The name of a timetable code ("" when there is none).
QString nomeHorario(AppContext &ctx, const QString &codigo);

} // namespace kelmo::instrutores
