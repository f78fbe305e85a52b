// "Geração de Mensalidades": a month's fees generated or deleted, for every active
// member or for one.
#include "gym/mensalidades/FrmGeracaoMensal.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/TableGateway.h"
#include "core/Validacoes.h"
#include "gym/mensalidades/MensalidadeRegras.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

using namespace mensalidades;

namespace {

// Looks a member up by code through the Aluno1 index. The result has three outcomes that callers
// must keep apart: ok() false means the read failed, ok() true with an empty value means no such
// member, and otherwise the row is there. Testing the value alone would report a failed read as an
// unregistered member.
DbResult<std::optional<Row>> porCodigo(AppContext &ctx, const QString &codigo)
{
    return busca(ctx, QStringLiteral("Aluno"), QStringLiteral("Aluno1"), {codigo});
}

const QString kNaoCadastrado = QStringLiteral("Atenção!!! Este aluno não está cadastrado.");

} // namespace

KELMO_FORM(FrmGeracaoMensal);

FrmGeracaoMensal::FrmGeracaoMensal(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmGeracaoMensal"), QStringLiteral("Geração de Mensalidades"))
{
    // Held until the constructor returns, so the busy cursor also covers opening the tables and
    // reading a preset member at the end.
    BusyCursor ocupado(ctx);
    setSizeTwips(6240, 3960);
    setCentreOffset(-210);
    const QFont fixa = fonteFixa();

    GrpAluno = new QGroupBox(this);
    GrpAluno->setObjectName(QStringLiteral("GrpAluno"));
    place(GrpAluno, 120, 60, 6000, 555);
    OptTodos = new QRadioButton(QStringLiteral("Todos os alunos"), GrpAluno);
    OptTodos->setObjectName(QStringLiteral("OptTodos"));
    place(OptTodos, 240, 180, 2400, 285);
    OptSelecionar = new QRadioButton(QStringLiteral("Selecionar aluno"), GrpAluno);
    OptSelecionar->setObjectName(QStringLiteral("OptSelecionar"));
    place(OptSelecionar, 3120, 180, 2400, 285);

    // Labels made here share the fixed-width font of the two text boxes, which keeps the dotted
    // captions the same width. The form is their parent and deletes them.
    const auto rotulo = [&](const char *nome, const QString &texto, int left, int top, int width) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(fixa);
        place(l, left, top, width, 255);
        return l;
    };
    LblAluno = rotulo("LblAluno", QStringLiteral("Aluno.......:"), 240, 780, 1320);
    TxtAluno = new QLineEdit(this);
    TxtAluno->setObjectName(QStringLiteral("TxtAluno"));
    TxtAluno->setFont(fixa);
    // Six characters, the same width codigoAluno pads to; change the two together or a typed code
    // may no longer match the stored ones.
    limitaDigitacao(TxtAluno, 6);
    place(TxtAluno, 1560, 750, 900, 315);
    CmdAluno = new QToolButton(this);
    CmdAluno->setObjectName(QStringLiteral("CmdAluno"));
    CmdAluno->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    CmdAluno->setFocusPolicy(Qt::StrongFocus);
    place(CmdAluno, 2490, 750, 420, 315);
    LblDescAluno = rotulo("LblDescAluno", QString(), 3000, 780, 3120);

    LblMes = rotulo("LblMes", QStringLiteral("Referência..:"), 240, 1200, 1320);
    TxtMes = new MaskedEdit(QStringLiteral("##/####"), this);
    TxtMes->setObjectName(QStringLiteral("TxtMes"));
    TxtMes->setFont(fixa);
    place(TxtMes, 1560, 1170, 900, 315);
    LblDescMes = rotulo("LblDescMes", QString(), 2580, 1200, 3540);

    ChkBloqueados = new QCheckBox(QStringLiteral("Também gerar mensalidades para alunos bloqueados."), this);
    ChkBloqueados->setObjectName(QStringLiteral("ChkBloqueados"));
    place(ChkBloqueados, 240, 1620, 5880, 285);

    LblInstrucoes = new QLabel(QStringLiteral("Selecione um ou todos os alunos e informe o mês de referência das "
                                              "mensalidades. As mensalidades serão geradas apenas para os alunos ativos."),
                               this);
    LblInstrucoes->setObjectName(QStringLiteral("LblInstrucoes"));
    LblInstrucoes->setWordWrap(true);
    place(LblInstrucoes, 240, 2010, 5880, 600);

    setMensagemGeometry(0, 2760, 6240, 255);

    const auto botao = [&](const char *nome, const QString &texto, int left) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        place(b, left, 3180, 1335, 435);
        return b;
    };
    CmdGerar = botao("CmdGerar", QStringLiteral("&Gerar"), 240);
    CmdExcluir = botao("CmdExcluir", QStringLiteral("E&xcluir"), 1695);
    CmdLimpar = botao("CmdLimpar", QStringLiteral("&Limpa"), 3150);
    CmdFechar = botao("CmdFechar", QStringLiteral("Fecha"), 4605);

    // Each call places its second widget right after its first, so the pairs must be made in this
    // order to form one chain from OptTodos to CmdFechar.
    setTabOrder(OptTodos, OptSelecionar);
    setTabOrder(OptSelecionar, TxtAluno);
    setTabOrder(TxtAluno, CmdAluno);
    setTabOrder(CmdAluno, TxtMes);
    setTabOrder(TxtMes, ChkBloqueados);
    setTabOrder(ChkBloqueados, CmdGerar);
    setTabOrder(CmdGerar, CmdExcluir);
    setTabOrder(CmdExcluir, CmdLimpar);
    setTabOrder(CmdLimpar, CmdFechar);

    corFoco(TxtAluno);
    corFoco(TxtMes);

    setDica(CmdGerar, QStringLiteral("Gera as mensalidade referente ao mês informado."));
    setDica(CmdExcluir, QStringLiteral("Exclui as mensalidade referente ao mês informado."));
    setDica(CmdLimpar, QStringLiteral("Limpa os campos da tela."));
    setDica(CmdFechar, QStringLiteral("Fecha a janela atual."));
    setDica(CmdAluno, QStringLiteral("Abre uma tela de consulta de alunos cadastrados."));
    setDica(TxtAluno, QStringLiteral("Digite aqui o código do aluno."));
    setDica(TxtMes, QStringLiteral("Digite aqui o mês de referência das mensalidades a gerar."));

    // Options: the member controls follow the choice.
    connect(OptTodos, &QRadioButton::toggled, this, [this] { opcao(); });
    // The two buttons share a parent and exclude each other, so one change of choice fires toggled
    // on both and opcao runs twice. It only reads the state of OptSelecionar, so the repeat does
    // no harm.
    connect(OptSelecionar, &QRadioButton::toggled, this, [this] { opcao(); });
    aoEnter(OptTodos, [this] { TxtMes->setFocus(); });
    aoEnter(OptSelecionar, [this] { TxtAluno->setFocus(); });

    // Member box: a text that is not a number is emptied; Enter seeks or looks up.
    aoMudar(TxtAluno, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtAluno, QString());
        if (t.isEmpty())
            LblDescAluno->clear();
    });
    aoEnter(TxtAluno, [this] { enterAluno(); });
    aoSair(TxtAluno, [this] { saiAluno(); });
    connect(CmdAluno, &QToolButton::clicked, this, [this] { pesquisaAluno(); });

    // Month box.
    aoMudar(TxtMes, [this](const QString &) {
        if (TxtMes->estaVazio())
            LblDescMes->clear();
    });
    aoTeclar(TxtMes, [this](QKeyEvent *ev) { return teclaMes(ev); });
    aoEnter(TxtMes, [this] {
        // An empty box is filled with the current month before the focus moves, because moving it
        // runs the leaving check, which reads the box.
        if (TxtMes->estaVazio())
            escreve(TxtMes, textoMes(this->ctx().today()));
        CmdGerar->setFocus();
    });
    aoEntrar(TxtMes, [this] { entraMes(); });
    aoSair(TxtMes, [this] { saiMes(); });

    connect(CmdGerar, &QPushButton::clicked, this, [this] { gera(); });
    connect(CmdExcluir, &QPushButton::clicked, this, [this] { exclui(); });
    connect(CmdLimpar, &QPushButton::clicked, this, [this] {
        BusyCursor b(this->ctx());
        LimpaCamposFoco();
    });
    fechaSoComMouse(this, CmdFechar);

    // A constructor cannot refuse to open the screen, so the outcome is kept for showEvent to act
    // on.
    carregou_ = abreTabelas(ctx, {QStringLiteral("Mensalidade"), QStringLiteral("Aluno")});
    LimpaCampos();

    // A member preset by the caller is locked on the screen.
    const QString preset = ctx.st.CodAluno;
    // The code is held in a local copy because ctx.st.CodAluno is emptied below. This block must
    // follow LimpaCampos, which would otherwise choose all members again and enable what is locked
    // here.
    if (carregou_ && !preset.isEmpty()) {
        auto r = porCodigo(ctx, preset);
        if (r.ok() && r.value) {
            OptSelecionar->setChecked(true);
            escreve(TxtAluno, preset);
            LblDescAluno->setText(r.value->text(QStringLiteral("Nome")));
            // Disabling comes after setChecked, since the toggled signal runs opcao, which enables
            // the member controls again. A disabled TxtAluno is also the sign by which saiAluno,
            // entraMes and gera skip their own member checks for a preset.
            for (QWidget *w : std::initializer_list<QWidget *>{OptTodos, OptSelecionar, GrpAluno, LblAluno, TxtAluno,
                                                              CmdAluno, LblDescAluno})
                w->setEnabled(false);
            // Emptied once it has been used, so that the next opening of this form does not take
            // the same member as a preset.
            ctx.st.CodAluno.clear();
        } else if (!r.ok()) {
            mostraErro(ctx, r.status);
        }
    }
}

