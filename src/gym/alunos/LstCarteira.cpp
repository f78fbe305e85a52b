// Membership cards: for every member, for the members picked into a list, or for
// every member except those picked.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "gym/alunos/AlunoRegras.h"
#include "gym/alunos/ListagensAlunoRegras.h"
#include "gym/alunos/LstAlunoComum.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace alunos;

// The three options decide how the list of picked members is used: ignored, as the cards to print,
// or as the cards to leave out. The list widget is the only store of the picks, and its line texts
// are what the selection is built from.
class LstCarteira : public FormularioRelatorio {
    Q_OBJECT
public:
    LstCarteira(AppContext &ctx, QWidget *parent);

    QRadioButton *OptTudo, *OptSel, *OptNSel;
    QListWidget *LstAluno;
    QToolButton *CmdAdicionar, *CmdRemover, *CmdLimpar, *CmdImpressora, *CmdFechar;

    void LimpaCampos() override;

protected:
    void showEvent(QShowEvent *ev) override;

private:
    QRadioButton *opcao(const QString &nome, const QString &texto, int top);
    void escolhe(QRadioButton *o);
    void mostraLista(bool visivel);
    QStringList linhas() const;
    void adicionar();
    void remover();
    void imprimir();
    // Set at the first showing, so that later ones leave the focus where it was.
    bool mostrado_ = false;
};

// Creates an option that can be picked in two ways, by receiving the focus or by being checked.
// Both end in mostraLista. The handlers read OptTudo when they run, not when they are connected,
// since it is not yet assigned while the first option is being built.
QRadioButton *LstCarteira::opcao(const QString &nome, const QString &texto, int top)
{
    auto *o = new QRadioButton(texto, this);
    o->setObjectName(nome);
    place(o, 360, top, 3000, 300);
    aoEntrar(o, [this, o] {
        if (o->hasFocus())
            escolhe(o);
    });
    // A change of option signals twice, once for the button that loses the mark and once for the
    // one that gains it. Only the second decides whether the list shows.
    connect(o, &QRadioButton::toggled, this, [this, o](bool marcado) {
        if (marcado)
            mostraLista(o != OptTudo);
    });
    return o;
}

LstCarteira::LstCarteira(AppContext &ctx, QWidget *parent)
    : FormularioRelatorio(ctx, parent, QStringLiteral("LstCarteira"), QStringLiteral("Impressão de Carteirinhas"))
{
    setSizeTwips(6900, 5700);

    criaTitulo(QStringLiteral("Carteirinhas para Alunos"), 6900);
    for (int i = 0; i < 4; ++i) {
        auto *l = new QFrame(this);
        l->setObjectName(QStringLiteral("Lne%1").arg(i));
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        // Two double rules, above and below the working area: the tops come out as 600, 630, 4440
        // and 4470.
        place(l, 120, i < 2 ? 600 + i * 30 : 4440 + (i - 2) * 30, 6660, 30);
    }

    OptTudo = opcao(QStringLiteral("OptTudo"), QStringLiteral("&Todos os Alunos"), 780);
    OptSel = opcao(QStringLiteral("OptSel"), QStringLiteral("Alunos &Selecionados"), 1140);
    OptNSel = opcao(QStringLiteral("OptNSel"), QStringLiteral("Alunos não &Selecionados"), 1500);

    LstAluno = new QListWidget(this);
    LstAluno->setObjectName(QStringLiteral("LstAluno"));
    LstAluno->setFont(QFont(QStringLiteral("Courier New"), 9));
    place(LstAluno, 360, 1920, 4800, 2400);

    CmdAdicionar = botaoListagem(this, QStringLiteral("CmdAdicionar"), QStringLiteral("&Adicionar"), QStyle::SP_FileDialogNewFolder);
    place(CmdAdicionar, 5400, 1920, 1215, 735);
    CmdRemover = botaoListagem(this, QStringLiteral("CmdRemover"), QStringLiteral("&Remover"), QStyle::SP_TrashIcon);
    place(CmdRemover, 5400, 2760, 1215, 735);

    CmdLimpar = botaoListagem(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
    CmdImpressora = botaoListagem(this, QStringLiteral("CmdImpressora"), QStringLiteral("&Impressora"), QStyle::SP_FileIcon);
    CmdFechar = botaoListagem(this, QStringLiteral("CmdFechar"), QStringLiteral("Fecha"), QStyle::SP_DialogCloseButton);
    fileiraDeBotoes({CmdLimpar, CmdImpressora, CmdFechar}, 2160, 4620, 1215);

    encadeiaTab({OptTudo, OptSel, OptNSel, LstAluno, CmdAdicionar, CmdRemover, CmdLimpar, CmdImpressora, CmdFechar});

    aoEnter(OptTudo, [this] { CmdImpressora->setFocus(); });
    aoEnter(OptSel, [this] { CmdAdicionar->setFocus(); });
    aoEnter(OptNSel, [this] { CmdAdicionar->setFocus(); });
    aoEnter(LstAluno, [this] { CmdImpressora->setFocus(); });

    connect(CmdAdicionar, &QToolButton::clicked, this, &LstCarteira::adicionar);
    connect(CmdRemover, &QToolButton::clicked, this, &LstCarteira::remover);
    connect(CmdLimpar, &QToolButton::clicked, this, &LstCarteira::LimpaCampos);
    connect(CmdImpressora, &QToolButton::clicked, this, &LstCarteira::imprimir);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);

    OptTudo->setChecked(true);
    mostraLista(false);
}

