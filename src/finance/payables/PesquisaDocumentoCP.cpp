// The payables lookup: open or paid titles, optionally of one supplier.
#include "finance/payables/PesquisaDocumentoCP.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/payables/PagarComum.h"
#include "finance/payables/PesquisaCPRegras.h"
#include "ui/patterns/AvisoNaoLida.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

KELMO_FORM(PesquisaDocumentoCP);

using namespace pagar;

// Builds no widgets: the member pointers stay null until the derived constructor calls the cria
// methods with its own layout. Whatever touches the widgets, ligaComum above all, has to run after
// those calls.
PesquisaTitulosPagar::PesquisaTitulosPagar(AppContext &ctx, QWidget *parent, const QString &nome)
    : FormBase(ctx, parent, nome, QStringLiteral("Tela de Consulta"))
{
}

void PesquisaTitulosPagar::criaOpcoes(Lugar aberto, Lugar baixado)
{
    // Both options have the same parent, so Qt keeps them exclusive and checking one unchecks the
    // other. The initial choice is made before any signal is wired, so it does not list anything
    // by itself.
    OptNConciliado = new QRadioButton(QStringLiteral("Documentos em Aberto"), this);
    OptNConciliado->setObjectName(QStringLiteral("OptNConciliado"));
    OptNConciliado->setChecked(true);
    poe(OptNConciliado, aberto);
    OptConciliado = new QRadioButton(QStringLiteral("Documentos Baixados"), this);
    OptConciliado->setObjectName(QStringLiteral("OptConciliado"));
    poe(OptConciliado, baixado);
}

void PesquisaTitulosPagar::criaSelecionar(Lugar l)
{
    chkSelecionar = new QCheckBox(QStringLiteral("Selecionar Fornecedor"), this);
    chkSelecionar->setObjectName(QStringLiteral("chkSelecionar"));
    poe(chkSelecionar, l);
}

void PesquisaTitulosPagar::criaFiltro(Lugar base, Lugar rotulo, Lugar caixa, Lugar botao, Lugar nome)
{
    ShpBase = new QFrame(this);
    ShpBase->setObjectName(QStringLiteral("ShpBase"));
    ShpBase->setFrameShape(QFrame::NoFrame);
    poe(ShpBase, base);
    LblFornecedor = new QLabel(QStringLiteral("Fornecedor....:"), this);
    LblFornecedor->setObjectName(QStringLiteral("LblFornecedor"));
    poe(LblFornecedor, rotulo);
    TxtFornecedor = new QLineEdit(this);
    TxtFornecedor->setObjectName(QStringLiteral("TxtFornecedor"));
    limitaDigitacao(TxtFornecedor, 5);
    poe(TxtFornecedor, caixa);
    CmdFornecedor = new QToolButton(this);
    CmdFornecedor->setObjectName(QStringLiteral("CmdFornecedor"));
    poe(CmdFornecedor, botao);
    LblDescFornecedor = new QLabel(this);
    LblDescFornecedor->setObjectName(QStringLiteral("LblDescFornecedor"));
    poe(LblDescFornecedor, nome);
    // Hidden at the start to match the unticked chkSelecionar. filtro walks the same four widgets
    // to show them, so one added here must be added there too.
    for (QWidget *w : std::initializer_list<QWidget *>{LblFornecedor, TxtFornecedor, CmdFornecedor, LblDescFornecedor})
        w->setVisible(false);
    corFoco(TxtFornecedor);
}

// The names follow the order of the argument, not the position on the form: in PesquisaDocumentoCP
// "Documento" stands second from the left, at 840, yet is Lbl4 because it is passed last.
void PesquisaTitulosPagar::criaTitulos(std::initializer_list<Coluna> colunas, int topo, bool centradas)
{
    int i = 0;
    for (const Coluna &c : colunas) {
        // The titles are read as Latin-1, so an accented one written in a UTF-8 source would show
        // wrong characters.
        auto *l = new QLabel(QString::fromLatin1(c.titulo), this);
        l->setObjectName(QStringLiteral("Lbl%1").arg(i++));
        if (centradas)
            l->setAlignment(Qt::AlignCenter);
        place(l, c.esquerda, topo, c.largura, 255);
    }
}

