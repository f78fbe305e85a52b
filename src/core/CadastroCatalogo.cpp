/*
 * Reads, stores and deletes the records of a table keyed by a three-digit code. Codes pass through
 * `formata` before they are sought, stored or deleted, so "7" and "007" reach the same record.
 * `gerador` builds a generator from the struct's fields at each call, and it supplies both the
 * proposals and the inserts. Failures come back as a status or a `Resultado`; nothing is shown to
 * the user here.
 */
#include "core/CadastroCatalogo.h"
#include "data/Transaction.h"
#include "core/AppContext.h"

namespace kelmo {

GeradorCodigo CadastroCatalogo::gerador() const
{
    // One first try plus the 3 moves of TentativasDuplicada make `tentativas` 4.
    return GeradorCodigo{.tabela = tabela,
                         .coluna = campoChave,
                         .indice = indiceChave,
                         .largura = 3,
                         .estrategia = proximo,
                         .tentativas = 1 + TentativasDuplicada,
                         .naoNumero = SeNaoNumero::Um};
}

DbResult<std::optional<int>> CadastroCatalogo::proximoCodigo(AppContext &ctx) const
{
    const GeradorCodigo g = gerador();
    auto p = g.proximo(ctx.database());
    DbResult<std::optional<int>> r;
    r.status = p.status;
    // A number too wide for the code leaves `value` empty under an ok status, so a caller has to
    // test both.
    if (p.ok() && g.cabe(p.value))
        r.value = int(p.value);
    return r;
}

DbResult<QString> CadastroCatalogo::proposta(AppContext &ctx) const
{
    return gerador().proposta(ctx.database());
}

DbResult<std::optional<Row>> CadastroCatalogo::buscaCodigo(AppContext &ctx, const QString &codigo) const
{
    return busca(ctx, tabela, indiceChave, {formata(codigo)});
}

DbResult<std::optional<Row>> CadastroCatalogo::buscaDescricao(AppContext &ctx, const QString &descricao) const
{
    return busca(ctx, tabela, indiceDescricao, {descricao});
}

CadastroCatalogo::Gravacao CadastroCatalogo::grava(AppContext &ctx, bool novo, const QString &codigo,
                                                   const Row &campos) const
{
    Gravacao g{{}, formata(codigo)};
    if (!novo) {
        auto achado = buscaCodigo(ctx, g.codigo);
        if (!achado.ok())
            return {Resultado::falha(achado.status), g.codigo};
        if (achado.value) {
            // The key goes in already formatted; beyond it, only the fields named in `campos` are
            // part of the edit.
            Row linha{{campoChave, g.codigo}};
            for (const QString &n : campos.names())
                linha.set(n, campos.value(n));
            const DbStatus st = editaRegistro(ctx, tabela, achado.value->regId(), linha);
            return {st.ok() ? Resultado{} : Resultado::falha(st), g.codigo};
        }
        // The record of the shown code is gone: it is stored again.
    }
    // Reached for a new record and for one that is gone. The code used can differ from the one
    // given, so the caller reads it back from the returned Gravacao.
    g.resultado = gerador().insere(ctx.database(), g.codigo, campos);
    return g;
}

Resultado CadastroCatalogo::exclui(AppContext &ctx, const QString &codigo) const
{
    // In a transaction of its own, so that a commit whose answer was lost is settled
    // from what the server holds.
    Database &db = ctx.database();
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    const auto r = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabela, campoChave), {formata(codigo)});
    if (!r.ok())
        return Resultado::falha(r.status);
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

} // namespace kelmo
