// The payables lookup of the supplier ledger card.
#include "finance/fichaforn/PesquisaDocumentoCPF.h"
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
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

KELMO_FORM(PesquisaDocumentoCPF);

using namespace fichaforn;

PesquisaDocumentoCPF::PesquisaDocumentoCPF(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("PesquisaDocumentoCPF"), QStringLiteral("Tela de Consulta"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setEnterMovesOn(false);
    setSizeTwips(10230, 5100);

    QFont opcao = fonteFixa(9.75);
    opcao.setBold(true);
    OptNConciliado = new QRadioButton(QStringLiteral("Documentos em Aberto"), this);
    OptNConciliado->setObjectName(QStringLiteral("OptNConciliado"));
    OptNConciliado->setFont(opcao);
    OptNConciliado->setChecked(true);
    place(OptNConciliado, 180, 240, 2715, 255);
    OptConciliado = new QRadioButton(QStringLiteral("Documentos Baixados"), this);
    OptConciliado->setObjectName(QStringLiteral("OptConciliado"));
    OptConciliado->setFont(opcao);
    place(OptConciliado, 6960, 240, 2595, 255);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    place(Shape1, 120, 120, 9975, 495);
    Shape1->lower();

    const char *titulos[] = {"Ctrl", "Documento", "Vencimento", "Pagamento", "Valor", "Valor Pago", "Valor Atual"};
    const int lefts[] = {120, 720, 2280, 3600, 5160, 6720, 8400};
    const int larguras[] = {615, 1815, 1275, 1275, 1635, 1635, 1635};
    for (int i = 0; i < 7; ++i) {
        auto *l = new QLabel(QString::fromLatin1(titulos[i]), this);
        l->setObjectName(QStringLiteral("Lbl%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        place(l, lefts[i], 660, larguras[i], 255);
    }
    LstDocumento = new QListWidget(this);
    LstDocumento->setObjectName(QStringLiteral("LstDocumento"));
    LstDocumento->setFont(fonteFixa(9.75));
    LstDocumento->setSelectionMode(QAbstractItemView::SingleSelection);
    place(LstDocumento, 120, 900, 9975, 3150);
    setMensagemGeometry(120, 4140, 9975, 255);

    CmdImprimir = new QToolButton(this);
    CmdImprimir->setObjectName(QStringLiteral("CmdImprimir"));
    CmdImprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    place(CmdImprimir, 6120, 4440, 855, 615);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    place(CmdVoltar, 7080, 4440, 855, 615);
    LblSaldo = new QLabel(this);
    LblSaldo->setObjectName(QStringLiteral("LblSaldo"));
    QFont saldo = fonteFixa(12);
    saldo.setBold(true);
    LblSaldo->setFont(saldo);
    LblSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(LblSaldo, 8160, 4440, 1935, 375);

    // The supplier filter: on the window's lower edge and below it.
    ShpBase = new QFrame(this);
    ShpBase->setObjectName(QStringLiteral("ShpBase"));
    ShpBase->setFrameShape(QFrame::NoFrame);
    place(ShpBase, 120, 5280, 11700, 510);
    LblFornecedor = new QLabel(QStringLiteral("Fornecedor....:"), this);
    LblFornecedor->setObjectName(QStringLiteral("LblFornecedor"));
    place(LblFornecedor, 120, 4905, 1695, 255);
    TxtFornecedor = new QLineEdit(this);
    TxtFornecedor->setObjectName(QStringLiteral("TxtFornecedor"));
    TxtFornecedor->setMaxLength(5);
    place(TxtFornecedor, 1800, 4860, 615, 330);
    CmdFornecedor = new QToolButton(this);
    CmdFornecedor->setObjectName(QStringLiteral("CmdFornecedor"));
    CmdFornecedor->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    place(CmdFornecedor, 2520, 4860, 375, 330);
    LblDescFornecedor = new QLabel(this);
    LblDescFornecedor->setObjectName(QStringLiteral("LblDescFornecedor"));
    place(LblDescFornecedor, 3000, 4905, 4215, 255);
    for (QWidget *w : std::initializer_list<QWidget *>{LblFornecedor, TxtFornecedor, CmdFornecedor, LblDescFornecedor})
        w->setVisible(false);
    chkSelecionar = new QCheckBox(QStringLiteral("Selecionar Fornecedor"), this);
    chkSelecionar->setObjectName(QStringLiteral("chkSelecionar"));
    chkSelecionar->setChecked(true);
    place(chkSelecionar, 120, 5580, 2535, 255);
    corFoco(TxtFornecedor);

    setTabOrder(LstDocumento, CmdVoltar);
    setTabOrder(CmdVoltar, CmdImprimir);
    setTabOrder(CmdImprimir, OptNConciliado);
    setTabOrder(OptNConciliado, OptConciliado);
    setTabOrder(OptConciliado, chkSelecionar);
    setTabOrder(chkSelecionar, TxtFornecedor);
    setTabOrder(TxtFornecedor, CmdFornecedor);

    setDica(this, QStringLiteral("Tela de consulta de documentos."));
    setDica(LstDocumento, QStringLiteral("Listagem dos registros."));
    setDica(OptConciliado, QStringLiteral("Seleciona todos os registros que já foram conciliados."));
    setDica(OptNConciliado, QStringLiteral("Seleciona todos os registros que não foram conciliados."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));

    // The chosen state's caption underlined once an option is clicked.
    for (QRadioButton *o : {OptNConciliado, OptConciliado})
        connect(o, &QRadioButton::clicked, this, [this] {
            QFont a = OptNConciliado->font(), b = OptConciliado->font();
            a.setUnderline(OptNConciliado->isChecked());
            b.setUnderline(OptConciliado->isChecked());
            OptNConciliado->setFont(a);
            OptConciliado->setFont(b);
            ListaDocumentos();
        });
    connect(chkSelecionar, &QCheckBox::clicked, this, [this](bool on) { filtro(on); });
    aoMudar(TxtFornecedor, [this](const QString &s) {
        if (!s.isEmpty() && !ehNumero(s))
            TxtFornecedor->clear();
        if (TxtFornecedor->text().isEmpty())
            LblDescFornecedor->clear();
    });
    aoEnter(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            return pesquisaFornecedor(false);
        if (confereFornecedor())
            LstDocumento->setFocus();
        else
            TxtFornecedor->setFocus();
    });
    aoSair(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            return;
        if (!confereFornecedor())
            return TxtFornecedor->setFocus();
        ListaDocumentos();
    });
    connect(CmdFornecedor, &QToolButton::clicked, this, [this] { pesquisaFornecedor(true); });
    connect(LstDocumento, &QListWidget::itemDoubleClicked, this, [this] { escolhe(); });
    aoEnter(LstDocumento, [this] { escolhe(); });
    connect(CmdImprimir, &QToolButton::clicked, this, [this] {
        this->ctx().nav().showModal(OptConciliado->isChecked() ? QStringLiteral("RelCPPB") : QStringLiteral("RelCPVA"));
        LstDocumento->setFocus();
    });
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);

    if (!abreTabelas(ctx, {QStringLiteral("Fornecedores")})) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The card's supplier, as it stands (its name is not looked up).
    escreve(TxtFornecedor, ctx.st.CodFornecedor);
    ListaDocumentos();
    LstDocumento->setFocus();
}

