// "Lançamentos Diretos em Conta Corrente": the direct bank posting. The account
// block (bank, agency, account) is entered first, each box refusing the focus while
// the one before it is empty; then the posting (history, due date, reconcile choice,
// amount, company, chart-of-accounts group, note). A missing bank, agency, account
// or history can be registered on the spot: the box leaves its word in Origem, the
// register opens, and the box takes the code it handed back. The save checks that
// the boxes are filled and the date whole, and posts through the ledger in one
// transaction.
#include "finance/diretos/FrmBaixaDepC.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "finance/comum/GravacaoNomeada.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/GravacaoDoDono.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/contabil/CampoPlanoConta.h"
#include "finance/contabil/ContabilRegras.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "finance/contas/CaixasConta.h"
#include "finance/contas/CaixasLancamento.h"
#include "finance/contas/ChaveConta.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "finance/empresas/EmpresaRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/MarcadorCadastro.h"
#include "ui/patterns/MaskedEdit.h"
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace diretos;

namespace {

// The length handed to caixa for the note, where the other plain boxes give a count of characters.
constexpr int SemLimite = 0;

// A change that leaves a text not reading as a number empties the box.
void regraNumerica(QLineEdit *box, const QString &t)
{
    if (!t.isEmpty() && !ehNumero(t))
        escreve(box, QString());
}

QString texto(const std::optional<Row> &r, const char *coluna)
{
    // No row gives an empty text, so a label can be set from a failed search without a test first.
    return r ? r->text(QString::fromLatin1(coluna)) : QString();
}

} // namespace

