// The bank-account entry screen "Lançamentos em Conta Corrente".
#include "finance/lancamentos/FrmLancCCorrente.h"
#include "core/AppContext.h"
#include "finance/comum/GravacaoNomeada.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "finance/contas/CaixasConta.h"
#include "finance/contas/ChaveConta.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "finance/contas/CaixasLancamento.h"
#include "finance/empresas/EmpresaRegras.h"
#include "finance/ledger/DocumentNumbers.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "finance/contabil/CampoPlanoConta.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/TelaFixa.h"
#include "ui/patterns/ValorInteiro.h"
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kelmo {

using namespace lancamentos;
using contas::pintaFoco;

namespace {

const QColor kAzul(0, 0, 128);     // palette colour 1
const QColor kVermelho(255, 0, 0); // palette colour 12

// Qt gives the main Enter key and the one on the numeric keypad different codes, and the screen
// treats both alike.
bool ehEnter(const QKeyEvent *ev)
{
    return ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
}

// The label's own palette is copied and one role replaced, so its background and other colours
// stay as they were.
void pinta(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// A text of digits only (the code boxes keep nothing else).
bool digitos(const QString &t)
{
    // An empty text passes as digits, so the change handlers test for an empty box separately.
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

FrmLancCCorrente::FrmLancCCorrente(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmLancCCorrente"), QStringLiteral("Lançamentos em Conta Corrente")),
      marcaBanco_(ctx, QStringLiteral("banco")), marcaAgencia_(ctx, QStringLiteral("agencia")),
      marcaConta_(ctx, QStringLiteral("conta")), marcaHistorico_(ctx, QStringLiteral("historico"))
{
    // The widgets must exist before anything else here: the marks, the handlers and the button
    // states below all use the pointers that monta fills in.
    monta();
    setCentreOffset(-200);
    // Each box has its own Enter step, which may search, open a lookup, ask a question or move on,
    // so the form's general Enter movement is turned off.
    setEnterMovesOn(false);
    marcaBanco_.setCaixa(TxtBanco);
    marcaAgencia_.setCaixa(TxtAgencia);
    marcaConta_.setCaixa(TxtConta);
    marcaHistorico_.setCaixa(TxtHistorico);
    // Coming back from a registration form runs the same step as entering the box, and that step
    // takes the new code from AppState.
    marcaBanco_.aoVoltar = [this] { entraBanco(); };
    marcaAgencia_.aoVoltar = [this] { entraAgencia(); };
    marcaConta_.aoVoltar = [this] { entraConta(); };
    marcaHistorico_.aoVoltar = [this] { entraHistorico(); };

    ligaBanco();
    ligaAgencia();
    ligaConta();
    ligaHistorico();
    ligaDocumento();
    ligaData();
    ligaValor();
    ligaEmpresa();
    ligaGrupo();
    ligaObservacao();
    ligaComandos();

    // Loading: the record buttons off, the tables readable, today's processing date.
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar})
        b->setEnabled(false);
    CmdConciliar->hide();
    CmdExtorna->hide();
    abreTabelas(ctx, {QStringLiteral("Banco"), QStringLiteral("agencia"), QStringLiteral("ContaCorrente"),
                      QStringLiteral("Historico"), QStringLiteral("Empresa"), QStringLiteral("PlanoConta"),
                      QStringLiteral("GeraCodigo"), QStringLiteral("LancContaCorrente")});
    hoje();
}

// ---------------------------------------------------------------- layout

void FrmLancCCorrente::monta()
{
    setSizeTwips(9375, 6135);
    // Only the two button flags are removed; the window keeps its other flags.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QFont fixa(QStringLiteral("Courier New"), 9);
    fixa.setStyleHint(QFont::Monospace);

    const TelaFixa tela(this, fixa, [this](QWidget *w, int inicio, int tamanho) { corFoco(w, inicio, tamanho); });
    auto grande = [&](const char *nome, const QString &texto, int t) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        place(b, 8280, t, 975, 855);
        return b;
    };

    const contas::CaixasConta trio = contas::montaCaixasConta(
        tela, {{"Label9", "Label8", "Label7"}, {"CmdPesquisa3", "CmdPesquisa4", "CmdPesquisa5"}});
    // The rest of the screen works through these members, so each widget of the shared account
    // block is copied to the one that stands for it here.
    TxtBanco = trio.banco;
    CmdPesquisa3 = trio.lupaBanco;
    LblDescBanco = trio.descBanco;
    CmdPesquisaContaC = trio.pesquisaContas;
    TxtAgencia = trio.agencia;
    CmdPesquisa4 = trio.lupaAgencia;
    LblDescAgencia = trio.descAgencia;
    TxtConta = trio.conta;
    CmdPesquisa5 = trio.lupaConta;
    LblDescConta = trio.descConta;

    tela.rotulo("Label3", QStringLiteral("Histórico......:"), 240, 1680, 1800);
    TxtHistorico = tela.caixa("TxtHistorico", 2040, 1680, 555, 3);
    CmdHistorico = tela.lupa("CmdHistorico", 2640, 1680);
    LblDescHistorico = tela.descricao("LblDescHistorico", 3060, 1680, 2640);
    PesquisaDocGeral = new QPushButton(QStringLiteral("Pesquisa Documentos"), this);
    PesquisaDocGeral->setObjectName(QStringLiteral("PesquisaDocGeral"));
    place(PesquisaDocGeral, 5760, 1620, 2280, 375);

    tela.rotulo("Label4", QStringLiteral("Documento..:"), 240, 2160, 1200);
    CmdGeraCodigo = new QToolButton(this);
    CmdGeraCodigo->setObjectName(QStringLiteral("CmdGeraCodigo"));
    CmdGeraCodigo->setText(QStringLiteral("&Nº #"));
    place(CmdGeraCodigo, 1440, 2130, 555, 330);
    TxtDocumento = tela.caixa("TxtDocumento", 2040, 2160, 1335, 10);
    TxtDocumento->setAlignment(Qt::AlignRight);
    CmdDocumento = tela.lupa("CmdDocumento", 3420, 2160);

    tela.rotulo("Label5", QStringLiteral("Data Vencimento:"), 240, 2640, 1800);
    // An empty label laid around the date box, starting 30 twips further left and higher. The tip
    // about the due date is attached to this label and not to the box.
    Label12 = tela.rotulo("Label12", QString(), 2010, 2610, 1395, 345);
    TxtData = tela.data("TxtData", 2040, 2640);
    CmdCalendario1 = tela.lupa("CmdCalendario1", 3420, 2640);
    tela.rotulo("Label2", QStringLiteral("Processamento.:"), 4080, 2640, 1680);
    LblProcessamento = tela.descricao("LblProcessamento", 5760, 2640, 1335);

    tela.rotulo("Label1", QStringLiteral("Valor..........:"), 240, 3120, 1800);
    TxtValor = tela.caixa("TxtValor", 2040, 3120, 1575, 10);
    TxtValor->setAlignment(Qt::AlignRight);
    tela.rotulo("Label17", QStringLiteral("Empresa.:"), 3780, 3120, 1000);
    TxtEmpresa = tela.caixa("TxtEmpresa", 4800, 3120, 555, 3);
    CmdEmpresa = tela.lupa("CmdEmpresa", 5400, 3120);
    LblDescEmpresa = tela.descricao("LblDescEmpresa", 5820, 3120, 2220);

    tela.rotulo("Label6", QStringLiteral("Conta..........:"), 240, 3600, 1800);
    TxtGrupo = tela.caixa("TxtGrupo", 2040, 3600, 675, 4);
    CmdGrupo = tela.lupa("CmdGrupo", 2760, 3600);
    LblDescGrupo = tela.descricao("LblDescGrupo", 3180, 3600, 4860);

    tela.rotulo("Label10", QStringLiteral("Observação.....:"), 240, 4080, 1800);
    TxtObservacao = tela.caixa("TxtObservacao", 2040, 4080, 6000, 0);

    tela.rotulo("Label15", QStringLiteral("Conciliado.....:"), 240, 4665, 1800);
    LblDescConciliado = tela.descricao("LblDescConciliado", 2040, 4665, 375);
    tela.rotulo("Label14", QStringLiteral("Data..........:"), 3000, 4665, 1680);
    LblDataConciliado = tela.descricao("LblDataConciliado", 4680, 4665, 1335);

    tela.rotulo("Label13", QStringLiteral("Saldo Atual"), 240, 5220, 1320);
    LblSaldoAtual = tela.descricao("LblSaldoAtual", 1560, 5220, 1800);
    LblSaldoAtual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tela.rotulo("Label11", QStringLiteral("Saldo Bancário Atual"), 3600, 5220, 2280);
    LblSaldoCAtual = tela.descricao("LblSaldoCAtual", 5880, 5220, 1800);
    LblSaldoCAtual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The separators below the account row, above the reconciliation and the balances.
    for (int t : {1500, 4560, 5100}) {
        auto *l = new QFrame(this);
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        place(l, 120, t, 8040, 30);
    }

    // The column of large buttons, one every 1140 twips, so that the last one ends
    // above the status strip.
    CmdGravar = grande("CmdGravar", QStringLiteral("&Grava"), 120);
    // Concilia and Extorna take the same place as Grava at the top of the column, which is why
    // mostraAcao shows one of the three and hides the others.
    CmdConciliar = grande("CmdConciliar", QStringLiteral("&Concilia"), 120);
    CmdExtorna = grande("CmdExtorna", QStringLiteral("E&xtorna"), 120);
    CmdAlterar = grande("CmdAlterar", QStringLiteral("&Altera"), 1260);
    CmdExcluir = grande("CmdExcluir", QStringLiteral("&Exclui"), 2400);
    CmdLimpar = grande("CmdLimpar", QStringLiteral("&Limpa"), 3540);
    CmdFechar = grande("CmdFechar", QStringLiteral("Fecha"), 4680);
    fechaSoComMouse(this, CmdFechar);

    setMensagemGeometry(0, 5760, 9375, 375);

    // Tab order: the boxes in typing order, then the button column.
    QWidget *ordem[] = {TxtBanco, TxtAgencia, TxtConta, TxtHistorico, TxtDocumento, TxtData, TxtValor,
                        TxtEmpresa, TxtGrupo, TxtObservacao, CmdGravar, CmdConciliar, CmdExtorna,
                        CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar};
    // Each widget is chained to its successor, so the loop stops one short: 17 widgets make 16
    // pairs. A widget added to the screen needs its place in this list.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
    // A QToolButton takes the focus from the Tab key but not from a click. With StrongFocus a
    // click also takes it from the box being typed in, so that box's leave step runs before the
    // command reads the screen.
    for (QToolButton *b : {CmdGravar, CmdConciliar, CmdExtorna, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar})
        b->setFocusPolicy(Qt::StrongFocus);

    setDica(nullptr, QStringLiteral("Tela para lançamento em conta corrente."));
    const std::pair<QWidget *, const char *> dicas[] = {
        {TxtBanco, "Digite aqui o banco ou Pressione <Enter> p/ consultar."},
        {TxtAgencia, "Digite aqui a agência ou Pressione <Enter> p/ consultar."},
        {TxtConta, "Digite aqui o nº da conta corrente ou Pressione <Enter> p/ consultar."},
        {TxtHistorico, "Digite aqui o codigo do histórico ou Pressione <Enter> p/ consultar."},
        {TxtDocumento, "Digite aqui o número do documento ou Pressione <Enter> p/ consultar."},
        {Label12, "Digite aqui a data de vencimento."},
        {TxtValor, "Digite aqui o valor do documento."},
        {TxtEmpresa, "Digite aqui a empresa ou Pressione <Enter> p/ consultar."},
        {TxtGrupo, "Digite aqui o código da conta ou pressione <Enter> para consultar."},
        {TxtObservacao, "Digite aqui quaisquer informações sobre o lançamento."},
        {LblProcessamento, "Informa a data em que foi processado o lançamento."},
        {LblDescConciliado, "Informa se o lançamento já foi registrado pelo banco."},
        {LblDataConciliado, "Informa a data em que o lançamento foi registrado no banco."},
        {LblSaldoAtual, "Informa o saldo atual da empresa se todos os lançamentos forem conciliados."},
        {LblSaldoCAtual, "Informa o saldo atual da conta corrente no banco."},
        {CmdPesquisa3, "Abre uma janela de consulta de bancos cadastrados."},
        {CmdPesquisa4, "Abre uma janela de consulta de agências cadastradas."},
        {CmdPesquisa5, "Abre uma janela de consulta de contas correntes cadastradas."},
        {CmdHistorico, "Abre uma janela de consulta de históricos cadastrados."},
        {CmdDocumento, "Abre uma janela de consulta de documentos cadastrados."},
        {CmdGeraCodigo, "Gera um codigo aleatório definido pelo sistema para o documento ."},
        {CmdCalendario1, "Abre um calendário p/ seleção ou visualização de datas."},
        {CmdEmpresa, "Abre uma janela de consulta de empresas cadastradas."},
        {CmdGrupo, "Abre uma janela de consulta de contas cadastrados."},
        {CmdGravar, "Grava o registro contido nos campos."},
        {CmdAlterar, "Grava a alteração feita no registro."},
        {CmdExcluir, "Exclui o registro contido nos campos."},
        {CmdLimpar, "Limpa os campos da tela."},
        {CmdFechar, "Fecha a janela atual."},
    };
    // The tips are narrow strings with accented letters, so they are read as UTF-8; the Latin-1
    // conversion used for the object names would garble them.
    for (const auto &[w, s] : dicas)
        setDica(w, QString::fromUtf8(s));
}

// ---------------------------------------------------------------- shared routines

lancamentos::Tela FrmLancCCorrente::tela() const
{
    // A copy of the screen at this moment. The checks, the entry key and the ledger entry are
    // worked out from such a copy rather than from the widgets, so a new field must be added here
    // to reach them.
    Tela t;
    t.banco = TxtBanco->text();
    t.descbanco = LblDescBanco->text();
    t.agencia = TxtAgencia->text();
    t.descagencia = LblDescAgencia->text();
    t.conta = TxtConta->text();
    t.descconta = LblDescConta->text();
    t.historico = TxtHistorico->text();
    t.deschistorico = LblDescHistorico->text();
    t.documento = TxtDocumento->text();
    t.data = TxtData->texto();
    t.processamento = LblProcessamento->text();
    t.valor = TxtValor->text();
    t.empresa = TxtEmpresa->text();
    t.descempresa = LblDescEmpresa->text();
    t.grupo = TxtGrupo->text();
    t.descgrupo = LblDescGrupo->text();
    // No box shows the type of the chart account. It lives in this member, set when an account is
    // found or a stored entry is shown, and has to be kept in step with TxtGrupo.
    t.tipogrupo = TipoPlanoConta;
    t.observacao = TxtObservacao->text();
    t.conciliado = LblDescConciliado->text();
    t.dataConciliado = LblDataConciliado->text();
    return t;
}

void FrmLancCCorrente::hoje()
{
    // The day comes from the context's clock, the same clock that is given to the ledger.
    LblProcessamento->setText(ctx().clk().today().toString(QStringLiteral("dd/MM/yyyy")));
}

// The calendar button follows the date box, so that a picked date never lands in
// a locked date box.
void FrmLancCCorrente::habilitaData(bool on)
{
    TxtData->setEnabled(on);
    CmdCalendario1->setEnabled(on);
}

// Date and amount are locked together for a stored entry that has a `controle`, and are freed
// again as soon as the document is emptied or turns out to be new.
void FrmLancCCorrente::habilitaDataValor(bool on)
{
    habilitaData(on);
    TxtValor->setEnabled(on);
}

// The bank, agency and account boxes are not in this list nor in the one of DesabilitaCampos, so
// another account can be chosen even while a reconciled entry keeps the rest locked.
void FrmLancCCorrente::HabilitaCampos()
{
    for (QWidget *w : std::initializer_list<QWidget *>{TxtHistorico, TxtDocumento, TxtData, TxtValor, TxtEmpresa,
                                                       TxtGrupo, TxtObservacao, CmdHistorico, CmdDocumento, CmdGrupo,
                                                       CmdEmpresa, CmdGeraCodigo, CmdCalendario1})
        w->setEnabled(true);
}

void FrmLancCCorrente::DesabilitaCampos()
{
    for (QWidget *w : std::initializer_list<QWidget *>{TxtHistorico, TxtDocumento, TxtData, TxtValor, TxtEmpresa,
                                                       TxtGrupo, TxtObservacao, CmdHistorico, CmdDocumento, CmdGrupo,
                                                       CmdEmpresa, CmdGeraCodigo, CmdCalendario1})
        w->setEnabled(false);
}

// This changes only what is visible. Whether a button can be pressed is set apart from it, so
// callers that need both must do both.
void FrmLancCCorrente::mostraAcao(QToolButton *visivel)
{
    for (QToolButton *b : {CmdGravar, CmdConciliar, CmdExtorna})
        b->setVisible(b == visivel);
}

void FrmLancCCorrente::LimpaCampos()
{
    // With no key kept, a request to reverse is ignored until another entry is shown.
    mostrada.reset();
    HabilitaCampos();
    CmdConciliar->hide();
    CmdGravar->show();
    // The history box decides how much is cleared. When it is filled only the entry goes and the
    // account with its balances stays; when it is empty the account goes too. As the first case
    // empties the box, clearing twice in a row empties the whole screen.
    if (!TxtHistorico->text().isEmpty()) {
        // The account stays chosen: the next entry on it.
        CmdExtorna->hide();
        escreve(TxtHistorico, QString());
        LblDescHistorico->clear();
        escreve(TxtDocumento, QString());
        TxtData->setTexto(DataVazia);
        escreve(TxtGrupo, QString());
        escreve(TxtEmpresa, QString());
        LblDescEmpresa->clear();
        TipoPlanoConta.clear();
        escreve(TxtValor, QString());
        habilitaDataValor(true);
        LblDescGrupo->clear();
        escreve(TxtObservacao, QString());
        LblDescConciliado->clear();
        LblDataConciliado->clear();
        TxtHistorico->setFocus();
        ValorLancamento = Money();
        // desligaEDepoisLimpa turns this button off just before calling here. It comes on again
        // because the account is still on the screen and can be cleared by a second press.
        CmdLimpar->setEnabled(true);
    } else {
        escreve(TxtBanco, QString());
        LblDescBanco->clear();
        escreve(TxtAgencia, QString());
        LblDescAgencia->clear();
        escreve(TxtConta, QString());
        LblDescConta->clear();
        escreve(TxtHistorico, QString());
        LblDescHistorico->clear();
        escreve(TxtDocumento, QString());
        TxtData->setTexto(DataVazia);
        habilitaData(true);
        escreve(TxtEmpresa, QString());
        LblDescEmpresa->clear();
        escreve(TxtGrupo, QString());
        TipoPlanoConta.clear();
        escreve(TxtValor, QString());
        TxtValor->setEnabled(true);
        LblDescGrupo->clear();
        escreve(TxtObservacao, QString());
        LblDescConciliado->clear();
        LblDataConciliado->clear();
        limpaSaldos();
        ValorLancamento = Money();
        TxtBanco->setFocus();
    }
    limpaCores();
}

// What emptying the bank or the agency box, and entering the account box, clear.
void FrmLancCCorrente::resetEntrada()
{
    mostrada.reset();
    escreve(TxtHistorico, QString());
    LblDescHistorico->clear();
    escreve(TxtDocumento, QString());
    TxtData->setTexto(DataVazia);
    escreve(TxtValor, QString());
    escreve(TxtEmpresa, QString());
    LblDescEmpresa->clear();
    TipoPlanoConta.clear();
    escreve(TxtGrupo, QString());
    LblDescGrupo->clear();
    escreve(TxtObservacao, QString());
    limpaSaldos();
    LblDescConciliado->clear();
    // A reconciled entry may have locked these boxes, so they are freed here before a new entry is
    // typed.
    HabilitaCampos();
    mostraAcao(CmdGravar);
}

// The entry's own fields after the document (the document box emptied).
void FrmLancCCorrente::limpaEntrada()
{
    // History, document, balances and the kept key are left alone, which is what sets this apart
    // from resetEntrada. It can therefore run while the document box is being refilled.
    TxtData->setTexto(DataVazia);
    escreve(TxtValor, QString());
    escreve(TxtEmpresa, QString());
    LblDescEmpresa->clear();
    escreve(TxtGrupo, QString());
    LblDescGrupo->clear();
    escreve(TxtObservacao, QString());
    LblDescConciliado->clear();
    TipoPlanoConta.clear();
}

void FrmLancCCorrente::pintaSaldo(QLabel *l, const Value &saldo)
{
    const Money m = saldo.toMoney();
    escreveValor(l, formataValor(m));
    // A balance of exactly zero is blue; only one below zero is red.
    pinta(l, m < Money() ? kVermelho : kAzul);
}

void FrmLancCCorrente::limpaSaldos()
{
    escreveValor(LblSaldoAtual, QString());
    escreveValor(LblSaldoCAtual, QString());
    pinta(LblSaldoAtual, kAzul);
    pinta(LblSaldoCAtual, kAzul);
}

// ---------------------------------------------------------------- bank

bool FrmLancCCorrente::mostraBanco(bool foca)
{
    if (TxtBanco->text().isEmpty())
        return false;
    if (!contas::mostrouAchado(ctx(), bancos::buscaBanco(ctx(), TxtBanco->text()), LblDescBanco,
                               QStringLiteral("abreviacao")))
        return false;
    CmdLimpar->setEnabled(true);
    // saiBanco passes false: when the box is being left the focus is already going elsewhere and
    // must not be pulled to the agency.
    if (foca)
        TxtAgencia->setFocus();
    return true;
}

void FrmLancCCorrente::ligaBanco()
{
    semBrancoInicial(TxtBanco);
    aoMudar(TxtBanco, [this](const QString &t) {
        // Agency, account and entry all belong to the bank, so emptying this box empties
        // everything that depends on it.
        if (t.isEmpty()) {
            LblDescBanco->clear();
            escreve(TxtAgencia, QString());
            LblDescAgencia->clear();
            escreve(TxtConta, QString());
            LblDescConta->clear();
            resetEntrada();
        }
        // One character that is not a digit, typed or pasted, empties the whole box instead of
        // being dropped alone.
        if (!t.isEmpty() && !digitos(t))
            escreve(TxtBanco, QString());
    });
    aoClicar(TxtBanco, [this] {
        // Setting an empty QLineEdit to empty signals no change. The signal is therefore sent by
        // hand, so that a click on an empty box clears the dependent fields just as emptying it
        // does.
        if (TxtBanco->text().isEmpty())
            emit TxtBanco->textChanged(QString());
        else
            escreve(TxtBanco, QString());
    });
    aoEntrar(TxtBanco, [this] { entraBanco(); });
    aoEnter(TxtBanco, [this] { enterBanco(); });
    aoSair(TxtBanco, [this] { saiBanco(); });
    connect(CmdPesquisa3, &QToolButton::clicked, this, [this] { pesquisaBanco(); });
}

void FrmLancCCorrente::entraBanco()
{
    // Without a code handed back there is nothing to do, so an ordinary entry into the box leaves
    // it as it is.
    auto codigo = marcaBanco_.toma(&AppState::CodBanco);
    if (!codigo)
        return;
    escreve(TxtBanco, bancos::numeroBanco(*codigo));
    mostraBanco(true);
}

void FrmLancCCorrente::enterBanco()
{
    if (TxtBanco->text().isEmpty())
        return pesquisaBanco();
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    // The search is made here first because mostraBanco answers false both for a bank that is
    // missing and for a failed read. A database error must be reported, not answered with an offer
    // to register the bank.
    auto r = bancos::buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostraBanco(true);
        return;
    }
    const bool sim = perguntaPendente(QStringLiteral("Atenção!!! Este banco não está cadastro. Deseja cadastrar?"));
    // CodBanco is the slot the mark reads on return. It is emptied so that a code left by an
    // earlier lookup is not taken for the bank just registered.
    contas::respondeCadastro(sim, TxtBanco, LblDescBanco, marcaBanco_, QStringLiteral("FrmBanco"),
                             [this] { ctx().st.CodBanco.clear(); });
}

void FrmLancCCorrente::saiBanco()
{
    if (TxtBanco->text().isEmpty())
        return;
    // Leaving the box asks nothing: a code that is not found is simply emptied. The offer to
    // register it is made only on Enter.
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    if (!mostraBanco(false))
        escreve(TxtBanco, QString());
}

// The button and Enter on the empty box open the same lookup.
void FrmLancCCorrente::pesquisaBanco()
{
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    resetEntrada();
    // If the lookup brings no bank the box stays empty and keeps the focus; the old bank was
    // cleared before the lookup opened and does not come back.
    escreve(TxtBanco, bancos::numeroBanco(contas::pesquisaBanco(ctx())));
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    mostraBanco(true);
}

// ---------------------------------------------------------------- agency

bool FrmLancCCorrente::mostraAgencia()
{
    // An agency is sought by bank and number together, so the bank box must hold its final code by
    // the time this runs.
    return contas::mostrouAchado(ctx(), bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text()),
                                 LblDescAgencia, QStringLiteral("nome"), TxtAgencia, QStringLiteral("agencia"));
}

