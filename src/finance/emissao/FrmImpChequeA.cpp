// The cheque form "Emissão de Cheques Avulsos".
#include "finance/emissao/FrmImpChequeA.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/comum/GravacaoNomeada.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "finance/contas/CaixasConta.h"
#include "finance/contas/ChaveConta.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "finance/contas/CaixasLancamento.h"
#include "finance/emissao/ImpressaoCheque.h"
#include "finance/empresas/EmpresaRegras.h"
#include "finance/impcheque/DataValorChequeRegras.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/AvisoNaoLida.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/TelaFixa.h"
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace kelmo {

using namespace emissao;
using contas::pintaFoco;

namespace {
const QString kDataVazia = QStringLiteral("__/__/____");

// The bank's name and the agency's city the form last held, kept for its next
// opening in the same run.
struct Memoria {
    QString nomeBanco, cidadeAgencia;
};
// Keyed by the address of the context, so two contexts keep separate names. The map is made at the
// first call and lasts as long as the process; the constructor reads it and done() writes it.
QHash<const AppContext *, Memoria> &memorias()
{
    static QHash<const AppContext *, Memoria> m;
    return m;
}

// An empty text passes too, since the loop then finds nothing to refuse. A caller that needs at
// least one digit has to test for emptiness itself.
bool digitos(const QString &t)
{
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}
} // namespace

FrmImpChequeA::FrmImpChequeA(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmImpChequeA"), QStringLiteral("Emissão de Cheques Avulsos"))
{
    // The widgets have to exist before liga() connects their signals and before the lines below
    // write into them.
    monta();
    liga();
    // Opening: the tables readable, today's issue date, nothing chosen by this form;
    // no box is cleared (the payables fill them before the form comes up).
    abreTabelas(ctx, {QStringLiteral("Banco"), QStringLiteral("agencia"), QStringLiteral("ContaCorrente"),
                      QStringLiteral("Cheque"), QStringLiteral("LancContaCorrente"), QStringLiteral("ContaPagar"),
                      QStringLiteral("ContaPagarBaixa"), QStringLiteral("ContaSelecionada"),
                      QStringLiteral("Historico"), QStringLiteral("Empresa"), QStringLiteral("PlanoConta"),
                      QStringLiteral("LancFornecedor"), QStringLiteral("Fornecedores"), QStringLiteral("Autorizacao")});
    hoje();
    // value() gives back an empty Memoria when this context has no entry yet, so the first opening
    // starts with blank names and adds nothing to the map.
    const Memoria m = memorias().value(&ctx);
    NomeBanco = m.nomeBanco;
    CidadeAgencia = m.cidadeAgencia;
    TipoGrupo.clear(); // a handed-over cheque takes its type at the save
    QtdSelecionadas = 0;
    // setChecked() does not emit clicked, so the handler that liga() puts on this button does not
    // run. The selection boxes are therefore hidden by the explicit call that follows; the same
    // pair of steps appears in LimpaCamposCheque().
    OptNao->setChecked(true);
    mostraSelecao(false);
}

// ---------------------------------------------------------------- layout

void FrmImpChequeA::monta()
{
    setSizeTwips(9660, 7680);
    // Masks out the two hints and keeps the other window flags as the base class set them.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QFont fixa(QStringLiteral("Courier New"), 9);
    fixa.setStyleHint(QFont::Monospace);
    QFont lista(QStringLiteral("Courier New"));
    lista.setPointSizeF(8.25);
    lista.setStyleHint(QFont::Monospace);

    // The helper that builds the fixed-layout controls. It is given corFoco() as a callback, which
    // receives the widget and a start and length within it.
    const TelaFixa tela(this, fixa, [this](QWidget *w, int inicio, int tamanho) { corFoco(w, inicio, tamanho); });
    // Builds one of the tall buttons of the right-hand column; they differ in name, caption and
    // top position. StrongFocus lets a mouse click take the focus as well as the Tab key, so
    // clicking a button moves the focus out of the box being typed in.
    auto grande = [&](const char *nome, const QString &texto, int t) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::StrongFocus);
        place(b, 8520, t, 975, 855);
        return b;
    };

    // The bank, agency and account boxes come ready-made from a shared builder. Its pointers are
    // copied into the members below because the rest of the form works on those members.
    const contas::CaixasConta trio =
        contas::montaCaixasConta(tela, {{"Label1", "Label2", "Label3"}, {"CmdBanco", "CmdAgencia", "CmdConta"}});
    TxtBanco = trio.banco;
    CmdBanco = trio.lupaBanco;
    LblDescBanco = trio.descBanco;
    CmdPesquisaContaC = trio.pesquisaContas;
    TxtAgencia = trio.agencia;
    CmdAgencia = trio.lupaAgencia;
    LblDescAgencia = trio.descAgencia;
    TxtConta = trio.conta;
    CmdConta = trio.lupaConta;
    LblDescConta = trio.descConta;

    tela.rotulo("Label4", QStringLiteral("Baixar do Contas a Pagar.?"), 240, 1560, 2880);
    OptNao = new QRadioButton(QStringLiteral("Não"), this);
    OptNao->setObjectName(QStringLiteral("OptNao"));
    place(OptNao, 3180, 1530, 735, 315);
    OptSim = new QRadioButton(QStringLiteral("Sim"), this);
    OptSim->setObjectName(QStringLiteral("OptSim"));
    place(OptSim, 3960, 1530, 735, 315);
    Label44 = tela.rotulo("Label44", QStringLiteral("Codigo no C.Pagar.:"), 4800, 1560, 2040);
    TxtCp = tela.caixa("TxtCp", 6840, 1560, 735, 5);
    CmdPesquisaCP = tela.lupa("CmdPesquisaCP", 7620, 1560);
    LstDados = new QListWidget(this);
    LstDados->setObjectName(QStringLiteral("LstDados"));
    LstDados->setFont(lista);
    place(LstDados, 240, 1920, 8040, 1080);
    // The chosen titles that could not be read: said in the list, with a way to read again.
    dadosNaoLidos_ = new AvisoNaoLida(LstDados, [this] { ListaDados(); });

    tela.rotulo("Label5", QStringLiteral("N.º Cheque.....:"), 240, 3120, 1800);
    TxtCheque = tela.caixa("TxtCheque", 2040, 3120, 1335, 10);
    CmdCheque = tela.lupa("CmdCheque", 3420, 3120);

    tela.rotulo("Label6", QStringLiteral("Data Vencimento:"), 240, 3540, 1800);
    LblMov1 = tela.rotulo("LblMov1", QString(), 2010, 3510, 1395, 345);
    TxtData = tela.data("TxtData", 2040, 3540);
    CmdCalendario1 = tela.lupa("CmdCalendario1", 3420, 3540);
    tela.rotulo("Label7", QStringLiteral("Processamento.:"), 4080, 3540, 1680);
    LblProcessamento = tela.descricao("LblProcessamento", 5760, 3540, 1335);

    tela.rotulo("Label8", QStringLiteral("Valor..........:"), 240, 3960, 1800);
    TxtValor = tela.caixa("TxtValor", 2040, 3960, 1575, 10);
    TxtValor->setAlignment(Qt::AlignRight);
    tela.rotulo("Label9", QStringLiteral("Empresa.:"), 3780, 3960, 1000);
    TxtEmpresa = tela.caixa("TxtEmpresa", 4800, 3960, 555, 3);
    CmdEmpresa = tela.lupa("CmdEmpresa", 5400, 3960);
    LblDescEmpresa = tela.descricao("LblDescEmpresa", 5820, 3960, 2460);

    tela.rotulo("Label10", QStringLiteral("Conta..........:"), 240, 4380, 1800);
    TxtGrupo = tela.caixa("TxtGrupo", 2040, 4380, 675, 4);
    CmdGrupo = tela.lupa("CmdGrupo", 2760, 4380);
    LblDescGrupo = tela.descricao("LblDescGrupo", 3180, 4380, 5100);

    tela.rotulo("Label11", QStringLiteral("Autoriza Pag...:"), 240, 4800, 1800);
    TxtAutoriza = tela.caixa("TxtAutoriza", 2040, 4800, 555, 3);
    CmdAutoriza = tela.lupa("CmdAutoriza", 2640, 4800);
    LblDescAutoriza = tela.descricao("LblDescAutoriza", 3060, 4800, 5220);

    tela.rotulo("Label12", QStringLiteral("Nominal........:"), 240, 5220, 1800);
    TxtNominal = tela.caixa("TxtNominal", 2040, 5220, 6240, 50);
    tela.rotulo("Label13", QStringLiteral("Observação.....:"), 240, 5640, 1800);
    TxtObservacao = tela.linhas("TxtObservacao", 2040, 5640, 6240, 3, 200);

    CmdGravar = grande("CmdGravar", QStringLiteral("&Grava"), 120);
    CmdExcluir = grande("CmdExcluir", QStringLiteral("&Exclui"), 1080);
    CmdLimpar = grande("CmdLimpar", QStringLiteral("&Limpa"), 2040);
    CmdImprimir = grande("CmdImprimir", QStringLiteral("&Imprime"), 3000);
    cmdFechar = grande("cmdFechar", QStringLiteral("Fecha"), 3960);
    fechaSoComMouse(this, cmdFechar);

    setMensagemGeometry(0, 7305, 9660, 375);

    // Keyboard order of the form. The lookup buttons beside the boxes are left out of the chain,
    // and a box added to the form needs its place here too.
    QWidget *ordem[] = {TxtBanco, TxtAgencia, TxtConta, OptNao, OptSim, TxtCp, TxtCheque, TxtData, TxtValor,
                        TxtEmpresa, TxtGrupo, TxtAutoriza, TxtNominal, TxtObservacao, CmdGravar, CmdExcluir,
                        CmdLimpar, CmdImprimir, cmdFechar};
    // Links neighbours pairwise: 19 widgets give 18 calls. Writing the bound as i + 1 < size keeps
    // i + 1 inside the array on the last turn.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);

    setDica(nullptr, QStringLiteral("Tela de Emissão de Cheques Avulsos."));
    const std::pair<QWidget *, const char *> dicas[] = {
        {LblMov1, "Digite aqui a data de vencimento."},
        {LblProcessamento, "Informa a data em que foi processado o cheque."},
        {CmdCheque, "Abre uma janela de consulta de documentos cadastrados."},
        {CmdGravar, "Grava o registro contido nos campos."},
        {CmdExcluir, "Exclui o registro contido nos campos."},
        {CmdLimpar, "Limpa os campos da tela."},
        {cmdFechar, "Fecha a janela atual."},
        {CmdBanco, "Abre uma janela de consulta de bancos cadastrados."},
        {CmdAgencia, "Abre uma janela de consulta de agências cadastradas."},
        {CmdConta, "Abre uma janela de consulta de contas correntes cadastradas."},
        {CmdEmpresa, "Abre uma janela de consulta de empresas cadastradas."},
        {CmdGrupo, "Abre uma janela de consulta de contas cadastradas."},
        {CmdCalendario1, "Abre um calendário p/ seleção ou visualização de datas."},
        {TxtBanco, "Digite aqui o banco ou Pressione <Enter> p/ consultar."},
        {TxtAgencia, "Digite aqui a agência ou Pressione <Enter> p/ consultar."},
        {TxtConta, "Digite aqui o nº da conta corrente ou Pressione <Enter> p/ consultar."},
        {TxtEmpresa, "Digite aqui a empresa ou Pressione <Enter> p/ consultar."},
        {TxtGrupo, "Digite aqui o código da conta ou pressione <Enter> para consultar."},
        {TxtCheque, "Digite aqui o número do cheque ou Pressione <Enter> p/ consultar."},
        {TxtValor, "Digite aqui o valor do documento."},
        {TxtObservacao, "Digite aqui quaisquer informações sobre o lançamento."},
    };
    // The literals are plain char strings with accented letters, hence the conversion from UTF-8.
    for (const auto &[w, s] : dicas)
        setDica(w, QString::fromUtf8(s));
}