// criaControles has to run first, because the markers and the liga methods take the box pointers
// it creates. The save button is switched off after the wiring and stays off until
// contaConfirmada.
FrmBaixaDepC::FrmBaixaDepC(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmBaixaDepC"), QStringLiteral("Lançamentos Diretos em Conta Corrente")),
      lancamento_(std::make_unique<LancamentoDireto>(ctx))
{
    setSizeTwips(8655, 4875);
    setFont(fonteFixa());
    setCentreOffset(-200);
    criaControles();
    mBanco_ = std::make_unique<MarcadorCadastro>(ctx, QStringLiteral("banco"), TxtBanco);
    mAgencia_ = std::make_unique<MarcadorCadastro>(ctx, QStringLiteral("agencia"), TxtAgencia);
    mConta_ = std::make_unique<MarcadorCadastro>(ctx, QStringLiteral("conta"), TxtConta);
    mHistorico_ = std::make_unique<MarcadorCadastro>(ctx, QStringLiteral("historico"), TxtHistorico);
    // Coming back from a register runs the same entra method as entering the box, so the code
    // handed back is taken in one place. That method leaves at once when the marker has nothing to
    // give.
    mBanco_->aoVoltar = [this] { entraBanco(); };
    mAgencia_->aoVoltar = [this] { entraAgencia(); };
    mConta_->aoVoltar = [this] { entraConta(); };
    mHistorico_->aoVoltar = [this] { entraHistorico(); };
    ligaBanco();
    ligaAgencia();
    ligaConta();
    ligaHistorico();
    ligaData();
    ligaConciliar();
    ligaValor();
    ligaEmpresa();
    ligaGrupo();
    ligaObservacao();
    ligaBotoes();

    // Load: the save off until an account is confirmed, the tables checked.
    CmdGravar->setEnabled(false);
    carregou_ = abreTabelas(ctx, {QStringLiteral("Banco"), QStringLiteral("agencia"), QStringLiteral("ContaCorrente"),
                                  QStringLiteral("Historico"), QStringLiteral("Empresa"), QStringLiteral("PlanoConta"),
                                  QStringLiteral("GeraCodigo"), QStringLiteral("LancContaCorrente")});
    // Inside the constructor the dialog is not running yet, so a reject made here would close
    // nothing; it is handed to adia instead. Until then showEvent skips abre, because carregou_ is
    // false.
    if (!carregou_)
        adia(this, &QDialog::reject);
}

// Defined here because destroying the unique_ptr members needs the full types of the posting and
// of the markers, which this file includes.
FrmBaixaDepC::~FrmBaixaDepC() = default;

// ---------------------------------------------------------------- controls

void FrmBaixaDepC::criaControles()
{
    // Captions and description labels are placed 30 units below the top they are given, so one top
    // value serves a whole row: in the bank row the box sits at 240 and its labels at 270.
    const auto legenda = [this](const char *nome, const char *texto, int left, int top, int width) {
        return rotulo(QString::fromLatin1(nome), QString::fromUtf8(texto), left, top + 30, width);
    };
    const auto descricao = [this](const char *nome, int left, int top, int width) {
        QLabel *l = rotulo(QString::fromLatin1(nome), QString(), left, top + 30, width);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };

    // The account block.
    legenda("Label1", "Banco....:", 240, 240, 1080);
    TxtBanco = caixa(QStringLiteral("TxtBanco"), 3, 1320, 240, 495);
    CmdPesquisa3 = botaoPesquisa(QStringLiteral("CmdPesquisa3"), 1860, 240, 420, 315);
    LblDescBanco = descricao("LblDescBanco", 2340, 240, 3900);
    legenda("Label2", "Agência..:", 240, 600, 1080);
    TxtAgencia = caixa(QStringLiteral("TxtAgencia"), 10, 1320, 600, 1300);
    CmdPesquisa4 = botaoPesquisa(QStringLiteral("CmdPesquisa4"), 2665, 600, 420, 315);
    LblDescAgencia = descricao("LblDescAgencia", 3145, 600, 3095);
    legenda("Label3", "Conta....:", 240, 960, 1080);
    TxtConta = caixa(QStringLiteral("TxtConta"), 15, 1320, 960, 1900);
    CmdPesquisa5 = botaoPesquisa(QStringLiteral("CmdPesquisa5"), 3265, 960, 420, 315);
    LblDescConta = descricao("LblDescConta", 3745, 960, 2495);
    CmdPesquisaContaC = botaoPesquisa(QStringLiteral("CmdPesquisaContaC"), 6360, 240, 735, 735);
    CmdPesquisaContaC->setIcon(style()->standardIcon(QStyle::SP_DirIcon));

    CmdGravar = new QToolButton(this);
    CmdGravar->setObjectName(QStringLiteral("CmdGravar"));
    CmdGravar->setText(QStringLiteral("&Grava"));
    CmdGravar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    CmdGravar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A QToolButton takes the focus by Tab only unless told otherwise. With StrongFocus a click
    // takes it as well, so the box being edited loses the focus and its exit rule comes into play.
    CmdGravar->setFocusPolicy(Qt::StrongFocus);
    place(CmdGravar, 7440, 240, 975, 855);

    auto *linha = new QFrame(this);
    linha->setObjectName(QStringLiteral("Line1"));
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    place(linha, 120, 1380, 8415, 30);

    // The posting block.
    legenda("Label4", "Histórico......:", 240, 1560, 1740);
    TxtHistorico = caixa(QStringLiteral("TxtHistorico"), 3, 1980, 1560, 495);
    CmdHistorico = botaoPesquisa(QStringLiteral("CmdHistorico"), 2520, 1560, 420, 315);
    LblDescHistorico = descricao("LblDescHistorico", 3000, 1560, 5415);

    // An empty label that reaches 30 units beyond the date box on every side. It is created before
    // the box, so it lies beneath it, and it carries the date hint set further down.
    auto *label12 = new QLabel(this);
    label12->setObjectName(QStringLiteral("Label12"));
    place(label12, 1950, 1890, 1395, 375);
    legenda("Label5", "Data Vencimento:", 240, 1920, 1740);
    TxtData = caixaMascara(QStringLiteral("TxtData"), MaskedEdit::Data, 1980, 1920, 1335);
    corFoco(TxtData, 0, 0);
    CmdCalendario1 = botaoPesquisa(QStringLiteral("CmdCalendario1"), 3360, 1920, 420, 315);
    CmdCalendario1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    QLabel *label15 = legenda("Label15", "Conciliar:", 5700, 1920, 1080);
    TxtConciliar = caixa(QStringLiteral("TxtConciliar"), 1, 6840, 1920, 375);
    TxtConciliar->setAlignment(Qt::AlignCenter);
    // "N" is written at the start so that the box passes its own exit rule, which refuses an empty
    // text.
    escreve(TxtConciliar, QStringLiteral("N"));

    legenda("Label6", "Valor..........:", 240, 2280, 1740);
    TxtValor = caixa(QStringLiteral("TxtValor"), 10, 1980, 2280, 1455);
    TxtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    legenda("Label7", "Empresa.:", 3600, 2280, 1080);
    TxtEmpresa = caixa(QStringLiteral("TxtEmpresa"), 3, 4680, 2280, 495);
    CmdEmpresa = botaoPesquisa(QStringLiteral("CmdEmpresa"), 5220, 2280, 420, 315);
    LblDescEmpresa = descricao("LblDescEmpresa", 5700, 2280, 2715);

    legenda("Label8", "Conta..........:", 240, 2640, 1740);
    TxtGrupo = caixa(QStringLiteral("TxtGrupo"), 4, 1980, 2640, 615);
    CmdGrupo = botaoPesquisa(QStringLiteral("CmdGrupo"), 2640, 2640, 420, 315);
    LblDescGrupo = descricao("LblDescGrupo", 3120, 2640, 5295);

    legenda("Label9", "Observação.....:", 240, 3000, 1740);
    TxtObservacao = caixa(QStringLiteral("TxtObservacao"), SemLimite, 1980, 3000, 6435);

    cmdFechar = new QToolButton(this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdFechar->setText(QStringLiteral("Fecha"));
    cmdFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdFechar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmdFechar->setFocusPolicy(Qt::StrongFocus);
    place(cmdFechar, 7440, 3480, 975, 855);
    fechaSoComMouse(this, cmdFechar);
    setMensagemGeometry(0, 4560, 8655, 315);

    // The boxes come first in the order they are filled, then save and close, and the lookup
    // buttons last. Tab therefore goes from one box to the next without stopping at the button
    // beside it. Each pair of neighbours needs its own setTabOrder call.
    const QList<QWidget *> ordem{TxtBanco,   TxtAgencia, TxtConta,     TxtHistorico,      TxtData,
                                 TxtConciliar, TxtValor, TxtEmpresa,   TxtGrupo,          TxtObservacao,
                                 CmdGravar,  cmdFechar,  CmdPesquisa3, CmdPesquisa4,      CmdPesquisa5,
                                 CmdPesquisaContaC, CmdHistorico, CmdCalendario1, CmdEmpresa, CmdGrupo};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela para lançamento em conta corrente."));
    setDica(TxtBanco, QStringLiteral("Digite aqui o banco ou Pressione <Enter> p/ consultar."));
    setDica(TxtAgencia, QStringLiteral("Digite aqui a agência ou Pressione <Enter> p/ consultar."));
    setDica(TxtConta, QStringLiteral("Digite aqui o nº da conta corrente ou Pressione <Enter> p/ consultar."));
    setDica(TxtHistorico, QStringLiteral("Digite aqui o codigo do histórico ou Pressione <Enter> p/ consultar."));
    setDica(label12, QStringLiteral("Digite aqui a data de vencimento."));
    const QString conciliar = QStringLiteral("Informe aqui se este lançamento será conciliado direto no Conta Corrente.");
    setDica(TxtConciliar, conciliar);
    setDica(label15, conciliar);
    setDica(TxtValor, QStringLiteral("Digite aqui o valor do documento."));
    setDica(TxtEmpresa, QStringLiteral("Digite aqui a empresa ou Pressione <Enter> p/ consultar."));
    setDica(TxtGrupo, QStringLiteral("Digite aqui o grupo ou Pressione <Enter> p/ consultar."));
    setDica(TxtObservacao, QStringLiteral("Digite aqui quaisquer informações sobre o lançamento."));
    setDica(CmdCalendario1, QStringLiteral("Abre um calendário p/ seleção ou visualização de datas."));
    setDica(CmdEmpresa, QStringLiteral("Abre uma janela de consulta de empresas cadastradas."));
    setDica(CmdGravar, QStringLiteral("Grava o registro contido nos campos."));
    setDica(CmdGrupo, QStringLiteral("Abre uma janela de consulta de grupos cadastrados."));
    setDica(CmdHistorico, QStringLiteral("Abre uma janela de consulta de históricos cadastrados."));
    setDica(CmdPesquisa3, QStringLiteral("Abre uma janela de consulta de bancos cadastrados."));
    setDica(CmdPesquisa4, QStringLiteral("Abre uma janela de consulta de agências cadastradas."));
    setDica(CmdPesquisa5, QStringLiteral("Abre uma janela de consulta de contas correntes cadastradas."));
    setDica(cmdFechar, QStringLiteral("Fecha a janela atual."));
}

// ---------------------------------------------------------------- opening

void FrmBaixaDepC::showEvent(QShowEvent *ev)
{
    RegisterForm::showEvent(ev);
    // Qt sends a show event each time the window is shown again. primeira_ keeps a later one from
    // writing the presets over what the user has typed, and a form whose tables did not open is
    // never filled.
    if (!primeira_ || !carregou_)
        return;
    primeira_ = false;
    abre();
}

// The caller's presets, once: the mode word handed over with the form (the shared
// Origem when the caller handed none), its date and its amount.
void FrmBaixaDepC::abre()
{
    // An unset property gives an invalid QVariant, and only then is the shared Origem read. A mode
    // word handed over as an empty text counts as given, and abertura then presets nothing.
    const QVariant origem = property(PresetOrigem);
    const QString modo = origem.isValid() ? origem.toString() : ctx().st.Origem;
    const Abertura a = abertura(modo, property(PresetData).toString(), property(PresetValor).toString());
    // Only what abertura filled in is written. For the cheque settlement the amount is unset, so
    // the amount box keeps its empty text while date and company are still preset.
    if (a.valor)
        escreve(TxtValor, *a.valor);
    if (a.data)
        TxtData->setTexto(*a.data);
    if (a.empresa) {
        escreve(TxtEmpresa, *a.empresa);
        // A company that does not exist leaves the label empty.
        LblDescEmpresa->setText(texto(achaEmpresa(), "abreviacao"));
    }
    TxtBanco->setFocus();
}

// ---------------------------------------------------------------- seeks

std::optional<Row> FrmBaixaDepC::achaBanco()
{
    // A failed read is reported here and the value returned all the same, so callers look only at
    // whether there is a row. The other acha methods follow the same pattern.
    auto r = bancos::buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    return r.value;
}

std::optional<Row> FrmBaixaDepC::achaAgencia()
{
    // The agency is sought together with the bank, so the bank box must hold its final code before
    // this is called. When a row is found, the box is given the agency as the row stores it.
    auto r = bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    else if (r.value)
        mostraGuardado(TxtAgencia, r.value->text(QStringLiteral("agencia")));
    return r.value;
}

std::optional<Row> FrmBaixaDepC::achaConta()
{
    // Bank, agency and account together make the key, all three read from the boxes as they stand.
    // As with the agency, the stored account number goes back to the box, and tela() reads it from
    // there for the posting.
    auto r = contas::buscaConta(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    else if (r.value)
        mostraGuardado(TxtConta, r.value->text(QStringLiteral("conta")));
    return r.value;
}

std::optional<Row> FrmBaixaDepC::achaHistorico(const QString &codigo)
{
    // The code comes as an argument because callers hold it in different places: in the box, in
    // AppState after the lookup, or in the value taken from the marker.
    auto r = contabil::historicos().buscaChave(ctx(), codigo);
    if (!r.ok())
        mostraErro(ctx(), r.status);
    return r.value;
}

std::optional<Row> FrmBaixaDepC::achaEmpresa()
{
    auto r = empresas::buscaEmpresa(ctx(), TxtEmpresa->text());
    if (!r.ok())
        mostraErro(ctx(), r.status);
    return r.value;
}

std::optional<Row> FrmBaixaDepC::achaGrupo(const QString &codigo)
{
    auto r = contabil::buscaConta(ctx().database(), codigo);
    if (!r.ok())
        mostraErro(ctx(), r.status);
    return r.value;
}

// Writes the label only when the row is found. On a miss the old description stays, so clearing
// it, like emptying the box or asking about registration, is left to the caller. mostraAgencia,
// mostraHistorico and mostraEmpresa work the same way.
bool FrmBaixaDepC::mostraBanco()
{
    const auto b = achaBanco();
    if (b)
        LblDescBanco->setText(b->text(QStringLiteral("abreviacao")));
    return b.has_value();
}

bool FrmBaixaDepC::mostraAgencia()
{
    const auto a = achaAgencia();
    if (a)
        LblDescAgencia->setText(a->text(QStringLiteral("nome")));
    return a.has_value();
}

bool FrmBaixaDepC::mostraHistorico(const QString &codigo)
{
    const auto h = achaHistorico(codigo);
    if (h)
        LblDescHistorico->setText(h->text(QStringLiteral("descricao")));
    return h.has_value();
}

bool FrmBaixaDepC::mostraEmpresa()
{
    const auto e = achaEmpresa();
    if (e)
        LblDescEmpresa->setText(e->text(QStringLiteral("abreviacao")));
    return e.has_value();
}

// Serves both the lookup button and Enter on the empty box. An empty code sends the focus back to
// the bank; a code with no row leaves the focus where it is.
void FrmBaixaDepC::bancoDaPesquisa(const QString &codigo)
{
    escreve(TxtBanco, formataCodigo(codigo, 3));
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    if (mostraBanco())
        TxtAgencia->setFocus();
}

// The lookup is limited to the bank in TxtBanco, so that box must be filled beforehand: the button
// tests it, and the agency box does not accept a visit without it.
void FrmBaixaDepC::agenciaDaPesquisa()
{
    LblDescAgencia->clear();
    escreve(TxtAgencia, contas::pesquisaAgencia(ctx(), TxtBanco->text()));
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (mostraAgencia())
        TxtConta->setFocus();
}

// ---------------------------------------------------------------- bank

void FrmBaixaDepC::ligaBanco()
{
    semBrancoInicial(TxtBanco);
    // Agency and account mean something only under their bank, so emptying the bank empties both,
    // with their labels.
    aoMudar(TxtBanco, [this](const QString &t) {
        if (t.isEmpty()) {
            LblDescBanco->clear();
            escreve(TxtAgencia, QString());
            LblDescAgencia->clear();
            escreve(TxtConta, QString());
            LblDescConta->clear();
        }
        regraNumerica(TxtBanco, t);
    });
    // A click starts the whole account block over, not just the bank, for the same reason as in
    // the change rule above.
    aoClicar(TxtBanco, [this] {
        for (QLineEdit *b : {TxtBanco, TxtAgencia, TxtConta})
            escreve(b, QString());
        for (QLabel *l : {LblDescBanco, LblDescAgencia, LblDescConta})
            l->clear();
    });
    aoEntrar(TxtBanco, [this] { entraBanco(); });
    aoEnter(TxtBanco, [this] {
        if (TxtBanco->text().isEmpty()) {
            LblDescBanco->clear();
            escreve(TxtBanco, contas::pesquisaBanco(ctx()));
            return bancoDaPesquisa(TxtBanco->text());
        }
        escreve(TxtBanco, formataCodigo(TxtBanco->text(), 3));
        // The code was brought to its three-character form just before, so the search and the box
        // use the same text. The question below comes up only when that search finds nothing.
        if (mostraBanco())
            return TxtAgencia->setFocus();
        const bool sim = perguntaPendente(QStringLiteral("Atenção!!! Este banco não está cadastro. Deseja cadastrar?"));
        // The lambda empties CodBanco for the trip to the register, so that what entraBanco takes
        // afterwards is the register's code and not one left from an earlier lookup.
        contas::respondeCadastro(sim, TxtBanco, LblDescBanco, *mBanco_, QStringLiteral("FrmBanco"),
                                 [this] { ctx().st.CodBanco.clear(); });
    });
    // Leaving the box is quieter than Enter: an unknown code is simply emptied, with no offer to
    // register it, so the user can move elsewhere without answering a question.
    aoSair(TxtBanco, [this] {
        if (TxtBanco->text().isEmpty())
            return;
        escreve(TxtBanco, formataCodigo(TxtBanco->text(), 3));
        if (!mostraBanco())
            escreve(TxtBanco, QString());
    });
}

void FrmBaixaDepC::entraBanco()
{
    // On an ordinary visit the marker holds nothing and the method ends here. After a trip to the
    // register there is a value, which may still be empty; the box then stays empty and keeps the
    // focus.
    const auto codigo = mBanco_->toma(&AppState::CodBanco);
    if (!codigo)
        return;
    escreve(TxtBanco, formataCodigo(*codigo, 3));
    if (TxtBanco->text().isEmpty())
        return;
    if (mostraBanco())
        TxtAgencia->setFocus();
}

// ---------------------------------------------------------------- agency

void FrmBaixaDepC::ligaAgencia()
{
    semBrancoInicial(TxtAgencia);
    exigePreenchido(TxtAgencia, TxtBanco);
    aoMudar(TxtAgencia, [this](const QString &t) {
        if (!t.isEmpty())
            return;
        LblDescAgencia->clear();
        escreve(TxtConta, QString());
        LblDescConta->clear();
    });
    aoClicar(TxtAgencia, [this] {
        escreve(TxtAgencia, QString());
        escreve(TxtConta, QString());
        LblDescAgencia->clear();
        LblDescConta->clear();
    });
    // The filled-box rule set above may already have sent the focus back to the bank. hasFocus
    // tells whether this box really kept it; without the test a refused visit would still empty
    // the account in entraAgencia.
    aoEntrar(TxtAgencia, [this] {
        if (TxtAgencia->hasFocus())
            entraAgencia();
    });
    aoEnter(TxtAgencia, [this] {
        if (TxtAgencia->text().isEmpty())
            return agenciaDaPesquisa();
        if (mostraAgencia())
            return TxtConta->setFocus();
        const bool sim =
            perguntaPendente(QStringLiteral("Atenção!!! Esta agência não está cadastra. Deseja cadastrar?"));
        // An agency is registered under a bank, so the lambda also puts the bank on screen into
        // CodBanco for the register, besides emptying the agency code that will be handed back.
        contas::respondeCadastro(sim, TxtAgencia, LblDescAgencia, *mAgencia_, QStringLiteral("FrmAgencia"), [this] {
            ctx().st.CodAgencia.clear();
            ctx().st.CodBanco = TxtBanco->text();
        });
    });
    aoSair(TxtAgencia, [this] {
        if (TxtAgencia->text().isEmpty())
            return;
        if (!mostraAgencia())
            escreve(TxtAgencia, QString());
    });
}

void FrmBaixaDepC::entraAgencia()
{
    // Each visit starts the account over.
    escreve(TxtConta, QString());
    // The account has been emptied before this test, so it is lost on a visit with no code to take
    // as well; the agency text itself is replaced only when there is one.
    const auto codigo = mAgencia_->toma(&AppState::CodAgencia);
    if (!codigo)
        return;
    escreve(TxtAgencia, *codigo);
    if (TxtAgencia->text().isEmpty())
        return;
    if (mostraAgencia())
        TxtConta->setFocus();
}

// ---------------------------------------------------------------- account

void FrmBaixaDepC::contaConfirmada(const Row &r)
{
    // The one place that switches the save button on, reached from Enter, from leaving the box,
    // from the lookups and on return from the register. The button then stays on until
    // limpaCampos. The focus goes to the history box even if the user was heading for another.
    LblDescConta->setText(r.text(QStringLiteral("correntista")));
    CmdGravar->setEnabled(true);
    TxtHistorico->setFocus();
}

void FrmBaixaDepC::ligaConta()
{
    semBrancoInicial(TxtConta);
    exigePreenchido(TxtConta, TxtAgencia);
    aoMudar(TxtConta, [this](const QString &t) {
        if (t.isEmpty())
            LblDescConta->clear();
    });
    aoClicar(TxtConta, [this] {
        escreve(TxtConta, QString());
        LblDescConta->clear();
    });
    // As with the agency, a visit that the filled-box rule has turned away must not take the code
    // waiting in the marker.
    aoEntrar(TxtConta, [this] {
        if (TxtConta->hasFocus())
            entraConta();
    });
    aoEnter(TxtConta, [this] {
        if (TxtConta->text().isEmpty()) {
            LblDescConta->clear();
            escreve(TxtConta, contas::pesquisaConta(ctx(), TxtBanco->text(), semEspacos(TxtAgencia->text())));
            if (TxtConta->text().isEmpty())
                return TxtConta->setFocus();
            // The lookup hands back only the number, while contaConfirmada needs the row for the
            // holder's name, so the account is sought again.
            if (const auto c = achaConta())
                return contaConfirmada(*c);
            escreve(TxtConta, QString());
            LblDescConta->clear();
            return TxtConta->setFocus();
        }
        if (const auto c = achaConta())
            return contaConfirmada(*c);
        const bool sim = perguntaPendente(QStringLiteral("Atenção!!! Esta conta não está cadastra. Deseja cadastrar?"));
        // The register needs the whole path to the new account, so bank and agency are copied from
        // the boxes into the shared state and only the account code is emptied.
        contas::respondeCadastro(sim, TxtConta, LblDescConta, *mConta_, QStringLiteral("FrmContaCorrente"), [this] {
            AppState &st = ctx().st;
            st.CodConta.clear();
            st.CodBanco = TxtBanco->text();
            st.CodAgencia = TxtAgencia->text();
        });
    });
    // The account box is left only empty or towards the history box.
    aoSair(TxtConta, [this] {
        if (TxtConta->text().isEmpty())
            return;
        if (const auto c = achaConta())
            return contaConfirmada(*c);
        // The box is emptied before it takes the focus back, so the next attempt to leave finds it
        // empty and lets the user go, for instance back to the agency.
        escreve(TxtConta, QString());
        LblDescConta->clear();
        TxtConta->setFocus();
    });
}

void FrmBaixaDepC::entraConta()
{
    // A missing value means an ordinary visit, and an empty one that no code came back; in both
    // cases the save button is left as it was. Only an account found again in the table is
    // confirmed.
    const auto codigo = contas::tomaConta(ctx(), *mConta_);
    if (!codigo)
        return;
    escreve(TxtConta, *codigo);
    if (TxtConta->text().isEmpty())
        return;
    if (const auto c = achaConta())
        contaConfirmada(*c);
}

// ---------------------------------------------------------------- history

void FrmBaixaDepC::ligaHistorico()
{
    semBrancoInicial(TxtHistorico);
    exigePreenchido(TxtHistorico, TxtConta);
    aoMudar(TxtHistorico, [this](const QString &t) {
        regraNumerica(TxtHistorico, t);
        // The box is read again instead of t, because regraNumerica may just have emptied it: for
        // "12a" t still holds three characters while the box is empty, and the label has to go
        // too.
        if (TxtHistorico->text().isEmpty())
            LblDescHistorico->clear();
    });
    aoEntrar(TxtHistorico, [this] {
        if (TxtHistorico->hasFocus())
            entraHistorico();
    });
    aoEnter(TxtHistorico, [this] {
        AppState &st = ctx().st;
        if (TxtHistorico->text().isEmpty()) {
            LblDescHistorico->clear();
            // Emptied before the lookup opens, so that whatever CodHistorico holds once showModal
            // returns was chosen there. If nothing was chosen it is still empty, and the focus
            // goes back to the box.
            st.CodHistorico.clear();
            ctx().nav().showModal(QStringLiteral("PesquisaHistorico"));
            escreve(TxtHistorico, st.CodHistorico);
            if (TxtHistorico->text().isEmpty())
                return TxtHistorico->setFocus();
            if (mostraHistorico(st.CodHistorico))
                TxtData->setFocus();
            return;
        }
        escreve(TxtHistorico, formataCodigo(TxtHistorico->text(), 3));
        if (mostraHistorico(TxtHistorico->text()))
            return TxtData->setFocus();
        const bool sim =
            perguntaPendente(QStringLiteral("Atenção!!! Este historico não está cadastro. Deseja cadastrar?"));
        contas::respondeCadastro(sim, TxtHistorico, LblDescHistorico, *mHistorico_, QStringLiteral("FrmHistorico"),
                                 [this] { ctx().st.CodHistorico.clear(); });
    });
    aoSair(TxtHistorico, [this] {
        if (TxtHistorico->text().isEmpty())
            return;
        // The code is padded before it is sought, as Enter does, so both ways out of the box look
        // for the same key. An unknown code is dropped without a question.
        escreve(TxtHistorico, formataCodigo(TxtHistorico->text(), 3));
        if (!mostraHistorico(TxtHistorico->text()))
            escreve(TxtHistorico, QString());
    });
}

void FrmBaixaDepC::entraHistorico()
{
    const auto codigo = mHistorico_->toma(&AppState::CodHistorico);
    if (!codigo)
        return;
    escreve(TxtHistorico, *codigo);
    if (TxtHistorico->text().isEmpty())
        return;
    // The code taken is sought as it came, not read back from the box. Only a history that exists
    // moves the focus on to the date.
    if (mostraHistorico(*codigo))
        TxtData->setFocus();
}

// ---------------------------------------------------------------- date

void FrmBaixaDepC::ligaData()
{
    exigePreenchido(TxtData, TxtHistorico);
    // Entering the box leaves the caret at its start, nothing selected (after the
    // masked box's own selection).
    aoEntrar(TxtData, [this] {
        if (TxtData->hasFocus())
            depois([this] {
                TxtData->deselect();
                TxtData->setCursorPosition(0);
            });
    });
    // The handler answers true for a key it has dealt with, which the box then does not see, and
    // false for keys the box should treat as usual.
    aoTeclar(TxtData, [this](QKeyEvent *ev) {
        // Only Shift, Ctrl and Alt are looked at, so other modifiers, such as the one Qt sets for
        // keypad keys, do not stop F2 from opening the calendar.
        const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // F2: the calendar, then the date picked into the box.
        if (ev->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
            const QString escolhida = escolheData(ctx());
            if (!escolhida.isEmpty())
                TxtData->setTexto(escolhida);
            // The picked date travels through shared state; it is emptied once used so that it
            // does not linger for the next calendar.
            ctx().st.DataCalendario.clear();
            return true;
        }
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        // Enter on the empty mask means today. The text is whole from the start, so the focus
        // moves on at once, without the second Enter that a completed year asks for.
        if (TxtData->estaVazio()) {
            TxtData->setTexto(ctx().today().toString(QStringLiteral("dd/MM/yyyy")));
            TxtConciliar->setFocus();
            return true;
        }
        if (TxtHistorico->text().isEmpty())
            return true;
        const DataAoEnter r = dataAoEnter(TxtData->texto(), ctx().today());
        if (!r.valida) {
            msg(ctx(), 16, TextoDataInvalida, true);
            TxtData->setTexto(DataVazia);
            TxtData->setFocus();
            return true;
        }
        // The completed text is written back even when the focus stays. In 2024 "05/03/24" first
        // turns into "05/03/2024" for the user to see; the second Enter then finds four year
        // digits, sets segue and moves on.
        TxtData->setTexto(r.texto);
        if (r.segue)
            TxtConciliar->setFocus();
        return true;
    });
}

// ---------------------------------------------------------------- reconcile

void FrmBaixaDepC::ligaConciliar()
{
    maiusculasAoDigitar(TxtConciliar);
    const QString aviso = QStringLiteral("Atenção!!! Você deve preencher este campo com 'S' ou 'N'.");
    aoEnter(TxtConciliar, [this, aviso] {
        // Enter on the empty box does nothing at all; an empty text is refused only on leaving, by
        // the rule below.
        if (TxtConciliar->text().isEmpty())
            return;
        if (!conciliarValido(TxtConciliar->text())) {
            msg(ctx(), 16, aviso);
            escreve(TxtConciliar, QString());
            return TxtConciliar->setFocus();
        }
        (TxtValor->isEnabled() ? TxtValor : TxtEmpresa)->setFocus();
    });
    // An empty text is not valid either, so the box cannot be left blank: the warning comes up and
    // the focus returns until it holds "S" or "N".
    aoSair(TxtConciliar, [this, aviso] {
        if (conciliarValido(TxtConciliar->text()))
            return;
        msg(ctx(), 16, aviso);
        escreve(TxtConciliar, QString());
        TxtConciliar->setFocus();
    });
}

// ---------------------------------------------------------------- amount

bool FrmBaixaDepC::valorPreenchido() const
{
    // The same test as the save's own check in checa: empty or exactly "0,00". A bare "0" counts
    // as filled until valorFormatado has given it its two decimals.
    return !TxtValor->text().isEmpty() && TxtValor->text() != u"0,00";
}

void FrmBaixaDepC::ligaValor()
{
    exigePreenchido(TxtValor, TxtHistorico);
    // Ten characters typed; a full stop typed becomes a comma.
    contas::teclasValor(TxtValor);
    aoMudar(TxtValor, [this](const QString &t) { regraNumerica(TxtValor, t); });
    // The filled test goes along as a lambda, so it reads the box at the moment it is called,
    // after any formatting, and not the text present while the form is being wired.
    contas::fechoValor(TxtValor, TxtEmpresa, valorFormatado, [this] { return valorPreenchido(); });
}

// ---------------------------------------------------------------- company

void FrmBaixaDepC::ligaEmpresa()
{
    semBrancoInicial(TxtEmpresa);
    aoMudar(TxtEmpresa, [this](const QString &t) {
        regraNumerica(TxtEmpresa, t);
        if (TxtEmpresa->text().isEmpty())
            LblDescEmpresa->clear();
    });
    // Two boxes must be filled before the company, so the rule is written out here in place of
    // exigePreenchido. The history is tested first, and the focus goes to the first box found
    // missing.
    aoEntrar(TxtEmpresa, [this] {
        if (!TxtEmpresa->hasFocus())
            return;
        if (TxtHistorico->text().isEmpty())
            return TxtHistorico->setFocus();
        if (!valorPreenchido())
            TxtValor->setFocus();
    });
    // The lookup, then the code it handed back sought.
    const auto pesquisa = [this] {
        // CodEmpresa is emptied before the lookup so that an old code is not mistaken for a
        // choice, and again afterwards so that this choice is not left behind for another screen.
        // The code is padded before the search, as for one typed by hand.
        AppState &st = ctx().st;
        escreve(TxtEmpresa, QString());
        LblDescEmpresa->clear();
        st.CodEmpresa.clear();
        ctx().nav().showModal(QStringLiteral("PesquisaEmpresa"));
        escreve(TxtEmpresa, st.CodEmpresa);
        st.CodEmpresa.clear();
        escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
        if (TxtEmpresa->text().isEmpty())
            return TxtEmpresa->setFocus();
        if (mostraEmpresa())
            TxtGrupo->setFocus();
    };
    aoEnter(TxtEmpresa, [this, pesquisa] {
        if (TxtEmpresa->text().isEmpty())
            return pesquisa();
        escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
        if (mostraEmpresa())
            return TxtGrupo->setFocus();
        // A company is not offered for registration here, unlike bank, agency, account and
        // history: an unknown code is refused, emptied, and the focus kept on the box.
        msg(ctx(), 16, QStringLiteral("Atenção!!! Esta empresa não está cadastra. Verifique!!!"), true);
        escreve(TxtEmpresa, QString());
        LblDescEmpresa->clear();
        TxtEmpresa->setFocus();
    });
    aoSair(TxtEmpresa, [this] {
        if (TxtEmpresa->text().isEmpty())
            return;
        escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
        if (!mostraEmpresa())
            escreve(TxtEmpresa, QString());
    });
    // The lookup button can be clicked without passing through the company box, so it repeats that
    // box's two conditions in the same order before it opens anything.
    connect(CmdEmpresa, &QToolButton::clicked, this, [this, pesquisa] {
        if (TxtHistorico->text().isEmpty())
            return TxtHistorico->setFocus();
        if (!valorPreenchido())
            return TxtValor->setFocus();
        pesquisa();
    });
}

// ---------------------------------------------------------------- group

void FrmBaixaDepC::mostraGrupo(const Row &r)
{
    // The type has no box or label on the form. It is kept in tipoGrupo_ until tela() copies it
    // into the posting beside the description.
    LblDescGrupo->setText(r.text(QStringLiteral("Descricao")));
    tipoGrupo_ = r.text(QStringLiteral("Tipo"));
}

void FrmBaixaDepC::ligaGrupo()
{
    exigePreenchido(TxtGrupo, TxtHistorico);
    // Stops printable characters other than digits: "a" (97) is swallowed, while "7", Backspace
    // (8) and Enter (13) pass, as do keys that carry no text, such as the arrows. Pasted text does
    // not come this way, which is why the change rule below tests the whole box again.
    aoTeclar(TxtGrupo, [](QKeyEvent *ev) {
        const QString t = ev->text();
        return !t.isEmpty() && t[0].unicode() >= 32 && !(t[0] >= u'0' && t[0] <= u'9');
    });
    aoMudar(TxtGrupo, [this](const QString &t) {
        regraNumerica(TxtGrupo, t);
        if (TxtGrupo->text().isEmpty())
            LblDescGrupo->clear();
    });
    // Enter: a code sought, or the offer to register it; the empty box opens the
    // lookup. A code found or handed back shows its description and type at once.
    auto *grupo = new ForeignCodeField(this, TxtGrupo, campoPlanoConta());
    // The box is brought to four characters here, whether the code was typed or handed back, so
    // that it holds the form in which the exit rule below will seek it again.
    grupo->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem) {
        escreve(TxtGrupo, formataCodigo(TxtGrupo->text(), 4));
        mostraGrupo(r);
        TxtObservacao->setFocus();
    };
    grupo->aoRecusar = [this] {
        escreve(TxtGrupo, QString());
        TxtGrupo->setFocus();
    };
    grupo->aoVoltarVazio = [](ForeignCodeField::Origem) {}; // the focus stays
    // Leaving the box seeks the group once more, so a code typed and left by Tab gets its
    // description and type as well. Unlike the bank or history, an unknown code brings a message
    // and returns the focus; the box is emptied first, so a second attempt to leave succeeds.
    aoSair(TxtGrupo, [this] {
        if (TxtGrupo->text().isEmpty())
            return;
        escreve(TxtGrupo, formataCodigo(TxtGrupo->text(), 4));
        if (const auto g = achaGrupo(TxtGrupo->text()))
            return mostraGrupo(*g);
        msg(ctx(), 16, QStringLiteral("Atenção!!! Esta conta não está cadastrada."));
        escreve(TxtGrupo, QString());
        TxtGrupo->setFocus();
    });
}

// ---------------------------------------------------------------- note

void FrmBaixaDepC::ligaObservacao()
{
    exigePreenchido(TxtObservacao, TxtHistorico);
    semBrancoInicial(TxtObservacao);
    nomeProprioAoDigitar(TxtObservacao);
    // The note is the last box, so Enter goes to the save button, where a further Enter saves if
    // an account has been confirmed.
    aoEnter(TxtObservacao, [this] { CmdGravar->setFocus(); });
}

// ---------------------------------------------------------------- buttons

void FrmBaixaDepC::ligaBotoes()
{
    // Enter is turned into a click so that keyboard and mouse both go through the clicked handler
    // below.
    aoEnter(CmdGravar, [this] {
        if (CmdGravar->isEnabled())
            CmdGravar->click();
    });
    connect(CmdGravar, &QToolButton::clicked, this, [this] {
        // Exit rules still waiting are run before the boxes are read, because they pad codes and
        // empty unknown ones. Saving first would post the texts as they stood before those rules.
        fazSaidasPendentes();
        grava();
    });

    connect(CmdPesquisa3, &QToolButton::clicked, this, [this] {
        escreve(TxtBanco, QString());
        LblDescBanco->clear();
        bancoDaPesquisa(contas::pesquisaBanco(ctx()));
    });
    // The button tests the bank itself, since the click does not go through the entry rule of the
    // agency box.
    connect(CmdPesquisa4, &QToolButton::clicked, this, [this] {
        if (TxtBanco->text().isEmpty())
            return TxtBanco->setFocus();
        agenciaDaPesquisa();
    });
    connect(CmdPesquisa5, &QToolButton::clicked, this, [this] {
        if (TxtAgencia->text().isEmpty())
            return TxtAgencia->setFocus();
        // The old account is dropped before the lookup opens, so closing it without a choice
        // leaves the box empty and not with the previous account.
        escreve(TxtConta, QString());
        LblDescConta->clear();
        escreve(TxtConta, contas::pesquisaConta(ctx(), TxtBanco->text(), semEspacos(TxtAgencia->text())));
        if (TxtConta->text().isEmpty())
            return TxtConta->setFocus();
        if (const auto c = achaConta())
            contaConfirmada(*c);
    });
    connect(CmdPesquisaContaC, &QToolButton::clicked, this, [this] {
        // The three parts are written from the top down, since emptying the bank or the agency
        // also clears what lies below it; an account written first could be wiped again. A missing
        // part does not end the work: its box gets the focus and the next part is still written.
        const contas::ChaveConta k = contas::pesquisaContaCorrente(ctx());
        escreve(TxtBanco, k.banco);
        if (TxtBanco->text().isEmpty())
            TxtBanco->setFocus();
        else
            mostraBanco();
        escreve(TxtAgencia, k.agencia);
        if (TxtAgencia->text().isEmpty())
            TxtAgencia->setFocus();
        else
            mostraAgencia();
        escreve(TxtConta, k.conta);
        if (TxtConta->text().isEmpty())
            return TxtConta->setFocus();
        // The account is sought with all three boxes in place, so the key is the one just picked.
        // Only this step switches the save on and moves the focus to the history.
        if (const auto c = achaConta())
            contaConfirmada(*c);
    });
    connect(CmdHistorico, &QToolButton::clicked, this, [this] {
        AppState &st = ctx().st;
        if (TxtConta->text().isEmpty())
            return TxtConta->setFocus();
        LblDescHistorico->clear();
        st.CodHistorico.clear();
        ctx().nav().showModal(QStringLiteral("PesquisaHistorico"));
        // The choice is padded to three characters before it is sought, so the box and the search
        // use the same text.
        escreve(TxtHistorico, formataCodigo(st.CodHistorico, 3));
        if (TxtHistorico->text().isEmpty())
            return TxtHistorico->setFocus();
        if (mostraHistorico(TxtHistorico->text()))
            TxtData->setFocus();
    });
    // The same conditions as for the company button, history and then amount, tested before the
    // shared code is touched.
    connect(CmdGrupo, &QToolButton::clicked, this, [this] {
        AppState &st = ctx().st;
        if (TxtHistorico->text().isEmpty())
            return TxtHistorico->setFocus();
        if (!valorPreenchido())
            return TxtValor->setFocus();
        st.CodPlanoConta.clear();
        ctx().nav().showModal(QStringLiteral("PesquisaPlanoConta"));
        if (st.CodPlanoConta.isEmpty())
            return TxtGrupo->setFocus();
        // The group is sought before anything is written, so a code with no row leaves the box,
        // its description and the type as they were.
        if (const auto g = achaGrupo(st.CodPlanoConta)) {
            escreve(TxtGrupo, formataCodigo(st.CodPlanoConta, 4));
            mostraGrupo(*g);
            TxtObservacao->setFocus();
        } else {
            TxtGrupo->setFocus();
        }
        // Emptied so that the code is not left for another screen. The early return above does not
        // need it, as the code is already empty there.
        st.CodPlanoConta.clear();
    });
    // The date box does not accept a visit without a history, so its button asks for the same.
    // Closing the calendar without a date leaves the present one in place.
    connect(CmdCalendario1, &QToolButton::clicked, this, [this] {
        if (TxtHistorico->text().isEmpty())
            return TxtHistorico->setFocus();
        const QString escolhida = escolheData(ctx());
        if (escolhida.isEmpty())
            return;
        TxtData->setTexto(escolhida);
        TxtValor->setFocus();
    });
}

// ---------------------------------------------------------------- save

Tela FrmBaixaDepC::tela() const
{
    // Takes the texts as they stand, descriptions included, so the entry stores the names shown on
    // screen. Nothing is checked or converted here: checa tests for filled boxes, and
    // LancamentoDireto reads date and amount.
    Tela t;
    t.banco = TxtBanco->text();
    t.descbanco = LblDescBanco->text();
    t.agencia = TxtAgencia->text();
    t.descagencia = LblDescAgencia->text();
    t.conta = TxtConta->text();
    t.descconta = LblDescConta->text();
    t.historico = TxtHistorico->text();
    t.deschistorico = LblDescHistorico->text();
    t.data = TxtData->texto();
    t.conciliar = TxtConciliar->text();
    t.valor = TxtValor->text();
    t.empresa = TxtEmpresa->text();
    t.descempresa = LblDescEmpresa->text();
    t.grupo = TxtGrupo->text();
    t.descgrupo = LblDescGrupo->text();
    t.tipogrupo = tipoGrupo_;
    t.observacao = TxtObservacao->text();
    return t;
}

void FrmBaixaDepC::grava()
{
    // The copy is taken once, before the loop, so each retry posts the same values.
    const Tela t = tela();
    if (const auto falta = checa(t)) {
        // checa names the box by its object name, and findChild looks it up by that name. Renaming
        // a control in criaControles without changing checa would lose the focus target.
        aviso(falta->mensagem, findChild<QWidget *>(falta->caixa));
        return;
    }
    // A date left partly typed: the screen's date message, the box focused, the
    // posting typed so far kept.
    if (!exigeDataInteira(ctx(), TxtData, TextoDataInvalida))
        return;
    // Each round starts with a fresh Postagem and tries the whole posting. The loop is left by
    // break towards limpaCampos, or by return when the typed posting has to stay on screen.
    for (;;) {
        Postagem p;
        // A posting of an earlier save whose outcome was not known is settled first.
        // The same posting found stored: the user is told and the form goes on as
        // after a save. Another posting found stored or not: the user is told of it
        // and this one is saved.
        const std::optional<Resultado> antes = gravaPropriaDoDono(
            ctx(), this,
            [&]() -> std::optional<DbStatus> {
                p = lancamento_->grava(t);
                // Only a database failure is passed on as an error. A refusal by the ledger or the
                // counter gives no status here and is read from p further down, because trying
                // again would not change it.
                return p.desfecho == Postagem::Desfecho::Falhou ? std::optional<DbStatus>(p.status) : std::nullopt;
            },
            {.nome = nomeDoRegistro(QStringLiteral("lançamento direto"), QString(), Money::parse(t.valor),
                                    QStringLiteral("conta ") + t.conta),
             .chave = {}});
        // The same posting is already stored, so p is not looked at: it goes straight to the
        // clearing that follows a normal save.
        if (antes && antes->jaGravada)
            break;
        // A Postagem starts out as Falhou, so if the save did not run in this round, p falls
        // through the two tests below and reaches the failure messages with this status.
        if (antes)
            p.status = antes->status;
        if (p.feito())
            break;
        if (p.desfecho == Postagem::Desfecho::Recusado) {
            // Nothing stored: the screen stays as typed.
            recusa(p.mensagem, true);
            // foco is empty when the refusal is not about a particular box; the focus is then not
            // moved here.
            if (QWidget *foco = p.foco.isEmpty() ? nullptr : findChild<QWidget *>(p.foco))
                foco->setFocus();
            return;
        }
        // Not known whether it was stored (or refused for the rest of the run): the
        // posting stays on screen, to be settled by the next save or on closing.
        if (avisaSemNovaTentativa(ctx(), QStringLiteral("Atenção!!! Ocorreu um erro na gravação deste registro."), p.status))
            return;
        // Yes runs the posting again from the beginning, with a number issued anew, since the
        // failed transaction kept nothing. Another answer gives the posting up, and the form is
        // cleared just as after a save.
        if (msg(ctx(), 20, perguntaRegravar(p.status)) != Resp::Yes)
            break;
    }
    limpaCampos();
}

// Reached after a save and after a posting given up. The save button goes off first, so the next
// posting has to confirm an account again. The reconcile choice is not touched and carries over to
// the next posting.
void FrmBaixaDepC::limpaCampos()
{
    CmdGravar->setEnabled(false);
    for (QLineEdit *b : {TxtBanco, TxtAgencia, TxtConta, TxtHistorico})
        escreve(b, QString());
    for (QLabel *l : {LblDescBanco, LblDescAgencia, LblDescConta, LblDescHistorico})
        l->clear();
    TxtData->setTexto(DataVazia);
    // The company is emptied too: the "001" set on opening came from abre, which runs once, so
    // later postings on the same form start without it.
    escreve(TxtEmpresa, QString());
    LblDescEmpresa->clear();
    escreve(TxtGrupo, QString());
    // Cleared by hand because the type has no control on screen; the next group found sets it
    // again through mostraGrupo.
    tipoGrupo_.clear();
    escreve(TxtValor, QString());
    LblDescGrupo->clear();
    escreve(TxtObservacao, QString());
    TxtBanco->setFocus();
    limpaCores();
}

KELMO_FORM(FrmBaixaDepC);

} // namespace kelmo