void PesquisaTitulosPagar::criaLista(Lugar lista, Lugar mensagem)
{
    LstDocumento = new ListaLinhas(this);
    LstDocumento->setObjectName(QStringLiteral("LstDocumento"));
    LstDocumento->setFont(fonteFixa(9.75));
    poe(LstDocumento, lista);
    // A read that fails is said once, and the list says in itself that it was not
    // read whole, with a way to read it again; a new fill takes the mark away.
    naoLidas_ = new AvisoNaoLida(LstDocumento, [this] { ListaDocumentos(); });
    connect(LstDocumento->modelo(), &ModeloLinhas::falhou, this, [this](const DbStatus &st) {
        mostraFalhaLeitura(this->ctx(), st);
        naoLidas_->mostra(st);
    });
    connect(LstDocumento->modelo(), &QAbstractItemModel::modelReset, naoLidas_, &AvisoNaoLida::esconde);
    setMensagemGeometry(mensagem.esquerda, mensagem.topo, mensagem.largura, mensagem.altura);
}

void PesquisaTitulosPagar::criaBotoes(Lugar imprimir, Lugar voltar)
{
    CmdImprimir = new QToolButton(this);
    CmdImprimir->setObjectName(QStringLiteral("CmdImprimir"));
    CmdImprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    poe(CmdImprimir, imprimir);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    poe(CmdVoltar, voltar);
}

// Call it once, after all the cria methods: it uses the widgets they make, and a second call would
// connect the handlers twice and list twice for each click.
void PesquisaTitulosPagar::ligaComum()
{
    setDica(this, QStringLiteral("Tela de consulta de documentos."));
    setDica(LstDocumento, QStringLiteral("Listagem dos registros."));
    setDica(OptConciliado, QStringLiteral("Seleciona todos os registros que já foram conciliados."));
    setDica(OptNConciliado, QStringLiteral("Seleciona todos os registros que não foram conciliados."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));

    // Uses clicked and not toggled: changing the choice toggles both buttons, which would read the
    // list twice. It also means that setChecked from code neither underlines nor lists, and that
    // clicking the option already chosen reads the list again.
    for (QRadioButton *o : {OptNConciliado, OptConciliado})
        connect(o, &QRadioButton::clicked, this, [this] {
            sublinhaOpcao();
            ListaDocumentos();
        });
    connect(chkSelecionar, &QCheckBox::clicked, this, [this](bool on) { filtro(on); });
    connect(CmdFornecedor, &QToolButton::clicked, this, [this] { pesquisaFornecedor(true); });
    connect(LstDocumento, &ListaLinhas::linhaDuploClique, this, [this] { escolhe(); });
    aoEnter(LstDocumento, [this] { escolhe(); });
    // The option standing at the moment of the click picks the report, paid or open; the supplier
    // filter is not passed on here.
    connect(CmdImprimir, &QToolButton::clicked, this, [this] {
        this->ctx().nav().showModal(OptConciliado->isChecked() ? QStringLiteral("RelCPPB") : QStringLiteral("RelCPVA"));
        LstDocumento->setFocus();
    });
    // Leaves without going through escolhe, so this path does not write CodDocumento.
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);
}

void PesquisaTitulosPagar::sublinhaOpcao()
{
    QFont a = OptNConciliado->font(), b = OptConciliado->font();
    a.setUnderline(OptNConciliado->isChecked());
    b.setUnderline(OptConciliado->isChecked());
    OptNConciliado->setFont(a);
    OptConciliado->setFont(b);
}

// Accepts even when no line is selected, handing back an empty CodDocumento, so a caller has to
// test the number and not just the dialog's result.
void PesquisaTitulosPagar::escolhe()
{
    ctx().st.CodDocumento =
        LstDocumento->atualSelecionada() ? codigoDe(LstDocumento->linha(LstDocumento->currentRow())) : QString();
    accept();
}

void PesquisaTitulosPagar::filtro(bool ligado)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LblFornecedor, TxtFornecedor, CmdFornecedor, LblDescFornecedor})
        w->setVisible(ligado);
    ShpBase->setFrameShape(ligado ? QFrame::Box : QFrame::NoFrame);
    if (fundoNoFiltro_)
        ShpBase->setAutoFillBackground(ligado);
    // With an empty box, ticking the option must not list, since ListaDocumentos would at once
    // complain that no supplier was chosen. With a code in it, ticking lists that supplier, and
    // unticking lists every supplier again, as the code stays in the hidden box but is no longer
    // looked at.
    if (!TxtFornecedor->text().isEmpty())
        ListaDocumentos();
    if (ligado)
        TxtFornecedor->setFocus();
    else
        LstDocumento->setFocus();
}

