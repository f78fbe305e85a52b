// The payables lookup: open or paid titles, optionally of one supplier.
#include "finance/payables/PesquisaDocumentoCP.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/payables/PagarComum.h"
#include "finance/payables/PesquisaCPRegras.h"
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

KELMO_FORM(PesquisaDocumentoCP);

using namespace pagar;

PesquisaDocumentoCP::PesquisaDocumentoCP(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("PesquisaDocumentoCP"), QStringLiteral("Tela de Consulta"))
{
    setEnterMovesOn(false);
    setSizeTwips(10200, 6300);
    OptNConciliado = new QRadioButton(QStringLiteral("Documentos em Aberto"), this);
    OptNConciliado->setObjectName(QStringLiteral("OptNConciliado"));
    OptNConciliado->setChecked(true);
    place(OptNConciliado, 120, 60, 2600, 255);
    OptConciliado = new QRadioButton(QStringLiteral("Documentos Baixados"), this);
    OptConciliado->setObjectName(QStringLiteral("OptConciliado"));
    place(OptConciliado, 2880, 60, 2600, 255);
    chkSelecionar = new QCheckBox(QStringLiteral("Selecionar Fornecedor"), this);
    chkSelecionar->setObjectName(QStringLiteral("chkSelecionar"));
    place(chkSelecionar, 5640, 60, 2600, 255);
    ShpBase = new QFrame(this);
    ShpBase->setObjectName(QStringLiteral("ShpBase"));
    ShpBase->setFrameShape(QFrame::NoFrame);
    place(ShpBase, 60, 360, 10080, 435);
    LblFornecedor = new QLabel(QStringLiteral("Fornecedor....:"), this);
    LblFornecedor->setObjectName(QStringLiteral("LblFornecedor"));
    place(LblFornecedor, 120, 450, 1300, 255);
    TxtFornecedor = new QLineEdit(this);
    TxtFornecedor->setObjectName(QStringLiteral("TxtFornecedor"));
    TxtFornecedor->setMaxLength(5);
    place(TxtFornecedor, 1440, 420, 800, 315);
    CmdFornecedor = new QToolButton(this);
    CmdFornecedor->setObjectName(QStringLiteral("CmdFornecedor"));
    place(CmdFornecedor, 2280, 420, 315, 315);
    LblDescFornecedor = new QLabel(this);
    LblDescFornecedor->setObjectName(QStringLiteral("LblDescFornecedor"));
    place(LblDescFornecedor, 2700, 450, 6000, 255);
    for (QWidget *w : std::initializer_list<QWidget *>{LblFornecedor, TxtFornecedor, CmdFornecedor, LblDescFornecedor})
        w->setVisible(false);
    corFoco(TxtFornecedor);

    const char *titulos[] = {"Ctrl", "Fornecedor", "Vencimento", "Valor", "Documento"};
    const int lefts[] = {120, 1920, 6360, 8280, 840};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromLatin1(titulos[i]), this);
        l->setObjectName(QStringLiteral("Lbl%1").arg(i));
        place(l, lefts[i], 840, 1400, 255);
    }
    LstDocumento = new QListWidget(this);
    LstDocumento->setObjectName(QStringLiteral("LstDocumento"));
    LstDocumento->setFont(fonteFixa(9.75));
    LstDocumento->setSelectionMode(QAbstractItemView::SingleSelection);
    place(LstDocumento, 120, 1100, 9960, 4000);
    setMensagemGeometry(0, 5160, 10200, 255);
    CmdImprimir = new QToolButton(this);
    CmdImprimir->setObjectName(QStringLiteral("CmdImprimir"));
    CmdImprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    place(CmdImprimir, 4080, 5460, 855, 615);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    place(CmdVoltar, 5040, 5460, 855, 615);

    setDica(this, QStringLiteral("Tela de consulta de documentos."));
    setDica(LstDocumento, QStringLiteral("Listagem dos registros."));
    setDica(OptConciliado, QStringLiteral("Seleciona todos os registros que já foram conciliados."));
    setDica(OptNConciliado, QStringLiteral("Seleciona todos os registros que não foram conciliados."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));

    auto sublinha = [this] {
        QFont a = OptNConciliado->font(), b = OptConciliado->font();
        a.setUnderline(OptNConciliado->isChecked());
        b.setUnderline(OptConciliado->isChecked());
        OptNConciliado->setFont(a);
        OptConciliado->setFont(b);
    };
    sublinha();
    for (QRadioButton *o : {OptNConciliado, OptConciliado})
        connect(o, &QRadioButton::clicked, this, [this, sublinha] {
            sublinha();
            ListaDocumentos();
        });
    connect(chkSelecionar, &QCheckBox::clicked, this, [this](bool on) { filtro(on); });
    aoMudar(TxtFornecedor, [this](const QString &s) {
        bool ok = false;
        s.toLongLong(&ok);
        if (!s.isEmpty() && !ok)
            TxtFornecedor->clear();
        if (TxtFornecedor->text().isEmpty())
            LblDescFornecedor->clear();
    });
    aoEnter(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            return pesquisaFornecedor(false);
        if (confereFornecedor(true))
            LstDocumento->setFocus();
    });
    aoSair(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            return;
        if (!confereFornecedor(true)) {
            TxtFornecedor->setFocus();
            return;
        }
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

    ListaDocumentos();
    LstDocumento->setFocus();
}