void FrmGeracaoMensal::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    // The rejection is deferred so that the dialog is not closed from inside its own show event.
    if (!carregou_)
        adia(this, &QDialog::reject);
}

// ---------------------------------------------------------------- clearing

void FrmGeracaoMensal::LimpaCampos()
{
    // Undoes the lock of a preset member; the other controls of the member box are left to opcao.
    for (QWidget *w : std::initializer_list<QWidget *>{OptTodos, OptSelecionar, GrpAluno})
        w->setEnabled(true);
    OptTodos->setChecked(true);
    // Called directly because setChecked emits nothing when OptTodos is already checked, and the
    // member controls must match the choice either way.
    opcao();
    escreve(TxtAluno, QString());
    // The month is read back from its own text, so the description beside the box is worked out
    // from what the box shows. Today's date stands in if that text gives no month.
    const QDate mes = leMes(textoMes(ctx().today())).value_or(ctx().today());
    escreve(TxtMes, textoMes(mes));
    LblDescMes->setText(MesExtenso(mes));
    ChkBloqueados->setChecked(false);
}

void FrmGeracaoMensal::LimpaCamposFoco()
{
    limpaCores();
    LimpaCampos();
    // The focus comes last: after a preset OptTodos is disabled until LimpaCampos enables it, and
    // a disabled widget does not take the focus.
    OptTodos->setFocus();
}

