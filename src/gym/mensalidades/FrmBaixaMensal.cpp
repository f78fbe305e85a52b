// "Baixa de Mensalidade": the settlement or reversal of one fee.
#include "gym/mensalidades/FrmBaixaMensal.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TypeAhead.h"
#include "ui/JanelaDeCima.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace mensalidades;

namespace {

const QString kSemResponsavel = QStringLiteral("Atenção!!! Este responsável não está cadastrado.");
const QString kSemNome = QStringLiteral("Atenção!!! Não existe responsável cadastrado com este nome.");

} // namespace

KELMO_FORM(FrmBaixaMensal);

// Builds the dialog in its settlement state, with nothing loaded: the caller sets `Codigo` only
// after construction, so the fee is read on the first show.
FrmBaixaMensal::FrmBaixaMensal(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmBaixaMensal"), QStringLiteral("Baixa de Mensalidade"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setSizeTwips(7560, 1620);
    setCentreOffset(-210);
    const QFont fixa = fonteFixa();

    // The window that opened the dialog carries the status strip for its hints.
    usaMensagemDe(parent ? parent : janelaParaNova());

    const auto rotulo = [&](const char *nome, const QString &texto, int top) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(fixa);
        place(l, 120, top, 1710, 255);
        return l;
    };
    LblData = rotulo("LblData", QStringLiteral("Data de &Pagamento:"), 210);
    TxtData = new DateBox(ctx, this);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    TxtData->setFont(fixa);
    place(TxtData, 1860, 180, 1260, 315);
    // Makes the label's Alt+P shortcut move the focus to the date box.
    LblData->setBuddy(TxtData);
    CmdData = new QToolButton(this);
    CmdData->setObjectName(QStringLiteral("CmdData"));
    CmdData->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    CmdData->setFocusPolicy(Qt::StrongFocus);
    place(CmdData, 3150, 180, 420, 315);

    LblAutoriza = rotulo("LblAutoriza", QStringLiteral("Responsável......:"), 615);
    TxtAutoriza = new QLineEdit(this);
    TxtAutoriza->setObjectName(QStringLiteral("TxtAutoriza"));
    TxtAutoriza->setFont(fixa);
    // Three places, the same width `formataCodigo` is given wherever this code is written or
    // sought.
    limitaDigitacao(TxtAutoriza, 3);
    place(TxtAutoriza, 1860, 585, 540, 315);
    CmdAutoriza = new QToolButton(this);
    CmdAutoriza->setObjectName(QStringLiteral("CmdAutoriza"));
    CmdAutoriza->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    CmdAutoriza->setFocusPolicy(Qt::StrongFocus);
    place(CmdAutoriza, 2430, 585, 420, 315);
    TxtDescAutoriza = new QLineEdit(this);
    TxtDescAutoriza->setObjectName(QStringLiteral("TxtDescAutoriza"));
    TxtDescAutoriza->setFont(fixa);
    limitaDigitacao(TxtDescAutoriza, 30);
    place(TxtDescAutoriza, 2880, 585, 3060, 315);

    ChkProxima = new QCheckBox(QStringLiteral("Gerar a &mensalidade do próximo mês"), this);
    ChkProxima->setObjectName(QStringLiteral("ChkProxima"));
    // Ticked from the start, even if `MostraMensalidade` later disables it; `ConfirmaOperacao`
    // therefore counts the tick only while the box is enabled.
    ChkProxima->setChecked(true);
    place(ChkProxima, 120, 1050, 4200, 285);

    const auto botao = [&](const char *nome, const QString &texto, int top) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        place(b, 6120, top, 1320, 435);
        return b;
    };
    // Both operation buttons occupy the same place, so only one may be visible at a time.
    // `MostraMensalidade` swaps them once the fee's state is known.
    CmdBaixar = botao("CmdBaixar", QStringLiteral("&Baixar"), 180);
    CmdExtornar = botao("CmdExtornar", QStringLiteral("Ext&ornar"), 180);
    CmdExtornar->hide();
    CmdCancelar = botao("CmdCancelar", QStringLiteral("Cancelar"), 720);

    setTabOrder(TxtData, CmdData);
    setTabOrder(CmdData, TxtAutoriza);
    setTabOrder(TxtAutoriza, CmdAutoriza);
    setTabOrder(CmdAutoriza, TxtDescAutoriza);
    setTabOrder(TxtDescAutoriza, CmdBaixar);
    setTabOrder(CmdBaixar, CmdExtornar);
    setTabOrder(CmdExtornar, CmdCancelar);
    // The check box comes last in the Tab order although it sits above the lower edge of the form;
    // Enter in it leads back to the settlement button.
    setTabOrder(CmdCancelar, ChkProxima);

    corFoco(TxtData);
    corFoco(TxtAutoriza);
    corFoco(TxtDescAutoriza);

    setDica(this, QStringLiteral("Tela de baixa de mensalidade."));
    setDica(TxtData, QStringLiteral("Digite aqui a data de pagamento desta mensalidade."));
    setDica(CmdData, QStringLiteral("Clique aqui para selecionar uma data do calendário."));
    setDica(TxtAutoriza, QStringLiteral("Digite aqui o código do responsável."));
    setDica(TxtDescAutoriza,
            QStringLiteral("Digite aqui o nome do responsável ou pressione <Enter> para consultar."));
    setDica(CmdAutoriza, QStringLiteral("Abre uma tela de consulta de responsáveis cadastrados."));
    setDica(CmdBaixar, QStringLiteral("Baixa esta mensalidade com a data e o responsável informados."));
    setDica(CmdExtornar, QStringLiteral("Extorna o pagamento desta mensalidade."));
    setDica(CmdCancelar, QStringLiteral("Fecha esta tela sem alterar a mensalidade."));

    // Payment date: the dialog's own check completes only a two-digit year.
    TxtData->setValidador([this](QString &t) { return ValidaDataNascimento(this->ctx(), t); },
                          DateBox::Aviso::DoValidador);
    TxtData->setProximo([this] { TxtAutoriza->setFocus(); });
    connect(CmdData, &QToolButton::clicked, this, [this] { TxtData->calendario(); });

    // Authoriser code.
    aoEntrar(TxtAutoriza, [this] { exigeData(TxtAutoriza); });
    // A single character that is not a digit empties the whole code. An empty code also takes the
    // name away, so the two boxes do not name different people.
    aoMudar(TxtAutoriza, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtAutoriza, QString());
        if (t.isEmpty())
            escreve(TxtDescAutoriza, QString());
    });
    aoEnter(TxtAutoriza, [this] { enterAutoriza(); });
    aoSair(TxtAutoriza, [this] { saiAutoriza(); });
    connect(CmdAutoriza, &QToolButton::clicked, this, [this] {
        // The null argument means there is no box to fall back on, so the lookup opens only when a
        // date is present.
        if (!exigeData(nullptr))
            pesquisaAutorizador(false);
    });

    // Authoriser name, completed from the registered names as it is typed.
    aoEntrar(TxtDescAutoriza, [this] { exigeData(TxtDescAutoriza); });
    semBrancoInicial(TxtDescAutoriza);
    completa_ = new TypeAhead(
        TxtDescAutoriza, [this](const QString &t) { return completaAutorizador(this->ctx(), t); },
        TypeAhead::Apagar::Liga);
    // The reverse of the code box's rule: once the name is emptied, the code that belonged to it
    // goes as well.
    completa_->aoEsvaziar = [this] { escreve(TxtAutoriza, QString()); };
    aoEnter(TxtDescAutoriza, [this] { enterNome(); });
    aoSair(TxtDescAutoriza, [this] { saiNome(); });

    aoEnter(ChkProxima, [this] { CmdBaixar->setFocus(); });

    // Both buttons run the same method. What it does is decided by the mode loaded with the fee,
    // not by the button pressed.
    connect(CmdBaixar, &QPushButton::clicked, this, [this] { ConfirmaOperacao(); });
    connect(CmdExtornar, &QPushButton::clicked, this, [this] { ConfirmaOperacao(); });
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Tables that cannot be opened were said: the dialog does not come up.
    if (!abreTabelas(ctx, {QStringLiteral("Mensalidade"), QStringLiteral("Autorizacao")}))
        naoAbre();
    // Starts empty, so a caller who reads it after a cancelled dialog finds no completed
    // operation.
    Retorno.clear();
}

