// The bank-account register: an account is its bank, its agency and its number,
// entered in that order, each box refusing the focus while the one before it is
// empty. A number not yet registered starts a new account; a registered one is
// shown with its keys locked, so that only the holder, the limits and the
// final-balance choice can be altered. The running balances are only shown: the
// postings move them, and the register never writes them back.
//
// The second register (FrmContaCorrenteF) is the same form in its other variant:
// the opening book balance in place of the limits, the credit and debit totals on
// show, no rights check, warnings beginning "ATENÇÃO!!!" and the option pair in the
// Enter chain. Nothing opens it.
#include "core/AppContext.h"
#include "core/Adiamento.h"
#include "finance/comum/GravacaoNomeada.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/contas/ChaveConta.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "finance/contas/CaixasLancamento.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/ValorInteiro.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using contas::imprimivel;
using contas::mostrouAchado;
using contas::Variante;

namespace {

using T = Conversao::Tipo;

// The boxes of the register of the menus, in entry order.
const Campo kPrincipal[] = {
    {.nome = "TxtBanco", .rotulo = {"Label1", "Banco....:", 240, 1100}, .em = {1440, 240, 600}, .maximo = 3,
     .digitacao = SoNumero, .dica = "Digite aqui o nome do banco ou Pressione <Enter> p/ consultar.",
     .botao = {"CmdPesquisa", 2070, "Abre uma janela de consulta de bancos cadastrados."}},
    {.nome = "LblDescBanco", .em = {2580, 240, 4800, 255}, .caixa = Caixa::Exibicao},
    {.nome = "TxtAgencia", .rotulo = {"Label2", "Agencia..:", 240, 1100}, .em = {1440, 600, 1300}, .maximo = 10,
     .digitacao = SemBrancoInicial, .dica = "Digite aqui a agência ou Pressione <Enter> p/ consultar.",
     .botao = {"CmdPesquisa1", 2770, "Abre uma janela de consulta de agências cadastradas."}},
    {.nome = "LblDescAgencia", .em = {3280, 600, 4100, 255}, .caixa = Caixa::Exibicao},
    {.nome = "TxtConta", .rotulo = {"Label3", "Conta....:", 240, 1100}, .em = {1440, 960, 2100}, .maximo = 15,
     .digitacao = SemBrancoInicial, .dica = "Digite aqui o nº da conta ou Pressione <Enter> p/ consultar.",
     .botao = {"CmdPesquisa2", 3570, "Abre uma janela de consulta de contas correntes cadastradas."}},
    {.nome = "TxtCorrentista", .rotulo = {"Label4", "Correntista...:", 240, 1560}, .em = {1800, 1320, 5580},
     .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o nome do correntista da conta."},
    {.nome = "TxtLimiteC", .rotulo = {"Label5", "Limite Conta..:", 240, 1560}, .em = {1800, 2040, 1440},
     .maximo = 10, .digitacao = SoNumero, .direita = true, .dica = "Digite aqui o Limite Especial da Conta."},
    {.nome = "TxtSaldoCInicial", .rotulo = {"Label6", "Saldo Conciliado Inicial.:", 3360, 2600},
     .em = {5940, 2040, 1440}, .maximo = 10, .digitacao = SoNumero, .direita = true,
     .dica = "Digite aqui um saldo inicial conciliado p/ a conta."},
    {.nome = "TxtLimiteT", .rotulo = {"Label7", "Limite Troca..:", 240, 1560}, .em = {1800, 2400, 1440},
     .maximo = 10, .digitacao = SoNumero, .direita = true,
     .dica = "Digite aqui o Limite de Troca de Cheques na Conta."},
    {.nome = "LblSaldoAtual", .rotulo = {"Label8", "Saldo Atual...:", 240, 1560}, .em = {1800, 2760, 1440, 285},
     .caixa = Caixa::Exibicao, .dica = "Informa o saldo atual da conta corrente em evidência."},
    {.nome = "LblSaldoCAtual", .rotulo = {"Label10", "Saldo Conciliado Atual...:", 3360, 2600},
     .em = {5940, 2760, 1440, 285}, .caixa = Caixa::Exibicao,
     .dica = "Informa o saldo conciliado atual da conta corrente em evidência."},
};

// The boxes of the second register, in entry order.
const Campo kSegunda[] = {
    kPrincipal[0], kPrincipal[1], kPrincipal[2], kPrincipal[3], kPrincipal[4], kPrincipal[5],
    {.nome = "TxtSaldoInicial", .rotulo = {"Label5", "Saldo Inicial.:", 240, 1560}, .em = {1800, 2040, 1440},
     .maximo = 10, .digitacao = SoNumero, .direita = true, .dica = "Digite aqui um saldo inicial p/ a conta."},
    kPrincipal[7],
    {.nome = "LblSaldoAtual", .rotulo = {"Label8", "Saldo Atual...:", 240, 1560}, .em = {1800, 2400, 1440, 285},
     .caixa = Caixa::Exibicao, .dica = "Informa o saldo atual da conta corrente em evidência."},
    {.nome = "LblSaldoCAtual", .rotulo = {"Label10", "Saldo Conciliado Atual...:", 3360, 2600},
     .em = {5940, 2400, 1440, 285}, .caixa = Caixa::Exibicao,
     .dica = "Informa o saldo conciliado atual da conta corrente em evidência."},
    {.nome = "LblTotalCredito", .rotulo = {"Label11", "Total Crédito..:", 240, 1560}, .em = {1800, 2760, 1440, 285},
     .caixa = Caixa::Exibicao, .dica = "Informa o total geral já creditado na conta corrente em evidência."},
    {.nome = "LblTotalDebito", .rotulo = {"Label12", "Total Débito...:", 3360, 2600}, .em = {5940, 2760, 1440, 285},
     .caixa = Caixa::Exibicao, .dica = "Informa o total geral já debitado na conta corrente em evidência."},
};

// Blue is the normal colour of a figure label and red that of a negative balance. The total debit
// of the second register is painted red once in the constructor and saldosAzuis leaves it alone.
const QColor kAzul(0, 0, 128);
const QColor kVermelho(255, 0, 0);

// Works on a copy of the label's palette and replaces only the text colour, so the grey background
// given to the figure labels in the constructor survives each repainting.
void pinta(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Qt reports the main Enter key and the one of the numeric keypad as two different keys, so both
// have to be tested.
bool ehEnter(const QKeyEvent *ev)
{
    return ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
}

// How the clerk is told of an account's save, alteration or deletion: its number,
// bank, agency and holder.
QString nomeDaConta(const contas::Conta &c)
{
    // Bank, agency and holder are joined in that order whether filled or not: bank 001, agency
    // 1234 and an empty holder give "001, 1234, ", with the separator still at the end.
    return nomeDoRegistro(QStringLiteral("conta"), c.conta, {},
                          QStringList{c.codigo, c.agencia, c.correntista}.join(QStringLiteral(", ")));
}

} // namespace

// One form serves both variants. The three key boxes drive it: each change of them ends in
// esvaziaDepois, contaNova or mostraConta, which set the boxes, the locks and the buttons
// together. A save, an alteration or a deletion then reads its account from the boxes, since no
// copy of the record loaded is kept.
class FrmContaCorrente : public RegisterForm {
public:
    FrmContaCorrente(AppContext &ctx, QWidget *parent, Variante variante = Variante::Principal);

protected:
    void limpaCampos() override;
    void limpaCamposFoco() override;
    void limpa() override;
    void grava() override;
    void altera() override;
    void exclui() override;

private:
    // Each difference between the two registers hangs on this test, from the boxes created to the
    // rights check and the Enter chain.
    bool segunda() const { return variante_ == Variante::Segunda; }
    const contas::Textos &textos() const { return contas::textos(variante_); }
    // These two lists hold only controls that exist in the current variant, so loops over them
    // need no null test.
    QList<QLineEdit *> caixasValor() const;
    QList<QLabel *> rotulosValor() const;

    // What emptying a key box empties after it: 0 the bank, 1 the agency, 2 the account.
    void esvaziaDepois(int nivel);
    // The holder, the amounts and the final-balance choice emptied.
    void esvaziaValores();
    // Locks or frees the three keys together. A locked key is read-only and not disabled, so it
    // can still take the focus, a click or Enter.
    void trava(bool sim);
    // The resting state of the form, with no account at hand. Clearing paths that call it last do
    // so because emptying the bank box turns the clear button on again through esvaziaDepois(0).
    void desligaBotoes() { setModo(Modo::Vazio); }
    void saldosAzuis();
    void contaNova();
    void mostraConta(const Row &r);
    // The account as it stands in the boxes, with the amounts still as text. The current balances
    // are not gathered.
    contas::Conta tela() const;
    bool exigidos(const QList<contas::Exigido> &lista);
    void fecha(const QString &conta);
    bool perguntaRegravar(const DbStatus &st);

    // The key boxes.
    void entraBanco();
    void enterBanco();
    void saiBanco();
    bool achaBanco(bool focaAgencia);
    void entraAgencia();
    void enterAgencia();
    void saiAgencia();
    bool achaAgencia();
    void enterConta();
    void saiConta();
    void enterValor(QLineEdit *box);

    // The lookup buttons.
    void pesquisaBanco();
    void pesquisaAgencia();
    void pesquisaConta();
    // The account lookup of the agency in the boxes; the account it hands back,
    // trimmed, into the account box.
    void abrePesquisaConta();

    // Three outcomes come back: a failed read, a good read without a row, and the row itself.
    // Callers test ok() first, because an absent row means a new account in enterConta and
    // saiConta, and a failed read must not be taken for one.
    DbResult<std::optional<Row>> contaDaTela() const
    {
        return contas::buscaConta(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text());
    }

    // Set in the initialiser list, before the constructor's body runs, so segunda() can already be
    // used there to choose the boxes to create.
    const Variante variante_;
    // Present in both variants. They hold no usable address until the constructor has created the
    // boxes and looked them up by name, so nothing may touch them before that.
    QLineEdit *TxtBanco, *TxtAgencia, *TxtConta, *TxtCorrentista, *TxtSaldoCInicial;
    // Null in the variant that lacks the box. Some code compares a box with these pointers: a real
    // box never equals null, so in the second register the tests against the limit boxes simply do
    // not match.
    QLineEdit *TxtLimiteC = nullptr, *TxtLimiteT = nullptr, *TxtSaldoInicial = nullptr;
    QLabel *LblDescBanco, *LblDescAgencia, *LblSaldoAtual, *LblSaldoCAtual;
    QLabel *LblTotalCredito = nullptr, *LblTotalDebito = nullptr;
    QRadioButton *OptNao, *OptSim;
    QToolButton *CmdPesquisa, *CmdPesquisa1, *CmdPesquisa2;
};

FrmContaCorrente::FrmContaCorrente(AppContext &ctx, QWidget *parent, Variante variante)
    : RegisterForm(ctx, parent,
                   variante == Variante::Principal ? QStringLiteral("FrmContaCorrente")
                                                   : QStringLiteral("FrmContaCorrenteF"),
                   QStringLiteral("Cadastro de Contas Correntes")),
      variante_(variante)
{
    // Sizes are in twips, 1440 to the inch, so the form is about 5.3 by 3.4 inches. The last row
    // of boxes ends at 2760 + 285 = 3045 in both variants, and the message strip below it spans
    // the full width from 3240 to 3495.
    setSizeTwips(7620, 4830);
    if (segunda())
        criaCampos(kSegunda);
    else
        criaCampos(kPrincipal);
    setMensagemGeometry(0, 3240, 7620, 255);
    criaBotoes(735, 3600, 1290);
    setDica(this, QStringLiteral("Tela para cadastramento de contas correntes."));

    // The boxes exist only after criaCampos, and they are found by the names in the tables above.
    // Renaming a box there means renaming it here too, and in the lists of required boxes that
    // exigidos looks up.
    const TabelaCampos &c = campos();
    TxtBanco = c.caixa<QLineEdit>(QStringLiteral("TxtBanco"));
    TxtAgencia = c.caixa<QLineEdit>(QStringLiteral("TxtAgencia"));
    TxtConta = c.caixa<QLineEdit>(QStringLiteral("TxtConta"));
    TxtCorrentista = c.caixa<QLineEdit>(QStringLiteral("TxtCorrentista"));
    TxtSaldoCInicial = c.caixa<QLineEdit>(QStringLiteral("TxtSaldoCInicial"));
    LblDescBanco = c.caixa<QLabel>(QStringLiteral("LblDescBanco"));
    LblDescAgencia = c.caixa<QLabel>(QStringLiteral("LblDescAgencia"));
    LblSaldoAtual = c.caixa<QLabel>(QStringLiteral("LblSaldoAtual"));
    LblSaldoCAtual = c.caixa<QLabel>(QStringLiteral("LblSaldoCAtual"));
    if (segunda()) {
        TxtSaldoInicial = c.caixa<QLineEdit>(QStringLiteral("TxtSaldoInicial"));
        LblTotalCredito = c.caixa<QLabel>(QStringLiteral("LblTotalCredito"));
        LblTotalDebito = c.caixa<QLabel>(QStringLiteral("LblTotalDebito"));
    } else {
        TxtLimiteC = c.caixa<QLineEdit>(QStringLiteral("TxtLimiteC"));
        TxtLimiteT = c.caixa<QLineEdit>(QStringLiteral("TxtLimiteT"));
    }
    CmdPesquisa = c.botao(QStringLiteral("CmdPesquisa"));
    CmdPesquisa1 = c.botao(QStringLiteral("CmdPesquisa1"));
    CmdPesquisa2 = c.botao(QStringLiteral("CmdPesquisa2"));

    // The final-balance question.
    rotulo(QStringLiteral("Label9"), QStringLiteral("Deseja que esta conta faça parte do balanço final?"), 240, 1710,
           5000);
    OptNao = new QRadioButton(QStringLiteral("Não"), this);
    OptNao->setObjectName(QStringLiteral("OptNao"));
    OptSim = new QRadioButton(QStringLiteral("Sim"), this);
    OptSim->setObjectName(QStringLiteral("OptSim"));
    place(OptNao, 5400, 1680, 800, 315);
    place(OptSim, 6300, 1680, 800, 315);
    // "Não" is the preset, and esvaziaValores and limpaCamposFoco return to it, so a new account
    // stays out of the final balance unless the clerk chooses otherwise.
    OptNao->setChecked(true);
    if (segunda()) {
        setTabOrder(TxtCorrentista, OptNao);
        setTabOrder(OptNao, OptSim);
        setTabOrder(OptSim, TxtSaldoInicial);
        // With a registered account on show the opening balance is disabled and could not take the
        // focus, so Enter on either option goes straight to the alter button. With a new account
        // it goes to the opening balance.
        for (QRadioButton *o : {OptNao, OptSim})
            aoEnter(o, [this] { (TxtSaldoInicial->isEnabled() ? static_cast<QWidget *>(TxtSaldoInicial) : CmdAlterar)->setFocus(); });
    } else {
        // Here the options are reached by Tab after the account lookup button. The Enter chain
        // passes them by: Enter on the holder goes to the first limit.
        setTabOrder(CmdPesquisa2, OptNao);
        setTabOrder(OptNao, OptSim);
    }

    // The figure labels: right-aligned, bordered, on light grey.
    for (QLabel *l : rotulosValor()) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Box);
        // A label does not paint its own background unless told to. Without this the grey set in
        // the palette below would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(224, 224, 224));
        l->setPalette(p);
    }
    saldosAzuis();
    if (segunda()) {
        pinta(LblTotalCredito, kAzul);
        pinta(LblTotalDebito, kVermelho);
    }