// Switching to all members only disables the box and leaves a typed code in it. Code that uses
// TxtAluno must therefore look at the choice or at isEnabled, not just at whether there is text.
void FrmGeracaoMensal::opcao()
{
    const bool um = OptSelecionar->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{LblAluno, TxtAluno, CmdAluno, LblDescAluno})
        w->setEnabled(um);
}

QString FrmGeracaoMensal::codigoAluno() const
{
    // A typed 42 becomes 000042, the form in which the code is looked up and passed on. Callers
    // make sure the box is not empty first.
    return formataCodigo(TxtAluno->text(), 6);
}

// ---------------------------------------------------------------- member box

void FrmGeracaoMensal::enterAluno()
{
    // Enter on an empty box opens the search instead of reporting an error.
    if (TxtAluno->text().isEmpty())
        return pesquisaAluno();
    escreve(TxtAluno, codigoAluno());
    auto r = porCodigo(ctx(), TxtAluno->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, kNaoCadastrado, true);
        escreve(TxtAluno, QString());
        return;
    }
    // The name is not written here: moving the focus leaves the member box, and saiAluno then
    // looks the code up and fills LblDescAluno.
    TxtMes->setFocus();
}

void FrmGeracaoMensal::saiAluno()
{
    // Leaving an empty box is allowed, so the user can still reach the other controls;
    // ValidaCampos and entraMes ask for the member later. A disabled box is skipped because its
    // text is either unused or a preset already looked up.
    if (TxtAluno->text().isEmpty() || !TxtAluno->isEnabled())
        return;
    escreve(TxtAluno, codigoAluno());
    auto r = porCodigo(ctx(), TxtAluno->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, kNaoCadastrado, true);
        escreve(TxtAluno, QString());
        // The focus has already left by now, so it is brought back; enterAluno needs no such step
        // because it runs with the focus still in the box.
        TxtAluno->setFocus();
        return;
    }
    LblDescAluno->setText(r.value->text(QStringLiteral("Nome")));
}

