#include "finance/relcheques/RelChequeV.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include <QListWidget>

namespace kelmo {

using namespace relcheques;

namespace {

// The column labels above the list, each over the characters of its column in the
// detail line: bank, agency, account and cheque number, the viewer's own fields
// (the drawer, a second date), the amount.
QList<FormularioVideo::Cabeca> cabecas(Relatorio r)
{
    QList<FormularioVideo::Cabeca> c = {{QStringLiteral("Bco"), 1, 3, Qt::AlignHCenter, QStringLiteral("LblBanco")},
                                        {QStringLiteral("Agência"), 5, 14, Qt::AlignRight, QStringLiteral("LblAgencia")},
                                        {QStringLiteral("Conta"), 16, 30, Qt::AlignRight, QStringLiteral("LblConta")},
                                        {QStringLiteral("Cheque"), 32, 39, Qt::AlignRight, QStringLiteral("LblCheque")}};
    auto emitente = [&c](int ate) {
        c << FormularioVideo::Cabeca{QStringLiteral("Emitente"), 41, ate, Qt::AlignLeft, QStringLiteral("LblEmitente")};
    };
    auto valor = [&c](int de) {
        c << FormularioVideo::Cabeca{QStringLiteral("Valor"), de, de + 12, Qt::AlignRight, QStringLiteral("LblValor")};
    };
    switch (r) {
    case Relatorio::A: // the issuer in 45, the client's code, the amount
        emitente(85);
        valor(94);
        break;
    case Relatorio::CA: // the drawer in 50, the amount
        emitente(90);
        valor(92);
        break;
    case Relatorio::CB: // the drawer in 39, the due date, the amount
        emitente(79);
        c << FormularioVideo::Cabeca{QStringLiteral("Vencimento"), 81, 90, Qt::AlignHCenter, QStringLiteral("Label1")};
        valor(92);
        break;
    case Relatorio::B:
    case Relatorio::PB:
    case Relatorio::DB: // the drawer in 32, the client's code, the other date, the amount
        emitente(72);
        if (r == Relatorio::B)
            c << FormularioVideo::Cabeca{QStringLiteral("Data Baixa"), 81, 90, Qt::AlignHCenter,
                                         QStringLiteral("LblVencimento")};
        else
            c << FormularioVideo::Cabeca{QStringLiteral("Vencimento"), 81, 90, Qt::AlignHCenter, QStringLiteral("Label1")};
        valor(92);
        break;
    }
    return c;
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
