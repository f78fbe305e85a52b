/*
 * Takes in received cheques and alters or deletes those still open. Entry follows a fixed order:
 * client, bank, agency, account, cheque number, then issuer, amount, due date and note. Once the
 * key is complete, consultaChave() decides what may follow: a new key allows saving, an open
 * cheque altering or deleting, a settled one only clearing. The record id in achado_ must belong
 * to the cheque on screen, so the clearing routines run through limpaCheque(), which drops it. The
 * commands check the boxes, build the cheque and write it through gravaDoDono(). Change handlers
 * are held back by limpando_ and suspendeCompletar_ while the code fills boxes.
 */
#include "finance/cheques/FrmCadastroCheque.h"
#include "core/AppContext.h"
#include "finance/comum/GravacaoNomeada.h"
#include "core/Codigo.h"
#include "core/CpfCnpj.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/cheques/TelaCheque.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolButton>

namespace kelmo {

using namespace cheques;

namespace {

const QString kClienteNaoCadastrado = QStringLiteral("Cliente não cadastrado. VERIFIQUE!!!");
// Said when the lookup meets a settled cheque, and also when altera() or exclui() is refused, as
// when the cheque was settled after it was shown here.
const QString kBaixado = QStringLiteral("ATENÇÃO!!! Este cheque já foi baixado.");

// A change that leaves a text that is not a number empties the box.
void soNumero(QLineEdit *box)
{
    // The whole text goes, not just the last key: an x typed after 12 leaves an empty box.
    // Emptying it fires this handler again, and the isEmpty() test ends that second call.
    aoMudar(box, [box](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            escreve(box, QString());
    });
}

} // namespace

FrmCadastroCheque::FrmCadastroCheque(AppContext &ctx, QWidget *parent)
    : FormChaveCheque(ctx, parent, QStringLiteral("FrmCadastroCheque"), QStringLiteral("Cadastro de Cheques"))
{
    // The widgets must exist before liga() connects them, and the handlers are in place before the
    // first values are written.
    constroi();
    liga();
    // Load: the start-up routine, the record buttons off and clear on, the date
    // received, the tables.
    carrega({QStringLiteral("banco"), QStringLiteral("agencia"), QStringLiteral("Aluno"), QStringLiteral("chequec")});
    // No key has been looked up yet, so there is nothing to save, alter or delete; consultaChave()
    // switches these buttons on.
    botoes(false, false, false);
    CmdLimpar->setEnabled(true);
    hojeRecebido();
    TxtCliente->setFocus();
}

// ---------------------------------------------------------------- building

void FrmCadastroCheque::constroi()
{
    setSizeTwips(8700, 6600);
    moldura(120, 120, 8460, 4860);
    const int lx = 240, cx = 1740;
    // Top of row n: row 0 is at 285, row 4 at 285 + 4 * 360 = 1725. Labels sit 30 twips lower to
    // line up with the text in their boxes.
    auto linha = [](int n) { return 285 + n * 360; };
    rotulo(QStringLiteral("Label1"), QStringLiteral("Cliente.....:"), lx, linha(0) + 30, 1440);
    TxtCliente = caixa(QStringLiteral("TxtCliente"), 6, cx, linha(0), 900);
    txtNome = caixa(QStringLiteral("txtNome"), 60, cx + 930, linha(0), 5100);
    CmdCliente = botaoPesquisa(QStringLiteral("CmdCliente"), cx + 6060, linha(0), 420, 315);

    const QString chave[] = {QStringLiteral("Label2"), QStringLiteral("Label3"), QStringLiteral("Label4"),
                             QStringLiteral("Label5")};
    // The base class builds the boxes of the cheque key from row 1 down, and the issuer's boxes
    // from row 5. "Baixado" is set beside the key on row 4.
    constroiChave(linha(1), chave);
    rotulo(QStringLiteral("Label7"), QStringLiteral("Baixado..:"), cx + 1800, linha(4) + 30, 1200);
    TxtBaixado = caixa(QStringLiteral("TxtBaixado"), 30, cx + 3000, linha(4), 420);
    TxtBaixado->setEnabled(false);
    // Never typed: "N" is the resting value that esvazia() restores, and consultaChave() writes
    // "S" for a settled cheque.
    TxtBaixado->setText(QStringLiteral("N"));

    constroiEmitente(linha(5), QStringLiteral("Label8"));
    // Lies behind the CPF/CNPJ box and carries its hint, which changes with the option chosen.
    Label23 = rotulo(QStringLiteral("Label23"), QString(), cx - 60, linha(6) - 30, 2535, 375);
    Label23->lower();
    cgccpf = caixa(QStringLiteral("cgccpf"), 15, cx + 2600, linha(6), 1500);
    cgccpf->hide();

    rotulo(QStringLiteral("Label9"), QStringLiteral("Processamento..:"), lx, linha(7) + 30, 1800);
    TxtProcessamento = caixaMascara(QStringLiteral("TxtProcessamento"), MaskedEdit::Data, cx + 360, linha(7), 1215);
    TxtProcessamento->setEnabled(false);
    Label21 = rotulo(QStringLiteral("Label21"), QString(), cx + 300, linha(7) - 30, 1335, 375);
    Label21->lower();
    rotulo(QStringLiteral("Label10"), QStringLiteral("Data Baixa.....:"), cx + 1800, linha(7) + 30, 1700);
    TxtDataBaixa = caixaMascara(QStringLiteral("TxtDataBaixa"), MaskedEdit::Data, cx + 3600, linha(7), 1215);
    TxtDataBaixa->setEnabled(false);
    Label6 = rotulo(QStringLiteral("Label6"), QString(), cx + 3540, linha(7) - 30, 1335, 375);
    Label6->lower();

    rotulo(QStringLiteral("Label11"), QStringLiteral("Valor....:"), lx, linha(8) + 30, 1440);
    // Ten characters are typed; the amount written back may hold more (the points).
    TxtValor = caixa(QStringLiteral("TxtValor"), 10, cx, linha(8), 1500);
    TxtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    rotulo(QStringLiteral("Label12"), QStringLiteral("Data Vencimento:"), lx, linha(9) + 30, 1800);
    TxtVencimento = new DateBox(ctx(), this);
    TxtVencimento->setObjectName(QStringLiteral("TxtVencimento"));
    TxtVencimento->setFont(fonteFixa());
    place(TxtVencimento, cx + 360, linha(9), 1215, 315);
    corFoco(TxtVencimento);
    CmdCalendario2 = botaoPesquisa(QStringLiteral("CmdCalendario2"), cx + 1605, linha(9), 420, 315);
    Label29 = rotulo(QStringLiteral("Label29"), QString(), cx + 300, linha(9) - 30, 1335, 375);
    Label29->lower();

    rotulo(QStringLiteral("Label13"), QStringLiteral("Obs......:"), lx, linha(10) + 30, 1440);
    TxtObservacao = caixa(QStringLiteral("TxtObservacao"), 60, cx, linha(10), 6300);

    setMensagemGeometry(0, 5100, 8700, 255);
    // Shares what five buttons of 855 leave free among six gaps: (8700 - 4275) / 6 gives 737 in
    // whole numbers. The step is then 855 + 737 = 1592, and the last button ends at 737 + 4 * 1592
    // + 855 = 7960.
    const int folga = (8700 - 5 * 855) / 6;
    criaBotoes(folga, 5520, 855 + folga);
    CmdFechar->setObjectName(QStringLiteral("cmdFechar"));

    // The search buttons for client, bank, agency and cheque come last, so Tab goes through the
    // entry boxes without stopping at them. enterValor() moves on by this order too, so a change
    // here also changes where Enter leads from the amount.
    QWidget *ordem[] = {TxtCliente, txtNome, TxtBanco, TxtAgencia, TxtConta, TxtCheque, TxtEmitente, OptCpf,
                        OptCnpj, TxtCnpj, TxtProcessamento, TxtValor, TxtVencimento, CmdCalendario2, TxtObservacao,
                        CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar, CmdCliente, CmdPesquisa3,
                        CmdPesquisa4, CmdCheque};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela para cadastramento de cheques."));
    dicasChave();
    const std::pair<QWidget *, const char *> dicas[] = {
        {TxtCliente, "Digite aqui o código do cliente ou Pressione <Enter> p/ consultar."},
        {txtNome, "Digite aqui o nome Nome do cliente ou Pressione <Enter> p/ consultar."},
        {TxtEmitente, "Digite aqui o nome do emitente do cheque."},
        {OptCpf, "Habilita o campo de CPF p/ digitação."},
        {OptCnpj, "Habilita o campo de CNPJ p/ digitação."},
        {Label21, "Data de processamento da movimentação."},
        {TxtValor, "Digite aqui o valor do cheque."},
        {Label29, "Digite aqui a data de vencimento do cheque ou Pressione <F2> p/ calendário."},
        {TxtObservacao, "Digite aqui quaisquer informações sobre o cheque."},
        {Label6, "Data em que foi efetuada a baixa do cheque no sistema."},
        {CmdCliente, "Abre uma janela de consulta de clientes cadastrados."},
        {CmdCalendario2, "Abre um calendário p/ seleção ou visualização de datas."},
    };
    for (const auto &[w, d] : dicas)
        setDica(w, QString::fromUtf8(d));
    // The CPF/CNPJ box's hint follows the option.
    auto dicaCnpj = [this] {
        setDica(Label23, OptCnpj->isChecked() ? QStringLiteral("Digite aqui o CNPJ do emitente.")
                                              : QStringLiteral("Digite aqui o CPF do emitente."));
    };
    dicaCnpj();
    // The two options exclude each other, so a change of either one toggles OptCpf and a single
    // connection is enough. The direct call above sets the first hint.
    connect(OptCpf, &QRadioButton::toggled, this, dicaCnpj);
}

// ---------------------------------------------------------------- behaviour of the boxes

void FrmCadastroCheque::liga()
{
    for (QLineEdit *e : {TxtCliente, txtNome, TxtBanco, TxtAgencia, TxtConta, TxtCheque, TxtEmitente, TxtObservacao})
        semBrancoInicial(e);
    nomeProprioAoDigitar(TxtEmitente);
    nomeProprioAoDigitar(TxtObservacao);
    troca(TxtConta, u',', u'.');
    troca(TxtCheque, u',', u'.');
    // The amount goes the other way from the account and the number: a typed point becomes the
    // decimal comma, so 12.5 turns into 12,5.
    troca(TxtValor, u'.', u',');

    // The order of entry.
    auto vazia = [](QLineEdit *e) { return [e] { return e->text().isEmpty(); }; };
    // "0,00" counts as no amount, because enterValor() writes exactly that into an empty box.
    auto semValor = [this] { return TxtValor->text().isEmpty() || TxtValor->text() == u"0,00"; };
    // Each call names a box, the box the focus goes back to, and the test that sends it there:
    // TxtAgencia cannot be entered while TxtBanco is empty.
    guarda(TxtBanco, txtNome, vazia(txtNome));
    guarda(TxtAgencia, TxtBanco, vazia(TxtBanco));
    guarda(TxtConta, TxtAgencia, vazia(TxtAgencia));
    guarda(TxtCheque, TxtConta, vazia(TxtConta));
    guarda(TxtEmitente, TxtCheque, vazia(TxtCheque));
    guarda(TxtCnpj, TxtEmitente, vazia(TxtEmitente));
    // Goes back to the cheque number and not to the issuer: for a known account the issuer's boxes
    // are locked and could not take the focus.
    guarda(TxtValor, TxtCheque, vazia(TxtCheque));
    guarda(TxtVencimento, TxtValor, semValor);
    guarda(TxtObservacao, TxtValor, semValor);

    // Client.
    soNumero(TxtCliente);
    aoMudar(TxtCliente, [this](const QString &t) {
        // A code emptied by hand takes the name with it. During a clearing routine this stays
        // quiet, since the routine decides itself which boxes to empty.
        if (t.isEmpty() && !limpando_)
            poeNome(QString());
    });
    aoEnter(TxtCliente, [this] { enterCliente(); });
    aoSair(TxtCliente, [this] { saiCliente(); });
    aoTeclar(txtNome, [this](QKeyEvent *ev) {
        // Without this, deleting the completed end of a name would bring it straight back.
        // Returning false lets the key go on to the box.
        suspendeCompletar_ = ev->key() == Qt::Key_Delete || ev->key() == Qt::Key_Backspace ? 1 : 0;
        return false;
    });
    aoMudar(txtNome, [this](const QString &t) { mudouNome(t); });
    aoEnter(txtNome, [this] { enterNome(); });
    aoSair(txtNome, [this] { saiNome(); });
    connect(CmdCliente, &QToolButton::clicked, this, [this] { botaoCliente(); });

    // Bank, agency and account; the cheque number.
    ligaChave();
    connect(CmdPesquisa3, &QToolButton::clicked, this, [this] { botaoBanco(); });
    connect(CmdPesquisa4, &QToolButton::clicked, this, [this] { botaoAgencia(); });
    soNumero(TxtCheque);
    aoMudar(TxtCheque, [this](const QString &t) {
        // LImpacamposCheque() empties this box itself, which fires the handler again; limpando_
        // stops it from calling itself without end.
        if (t.isEmpty() && !limpando_)
            LImpacamposCheque();
    });
    aoEnter(TxtCheque, [this] { TxtCheque->text().isEmpty() ? pesquisaCheque() : consultaChave(); });
    connect(CmdCheque, &QToolButton::clicked, this, [this] { botaoCheque(); });

    // CPF or CNPJ.
    connect(OptCpf, &QRadioButton::clicked, this, [this] { escolheMascara(false); });
    connect(OptCnpj, &QRadioButton::clicked, this, [this] { escolheMascara(true); });
    for (QRadioButton *o : {OptCpf, OptCnpj}) {
        // The underline shows which option has the focus and is taken off again on leaving.
        aoEntrar(o, [o] {
            QFont f = o->font();
            f.setUnderline(true);
            o->setFont(f);
        });
        aoSair(o, [o] {
            QFont f = o->font();
            f.setUnderline(false);
            o->setFont(f);
        });
    }
    aoEnter(TxtCnpj, [this] { enterCnpj(); });

    // Amount, due date and note.
    soNumero(TxtValor);
    aoEnter(TxtValor, [this] { enterValor(); });
    aoSair(TxtValor, [this] {
        // Leaving an empty box keeps it empty, while Enter fills in "0,00".
        if (!TxtValor->text().isEmpty())
            escreve(TxtValor, formataValor(TxtValor->text()));
    });
    // The text is passed by reference, so the test can complete a short date in place. The lambda
    // shows the message itself, which is why the box is told to leave the notice to the validator.
    TxtVencimento->setValidador(
        [this](QString &t) {
            if (testaVencimento(t, ctx().today()))
                return true;
            msg(ctx(), 16, TextoDataInvalida, true);
            return false;
        },
        DateBox::Aviso::DoValidador);
    TxtVencimento->setProximo([this] {
        // The focus goes on only from a valid date; otherwise it stays in the box.
        if (TxtVencimento->valida())
            TxtObservacao->setFocus();
    });
    connect(CmdCalendario2, &QToolButton::clicked, this, [this] { botaoCalendario(); });
}

// ---------------------------------------------------------------- state

void FrmCadastroCheque::botoes(bool grava, bool altera, bool exclui)
{
    // Saving is meant for a new key, altering and deleting for a found one. Callers never switch
    // saving on together with the other two.
    CmdGravar->setEnabled(grava);
    CmdAlterar->setEnabled(altera);
    CmdExcluir->setEnabled(exclui);
}

void FrmCadastroCheque::pintaFoco(QWidget *w)
{
    // The colours stay until coresNormais() removes them, which happens once the box no longer has
    // the focus.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(0, 0, 128));
    p.setColor(QPalette::Text, Qt::white);
    w->setPalette(p);
}

// The default for a cheque not stored yet; MostraDados() writes the stored date over it when the
// cheque is found.
void FrmCadastroCheque::hojeRecebido()
{
    escreve(TxtProcessamento, dataTexto(ctx().today()));
}

void FrmCadastroCheque::poeNome(const QString &nome)
{
    // Keeps mudouNome() from completing a name the code puts in. The rest of that handler still
    // runs, so outside a clearing routine an empty name also empties the client code.
    QScopedValueRollback<int> s(suspendeCompletar_, 1);
    escreve(txtNome, nome);
}

void FrmCadastroCheque::falhaLeitura(const DbStatus &st)
{
    mostraErro(ctx(), st);
}

// ---------------------------------------------------------------- clearing

void FrmCadastroCheque::esvazia(std::initializer_list<QWidget *> caixas)
{
    // Special cases are tested before the general ones: TxtBaixado returns to "N", a masked box to
    // the empty text of its mask, and txtNome goes through poeNome() so that no completion starts.
    for (QWidget *w : caixas) {
        if (w == TxtBaixado)
            escreve(TxtBaixado, QStringLiteral("N"));
        else if (auto *m = qobject_cast<MaskedEdit *>(w))
            escreve(m, m->vazio());
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            w == txtNome ? poeNome(QString()) : escreve(e, QString());
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->clear();
    }
}

void FrmCadastroCheque::cpfReset()
{
    cpfVazio();
    OptCpf->setChecked(true);
}

// `todos`: the eight controls of the cheque and the issuer; otherwise the four of the cheque.
void FrmCadastroCheque::reabilita(bool todos)
{
    for (QWidget *w : {static_cast<QWidget *>(TxtValor), static_cast<QWidget *>(TxtVencimento),
                       static_cast<QWidget *>(TxtObservacao), static_cast<QWidget *>(CmdCalendario2)})
        w->setEnabled(true);
    if (todos)
        for (QWidget *w : {static_cast<QWidget *>(TxtEmitente), static_cast<QWidget *>(OptCnpj),
                           static_cast<QWidget *>(OptCpf), static_cast<QWidget *>(TxtCnpj)})
            w->setEnabled(true);
}

// The box holding the focus is passed over, so it keeps the colours it has at that moment.
void FrmCadastroCheque::coresNormais()
{
    for (QWidget *w : {static_cast<QWidget *>(TxtProcessamento), static_cast<QWidget *>(TxtCliente),
                       static_cast<QWidget *>(TxtEmitente), static_cast<QWidget *>(TxtCheque),
                       static_cast<QWidget *>(TxtBanco), static_cast<QWidget *>(TxtAgencia),
                       static_cast<QWidget *>(TxtConta), static_cast<QWidget *>(TxtValor),
                       static_cast<QWidget *>(TxtVencimento), static_cast<QWidget *>(TxtObservacao)})
        if (!w->hasFocus())
            w->setPalette(QPalette());
}

// Every clearing routine that empties the cheque number also forgets the cheque
// found, and a cheque entered next is received today.
void FrmCadastroCheque::limpaCheque(std::initializer_list<QWidget *> caixas, bool emitente, bool cores,
                                    QWidget *foco)
{
    // Emptying the client, the name or the number fires their change handlers, which would clear
    // further boxes or start this again; the count holds them back until the end. `emitente` also
    // resets and unlocks the issuer, `cores` restores the colours, and a null `foco` leaves the
    // focus where it is.
    QScopedValueRollback<int> g(limpando_, limpando_ + 1);
    esvazia(caixas);
    if (emitente)
        cpfReset();
    reabilita(emitente);
    if (cores)
        coresNormais();
    // The boxes no longer show the cheque this id belonged to. If it stayed, a later alteration or
    // deletion would reach the wrong record.
    achado_.reset();
    hojeRecebido();
    if (foco)
        foco->setFocus();
}

// Clears the client and the whole key as well, and starts again at the client. Used after an
// alteration or a deletion and by the clear button.
void FrmCadastroCheque::LimpaCampos()
{
    limpaCheque({TxtCliente, txtNome, TxtEmitente, TxtCheque, TxtBanco, LblDescBanco, TxtAgencia, LblDescAgencia,
                 TxtConta, TxtValor, TxtVencimento, TxtBaixado, TxtDataBaixa, TxtObservacao},
                true, true, TxtCliente);
}

// Keeps the client, the bank and the agency and starts at the account, so after a save the next
// cheque of the same client needs less typing.
void FrmCadastroCheque::LimpaCampos2()
{
    limpaCheque({TxtConta, TxtCheque, TxtEmitente, TxtValor, TxtVencimento, TxtBaixado, TxtDataBaixa, TxtObservacao},
                true, false, TxtConta);
}

// From here to LImpacamposCheque() each routine clears one level of the key and what hangs below
// it. This one keeps just the client.
void FrmCadastroCheque::LimpaCamposBanco()
{
    limpaCheque({TxtEmitente, TxtCheque, TxtBanco, LblDescBanco, TxtAgencia, LblDescAgencia, TxtConta, TxtValor,
                 TxtVencimento, TxtObservacao, TxtBaixado, TxtDataBaixa},
                true, true);
}

// Keeps the client and the bank.
void FrmCadastroCheque::LimpaCamposAgencia()
{
    limpaCheque({TxtEmitente, TxtCheque, TxtAgencia, LblDescAgencia, TxtConta, TxtValor, TxtVencimento, TxtBaixado,
                 TxtObservacao, TxtDataBaixa},
                true, true);
}

// Keeps the client, the bank and the agency. The issuer goes, since it belongs to the account.
void FrmCadastroCheque::LimpaCamposConta()
{
    limpaCheque({TxtEmitente, TxtCheque, TxtConta, TxtValor, TxtVencimento, TxtObservacao, TxtBaixado, TxtDataBaixa},
                true, true);
}

// The account stays, so the issuer stays too, along with the lock contaConhecida() may have put on
// it; this is the only one that passes false for `emitente`.
void FrmCadastroCheque::LImpacamposCheque()
{
    limpaCheque({TxtCheque, TxtValor, TxtVencimento, TxtObservacao, TxtBaixado, TxtDataBaixa}, false, true);
}

// ---------------------------------------------------------------- client

void FrmCadastroCheque::enterCliente()
{
    if (TxtCliente->text().isEmpty())
        return txtNome->setFocus();
    escreve(TxtCliente, formataCodigo(TxtCliente->text(), 6));
    // Aluno1 searches by code; Aluno2, used by enterNome() and saiNome(), by name.
    auto r = busca(ctx(), QStringLiteral("Aluno"), QStringLiteral("Aluno1"), {TxtCliente->text()});
    if (!r.ok())
        return falhaLeitura(r.status);
    if (!r.value) {
        msg(ctx(), 16, kClienteNaoCadastrado, true);
        escreve(TxtCliente, QString());
        poeNome(QString());
        return TxtCliente->setFocus();
    }
    poeNome(r.value->text(QStringLiteral("Nome")));
    TxtBanco->setFocus();
}

// The quiet counterpart of enterCliente(): an unknown code is emptied without a message or a
// change of focus, and the change handler empties the name after it. A found client is also left
// in the shared CodAluno.
void FrmCadastroCheque::saiCliente()
{
    if (TxtCliente->text().isEmpty())
        return;
    escreve(TxtCliente, formataCodigo(TxtCliente->text(), 6));
    auto r = busca(ctx(), QStringLiteral("Aluno"), QStringLiteral("Aluno1"), {TxtCliente->text()});
    if (!r.ok())
        return falhaLeitura(r.status);
    if (!r.value)
        return escreve(TxtCliente, QString());
    ctx().st.CodAluno = r.value->text(QStringLiteral("Codigo"));
    poeNome(r.value->text(QStringLiteral("Nome")));
}

// The name completion from the customers' names.
void FrmCadastroCheque::mudouNome(const QString &t)
{
    if (limpando_)
        return;
    if (!t.isEmpty() && suspendeCompletar_ == 0) {
        // Takes a stored name that continues what was typed, and only while neither a deletion nor
        // a write by the code has suspended completion.
        if (const auto nome = completaCliente(ctx(), t)) {
            QScopedValueRollback<int> s(suspendeCompletar_, 1);
            const int n = int(t.size());
            // Typed "mar" with "Maria Silva" found: n is 3, the remaining "ia Silva" is added, and
            // the 11 - 3 = 8 characters from position 3 are selected. The next key then replaces
            // the proposed part. At most 60 characters are added.
            escreve(txtNome, nomeProprio(t + nome->mid(n).left(60)));
            txtNome->setSelection(n, std::max(0, int(nome->size()) - n));
        } else if (caretNoFim(txtNome)) {
            // Capitals are corrected only with the caret at the end, because rewriting the text
            // while the user edits in the middle would move the caret.
            aplicaNomeProprio(txtNome);
        }
    }
    // Code and name are emptied together, here and in the handler of TxtCliente. The two calls do
    // not chase each other, as a box that is already empty reports no change.
    if (txtNome->text().isEmpty())
        escreve(TxtCliente, QString());
}

void FrmCadastroCheque::enterNome()
{
    if (txtNome->text().isEmpty()) {
        escreve(TxtCliente, QString());
        poeNome(QString());
        // The search window answers through this variable. Emptied first, it is still empty on
        // return when nothing was picked.
        ctx().st.CodAluno.clear();
        ctx().nav().showModal(QStringLiteral("PesquisaAluno"));
        escreve(TxtCliente, ctx().st.CodAluno);
        ctx().st.CodAluno.clear();
        if (TxtCliente->text().isEmpty())
            return;
        escreve(TxtCliente, formataCodigo(TxtCliente->text(), 6));
        auto r = busca(ctx(), QStringLiteral("Aluno"), QStringLiteral("Aluno1"), {TxtCliente->text()});
        if (!r.ok())
            return falhaLeitura(r.status);
        if (!r.value)
            return txtNome->setFocus();
        poeNome(r.value->text(QStringLiteral("Nome")));
        return;
    }
    // A typed name has to match a registered one; otherwise both boxes are emptied and entry
    // starts again at the code.
    auto r = busca(ctx(), QStringLiteral("Aluno"), QStringLiteral("Aluno2"), {txtNome->text()});
    if (!r.ok())
        return falhaLeitura(r.status);
    if (!r.value) {
        msg(ctx(), 16, kClienteNaoCadastrado, true);
        escreve(TxtCliente, QString());
        poeNome(QString());
        return TxtCliente->setFocus();
    }
    poeNome(r.value->text(QStringLiteral("Nome")));
    TxtBanco->setFocus();
}

// Of two members of one name, the one already in the code box stays.
void FrmCadastroCheque::saiNome()
{
    if (txtNome->text().isEmpty())
        return;
    auto r = busca(ctx(), QStringLiteral("Aluno"), QStringLiteral("Aluno2"), {txtNome->text()});
    if (!r.ok())
        return falhaLeitura(r.status);
    if (!r.value) {
        escreve(TxtCliente, QString());
        poeNome(QString());
        return;
    }
    const QString posto = formataCodigo(r.value->text(QStringLiteral("Codigo")), 6);
    auto atual = busca(ctx(), QStringLiteral("Aluno"), QStringLiteral("Aluno1"), {TxtCliente->text()});
    if (!atual.ok())
        return falhaLeitura(atual.status);
    // With two clients called Ana Lima, 000007 and 000020, the search by name may give 000007
    // while the user has entered 000020. The code in the box bears the same name, so it stays; the
    // found code is written only when the box holds no client or one with another name.
    if (!atual.value || atual.value->text(QStringLiteral("Nome")) != txtNome->text())
        escreve(TxtCliente, posto);
    ctx().st.CodAluno = TxtCliente->text();
    CmdLimpar->setEnabled(true);
}

// Both boxes are emptied before the search opens, so cancelling leaves no client. The same holds
// when a code comes back that is not found: the name stays empty and the focus returns to the
// code.
void FrmCadastroCheque::botaoCliente()
{
    escreve(TxtCliente, QString());
    poeNome(QString());
    ctx().st.CodAluno.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaAluno"));
    if (ctx().st.CodAluno.trimmed().isEmpty())
        return;
    escreve(TxtCliente, ctx().st.CodAluno);
    auto r = busca(ctx(), QStringLiteral("Aluno"), QStringLiteral("Aluno1"), {TxtCliente->text()});
    if (!r.ok())
        return falhaLeitura(r.status);
    if (!r.value)
        return TxtCliente->setFocus();
    poeNome(r.value->text(QStringLiteral("Nome")));
    ctx().st.CodAluno = r.value->text(QStringLiteral("Codigo"));
    TxtBanco->setFocus();
}

// ---------------------------------------------------------------- bank and agency

void FrmCadastroCheque::botaoBanco()
{
    // Follows the order of entry: no bank without a client. What depended on the old bank is
    // cleared before the search, so a cancelled one does not leave a cheque under a bank that is
    // no longer chosen.
    if (txtNome->text().isEmpty())
        return txtNome->setFocus();
    LimpaCamposBanco();
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    pesquisaBanco();
}

void FrmCadastroCheque::botaoAgencia()
{
    // Likewise no agency without a bank; the agency and what hangs below it are cleared before the
    // search opens.
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    LimpaCamposAgencia();
    pesquisaAgencia();
}

// ---------------------------------------------------------------- account and cheque

// An account seen before locks its issuer.
void FrmCadastroCheque::contaConhecida()
{
    // The lock holds until the account, or a level above it, is cleared; reabilita(true) then
    // opens these boxes again. Clearing only the cheque number leaves it on.
    for (QWidget *w : {static_cast<QWidget *>(TxtEmitente), static_cast<QWidget *>(OptCnpj),
                       static_cast<QWidget *>(OptCpf), static_cast<QWidget *>(TxtCnpj)})
        w->setEnabled(false);
}

// The cheque key: a new cheque, an open one or a settled one.
void FrmCadastroCheque::consultaChave()
{
    auto r = buscaChave();
    if (!r.ok())
        return falhaLeitura(r.status);
    // A known account has its issuer locked, so entry goes straight on to the amount.
    auto emitenteOuValor = [this] { (TxtEmitente->isEnabled() ? TxtEmitente : TxtValor)->setFocus(); };
    if (!r.value) {
        achado_.reset();
        hojeRecebido();
        emitenteOuValor();
        return botoes(true, false, false);
    }
    // Shown before its state is tested, so the user sees the data of a settled cheque as well.
    mostraChequeAchado(*r.value);
    const QString estado = r.value->text(QStringLiteral("baixado"));
    if (estado.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0) {
        // mostraChequeAchado() has just stored the record id. It is dropped again, so that a
        // settled cheque cannot become the target of an alteration or a deletion.
        achado_.reset();
        escreve(TxtBaixado, QStringLiteral("S"));
        const QDate pg = r.value->date(QStringLiteral("Pagamento"));
        escreve(TxtDataBaixa, pg.isValid() ? dataTexto(pg) : TxtDataBaixa->vazio());
        // Locked until a clearing routine runs reabilita(); the clear button is the one command
        // left on, and it gets the focus.
        TxtValor->setEnabled(false);
        TxtVencimento->setEnabled(false);
        CmdCalendario2->setEnabled(false);
        msg(ctx(), 16, kBaixado);
        botoes(false, false, false);
        CmdLimpar->setEnabled(true);
        CmdLimpar->setFocus();
        return;
    }
    // Any state other than "S" leaves altering and deleting open; "N" also moves the focus on.
    if (estado.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0)
        emitenteOuValor();
    pintaFoco(TxtCheque);
    botoes(false, true, true);
}

void FrmCadastroCheque::mostraChequeAchado(const Row &r)
{
    achado_ = r.regId();
    MostraDados(r);
}

// Writes only the fields the record has; an empty one leaves its box as it was. The issuer is not
// among them.
void FrmCadastroCheque::MostraDados(const Row &r)
{
    const QDate p = r.date(QStringLiteral("processamento"));
    if (p.isValid())
        escreve(TxtProcessamento, dataTexto(p));
    const Value v = r.value(QStringLiteral("valor"));
    if (!v.isNull() && !v.isEmpty())
        escreve(TxtValor, v.toMoney().plainText());
    const QDate d = r.date(QStringLiteral("vencimento"));
    if (d.isValid())
        escreve(TxtVencimento, dataTexto(d));
    const Value o = r.value(QStringLiteral("observacao"));
    if (!o.isNull() && !o.isEmpty())
        escreve(TxtObservacao, o.plainText());
}

// The received-cheque lookup, from the button or Enter in the empty number box; a
// number handed back goes through the cheque key lookup with its state test.
void FrmCadastroCheque::pesquisaCheque()
{
    // Nothing picked: entry goes on as for a new cheque, at the issuer or, when that is locked, at
    // the amount.
    if (abrePesquisaCheque().isEmpty())
        return (TxtEmitente->isEnabled() ? TxtEmitente : TxtValor)->setFocus();
    consultaChave();
}

void FrmCadastroCheque::botaoCheque()
{
    // Without an account there is no search. The old number and its data are cleared first, so a
    // cancelled search does not leave them behind.
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    LImpacamposCheque();
    pesquisaCheque();
}

// ---------------------------------------------------------------- CPF / CNPJ, amount, due date

void FrmCadastroCheque::escolheMascara(bool cnpj)
{
    // Must be read before the base class changes the mask. A length that differs from the new
    // empty text means the kind of number has changed, and the box is emptied; a click on the
    // option already chosen keeps what was typed.
    const QString texto = TxtCnpj->texto();
    FormChaveCheque::escolheMascara(cnpj);
    // What the box showed under the other mask stays only when it fits this one.
    if (texto.size() != TxtCnpj->vazio().size())
        escreve(TxtCnpj, TxtCnpj->vazio());
}

void FrmCadastroCheque::enterCnpj()
{
    const QString texto = TxtCnpj->texto();
    const bool cnpj = TxtCnpj->mascara() == QLatin1String(MaskedEdit::Cnpj);
    // Enter does not get past an empty number; the focus stays here.
    if (texto == TxtCnpj->vazio())
        return TxtCnpj->setFocus();
    const QString digitos = cnpj ? digitosCnpj(texto) : digitosCpf(texto);
    // A CPF of one repeated digit, such as 111.111.111-11, passes the check-digit arithmetic, so
    // it must be turned away before ValidaCpfCnpj(). There is no "save anyway" for it.
    if (!cnpj && digitosIguais(digitos)) {
        msg(ctx(), 16, QStringLiteral("NÃO É PERMITIDO ESTE TIPO DE GRAVAÇÃO DE CPF. DIGITE CORRETAMENTE."), true);
        escreve(TxtCnpj, CpfVazio);
        return TxtCnpj->setFocus();
    }
    escreve(cgccpf, digitos);
    if (ValidaCpfCnpj(digitos))
        return TxtValor->setFocus();
    const QString pergunta = cnpj ? PerguntaCnpj
                                  : QStringLiteral("( Cpf Informado não está Correto ) Você deseja gravar mesmo assim?");
    // A number with wrong check digits may still be kept: only No empties the box, any other
    // answer goes on to the amount.
    if (msg(ctx(), 68, pergunta, true) == Resp::No) {
        escreve(TxtCnpj, TxtCnpj->vazio());
        return TxtCnpj->setFocus();
    }
    TxtValor->setFocus();
}

void FrmCadastroCheque::enterValor()
{
    // An empty amount becomes "0,00", and the test below then holds the focus, so Enter never
    // leaves this box without a real amount.
    escreve(TxtValor, TxtValor->text().isEmpty() ? QStringLiteral("0,00") : formataValor(TxtValor->text()));
    if (TxtValor->text() == u"0,00" || TxtValor->text().isEmpty())
        return TxtValor->setFocus();
    // Goes by the tab order set in constroi(), where the due date follows the amount.
    focusNextChild();
}

void FrmCadastroCheque::botaoCalendario()
{
    // The same rule the guard puts on the due date box: first an amount, then a date. A button is
    // not covered by that guard, so it is tested here.
    if (TxtValor->text().isEmpty() || TxtValor->text() == u"0,00")
        return TxtValor->setFocus();
    const QString d = escolheData(ctx());
    if (d.isEmpty())
        return TxtVencimento->setFocus();
    escreve(TxtVencimento, d);
    TxtObservacao->setFocus();
}

// ---------------------------------------------------------------- commands

namespace {

// The part of the cheque that entradaDe() does not carry: names, descriptions, the kind of
// document and the note. monta() joins the two.
Cheque resto(const FrmCadastroCheque &f)
{
    Cheque c;
    c.cliente = f.txtNome->text();
    c.descbanco = f.LblDescBanco->text();
    c.descagencia = f.LblDescAgencia->text();
    c.cgc = f.OptCnpj->isChecked();
    c.cpf = f.OptCpf->isChecked();
    c.observacao = f.TxtObservacao->text();
    return c;
}

// Filled by position, so the order must stay that of the fields of Entrada. Most are strings, and
// two swapped ones would compile without a word. Masked boxes are read with texto().
Entrada entradaDe(const FrmCadastroCheque &f)
{
    return Entrada{f.TxtCliente->text(), f.TxtBanco->text(),       f.TxtAgencia->text(),
                   f.TxtConta->text(),   f.TxtCheque->text(),      f.TxtCnpj->texto(),
                   f.TxtEmitente->text(), f.TxtValor->text(),      f.TxtVencimento->texto(),
                   f.TxtProcessamento->texto()};
}

} // namespace

// The ten checks of the save and the alteration, then the due date whole; the first
// that fails is said and its box takes the focus. A date left partly typed gets the
// screen's date message, and the cheque typed so far stays.
bool FrmCadastroCheque::checa()
{
    const auto foca = [this](QWidget *w) {
        w->setFocus();
        pintaFoco(w);
    };
    if (const auto falta = primeiraFalta(entradaDe(*this))) {
        msg(ctx(), 16, falta->mensagem);
        // The box is found by its object name, so a renamed widget would still give the message
        // but no longer receive the focus.
        if (auto *w = findChild<QWidget *>(falta->caixa))
            foca(w);
        return false;
    }
    return exigeDataInteira(ctx(), TxtVencimento, TextoDataInvalida, foca);
}


void FrmCadastroCheque::grava()
{
    for (;;) {
        if (!checa())
            return;
        const DbResult<Cheque> c = monta(entradaDe(*this), resto(*this));
        if (!c.ok()) {
            // A field that cannot be set: nothing is written; Yes runs the save again.
            const QString crlf = QStringLiteral("\r\n");
            const bool sim = msg(ctx(), 20,
                                 QStringLiteral("ATENÇÃO!!! Ocorreu um erro na gravação deste registro.") + crlf + u'\''
                                     + motivoFalha(c.status) + u'\'' + crlf
                                     + QStringLiteral("Deseja tentar a gravação novamento?"))
                == Resp::Yes;
            // Runs the checks and rebuilds the cheque from the boxes, so anything that has changed
            // in them counts. Any other answer leaves the loop with nothing written and goes on to
            // the clearing below.
            if (sim)
                continue;
            break;
        }
        // An earlier save of this screen whose outcome was not known is settled first.
        const Resultado r = gravaDoDono(
            ctx(), this, [&] { return cheques::grava(ctx(), *c); },
            {.nome = nomeDoRegistro(QStringLiteral("cheque"), c.value.cheque, c.value.valor, c.value.cliente),
             .chave = {}});
        if (!r.feito()) {
            // A key already stored, or a write refused: said, and the screen keeps
            // what was typed.
            mostraErro(ctx(), r.status);
            return;
        }
        break;
    }
    // The client, bank and agency stay for the next cheque. The buttons go off because the new key
    // has not been looked up yet.
    LimpaCampos2();
    botoes(false, false, false);
}

// Works on the record id in achado_ and not on the key in the boxes, so the key itself can be
// altered as well.
void FrmCadastroCheque::altera()
{
    if (!checa())
        return;
    CmdGravar->setEnabled(false);
    const DbResult<Cheque> c = monta(entradaDe(*this), resto(*this));
    if (!c.ok())
        return mostraErro(ctx(), c.status);
    // An earlier operation of this screen whose outcome was not known is settled
    // first; this alteration found done, the form goes on as after it.
    const Resultado r = achado_
        ? gravaDoDono(ctx(), this, [&] { return cheques::altera(ctx(), *achado_, *c); },
                      {.nome = nomeDoRegistro(QStringLiteral("cheque"), c.value.cheque, c.value.valor,
                                              c.value.cliente),
                       .chave = {},
                       .tipo = TipoGravacao::Alteracao})
        : Resultado{Desfecho::NaoEncontrado, {}};
    // Without a record id nothing was written and the result is NaoEncontrado. That case and
    // Recusado give their message and then clear the form, since the cheque shown can no longer be
    // altered; only Falhou keeps what was typed.
    switch (r.desfecho) {
    case Desfecho::Feito: break;
    case Desfecho::NaoEncontrado: TrataErro(ctx(), DbCode::RecordDeleted); break;
    case Desfecho::Recusado: msg(ctx(), 16, kBaixado); break;
    case Desfecho::Falhou:
        // Locked, the key of another cheque, or an outcome not known: said, and the
        // screen keeps what was typed.
        mostraErro(ctx(), r.status);
        return;
    }
    LimpaCampos();
    botoes(false, false, false);
}

void FrmCadastroCheque::exclui()
{
    // A deletion not confirmed writes nothing, but the form is cleared below all the same.
    if (confirmaExclusao()) {
        const Resultado r = achado_
            ? gravaDoDono(ctx(), this, [this] { return cheques::exclui(ctx(), *achado_); },
                          {.nome = nomeDoRegistro(QStringLiteral("cheque"), TxtCheque->text(),
                                                  Money::parse(TxtValor->text()), txtNome->text()),
                           .chave = {},
                           .tipo = TipoGravacao::Exclusao})
            : Resultado{Desfecho::NaoEncontrado, {}};
        switch (r.desfecho) {
        case Desfecho::Feito: break;
        case Desfecho::NaoEncontrado: TrataErro(ctx(), DbCode::RecordDeleted); break;
        case Desfecho::Recusado: msg(ctx(), 16, kBaixado); break;
        case Desfecho::Falhou:
            mostraErro(ctx(), r.status);
            // Not known whether the cheque is gone, or found not done: it stays on the screen.
            if (ficaComoTentada(r.status))
                return;
            break;
        }
    }
    CmdExcluir->setEnabled(false);
    CmdAlterar->setEnabled(false);
    LimpaCampos();
}

// Empties the boxes without touching the database. Dropping the found cheque is part of
// LimpaCampos(), so the buttons that need one are switched off here too.
void FrmCadastroCheque::limpa()
{
    botoes(false, false, false);
    CmdLimpar->setEnabled(true);
    LimpaCampos();
}

KELMO_FORM(FrmCadastroCheque);

} // namespace kelmo