    // The key chain: each box lends its focus to the one before it while that is
    // empty; a click empties the box; emptying it empties everything after it.
    exigePreenchido(TxtAgencia, TxtBanco);
    exigePreenchido(TxtConta, TxtAgencia);
    exigePreenchido(TxtCorrentista, TxtConta);
    // The click does not ask whether the key is locked. Emptying the box is what frees a locked
    // key, since its change handler reaches esvaziaDepois, which calls trava(false).
    for (QLineEdit *k : {TxtBanco, TxtAgencia, TxtConta})
        aoClicar(k, [k] { escreve(k, QString()); });
    // Only an emptied key has an effect here. Changing some characters of a key that stays filled
    // leaves the boxes after it as they are until Enter or leaving the box looks the key up.
    aoMudar(TxtBanco, [this](const QString &t) {
        if (t.isEmpty())
            esvaziaDepois(0);
    });
    aoMudar(TxtAgencia, [this](const QString &t) {
        if (t.isEmpty())
            esvaziaDepois(1);
    });
    aoMudar(TxtConta, [this](const QString &t) {
        if (t.isEmpty())
            esvaziaDepois(2);
    });
    // A locked key takes no typing; a comma typed in the account becomes a full stop.
    for (QLineEdit *k : {TxtBanco, TxtAgencia, TxtConta})
        aoTeclar(k, [k](QKeyEvent *ev) { return k->isReadOnly() && imprimivel(ev) && !ehEnter(ev); });
    // Returning true keeps the comma itself from being typed after the full stop has been
    // inserted: "12,5" typed in the box reads "12.5". Enter is let through by the handler above,
    // so a locked key still answers to it.
    aoTeclar(TxtConta, [this](QKeyEvent *ev) {
        if (ev->text() != u"," || TxtConta->isReadOnly())
            return false;
        insereDigitado(TxtConta, QStringLiteral("."));
        return true;
    });