void FrmImpChequeA::liga()
{
    connect(CmdGravar, &QToolButton::clicked, this, [this] { grava(); });
    connect(CmdExcluir, &QToolButton::clicked, this, [this] { exclui(); });
    connect(CmdLimpar, &QToolButton::clicked, this, [this] { limpa(); });
    connect(CmdImprimir, &QToolButton::clicked, this, [this] { imprime(); });
    connect(CmdCheque, &QToolButton::clicked, this, [this] { pesquisaCheque(); });
    connect(CmdBanco, &QToolButton::clicked, this, [this] { pesquisaBanco(); });
    connect(CmdAgencia, &QToolButton::clicked, this, [this] { pesquisaAgencia(); });
    connect(CmdConta, &QToolButton::clicked, this, [this] { pesquisaConta(); });
    connect(CmdPesquisaContaC, &QPushButton::clicked, this, [this] { pesquisaContaC(); });
    connect(CmdEmpresa, &QToolButton::clicked, this, [this] { pesquisaEmpresa(); });
    connect(CmdGrupo, &QToolButton::clicked, this, [this] { pesquisaGrupo(); });
    connect(CmdAutoriza, &QToolButton::clicked, this, [this] { pesquisaAutoriza(); });
    connect(CmdCalendario1, &QToolButton::clicked, this, [this] { calendario(); });
    connect(CmdPesquisaCP, &QToolButton::clicked, this, [this] { pesquisaCP(); });

    // The payables choice.
    connect(OptSim, &QRadioButton::clicked, this, [this] {
        // Read before mostraSelecao() shows the list, because afterwards the answer would be false
        // on each click. It tells a change from "Não" to "Sim" from a second click on "Sim", which
        // must not fill the boxes again over what the user has typed since.
        const bool eraNao = LstDados->isHidden();
        mostraSelecao(true);
        // "Sim" again with titles chosen: the cheque pays them, so what they fill and
        // fix is theirs again (a "Não" meanwhile may have opened and emptied it).
        if (eraNao && QtdSelecionadas > 0)
            ListaDados();
    });
    // "Não" merely hides the boxes. The chosen titles stay in their table and QtdSelecionadas
    // keeps its count, which is what lets a later "Sim" bring them back.
    connect(OptNao, &QRadioButton::clicked, this, [this] { mostraSelecao(false); });
    aoEnter(OptSim, [this] { TxtCp->setFocus(); });
    aoEnter(OptNao, [this] { TxtCheque->setFocus(); });
    // One character that is not a digit empties the whole box, not just that character. The test
    // for an empty text lets the resulting blank box through without a second write.
    aoMudar(TxtCp, [this](const QString &t) {
        if (!t.isEmpty() && !digitos(t))
            escreve(TxtCp, QString());
    });
    // Enter accepts the typed code, or opens the lookup when the box is empty.
    aoEnter(TxtCp, [this] { enterCp(); });
    connect(LstDados, &QListWidget::itemDoubleClicked, this, [this] { retiraDaLista(); });

    ligaDataValor();
    ligaNomes();
    ligaNumero();
    ligaGrupoAutoriza();
    ligaContaEmpresa();

    // A number written into the box for a new cheque (the payables' hand-over, the
    // next cheque after a save) makes it savable.
    aoMudar(TxtCheque, [this](const QString &t) {
        // Amount and company both enabled stand for a cheque still open for editing. The handler
        // can turn the button on but does not turn it off; limpa() does that.
        if (!t.isEmpty() && TxtValor->isEnabled() && TxtEmpresa->isEnabled())
            CmdGravar->setEnabled(true);
    });
}