void FrmLancCCorrente::ligaAgencia()
{
    semBrancoInicial(TxtAgencia);
    aoMudar(TxtAgencia, [this](const QString &t) {
        // Emptying the agency takes the account and the entry with it, but the bank stays.
        if (!t.isEmpty())
            return;
        LblDescAgencia->clear();
        escreve(TxtConta, QString());
        LblDescConta->clear();
        resetEntrada();
    });
    aoClicar(TxtAgencia, [this] {
        if (TxtAgencia->text().isEmpty())
            emit TxtAgencia->textChanged(QString());
        else
            escreve(TxtAgencia, QString());
    });
    // The boxes form a chain that has to be filled in order: the agency needs the bank, the
    // account needs the agency, the document needs the history, and the date and the note need the
    // document. The amount asks for the history.
    exigePreenchido(TxtAgencia, TxtBanco);
    aoEntrar(TxtAgencia, [this] { entraAgencia(); });
    aoEnter(TxtAgencia, [this] { enterAgencia(); });
    aoSair(TxtAgencia, [this] { saiAgencia(); });
    connect(CmdPesquisa4, &QToolButton::clicked, this, [this] { pesquisaAgencia(true); });
}

void FrmLancCCorrente::entraAgencia()
{
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    // The account belongs to the agency, so it is emptied each time the agency box is entered with
    // a bank present, before it is known whether a code was handed back.
    escreve(TxtConta, QString());
    auto codigo = marcaAgencia_.toma(&AppState::CodAgencia);
    if (!codigo)
        return;
    escreve(TxtAgencia, *codigo);
    if (TxtAgencia->text().isEmpty() || !mostraAgencia())
        return;
    TxtConta->setFocus();
}