    // A key box can be looked up on Enter and again on leaving. Moving the focus on from an Enter
    // handler makes the box lose it, so the leave handler may follow at once: it has to give the
    // same result when run twice on the same text.
    aoEntrar(TxtBanco, [this] { entraBanco(); });
    aoEnter(TxtBanco, [this] { enterBanco(); });
    aoSair(TxtBanco, [this] { saiBanco(); });
    aoEntrar(TxtAgencia, [this] { entraAgencia(); });
    aoEnter(TxtAgencia, [this] { enterAgencia(); });
    aoSair(TxtAgencia, [this] { saiAgencia(); });
    aoEnter(TxtConta, [this] { enterConta(); });
    aoSair(TxtConta, [this] { saiConta(); });
    aoEnter(TxtCorrentista, [this] {
        if (segunda())
            (OptSim->isChecked() ? OptSim : OptNao)->setFocus();
        else
            TxtLimiteC->setFocus();
    });

    // The amount boxes: ten characters typed, a full stop typed becomes a comma,
    // a text that is not a number is emptied at once (SoNumero), Enter writes the
    // amount formatted ("0,00" when empty); leaving does not format.
    for (QLineEdit *v : caixasValor()) {
        contas::teclasValor(v);
        aoEnter(v, [this, v] { enterValor(v); });
    }
    // In the second register the two opening balances form a chain, the reconciled one waiting for
    // the book one. In the register of the menus each amount waits only for the holder, so a limit
    // may be left empty.
    if (segunda()) {
        exigePreenchido(TxtSaldoInicial, TxtCorrentista);
        exigePreenchido(TxtSaldoCInicial, TxtSaldoInicial);
    } else {
        for (QLineEdit *v : caixasValor())
            exigePreenchido(v, TxtCorrentista);
    }