// ---------------------------------------------------------------- modes

void FrmImpChequeA::setParaExterno(bool on)
{
    // Has to be called before the form is shown, since showEvent() is where the flag is consumed.
    // Passing false withdraws a pending hand-over but leaves modoPagar_ as it was.
    paraExterno_ = on;
    if (on)
        modoPagar_ = true;
}

// Tells whether the cheque on the screen is still the handed-over one. The flag alone is not
// enough, because the user may change the boxes: with cheque 000123 handed over and 000124 typed
// in its place this returns false, and grava() saves an ordinary cheque. Typing 000123 back makes
// it true again.
bool FrmImpChequeA::modoPagar() const
{
    if (!modoPagar_ || !entregue_)
        return false;
    // Both sides of the comparison come from chave(), so the bank code has gone through the same
    // codigoBanco() conversion on each. Comparing entregue_ with the raw text of TxtBanco could
    // miss a match.
    const ChaveCheque k = chave();
    return k.banco == entregue_->banco && k.agencia == entregue_->agencia && k.conta == entregue_->conta
        && k.cheque == entregue_->cheque;
}

void FrmImpChequeA::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    // A form can be shown more than once. paraExterno_ is cleared just below, so the hand-over is
    // taken up at one show event and later ones leave the boxes and the focus alone.
    if (!paraExterno_)
        return;
    // The hand-over taken up: the handed-over cheque is the one saved without a
    // posting, its boxes stay as filled and the date is the next to look at.
    paraExterno_ = false;
    // The key is captured here and not in setParaExterno(), because the boxes must already hold
    // the handed-over cheque at this moment. A box filled after this point would make modoPagar()
    // answer false.
    entregue_ = chave();
    // A disabled "Sim" counts as "Não" in abreDetalhe() and grava(), both of which test
    // isEnabled() besides isChecked(). The handed-over cheque is therefore not asked to settle
    // titles chosen on this form.
    OptSim->setEnabled(false);
    adia(this, [this] { TxtData->setFocus(); });
}