void FrmLancCCorrente::enterAgencia()
{
    if (TxtAgencia->text().isEmpty())
        return pesquisaAgencia(false);
    if (mostraAgencia())
        return TxtConta->setFocus();
    const bool sim = perguntaPendente(QStringLiteral("Atenção!!! Esta agência não está cadastra. Deseja cadastrar?"));
    // The agency registration is given the bank through CodBanco, while CodAgencia is emptied so
    // that it can carry the new agency's number back.
    contas::respondeCadastro(sim, TxtAgencia, LblDescAgencia, marcaAgencia_, QStringLiteral("FrmAgencia"), [this] {
        ctx().st.CodAgencia.clear();
        ctx().st.CodBanco = TxtBanco->text();
    });
}

void FrmLancCCorrente::saiAgencia()
{
    if (TxtAgencia->text().isEmpty())
        return;
    // As with the bank, an agency that is not found is emptied without a question when the box is
    // left.
    if (!mostraAgencia())
        escreve(TxtAgencia, QString());
}

void FrmLancCCorrente::pesquisaAgencia(bool botao)
{
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    LblDescAgencia->clear();
    if (!botao)
        resetEntrada();
    // The lookup is given the bank in the box, which is why an empty bank sends the focus back
    // before this point.
    escreve(TxtAgencia, contas::pesquisaAgencia(ctx(), TxtBanco->text()));
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (mostraAgencia())
        TxtConta->setFocus();
}

