// The entry boxes of the cheque form: the date, the amount, the payee and the note;
// the cheque number; the budget account and the authoriser; the bank, agency,
// account and company.
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "finance/contas/CaixasConta.h"
#include "finance/empresas/EmpresaRegras.h"
#include "finance/emissao/FrmImpChequeA.h"
#include "finance/impcheque/DataValorChequeRegras.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "finance/contabil/CampoPlanoConta.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/MarcadorCadastro.h"
#include "ui/patterns/MaskedEdit.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace emissao;
using namespace impcheque;

namespace {

// The text is taken as it stands, so a box holding nothing but blanks counts as filled.
bool vazio(const QLineEdit *b) { return b->text().isEmpty(); }

// Re-cases the whole text to proper case on every change, the caret kept.
template <class Caixa> void casoProprio(Caixa *box)
{
    // Text already in proper case returns before setText, so the box is rewritten just when the
    // case differs. QLineEdit puts the caret at the end on setText; the position is therefore read
    // first and put back afterwards, or typing in the middle of a name would jump to its end.
    aoMudar(box, [box](const QString &t) {
        const QString p = nomeProprio(t);
        if (p == t)
            return;
        const int caret = box->cursorPosition();
        box->setText(p);
        box->setCursorPosition(caret);
    });
}

} // namespace

// ---------------------------------------------------------------- date, amount, payee, note

void FrmImpChequeA::ligaDataValor()
{
    // The date: after the number; Enter marks the box and moves on.
    exigePreenchido(TxtData, TxtCheque);
    // The flag tells the leave handler whether Enter was pressed. It falls on entry, so an Enter
    // from an earlier visit does not count for this one.
    aoEntrar(TxtData, [this] { enterNaData_ = false; });
    aoTeclar(TxtData, [this](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_F2)
            return false;
        // A reference into the shared state, through which the calendar's date comes back. It is
        // emptied before the modal opens, so that a date left from another use is not taken; if it
        // is still empty afterwards, the box keeps its text.
        QString &data = ctx().st.DataCalendario;
        data.clear();
        ctx().nav().showModal(QStringLiteral("FrmCalen"));
        if (!data.isEmpty())
            TxtData->setTexto(data);
        data.clear();
        return true;
    });
    aoEnter(TxtData, [this] {
        // Set before the focus moves: setFocus takes the focus from this box, and the leave
        // handler below passes the flag to saidaDataCheque. The amount box may be closed, in which
        // case the focus skips to the budget account.
        enterNaData_ = true;
        (TxtValor->isEnabled() ? TxtValor : TxtGrupo)->setFocus();
    });
    aoSair(TxtData, [this] {
        // An empty box may be left, and an accepted date is written back in the form
        // saidaDataCheque gives it. The invalid and past outcomes break out of the switch, so the
        // box is emptied and takes the focus again.
        const SaidaData s = saidaDataCheque(TxtData->texto(), enterNaData_, ctx().today());
        switch (s.desfecho) {
        case SaidaData::Vazia:
            return;
        case SaidaData::Aceita:
            TxtData->setTexto(s.texto);
            return;
        case SaidaData::Invalida:
            msg(ctx(), 16, textoDataInvalida(), true);
            break;
        case SaidaData::Passada:
            msg(ctx(), 64, textoDataPassada());
            break;
        }
        TxtData->setTexto(QString());
        TxtData->setFocus();
    });

    // The amount: after the date; a point typed is a comma; no more than the
    // largest amount written out in words.
    limitaDigitacao(TxtValor, tamanhoCaixaValor());
    exigePreenchido(TxtValor, TxtData, [this] { return TxtData->estaVazio(); });
    aoTeclar(TxtValor, [this](QKeyEvent *ev) {
        // Keys that carry no single character, such as the arrows, and characters teclaValorCheque
        // returns unchanged are left to the box. For a changed one the replacement is inserted
        // here and true is returned, so that the typed character does not go in as well.
        const QString t = ev->text();
        if (t.size() != 1 || teclaValorCheque(t[0]) == t[0])
            return false;
        insereDigitado(TxtValor, QString(teclaValorCheque(t[0])));
        return true;
    });
    // Text that does not read as a number empties the box at once, pasted text included. An amount
    // above the maximum passes here and is refused by formata, on Enter or on leaving.
    aoMudar(TxtValor, [this](const QString &t) {
        if (leValorCheque(t).desfecho == ValorCheque::NaoNumero)
            escreve(TxtValor, QString());
    });
    // Formats the box; false when the amount is refused (the box emptied).
    auto formata = [this] {
        // Empty counts as success and writes nothing; an accepted amount is rewritten in its
        // formatted form. Both refusals share the exit below, but just the amount above the
        // maximum has a message.
        const ValorCheque v = leValorCheque(TxtValor->text());
        switch (v.desfecho) {
        case ValorCheque::Vazio:
            return true;
        case ValorCheque::Aceito:
            escreve(TxtValor, v.texto);
            return true;
        case ValorCheque::Acima:
            msg(ctx(), 48, textoValorAcimaDoMaximo(), true);
            break;
        case ValorCheque::NaoNumero:
            break;
        }
        escreve(TxtValor, QString());
        return false;
    };
    aoEnter(TxtValor, [this, formata] {
        // An empty box gets a formatted zero and the focus goes on to the company, while a zero
        // already in the box holds the focus here, since its text is then "0,00". A zero is still
        // refused by validaCheque, which wants an amount greater than zero.
        if (TxtValor->text().isEmpty()) {
            escreve(TxtValor, formataValorCheque(Money()));
            return TxtEmpresa->setFocus();
        }
        if (formata() && TxtValor->text() != QLatin1String("0,00"))
            TxtEmpresa->setFocus();
    });
    // Leaving by mouse or Tab runs the same check. After a refusal formata has already emptied the
    // box when it gets the focus back; an empty box may be left.
    aoSair(TxtValor, [this, formata] {
        if (!TxtValor->text().isEmpty() && !formata())
            TxtValor->setFocus();
    });
}

