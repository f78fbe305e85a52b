// The chart-of-accounts lookup: every account by description, or as an indented
// tree; a double click or Enter hands the last four characters of the line back
// in CodPlanoConta.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "ui/patterns/LookupDialog.h"
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace kelmo {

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
static DbResult<QList<Row>> linhas(AppContext &ctx, bool arvore)
{
    auto r = arvore ? contabil::listaHierarquica(ctx.database()) : contabil::listaAlfabetica(ctx.database());
    QList<Row> rows;
    for (const QString &l : r.value)
        rows << Row{{QStringLiteral("linha"), l}};
    return {rows, r.status};
}

LookupSpec PesquisaPlanoConta::spec()
{
    LookupSpec s;
    s.nome = QStringLiteral("PesquisaPlanoConta");
    s.largura = 9390;
    s.altura = 4755;
    s.lista = QStringLiteral("CmbPlanoConta");
    s.listaRect = QRect(120, 480, 9135, 2820);
    s.mensagemRect = QRect(0, 3420, 9390, 255);
    s.voltarRect = QRect(4267, 3780, 855, 615);
    s.label1Rect = QRect(0, 0, 9390, 4755);
    s.tabela = QStringLiteral("PlanoConta");
    s.indice = QStringLiteral("PlanoConta1");
    s.registros = [](AppContext &ctx) { return linhas(ctx, false); };
    s.linha = [](const Row &r) { return r.text(QStringLiteral("linha")); };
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
    OptAlfa->setChecked(true);
    connect(OptAlfa, &QRadioButton::clicked, this, [this] { lista(false); });
    connect(OptCO, &QRadioButton::clicked, this, [this] { lista(true); });
}

void PesquisaPlanoConta::lista(bool arvore)
{
    QListWidget *l = LookupDialog::lista()->lista();
    l->clear();
    auto r = arvore ? contabil::listaHierarquica(ctx().database()) : contabil::listaAlfabetica(ctx().database());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    l->addItems(r.value);
    LookupDialog::lista()->edicao()->setFocus();
}

KELMO_FORM(PesquisaPlanoConta);

} // namespace kelmo