    connect(CmdPesquisa, &QToolButton::clicked, this, [this] { pesquisaBanco(); });
    connect(CmdPesquisa1, &QToolButton::clicked, this, [this] { pesquisaAgencia(); });
    connect(CmdPesquisa2, &QToolButton::clicked, this, [this] { pesquisaConta(); });

    // Load: the four buttons off and the tables opened; the presets are taken when
    // the bank box receives the focus.
    desligaBotoes();
    // The closing is put off because the form is still being built here. A reject made inside the
    // constructor would come before the dialog is run and would not end it.
    if (!abreTabelas(ctx, {QStringLiteral("Banco"), QStringLiteral("agencia"), QStringLiteral("ContaCorrente"),
                           QStringLiteral("LancContaCorrente")}))
        adia(this, &QDialog::reject);
    TxtBanco->setFocus();
}

// Differs from its base only in the variant it passes. It is a class of its own so that it can be
// given to KELMO_FORM by name, with the same two constructor arguments as the first register.
class FrmContaCorrenteF : public FrmContaCorrente {
public:
    FrmContaCorrenteF(AppContext &ctx, QWidget *parent) : FrmContaCorrente(ctx, parent, Variante::Segunda) {}
};

QList<QLineEdit *> FrmContaCorrente::caixasValor() const
{
    // The reconciled opening balance closes both lists and is the one amount the two variants
    // share.
    if (segunda())
        return {TxtSaldoInicial, TxtSaldoCInicial};
    return {TxtLimiteC, TxtLimiteT, TxtSaldoCInicial};
}

QList<QLabel *> FrmContaCorrente::rotulosValor() const
{
    if (segunda())
        return {LblSaldoAtual, LblSaldoCAtual, LblTotalCredito, LblTotalDebito};
    return {LblSaldoAtual, LblSaldoCAtual};
}

// ---------------------------------------------------------------- states

void FrmContaCorrente::esvaziaDepois(int nivel)
{
    // The levels run downwards without an else: 0 does the bank's part, the agency's part and the
    // common part, 1 skips the first, 2 does only the common part. Whatever follows an emptied key
    // belonged to it, so nothing of the former account stays on show.
    if (nivel == 0) {
        LblDescBanco->clear();
        escreve(TxtAgencia, QString());
    }
    if (nivel <= 1) {
        LblDescAgencia->clear();
        escreve(TxtConta, QString());
    }
    esvaziaValores();
    // With part of its key gone the account is no longer identified, so the keys are opened for
    // typing again.
    trava(false);
    // The three buttons that act on an account are turned off one by one. Going through
    // desligaBotoes would turn off the clear button as well, which must stay usable while
    // something is still filled in.
    CmdGravar->setEnabled(false);
    CmdAlterar->setEnabled(false);
    CmdExcluir->setEnabled(false);
    if (nivel == 0)
        CmdLimpar->setEnabled(true);
    // Undoes the disabling done by mostraConta, since the next number entered may be a new
    // account, whose opening balances can be typed.
    for (QLineEdit *v : caixasValor())
        v->setEnabled(true);
    saldosAzuis();
}

void FrmContaCorrente::esvaziaValores()
{
    // The figure labels are left blank here, not at "0,00": blank means no account at hand, while
    // contaNova shows zeros for an account about to be created. Locks, colours and enabled boxes
    // are not touched, which the callers see to.
    escreve(TxtCorrentista, QString());
    for (QLineEdit *v : caixasValor())
        escreve(v, QString());
    for (QLabel *l : rotulosValor())
        escreveValor(l, QString());
    OptNao->setChecked(true);
}

