// The payables lookup of the supplier ledger card.
#include "finance/fichaforn/PesquisaDocumentoCPF.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "finance/fichaforn/FichaFornecedorRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/ValorInteiro.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

// Lists payable titles, open or paid, with their total, starting from the supplier code that the
// ledger card left in the shared state. The constructor lays out the widgets, wires the supplier
// box and runs the first listing; after that ListaDocumentos rebuilds list and total from the
// option and filter as they stand. Typing a code and leaving the box checks the supplier and lists
// again, while an empty box on Enter opens the supplier search, which returns its choice through
// that same shared field.
KELMO_FORM(PesquisaDocumentoCPF);

using namespace fichaforn;

PesquisaDocumentoCPF::PesquisaDocumentoCPF(AppContext &ctx, QWidget *parent)
    : PesquisaTitulosPagar(ctx, parent, QStringLiteral("PesquisaDocumentoCPF"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setEnterMovesOn(false);
    setSizeTwips(10230, 5100);
    fundoNoFiltro_ = true;

    criaOpcoes({180, 240, 2715, 255}, {6960, 240, 2595, 255});
    QFont opcao = fonteFixa(9.75);
    opcao.setBold(true);
    OptNConciliado->setFont(opcao);
    OptConciliado->setFont(opcao);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    place(Shape1, 120, 120, 9975, 495);
    // The frame is created after the options it surrounds and would be stacked above them;
    // lowering it puts it behind.
    Shape1->lower();

    criaTitulos({{"Ctrl", 120, 615}, {"Documento", 720, 1815}, {"Vencimento", 2280, 1275}, {"Pagamento", 3600, 1275},
                 {"Valor", 5160, 1635}, {"Valor Pago", 6720, 1635}, {"Valor Atual", 8400, 1635}},
                660, true);
    criaLista({120, 900, 9975, 3150}, {120, 4140, 9975, 255});
    criaBotoes({6120, 4440, 855, 615}, {7080, 4440, 855, 615});
    LblSaldo = new QLabel(this);
    LblSaldo->setObjectName(QStringLiteral("LblSaldo"));
    QFont saldo = fonteFixa(12);
    saldo.setBold(true);
    LblSaldo->setFont(saldo);
    LblSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(LblSaldo, 8160, 4440, 1935, 375);

    // The supplier filter: on the window's lower edge and below it.
    criaFiltro({120, 5280, 11700, 510}, {120, 4905, 1695, 255}, {1800, 4860, 615, 330}, {2520, 4860, 375, 330},
               {3000, 4905, 4215, 255});
    CmdFornecedor->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    criaSelecionar({120, 5580, 2535, 255});
    // Checked from the start, so the first listing is restricted to the card's supplier.
    chkSelecionar->setChecked(true);

    setTabOrder(LstDocumento, CmdVoltar);
    setTabOrder(CmdVoltar, CmdImprimir);
    setTabOrder(CmdImprimir, OptNConciliado);
    setTabOrder(OptNConciliado, OptConciliado);
    setTabOrder(OptConciliado, chkSelecionar);
    setTabOrder(chkSelecionar, TxtFornecedor);
    setTabOrder(TxtFornecedor, CmdFornecedor);

    // The chosen state's caption is underlined once an option is clicked.
    ligaComum();
    // A text that is not a number empties the box, and an empty box also loses the supplier's
    // name, so no name stands beside a missing code.
    aoMudar(TxtFornecedor, [this](const QString &s) {
        if (!s.isEmpty() && !ehNumero(s))
            TxtFornecedor->clear();
        if (TxtFornecedor->text().isEmpty())
            LblDescFornecedor->clear();
    });
    // Enter does not list by itself: a good code moves the focus to the list, and leaving the box
    // then runs the handler below, which checks the code again and lists.
    aoEnter(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            return pesquisaFornecedor(false);
        if (confereFornecedor())
            LstDocumento->setFocus();
        else
            TxtFornecedor->setFocus();
    });
    // An empty box may be left freely and the list stays as it was. An unknown code is emptied by
    // the check and the focus comes back, so the next attempt to leave succeeds.
    aoSair(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            return;
        if (!confereFornecedor())
            return TxtFornecedor->setFocus();
        ListaDocumentos();
    });

    if (!abreTabelas(ctx, {QStringLiteral("Fornecedores")})) {
        // The dialog is still being built and is not running yet, so a direct reject would have
        // nothing to close.
        adia(this, &QDialog::reject);
        return;
    }
    // The card's supplier, as it stands (its name is not looked up).
    escreve(TxtFornecedor, ctx.st.CodFornecedor);
    ListaDocumentos();
    LstDocumento->setFocus();
}

void PesquisaDocumentoCPF::ListaDocumentos()
{
    // No value means no restriction by supplier. With the filter checked and the box empty, an
    // empty code is passed, which is not the same thing.
    std::optional<QString> fornecedor;
    if (chkSelecionar->isChecked())
        fornecedor = TxtFornecedor->text();
    auto r = listaDocumentosF(ctx().database(), OptConciliado->isChecked(), fornecedor);
    // A failed read is said by the list (once, and marked in it); the balance is
    // not shown as nothing.
    escreveValor(LblSaldo, r.ok() ? r.value.total.format(2, true) : QString());
    LstDocumento->preenche(fonteDeLinhas({r.value.linhas, r.status}));
}

QString PesquisaDocumentoCPF::codigoDe(const QString &linha) const
{
    // The first five characters are taken as they stand, so the line format must keep the number
    // there.
    return linha.left(5);
}

bool PesquisaDocumentoCPF::confereFornecedor()
{
    // The completed code is written back before the search, so that 42 shows as 00042 even if the
    // read then fails.
    const QString codigo = formataCodigo(TxtFornecedor->text(), 5);
    escreve(TxtFornecedor, codigo);
    auto r = fornecedorPorCodigo(ctx().database(), codigo);
    // A failed read keeps the typed code for another try; only a supplier that was not found
    // empties the box.
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Este fornecedor não está cadastrado."));
        TxtFornecedor->clear();
        return false;
    }
    LblDescFornecedor->setText(r.value->text(QStringLiteral("fantasia")));
    return true;
}

void PesquisaDocumentoCPF::pesquisaFornecedor(bool doBotao)
{
    AppState &st = ctx().st;
    // Cleared first, so that a search closed without a choice is seen as an empty code and not as
    // the previous supplier.
    st.CodFornecedor.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaFornecedor"));
    const QString codigo = st.CodFornecedor;
    // The choice is already in the local copy; on the Enter path the shared field is emptied,
    // while on the button path it keeps the code.
    if (!doBotao)
        st.CodFornecedor.clear();
    if (codigo.isEmpty()) {
        if (doBotao)
            TxtFornecedor->setFocus();
        return;
    }
    auto r = fornecedorPorCodigo(ctx().database(), codigo);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        if (doBotao)
            TxtFornecedor->setFocus();
        return;
    }
    escreve(TxtFornecedor, codigo);
    LblDescFornecedor->setText(r.value->text(QStringLiteral("fantasia")));
    // From the button the supplier box need not have had the focus, so the listing is asked for
    // here. On the Enter path, moving the focus to the list leaves the box and its handler does
    // the listing.
    if (doBotao)
        ListaDocumentos();
    LstDocumento->setFocus();
}

} // namespace kelmo
