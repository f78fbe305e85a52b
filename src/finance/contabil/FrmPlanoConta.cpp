// The chart-of-accounts register: a proposed four-digit code, a description, a
// parent account and a type; the depths and the dotted numbers of the tree are
// kept by every save and delete (PlanoContaRegras).
#include "core/AppContext.h"
#include "finance/comum/GravacaoNomeada.h"
#include "core/Codigo.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/RegisterFormA.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace contabil;

// The buttons tell which mode the form is in: limpaCampos opens a new account with CmdGravar
// enabled, MostraDados shows a stored one with CmdAlterar and CmdExcluir enabled, and salva and
// exclui refuse to run while their button is disabled. The rules run in PlanoContaRegras; the form
// reads the boxes, passes the former parent along in paiMostrado and turns the outcome into
// messages and focus.
class FrmPlanoConta : public RegisterForm {
public:
    FrmPlanoConta(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtCodigo = nullptr, *TxtDescricao = nullptr, *TxtPai = nullptr;
    QToolButton *CmdCodigo = nullptr, *CmdPai = nullptr;
    QLabel *LblDescPai = nullptr, *LblContabil = nullptr;
    QRadioButton *OptCredito = nullptr, *OptDebito = nullptr;
    // The parent the shown account had when it was shown (the box's Tag).
    QString paiMostrado;

    // True when the account is stored. The caller then clears the screen; on false the fields stay
    // as typed and the focus may already be on the parent box.
    bool GravaRegistro(bool novo);
    void MostraDados(const Row &r);

protected:
    void limpaCampos() override;
    // Back to the code box, which proposes the next free code.
    void limpaCamposFoco() override
    {
        // Setting the focus on a box that already has it raises no focus event in Qt, so in that
        // case entraCodigo is called directly; otherwise the move of focus starts it.
        RegisterForm::limpaCamposFoco();
        if (TxtCodigo->hasFocus())
            entraCodigo();
        else
            TxtCodigo->setFocus();
    }
    void limpa() override { limpaCamposFoco(); }
    void grava() override { salva(true); }
    void altera() override { salva(false); }
    void exclui() override;

private:
    // An empty result means either a failed read or a number that does not fit the code; lida
    // tells the two apart.
    QString proposta(bool *lida = nullptr);
    void entraCodigo();
    void saiCodigo();
    void saiPai();
    // The account lookup; the code chosen (found in the chart), or empty.
    std::optional<Row> pesquisa();
    void salva(bool novo);
};

FrmPlanoConta::FrmPlanoConta(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmPlanoConta"), QStringLiteral("Plano de Contas"))
{
    setSizeTwips(6615, 3495);
    moldura(120, 120, 6375, 1875);
    rotulo(QStringLiteral("Label1"), QStringLiteral("&Código.....:"), 240, 330, 1335);
    TxtCodigo = caixa(QStringLiteral("TxtCodigo"), 4, 1620, 285, 660);
    CmdCodigo = botaoPesquisa(QStringLiteral("CmdCodigo"), 2310, 285, 660, 315);
    rotulo(QStringLiteral("Label2"), QStringLiteral("&Descrição..:"), 240, 735, 1335);
    TxtDescricao = caixa(QStringLiteral("TxtDescricao"), 40, 1620, 690, 4755);
    rotulo(QStringLiteral("Label3"), QStringLiteral("&Pai........:"), 240, 1140, 1335);
    TxtPai = caixa(QStringLiteral("TxtPai"), 4, 1620, 1095, 660);
    CmdPai = botaoPesquisa(QStringLiteral("CmdPai"), 2310, 1095, 660, 315);
    LblDescPai = rotulo(QStringLiteral("LblDescPai"), QString(), 3030, 1125, 3345);
    rotulo(QStringLiteral("Label4"), QStringLiteral("&Tipo.......:"), 240, 1545, 1335);
    OptCredito = new QRadioButton(QStringLiteral("Crédito"), this);
    OptCredito->setObjectName(QStringLiteral("OptCredito"));
    OptCredito->setStyleSheet(QStringLiteral("color: blue"));
    OptCredito->setGeometry(tw(1620), tw(1500), tw(1200), tw(315));
    OptDebito = new QRadioButton(QStringLiteral("Débito"), this);
    OptDebito->setObjectName(QStringLiteral("OptDebito"));
    OptDebito->setStyleSheet(QStringLiteral("color: red"));
    OptDebito->setGeometry(tw(2880), tw(1500), tw(1200), tw(315));
    LblContabil = rotulo(QStringLiteral("LblContabil"), QString(), 4200, 1545, 2175);
    setMensagemGeometry(0, 2055, 6615, 255);
    // Five buttons of 855 leave 2340 of the 6615 twips, so the six gaps are 390 each and a button
    // starts 1245 after the one before it.
    const int folga = (6615 - 5 * 855) / 6;
    criaBotoes(folga, 3495 - 855 - 150, 855 + folga);
    setTabOrder(TxtCodigo, CmdCodigo);
    setTabOrder(CmdCodigo, TxtDescricao);
    setTabOrder(TxtDescricao, TxtPai);
    setTabOrder(TxtPai, CmdPai);
    setTabOrder(CmdPai, OptCredito);
    setTabOrder(OptCredito, OptDebito);
    setTabOrder(OptDebito, CmdGravar);

    setDica(this, QStringLiteral("Tela de Plano de Contas."));
    setDica(TxtCodigo, QStringLiteral("Digite aqui o código da conta."));
    setDica(TxtDescricao, QStringLiteral("Digite aqui a descrição da conta."));
    setDica(TxtPai, QStringLiteral("Digite aqui o código da conta pai."));
    setDica(CmdCodigo, QStringLiteral("Abre uma janela de consulta de contas cadastradas."));

    codigoNumerico(TxtCodigo);
    aoEntrar(TxtCodigo, [this] { entraCodigo(); });
    enterLeDeNovo(TxtCodigo, [this] {
        // What is reported is whether the next code could be read, not whether there is one to
        // show: an empty proposal after a good read still counts as read.
        bool lida = false;
        propoe(TxtCodigo, proposta(&lida));
        return lida;
    });
    aoEnter(TxtCodigo, [this] { TxtDescricao->setFocus(); });
    aoSair(TxtCodigo, [this] { saiCodigo(); });

    semBrancoInicial(TxtDescricao);
    nomeProprioAoDigitar(TxtDescricao);
    aoEnter(TxtDescricao, [this] {
        // An empty description turns Enter into a search, and the account chosen replaces the
        // whole screen. With text typed, Enter just goes on to the parent.
        if (!TxtDescricao->text().isEmpty())
            return TxtPai->setFocus();
        if (auto r = pesquisa())
            MostraDados(*r);
    });

    codigoNumerico(TxtPai);
    // The parent's description must not outlive its code. Emptying the box makes the account a
    // root, which has no parent to describe.
    aoMudar(TxtPai, [this](const QString &t) {
        if (t.isEmpty())
            LblDescPai->clear();
    });
    exigePreenchido(TxtPai, TxtDescricao);
    aoEnter(TxtPai, [this] {
        // Leaving the lookup without a choice is accepted here: the parent stays empty, which
        // stands for a root account, and the focus still goes on to the type.
        if (TxtPai->text().isEmpty()) {
            if (auto r = pesquisa())
                escreve(TxtPai, r->text(QStringLiteral("Codigo")));
        }
        (OptCredito->isChecked() ? OptCredito : OptDebito)->setFocus();
    });
    aoSair(TxtPai, [this] { saiPai(); });
    // limpaCampos and MostraDados leave one of these two buttons enabled, so the pair serves a new
    // account as well as a shown one.
    for (QRadioButton *o : {OptCredito, OptDebito})
        aoEnter(o, [this] { focaPrimeiroBotao({CmdGravar, CmdAlterar}); });

    connect(CmdCodigo, &QToolButton::clicked, this, [this] {
        if (auto r = pesquisa())
            MostraDados(*r);
        TxtDescricao->setFocus();
    });
    // The parent through the button keeps the type as it is.
    connect(CmdPai, &QToolButton::clicked, this, [this] {
        if (TxtDescricao->text().isEmpty())
            return TxtDescricao->setFocus();
        auto r = pesquisa();
        if (!r)
            return TxtPai->setFocus();
        // Code and description are both written here because saiPai, which would fill the
        // description, would also take over the parent's type.
        escreve(TxtPai, r->text(QStringLiteral("Codigo")));
        LblDescPai->setText(r->text(QStringLiteral("Descricao")));
        (OptCredito->isChecked() ? OptCredito : OptDebito)->setFocus();
    });

    // The first proposal needs the table, so it is made only when the load succeeded. The focus
    // goes to the code box either way.
    if (carrega({QStringLiteral("PlanoConta")}))
        entraCodigo();
    TxtCodigo->setFocus();
}

QString FrmPlanoConta::proposta(bool *lida)
{
    auto p = proximoCodigo(ctx().database());
    // Set before the failure is handled, so the caller learns of a failed read as well as of a
    // good one.
    if (lida)
        *lida = p.ok();
    if (!p.ok()) {
        mostraErro(ctx(), p.status);
        return QString();
    }
    // A next number too large for the four-character code gives an empty string, and the box is
    // then left without a proposal.
    return geradorContas().cabe(p.value) ? geradorContas().formata(p.value) : QString();
}

void FrmPlanoConta::limpaCampos()
{
    escreve(TxtCodigo, QString());
    escreve(TxtDescricao, QString());
    escreve(TxtPai, QString());
    // An account not yet stored has no former parent. Empty also names the family of roots, so
    // saving a new account under a parent renumbers the roots as well as its own family.
    paiMostrado.clear();
    LblDescPai->clear();
    OptCredito->setChecked(true);
    LblContabil->clear();
    CmdGravar->setEnabled(true);
    CmdAlterar->setEnabled(false);
    CmdExcluir->setEnabled(false);
    CmdLimpar->setEnabled(true);
}

void FrmPlanoConta::entraCodigo()
{
    // Waiting for its code, or showing one proposed late, the box starts nothing
    // over: the screen stays as typed.
    if (entraSemRecomecar(TxtCodigo, [this] { return proposta(); }))
        return;
    // The order matters: limpaCampos empties the code box too, so the proposal has to be written
    // after it. The selection lets the first key typed replace the proposed code.
    limpaCampos();
    propoe(TxtCodigo, proposta());
    TxtCodigo->selectAll();
}

void FrmPlanoConta::saiCodigo()
{
    // Read before the box is looked at, because it serves twice: as the fresh proposal for an
    // untouched or empty box, and as the upper limit for a typed code that is not in the chart.
    const QString p = proposta();
    // The code proposed, untouched, is worked out again (another workstation may
    // have stored an account under it since), never sought.
    if (propostaIntocada(TxtCodigo) || TxtCodigo->text().isEmpty())
        return propoe(TxtCodigo, p);
    // The typed code takes its four-character form before the search, and the comparison with the
    // proposal below relies on it: text of equal length compares in numeric order.
    escreve(TxtCodigo, formataCodigo(TxtCodigo->text(), 4));
    auto r = buscaConta(ctx().database(), TxtCodigo->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    // A registered code shows its account. An unknown one above the proposal is pulled back to it:
    // with 0015 proposed, 0020 becomes 0015 while an unused 0009 stays. Without a proposal there
    // is no limit and the typed code stays.
    if (r.value)
        MostraDados(*r.value);
    else if (!p.isEmpty() && TxtCodigo->text() > p)
        propoe(TxtCodigo, p);
}

void FrmPlanoConta::saiPai()
{
    // No parent is valid and makes the account a root; its type is then left as chosen.
    if (TxtPai->text().isEmpty())
        return;
    escreve(TxtPai, formataCodigo(TxtPai->text(), 4));
    auto r = buscaConta(ctx().database(), TxtPai->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        recusa(QStringLiteral("Atenção!!! Esta conta não está cadastrada."));
        TxtPai->setFocus();
        return;
    }
    // The account also takes its parent's type, where a value other than C counts as debit. The
    // options come later in the tab order, so the user can still choose the other type.
    LblDescPai->setText(r.value->text(QStringLiteral("Descricao")));
    (r.value->text(QStringLiteral("Tipo")) == u"C" ? OptCredito : OptDebito)->setChecked(true);
}

std::optional<Row> FrmPlanoConta::pesquisa()
{
    // dev is a reference into the shared state. It is emptied first because GravaRegistro leaves
    // the last stored code there, which would pass for a choice when the lookup is closed without
    // one.
    QString &dev = ctx().st.CodPlanoConta;
    dev.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaPlanoConta"));
    // Copied before the clear below, which would otherwise empty the chosen code through the
    // reference.
    const QString codigo = dev;
    dev.clear();
    if (codigo.isEmpty())
        return std::nullopt;
    // The lookup hands back just a code, so the row is read now. An account that has gone since
    // the list was built gives an empty result, like no choice.
    auto r = buscaConta(ctx().database(), codigo);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return std::nullopt;
    }
    return r.value;
}

void FrmPlanoConta::MostraDados(const Row &r)
{
    escreve(TxtCodigo, formataCodigo(r.text(QStringLiteral("Codigo")), 4));
    escreve(TxtDescricao, r.text(QStringLiteral("Descricao")));
    const QString pai = r.text(QStringLiteral("Pai"));
    // A root keeps an empty box: the empty parent has a meaning of its own and is not formatted as
    // a code.
    escreve(TxtPai, pai.isEmpty() ? QString() : formataCodigo(pai, 4));
    // Kept in the same form as the box, so the save can tell a moved account from one that stayed
    // and renumber the family it left.
    paiMostrado = TxtPai->text();
    LblDescPai->clear();
    if (!pai.isEmpty()) {
        // A parent that cannot be read or found just leaves its description blank; the account
        // itself is still shown.
        auto p = buscaConta(ctx().database(), TxtPai->text());
        if (p.ok() && p.value)
            LblDescPai->setText(p.value->text(QStringLiteral("Descricao")));
    }
    (r.text(QStringLiteral("Tipo")) == u"C" ? OptCredito : OptDebito)->setChecked(true);
    LblContabil->setText(r.text(QStringLiteral("Contabil")));
    // From here the account can be altered or deleted but not stored as new, until limpaCampos
    // turns the buttons round again.
    CmdGravar->setEnabled(false);
    CmdAlterar->setEnabled(true);
    CmdExcluir->setEnabled(true);
}

bool FrmPlanoConta::GravaRegistro(bool novo)
{
    // The whole save runs again on Yes; the account is never stored twice, since a
    // failed save left nothing behind.
    for (;;) {
        const Conta c{TxtCodigo->text(), TxtDescricao->text(), TxtPai->text(),
                      OptCredito->isChecked() ? QStringLiteral("C") : QStringLiteral("D")};
        // Fresh on each turn, so a refusal from one attempt is not taken for the reason of the
        // next.
        GravacaoConta g;
        const Resultado r = gravaDoDono(
            ctx(), this,
            [&] {
                // gravaDoDono hands back the Resultado alone; the code and the reason for a
                // refusal come out through g, captured by reference.
                g = gravaConta(ctx().database(), c, novo, paiMostrado);
                return g.resultado;
            },
            {.nome = nomeDoRegistro(QStringLiteral("conta"), TxtCodigo->text(), {}, TxtDescricao->text()),
             .chave = {}});
        // Checked before g is used: on this path the code box and CodPlanoConta are left as they
        // are.
        if (r.jaGravada)
            return true;
        if (r.feito()) {
            // The code comes from the save and not from the box, because gravaConta formats it and
            // runs a new account through the code generator.
            escreve(TxtCodigo, g.codigo);
            ctx().st.CodPlanoConta = g.codigo;
            return true;
        }
        // A refusal concerns the parent and would be the same on a second try, so no retry is
        // offered. The focus left on the parent box is what salva looks at afterwards.
        if (r.desfecho == Desfecho::Recusado) {
            recusa(g.recusa == RecusaConta::PaiCircular
                       ? QStringLiteral("Atenção!!! Uma conta não pode ficar abaixo dela mesma nem de uma das "
                                        "suas contas filhas.")
                       : QStringLiteral("Atenção!!! Esta conta não está cadastrada."));
            TxtPai->setFocus();
            return false;
        }
        if (avisaSemNovaTentativa(ctx(), QStringLiteral("Atenção!!! Ocorreu um problema no salvamento deste registro."),
                                 r.status))
            return false;
        const QString texto = QStringLiteral("Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r") +
            motivoFalha(r.status) + QStringLiteral("\r\rDeseja tentar novamente?");
        // An answer other than Yes gives up, with the fields still as typed.
        if (msg(ctx(), 52, texto) != Resp::Yes)
            return false;
    }
}

void FrmPlanoConta::salva(bool novo)
{
    // The button's state guards the action itself, so a save as new cannot run on a shown account,
    // nor an alteration on an account that was not loaded.
    if (!(novo ? CmdGravar : CmdAlterar)->isEnabled())
        return;
    if (!permite(novo ? ctx().st.PermiteGravar : ctx().st.PermiteAlterar))
        return;
    if (TxtCodigo->text().isEmpty())
        return aviso(novo ? QStringLiteral("O campo do código do conta não deve ficar vazio.")
                          : QStringLiteral("O campo do código da conta não deve ficar vazio."),
                     TxtCodigo);
    if (TxtDescricao->text().isEmpty())
        return aviso(QStringLiteral("O campo de descrição do conta não deve ficar vazio."), TxtDescricao);
    // After a failure the focus goes to the description, unless a refused parent has already drawn
    // it to its own box.
    if (GravaRegistro(novo))
        limpaCamposFoco();
    else if (!TxtPai->hasFocus())
        TxtDescricao->setFocus();
}

void FrmPlanoConta::exclui()
{
    if (!CmdExcluir->isEnabled())
        return;
    if (!permite(ctx().st.PermiteExcluir))
        return;
    if (!confirmaExclusao())
        return limpaCamposFoco();
    // The code may have been erased after the account was shown, and an empty code names no
    // account to delete: in the queries on Pai it would stand for the roots.
    if (TxtCodigo->text().isEmpty()) {
        recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o código e tentar fazer modificações ou "
                              "exclusão no mesmo registro."));
        return limpaCamposFoco();
    }
    // Children that could not be read: said, nothing deleted, the account kept on
    // the screen.
    auto filhos = temFilhos(ctx().database(), TxtCodigo->text());
    if (!filhos.ok())
        return mostraErro(ctx(), filhos.status);
    // An account without children needs no second question, since confirmaExclusao has already
    // asked.
    bool apaga = true;
    // Answering No does not stop here: excluiConta still runs with apaga false, deletes nothing,
    // renumbers the account's family, and the screen is cleared.
    if (filhos.value)
        apaga = msg(ctx(), 308,
                    QStringLiteral("Atenção!!! Esta conta possui filhos que também serão excluídos. Deseja excluir "
                                   "mesmo assim?")) == Resp::Yes;
    const QString codigo = TxtCodigo->text();
    const auto excluir = [&] { return excluiConta(ctx().database(), codigo, apaga); };
    // An earlier deletion whose outcome was not known is settled first: this one
    // found done goes on as deleted now. The account is told apart by its code. Kept,
    // the account's family is only renumbered: nothing to settle.
    const Resultado r = !apaga ? excluir()
                               : gravaDoDono(ctx(), this, excluir,
                                             {.nome = nomeDoRegistro(QStringLiteral("conta"), codigo, {},
                                                                     TxtDescricao->text()),
                                              .chave = formataCodigo(codigo, 4),
                                              .tipo = TipoGravacao::Exclusao});
    // After a failure the screen is cleared too, except when a real deletion was tried and its
    // status says the account must stay in view.
    if (!r.feito()) {
        mostraErro(ctx(), r.status);
        // Not known whether it was deleted, or found not done: the account stays on the screen.
        if (apaga && ficaComoTentada(r.status))
            return;
    }
    limpaCamposFoco();
}

KELMO_FORM(FrmPlanoConta);

} // namespace kelmo