// Both boxes depend on the authoriser and not on each other, so the note can be filled in without
// a payee.
void FrmImpChequeA::ligaNomes()
{
    casoProprio(TxtNominal);
    casoProprio(TxtObservacao);
    semBrancoInicial(TxtObservacao);
    exigePreenchido(TxtNominal, TxtAutoriza);
    exigePreenchido(TxtObservacao, TxtAutoriza);
    aoEnter(TxtNominal, [this] { TxtObservacao->setFocus(); });
    aoEnter(TxtObservacao, [this] {
        // carregaCheque disables the button while a stored cheque is shown, and a disabled button
        // cannot take the focus.
        if (CmdGravar->isEnabled())
            CmdGravar->setFocus();
    });
}

// ---------------------------------------------------------------- the cheque number

std::optional<Cheque> FrmImpChequeA::buscaNumero()
{
    // An empty result covers two cases: the number is not stored, or the read failed, which has
    // then been reported here. The callers do not tell them apart. gravaCheque looks the number up
    // again inside its own transaction, so this result does not decide whether a number may be
    // saved.
    auto r = buscaCheque(ctx().database(),
                         {TxtBanco->text(), TxtAgencia->text(), TxtConta->text(), TxtCheque->text()});
    if (!r.ok()) {
        mostraFalhaLeitura(ctx(), r.status);
        return std::nullopt;
    }
    if (!r.value)
        return std::nullopt;
    return chequeDe(*r.value);
}

// Sets the buttons for a number with no stored cheque: it can be saved, but there is nothing to
// delete or print. carregaCheque sets the reverse.
void FrmImpChequeA::estadoNovo()
{
    CmdGravar->setEnabled(true);
    CmdExcluir->setEnabled(false);
    CmdImprimir->setEnabled(false);
    CmdLimpar->setEnabled(true);
}