void FrmGeracaoMensal::pesquisaAluno()
{
    // The search screen hands the chosen code back through AppState::CodAluno, the same field that
    // brings a preset into the constructor. Limpa::Sempre matters for that reason: a code left
    // there would lock the next opening of this form on that member. A code found fills the box
    // and name and moves on to the month; the other outcomes return to the member box.
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaAluno"),
                    .variavel = &AppState::CodAluno,
                    .busca = [this](const QString &k) { return porCodigo(ctx(), k); },
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar = [this](const QString &k, const Row &r) {
                        escreve(TxtAluno, k);
                        LblDescAluno->setText(r.text(QStringLiteral("Nome")));
                    },
                    .focoAchou = TxtMes,
                    .focoVazia = TxtAluno,
                    .focoNaoAchou = TxtAluno,
                    .focoFalhou = TxtAluno});
}

// ---------------------------------------------------------------- month box

void FrmGeracaoMensal::entraMes()
{
    // With one member selected, the month cannot be entered before a code is given: the focus goes
    // back to the member box.
    if (OptSelecionar->isChecked() && TxtAluno->isEnabled() && TxtAluno->text().isEmpty())
        TxtAluno->setFocus();
}

// Returns true when the key has been dealt with here and false to let the box handle it as usual.
bool FrmGeracaoMensal::teclaMes(QKeyEvent *ev)
{
    const int k = ev->key();
    if (k != Qt::Key_PageUp && k != Qt::Key_PageDown)
        return false;
    // Only these three modifiers are looked at. Others, such as the keypad flag Qt sets for Page
    // Up on the numeric pad, do not stop the key from working.
    const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return false;
    // Page Up asks for a step of 1 and Page Down for -1, with Ctrl passed as a separate flag.
    // Without a result the box keeps its text, yet the key still counts as handled.
    if (const auto novo = passoMes(TxtMes->texto(), k == Qt::Key_PageUp ? 1 : -1, mods == Qt::ControlModifier)) {
        escreve(TxtMes, *novo);
        TxtMes->selectAll();
    }
    return true;
}

bool FrmGeracaoMensal::confereMes()
{
    // The namespace is spelled out because the member function saiMes hides the free function of
    // that name inside this class.
    const SaidaMes s = mensalidades::saiMes(TxtMes->texto(), ctx().today());
    if (s.texto != TxtMes->texto())
        escreve(TxtMes, s.texto);
    if (s.recusa != SaidaMes::Recusa::Nenhuma) {
        msg(ctx(), 16, s.mensagem, true);
        TxtMes->setFocus();
        return false;
    }
    // A text can be accepted and still carry no month, in which case the description stays as it
    // is and the answer is true. ValidaCampos therefore tests for an empty box before coming here.
    if (s.mes)
        LblDescMes->setText(MesExtenso(*s.mes));
    return true;
}

void FrmGeracaoMensal::saiMes()
{
    // The result is not needed: confereMes has itself shown any refusal and brought the focus
    // back.
    confereMes();
}

// ---------------------------------------------------------------- generation and deletion

