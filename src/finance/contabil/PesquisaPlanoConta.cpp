// The chart-of-accounts lookup: every account by description, or as an indented
// tree; a double click or Enter hands the last four characters of the line back
// in CodPlanoConta.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "ui/patterns/LookupDialog.h"
#include <QRadioButton>

namespace kelmo {

// Both orders work on finished lines of text, with no separate code column. The code is cut back
// out of the chosen line, so the list depends on the line format that linhaConta builds.
class PesquisaPlanoConta : public LookupDialog {
public:
    PesquisaPlanoConta(AppContext &ctx, QWidget *parent);
    static LookupSpec spec();

    QRadioButton *OptAlfa = nullptr;
    QRadioButton *OptCO = nullptr;

private:
    void lista(bool arvore);
};

// The lines come whole from the rules, in the order chosen.
static DbResult<QStringList> linhas(AppContext &ctx, bool arvore)
{
    return arvore ? contabil::listaHierarquica(ctx.database()) : contabil::listaAlfabetica(ctx.database());
}

LookupSpec PesquisaPlanoConta::spec()
{
    LookupSpec s;
    s.nome = QStringLiteral("PesquisaPlanoConta");
    s.lista = QStringLiteral("CmbPlanoConta");
    dimensiona(s, 9390, 4755, 480);
    s.tabela = QStringLiteral("PlanoConta");
    s.indice = QStringLiteral("PlanoConta1");
    // The dialog opens in alphabetical order, in agreement with OptAlfa being checked in the
    // constructor.
    s.registros = [](AppContext &ctx) { return registrosDeLinhas(linhas(ctx, false)); };
    s.linha = linhaInteira;
    // The last four characters are the code because linhaConta puts it at the end of the line,
    // after a description field of fixed width.
    s.chave = [](const QString &l) { return contabil::codigoDaLinha(l); };
    s.devolucao = &AppState::CodPlanoConta;
    s.escreveAoSelecionar = false;
    s.dicaForm = QStringLiteral("Tela de consulta de PlanoContas cadastrados.");
    s.dicaLista = QStringLiteral("Listagem dos PlanoContas cadastrados.");
    return s;
}

PesquisaPlanoConta::PesquisaPlanoConta(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec())
{
    OptAlfa = new QRadioButton(QStringLiteral("&Alfabética"), this);
    OptAlfa->setObjectName(QStringLiteral("OptAlfa"));
    OptAlfa->setGeometry(tw(120), tw(120), tw(2000), tw(300));
    OptCO = new QRadioButton(QStringLiteral("&Conta Orçamentária"), this);
    OptCO->setObjectName(QStringLiteral("OptCO"));
    OptCO->setGeometry(tw(2280), tw(120), tw(3000), tw(300));
    // In Qt setChecked does not emit clicked, so marking the first option does not read the list a
    // second time.
    OptAlfa->setChecked(true);
    connect(OptAlfa, &QRadioButton::clicked, this, [this] { lista(false); });
    connect(OptCO, &QRadioButton::clicked, this, [this] { lista(true); });
}

void PesquisaPlanoConta::lista(bool arvore)
{
    // The lines are read again at each click, even on the option already chosen, so accounts
    // stored meanwhile appear. arvore is captured by value and does not depend on this call still
    // running.
    relista([this, arvore] { return linhas(ctx(), arvore); });
}

KELMO_FORM(PesquisaPlanoConta);

} // namespace kelmo