// Loads the fee on the first show only. `mostrada_` is set before the load, so a later show, after
// the window was hidden for instance, neither reads the fee again nor overwrites what was typed.
void FrmBaixaMensal::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (mostrada_)
        return;
    mostrada_ = true;
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        MostraMensalidade();
    }
    // A reversal disables the date box, which then cannot take the focus, so its button gets it
    // instead.
    if (exibida_.modo == Modo::Extorno)
        CmdExtornar->setFocus();
    else
        TxtData->setFocus();
}

// ---------------------------------------------------------------- showing the fee

void FrmBaixaMensal::MostraMensalidade()
{
    // The qualification is needed: inside the class, the bare name would find this member function
    // rather than the namespace's.
    auto r = mensalidades::MostraMensalidade(ctx(), Codigo);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return;
    }
    exibida_ = r.value;
    switch (exibida_.modo) {
    // Nothing is filled in, and the controls stay as the constructor left them, with the
    // settlement button showing.
    case Modo::NaoEncontrada:
        return;
    case Modo::Extorno: {
        escreve(TxtData, exibida_.data);
        escreve(TxtAutoriza, exibida_.responsavel);
        // The stored name as it is, not completed.
        completa_->semCompletar = true;
        escreve(TxtDescAutoriza, exibida_.nome);
        completa_->semCompletar = false;
        // The stored payment is shown but cannot be edited. Disabling the boxes also makes
        // `saiAutoriza` and `saiNome` return at once, so an authoriser who is no longer registered
        // does not stand in the way of a reversal.
        for (QWidget *w : std::initializer_list<QWidget *>{TxtData, CmdData, TxtAutoriza, CmdAutoriza, TxtDescAutoriza,
                                                          ChkProxima})
            w->setEnabled(false);
        CmdBaixar->hide();
        CmdExtornar->show();
        return;
    }
    case Modo::Baixa:
        // Whether next month's fee may be generated comes with the loaded fee; the tick itself is
        // not touched.
        ChkProxima->setEnabled(exibida_.proximaHabilitada);
        CmdBaixar->show();
        CmdExtornar->hide();
        return;
    }
}