void FrmImpChequeA::done(int r)
{
    // Closing drops the titles this workstation has chosen, so they do not turn up with the next
    // cheque. An error is shown but does not keep the form open.
    LimpaSelecao();
    // Any other origin is left in place, as it was not set for this form's hand-over.
    if (ctx().st.Origem == QLatin1String("CPagar"))
        ctx().st.Origem.clear();
    // Flag, key and button go back together. Leaving one behind would let a later use of the same
    // object be taken for a hand-over, or leave "Sim" blocked.
    modoPagar_ = false;
    entregue_.reset();
    OptSim->setEnabled(true);
    // Stored before the base class ends the form, for the constructor of the next instance to pick
    // up.
    memorias()[&ctx()] = {NomeBanco, CidadeAgencia};
    FormBase::done(r);
}

// ---------------------------------------------------------------- shared routines

void FrmImpChequeA::hoje()
{
    // The date comes from the application context, not straight from the system clock. The label
    // is also the source of the stored date: cheque() reads this text back through lerData(), so
    // format and reader have to agree.
    LblProcessamento->setText(ctx().today().toString(QStringLiteral("dd/MM/yyyy")));
}

// The four parts follow the unique index Cheque1: bank, agency, account, number. Just the bank is
// converted; the other three are taken as they stand in the boxes, spaces included.
ChaveCheque FrmImpChequeA::chave() const
{
    return {codigoBanco(TxtBanco->text()), TxtAgencia->text(), TxtConta->text(), TxtCheque->text()};
}

// Takes a snapshot of the screen. Descriptions are copied from the labels beside the codes, so the
// cheque record carries the names as shown at that moment and not just the codes. Nothing is
// checked here; grava() validates the raw texts before it calls this.
Cheque FrmImpChequeA::cheque() const
{
    Cheque c;
    c.banco = codigoBanco(TxtBanco->text());
    c.descbanco = LblDescBanco->text();
    c.agencia = TxtAgencia->text();
    c.descagencia = LblDescAgencia->text();
    c.conta = TxtConta->text();
    c.correntista = LblDescConta->text();
    c.cheque = TxtCheque->text();
    c.vencimento = lerData(TxtData->texto());
    c.processamento = lerData(LblProcessamento->text());
    // A text that is no amount becomes zero instead of an error. exclui() and imprime() call this
    // without validation, so they can see a zero here.
    c.valor = Money::parse(TxtValor->text()).value_or(Money());
    c.empresa = TxtEmpresa->text();
    c.descempresa = LblDescEmpresa->text();
    c.grupo = TxtGrupo->text();
    c.descgrupo = LblDescGrupo->text();
    // May be empty: TipoGrupo is cleared whenever the account is filled from a chosen title, and
    // also at opening. After a successful save grava() copies the cheque's type back into it.
    c.tipogrupo = TipoGrupo;
    c.autoriza = TxtAutoriza->text();
    c.descautoriza = LblDescAutoriza->text();
    c.nominal = TxtNominal->text();
    c.observacao = TxtObservacao->text();
    return c;
}

// Switches the boxes below the cheque number. The bank, agency, account and number boxes are not
// touched, so the user can still move to another cheque while the details are locked.
void FrmImpChequeA::habilitaDetalhe(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{TxtData, TxtValor, TxtEmpresa, TxtGrupo, TxtObservacao,
                                                       TxtAutoriza, TxtNominal, CmdEmpresa, CmdGrupo, CmdAutoriza})
        w->setEnabled(on);
}

void FrmImpChequeA::abreDetalhe()
{
    // Everything is opened first and then narrowed. The reverse order would reopen the amount or
    // account that the chosen titles have fixed.
    habilitaDetalhe(true);
    // The titles are settled by the cheque only with "Sim": then the account one
    // title fixes, or the amount several fix, stay as the list left them.
    if (!OptSim->isChecked() || !OptSim->isEnabled())
        return;
    TxtValor->setEnabled(livres_.valor);
    TxtGrupo->setEnabled(livres_.grupo);
    CmdGrupo->setEnabled(livres_.grupo);
}

void FrmImpChequeA::deixaLivres(CaixasLivres livres)
{
    // Kept as well as applied, because habilitaDetalhe() switches the same boxes without looking
    // at it. abreDetalhe() reads the stored value to restore the restriction.
    livres_ = livres;
    TxtValor->setEnabled(livres.valor);
    TxtGrupo->setEnabled(livres.grupo);
    CmdGrupo->setEnabled(livres.grupo);
}

// The cheque's details emptied (the lookup button's and the clear routines' part).
void FrmImpChequeA::limpaDetalhe()
{
    escreve(TxtCheque, QString());
    TxtData->setTexto(QString());
    for (QLineEdit *b : {TxtValor, TxtEmpresa, TxtGrupo, TxtAutoriza, TxtNominal})
        escreve(b, QString());
    escreve(TxtObservacao, QString());
    for (QLabel *l : {LblDescEmpresa, LblDescGrupo, LblDescAutoriza})
        l->clear();
    // The type belongs to the account code emptied above. Left behind, it would go into the next
    // cheque with a different account.
    TipoGrupo.clear();
}

// What a new bank or account choice empties.
void FrmImpChequeA::limpaCamposDaConta()
{
    escreve(TxtCheque, QString());
    TxtData->setTexto(QString());
    // Unlike limpaDetalhe(), this leaves the authoriser and the payee name in place; the payables
    // code box and the chosen titles are not touched either.
    for (QLineEdit *b : {TxtValor, TxtEmpresa, TxtGrupo})
        escreve(b, QString());
    escreve(TxtObservacao, QString());
    LblDescEmpresa->clear();
    LblDescGrupo->clear();
    TipoGrupo.clear();
}

void FrmImpChequeA::LimpaSelecao()
{
    // A failure is reported and the caller carries on, so the screen can be cleared while the rows
    // are still stored.
    if (DbStatus st = emissao::limpaSelecao(ctx()); !st.ok())
        mostraErro(ctx(), st);
}