// ---------------------------------------------------------------- account

bool FrmLancCCorrente::mostraConta()
{
    // The three boxes together identify the account. The answer is false both when it is missing
    // and when the read failed; in the second case the error has already been shown.
    auto r = contas::buscaConta(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value)
        return false;
    // The box takes the account number as the record stores it, since the key built from the
    // screen is compared and kept later.
    mostraGuardado(TxtConta, r.value->text(QStringLiteral("conta")));
    LblDescConta->setText(r.value->text(QStringLiteral("correntista")));
    pintaSaldo(LblSaldoAtual, r.value->value(QStringLiteral("saldoatual")));
    pintaSaldo(LblSaldoCAtual, r.value->value(QStringLiteral("saldocatual")));
    // Every caller gets this move, the leave step included, so finding an account always brings
    // the user to the history box.
    TxtHistorico->setFocus();
    return true;
}

// After every committed operation: the balances the ledger left, read again.
void FrmLancCCorrente::releSaldos()
{
    // Unlike mostraConta, this leaves the account box, its description and the focus alone, so it
    // can run in the middle of a command. If the account is no longer found the labels keep their
    // last balances.
    auto r = contas::buscaConta(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    pintaSaldo(LblSaldoAtual, r.value->value(QStringLiteral("saldoatual")));
    pintaSaldo(LblSaldoCAtual, r.value->value(QStringLiteral("saldocatual")));
}

void FrmLancCCorrente::ligaConta()
{
    semBrancoInicial(TxtConta);
    aoMudar(TxtConta, [this](const QString &t) {
        if (t.isEmpty())
            LblDescConta->clear();
    });
    aoClicar(TxtConta, [this] {
        escreve(TxtConta, QString());
        LblDescConta->clear();
    });
    exigePreenchido(TxtConta, TxtAgencia);
    aoEntrar(TxtConta, [this] { entraConta(); });
    aoEnter(TxtConta, [this] { enterConta(); });
    aoSair(TxtConta, [this] { saiConta(); });
    connect(CmdPesquisa5, &QToolButton::clicked, this, [this] { pesquisaConta(true); });
    connect(CmdPesquisaContaC, &QPushButton::clicked, this, [this] { pesquisaContaC(); });
}

// Entering the account box starts a new entry on the account in the box.
void FrmLancCCorrente::limpaParaConta()
{
    resetEntrada();
}

void FrmLancCCorrente::entraConta()
{
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    // This runs on each entry with an agency present, not only after a registration. Going back
    // into the account box therefore discards the entry being typed and the balances shown.
    limpaParaConta();
    if (!marcaConta_.pendente())
        return;
    // Here the code is read from CodConta after the mark is taken, so CodConta may be emptied only
    // once it has been written to the box. CodBanco and CodAgencia are emptied as well because
    // enterConta filled them for the registration form.
    marcaConta_.toma(&AppState::CodConta, false);
    ctx().st.CodBanco.clear();
    ctx().st.CodAgencia.clear();
    escreve(TxtConta, ctx().st.CodConta);
    ctx().st.CodConta.clear();
    if (!TxtConta->text().isEmpty())
        mostraConta();
}

void FrmLancCCorrente::enterConta()
{
    if (TxtConta->text().isEmpty())
        return pesquisaConta(false);
    if (mostraConta())
        return;
    const bool sim = perguntaPendente(QStringLiteral("Atenção!!! Esta conta não está cadastra. Deseja cadastrar?"));
    contas::respondeCadastro(sim, TxtConta, LblDescConta, marcaConta_, QStringLiteral("FrmContaCorrente"), [this] {
        // The account registration receives bank and agency through AppState, and CodConta starts
        // empty so that it can bring back the new number.
        AppState &st = ctx().st;
        st.CodConta.clear();
        st.CodBanco = TxtBanco->text();
        st.CodAgencia = TxtAgencia->text();
    });
}

void FrmLancCCorrente::saiConta()
{
    if (TxtConta->text().isEmpty())
        return;
    if (mostraConta())
        return;
    // An account that is not found also brings the focus back, which the bank and agency leave
    // steps do not do. An entry cannot go on without an account.
    escreve(TxtConta, QString());
    LblDescConta->clear();
    TxtConta->setFocus();
}

void FrmLancCCorrente::pesquisaConta(bool botao)
{
    // The button can be pressed from anywhere on the screen, so it has to check the agency and
    // clear the old account and entry itself. Enter comes from inside the box, where entraConta
    // has already done that.
    if (botao) {
        if (TxtAgencia->text().isEmpty())
            return TxtAgencia->setFocus();
        escreve(TxtConta, QString());
        LblDescConta->clear();
        limpaParaConta();
    } else {
        LblDescConta->clear();
    }
    escreve(TxtConta, contas::pesquisaConta(ctx(), TxtBanco->text(), semEspacos(TxtAgencia->text())));
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    mostraConta();
}

void FrmLancCCorrente::pesquisaContaC()
{
    // The lookup returns bank, agency and account at once. The old entry is cleared first, and the
    // three boxes are then overwritten even when the lookup was closed without a choice.
    LimpaCampos();
    const contas::ChaveConta k = contas::pesquisaContaCorrente(ctx());
    escreve(TxtBanco, k.banco);
    if (TxtBanco->text().isEmpty())
        TxtBanco->setFocus();
    else
        mostraBanco(false);
    // The boxes are written from bank to account because emptying one of them clears those that
    // depend on it. In the opposite order an agency or account just written could be lost.
    escreve(TxtAgencia, k.agencia);
    if (TxtAgencia->text().isEmpty()) {
        // Only the first missing part gets the focus: if the bank is empty too, the focus was
        // already sent there.
        if (!TxtBanco->text().isEmpty())
            TxtAgencia->setFocus();
    } else {
        mostraAgencia();
    }
    escreve(TxtConta, k.conta);
    if (TxtConta->text().isEmpty()) {
        if (!TxtAgencia->text().isEmpty())
            TxtConta->setFocus();
        return;
    }
    mostraConta();
}

// ---------------------------------------------------------------- history

bool FrmLancCCorrente::mostraHistorico()
{
    // False means either that the history does not exist or that the read failed; a failure is
    // shown here, so callers need not report it.
    auto r = busca(ctx(), QStringLiteral("Historico"), QStringLiteral("historico1"), {TxtHistorico->text()});
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value)
        return false;
    LblDescHistorico->setText(r.value->text(QStringLiteral("descricao")));
    CmdLimpar->setEnabled(true);
    return true;
}

void FrmLancCCorrente::ligaHistorico()
{
    semBrancoInicial(TxtHistorico);
    aoMudar(TxtHistorico, [this](const QString &t) {
        if (!t.isEmpty() && !digitos(t))
            return escreve(TxtHistorico, QString());
        if (!t.isEmpty())
            return;
        // Emptying the history removes the document and the entry but keeps the account and its
        // balances, ready for the next entry.
        LblDescHistorico->clear();
        escreve(TxtDocumento, QString());
        limpaEntrada();
    });
    aoEntrar(TxtHistorico, [this] { entraHistorico(); });
    aoEnter(TxtHistorico, [this] { enterHistorico(); });
    aoSair(TxtHistorico, [this] { saiHistorico(); });
    connect(CmdHistorico, &QToolButton::clicked, this, [this] { pesquisaHistorico(); });
}

void FrmLancCCorrente::entraHistorico()
{
    // A history can be used only under a chosen account, so entering this box without one sends
    // the focus back to the account.
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    auto codigo = marcaHistorico_.toma(&AppState::CodHistorico);
    if (!codigo)
        return;
    escreve(TxtHistorico, *codigo);
    if (!TxtHistorico->text().isEmpty() && mostraHistorico())
        TxtDocumento->setFocus();
}

void FrmLancCCorrente::enterHistorico()
{
    AppState &st = ctx().st;
    if (TxtHistorico->text().isEmpty()) {
        LblDescHistorico->clear();
        escreve(TxtDocumento, QString());
        limpaEntrada();
        // The slot is emptied before the lookup opens; otherwise closing the lookup without a
        // choice would bring back the code from an earlier search.
        st.CodHistorico.clear();
        ctx().nav().showModal(QStringLiteral("PesquisaHistorico"));
        escreve(TxtHistorico, st.CodHistorico);
        if (TxtHistorico->text().isEmpty())
            return TxtHistorico->setFocus();
        if (mostraHistorico())
            TxtDocumento->setFocus();
        return;
    }
    // The code is brought to its stored form of width 3 before the search, so that a short code
    // typed by hand can match.
    escreve(TxtHistorico, formataCodigo(TxtHistorico->text(), 3));
    if (mostraHistorico()) {
        st.CodHistorico = TxtHistorico->text();
        return TxtDocumento->setFocus();
    }
    const bool sim =
        perguntaPendente(QStringLiteral("Atenção!!! Este historico não está cadastro. Deseja cadastrar?"));
    contas::respondeCadastro(sim, TxtHistorico, LblDescHistorico, marcaHistorico_, QStringLiteral("FrmHistorico"),
                             [&st] { st.CodHistorico.clear(); });
}