// ---------------------------------------------------------------- authoriser

bool FrmBaixaMensal::exigeData(QWidget *box)
{
    if (!TxtData->estaVazio())
        return false;
    // An empty date box that is disabled, as for a paid fee stored without a date, cannot take the
    // focus. A caller that names its box is then allowed to go on, while one that passes null is
    // still stopped.
    if (TxtData->isEnabled())
        TxtData->setFocus();
    else if (box)
        return false;
    return true;
}

// False covers two outcomes that leave the box differently: a failed query keeps the code, so it
// can be tried again, while an unknown code is erased. `devolveFoco` is for callers that run when
// the focus has left, or may have left, the box.
bool FrmBaixaMensal::buscaCodigo(bool devolveFoco)
{
    escreve(TxtAutoriza, formataCodigo(TxtAutoriza->text(), 3));
    auto r = buscaAutorizador(ctx(), TxtAutoriza->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value) {
        msg(ctx(), 16, kSemResponsavel, true);
        escreve(TxtAutoriza, QString());
        if (devolveFoco)
            TxtAutoriza->setFocus();
        return false;
    }
    escreve(TxtDescAutoriza, r.value->text(QStringLiteral("nome")));
    return true;
}

// Enter on an empty code moves on to the name box, the other way to identify the authoriser. With
// a code, the settlement button gets the focus only if the code was found.
void FrmBaixaMensal::enterAutoriza()
{
    if (TxtAutoriza->text().isEmpty())
        return TxtDescAutoriza->setFocus();
    // Passes false because Enter is handled with the focus still in the box.
    if (buscaCodigo(false))
        CmdBaixar->setFocus();
}

void FrmBaixaMensal::saiAutoriza()
{
    // An empty box may be left freely, since `ConfirmaOperacao` asks for the authoriser before
    // settling.
    if (!TxtAutoriza->text().isEmpty() && TxtAutoriza->isEnabled())
        buscaCodigo(true);
}

// Opens the lookup form and brings the chosen authoriser back into both boxes. `doNome` tells who
// asked: from the name box a choice leads straight to the settlement button, while from the lookup
// button an empty, unknown or failed answer puts the focus in the code box.
void FrmBaixaMensal::pesquisaAutorizador(bool doNome)
{
    const Devolvido d = devolve(ctx(), {.formulario = QStringLiteral("PesquisaAutorizador"),
                                        .variavel = &AppState::CodAutorizador,
                                        .busca = [this](const QString &k) {
                                            // The returned code is brought to three places before
                                            // it is sought, as in `buscaCodigo`, and again when it
                                            // is written to the box.
                                            return buscaAutorizador(ctx(), formataCodigo(k, 3));
                                        },
                                        .limpa = Devolucao::Limpa::Sempre,
                                        .aoAchar = [this](const QString &k, const Row &r) {
                                            escreve(TxtAutoriza, formataCodigo(k, 3));
                                            escreve(TxtDescAutoriza, r.text(QStringLiteral("nome")));
                                        },
                                        .focoAchou = doNome ? static_cast<QWidget *>(CmdBaixar) : nullptr,
                                        .focoVazia = doNome ? nullptr : TxtAutoriza,
                                        .focoNaoAchou = doNome ? nullptr : TxtAutoriza,
                                        .focoFalhou = doNome ? nullptr : TxtAutoriza});
    // The callbacks above have already filled the boxes, so the outcome itself is not needed.
    Q_UNUSED(d);
}