void PesquisaDocumentoCP::ListaDocumentos()
{
    std::optional<QString> fornecedor;
    if (chkSelecionar->isChecked()) {
        if (TxtFornecedor->text().isEmpty()) {
            msg(ctx(), 64, QString::fromUtf8(TextoSelecioneFornecedor));
            TxtFornecedor->setFocus();
            return;
        }
        fornecedor = preenche(TxtFornecedor->text(), 5);
    }
    auto r = listaDocumentos(ctx().database(), OptConciliado->isChecked(), fornecedor);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return;
    }
    LstDocumento->clear();
    LstDocumento->addItems(r.value);
}

void PesquisaDocumentoCP::escolhe()
{
    QListWidgetItem *it = LstDocumento->currentItem();
    ctx().st.CodDocumento = it && it->isSelected() ? codigoDaLinha(it->text()) : QString();
    accept();
}

void PesquisaDocumentoCP::filtro(bool ligado)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LblFornecedor, TxtFornecedor, CmdFornecedor, LblDescFornecedor})
        w->setVisible(ligado);
    ShpBase->setFrameShape(ligado ? QFrame::Box : QFrame::NoFrame);
    if (!TxtFornecedor->text().isEmpty())
        ListaDocumentos();
    if (ligado)
        TxtFornecedor->setFocus();
    else
        LstDocumento->setFocus();
}

bool PesquisaDocumentoCP::confereFornecedor(bool avisa)
{
    const QString codigo = preenche(TxtFornecedor->text(), 5);
    auto r = ctx().database().table(QStringLiteral("Fornecedores")).seek(QStringLiteral("fornecedor1"), {codigo});
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value) {
        if (avisa) {
            msg(ctx(), 16, QString::fromUtf8(TextoFornecedorNaoCadastrado));
            TxtFornecedor->clear();
        }
        return false;
    }
    escreve(TxtFornecedor, codigo);
    LblDescFornecedor->setText(r.value->text(QStringLiteral("fantasia")));
    return true;
}

void PesquisaDocumentoCP::pesquisaFornecedor(bool doBotao)
{
    AppState &st = ctx().st;
    st.CodFornecedor.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaFornecedor"));
    const QString codigo = st.CodFornecedor;
    st.CodFornecedor.clear();
    if (codigo.isEmpty()) {
        TxtFornecedor->setFocus();
        return;
    }
    const QString antes = TxtFornecedor->text();
    escreve(TxtFornecedor, codigo);
    if (!confereFornecedor(false)) {
        escreve(TxtFornecedor, antes);
        TxtFornecedor->setFocus();
        return;
    }
    if (doBotao)
        ListaDocumentos();
    LstDocumento->setFocus();
}

} // namespace kelmo