void FrmContaCorrente::trava(bool sim)
{
    for (QLineEdit *k : {TxtBanco, TxtAgencia, TxtConta})
        k->setReadOnly(sim);
}

void FrmContaCorrente::saldosAzuis()
{
    pinta(LblSaldoAtual, kAzul);
    pinta(LblSaldoCAtual, kAzul);
}

// An account number not registered: a new account, with zero balances on show.
void FrmContaCorrente::contaNova()
{
    // The holder and the amounts are left as they are, because this runs again each time the
    // account box is left with a number not registered, and text already typed must survive. The
    // keys stay unlocked too, so the number can still be corrected.
    pinta(LblSaldoAtual, kAzul);
    if (!segunda())
        pinta(LblSaldoCAtual, kAzul);
    for (QLabel *l : rotulosValor())
        escreveValor(l, QStringLiteral("0,00"));
    setModo(Modo::Novo);
}

// Fills the form from a stored row and puts it in the state for altering or deleting. It
// overwrites the holder, the amounts and the option, so the boxes show what is stored and not what
// was typed before.
void FrmContaCorrente::mostraConta(const Row &r)
{
    escreve(TxtCorrentista, r.text(QStringLiteral("correntista")));
    if (segunda()) {
        escreve(TxtSaldoInicial, contas::formataValor(r.value(QStringLiteral("saldoinicial"))));
    } else {
        escreve(TxtLimiteC, contas::formataValor(r.value(QStringLiteral("limitec"))));
        escreve(TxtLimiteT, contas::formataValor(r.value(QStringLiteral("limitet"))));
    }
    escreve(TxtSaldoCInicial, contas::formataValor(r.value(QStringLiteral("saldocinicial"))));
    (r.yes(QStringLiteral("balancofinal")) ? OptSim : OptNao)->setChecked(true);
    // Opening balances are typed only for a new account. Once the account exists the box shows the
    // value but cannot be entered, and the Enter chain tests isEnabled to step over it.
    TxtSaldoCInicial->setEnabled(false);
    if (segunda())
        TxtSaldoInicial->setEnabled(false);
    // One value gives both the text and the colour, so they cannot disagree: a stored balance of
    // -150 is written in red, one of 150 in blue.
    for (auto [l, coluna] : {std::pair{LblSaldoAtual, "saldoatual"}, std::pair{LblSaldoCAtual, "saldocatual"}}) {
        const Value v = r.value(QString::fromLatin1(coluna));
        escreveValor(l, contas::formataValor(v));
        pinta(l, contas::saldoNegativo(v) ? kVermelho : kAzul);
    }
    if (segunda()) {
        escreveValor(LblTotalCredito, contas::formataValor(r.value(QStringLiteral("totalcredito"))));
        const Value debito = r.value(QStringLiteral("totaldebito"));
        // The total debit is shown with its sign turned: a stored 250 appears as a negative 250. A
        // total never filled in is left blank, not shown as zero.
        escreveValor(LblTotalDebito, debito.isNullOrEmpty() ? QString() : contas::formataValor(Value(-debito.toMoney())));
    }
    // The account is now identified by these keys. Altering and deleting read them from the boxes
    // again, so they must not change while the row is on show.
    trava(true);
    setModo(Modo::Existente);
}

contas::Conta FrmContaCorrente::tela() const
{
    contas::Conta c;
    c.codigo = TxtBanco->text();
    c.descbanco = LblDescBanco->text();
    c.agencia = TxtAgencia->text();
    c.descagencia = LblDescAgencia->text();
    c.conta = TxtConta->text();
    c.correntista = TxtCorrentista->text();
    // The fields of the other variant are not filled: the limits stay at their defaults in the
    // second register, the book opening balance and the totals in the first. The variant passed
    // along with the account tells the storing code which it is dealing with.
    if (segunda()) {
        c.saldoinicial = TxtSaldoInicial->text();
        c.totalcredito = LblTotalCredito->text();
        c.totaldebito = LblTotalDebito->text();
    } else {
        c.limitec = TxtLimiteC->text();
        c.limitet = TxtLimiteT->text();
    }
    c.saldocinicial = TxtSaldoCInicial->text();
    c.balancofinal = OptSim->isChecked();
    return c;
}

// ---------------------------------------------------------------- clearing

void FrmContaCorrente::limpaCampos()
{
    // Empties the whole form, descriptions and figures included, and ends in the bank box. It does
    // not touch CodBanco, and giving the focus to that box makes entraBanco read it, so callers
    // that want an empty form clear CodBanco first.
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    escreve(TxtConta, QString());
    esvaziaValores();
    // The limit boxes are passed over because mostraConta never disables them. In the second
    // register both pointers are null, so each amount box is enabled.
    for (QLineEdit *v : caixasValor())
        if (v != TxtLimiteC && v != TxtLimiteT)
            v->setEnabled(true);
    trava(false);
    if (segunda())
        saldosAzuis();
    TxtBanco->setFocus();
}

void FrmContaCorrente::limpaCamposFoco()
{
    // Unlike limpaCampos this also resets the colours through limpaCores. The descriptions are not
    // named here: they are left to the change handlers of the key boxes, which run esvaziaDepois.
    for (QLineEdit *b : {TxtBanco, TxtAgencia, TxtConta, TxtCorrentista})
        escreve(b, QString());
    for (QLineEdit *v : caixasValor())
        escreve(v, QString());
    OptNao->setChecked(true);
    limpaCores();
    for (QLineEdit *v : caixasValor())
        if (v != TxtLimiteC && v != TxtLimiteT)
            v->setEnabled(true);
    trava(false);
    saldosAzuis();
    TxtBanco->setFocus();
}