void LstCarteira::showEvent(QShowEvent *ev)
{
    FormularioRelatorio::showEvent(ev);
    if (!mostrado_) {
        mostrado_ = true;
        OptTudo->setFocus();
    }
}

void LstCarteira::escolhe(QRadioButton *o)
{
    o->setChecked(true);
    mostraLista(o != OptTudo);
}

void LstCarteira::mostraLista(bool visivel)
{
    LstAluno->setVisible(visivel);
    CmdAdicionar->setVisible(visivel);
    CmdRemover->setVisible(visivel);
}

QStringList LstCarteira::linhas() const
{
    QStringList l;
    for (int i = 0; i < LstAluno->count(); ++i)
        l << LstAluno->item(i)->text();
    return l;
}

// Discards the picks and returns to every member. escolhe is called explicitly so that the option
// changes even if the focus does not move.
void LstCarteira::LimpaCampos()
{
    LstAluno->clear();
    OptTudo->setFocus();
    escolhe(OptTudo);
}

// The lookup answers through the shared field CodAluno. It is emptied first, so that closing the
// lookup without a choice is not mistaken for an earlier code, and emptied again at the end so
// that nothing is left for another form.
void LstCarteira::adicionar()
{
    AppContext &c = ctx();
    c.st.CodAluno.clear();
    c.nav().showModal(QStringLiteral("PesquisaAluno"));
    const QString codigo = c.st.CodAluno;
    if (codigo.isEmpty())
        return;
    // The member is read again by code to get its name. A member no longer found, or one already
    // in the list, adds no line and gives no message.
    auto r = buscaAluno(c, codigo);
    if (!r.ok())
        mostraErro(c, r.status);
    else if (r.value && !alunoEstaInserido(linhas(), codigo))
        LstAluno->addItem(linhaCarteira(r.value->codigo, r.value->nome));
    c.st.CodAluno.clear();
}

void LstCarteira::remover()
{
    const int i = LstAluno->currentRow();
    // The current row alone is not enough: Qt can keep a current row that is not selected, and
    // deleting it would remove a member the user did not mark.
    if (i < 0 || !LstAluno->item(i)->isSelected()) {
        msg(ctx(), 64, QStringLiteral("Por favor, selecione o aluno a ser excluído."));
        LstAluno->setFocus();
        return;
    }
    // takeItem hands the line over to the caller, so it has to be deleted here.
    delete LstAluno->takeItem(i);
    // The line that followed, else the new last line (none when the list is empty).
    const int proxima = i < LstAluno->count() ? i : LstAluno->count() - 1;
    // With three lines, removing row 0 leaves row 0 current, and removing row 2 makes row 1
    // current. Removing the only line gives -1, which means no current row.
    LstAluno->setCurrentRow(proxima);
}

void LstCarteira::imprimir()
{
    // Anything other than the two list options counts as every member.
    const OpcaoCarteira opcao = OptSel->isChecked() ? OpcaoCarteira::Selecionados
        : OptNSel->isChecked()                    ? OpcaoCarteira::NaoSelecionados
                                                  : OpcaoCarteira::Todos;
    // There are two kinds of "nothing" here: no value means an empty list under "Selecionados", so
    // printing stops, while a value holding a null selection means every card. Testing the inner
    // pointer instead would block the printing of all the cards.
    const std::optional<report::ExprPtr> selecao = selecaoCarteira(opcao, linhas());
    if (!selecao) {
        msg(ctx(), 64, QString::fromUtf8(NenhumAlunoNaLista));
        CmdAdicionar->setFocus();
        return;
    }
    visualizaListagem(ctx(), {QString::fromUtf8(TituloCarteira), QString::fromUtf8(ArquivoCarteira), *selecao});
}

KELMO_FORM(LstCarteira);

} // namespace kelmo

#include "LstCarteira.moc"