// Fills the form from a stored cheque and closes it to editing: the detail boxes and the save are
// disabled, leaving delete, print and clear. abreDetalhe opens the boxes again when a new number
// follows.
void FrmImpChequeA::carregaCheque(const Cheque &c)
{
    TxtData->setTexto(c.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    LblProcessamento->setText(c.processamento.toString(QStringLiteral("dd/MM/yyyy")));
    escreve(TxtValor, formataValorCheque(c.valor));
    escreve(TxtEmpresa, formataCodigo(c.empresa, 3));
    LblDescEmpresa->setText(c.descempresa);
    escreve(TxtGrupo, formataCodigo(c.grupo, 4));
    LblDescGrupo->setText(c.descgrupo);
    escreve(TxtAutoriza, formataCodigo(c.autoriza, 3));
    LblDescAutoriza->setText(c.descautoriza);
    escreve(TxtNominal, c.nominal);
    escreve(TxtObservacao, c.observacao);
    habilitaDetalhe(false);
    CmdGravar->setEnabled(false);
    CmdExcluir->setEnabled(true);
    CmdImprimir->setEnabled(true);
    CmdLimpar->setEnabled(true);
}

void FrmImpChequeA::ligaNumero()
{
    semBrancoInicial(TxtCheque);
    aoClicar(TxtCheque, [this] { escreve(TxtCheque, QString()); });
    aoEntrar(TxtCheque, [this] { entraNumero(); });
    aoEnter(TxtCheque, [this] { enterNumero(); });
    aoSair(TxtCheque, [this] { saiNumero(); });
}

// Clears what belonged to the last cheque and sets the buttons for a new one. Whether the form
// then opens its boxes or shows a stored cheque is decided later, by enterNumero or saiNumero,
// once a number has been typed.
void FrmImpChequeA::entraNumero()
{
    // Acts while the box still holds the focus; otherwise it would clear a form the user has
    // already moved on from.
    if (!TxtCheque->hasFocus())
        return;
    if (TxtConta->text().trimmed().isEmpty())
        return TxtConta->setFocus();
    // A "yes" with no title chosen has nothing to settle and falls back to "no". This has to come
    // before `sim` is read below, as `sim` decides which boxes are kept.
    if (OptSim->isChecked() && QtdSelecionadas == 0) {
        OptNao->setChecked(true);
        mostraSelecao(false);
    }
    TxtData->setTexto(QString());
    hoje();
    const bool sim = OptSim->isChecked();
    // With titles chosen, the amount, the budget account and the payee keep their contents. The
    // company, the authoriser and the note are emptied either way.
    if (!sim)
        escreve(TxtValor, QString());
    for (QLineEdit *b : {TxtEmpresa, TxtAutoriza})
        escreve(b, QString());
    escreve(TxtObservacao, QString());
    LblDescEmpresa->clear();
    LblDescAutoriza->clear();
    // Emptied even when the budget account stays in its box. A cheque that reaches gravaCheque
    // without a type has it looked up there from the account's code.
    TipoGrupo.clear();
    if (!sim) {
        escreve(TxtGrupo, QString());
        LblDescGrupo->clear();
        escreve(TxtNominal, QString());
    }
    estadoNovo();
}

// Enter leads three ways: a stored number is shown, a new one opens the boxes and goes on to the
// date, and an empty box opens the search.
void FrmImpChequeA::enterNumero()
{
    if (!TxtCheque->text().trimmed().isEmpty()) {
        if (const auto c = buscaNumero()) {
            carregaCheque(*c);
            return CmdLimpar->setFocus();
        }
        // A new cheque: its boxes are open again (also after an issued one was
        // shown), but for what the chosen titles fix.
        estadoNovo();
        abreDetalhe();
        return TxtData->setFocus();
    }
    // The search is not opened over an empty table. The status is tested first, so that a failed
    // read is not announced as "no cheques".
    auto ha = haCheques(ctx().database());
    if (!ha.ok()) {
        mostraFalhaLeitura(ctx(), ha.status);
        return;
    }
    if (!ha.value) {
        msg(ctx(), 64, QStringLiteral("Não há nenhum cheque cadastrado."), true);
        return;
    }
    AppState &st = ctx().st;
    // The account is copied out of the boxes before LimpaCamposCheque runs and is put in the
    // shared state afterwards, so the search gets it whatever that call empties.
    const QString banco = codigoBanco(TxtBanco->text()), agencia = TxtAgencia->text().trimmed(),
                  conta = TxtConta->text().trimmed();
    LimpaCamposCheque();
    st.CodBanco = banco;
    st.CodAgencia = agencia;
    st.CodConta = conta;
    // Emptied so that a search closed without a choice comes back as an empty number. These four
    // fields are shared state, which is why they are emptied again after the number has been
    // copied to the box.
    st.NumCheque.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaCheque"));
    escreve(TxtCheque, st.NumCheque.trimmed());
    st.NumCheque.clear();
    st.CodBanco.clear();
    st.CodAgencia.clear();
    st.CodConta.clear();
    if (TxtCheque->text().isEmpty())
        return estadoNovo();
    // The search hands back just a number, so the cheque itself is read here. If it cannot be
    // found, the number is removed from the box instead of being taken for a new cheque.
    if (const auto c = buscaNumero()) {
        carregaCheque(*c);
        return CmdLimpar->setFocus();
    }
    estadoNovo();
    escreve(TxtCheque, QString());
}

void FrmImpChequeA::saiNumero()
{
    // An Enter that moves the focus brings this on too, so the lookup may run twice for one number
    // and has to give the same form both times. The focus is not touched: the user has already
    // chosen where to go.
    if (TxtCheque->text().isEmpty())
        return;
    if (const auto c = buscaNumero())
        return carregaCheque(*c);
    estadoNovo();
    abreDetalhe();
}

// ---------------------------------------------------------------- budget account, authoriser

void FrmImpChequeA::ligaGrupoAutoriza()
{
    // The budget account: digits only, after the company; found on leaving, its
    // description and credit/debit type shown and kept.
    aoTeclar(TxtGrupo, [](QKeyEvent *ev) {
        // Returning true holds the key back. Characters from 32 upwards that are not digits are
        // stopped: "a" (97) is, "7" is not. Control characters such as Backspace (8) and Enter
        // (13) pass, as do keys without text.
        const QString t = ev->text();
        return !t.isEmpty() && t[0].unicode() >= 32 && !t[0].isDigit();
    });
    aoMudar(TxtGrupo, [this](const QString &t) {
        // Pasted text does not go through the key filter above, so it is tested here; a single
        // wrong character empties the whole box.
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtGrupo, QString());
        if (t.isEmpty())
            LblDescGrupo->clear(); // the type stays at the last one found
    });
    exigePreenchido(TxtGrupo, TxtEmpresa);
    auto *campoGrupo = new ForeignCodeField(this, TxtGrupo, campoPlanoConta());
    campoGrupo->descreveEm(LblDescGrupo, QStringLiteral("Descricao"));
    campoGrupo->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem) {
        escreve(TxtGrupo, formataCodigo(TxtGrupo->text(), 4));
        TipoGrupo = r.text(QStringLiteral("Tipo"));
        CmdLimpar->setEnabled(true);
        TxtAutoriza->setFocus();
    };
    campoGrupo->aoRecusar = [this] { escreve(TxtGrupo, QString()); };
    campoGrupo->aoVoltarVazio = [](ForeignCodeField::Origem) {}; // the focus stays
    aoSair(TxtGrupo, [this] {
        if (TxtGrupo->text().isEmpty())
            return;
        escreve(TxtGrupo, formataCodigo(TxtGrupo->text(), 4));
        // The lookup is repeated for a code left without Enter. A failed read keeps the typed
        // code, while a code missing from the chart of accounts is emptied and the focus brought
        // back.
        auto r = contabil::buscaConta(ctx().database(), TxtGrupo->text());
        if (!r.ok()) {
            mostraFalhaLeitura(ctx(), r.status);
            return;
        }
        if (!r.value) {
            msg(ctx(), 16, QStringLiteral("Atenção!!! Esta conta não está cadastrada."));
            escreve(TxtGrupo, QString());
            return TxtGrupo->setFocus();
        }
        LblDescGrupo->setText(r.value->text(QStringLiteral("Descricao")));
        TipoGrupo = r.value->text(QStringLiteral("Tipo"));
        CmdLimpar->setEnabled(true);
    });

    // The authoriser: after the amount ("0,00" will do); a text that is no code
    // empties the box; found on leaving, the focus always goes on to the payee.
    semBrancoInicial(TxtAutoriza);
    aoMudar(TxtAutoriza, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtAutoriza, QString());
        if (t.isEmpty())
            LblDescAutoriza->clear();
    });
    exigePreenchido(TxtAutoriza, TxtValor);
    ForeignCodeSpec autoriza;
    autoriza.tabela = QStringLiteral("Autorizacao");
    autoriza.indice = QStringLiteral("Autorizacao1");
    autoriza.largura = 3;
    autoriza.preencheAntes = true;
    autoriza.pergunta = QStringLiteral("Atenção!!! Este autorizador não está cadastrado. Deseja cadastrá-lo?");
    autoriza.cadastro = QStringLiteral("FrmAutorizadores");
    autoriza.pesquisa = QStringLiteral("PesquisaAutorizador");
    autoriza.devolucao = &AppState::CodAutorizador;
    autoriza.limpaDevolucao = true;
    auto *campoAutoriza = new ForeignCodeField(this, TxtAutoriza, autoriza);
    campoAutoriza->descreveEm(LblDescAutoriza, QStringLiteral("nome"));
    campoAutoriza->antesDaPesquisa = [this] { LblDescAutoriza->clear(); };
    campoAutoriza->aoEncontrar = [this](const Row &, ForeignCodeField::Origem) {
        escreve(TxtAutoriza, formataCodigo(TxtAutoriza->text(), 3));
        CmdLimpar->setEnabled(true);
        TxtNominal->setFocus();
    };
    campoAutoriza->aoRecusar = [this] { escreve(TxtAutoriza, QString()); };
    campoAutoriza->antesDoCadastro = [] {};
    campoAutoriza->aoVoltarVazio = [](ForeignCodeField::Origem) {};
    aoSair(TxtAutoriza, [this] {
        if (TxtAutoriza->text().isEmpty())
            return;
        escreve(TxtAutoriza, formataCodigo(TxtAutoriza->text(), 3));
        // Leaving just reports an unknown authoriser and empties the box; the offer to register
        // one belongs to the field object set up above.
        auto r = busca(ctx(), QStringLiteral("Autorizacao"), QStringLiteral("Autorizacao1"), {TxtAutoriza->text()});
        if (!r.ok()) {
            mostraFalhaLeitura(ctx(), r.status);
            return;
        }
        if (!r.value) {
            msg(ctx(), 16, QStringLiteral("Atenção!!! Este autorizador não está cadastrado. VERIFIQUE!!!"), true);
            escreve(TxtAutoriza, QString());
            return TxtAutoriza->setFocus();
        }
        LblDescAutoriza->setText(r.value->text(QStringLiteral("nome")));
        CmdLimpar->setEnabled(true);
        TxtNominal->setFocus();
    });
}