bool FrmGeracaoMensal::ValidaCampos()
{
    // The member is asked for before the month. Once this function returns true, gera and exclui
    // rely on a code being present under OptSelecionar and on a month that leMes can read.
    if (OptSelecionar->isChecked() && TxtAluno->text().isEmpty()) {
        msg(ctx(), 64, QStringLiteral("O campo referente ao aluno não deve ficar vazio."));
        TxtAluno->setFocus();
        return false;
    }
    if (TxtMes->estaVazio()) {
        msg(ctx(), 64, QStringLiteral("O campo referente ao mês de referência não deve ficar vazio."));
        TxtMes->setFocus();
        return false;
    }
    // A month typed but not yet left is checked as leaving the box checks it.
    return confereMes();
}

void FrmGeracaoMensal::gera()
{
    // A single member is checked before anything is asked, unless blocked members are to be
    // included. The isEnabled test leaves out a locked preset, and also a code left in the box
    // after switching back to all members.
    if (!TxtAluno->text().isEmpty() && !ChkBloqueados->isChecked() && TxtAluno->isEnabled()) {
        const ChecagemAluno c = ChecaAluno(ctx(), codigoAluno());
        if (!c.status.ok() || c.recusa) {
            // A refusal brings its own text and is shown first; with none, it was the check itself
            // that failed and its status is shown. Either way nothing is generated.
            if (c.recusa)
                msg(ctx(), 48, *c.recusa);
            else
                mostraErro(ctx(), c.status);
            TxtAluno->setFocus();
            return;
        }
    }
    if (!ValidaCampos())
        return;
    if (msg(ctx(), 36, QStringLiteral("Tem certeza de que deseja gerar as mensalidades?")) != Resp::Yes) {
        TxtMes->setFocus();
        return;
    }
    // Dereferenced without a test because ValidaCampos has just accepted the box and written back
    // the completed text. 03/2024, for example, gives month 3 and year 2024 below.
    const QDate mes = *leMes(TxtMes->texto());
    Gerado g;
    {
        // The inner block ends the busy cursor before the closing message appears.
        BusyCursor ocupado(ctx());
        g = GeraMensalidades(ctx(), {.mes = mes.month(),
                                     .ano = mes.year(),
                                     .aluno = OptSelecionar->isChecked() ? codigoAluno() : QString(),
                                     .bloqueados = ChkBloqueados->isChecked()},
                             this);
        // Overdue blocking is worked out again only when the generation is done, as it depends on
        // the stored fees.
        if (g.resultado.feito())
            BloqueiaInadimplentes(ctx());
    }
    // The fields keep their values, so the same request can be repeated.
    if (!g.resultado.feito()) {
        TxtMes->setFocus();
        return;
    }
    // An earlier generation found stored was said so already.
    if (!g.resultado.jaGravada)
        msg(ctx(), 64, g.quantas > 0 ? QStringLiteral("A geração das mensalidades foi concluída com sucesso.")
                                     : QStringLiteral("Nenhuma mensalidade foi gerada."));
    // Reached also when no fee was generated. Clearing releases a preset member too, so the next
    // run starts on all members.
    LimpaCamposFoco();
}

void FrmGeracaoMensal::exclui()
{
    // Unlike gera, there is no ChecaAluno here and ChkBloqueados is not passed on: ticking it
    // makes no difference to a deletion.
    if (!ValidaCampos())
        return;
    if (msg(ctx(), 36, QStringLiteral("Tem certeza de que deseja EXCLUIR as mensalidades?")) != Resp::Yes) {
        TxtMes->setFocus();
        return;
    }
    const QDate mes = *leMes(TxtMes->texto());
    Resultado r;
    {
        BusyCursor ocupado(ctx());
        // The code goes along only under OptSelecionar, so one left in the disabled box does not
        // narrow a deletion meant for all members.
        r = ExcluiMensalidades(ctx(),
                               {.mes = mes.month(),
                                .ano = mes.year(),
                                .aluno = OptSelecionar->isChecked() ? codigoAluno() : QString()},
                               this);
        // Removing fees can change who is overdue, so the blocking follows a deletion as it does a
        // generation.
        if (r.feito())
            BloqueiaInadimplentes(ctx());
    }
    if (!r.feito()) {
        TxtMes->setFocus();
        return;
    }
    // An earlier deletion found made was said so already.
    if (!r.jaGravada)
        msg(ctx(), 64, QStringLiteral("A exclusão das mensalidades foi concluída com sucesso."));
    LimpaCamposFoco();
}

} // namespace kelmo