// Starts a new cheque on the same account: bank, agency and account stay filled. It also drops the
// chosen titles, both on the screen and in the table.
void FrmImpChequeA::LimpaCamposCheque()
{
    limpaDetalhe();
    escreve(TxtCp, QString());
    hoje();
    OptNao->setChecked(true);
    mostraSelecao(false);
    // The boxes are opened and the remembered restriction is reset on the next line, so
    // abreDetalhe() does not apply limits left by titles that are no longer chosen.
    habilitaDetalhe(true);
    livres_ = {};
    // Count and list go together. With a count left above zero, the next click on "Sim" would read
    // the list again as though titles were still chosen.
    QtdSelecionadas = 0;
    LstDados->clear();
    dadosNaoLidos_->esconde();
    LimpaSelecao();
    limpaCores();
    OptNao->setFocus();
}

// Clears the account key and then everything LimpaCamposCheque() clears. NomeBanco and
// CidadeAgencia are not emptied and keep the last names read.
void FrmImpChequeA::LimpaTela()
{
    for (QLineEdit *b : {TxtBanco, TxtAgencia, TxtConta})
        escreve(b, QString());
    for (QLabel *l : {LblDescBanco, LblDescAgencia, LblDescConta})
        l->clear();
    LimpaCamposCheque();
    // Must come last, since LimpaCamposCheque() leaves the focus on the "Não" button.
    TxtBanco->setFocus();
}

// Visibility also serves as state: liga() and limpa() ask LstDados whether it is hidden to learn
// if the selection is open. Hiding the list for another purpose would change what they do.
void FrmImpChequeA::mostraSelecao(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{Label44, TxtCp, CmdPesquisaCP, LstDados})
        w->setVisible(on);
}

// ---------------------------------------------------------------- save, delete, clear

void FrmImpChequeA::grava()
{
    // Without the permission the whole screen is emptied, the account included, and nothing is
    // saved.
    if (!ChecaPermissao(ctx(), ctx().st.PermiteGravar))
        return LimpaTela();
    // A date left partly typed, or that is none, is refused with the cheque as typed
    // (the checks below would take it for an empty box).
    if (!exigeDataInteira(ctx(), TxtData, impcheque::textoDataInvalida(), [](QWidget *w) { pintaFoco(w); }))
        return;
    // Holds the texts as typed, not converted values, so that the validation can tell an empty box
    // from a zero or an unreadable entry. The members are filled by position.
    const Tela tela{TxtBanco->text(), TxtAgencia->text(), TxtConta->text(), TxtCheque->text(),
                    TxtData->texto(),  TxtValor->text(),   TxtEmpresa->text(), TxtGrupo->text()};
    if (const auto recusa = validaCheque(tela)) {
        msg(ctx(), 64, recusa->mensagem, true);
        // The refused field is used as an index, so this order has to match the values of campo: 0
        // leads to TxtBanco, 4 to TxtData, 7 to TxtGrupo. A field added to the validation needs
        // its box at the same position.
        QWidget *caixas[] = {TxtBanco, TxtAgencia, TxtConta, TxtCheque, TxtData, TxtValor, TxtEmpresa, TxtGrupo};
        return pintaFoco(caixas[int(recusa->campo)]);
    }
    // The save and the print both work on this copy. Later changes to the boxes do not reach it.
    Cheque c = cheque();
    // Settled before the save, because the answer depends on modoPagar_ and entregue_, which are
    // reset further down.
    const Modo modo = modoPagar() ? Modo::Pagar : Modo::Avulso;
    // Its print follows it, also when it is found stored after the form has gone.
    const Seguimento seguimento = seguimentoImpressao({c, NomeBanco, CidadeAgencia});
    // The titles are settled when "Sim" is both checked and enabled. seguimento is passed by
    // address and lives on this stack frame, so it is valid for the duration of the call.
    const ResultadoGravacao r =
        gravaChequePerguntando(ctx(), c, modo, OptSim->isChecked() && OptSim->isEnabled(), {}, this, &seguimento);
    if (!r.gravado())
        return; // nothing was written: the cheque stays on the screen
    // A cheque found stored from an earlier save goes on as one saved now.
    escreve(TxtBanco, c.banco);
    TipoGrupo = c.tipogrupo;
    // Tests the mode used for this save rather than calling modoPagar() again, since the bank box
    // has just been rewritten.
    if (modo == Modo::Pagar) {
        // The handed-over cheque is saved: the next one is a cheque of its own.
        modoPagar_ = false;
        entregue_.reset();
        OptSim->setEnabled(true);
    }
    // The print routine is a replaceable function. When none is set the test is false and the
    // saved cheque simply goes unprinted.
    if (const ImprimeCheque &imprime = impressaoCheque())
        imprime(ctx(), this, {c, NomeBanco, CidadeAgencia});
    // The number box is normally still filled here, so limpa() takes its first branch and the
    // account stays for the next cheque.
    limpa();
}

void FrmImpChequeA::exclui()
{
    // As in grava(), a refused permission empties the whole screen.
    if (!ChecaPermissao(ctx(), ctx().st.PermiteExcluir))
        return LimpaTela();
    // Key and cheque are read before any dialog opens, so the question, the messages and the
    // delete all speak of the same cheque.
    const ChaveCheque k = chave();
    const Cheque c = cheque();
    const QString nome = nomeDoRegistro(QStringLiteral("cheque"), c.cheque, c.valor, c.nominal);
    // An earlier save or delete of this screen whose outcome was not known is settled
    // first; this delete found done, the form goes on as after it. Not known, or
    // still not known, the cheque stays on the screen.
    const auto excluiDoDono = [&] {
        // The screen is kept in one case: the delete failed and its outcome is uncertain. Success
        // clears it, and so does a failure known to have changed nothing uncertain, for
        // gravacaoIncerta() is then false.
        const ResultadoExclusao r = excluiChequePerguntando(ctx(), k, {}, this, nome);
        if (!r.falhou() || !gravacaoIncerta(r.status))
            limpa();
    };
    // The search precedes the question, so the user is not asked to confirm the deletion of a
    // cheque that is not stored. A read error leaves the screen as it is, unlike a cheque not
    // found, which clears it.
    auto achado = buscaCheque(ctx().database(), k);
    if (!achado.ok()) {
        mostraErro(ctx(), achado.status);
        return;
    }
    if (!achado.value) {
        msg(ctx(), 16, QString::fromUtf8(TextoNaoEncontrado), true);
        return limpa();
    }
    // Answering no also clears the cheque from the screen; the stored row is untouched.
    if (!perguntaPendente(QString::fromUtf8(PerguntaExclui)))
        return limpa();
    excluiDoDono();
}

