#include "core/CadastroSimples.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "data/TextCompare.h"
#include "data/Transaction.h"

namespace kelmo {

QString CadastroSimples::descricaoGuardada(const QString &descricao) const
{
    return descricaoChave ? semEspacos(descricao) : descricao;
}

DbResult<std::optional<Row>> CadastroSimples::buscaChave(AppContext &ctx, const QString &chave) const
{
    return busca(ctx, tabela, indiceChave, {chave});
}

DbResult<std::optional<Row>> CadastroSimples::buscaDescricao(AppContext &ctx, const QString &descricao) const
{
    return busca(ctx, tabela, indiceDescricao, {descricaoGuardada(descricao)});
}

static Row registro(const CadastroSimples &c, const QString &chave, const QString &descricao, const Row &extras)
{
    Row r = extras;
    r.set(c.campoChave, chave);
    r.set(c.campoDescricao, c.descricaoGuardada(descricao));
    return r;
}

Resultado CadastroSimples::grava(AppContext &ctx, const QString &chave, const QString &descricao,
                                 const Row &extras) const
{
    // The description is checked inside the transaction that stores the record, and
    // the store ends with a commit of its own (a savepoint inside the caller's).
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto d = buscaDescricao(ctx, descricao);
    if (!d.ok())
        return Resultado::falha(d.status);
    if (d.value)
        return {Desfecho::Recusado, {}};
    auto ins = ctx.database().table(tabela).insert(registro(*this, chave, descricao, extras));
    if (!ins.ok())
        return Resultado::falha(ins.status);
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

GeradorCodigo CadastroSimples::gerador(int largura, int tentativas) const
{
    return GeradorCodigo{.tabela = tabela,
                         .coluna = campoChave,
                         .indice = indiceChave,
                         .largura = largura,
                         .estrategia = ProximoPor::UltimaChave,
                         .tentativas = tentativas,
                         .naoNumero = SeNaoNumero::MaiorNumero};
}

DbResult<int> CadastroSimples::proximoCodigo(AppContext &ctx) const
{
    // The width plays no part in the number itself.
    auto r = gerador(9).proximo(ctx.database());
    return {int(r.value), r.status};
}

Resultado CadastroSimples::gravaComCodigoNovo(AppContext &ctx, int largura, const QString &descricao,
                                              const Row &extras, QString *codigo, int tentativas) const
{
    // Always a fresh code; a duplicate description is refused by the try itself.
    QString novo;
    const Resultado r = gerador(largura, tentativas).grava(
        ctx.database(), novo, [&](const QString &c) { return grava(ctx, c, descricao, extras); });
    // A commit not known may have stored it under that code.
    if (r.feito() || gravacaoIncerta(r.status))
        *codigo = novo;
    return r;
}

Resultado CadastroSimples::altera(AppContext &ctx, const QString &chave, const QString &descricao,
                                  const Row &extras) const
{
    auto alvo = buscaDescricao(ctx, descricao);
    if (!alvo.ok())
        return Resultado::falha(alvo.status);
    if (alvo.value && !sameText(alvo.value->text(campoChave), chave))
        return {Desfecho::Recusado, {}};
    if (!alvo.value) {
        alvo = buscaChave(ctx, chave);
        if (!alvo.ok())
            return Resultado::falha(alvo.status);
        if (!alvo.value)
            return {Desfecho::NaoEncontrado, {}};
    }
    DbStatus st = editaRegistro(ctx, tabela, alvo.value->regId(), registro(*this, chave, descricao, extras));
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado CadastroSimples::exclui(AppContext &ctx, const QString &chave) const
{
    // In a transaction of its own, so that a commit whose answer was lost is settled
    // from what the server holds.
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto r = buscaChave(ctx, chave);
    if (!r.ok())
        return Resultado::falha(r.status);
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    if (DbStatus st = ctx.database().table(tabela).remove(r.value->regId()); !st.ok())
        return Resultado::falha(st);
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

} // namespace kelmo
