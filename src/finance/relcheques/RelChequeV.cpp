#include "finance/relcheques/RelChequeV.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include <QListWidget>

namespace kelmo {

using namespace relcheques;

namespace {

// The column labels above the list, in twips: the open-cheque listings have no
// second date column and a wider "Emitente".
QList<FormularioVideo::Cabeca> cabecas(Relatorio r)
{
    if (r == Relatorio::A || r == Relatorio::CA)
        return {{QStringLiteral("Bco"), 0, 480, QStringLiteral("LblBanco")},
                {QStringLiteral("Agência"), 480, 1155, QStringLiteral("LblAgencia")},
                {QStringLiteral("Conta"), 1620, 1695, QStringLiteral("LblConta")},
                {QStringLiteral("Cheque"), 3300, 900, QStringLiteral("LblCheque")},
                {QStringLiteral("Emitente"), 4200, 5340, QStringLiteral("LblEmitente")},
                {QStringLiteral("Valor"), 9525, 1530, QStringLiteral("LblValor")}};
    const bool baixa = r == Relatorio::B;
    return {{QStringLiteral("Bco"), 0, 480, QStringLiteral("LblBanco")},
            {QStringLiteral("Agência"), 480, 1140, QStringLiteral("LblAgencia")},
            {QStringLiteral("Conta"), 1620, 1680, QStringLiteral("LblConta")},
            {QStringLiteral("Cheque"), 3300, 900, QStringLiteral("LblCheque")},
            {QStringLiteral("Emitente"), 4200, 4200, QStringLiteral("LblEmitente")},
            {baixa ? QStringLiteral("Data Baixa") : QStringLiteral("Vencimento"), 8400, 1140,
             baixa ? QStringLiteral("LblVencimento") : QStringLiteral("Label1")},
            {QStringLiteral("Valor"), 9525, 1530, QStringLiteral("LblValor")}};
}

} // namespace

RelChequeV::RelChequeV(AppContext &ctx, QWidget *parent, Relatorio r)
    : FormularioVideo(ctx, parent, nomeViewer(r)), r_(r)
{
    // Wide enough for the 106 columns of the widest detail line in the installed
    // fixed-pitch font, with the list's frame and scroll bar.
    monta(12300, 6495, cabecas(r));
}

void RelChequeV::define(const relcheques::Selecao &s)
{
    s_ = s;
    setListagem(relcheques::listagem(ctx(), r_, s));
}

QStringList RelChequeV::linhas() const
{
    QStringList l;
    for (int i = 0; i < LstDescricao->count(); ++i)
        l << LstDescricao->item(i)->text();
    return l;
}

void RelChequeV::Abre(AppContext &ctx, Relatorio r, const relcheques::Selecao &s)
{
    ctx.nav().showModal(nomeViewer(r), [s](QWidget *w) {
        if (auto *v = qobject_cast<RelChequeV *>(w))
            v->define(s);
    });
}

bool RelChequeV::Imprime(AppContext &ctx, Relatorio r, const relcheques::Selecao &s)
{
    auto l = relcheques::listagem(ctx, r, s);
    return imprimeListagem(ctx, *l);
}

#define KELMO_REL_CHEQUE_V(Nome, Tipo)                                                                              \
    static FormRegistrar kelmoReg##Nome(#Nome, [](AppContext &c, QWidget *p) -> QWidget * {                          \
        return new RelChequeV(c, p, Relatorio::Tipo);                                                               \
    })
KELMO_REL_CHEQUE_V(RelChequeAV, A);
KELMO_REL_CHEQUE_V(RelChequeBV, B);
KELMO_REL_CHEQUE_V(RelChequePBV, PB);
KELMO_REL_CHEQUE_V(RelChequeCAV, CA);
KELMO_REL_CHEQUE_V(RelChequeCBV, CB);
KELMO_REL_CHEQUE_V(RelChequeDBV, DB);

} // namespace kelmo
