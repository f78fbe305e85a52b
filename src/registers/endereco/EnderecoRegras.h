#pragma once
#include "core/CadastroSimples.h"
#include "core/TableGateway.h"
#include <optional>

namespace kelmo::endereco {

// The empty CEP of the register boxes, and the empty mask.
inline const QString CepNovo = QStringLiteral("0__.___-___");
inline const QString CepVazio = QStringLiteral("___.___-___");

// A stored CEP as the boxes show it: a masked text as it is, plain digits in the
// pattern "0##.###-###", nothing for Null.
QString cepParaMostrar(const Value &cep);

// ---- states

const CadastroSimples &estados();

// ---- cities
// City and district names are keys their lookups hand back trimmed: they are
// stored, and sought, without blanks at either end.
QString nomeGuardado(const QString &nome);

struct Cidade {
    QString municipio, estado, descestado, cep;
};

DbResult<std::optional<Row>> buscaCidade(AppContext &ctx, const QString &nome);
Resultado gravaCidade(AppContext &ctx, const Cidade &c);
// Alters the city of that name (its state, state name and CEP); not found when the
// name is not stored, since the name is the key.
Resultado alteraCidade(AppContext &ctx, const Cidade &c);
Resultado excluiCidade(AppContext &ctx, const QString &nome);
// The first registered city in name order whose name begins with the typed text
// accents included, else the first one that begins with it without regard to
// accents; letter case ignored in both. Index seeks on the city's search keys.
std::optional<QString> completaCidade(AppContext &ctx, const QString &digitado);
// The statement it runs on this engine: the city's accented and folded keys of the
// typed text bound, in that order.
const QString &sqlCompletaCidade(const Database &db);

// ---- districts

struct Bairro {
    QString cidade, descricao, estado, cep;
};
// The key (city, name) of the district found last.
struct ChaveBairro {
    QString cidade, descricao;
    bool vazia() const { return cidade.isEmpty() && descricao.isEmpty(); }
};

DbResult<std::optional<Row>> buscaBairro(AppContext &ctx, const QString &cidade, const QString &descricao);
// The first district of the city (letter case and accents ignored) whose name
// begins with the typed text, in name order. One index seek on the search keys.
std::optional<QString> completaBairro(AppContext &ctx, const QString &cidade, const QString &digitado);
// The statement it runs on this engine: the folded keys of the city and of the
// typed text bound, in that order.
const QString &sqlCompletaBairro(const Database &db);
// Refused when the city already has a district of that name (letter case ignored).
Resultado gravaBairro(AppContext &ctx, const Bairro &b);
// Alters the district found last: the one the boxes show when they hold its key
// exactly, otherwise the remembered one (a new name). Refused when the boxes name
// another city; 3167 when the record is gone.
Resultado alteraBairro(AppContext &ctx, const Bairro &b, const ChaveBairro &lembrada);
// Deletes the district found last; refused when the boxes no longer show it, not
// found when it is gone.
Resultado excluiBairro(AppContext &ctx, const ChaveBairro &lembrada, const QString &cidade, const QString &descricao);

} // namespace kelmo::endereco
