/*
 * Reads the unreconciled entries of a selection by due date and delivers them as text lines for
 * the viewer's list or as printed pages. Each path runs the query itself, so a print takes the
 * entries as they stand at that moment, not the lines already on screen.
 */
#include "finance/extratos/RelExtratoAConciliarVideo.h"
#include "core/AppContext.h"
#include "core/Navigator.h"

namespace kelmo {

RelExtratoAConciliarVideo::RelExtratoAConciliarVideo(AppContext &ctx, QWidget *parent)
    : RelExtratoVideo(ctx, parent, QStringLiteral("RelExtratoAConciliarVideo"), 10500,
                      {cabeca(QStringLiteral("Vencimento"), 1, 10),
                       cabeca(QStringLiteral("Historico"), 14, 43, Qt::AlignLeft),
                       cabeca(QStringLiteral("Débito"), 47, 60, Qt::AlignRight),
                       cabeca(QStringLiteral("Crédito"), 64, 76, Qt::AlignRight),
                       cabeca(QStringLiteral("Saldo"), 80, 92, Qt::AlignRight)})
{
}

std::unique_ptr<Listagem> RelExtratoAConciliarVideo::criaListagem(const extratos::Selecao &s)
{
    // The loader holds the context by reference and the selection by copy: it may run after this
    // call returns, but the context must outlive it.
    AppContext &c = ctx();
    return std::make_unique<ListagemExtrato>(extratos::legendaAConciliarVideo(s), [&c, s]() {
        DbResult<QStringList> r;
        auto e = extratos::extratoAConciliar(c.database(), s, extratos::DataSelecao::Vencimento);
        r.status = e.status;
        // On a failed read the list stays empty and the status carries the error.
        if (e.ok())
            r.value = extratos::listaAConciliar(e.value);
        return r;
    });
}

DbStatus RelExtratoAConciliarVideo::imprimeEm(ImpressaoPagina &p, const extratos::Selecao &s)
{
    auto e = extratos::extratoAConciliar(ctx().database(), s, extratos::DataSelecao::Vencimento);
    if (!e.ok())
        return e.status;
    // Built only after a good read, so a failure returns with nothing drawn on `p` here.
    extratos::PaginaExtrato pg(p, extratos::Variante::AConciliarVideo, {ctx().st.MsgTitulo, s, ctx().now()});
    extratos::imprimeAConciliarVideo(pg, e.value);
    return DbStatus();
}

KELMO_FORM(RelExtratoAConciliarVideo);

} // namespace kelmo