void FrmContaCorrente::limpa()
{
    desligaBotoes();
    // The presets go before the boxes are cleared. limpaCampos ends by giving the focus to the
    // bank box, and with CodBanco still set entraBanco would write the old bank back into it.
    ctx().st.CodBanco.clear();
    ctx().st.CodAgencia.clear();
    limpaCampos();
}

// The closing steps of a save or an alteration that stored the account: its
// number, as stored, handed back.
void FrmContaCorrente::fecha(const QString &conta)
{
    // CodConta is how the number reaches whoever opened the register. The caller works it out
    // before this call, since limpaCampos empties the account box.
    ctx().st.CodConta = conta;
    ctx().st.CodBanco.clear();
    ctx().st.CodAgencia.clear();
    limpaCampos();
    // Comes after the clearing, because emptying the bank box turns the clear button on through
    // its change handler.
    desligaBotoes();
}

// ---------------------------------------------------------------- record

bool FrmContaCorrente::exigidos(const QList<contas::Exigido> &lista)
{
    for (const contas::Exigido &e : lista) {
        // The list names the boxes, and a name without a box on this form is passed over without a
        // warning. The check stops at the first empty box, so the clerk gets one message at a
        // time. Blanks alone count as filled.
        auto *b = findChild<QLineEdit *>(e.caixa);
        if (b && b->text().isEmpty()) {
            aviso(e.mensagem, b);
            return false;
        }
    }
    return true;
}

// A store that failed: TrataErro's message for the numbers it knows (a duplicate
// key among them: the account stored meanwhile elsewhere), otherwise the question
// whether to try again. True on Yes.
bool FrmContaCorrente::perguntaRegravar(const DbStatus &st)
{
    // When either of these two calls returns true the answer is false and the attempts end. The
    // question is reached only when both have returned false.
    if (avisaSemNovaTentativa(ctx(), textos().erroGravacao, st))
        return false;
    if (TrataErro(ctx(), st))
        return false;
    const QString crlf = QStringLiteral("\r\n");
    return msg(ctx(), 20,
               textos().erroGravacao + crlf + u'\'' + motivoFalha(st) + u'\'' + crlf
                   + QStringLiteral("Deseja tentar a gravação novamento?"))
        == Resp::Yes;
}

void FrmContaCorrente::grava()
{
    // The second register works without a rights check, here as in the alteration and the
    // deletion.
    if (!segunda() && !permite(ctx().st.PermiteGravar))
        return;
    if (!exigidos(contas::exigidosGrava(variante_)))
        return;
    // The account is read from the boxes inside the lambda, so each attempt takes them as they are
    // at that moment. The name for the messages is made once, before the first attempt.
    const Resultado r = repeteGravacao(
        ctx(), this, [this] { return contas::gravaConta(ctx(), tela(), variante_); },
        [this](const DbStatus &st) { return perguntaRegravar(st); },
        {.nome = nomeDaConta(tela()), .chave = {}});
    switch (r.desfecho) {
    // The number handed back goes through numeroConta, so the caller gets the form under which the
    // account is stored and not the text as typed.
    case Desfecho::Feito: return fecha(contas::numeroConta(TxtConta->text()));
    // The key is already registered, so nothing was stored. The boxes are emptied, and the clerk
    // enters the keys again to reach the existing account.
    case Desfecho::Recusado:
        recusa(textos().jaCadastrada, true);
        limpaCampos();
        desligaBotoes();
        return;
    default:
        // Nothing was stored: nothing is handed back and the boxes stay as typed.
        TxtCorrentista->setFocus();
        return;
    }
}

void FrmContaCorrente::altera()
{
    if (!segunda() && !permite(ctx().st.PermiteAlterar))
        return;
    if (!exigidos(contas::exigidosAltera(variante_)))
        return;
    // An earlier operation of this screen whose outcome was not known is settled
    // first; this alteration found done, the form goes on as after it.
    const contas::Conta c = tela();
    // Declared outside the lambda because the refusal below needs the agency details as well as
    // the result. When an earlier operation is settled instead of this one, the lambda may not run
    // and this keeps its initial state.
    contas::Alteracao a;
    const Resultado r = gravaDoDono(
        ctx(), this,
        [&] {
            a = contas::alteraConta(ctx(), c, variante_);
            return a.resultado;
        },
        {.nome = nomeDaConta(c), .chave = {}, .tipo = TipoGravacao::Alteracao});
    switch (r.desfecho) {
    case Desfecho::Feito: return fecha(TxtConta->text());
    case Desfecho::NaoEncontrado:
        recusa(contas::AlteraIlegal);
        break;
    case Desfecho::Recusado:
        // The second register first shows the agency typed and then the agency stored, each in a
        // message of its own, before the refusal common to both variants.
        if (segunda() && a.agenciaDiferente) {
            ctx().msgs().show(TxtAgencia->text(), 0, QString());
            ctx().msgs().show(a.agenciaGravada, 0, QString());
        }
        recusa(textos().codigoDeOutra, true);
        break;
    // The one outcome that returns with the form untouched, so the alterations typed are not lost.
    // The two refusals above break out and end in the clearing below.
    case Desfecho::Falhou:
        // The row could not be altered (locked or deleted elsewhere, an outcome not
        // known, ...): the message, and the form stays as it is.
        mostraErro(ctx(), r.status);
        return;
    }
    limpaCampos();
    desligaBotoes();
}