// Used on entering the bank, the agency and the account: once one of them may change, the details
// entered for the former account no longer apply.
void FrmImpChequeA::resetaDetalhes()
{
    limpaCamposDaConta();
    hoje();
}

void FrmImpChequeA::ligaContaEmpresa()
{
    auto *banco = new MarcadorCadastro(ctx(), QStringLiteral("banco"), TxtBanco);
    auto *conta = new MarcadorCadastro(ctx(), QStringLiteral("conta"), TxtConta);
    // The markers are plain pointers, freed when the form goes. QObject emits destroyed from its
    // own destructor, when the form's members are already gone, so the lambda captures the two
    // local pointers and not `this`.
    connect(this, &QObject::destroyed, [banco, conta] {
        delete banco;
        delete conta;
    });
    marcadorBanco_ = banco;
    marcadorConta_ = conta;

    // Common to the four boxes: no leading blank, an empty box empties its label.
    const std::pair<QLineEdit *, QLabel *> caixas[] = {
        {TxtBanco, LblDescBanco}, {TxtAgencia, LblDescAgencia}, {TxtConta, LblDescConta}, {TxtEmpresa, LblDescEmpresa}};
    for (const auto &[caixa, rotulo] : caixas) {
        semBrancoInicial(caixa);
        // Bank and company must be numeric, and other text empties them. Agency and account are
        // not tested, so letters and dashes stay.
        const bool numerico = caixa == TxtBanco || caixa == TxtEmpresa;
        aoMudar(caixa, [caixa, rotulo, numerico](const QString &t) {
            if (numerico && !t.isEmpty() && !ehNumero(t))
                return escreve(caixa, QString());
            if (t.isEmpty())
                rotulo->clear();
        });
    }
    for (QLineEdit *caixa : {TxtBanco, TxtAgencia, TxtConta})
        aoClicar(caixa, [caixa] { escreve(caixa, QString()); });

    // ---- the bank
    banco->aoVoltar = [this] { entraBanco(); };
    aoEntrar(TxtBanco, [this] {
        if (TxtBanco->hasFocus())
            entraBanco();
    });
    aoEnter(TxtBanco, [this] {
        // With an empty box the search supplies the code. The shared field is emptied as soon as
        // it has been copied, so that entraBanco does not find an old code there.
        if (TxtBanco->text().isEmpty()) {
            AppState &st = ctx().st;
            ctx().nav().showModal(QStringLiteral("PesquisaBanco"));
            escreve(TxtBanco, formataCodigo(st.CodBanco, 3));
            st.CodBanco.clear();
            if (TxtBanco->text().isEmpty())
                return TxtBanco->setFocus();
            if (mostraBanco()) {
                CmdLimpar->setEnabled(true);
                TxtAgencia->setFocus();
            }
            return;
        }
        escreve(TxtBanco, formataCodigo(TxtBanco->text(), 3));
        if (mostraBanco()) {
            CmdLimpar->setEnabled(true);
            return TxtAgencia->setFocus();
        }
        // achouUltimo_ tells that the last read ran, not that it found a row (see mostraEmpresa).
        // After a failed read the typed code stays and no registration is offered.
        if (!achouUltimo_)
            return;
        const bool sim = perguntaPendente(QStringLiteral("Atenção!!! Este banco não está cadastro. Deseja cadastrar?"));
        escreve(TxtBanco, QString());
        LblDescBanco->clear();
        if (!sim)
            return TxtBanco->setFocus();
        // The registration starts without a code. What it registers is picked up in entraBanco,
        // which the marker runs through aoVoltar.
        ctx().st.CodBanco.clear();
        marcadorBanco_->abreCadastro(QStringLiteral("FrmBanco"));
    });
    // Leaving asks nothing: an unknown bank is silently emptied, and a code that could not be
    // looked up stays.
    aoSair(TxtBanco, [this] {
        if (TxtBanco->text().isEmpty())
            return;
        escreve(TxtBanco, formataCodigo(TxtBanco->text(), 3));
        if (mostraBanco())
            CmdLimpar->setEnabled(true);
        else if (achouUltimo_)
            escreve(TxtBanco, QString());
    });

    // ---- the agency
    exigePreenchido(TxtAgencia, TxtBanco);
    // Entering the agency drops the account and its details, as an account belongs to one agency.
    // Without a bank nothing is cleared, since the focus is not meant to stay here.
    aoEntrar(TxtAgencia, [this] {
        if (!TxtAgencia->hasFocus() || vazio(TxtBanco))
            return;
        escreve(TxtConta, QString());
        LblDescConta->clear();
        resetaDetalhes();
    });
    aoEnter(TxtAgencia, [this] {
        AppState &st = ctx().st;
        if (TxtAgencia->text().isEmpty()) {
            // The bank is lent to the search through the shared state just for the call and taken
            // out again right after it.
            st.CodBanco = TxtBanco->text();
            ctx().nav().showModal(QStringLiteral("PesquisaAgencia"));
            st.CodBanco.clear();
            escreve(TxtAgencia, st.CodAgencia);
            if (TxtAgencia->text().isEmpty())
                return TxtAgencia->setFocus();
            if (mostraAgencia())
                TxtConta->setFocus();
            return;
        }
        if (mostraAgencia())
            return TxtConta->setFocus();
        if (!achouUltimo_)
            return;
        const bool sim =
            perguntaPendente(QStringLiteral("Atenção!!! Esta agência não está cadastra. Deseja cadastrar?"));
        escreve(TxtAgencia, QString());
        if (!sim)
            return;
        // The new agency is registered under the bank in the box, and its code is read back in
        // this same handler; the bank and the account come back through their markers instead.
        st.CodAgencia.clear();
        st.CodBanco = TxtBanco->text();
        ctx().nav().showModal(QStringLiteral("FrmAgencia"));
        escreve(TxtAgencia, st.CodAgencia);
        st.CodAgencia.clear();
        if (TxtAgencia->text().isEmpty())
            return TxtAgencia->setFocus();
        if (mostraAgencia())
            TxtConta->setFocus();
    });
    aoSair(TxtAgencia, [this] {
        if (TxtAgencia->text().isEmpty())
            return;
        if (!mostraAgencia() && achouUltimo_)
            escreve(TxtAgencia, QString());
    });

    // ---- the account
    exigePreenchido(TxtConta, TxtAgencia);
    conta->aoVoltar = [this] { entraConta(); };
    aoEntrar(TxtConta, [this] {
        if (TxtConta->hasFocus() && !vazio(TxtAgencia))
            entraConta();
    });
    aoEnter(TxtConta, [this] {
        AppState &st = ctx().st;
        if (TxtConta->text().isEmpty()) {
            LblDescConta->clear();
            st.CodBanco = TxtBanco->text();
            st.CodAgencia = TxtAgencia->text().trimmed();
            st.CodConta.clear();
            ctx().nav().showModal(QStringLiteral("PesquisaConta"));
            escreve(TxtConta, st.CodConta);
            st.CodBanco.clear();
            st.CodAgencia.clear();
            if (TxtConta->text().isEmpty())
                return;
            if (mostraConta())
                OptNao->setFocus();
            else
                escreve(TxtConta, QString());
            return;
        }
        if (mostraConta()) {
            // The account found stays in the shared state, as it does after the search above,
            // where just the bank and the agency are emptied.
            st.CodConta = TxtConta->text();
            return OptNao->setFocus();
        }
        if (!achouUltimo_)
            return;
        const bool sim = perguntaPendente(QStringLiteral("Atenção!!! Esta conta não está cadastra. Deseja cadastrar?"));
        escreve(TxtConta, QString());
        if (!sim)
            return;
        LblDescConta->clear();
        st.CodConta.clear();
        st.CodBanco = TxtBanco->text();
        st.CodAgencia = TxtAgencia->text();
        marcadorConta_->abreCadastro(QStringLiteral("FrmContaCorrente"));
    });
    // A known account sends the focus to the "no" option wherever the user was heading; an unknown
    // one is emptied and the focus returns.
    aoSair(TxtConta, [this] {
        if (TxtConta->text().isEmpty())
            return;
        if (mostraConta())
            return OptNao->setFocus();
        if (!achouUltimo_)
            return;
        escreve(TxtConta, QString());
        LblDescConta->clear();
        TxtConta->setFocus();
    });

    // ---- the company
    exigePreenchido(TxtEmpresa, TxtValor, [this] { return semValor(TxtValor); });
    aoEnter(TxtEmpresa, [this] {
        if (TxtEmpresa->text().isEmpty())
            return pesquisaEmpresa();
        escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
        if (mostraEmpresa()) {
            CmdLimpar->setEnabled(true);
            // The budget account is closed when the chosen titles fix it; the authoriser is then
            // next.
            return (TxtGrupo->isEnabled() ? TxtGrupo : TxtAutoriza)->setFocus();
        }
        if (!achouUltimo_)
            return;
        msg(ctx(), 64, QStringLiteral("Atenção!!! Esta empresa não está cadastrada. Verifique!"), true);
        escreve(TxtEmpresa, QString());
        TxtEmpresa->setFocus();
    });
    aoSair(TxtEmpresa, [this] {
        if (TxtEmpresa->text().isEmpty())
            return;
        escreve(TxtEmpresa, formataCodigo(TxtEmpresa->text(), 3));
        if (mostraEmpresa())
            return CmdLimpar->setEnabled(true);
        if (!achouUltimo_)
            return;
        msg(ctx(), 16, QStringLiteral("Atenção!!! Esta empresa não está cadastrada. VERIFIQUE!!!"), true);
        escreve(TxtEmpresa, QString());
        TxtEmpresa->setFocus();
    });
}