// Works in two stages. With a cheque number present the first call empties the cheque and keeps
// the account; the number is then blank and the list hidden, so a second call empties the account
// too.
void FrmImpChequeA::limpa()
{
    // Switched off before the boxes are emptied. The handler on TxtCheque ignores an empty text,
    // so the clearing below does not turn the save button on again.
    for (QToolButton *b : {CmdGravar, CmdExcluir, CmdImprimir})
        b->setEnabled(false);
    // An open selection counts as cheque content even with no number typed, so leaving "Sim" is
    // the first stage and the account survives it.
    if (!TxtCheque->text().isEmpty() || !LstDados->isHidden())
        LimpaCamposCheque();
    else
        LimpaTela();
}

void FrmImpChequeA::imprime()
{
    // Prints what the screen holds, without validating or saving it first. With no print routine
    // set, the button has no effect.
    if (const ImprimeCheque &imprime = impressaoCheque())
        imprime(ctx(), this, {cheque(), NomeBanco, CidadeAgencia});
}

// ---------------------------------------------------------------- an issued cheque

void FrmImpChequeA::pesquisaCheque()
{
    // The lookup lists the cheques of one account, so the account has to be there first. Otherwise
    // the focus goes to the missing box and nothing is cleared.
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    habilitaDetalhe(true);
    limpaDetalhe();
    AppState &st = ctx().st;
    // The lookup form takes its filter and gives its answer through the shared application state:
    // three values go in, NumCheque comes back. All four are cleared afterwards so that they do
    // not linger for other forms.
    st.CodBanco = TxtBanco->text();
    st.CodAgencia = TxtAgencia->text().trimmed();
    st.CodConta = TxtConta->text().trimmed();
    st.NumCheque.clear(); // a lookup closed without a choice leaves the box empty
    ctx().nav().showModal(QStringLiteral("PesquisaCheque"));
    st.CodBanco.clear();
    st.CodAgencia.clear();
    st.CodConta.clear();
    escreve(TxtCheque, st.NumCheque.trimmed());
    st.NumCheque.clear();
    if (!TxtCheque->text().isEmpty()) {
        // The lookup returned a number, which is still read back before loading. When no cheque
        // comes of it, control falls through to the same path as a lookup closed without a choice.
        if (const auto c = buscaNumero()) {
            carregaCheque(*c);
            return CmdLimpar->setFocus();
        }
    }
    // Puts the form in its state for a new cheque. The number is emptied after this and the titles
    // are listed again, because limpaDetalhe() above has wiped the boxes they had filled.
    estadoNovo();
    escreve(TxtCheque, QString());
    // The chosen titles still go with the next cheque: what they fill and fix is
    // theirs again.
    if (OptSim->isChecked() && QtdSelecionadas > 0)
        ListaDados();
    // Comes after ListaDados(), which may move the focus to TxtCp, so the user ends on the cheque
    // number.
    pintaFoco(TxtCheque);
}

// ---------------------------------------------------------------- bank, agency, account

bool FrmImpChequeA::mostraBanco()
{
    // The result is false both when the bank is missing and when the read failed. achouUltimo_
    // separates the two: it is true when the read itself worked, even if no row was found.
    // mostraAgencia() and mostraConta() keep the same convention.
    auto r = bancos::buscaBanco(ctx(), TxtBanco->text());
    achouUltimo_ = r.ok();
    if (!r.ok())
        mostraFalhaLeitura(ctx(), r.status);
    if (!r.ok() || !r.value)
        return false;
    LblDescBanco->setText(r.value->text(QStringLiteral("abreviacao")));
    // Two names are kept: the short one goes to the label and from there into the cheque, the full
    // one is handed to the print.
    NomeBanco = r.value->text(QStringLiteral("nome"));
    return true;
}

bool FrmImpChequeA::mostraAgencia()
{
    // The agency is searched within the bank now in TxtBanco, so the bank box has to be filled
    // first.
    auto r = bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text());
    achouUltimo_ = r.ok();
    if (!r.ok())
        mostraFalhaLeitura(ctx(), r.status);
    if (!r.ok() || !r.value)
        return false;
    mostraGuardado(TxtAgencia, r.value->text(QStringLiteral("agencia")));
    LblDescAgencia->setText(r.value->text(QStringLiteral("nome")));
    // The city is not shown on this form; it is kept for the print and for the next opening.
    CidadeAgencia = r.value->text(QStringLiteral("cidade"));
    return true;
}

bool FrmImpChequeA::mostraConta()
{
    // The search uses all three boxes, since an account number has meaning just within its bank
    // and agency.
    auto r = contas::buscaConta(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text());
    achouUltimo_ = r.ok();
    if (!r.ok())
        mostraFalhaLeitura(ctx(), r.status);
    if (!r.ok() || !r.value)
        return false;
    mostraGuardado(TxtConta, r.value->text(QStringLiteral("conta")));
    LblDescConta->setText(r.value->text(QStringLiteral("correntista")));
    return true;
}

void FrmImpChequeA::pesquisaBanco()
{
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    // Done before the lookup opens: the details on the screen belong to the old choice, and they
    // stay empty even when the lookup is closed without one.
    limpaCamposDaConta();
    escreve(TxtBanco, formataCodigo(contas::pesquisaBanco(ctx()), 3));
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    // When the bank is not shown, the focus is not moved on to the agency.
    if (!mostraBanco())
        return;
    CmdLimpar->setEnabled(true);
    TxtAgencia->setFocus();
}

