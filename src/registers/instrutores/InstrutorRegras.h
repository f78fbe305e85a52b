#pragma once
#include "core/TableGateway.h"
#include <optional>

namespace kelmo::instrutores {

// An instructor as the register's boxes hold it: masked texts as shown, the two
// dates as their box texts ("__/__/____" when not given).
struct Instrutor {
    QString codigo, nome, cpf, rg, endereco, cidade, uf, bairro, cep, telefone, celular, email, formacao,
        naturalidade, pai, mae, horario, dataCadastro, dataNasc, observacoes;
};

// Tries of a save whose code another workstation took meanwhile.
constexpr int TentativasCodigo = 3;

// The next free code: the last code in code order plus 1; 1 for an empty table or
// a last code that is not a number.
int buscaCodigo(AppContext &ctx);
QString proximoCodigo(AppContext &ctx); // the same, "0000"

DbResult<std::optional<Row>> buscaInstrutor(AppContext &ctx, const QString &codigo);
DbResult<std::optional<Row>> buscaPorNome(AppContext &ctx, const QString &nome);
DbResult<std::optional<Row>> buscaPorCpf(AppContext &ctx, const QString &cpf);

// The record of the screen.
Row registro(const Instrutor &i);
// The screen of a record.
Instrutor doRegistro(const Row &r);

// Writes the instructor: a new row when `novo` or when its code is not stored,
// otherwise the row of its code. A code taken meanwhile by another workstation is
// replaced by the next free code (at most TentativasCodigo tries); `i.codigo`
// then holds the code the row was stored under.
Resultado gravaInstrutor(AppContext &ctx, Instrutor &i, bool novo);
// Deletes the instructor of that code; not found when it is not stored.
Resultado excluiInstrutor(AppContext &ctx, const QString &codigo);

// The name of a timetable code ("" when there is none).
QString nomeHorario(AppContext &ctx, const QString &codigo);
// The first district of the city whose name begins with the typed text.
std::optional<QString> completaBairro(AppContext &ctx, const QString &cidade, const QString &digitado);

} // namespace kelmo::instrutores