void FrmLancCCorrente::saiHistorico()
{
    if (TxtHistorico->text().isEmpty())
        return;
    // The same formatting as on Enter, for a user who leaves with Tab or the mouse. A code that is
    // not found is emptied without a question.
    escreve(TxtHistorico, formataCodigo(TxtHistorico->text(), 3));
    if (!mostraHistorico())
        escreve(TxtHistorico, QString());
}

void FrmLancCCorrente::limpaParaHistorico()
{
    LblDescHistorico->clear();
    escreve(TxtDocumento, QString());
    TxtData->setTexto(DataVazia);
    escreve(TxtValor, QString());
    escreve(TxtGrupo, QString());
    LblDescGrupo->clear();
    escreve(TxtObservacao, QString());
    LblDescConciliado->clear();
}

void FrmLancCCorrente::pesquisaHistorico()
{
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    // The fields are cleared before the lookup opens, so a lookup closed without a choice leaves
    // the old entry's document, date and amount gone.
    limpaParaHistorico();
    ctx().st.CodHistorico.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaHistorico"));
    escreve(TxtHistorico, formataCodigo(ctx().st.CodHistorico, 3));
    if (TxtHistorico->text().isEmpty())
        return TxtHistorico->setFocus();
    if (mostraHistorico())
        TxtDocumento->setFocus();
}

// ---------------------------------------------------------------- document

void FrmLancCCorrente::ligaDocumento()
{
    semBrancoInicial(TxtDocumento);
    aoMudar(TxtDocumento, [this](const QString &t) {
        if (!t.isEmpty())
            return;
        limpaEntrada();
        // The document shown before may have had its date and amount locked. With no document they
        // are free again for the next one.
        habilitaDataValor(true);
    });
    exigePreenchido(TxtDocumento, TxtHistorico);
    aoEnter(TxtDocumento, [this] { enterDocumento(); });
    aoSair(TxtDocumento, [this] { saiDocumento(); });
    connect(CmdDocumento, &QToolButton::clicked, this, [this] { pesquisaDocumento(); });
    connect(PesquisaDocGeral, &QPushButton::clicked, this, [this] { pesquisaDocGeral(); });
    connect(CmdGeraCodigo, &QToolButton::clicked, this, [this] { geraCodigo(); });
}

std::optional<Row> FrmLancCCorrente::BuscaLancamento(bool *falhou)
{
    // The five boxes as they stand, the document without blanks at its ends,
    // compared as the database compares keys: letter case aside.
    const EntryKey k = tela().chave();
    auto r = ctx().database().table(QStringLiteral("LancContaCorrente"))
                 .seek(QStringLiteral("Lancamento2"), {k.banco, k.agencia, k.conta, k.historico, k.documento});
    // An empty result alone cannot tell a missing entry from a failed read. A caller for which
    // that matters passes `falhou`; the error message is shown here either way.
    if (falhou)
        *falhou = !r.ok();
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return std::nullopt;
    }
    return r.value;
}

void FrmLancCCorrente::MostraLancamento(const Row &r, QWidget *focoBox)
{
    const auto data = [&](const char *campo) {
        const Value v = r.value(QString::fromLatin1(campo));
        return v.isNull() ? QString() : FormataValor(v, QStringLiteral("dd/mm/yyyy"));
    };
    // The document as the entry stores it, where the box spells it in another letter case.
    mostraGuardado(TxtDocumento, r.text(QStringLiteral("documento")));
    // The key is taken after the document box holds the stored spelling. It names the entry on the
    // screen even if the boxes are changed later, and the reversal works from it.
    mostrada = tela().chave();
    // Anything other than "N" is treated as reconciled, an empty value included, and so leads to
    // the locked screen below.
    const bool naoConciliado = r.text(QStringLiteral("conciliacao")) == u"N";
    // A null date gives an empty text, and then the box is left as it stands rather than
    // overwritten. The processing and reconciliation dates follow the same rule.
    if (const QString d = data("data"); !d.isEmpty())
        TxtData->setTexto(d);
    if (const QString d = data("processamento"); !d.isEmpty())
        LblProcessamento->setText(d);
    escreve(TxtValor, formataValor(r.money(QStringLiteral("valor"))));
    if (naoConciliado)
        ValorLancamento = r.money(QStringLiteral("valor"));
    escreve(TxtEmpresa, r.text(QStringLiteral("empresa")));
    LblDescEmpresa->setText(r.text(QStringLiteral("descempresa")));
    escreve(TxtGrupo, r.text(QStringLiteral("grupo")));
    LblDescGrupo->setText(r.text(QStringLiteral("descgrupo")));
    // The stored type, so that an alteration that skips the chart-account box keeps it.
    TipoPlanoConta = r.text(QStringLiteral("tipogrupo"));
    escreve(TxtObservacao, r.text(QStringLiteral("observacao")));
    LblDescConciliado->setText(r.text(QStringLiteral("conciliacao")));
    // An entry still open can be altered, deleted or reconciled. A disabled box cannot take the
    // focus, so when `controle` locks the date the focus goes to the box the caller chose.
    if (naoConciliado) {
        // The entry's own origin decides whether its date and amount may change.
        habilitaDataValor(r.text(QStringLiteral("controle")).isEmpty());
        (TxtData->isEnabled() ? static_cast<QWidget *>(TxtData) : focoBox)->setFocus();
        // The entry already exists, so it can be altered but not saved as a new one.
        CmdGravar->setEnabled(false);
        mostraAcao(CmdConciliar);
        for (QToolButton *b : {CmdAlterar, CmdExcluir, CmdLimpar})
            b->setEnabled(true);
        QPalette p = TxtDocumento->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        TxtDocumento->setPalette(p);
        return;
    }
    if (const QString d = data("dataconciliacao"); !d.isEmpty())
        LblDataConciliado->setText(d);
    // A reconciled entry is for reading only: the fields are locked, and reversing the
    // reconciliation or clearing the screen are the actions left. It must be reversed before it
    // can be altered or deleted.
    DesabilitaCampos();
    CmdGravar->setEnabled(false);
    mostraAcao(CmdExtorna);
    CmdAlterar->setEnabled(false);
    CmdExcluir->setEnabled(false);
    CmdLimpar->setEnabled(true);
    // The entry boxes are locked by now, so the focus goes to the one action this entry offers.
    CmdExtorna->setFocus();
}

void FrmLancCCorrente::novaEntrada(NovoEstado e)
{
    mostrada.reset();
    // A new entry is made today, whatever entry was shown before.
    hoje();
    habilitaDataValor(true);
    // When the document box is merely left, the key, the processing date and the locks are reset,
    // but the buttons and the focus are not touched. The focus is already on its way to where the
    // user sent it.
    if (e == NovoEstado::Saida)
        return;
    CmdConciliar->hide();
    CmdExtorna->hide();
    if (e == NovoEstado::Enter)
        CmdGravar->show();
    // Nothing is stored under this document yet, so there is nothing to alter or delete. This is
    // where saving becomes possible after the screen was cleared.
    CmdGravar->setEnabled(true);
    CmdAlterar->setEnabled(false);
    CmdExcluir->setEnabled(false);
    CmdLimpar->setEnabled(true);
    LblDescConciliado->setText(QStringLiteral("N"));
    if (e == NovoEstado::ChecaNumero)
        pintaFoco(TxtData);
    else
        TxtData->setFocus();
}

void FrmLancCCorrente::ChecaNumero()
{
    // Called for a number that was just generated. If the account already has an entry with this
    // history and document, that entry is shown instead of a new one being started.
    if (auto r = BuscaLancamento())
        MostraLancamento(*r, TxtGrupo);
    else
        novaEntrada(NovoEstado::ChecaNumero);
}

void FrmLancCCorrente::enterDocumento()
{
    if (!TxtDocumento->text().isEmpty()) {
        if (auto r = BuscaLancamento())
            MostraLancamento(*r, TxtEmpresa);
        else
            novaEntrada(NovoEstado::Enter);
        return;
    }
    // One row is enough to know whether the lookup has anything to list. The question is about the
    // whole table, not about the account or history on the screen.
    auto algum = ctx().database().selectOne(QStringLiteral("SELECT RegId FROM LancContaCorrente WHERE 1 = 1 LIMIT 1"));
    if (!algum.ok())
        return mostraErro(ctx(), algum.status);
    if (!algum.value) {
        msg(ctx(), 64, QStringLiteral("Não há nenhum documento cadastrado para este histórico."), true);
        escreve(TxtHistorico, QString());
        LblDescHistorico->clear();
        pintaFoco(TxtHistorico);
        return;
    }
    limpaEntrada();
    escreve(TxtDocumento, documentoDaPesquisa());
    if (TxtDocumento->text().isEmpty())
        return pintaFoco(TxtDocumento);
    // When the chosen document is not found, no new entry is started; that happens only for a
    // number typed into the box or generated.
    if (auto r = BuscaLancamento())
        MostraLancamento(*r, TxtEmpresa);
}

QString FrmLancCCorrente::documentoDaPesquisa()
{
    // AppState carries the exchange with the lookup in both directions: bank, agency and account
    // go in, and CodDocumento comes back. It is emptied beforehand, so an empty result means that
    // nothing was chosen.
    AppState &st = ctx().st;
    st.CodBanco = TxtBanco->text();
    st.CodAgencia = semEspacos(TxtAgencia->text());
    st.CodConta = semEspacos(TxtConta->text());
    st.CodDocumento.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaDocumento"));
    // These slots are also read when a registration form returns, so the account used for the
    // lookup must not stay in them.
    st.CodBanco.clear();
    st.CodAgencia.clear();
    st.CodConta.clear();
    return semEspacos(st.CodDocumento);
}