void FrmImpChequeA::pesquisaAgencia()
{
    // Each lookup of the account key asks for its parent first: the agency needs a bank, the
    // account an agency.
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    LblDescAgencia->clear();
    escreve(TxtAgencia, contas::pesquisaAgencia(ctx(), TxtBanco->text()));
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (mostraAgencia())
        TxtConta->setFocus();
}

void FrmImpChequeA::pesquisaConta()
{
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    escreve(TxtConta, QString());
    LblDescConta->clear();
    // The cheque fields go with the old account, so they are emptied before the new one is asked
    // for.
    limpaCamposDaConta();
    escreve(TxtConta, contas::pesquisaConta(ctx(), TxtBanco->text(), TxtAgencia->text().trimmed()));
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    if (mostraConta())
        OptNao->setFocus();
}

void FrmImpChequeA::pesquisaContaC()
{
    // The lookup returns a complete key, so everything is cleared beforehand. The parts are then
    // written and read in the order bank, agency, account, because mostraAgencia() searches with
    // the bank box and mostraConta() with both earlier ones.
    LimpaTela();
    const contas::ChaveConta k = contas::pesquisaContaCorrente(ctx());
    escreve(TxtBanco, k.banco.trimmed());
    if (TxtBanco->text().isEmpty())
        TxtBanco->setFocus();
    else
        mostraBanco();
    escreve(TxtAgencia, k.agencia.trimmed());
    if (TxtAgencia->text().isEmpty())
        TxtAgencia->setFocus();
    else
        mostraAgencia();
    escreve(TxtConta, k.conta.trimmed());
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    if (mostraConta())
        OptNao->setFocus();
}

// ---------------------------------------------------------------- company, account plan, authoriser, date

// The amount box holds no amount: empty or zero.
bool FrmImpChequeA::semValor(const QLineEdit *b)
{
    // A comparison of text, not of amounts: zero is recognised in the form 0,00.
    return b->text().isEmpty() || b->text() == QLatin1String("0,00");
}

void FrmImpChequeA::pesquisaEmpresa()
{
    // The lookups follow the order of filling in: no company before an amount, no account before
    // number and amount, no authoriser before an account.
    if (semValor(TxtValor))
        return TxtValor->setFocus();
    escreve(TxtEmpresa, QString());
    LblDescEmpresa->clear();
    QString &cod = ctx().st.CodEmpresa;
    // Emptied first, so that a code left from an earlier lookup cannot pass for a choice when this
    // one is closed without any.
    cod.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaEmpresa"));
    escreve(TxtEmpresa, formataCodigo(cod, 3));
    if (TxtEmpresa->text().isEmpty())
        return TxtEmpresa->setFocus();
    if (!contas::mostrouAchado(ctx(), empresas::buscaEmpresa(ctx(), TxtEmpresa->text()), LblDescEmpresa,
                               QStringLiteral("abreviacao")))
        return;
    // The account box is disabled when a chosen title has fixed it. A disabled box cannot take the
    // focus, so the next stop is then the authoriser.
    CmdLimpar->setEnabled(true);
    (TxtGrupo->isEnabled() ? TxtGrupo : TxtAutoriza)->setFocus();
}

void FrmImpChequeA::pesquisaGrupo()
{
    if (TxtCheque->text().isEmpty())
        return TxtCheque->setFocus();
    if (semValor(TxtValor))
        return TxtValor->setFocus();
    QString &cod = ctx().st.CodPlanoConta;
    cod.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaPlanoConta"));
    // The account box has not been touched yet, so closing the lookup keeps the code, description
    // and type already there. The company and authoriser lookups empty their box beforehand
    // instead.
    if (cod.isEmpty())
        return TxtGrupo->setFocus();
    auto r = contabil::buscaConta(ctx().database(), formataCodigo(cod, 4));
    if (!r.ok())
        mostraErro(ctx(), r.status);
    if (!r.ok() || !r.value) {
        TxtGrupo->setFocus();
    } else {
        // Code, description and type are written together once the account has been found, so the
        // three stay in step. cod refers to the shared state and is still needed here, which is
        // why it is cleared at the very end.
        escreve(TxtGrupo, formataCodigo(cod, 4));
        LblDescGrupo->setText(r.value->text(QStringLiteral("Descricao")));
        TipoGrupo = r.value->text(QStringLiteral("Tipo"));
        CmdLimpar->setEnabled(true);
        TxtAutoriza->setFocus();
    }
    cod.clear();
}

void FrmImpChequeA::pesquisaAutoriza()
{
    if (TxtGrupo->text().isEmpty())
        return TxtGrupo->setFocus();
    escreve(TxtAutoriza, QString());
    QString &cod = ctx().st.CodAutorizador;
    cod.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaAutorizador"));
    escreve(TxtAutoriza, formataCodigo(cod, 3));
    // An empty choice, a read error and an unknown code all end at the last line with the focus
    // back on this box; a row found leaves the routine earlier.
    if (!TxtAutoriza->text().isEmpty()) {
        auto r = busca(ctx(), QStringLiteral("Autorizacao"), QStringLiteral("Autorizacao1"), {TxtAutoriza->text()});
        if (!r.ok())
            mostraErro(ctx(), r.status);
        if (r.ok() && r.value) {
            LblDescAutoriza->setText(r.value->text(QStringLiteral("nome")));
            CmdLimpar->setEnabled(true);
            return TxtNominal->setFocus();
        }
    }
    TxtAutoriza->setFocus();
}

void FrmImpChequeA::calendario()
{
    if (TxtCheque->text().isEmpty())
        return TxtCheque->setFocus();
    QString &data = ctx().st.DataCalendario;
    data.clear();
    ctx().nav().showModal(QStringLiteral("FrmCalen"));
    // Closing the calendar without a date keeps the one already in the box.
    if (data.isEmpty())
        return;
    TxtData->setTexto(data);
    TxtValor->setFocus();
}

// ---------------------------------------------------------------- the payables chosen