// With no name typed, Enter opens the lookup form. With one, it seeks the name, fills in the code
// and goes on to the settlement button; a name not found is erased.
void FrmBaixaMensal::enterNome()
{
    if (TxtDescAutoriza->text().isEmpty())
        return pesquisaAutorizador(true);
    auto r = buscaAutorizadorPorNome(ctx(), TxtDescAutoriza->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, kSemNome);
        escreve(TxtDescAutoriza, QString());
        return;
    }
    // The code box has to be filled too: `ConfirmaOperacao` takes the authoriser from there and
    // does not read the name.
    escreve(TxtAutoriza, formataCodigo(r.value->text(QStringLiteral("codigo")), 3));
    CmdBaixar->setFocus();
}

// Makes the same search as `enterNome`, but on leaving the box: a name not found brings the focus
// back, and one found leaves the focus where the user sent it.
void FrmBaixaMensal::saiNome()
{
    if (TxtDescAutoriza->text().isEmpty() || !TxtDescAutoriza->isEnabled())
        return;
    auto r = buscaAutorizadorPorNome(ctx(), TxtDescAutoriza->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, kSemNome);
        escreve(TxtDescAutoriza, QString());
        TxtDescAutoriza->setFocus();
        return;
    }
    escreve(TxtAutoriza, formataCodigo(r.value->text(QStringLiteral("codigo")), 3));
}

// ---------------------------------------------------------------- confirming

void FrmBaixaMensal::ConfirmaOperacao()
{
    // Every mode but Extorno counts as a settlement, so NaoEncontrada also has to pass the date
    // and authoriser checks.
    const bool baixa = exibida_.modo != Modo::Extorno;
    // A reversal writes no date and no authoriser: a paid fee stored without them
    // is reversed all the same.
    if (baixa) {
        if (TxtData->estaVazio()) {
            msg(ctx(), 64, QStringLiteral("Por favor, informe a data de pagamento."));
            TxtData->setFocus();
            return;
        }
        // A date left partly typed, or that is none, is refused with the box as it
        // is; a code typed but not yet left is checked as leaving its box does.
        if (!exigeDataInteira(ctx(), TxtData))
            return;
        if (TxtAutoriza->text().isEmpty()) {
            msg(ctx(), 64, QStringLiteral("Por favor, informe o responsável pela baixa desta mensalidade."));
            TxtAutoriza->setFocus();
            return;
        }
        // Must run before `op` is filled: it rewrites the code box in its three-place form, and
        // `op.responsavel` is read from that box.
        if (!buscaCodigo(true))
            return;
    }
    Operacao op;
    op.codigo = Codigo;
    op.modo = exibida_.modo;
    op.pagamento = lerData(TxtData->texto());
    op.responsavel = TxtAutoriza->text();
    // Both tests matter, because a disabled box can still be ticked: for a reversal the
    // constructor's tick remains and only the enabling is taken away.
    op.proxima = ChkProxima->isChecked() && ChkProxima->isEnabled();
    // Student and due date come from the fee as it was loaded, since the dialog has no boxes for
    // them.
    op.aluno = exibida_.mensalidade.aluno;
    op.vencimento = exibida_.mensalidade.vencimento;
    bool ok = false;
    {
        BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
        // Runs inside its own block so that the busy cursor is gone before the dialog closes or
        // the focus moves.
        ok = confirmaOperacao(ctx(), op, nullptr, this);
    }
    // An earlier operation found made was said so already, and ends the dialog as
    // one made now does.
    if (ok) {
        // Set before `accept()`, which ends the dialog, so that the result and the accepted answer
        // agree when the caller reads them.
        Retorno = QString::fromLatin1(Finalizado);
        accept();
        return;
    }
    // After a failure the dialog stays open with its contents, ready for another try. On a
    // reversal the date box is disabled and the focus stays where it is.
    if (TxtData->isEnabled())
        TxtData->setFocus();
}

} // namespace kelmo