void FrmLancCCorrente::saiDocumento()
{
    if (TxtDocumento->text().isEmpty()) {
        habilitaDataValor(true);
        return;
    }
    // Showing a reconciled entry disables this box, and a disabled widget loses the focus, which
    // can run this step once more. Stopping here keeps the entry from being searched and shown
    // again.
    if (!TxtDocumento->isEnabled())
        return;
    // The entry is read again each time the filled box is left, and the fields then return to the
    // stored values. A document that is not found becomes a new entry dated today.
    if (auto r = BuscaLancamento())
        MostraLancamento(*r, TxtEmpresa);
    else
        novaEntrada(NovoEstado::Saida);
}

void FrmLancCCorrente::pesquisaDocumento()
{
    if (TxtHistorico->text().isEmpty())
        return TxtHistorico->setFocus();
    // The old document and its fields go before the lookup opens, so a lookup closed without a
    // choice leaves an empty document box and not the former entry.
    escreve(TxtDocumento, QString());
    limpaEntrada();
    escreve(TxtDocumento, documentoDaPesquisa());
    if (TxtDocumento->text().isEmpty())
        return pintaFoco(TxtDocumento);
    if (auto r = BuscaLancamento())
        MostraLancamento(*r, TxtGrupo);
}

void FrmLancCCorrente::pesquisaDocGeral()
{
    // This lookup brings back history and document together, so unlike the document button it does
    // not ask for a history first.
    limpaParaHistorico();
    AppState &st = ctx().st;
    st.CodHistorico.clear();
    st.CodDocumento.clear();
    st.CodBanco = TxtBanco->text();
    st.CodAgencia = semEspacos(TxtAgencia->text());
    st.CodConta = semEspacos(TxtConta->text());
    ctx().nav().showModal(QStringLiteral("PesquisaDocumentoG"));
    // The history is written before the document: emptying the history box clears the document,
    // and the search below needs both.
    escreve(TxtHistorico, st.CodHistorico);
    if (!TxtHistorico->text().isEmpty() && mostraHistorico())
        TxtDocumento->setFocus();
    escreve(TxtDocumento, semEspacos(st.CodDocumento));
    if (TxtDocumento->text().isEmpty())
        return pintaFoco(TxtDocumento);
    if (auto r = BuscaLancamento())
        MostraLancamento(*r, TxtEmpresa);
}

// ---------------------------------------------------------------- date, value, note

void FrmLancCCorrente::ligaData()
{
    TxtData->setTexto(DataVazia);
    exigePreenchido(TxtData, TxtDocumento);
    aoEntrar(TxtData, [this] {
        // The caret at the first position, nothing selected, after the box's own entering.
        depois([this] {
            if (TxtData->hasFocus()) {
                TxtData->deselect();
                TxtData->setCursorPosition(0);
            }
        });
    });
    // A handler that returns true has used the key up; false leaves it to the box. F2 counts only
    // without Shift, Ctrl or Alt.
    aoTeclar(TxtData, [this](QKeyEvent *ev) {
        if (ev->key() == Qt::Key_F2 && !(ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            const QString d = escolheData(ctx());
            if (!d.isEmpty())
                TxtData->setTexto(d);
            // The calendar's slot is emptied whether or not a date was picked, so the next use
            // does not start from this one.
            ctx().st.DataCalendario.clear();
            return true;
        }
        if (!ehEnter(ev) || (ev->modifiers() & Qt::ControlModifier))
            return false;
        // An untouched date box holds DataVazia and not an empty text, so that is the value to
        // compare with. Enter on it means today and moves on to the amount.
        if (TxtData->texto() == DataVazia) {
            TxtData->setTexto(ctx().clk().today().toString(QStringLiteral("dd/MM/yyyy")));
            TxtValor->setFocus();
            return true;
        }
        if (TxtDocumento->text().isEmpty())
            return true;
        // Three outcomes: the text is put back, perhaps changed, and the focus stays; the date is
        // accepted and the amount is next; or the date is refused, the box emptied and coloured
        // for another try.
        const EnterNaData r = enterNaData(TxtData->texto(), ctx().clk().today());
        switch (r.acao) {
        case EnterNaData::Acao::Fica:
            TxtData->setTexto(r.texto);
            break;
        case EnterNaData::Acao::Segue:
            TxtValor->setFocus();
            break;
        case EnterNaData::Acao::Invalida:
            msg(ctx(), 16, TextoDataInvalida, true);
            TxtData->setTexto(DataVazia);
            pintaFoco(TxtData);
            break;
        }
        return true;
    });
    connect(CmdCalendario1, &QToolButton::clicked, this, [this] { calendario(); });
}

void FrmLancCCorrente::calendario()
{
    if (TxtDocumento->text().isEmpty())
        return TxtDocumento->setFocus();
    // A locked date must not be changed through the calendar either, however this step was
    // reached.
    if (!TxtData->isEnabled())
        return;
    const QString d = escolheData(ctx());
    if (d.isEmpty())
        return;
    TxtData->setTexto(d);
    TxtValor->setFocus();
}

void FrmLancCCorrente::ligaValor()
{
    aoMudar(TxtValor, [this](const QString &t) {
        // A text that cannot be an amount empties the whole box, in the same way as letters in the
        // code boxes.
        if (!valorAceito(t))
            escreve(TxtValor, QString());
    });
    aoTeclar(TxtValor, [this](QKeyEvent *ev) {
        // The point, as on the numeric keypad, is turned into the decimal comma: typing 12.5
        // leaves 12,5 in the box.
        if (ev->text() == u".") {
            insereDigitado(TxtValor, QStringLiteral(","));
            return true;
        }
        return false;
    });
    exigePreenchido(TxtValor, TxtHistorico);
    contas::fechoValor(TxtValor, TxtEmpresa, valorFormatado, [this] { return TxtValor->text() != u"0,00"; });
}

void FrmLancCCorrente::ligaObservacao()
{
    semBrancoInicial(TxtObservacao);
    nomeProprioAoDigitar(TxtObservacao);
    exigePreenchido(TxtObservacao, TxtDocumento);
    // Enter goes to the action that fits the entry. Both tests are needed because the buttons
    // share one place and a hidden one may still be enabled. Extorna is not considered, since a
    // reconciled entry has this box locked.
    aoEnter(TxtObservacao, [this] {
        if (CmdGravar->isEnabled() && CmdGravar->isVisible())
            CmdGravar->setFocus();
        else if (CmdConciliar->isEnabled() && CmdConciliar->isVisible())
            CmdConciliar->setFocus();
    });
}

// ---------------------------------------------------------------- company, chart account

bool FrmLancCCorrente::exigeDocumentoValor()
{
    if (TxtDocumento->text().isEmpty()) {
        TxtDocumento->setFocus();
        return false;
    }
    // An amount of "0,00" counts as not filled in. The function moves the focus to the first
    // missing box itself, so callers have only to stop.
    if (TxtValor->text().isEmpty() || TxtValor->text() == u"0,00") {
        TxtValor->setFocus();
        return false;
    }
    return true;
}

bool FrmLancCCorrente::mostraEmpresa()
{
    if (!contas::mostrouAchado(ctx(), empresas::buscaEmpresa(ctx(), TxtEmpresa->text()), LblDescEmpresa,
                               QStringLiteral("abreviacao")))
        return false;
    CmdLimpar->setEnabled(true);
    return true;
}

void FrmLancCCorrente::ligaEmpresa()
{
    semBrancoInicial(TxtEmpresa);
    aoMudar(TxtEmpresa, [this](const QString &t) {
        if (!t.isEmpty() && !digitos(t))
            return escreve(TxtEmpresa, QString());
        if (t.isEmpty())
            LblDescEmpresa->clear();
    });
    // The answer is not needed on entry: sending the focus back to the missing box is all this
    // step has to do.
    aoEntrar(TxtEmpresa, [this] { exigeDocumentoValor(); });
    aoEnter(TxtEmpresa, [this] { enterEmpresa(); });
    aoSair(TxtEmpresa, [this] { saiEmpresa(); });
    connect(CmdEmpresa, &QToolButton::clicked, this, [this] { pesquisaEmpresa(true); });
}

void FrmLancCCorrente::enterEmpresa()
{
    if (TxtEmpresa->text().isEmpty())
        return pesquisaEmpresa(false);
    escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
    if (mostraEmpresa())
        return TxtGrupo->setFocus();
    // There is no offer to register a company here, unlike bank, agency, account and history. The
    // code is refused and the box emptied for another try.
    msg(ctx(), 16, QStringLiteral("Atenção!!! Esta empresa não está cadastra. Verifique!!!"), true);
    escreve(TxtEmpresa, QString());
    LblDescEmpresa->clear();
    TxtEmpresa->setFocus();
}

void FrmLancCCorrente::saiEmpresa()
{
    if (TxtEmpresa->text().isEmpty())
        return;
    // On leaving, a code that is not found is emptied without a message, which is shown only on
    // Enter.
    escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
    if (!mostraEmpresa())
        escreve(TxtEmpresa, QString());
}

void FrmLancCCorrente::pesquisaEmpresa(bool botao)
{
    // The button can be pressed without entering the box, so document and amount are checked here.
    // With Enter, that check was already made when the box was entered.
    if (botao && !exigeDocumentoValor())
        return;
    escreve(TxtEmpresa, QString());
    LblDescEmpresa->clear();
    ctx().st.CodEmpresa.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaEmpresa"));
    escreve(TxtEmpresa, formataCodigo(ctx().st.CodEmpresa, 3));
    if (!botao)
        ctx().st.CodEmpresa.clear();
    if (TxtEmpresa->text().isEmpty())
        return TxtEmpresa->setFocus();
    if (mostraEmpresa())
        TxtGrupo->setFocus();
}

std::optional<Row> FrmLancCCorrente::buscaGrupo(const QString &codigo)
{
    // No value means that the account is missing or that the read failed; the failure is shown
    // here.
    auto r = contabil::buscaConta(ctx().database(), codigo);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return std::nullopt;
    }
    return r.value;
}