void PesquisaDocumentoCPF::ListaDocumentos()
{
    std::optional<QString> fornecedor;
    if (chkSelecionar->isChecked())
        fornecedor = TxtFornecedor->text();
    auto r = listaDocumentosF(ctx().database(), OptConciliado->isChecked(), fornecedor);
    LstDocumento->clear();
    LblSaldo->setText(r.value.total.format(2, true));
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    LstDocumento->addItems(r.value.linhas);
}

void PesquisaDocumentoCPF::escolhe()
{
    QListWidgetItem *it = LstDocumento->currentItem();
    ctx().st.CodDocumento = it && it->isSelected() ? it->text().left(5) : QString();
    accept();
}

void PesquisaDocumentoCPF::filtro(bool ligado)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LblFornecedor, TxtFornecedor, CmdFornecedor, LblDescFornecedor})
        w->setVisible(ligado);
    ShpBase->setFrameShape(ligado ? QFrame::Box : QFrame::NoFrame);
    ShpBase->setAutoFillBackground(ligado);
    if (!TxtFornecedor->text().isEmpty())
        ListaDocumentos();
    if (ligado)
        TxtFornecedor->setFocus();
    else
        LstDocumento->setFocus();
}

bool PesquisaDocumentoCPF::confereFornecedor()
{
    const QString codigo = formataCodigo(TxtFornecedor->text(), 5);
    escreve(TxtFornecedor, codigo);
    auto r = fornecedorPorCodigo(ctx().database(), codigo);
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
    st.CodFornecedor.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaFornecedor"));
    const QString codigo = st.CodFornecedor;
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
    if (doBotao)
        ListaDocumentos();
    LstDocumento->setFocus();
}

} // namespace kelmo