void FrmContaCorrente::exclui()
{
    if (!segunda() && !permite(ctx().st.PermiteExcluir))
        return;
    // Refusals share one ending: the message while the account is still on show, then the
    // clearing, then the buttons off, last because emptying the bank box turns the clear button
    // on.
    const auto recusaExclusao = [this](const QString &texto, bool beep) {
        recusa(texto, beep);
        limpaCamposFoco();
        desligaBotoes();
    };
    // Entries are looked for before the confirmation, so the clerk is not asked to confirm a
    // deletion that would be refused. A failed read stops here with the form as it is, since it
    // does not tell whether entries exist.
    auto lanc = contas::temLancamentos(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text());
    if (!lanc.ok()) {
        mostraErro(ctx(), lanc.status);
        return;
    }
    if (lanc.value)
        return recusaExclusao(textos().movimentacao, true);
    // Answering no does not return to the account: the form is cleared as after a deletion.
    if (!confirmaExclusao()) {
        desligaBotoes();
        return limpaCamposFoco();
    }
    if (TxtBanco->text().isEmpty() || TxtAgencia->text().isEmpty())
        return recusaExclusao(contas::ExcluiSemChave, false);
    // Likewise for the deletion.
    const Resultado r = gravaDoDono(
        ctx(), this,
        [this] { return contas::excluiConta(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text()); },
        {.nome = nomeDaConta(tela()), .chave = {}, .tipo = TipoGravacao::Exclusao});
    switch (r.desfecho) {
    case Desfecho::NaoEncontrado: return recusaExclusao(contas::ExcluiNaoAchou, false);
    // The same refusal as before the question. An entry may have been posted while the
    // confirmation was open, so excluiConta can still refuse an account that had none at the first
    // look.
    case Desfecho::Recusado: return recusaExclusao(textos().movimentacao, true);
    case Desfecho::Falhou:
        // After the message the status decides: when ficaComoTentada holds, the account stays on
        // show for another try; any other failure falls through to the clearing below.
        mostraErro(ctx(), r.status);
        // Not known whether the account is gone, or found not done: it stays on the screen.
        if (ficaComoTentada(r.status))
            return;
        break;
    case Desfecho::Feito: break;
    }
    desligaBotoes();
    limpaCamposFoco();
}

// ---------------------------------------------------------------- bank box

// Seeks the bank in the box as it stands: found, its abbreviation on show, the
// clear button on and (when asked) the focus in the agency box.
bool FrmContaCorrente::achaBanco(bool focaAgencia)
{
    if (!mostrouAchado(ctx(), busca(ctx(), QStringLiteral("Banco"), QStringLiteral("Banco1"), {TxtBanco->text()}),
                       LblDescBanco, QStringLiteral("abreviacao")))
        return false;
    CmdLimpar->setEnabled(true);
    if (focaAgencia)
        TxtAgencia->setFocus();
    return true;
}

void FrmContaCorrente::entraBanco()
{
    // CodBanco is a bank chosen beforehand by whoever opened the form. It is not used up here:
    // while it is set, each entry into the box writes it again and passes the focus on to the
    // agency. The clearing paths and enterBanco empty it.
    if (!TxtBanco->hasFocus() || ctx().st.CodBanco.isEmpty())
        return;
    escreve(TxtBanco, ctx().st.CodBanco);
    achaBanco(true);
}