void FrmLancCCorrente::ligaGrupo()
{
    // True swallows the key: letters and signs are dropped, while digits and control characters
    // such as Backspace pass. Text that comes in by pasting is not filtered here but by the change
    // handler below, which empties the box.
    aoTeclar(TxtGrupo, [](QKeyEvent *ev) {
        if (ehEnter(ev) || ev->text().isEmpty())
            return false;
        const QChar c = ev->text().at(0);
        return !(c.isDigit() || c.unicode() < 32);
    });
    aoMudar(TxtGrupo, [this](const QString &t) {
        if (!t.isEmpty() && !digitos(t))
            return escreve(TxtGrupo, QString());
        if (t.isEmpty())
            LblDescGrupo->clear();
    });
    aoEntrar(TxtGrupo, [this] { exigeDocumentoValor(); });
    // Enter: a code sought, or the offer to register it; the empty box opens the
    // lookup. A code found or handed back shows its description and type at once.
    auto *grupo = new ForeignCodeField(this, TxtGrupo, campoPlanoConta());
    grupo->descreveEm(LblDescGrupo, QStringLiteral("Descricao"));
    // Runs for a code typed and for one handed back. The type is kept at this point because no box
    // holds it, and the entry would otherwise be saved with the type of an earlier account.
    grupo->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem) {
        escreve(TxtGrupo, formataCodigo(TxtGrupo->text(), 4));
        TipoPlanoConta = r.text(QStringLiteral("Tipo"));
        CmdLimpar->setEnabled(true);
        TxtObservacao->setFocus();
    };
    grupo->aoRecusar = [this] {
        escreve(TxtGrupo, QString());
        TxtGrupo->setFocus();
    };
    grupo->aoVoltarVazio = [](ForeignCodeField::Origem) {}; // the focus stays
    // The field above acts on Enter and on return from another form. Leaving with Tab or the mouse
    // needs this check of its own, so that description and type match the code.
    aoSair(TxtGrupo, [this] { saiGrupo(); });
    connect(CmdGrupo, &QToolButton::clicked, this, [this] { pesquisaGrupo(); });
}

void FrmLancCCorrente::saiGrupo()
{
    if (TxtGrupo->text().isEmpty())
        return;
    escreve(TxtGrupo, formataCodigo(TxtGrupo->text(), 4));
    if (auto r = buscaGrupo(TxtGrupo->text())) {
        LblDescGrupo->setText(r->text(QStringLiteral("Descricao")));
        TipoPlanoConta = r->text(QStringLiteral("Tipo"));
        CmdLimpar->setEnabled(true);
        return;
    }
    // A code that was not accepted is reported and the focus comes back, where the company box
    // would just be emptied.
    msg(ctx(), 16, QStringLiteral("Atenção!!! Esta conta não está cadastrada."));
    escreve(TxtGrupo, QString());
    TxtGrupo->setFocus();
}

void FrmLancCCorrente::pesquisaGrupo()
{
    if (!exigeDocumentoValor())
        return;
    // `cod` is a reference to the AppState slot, so what the lookup writes is seen here directly.
    // It must not be emptied until the code has been copied to the box.
    QString &cod = ctx().st.CodPlanoConta;
    cod.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaPlanoConta"));
    if (cod.isEmpty())
        return TxtGrupo->setFocus();
    auto r = buscaGrupo(formataCodigo(cod, 4));
    if (!r) {
        TxtGrupo->setFocus();
        cod.clear();
        return;
    }
    escreve(TxtGrupo, formataCodigo(cod, 4));
    LblDescGrupo->setText(r->text(QStringLiteral("Descricao")));
    TipoPlanoConta = r->text(QStringLiteral("Tipo"));
    CmdLimpar->setEnabled(true);
    TxtObservacao->setFocus();
    cod.clear();
}

// ---------------------------------------------------------------- commands

void FrmLancCCorrente::ligaComandos()
{
    connect(CmdGravar, &QToolButton::clicked, this, [this] { grava(); });
    connect(CmdAlterar, &QToolButton::clicked, this, [this] { altera(); });
    connect(CmdExcluir, &QToolButton::clicked, this, [this] { exclui(); });
    connect(CmdConciliar, &QToolButton::clicked, this, [this] { concilia(); });
    connect(CmdExtorna, &QToolButton::clicked, this, [this] { extorna(); });
    connect(CmdLimpar, &QToolButton::clicked, this, [this] { limpa(); });
}

void FrmLancCCorrente::limpa()
{
    // After a clear, saving stays off until a document is found to be new, and altering and
    // deleting stay off until a stored entry is shown.
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir})
        b->setEnabled(false);
    CmdLimpar->setEnabled(!TxtBanco->text().isEmpty());
    LimpaCampos();
}

// The boxes filled, then the date whole: a date left partly typed gets the screen's
// date message and the focus, and the entry typed so far stays.
bool FrmLancCCorrente::confere()
{
    if (const auto falta = primeiraFalta(tela())) {
        msg(ctx(), 64, falta->mensagem, true);
        // The missing box is given by its object name, so the names set in monta and those used by
        // primeiraFalta must agree. A box renamed in one place only would not be found.
        pintaFoco(findChild<QWidget *>(falta->caixa));
        return false;
    }
    return exigeDataInteira(ctx(), TxtData, TextoDataInvalida, [](QWidget *w) { pintaFoco(w); });
}

// A refusal of the ledger (the entry changed meanwhile, a history or an account
// missing, a failed write): said clearly, and the screen stays as it is.
LedgerOutcome FrmLancCCorrente::operaDoDono(TipoGravacao tipo, const QString &oQue,
                                           const std::function<LedgerOutcome()> &opera)
{
    // An earlier operation of this screen whose outcome was not known is settled
    // first: this one found done already goes on as done now (Done, nothing run);
    // still not known, nothing is run and the failure says so.
    const Tela t = tela();
    // `o` lives outside the lambda so that the ledger's full answer survives the call. Only a
    // failed write is passed on as a failure; a refusal, such as an entry that is missing, counts
    // as a completed run and reaches the caller in `o`.
    LedgerOutcome o;
    const Resultado r = gravaDoDono(
        ctx(), this,
        [&] {
            o = opera();
            return o.result == LedgerOutcome::Result::Failed ? Resultado::falha(o.status) : Resultado{};
        },
        {.nome = nomeDoRegistro(oQue, t.documento.trimmed(), Money::parse(t.valor), QStringLiteral("conta ") + t.conta),
         .chave = {},
         .tipo = tipo});
    if (r.jaGravada) {
        LedgerOutcome feito; // the balances are read again; the last direction stays
        feito.direction = TipoHistorico == u"D" ? Direction::Debit : Direction::Credit;
        return feito;
    }
    // If the operation was never run, `o` still has its initial value, which counts as done. The
    // failure must be copied into it, or the caller would go on as if the ledger had changed.
    if (!r.feito()) {
        o.result = LedgerOutcome::Result::Failed;
        o.status = r.status;
    }
    return o;
}

bool FrmLancCCorrente::recusa(const LedgerOutcome &o)
{
    // True tells the caller to stop. A failure shows the error behind it, a refusal the ledger's
    // own sentence. Nothing is cleared here, so callers that want a clean screen after a missing
    // entry test for that first.
    if (o.done())
        return false;
    if (o.result == LedgerOutcome::Result::Failed)
        mostraErro(ctx(), o.status);
    else
        msg(ctx(), 16, o.message(), true);
    return true;
}

void FrmLancCCorrente::desligaEDepoisLimpa()
{
    // The buttons go off before the clearing, because LimpaCampos may turn Limpa on again when the
    // account stays on the screen.
    for (QToolButton *b : {CmdExcluir, CmdAlterar, CmdLimpar})
        b->setEnabled(false);
    LimpaCampos();
}

void FrmLancCCorrente::depoisDaOperacao(const LedgerOutcome &o)
{
    // The direction is remembered because operaDoDono uses it when an operation turns out to have
    // been done earlier and the ledger gives no new answer. The balances are read by the account
    // in the boxes, so this must run before the screen is cleared.
    TipoHistorico = o.direction == Direction::Credit ? QStringLiteral("C") : QStringLiteral("D");
    releSaldos();
}

