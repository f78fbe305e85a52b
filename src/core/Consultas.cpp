/*
 * Runs single-value lookups: each public function prepares a statement and `firstValue` takes one
 * column of its first row. A failed read is shown to the user and gives Value(), no row gives
 * `none`, and a row lacking the column gives Null.
 */
#include "core/Consultas.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"

namespace kelmo {

static Value firstValue(AppContext &ctx, const QString &sql, const Params &params, const QString &column,
                        const Value &none)
{
    auto r = ctx.database().selectOne(sql, params);
    if (!r.ok()) {
        mostraFalhaLeitura(ctx, r.status);
        return Value();
    }
    if (!r.value)
        return none;
    if (!r.value->contains(column))
        return Value::null();
    return r.value->value(column);
}

Value BuscaCampo(AppContext &ctx, const QString &campo, const QString &tabela, const QString &campoChave,
                 const Value &chave, const Value &fallback)
{
    // An empty key runs no statement and gives Value(), not `fallback`; that one is kept for a key
    // that was sought and had no row.
    if (chave.isNullOrEmpty())
        return Value();
    const Database &db = ctx.database();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(db.ident(campo), tabela, db.ident(campoChave));
    return firstValue(ctx, sql, {chave}, campo, fallback);
}

Value BuscaRetorno(AppContext &ctx, const QString &sql, const Params &params)
{
    return firstValue(ctx, sql, params, QStringLiteral("Retorno"), Value::null());
}

Value BuscaCampoCondicao(AppContext &ctx, const QString &campo, const QString &tabela, const QString &condicao,
                         const Params &params)
{
    // `condicao` enters the statement as it stands, so compared values belong in `params`.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(ctx.database().ident(campo), tabela, condicao);
    return firstValue(ctx, sql, params, campo, Value::null());
}

} // namespace kelmo
