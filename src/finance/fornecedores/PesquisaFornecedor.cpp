// The supplier lookup: every supplier on a line of both names and the code, the
// trade name first or the corporate name first; the list sorts its lines itself.
// The code of the line selected is handed back in CodFornecedor.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/fornecedores/FornecedorRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/LookupDialog.h"
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

namespace kelmo {

using namespace fornecedores;

class PesquisaFornecedor : public LookupDialog {
    Q_OBJECT
public:
    PesquisaFornecedor(AppContext &ctx, QWidget *parent);
    static LookupSpec spec();

    QRadioButton *OptFantasia = nullptr;
    QRadioButton *OptRazao = nullptr;

private:
    void ordena(bool razao);
};

LookupSpec PesquisaFornecedor::spec()
{
    LookupSpec s;
    s.nome = QStringLiteral("PesquisaFornecedor");
    s.lista = QStringLiteral("CmbFornecedor");
    dimensiona(s, 11640, 4815, 480);
    s.tabela = QStringLiteral("Fornecedores");
    // The lines come whole from the rules, already in the list's order.
    s.registros = [](AppContext &ctx) { return registrosDeLinhas(linhasFornecedores(ctx, false)); };
    s.linha = linhaInteira;
    s.chave = codigoDaLinha;
    s.devolucao = &AppState::CodFornecedor;
    s.deslocamento = -200;
    s.titulos = {{QStringLiteral("Label2"), QStringLiteral("Código"), QRect(10560, 180, 900, 255)}};
    s.dicaForm = QStringLiteral("Tela de consulta de fornecedores cadastrados.");
    s.dicaLista = QStringLiteral("Listagem dos fornecedores cadastrados.");
    return s;
}

PesquisaFornecedor::PesquisaFornecedor(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec())
{
    OptFantasia = new QRadioButton(QStringLiteral("&Fantasia"), this);
    OptFantasia->setObjectName(QStringLiteral("OptFantasia"));
    OptRazao = new QRadioButton(QStringLiteral("&Razão Social"), this);
    OptRazao->setObjectName(QStringLiteral("OptRazao"));
    place(OptFantasia, 120, 120, 2400, 300);
    place(OptRazao, 4560, 120, 2400, 300);
    OptFantasia->setChecked(true);
    setTabOrder(lista()->edicao(), OptFantasia);
    setTabOrder(OptFantasia, OptRazao);
    setTabOrder(OptRazao, CmdVoltar);
    setDica(OptFantasia, QStringLiteral("Classifica a consulta de fornecedores pelo nome de fantasia."));
    setDica(OptRazao, QStringLiteral("Classifica a consulta de fornecedores pela razao social."));
    connect(OptFantasia, &QRadioButton::clicked, this, [this] { ordena(false); });
    connect(OptRazao, &QRadioButton::clicked, this, [this] { ordena(true); });
    for (QRadioButton *o : {OptFantasia, OptRazao})
        aoEnter(o, [this] { lista()->edicao()->setFocus(); });
}

// The option of the name shown first stands over the first column, the other over
// the second; the list is read again from the table and the selection is lost.
void PesquisaFornecedor::ordena(bool razao)
{
    QRadioButton *primeiro = razao ? OptRazao : OptFantasia;
    QRadioButton *segundo = razao ? OptFantasia : OptRazao;
    place(primeiro, 120, 120, 2400, 300);
    place(segundo, 4560, 120, 2400, 300);
    setTabOrder(lista()->edicao(), primeiro);
    setTabOrder(primeiro, segundo);
    setTabOrder(segundo, CmdVoltar);
    relista([this, razao] { return linhasFornecedores(ctx(), razao); }, true);
}

KELMO_FORM(PesquisaFornecedor);

} // namespace kelmo

#include "PesquisaFornecedor.moc"