void FrmLancCCorrente::grava()
{
    // Without the permission the screen is cleared, and what was typed is lost. Checking this
    // first avoids messages about missing fields for a user who cannot save.
    if (!ChecaPermissao(ctx(), ctx().st.PermiteGravar))
        return LimpaCampos();
    if (!confere())
        return;
    BankLedger ledger(ctx().database(), ctx().clk());
    // Each pass reads the screen again and tries once. It repeats only when the user answers Yes
    // to the error question; every other path leaves the loop or the method.
    for (;;) {
        const Tela t = tela();
        auto entrada = entradaDaTela(t);
        if (entrada) {
            // An entry saved here starts unreconciled, whatever the label shows.
            entrada->conciliacao = QStringLiteral("N");
            entrada->dataconciliacao.reset();
        }
        if (!entrada) {
            // A date the database cannot take is never stored as an empty date.
            if (msg(ctx(), 20, perguntaErroGravacao(erroData(t.data))) == Resp::Yes)
                continue;
            return;
        }
        LedgerOutcome o;
        const Resultado r = gravaDoDono(
            ctx(), this,
            [&] {
                o = ledger.post(*entrada);
                return o.result == LedgerOutcome::Result::Failed ? Resultado::falha(o.status) : Resultado{};
            },
            {.nome = nomeDoRegistro(QStringLiteral("lançamento do documento"), t.documento.trimmed(),
                                    Money::parse(t.valor), QStringLiteral("conta ") + t.conta),
             .chave = {}});
        // An earlier try, whose outcome was not known then, did store this entry. Posting it again
        // would double it, so the loop ends and the screen is cleared as after a save.
        if (r.jaGravada)
            break;
        // A failure may come from outside the ledger call, with `o` still at its initial value. It
        // is copied so that the test below sees it.
        if (!r.feito()) {
            o.result = LedgerOutcome::Result::Failed;
            o.status = r.status;
        }
        if (o.result == LedgerOutcome::Result::Failed) {
            // The two routines are asked in this order, and if either one has dealt with the error
            // the method ends with the entry still on the screen. Only an error that neither takes
            // leads to the offer to try again.
            if (avisaSemNovaTentativa(ctx(), QString::fromUtf8(TextoErroGravacao), o.status)
                || TrataErro(ctx(), o.status))
                return;
            if (msg(ctx(), 20, perguntaErroGravacao(motivoFalha(o.status))) == Resp::Yes)
                continue;
            return;
        }
        // A refusal by the ledger would come back the same on another try, so it is said once and
        // the entry stays for correction.
        if (recusa(o))
            return;
        depoisDaOperacao(o);
        break;
    }
    // Reached only after the entry is stored, now or by the earlier try. Saving is turned off so
    // that the same entry cannot be posted twice.
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir})
        b->setEnabled(false);
    CmdLimpar->setEnabled(!TxtBanco->text().isEmpty());
    LimpaCampos();
}

void FrmLancCCorrente::altera()
{
    if (!ChecaPermissao(ctx(), ctx().st.PermiteAlterar))
        return LimpaCampos();
    if (!confere())
        return;
    const Tela t = tela();
    const auto entrada = entradaDaTela(t);
    // A date that cannot be stored ends the alteration at once with the focus on the date; unlike
    // saving, no new try is offered.
    if (!entrada) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Não foi possivel executar esta operação. Verifique!!!\r\n") +
                           erroData(t.data),
            true);
        return pintaFoco(TxtData);
    }
    const LedgerOutcome o = operaDoDono(TipoGravacao::Alteracao, QStringLiteral("lançamento do documento"),
                                        [&] { return BankLedger(ctx().database(), ctx().clk()).alter(*entrada); });
    // Tested before recusa, which would leave the screen as it is. An entry that no longer exists
    // cannot be altered, so its fields are cleared.
    if (o.result == LedgerOutcome::Result::NotFound) {
        msg(ctx(), 16, o.message(), true);
        return desligaEDepoisLimpa();
    }
    if (recusa(o))
        return;
    depoisDaOperacao(o);
    desligaEDepoisLimpa();
}

void FrmLancCCorrente::exclui()
{
    if (!ChecaPermissao(ctx(), ctx().st.PermiteExcluir))
        return LimpaCampos();
    // The key is taken before the question is asked, and the same key is then deleted.
    const EntryKey k = tela().chave();
    bool falhou = false;
    const std::optional<Row> achado = BuscaLancamento(&falhou);
    // A read that failed was said: the entry stays on screen, nothing deleted.
    if (falhou)
        return;
    // The buttons were enabled for an entry that existed, so not finding it points to a document
    // number changed on the screen, and the message says so.
    if (!achado) {
        msg(ctx(), 16,
            QStringLiteral("Atenção!!!. Você não deve modificar o campo de nº do documento. Exclua o documento errado "
                           "e cadastre outro com o nº correto."),
            true);
        return LimpaCampos();
    }
    // A filled `controle` marks an entry that came from another part of the system. It is refused
    // here, before the user is asked to confirm.
    const QString controle = achado->text(QStringLiteral("controle"));
    if (!controle.isEmpty()) {
        // The ledger is not called: this outcome is filled in by hand only to get the same
        // sentence the ledger would give.
        LedgerOutcome o;
        o.operation = LedgerOutcome::Operation::Delete;
        o.result = LedgerOutcome::Result::OtherOrigin;
        o.controle = controle;
        msg(ctx(), 16, o.message(), true);
        LimpaCampos();
        pintaFoco(TxtHistorico);
        // Here the buttons are turned off after the clearing, so Limpa ends up off as well, even
        // though LimpaCampos may just have turned it on.
        for (QToolButton *b : {CmdExcluir, CmdAlterar, CmdLimpar})
            b->setEnabled(false);
        return;
    }
    // Answering No also clears the entry from the screen; it does not return to editing.
    if (!perguntaPendente(QStringLiteral("Elimina o registro atual?")))
        return desligaEDepoisLimpa();
    const LedgerOutcome o = operaDoDono(TipoGravacao::Exclusao, QStringLiteral("lançamento do documento"),
                                        [&] { return BankLedger(ctx().database(), ctx().clk()).remove(k, QString()); });
    if (recusa(o))
        return;
    depoisDaOperacao(o);
    desligaEDepoisLimpa();
}

void FrmLancCCorrente::concilia()
{
    // Reconciling has no permission of its own and goes by the one for altering, while the
    // reversal goes by the one for deleting.
    if (!ChecaPermissao(ctx(), ctx().st.PermiteAlterar))
        return LimpaCampos();
    if (!perguntaPendente(QStringLiteral("Confirma o CONCILIAMENTO?")))
        return desligaEDepoisLimpa();
    const LedgerOutcome o =
        operaDoDono(TipoGravacao::Gravacao, QStringLiteral("conciliação do lançamento do documento"),
                    [&] { return BankLedger(ctx().database(), ctx().clk()).reconcile(tela().chave()); });
    // The entry is gone, so the screen is cleared before the user is taken back to the history;
    // the other refusals leave the entry shown.
    if (o.result == LedgerOutcome::Result::NotFound) {
        msg(ctx(), 64, o.message(), true);
        desligaEDepoisLimpa();
        return pintaFoco(TxtHistorico);
    }
    if (recusa(o))
        return;
    depoisDaOperacao(o);
    desligaEDepoisLimpa();
}

void FrmLancCCorrente::extorna()
{
    // The entry shown, by the key kept when it was shown; with none shown the
    // request is ignored.
    if (!mostrada)
        return;
    if (!ChecaPermissao(ctx(), ctx().st.PermiteExcluir))
        return LimpaCampos();
    if (!perguntaPendente(QStringLiteral("Confirma o EXTORNO?")))
        return desligaEDepoisLimpa();
    // The kept key is used instead of the boxes. LimpaCampos empties it, so the screen may be
    // cleared only after the ledger has run.
    const LedgerOutcome o =
        operaDoDono(TipoGravacao::Gravacao, QStringLiteral("estorno da conciliação do lançamento do documento"),
                    [&] { return BankLedger(ctx().database(), ctx().clk()).reverse(*mostrada); });
    if (recusa(o))
        return;
    depoisDaOperacao(o);
    desligaEDepoisLimpa();
}

void FrmLancCCorrente::geraCodigo()
{
    // The number is looked up under the history as soon as it is issued, so the history must be
    // there first.
    if (TxtHistorico->text().isEmpty())
        return TxtHistorico->setFocus();
    // A number already typed is never replaced; the user has to empty the box first.
    if (!TxtDocumento->text().isEmpty()) {
        msg(ctx(), 64,
            QStringLiteral("Atenção!!! Para você usar a opção de geração de codigo automático o campo referente ao "
                           "nº do documento deve estar vazio."),
            true);
        return TxtDocumento->setFocus();
    }
    DocumentNumbers numeros(ctx().database(), ctx().clk());
    for (;;) {
        // Each pass asks for a number again, and only a failure the user wants to retry leads to
        // another pass. A number that was issued goes straight to the check for an existing entry.
        const DocumentNumbers::Outcome o = numeros.issue();
        if (o.ok()) {
            escreve(TxtDocumento, o.number.document);
            return ChecaNumero();
        }
        if (o.result == DocumentNumbers::Outcome::Result::Failed) {
            if (avisaSemNovaTentativa(ctx(), QString::fromUtf8(TextoErroGravacao), o.status))
                return;
            if (msg(ctx(), 20, perguntaErroGravacao(motivoFalha(o.status))) == Resp::Yes)
                continue;
            return;
        }
        // Any other refusal would not change on a new try, so it is reported and the document box
        // stays empty.
        msg(ctx(), 16, o.message(), true);
        return;
    }
}

KELMO_FORM(FrmLancCCorrente);

} // namespace kelmo