void FrmContaCorrente::enterBanco()
{
    // Enter on an empty box opens the bank lookup. If it hands nothing back the focus stays here;
    // a chosen bank is looked up like a typed one.
    if (TxtBanco->text().isEmpty()) {
        LblDescBanco->clear();
        escreve(TxtBanco, bancos::numeroBanco(contas::pesquisaBanco(ctx())));
        if (TxtBanco->text().isEmpty())
            return TxtBanco->setFocus();
        achaBanco(true);
        return;
    }
    // The number is put in its common form first, and written back, so the box shows the same key
    // that is searched for and later stored.
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    // Searched directly and not through achaBanco, whose yes or no is not enough here: a failed
    // read must end with its message, and only a bank really absent may lead to the offer to
    // register it.
    auto r = busca(ctx(), QStringLiteral("Banco"), QStringLiteral("Banco1"), {TxtBanco->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        LblDescBanco->setText(r.value->text(QStringLiteral("abreviacao")));
        TxtAgencia->setFocus();
        CmdLimpar->setEnabled(true);
        return;
    }
    if (!perguntaPendente(textos().bancoNaoCadastrado)) {
        escreve(TxtBanco, QString());
        LblDescBanco->clear();
        CmdLimpar->setEnabled(false);
        return TxtBanco->setFocus();
    }
    // The bank register opens empty: the number typed is not carried over.
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    escreve(TxtBanco, contas::cadastraBanco(ctx()));
    // The preset is dropped once the bank is in the box. Otherwise entraBanco would write it over
    // the box at the next entry.
    ctx().st.CodBanco.clear();
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    achaBanco(true);
}

void FrmContaCorrente::saiBanco()
{
    // An empty box may be left freely. A filled one must hold a registered bank: if it does not,
    // it is emptied and takes the focus back, without the offer to register that Enter makes. If
    // it does, the focus goes to the agency.
    if (TxtBanco->text().isEmpty())
        return;
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    if (!achaBanco(true)) {
        escreve(TxtBanco, QString());
        TxtBanco->setFocus();
    }
}

// ---------------------------------------------------------------- agency box

bool FrmContaCorrente::achaAgencia()
{
    // The agency is sought under its bank, so agency 0001 of one bank is not found under another.
    // The bank box must therefore be settled before this is called.
    return mostrouAchado(ctx(),
                         busca(ctx(), QStringLiteral("agencia"), QStringLiteral("agencia2"),
                               {TxtBanco->text(), TxtAgencia->text()}),
                         LblDescAgencia, QStringLiteral("nome"));
}

void FrmContaCorrente::entraAgencia()
{
    // The agency counterpart of entraBanco: a preset agency replaces whatever the box holds. The
    // focus moves on only when that agency exists under the bank on show.
    if (ctx().st.CodAgencia.isEmpty())
        return;
    escreve(TxtAgencia, ctx().st.CodAgencia);
    if (achaAgencia())
        TxtConta->setFocus();
}

void FrmContaCorrente::enterAgencia()
{
    if (TxtAgencia->text().isEmpty()) {
        LblDescAgencia->clear();
        escreve(TxtAgencia, contas::pesquisaAgencia(ctx(), TxtBanco->text()));
        // Cleared as soon as the lookup returns, so that the next entry into the box does not
        // write that agency over the clerk's own choice.
        ctx().st.CodAgencia.clear();
        if (TxtAgencia->text().isEmpty())
            return TxtAgencia->setFocus();
        if (achaAgencia())
            TxtConta->setFocus();
        return;
    }
    if (achaAgencia())
        return TxtConta->setFocus();
    const bool sim = perguntaPendente(textos().agenciaNaoCadastrada);
    // The box is emptied for either answer, which is why the answer is kept in a variable first.
    // As with the bank, the number typed is not passed to the register: only the bank is.
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    if (!sim)
        return TxtAgencia->setFocus();
    // The agency register takes the bank from CodBanco and hands the agency back.
    escreve(TxtAgencia, contas::cadastraAgencia(ctx(), TxtBanco->text()));
    ctx().st.CodAgencia.clear();
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (achaAgencia())
        TxtConta->setFocus();
    else
        escreve(TxtAgencia, QString());
}

void FrmContaCorrente::saiAgencia()
{
    // Unlike saiBanco, finding the agency does not move the focus: the clerk goes on to the
    // control chosen. An agency not found is emptied and the focus brought back.
    if (TxtAgencia->text().isEmpty())
        return;
    if (!achaAgencia()) {
        escreve(TxtAgencia, QString());
        TxtAgencia->setFocus();
    }
}

// ---------------------------------------------------------------- account box

void FrmContaCorrente::abrePesquisaConta()
{
    // The register of the menus hands the agency over without its blanks.
    const QString agencia = segunda() ? TxtAgencia->text() : TxtAgencia->text().trimmed();
    // Trimming the result lets the callers test for an empty box alone: a lookup left without a
    // choice and one that returns only blanks are treated alike.
    escreve(TxtConta, contas::pesquisaConta(ctx(), TxtBanco->text(), agencia).trimmed());
}

void FrmContaCorrente::enterConta()
{
    // An account chosen in the lookup is expected to exist, so an absent row leaves the form as it
    // is. Only a number typed by the clerk, handled further down, can start a new account.
    if (TxtConta->text().isEmpty()) {
        abrePesquisaConta();
        if (TxtConta->text().isEmpty())
            return;
        auto r = contaDaTela();
        if (!r.ok())
            return mostraErro(ctx(), r.status);
        if (r.value) {
            mostraConta(*r.value);
            TxtCorrentista->setFocus();
        }
        return;
    }
    auto r = contaDaTela();
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        mostraConta(*r.value);
    else
        contaNova();
    TxtCorrentista->setFocus();
}

void FrmContaCorrente::saiConta()
{
    // Does what Enter does for a typed number, but leaves the focus where the clerk took it, so
    // Tab or the mouse also loads the account. Each departure reads the row again and shows it as
    // stored.
    if (TxtConta->text().isEmpty())
        return;
    auto r = contaDaTela();
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        mostraConta(*r.value);
    else
        contaNova();
}

void FrmContaCorrente::enterValor(QLineEdit *box)
{
    // The amount is formatted before the focus moves, because leaving an amount box does not
    // format it.
    escreve(box, contas::valorAoEnter(box->text()));
    // The chain of the first register is limit, exchange limit, reconciled opening balance, then a
    // button; the second has the book opening balance in place of the limits. A registered account
    // skips the disabled balance and ends on the alter button, a new one on the save button.
    if (box == TxtLimiteC)
        TxtLimiteT->setFocus();
    else if (box == TxtSaldoInicial)
        TxtSaldoCInicial->setFocus();
    else if (box == TxtLimiteT)
        (TxtSaldoCInicial->isEnabled() ? static_cast<QWidget *>(TxtSaldoCInicial) : CmdAlterar)->setFocus();
    else
        (CmdGravar->isEnabled() ? CmdGravar : CmdAlterar)->setFocus();
}

// ---------------------------------------------------------------- lookup buttons

void FrmContaCorrente::pesquisaBanco()
{
    escreve(TxtBanco, QString());
    // Called outright because emptying a box that is already empty changes nothing, and its change
    // handler would not run. The boxes after it and the locks must be reset in that case too.
    esvaziaDepois(0);
    escreve(TxtBanco, bancos::numeroBanco(contas::pesquisaBanco(ctx())));
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    achaBanco(true);
}

void FrmContaCorrente::pesquisaAgencia()
{
    // An agency lookup makes sense only within a bank, so without one the button just leads back
    // to the bank box.
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    escreve(TxtAgencia, QString());
    esvaziaDepois(1);
    escreve(TxtAgencia, contas::pesquisaAgencia(ctx(), TxtBanco->text()).trimmed());
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (achaAgencia())
        TxtConta->setFocus();
}

void FrmContaCorrente::pesquisaConta()
{
    // Testing the agency is enough to cover the bank as well, since emptying the bank empties the
    // agency.
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    escreve(TxtConta, QString());
    esvaziaDepois(2);
    // The keys stay locked from here on, whatever the lookup gives.
    trava(true);
    // Opened after the locking on purpose: esvaziaDepois(2) above frees the keys, so locking any
    // earlier would be undone. The lookup writes the box from code, which a read-only box still
    // accepts.
    abrePesquisaConta();
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    auto r = contaDaTela();
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    mostraConta(*r.value);
    TxtCorrentista->setFocus();
}

KELMO_FORM(FrmContaCorrente);
KELMO_FORM(FrmContaCorrenteF);

} // namespace kelmo
