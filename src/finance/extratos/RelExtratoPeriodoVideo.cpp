/*
 * Shows and prints the entries of a period for two kinds of statement with one implementation. The
 * two small classes at the end only fix the kind and the form name; the kind then steers the
 * legend, the query and the print layout. List and print query the database separately, so entries
 * changed in between can make them differ.
 */
#include "finance/extratos/RelExtratoPeriodoVideo.h"
#include "core/AppContext.h"
#include "core/Navigator.h"

namespace kelmo {

using extratos::Extrato;

// Each column starts four positions after the previous one ends, as in 10 to 14, 43 to 47 and 92
// to 96; a changed width shifts all those to its right.
RelExtratoPeriodoVideo::RelExtratoPeriodoVideo(AppContext &ctx, QWidget *parent, Extrato tipo, const QString &nome)
    : RelExtratoVideo(ctx, parent, nome, 11800,
                      {cabeca(QStringLiteral("Data"), 1, 10), cabeca(QStringLiteral("Historico"), 14, 43, Qt::AlignLeft),
                       cabeca(QStringLiteral("Débito"), 47, 60, Qt::AlignRight),
                       cabeca(QStringLiteral("Crédito"), 64, 76, Qt::AlignRight),
                       cabeca(QStringLiteral("Saldo"), 80, 92, Qt::AlignRight), cabeca(QStringLiteral("Extrato"), 96, 105)}),
      tipo_(tipo)
{
}

std::unique_ptr<Listagem> RelExtratoPeriodoVideo::criaListagem(const extratos::Selecao &s)
{
    AppContext &c = ctx();
    // Copied to a local so the loader captures the value and not `this`, leaving it independent of
    // the form's lifetime; the context is still held by reference.
    const Extrato tipo = tipo_;
    return std::make_unique<ListagemExtrato>(extratos::legendaPeriodoVideo(s, tipo), [&c, s, tipo]() {
        DbResult<QStringList> r;
        auto e = extratos::extratoPeriodo(c.database(), s, tipo);
        // The status is passed on in both cases; the lines are filled only on success.
        r.status = e.status;
        if (e.ok())
            r.value = extratos::listaPeriodo(e.value);
        return r;
    });
}

DbStatus RelExtratoPeriodoVideo::imprimeEm(ImpressaoPagina &p, const extratos::Selecao &s)
{
    auto e = extratos::extratoPeriodo(ctx().database(), s, tipo_);
    if (!e.ok())
        return e.status;
    // Any kind other than Conciliado takes the general layout, so a new kind would need its own
    // case here.
    const auto v = tipo_ == Extrato::Conciliado ? extratos::Variante::ConciliadoVideo : extratos::Variante::GeralVideo;
    extratos::PaginaExtrato pg(p, v, {ctx().st.MsgTitulo, s, ctx().now()});
    extratos::imprimePeriodoVideo(pg, e.value);
    return DbStatus();
}

RelExtratoConciliadoVideo::RelExtratoConciliadoVideo(AppContext &ctx, QWidget *parent)
    : RelExtratoPeriodoVideo(ctx, parent, Extrato::Conciliado, QStringLiteral("RelExtratoConciliadoVideo"))
{
}

RelExtratoGeralVideo::RelExtratoGeralVideo(AppContext &ctx, QWidget *parent)
    : RelExtratoPeriodoVideo(ctx, parent, Extrato::Geral, QStringLiteral("RelExtratoGeralVideo"))
{
}

KELMO_FORM(RelExtratoConciliadoVideo);
KELMO_FORM(RelExtratoGeralVideo);

} // namespace kelmo