void FrmImpChequeA::acrescenta(const QString &codigo, bool digitado)
{
    // The answer has two parts, a status and a choice, and they can disagree. digitado tells a
    // typed code from one picked in the lookup: for a typed code, an unknown or already settled
    // title gets a message, while the lookup path returns silently.
    auto r = escolheTitulo(ctx(), codigo);
    // An error ends the routine unless the title was accepted. Escolhido with an error status goes
    // on, and ListaDados() then shows what the table really holds.
    if (!r.ok() && r.value != Escolha::Escolhido) {
        mostraErro(ctx(), r.status);
        return;
    }
    if (!r.ok())
        mostraErro(ctx(), r.status); // the row not stored: the list tells
    switch (r.value) {
    case Escolha::NaoCadastrado:
        if (!digitado)
            return;
        msg(ctx(), 16, QStringLiteral("Atenção!!! Esta codigo de conta não está cadastrado no sistema. Verifique!!!"),
            true);
        escreve(TxtCp, QString());
        return TxtCp->setFocus();
    case Escolha::JaBaixado:
        if (!digitado)
            return;
        msg(ctx(), 16, QStringLiteral("Atenção!!! Este conta já foi baixada."), true);
        escreve(TxtCp, QString());
        return TxtCp->setFocus();
    case Escolha::JaEscolhido:
        msg(ctx(), 16,
            digitado ? QStringLiteral("Atenção!!! Este codigo de conta já foi selecionado para baixa.")
                     : QStringLiteral("Atenção!!! Este código de conta já foi selecionado para baixa."),
            true);
        escreve(TxtCp, QString());
        // Listed again even though nothing was added, so the screen agrees with the stored rows.
        ListaDados();
        if (digitado)
            TxtCp->setFocus();
        return;
    case Escolha::Escolhido:
        ListaDados();
        escreve(TxtCp, QString());
        // The focus returns to the box so that several codes can be typed one after another. After
        // the lookup it is left where it is.
        if (digitado)
            TxtCp->setFocus();
        return;
    }
}

void FrmImpChequeA::pesquisaCP()
{
    QString &cod = ctx().st.CodDocumento;
    cod.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaDocumentoCP"));
    escreve(TxtCp, formataCodigo(cod, 5));
    // Closing the lookup without a choice is taken as having finished with titles, and the cheque
    // number comes next.
    if (TxtCp->text().isEmpty())
        return TxtCheque->setFocus();
    acrescenta(TxtCp->text(), false);
}

void FrmImpChequeA::enterCp()
{
    if (TxtCp->text().isEmpty())
        return pesquisaCP();
    // Typed codes get the same five-position format as those from pesquisaCP(), so one title has
    // one form in the selection table and a repeat can be recognised.
    escreve(TxtCp, formataCodigo(TxtCp->text(), 5));
    acrescenta(TxtCp->text(), true);
}

void FrmImpChequeA::retiraDaLista()
{
    QListWidgetItem *it = LstDados->currentItem();
    // The code is taken from the text of the line, so the list format and tituloDaLinha() have to
    // change together. A line without a title gives an empty code and is ignored.
    const QString codigo = it ? tituloDaLinha(it->text()) : QString();
    if (codigo.isEmpty())
        return;
    auto r = retiraTitulo(ctx(), codigo);
    if (!r.ok())
        mostraErro(ctx(), r.status);
    // Status and value are tested apart: the error is shown first, and the list is read again just
    // when the title was really taken out.
    if (!r.value)
        return;
    ListaDados();
    escreve(TxtCp, QString());
}

void FrmImpChequeA::ListaDados()
{
    LstDados->clear();
    // On a failed read the count and the boxes keep their earlier values; just the list itself has
    // been emptied.
    auto r = listaDados(ctx());
    if (!r.ok()) {
        // Said once; the list is not shown as holding no title.
        mostraFalhaLeitura(ctx(), r.status);
        dadosNaoLidos_->mostra(r.status);
        return;
    }
    dadosNaoLidos_->esconde();
    const Lista &l = r.value;
    QtdSelecionadas = l.escolhidos;
    LstDados->addItems(l.linhas);
    for (const Row &t : l.titulos) {
        // Decided by the total count, not by the position in the loop. One title fills account,
        // note and payee from its row. With three, the other branch empties the same boxes three
        // times with the same result, as no single title can speak for them all.
        if (QtdSelecionadas == 1) {
            escreve(TxtGrupo, t.text(QStringLiteral("Grupo")));
            TipoGrupo.clear(); // looked up again at the save
            LblDescGrupo->setText(t.text(QStringLiteral("DescGrupo")));
            escreve(TxtObservacao, t.text(QStringLiteral("Observacao")));
            auto nome = buscaNominal(ctx().database(), t.text(QStringLiteral("DescFornecedor")));
            if (!nome.ok())
                mostraErro(ctx(), nome.status);
            // Runs after a failed read too, so the payee box then gets whatever value came with
            // the error instead of keeping the name of a previous title.
            escreve(TxtNominal, nome.value);
        } else {
            escreve(TxtGrupo, QString());
            TipoGrupo.clear();
            LblDescGrupo->clear();
            escreve(TxtObservacao, QString());
            escreve(TxtNominal, QString());
        }
        // Depends on the count alone, so repeating it for several titles changes nothing.
        deixaLivres(caixasLivres(QtdSelecionadas));
    }
    if (l.escolhidos > 0) {
        // The amount comes from the list's own total and overwrites what was typed. The
        // unformatted value is kept beside it in ValorSelecionado.
        escreve(TxtValor, l.total.format(2, true));
        ValorSelecionado = l.total;
    } else {
        // Nothing chosen any more: the amount and the account are the user's again.
        for (QLineEdit *b : {TxtValor, TxtGrupo, TxtNominal})
            escreve(b, QString());
        LblDescGrupo->clear();
        TipoGrupo.clear();
        // A count of zero gives the user's own limits back and stores them, so abreDetalhe() no
        // longer applies those of the removed titles.
        deixaLivres(caixasLivres(0));
        TxtCp->setFocus();
    }
    CmdLimpar->setEnabled(true);
}

KELMO_FORM(FrmImpChequeA);

} // namespace kelmo