PesquisaDocumentoCP::PesquisaDocumentoCP(AppContext &ctx, QWidget *parent)
    : PesquisaTitulosPagar(ctx, parent, QStringLiteral("PesquisaDocumentoCP"))
{
    setEnterMovesOn(false);
    // A twip is 1/1440 inch, so at 96 dpi, 15 twips to the pixel, this is 680 by 420 pixels.
    setSizeTwips(10200, 6300);
    criaOpcoes({120, 60, 2600, 255}, {2880, 60, 2600, 255});
    criaSelecionar({5640, 60, 2600, 255});
    criaFiltro({60, 360, 10080, 435}, {120, 450, 1300, 255}, {1440, 420, 800, 315}, {2280, 420, 315, 315},
               {2700, 450, 6000, 255});
    criaTitulos({{"Ctrl", 120, 1400}, {"Fornecedor", 1920, 1400}, {"Vencimento", 6360, 1400}, {"Valor", 8280, 1400},
                 {"Documento", 840, 1400}},
                840, false);
    criaLista({120, 1100, 9960, 4000}, {0, 5160, 10200, 255});
    criaBotoes({4080, 5460, 855, 615}, {5040, 5460, 855, 615});
    ligaComum();
    // Needed once by hand, because the initial setChecked emits no clicked.
    sublinhaOpcao();

    // Text that does not parse as a whole number empties the entire box: typing "12a" loses the 12
    // as well.
    aoMudar(TxtFornecedor, [this](const QString &s) {
        bool ok = false;
        s.toLongLong(&ok);
        if (!s.isEmpty() && !ok)
            TxtFornecedor->clear();
        // Reads the box again instead of `s`, which still holds the refused text after the clear
        // above. The name must not outlive the code it belongs to.
        if (TxtFornecedor->text().isEmpty())
            LblDescFornecedor->clear();
    });
    aoEnter(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            return pesquisaFornecedor(false);
        // No listing here: moving the focus to the list leaves the box, and the handler below then
        // checks the code and lists.
        if (confereFornecedor(true))
            LstDocumento->setFocus();
    });
    aoSair(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            return;
        // A code not registered has already been announced and cleared, and a failed read
        // announced, so it only remains to keep the user in the box and the list as it was.
        if (!confereFornecedor(true)) {
            TxtFornecedor->setFocus();
            return;
        }
        ListaDocumentos();
    });

    ListaDocumentos();
    LstDocumento->setFocus();
}

void PesquisaDocumentoCP::ListaDocumentos()
{
    // Left unset it means every supplier. The ticked option with an empty box returns before the
    // fill, so the lines already shown stay.
    std::optional<QString> fornecedor;
    if (chkSelecionar->isChecked()) {
        if (TxtFornecedor->text().isEmpty()) {
            msg(ctx(), 64, QString::fromUtf8(TextoSelecioneFornecedor));
            TxtFornecedor->setFocus();
            return;
        }
        fornecedor = preenche(TxtFornecedor->text(), 5);
    }
    // The first screen at once, the rest while the window runs; a failure is said.
    LstDocumento->preenche(fonteDocumentos(ctx().database(), OptConciliado->isChecked(), fornecedor));
}

QString PesquisaDocumentoCP::codigoDe(const QString &linha) const
{
    return codigoDaLinha(linha);
}

// Success also rewrites the box with the code filled to five places and shows the supplier's name.
// A failed read is reported whatever `avisa` says and leaves the box untouched; `avisa` governs
// just the message and the clearing for a code that is not registered.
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
    // CodFornecedor is shared state that the search form answers in. Clearing it first keeps an
    // old code from passing for a choice when the search is closed without one; clearing it
    // afterwards keeps this choice from leaking into another form.
    st.CodFornecedor.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaFornecedor"));
    const QString codigo = st.CodFornecedor;
    st.CodFornecedor.clear();
    if (codigo.isEmpty()) {
        TxtFornecedor->setFocus();
        return;
    }
    // Kept so that a chosen code that cannot be confirmed gives way to what the user had. This is
    // why confereFornecedor is called with false, which does not clear the box.
    const QString antes = TxtFornecedor->text();
    escreve(TxtFornecedor, codigo);
    if (!confereFornecedor(false)) {
        escreve(TxtFornecedor, antes);
        TxtFornecedor->setFocus();
        return;
    }
    // From the button the listing is asked for here. From Enter in the box it is left to the
    // handler that runs when the focus moves on to the list.
    if (doBotao)
        ListaDocumentos();
    LstDocumento->setFocus();
}

} // namespace kelmo