void FrmImpChequeA::entraBanco()
{
    // Holds for one entry. It must return before resetaDetalhes, which would wipe the details just
    // handed over.
    if (paraExterno_) {
        // Handed over by the payables: the boxes stay as filled, the date is next.
        paraExterno_ = false;
        return TxtData->setFocus();
    }
    resetaDetalhes();
    // No code means an ordinary entry rather than a return from registration, and the box is left
    // for typing.
    const auto codigo = marcadorBanco_->toma(&AppState::CodBanco);
    if (!codigo)
        return;
    escreve(TxtBanco, formataCodigo(*codigo, 3));
    if (TxtBanco->text().isEmpty())
        return;
    auto r = bancos::buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok()) {
        mostraFalhaLeitura(ctx(), r.status);
        return;
    }
    if (!r.value)
        return;
    LblDescBanco->setText(r.value->text(QStringLiteral("abreviacao")));
    CmdLimpar->setEnabled(true);
    TxtAgencia->setFocus(); // leaving the box then keeps the bank's full name
}

// Runs on entering the box and on coming back from registration. A newly registered account goes
// straight on to the cheque number, while one typed or searched for goes to the "no" option.
void FrmImpChequeA::entraConta()
{
    resetaDetalhes();
    const auto codigo = contas::tomaConta(ctx(), *marcadorConta_);
    if (!codigo)
        return;
    escreve(TxtConta, *codigo);
    if (TxtConta->text().isEmpty())
        return;
    if (mostraConta())
        TxtCheque->setFocus();
}

bool FrmImpChequeA::mostraEmpresa()
{
    auto r = empresas::buscaEmpresa(ctx(), TxtEmpresa->text());
    // Records whether the read itself worked. A false result with this flag true means "not
    // registered"; with it false, the failure has already been shown and the callers keep the
    // typed code.
    achouUltimo_ = r.ok();
    if (!r.ok())
        mostraFalhaLeitura(ctx(), r.status);
    if (!r.ok() || !r.value)
        return false;
    LblDescEmpresa->setText(r.value->text(QStringLiteral("abreviacao")));
    return true;
}

} // namespace kelmo
