/*
 * Builds the controls of a report form and runs the report from them: an optional filter on one
 * record, a period of two date boxes and the output buttons. A form calls criaPeriodo, criaFiltro
 * and criaBotoes for the parts it has and ordemTab after them, since ordemTab links only controls
 * that already exist. An output button leads to executa, which checks the filter, then the period,
 * then whether there are records, and hands the request to entregaRelatorio. The calendar and the
 * record search are modal windows that answer through fields of ctx().st (DataCalendario and the
 * one filtro_->variavel points to), so when those fields are emptied matters throughout. Focus
 * handlers enforce the filling order: filter, start date, end date.
 */
#include "ui/patterns/FormularioRelatorio.h"
#include "core/AppContext.h"
#include "core/Atalhos.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/VisRelatorio.h"
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using report::Saida;

void entregaRelatorio(AppContext &ctx, const report::PedidoRelatorio &pedido, Saida saida,
                      const QMap<int, QString> &parametros)
{
    VisRelatorio vis(ctx);
    vis.setTitle(pedido.titulo);
    vis.setFileName(BuscaDiretorioBanco(ctx) + pedido.arquivo);
    vis.setDataFile(ctx.database().name());
    // The position in the list is the formula's index in the viewer, so reordering pedido.formulas
    // changes which formula each text goes to.
    for (int i = 0; i < pedido.formulas.size(); ++i)
        vis.setFormulas(i, pedido.formulas[i]);
    // Three cases: a selection is sent as given; none with enviaSelecao set sends an empty string;
    // none without it makes no call at all.
    if (pedido.selecao)
        vis.setSelectionFormula(pedido.selecao);
    else if (pedido.enviaSelecao)
        vis.setSelectionFormula(QString());
    if (!parametros.isEmpty())
        vis.CR().Parametros = parametros;
    if (saida == Saida::Tela)
        vis.Visualizar();
    else
        vis.Imprimir();
}

// Accepts dd/MM/yyyy, or dd/MM/yy with the last two places of the mask still blank, and writes the
// date back with a four-digit year. On false the caller's text is left untouched, because the work
// is done on a copy.
bool verificaDataLocal(QString &texto)
{
    static const QRegularExpression curta(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
    static const QRegularExpression inteira(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
    QString t = texto;
    // "05/03/24__" ends in two blanks and its first eight characters fit the short pattern, so
    // lerData reads "05/03/24" and t becomes the same date with the full year. If lerData refuses
    // it, t keeps its blanks and fails the next test.
    if (t.endsWith(QStringLiteral("__")) && curta.match(t.left(8)).hasMatch()) {
        const QDate d = lerData(t.left(8));
        if (d.isValid())
            t = d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    // The pattern looks only at digits and slashes: "05/0_/____" stops here, while "99/99/2024"
    // passes and is left to the isValid test below.
    if (!inteira.match(t).hasMatch())
        return false;
    const QDate d = lerData(t);
    if (!d.isValid())
        return false;
    texto = d.toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

FormularioRelatorio::FormularioRelatorio(AppContext &ctx, QWidget *parent, const QString &nome,
                                         const QString &legenda)
    : FormBase(ctx, parent, nome, legenda)
{
}

// The button takes its icon from the parent's style, so parent must not be null. Without a text it
// shows the icon alone, as the calendar and search buttons do.
QToolButton *FormularioRelatorio::criaBotao(QWidget *parent, const QString &nome, const QString &texto,
                                            QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(texto);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setToolButtonStyle(texto.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    // A tool button takes the focus only by Tab by default; with StrongFocus a mouse click takes
    // it too, so the box being left gets its leave check before the command acts on it.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

QLabel *FormularioRelatorio::criaTitulo(const QString &texto, int largura)
{
    LblTitulo = new QLabel(texto, this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont f = LblTitulo->font();
    f.setPointSize(14);
    f.setBold(true);
    LblTitulo->setFont(f);
    LblTitulo->setAlignment(Qt::AlignCenter);
    // largura is the form's width in twips; taking off 240 leaves a margin of 120 twips (8 pixels)
    // on each side.
    place(LblTitulo, 120, 120, largura - 240, 420);
    return LblTitulo;
}

QLabel *FormularioRelatorio::criaRotulo(const QString &nome, const QString &texto, int left, int top, int width)
{
    auto *l = new QLabel(texto, this);
    l->setObjectName(nome);
    l->setFont(QFont(QStringLiteral("Courier New"), 9));
    place(l, left, top, width, 285);
    return l;
}

// ---------------------------------------------------------------- the period

void FormularioRelatorio::criaPeriodo(int top, const QString &rotuloInicial, const QString &rotuloFinal, int xCaixa)
{
    // The labels sit 30 twips below the top of their boxes to line up with the text inside; the
    // end row is 420 twips (28 pixels) below the start row.
    LblDataInicial = criaRotulo(QStringLiteral("LblDataInicial"), rotuloInicial, 360, top + 30, xCaixa - 360);
    LblDataFinal = criaRotulo(QStringLiteral("LblDataFinal"), rotuloFinal, 360, top + 450, xCaixa - 360);
    // encadeado_ is read here, in the loop below and in montaCaixaData, so it must be set before
    // the period is created; a later change would not alter the kind of box.
    const DateBox::Tipo tipo = encadeado_ ? DateBox::Tipo::Nascimento : DateBox::Tipo::Cadastro;
    TxtDataInicial = new DateBox(ctx(), this, tipo);
    TxtDataInicial->setObjectName(QStringLiteral("TxtDataInicial"));
    place(TxtDataInicial, xCaixa, top, 1215, 315);
    TxtDataFinal = new DateBox(ctx(), this, tipo);
    TxtDataFinal->setObjectName(QStringLiteral("TxtDataFinal"));
    place(TxtDataFinal, xCaixa, top + 420, 1215, 315);
    CmdDataInicial = criaBotao(this, QStringLiteral("CmdDataInicial"), QString(), QStyle::SP_FileDialogDetailedView);
    place(CmdDataInicial, xCaixa + 1260, top, 420, 315);
    CmdDataFinal = criaBotao(this, QStringLiteral("CmdDataFinal"), QString(), QStyle::SP_FileDialogDetailedView);
    place(CmdDataFinal, xCaixa + 1260, top + 420, 420, 315);
    for (DateBox *d : {TxtDataInicial, TxtDataFinal}) {
        montaCaixaData(d);
        if (encadeado_)
            d->setAoEntrar(MaskedEdit::AoEntrar::CaretNoInicio);
    }

    // The start waits for the filter; the end for the start.
    aoEntrar(TxtDataInicial, [this] { entraData(TxtDataInicial); });
    aoEntrar(TxtDataFinal, [this] { entraData(TxtDataFinal); });
    connect(CmdDataInicial, &QToolButton::clicked, this, [this] { botaoCalendario(TxtDataInicial); });
    connect(CmdDataFinal, &QToolButton::clicked, this, [this] { botaoCalendario(TxtDataFinal); });
}

// Runs when a date box is entered and sends the focus back to whatever must be filled first. In a
// chained form it also empties the boxes, so that a period is always typed from the start onwards.
void FormularioRelatorio::entraData(DateBox *box)
{
    // The focus may already have gone elsewhere; acting then would pull it back from its new
    // place.
    if (!box->hasFocus())
        return;
    if (box == TxtDataInicial) {
        if (QWidget *antes = faltaAntesDaInicial())
            return antes->setFocus();
    } else if (TxtDataInicial->estaVazio()) {
        return TxtDataInicial->setFocus();
    }
    if (!encadeado_)
        return;
    // The boxes after the one entered start again; a date the calendar handed
    // back stays.
    QString &data = ctx().st.DataCalendario;
    if (box == TxtDataInicial)
        TxtDataFinal->setTexto(QString());
    // A date waiting in DataCalendario spares the box for this one entry. It is cleared just
    // below, so the next entry empties the box again.
    if (data.isEmpty())
        box->setTexto(QString());
    data.clear();
    box->setCursorPosition(0);
}

// Gives a date box its behaviour according to verificacao_, calendario_ and encadeado_.
// setVerificacao runs it again on existing boxes, so it should hold only settings that can be
// repeated, not new connections.
void FormularioRelatorio::montaCaixaData(DateBox *box)
{
    box->setFont(QFont(QStringLiteral("Courier New"), 9));
    // Ten characters cover dd/MM/yyyy. A chained box gets no selection, just the caret, since
    // entering it normally empties it.
    corFoco(box, 0, encadeado_ ? 0 : 10);
    box->setProximo([this, box] { segueDaData(box); });
    // Must agree with teclaFormulario, which leaves F2 alone in the DaCaixa mode: either the box
    // or the form handles the key.
    box->setF2DoFormulario(calendario_ != Calendario::DaCaixa);
    // verificaDataLocal shows no message of its own, so the warning is left to the box; ValidaData
    // gets the context and is registered as giving its own.
    if (verificacao_ == Verificacao::Local)
        box->setValidador([](QString &t) { return verificaDataLocal(t); }, DateBox::Aviso::DaCaixa);
    else
        box->setValidador([this](QString &t) { return ValidaData(ctx(), t); }, DateBox::Aviso::DoValidador);
}

// Works before or after criaPeriodo: boxes not yet made are skipped and pick up verificacao_ when
// they are created.
void FormularioRelatorio::setVerificacao(Verificacao v)
{
    verificacao_ = v;
    for (DateBox *d : {TxtDataInicial, TxtDataFinal})
        if (d)
            montaCaixaData(d);
}

void FormularioRelatorio::setCalendario(Calendario c)
{
    calendario_ = c;
    for (DateBox *d : {TxtDataInicial, TxtDataFinal})
        if (d)
            d->setF2DoFormulario(c != Calendario::DaCaixa);
}

// The flag is needed in two places: FormBase uses its copy for the shared function keys, while
// teclaFormulario, which runs before that handling, tests teclasComShift_ for F2 in a date box.
void FormularioRelatorio::setTeclasComShift(bool sim)
{
    teclasComShift_ = sim;
    setPassKeysWithModifiers(sim);
}

// Call it after criaPeriodo, because the boxes are used without a null test. The handlers also
// focus CmdVideo, which must exist by the time the key is pressed.
void FormularioRelatorio::setCtrlEnterMes(bool sim)
{
    if (!sim) {
        // Ctrl+Enter does nothing in these boxes.
        TxtDataInicial->setCtrlEnter([] {});
        TxtDataFinal->setCtrlEnter([] {});
        return;
    }
    TxtDataInicial->setCtrlEnter([this] {
        escreve(TxtDataInicial, PrimeiroDiaMes(ctx().today()).toString(QStringLiteral("dd/MM/yyyy")));
        TxtDataFinal->setFocus();
    });
    TxtDataFinal->setCtrlEnter([this] {
        // The end is worked out from the month in the start box, not from today: with 10/02/2023
        // as the start, UltimoDiaMes is given that date. With no readable start the key does
        // nothing.
        const QDate inicio = lerData(TxtDataInicial->texto());
        if (!inicio.isValid())
            return;
        escreve(TxtDataFinal, UltimoDiaMes(inicio).toString(QStringLiteral("dd/MM/yyyy")));
        CmdVideo->setFocus();
    });
}

void FormularioRelatorio::segueDaData(DateBox *box)
{
    if (box == TxtDataInicial)
        TxtDataFinal->setFocus();
    else if (QWidget *w = depoisDoPeriodo())
        w->setFocus();
}

QWidget *FormularioRelatorio::depoisDoPeriodo() const
{
    return CmdVideo;
}

// Gives the control that must be filled before the start date, or null when the way is free. The
// filter test is the same as in verificaFiltro but without a message; the form's own
// antesDaInicial_ is asked only when the filter does not hold things up.
QWidget *FormularioRelatorio::faltaAntesDaInicial() const
{
    if (filtro_ && filtro_->exigido && filtroEscolhido() && codigoFiltro().isEmpty())
        return TxtFiltro;
    return antesDaInicial_ ? antesDaInicial_() : nullptr;
}

// A date the calendar handed back goes into the box, and the focus moves on.
void FormularioRelatorio::recebeCalendario(DateBox *box)
{
    QString &data = ctx().st.DataCalendario;
    if (data.isEmpty())
        return;
    escreve(box, data);
    // Cleared before the focus moves on, because in a chained form entraData reads DataCalendario
    // when the next box is entered and would take a leftover date as a reason not to empty it.
    if (calendario_ == Calendario::EsvaziaDepois)
        data.clear();
    segueDaData(box);
}

// Keeps the same filling order as entraData, since the button can be pressed without entering the
// box. Then either the box opens its own calendar, or the form shows FrmCalen and collects the
// answer from DataCalendario.
void FormularioRelatorio::botaoCalendario(DateBox *box)
{
    if (box == TxtDataInicial) {
        if (QWidget *antes = faltaAntesDaInicial())
            return antes->setFocus();
    } else if (TxtDataInicial->estaVazio()) {
        return TxtDataInicial->setFocus();
    }
    if (calendario_ == Calendario::DaCaixa) {
        if (!encadeado_) // entering a chained box would empty it
            box->setFocus();
        box->calendario();
        return;
    }
    // In this mode an old date is dropped first, so that closing the calendar without a choice
    // reads as empty below and just returns the focus to the box.
    if (calendario_ == Calendario::EsvaziaAntes)
        ctx().st.DataCalendario.clear();
    ctx().nav().showModal(QStringLiteral("FrmCalen"));
    if (ctx().st.DataCalendario.isEmpty())
        return box->setFocus();
    recebeCalendario(box);
}

// Takes F2 for the two date boxes ahead of the shared key handling. Returning true keeps FormBase
// from passing the same key to ExecutaAtalho a second time; every other key or control gets false
// and goes the usual way.
bool FormularioRelatorio::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed || ev->key() != Qt::Key_F2 || ev->isAutoRepeat() || calendario_ == Calendario::DaCaixa)
        return false;
    auto *box = qobject_cast<DateBox *>(QApplication::focusWidget());
    if (!box || (box != TxtDataInicial && box != TxtDataFinal))
        return false;
    // The form's function keys first (the calendar), then the box takes its date.
    const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier || teclasComShift_) {
        // The shortcut can open a window and run events, during which this form may be closed or
        // destroyed. The guarded pointer and the visibility test must come before any further use
        // of the box or of members.
        QPointer<DateBox> vivo(box);
        ExecutaAtalho(ctx(), QString::number(Tecla::F2));
        if (!vivo || !isVisible())
            return true;
    }
    // Also reached with Shift, Ctrl or Alt held when teclasComShift_ is off: no shortcut runs
    // then, but a date already in DataCalendario is still taken.
    recebeCalendario(box);
    return true;
}

// ---------------------------------------------------------------- the filter

void FormularioRelatorio::criaFiltro(const FiltroRelatorio &f, int top)
{
    // The copy kept here drives all the later filter methods. The style decides the controls:
    // Obrigatorio has no option, Marca one check box, the others two radio buttons. Habilita and
    // Marca enable or disable the code box; the remaining style shows or hides it.
    filtro_ = f;
    const bool habilita = f.estilo == FiltroRelatorio::Estilo::Habilita;
    const bool obrigatorio = f.estilo == FiltroRelatorio::Estilo::Obrigatorio;
    const bool marca = f.estilo == FiltroRelatorio::Estilo::Marca;
    QWidget *dono = this;
    int y = top;
    // Radio buttons exclude each other among the children of one parent, so this container keeps
    // the pair apart from other radio buttons of the form. Inside it positions count from its own
    // top, hence y = 0.
    if (habilita) {
        GrpFiltro = new QWidget(this);
        GrpFiltro->setObjectName(QStringLiteral("GrpGrupo"));
        place(GrpFiltro, 360, top, 4800, 330);
        dono = GrpFiltro;
        y = 0;
    }
    if (marca) {
        ChkSelecionar = new QCheckBox(f.optSel, this);
        ChkSelecionar->setObjectName(f.nomeOptSel);
        place(ChkSelecionar, 360, top, 3600, 300);
    } else if (!obrigatorio) {
        OptTudo = new QRadioButton(f.optTudo, dono);
        OptTudo->setObjectName(f.nomeOptTudo);
        OptSel = new QRadioButton(f.optSel, dono);
        OptSel->setObjectName(f.nomeOptSel);
        if (habilita) {
            place(OptTudo, 0, y, 2280, 300);
            place(OptSel, 2400, y, 2280, 300);
        } else {
            place(OptTudo, 360, y, 2640, 300);
            place(OptSel, 3120, y, 2640, 300);
        }
    }
    LblFiltro = criaRotulo(QStringLiteral("Lbl") + f.nome, f.rotulo, 360, top + 480, 1680);
    TxtFiltro = new QLineEdit(this);
    TxtFiltro->setObjectName(QStringLiteral("Txt") + f.nome);
    TxtFiltro->setFont(QFont(QStringLiteral("Courier New"), 9));
    limitaDigitacao(TxtFiltro, f.largura);
    // Each character gets 135 twips (9 pixels) plus 120 for the frame: a largura of 6 gives 930
    // twips, or 62 pixels. The search button and the description repeat this sum to stay to the
    // right of the box.
    place(TxtFiltro, 2040, top + 450, 135 * f.largura + 120, 315);
    corFoco(TxtFiltro);
    CmdFiltro = criaBotao(this, QStringLiteral("Cmd") + f.nome, QString(), QStyle::SP_FileDialogContentsView);
    place(CmdFiltro, 2100 + 135 * f.largura + 120, top + 450, 420, 315);
    LblDescFiltro = criaRotulo(QStringLiteral("LblDesc") + f.nome, QString(), 2640 + 135 * f.largura + 120,
                               top + 480, 2760);

    // f.numerico matters only for the style that shows and hides the box; the three others take
    // numbers whatever it says.
    const bool numerico = habilita || obrigatorio || marca || f.numerico;
    if (!numerico)
        maiusculasAoDigitar(TxtFiltro);
    // Text that ehNumero refuses empties the whole box, not just the last character. An empty box
    // also loses its description, so a name never stands beside no code.
    aoMudar(TxtFiltro, [this, numerico](const QString &t) {
        if (t.isEmpty())
            LblDescFiltro->clear();
        else if (numerico && !ehNumero(t))
            TxtFiltro->clear();
    });
    // Choosing a record starts a new period.
    if (!habilita)
        aoEntrar(TxtFiltro, [this] {
            if (TxtFiltro->hasFocus())
                esvaziaPeriodo();
        });
    aoEnter(TxtFiltro, [this] { enterFiltro(); });
    aoSair(TxtFiltro, [this] { saiFiltro(); });
    connect(CmdFiltro, &QToolButton::clicked, this, [this] { pesquisaFiltro(true); });
    if (obrigatorio) {
        // Clicking the mandatory box starts the choice over. This style has no option to connect,
        // so the setup ends here.
        aoClicar(TxtFiltro, [this] {
            TxtFiltro->clear();
            LblDescFiltro->clear();
        });
        return;
    }
    if (marca) {
        // toggled also fires when the program changes the tick; LimpaCampos relies on this to
        // disable the code box when it unticks.
        connect(ChkSelecionar, &QCheckBox::toggled, this, [this](bool sim) { mostraFiltro(sim); });
        aoEnter(ChkSelecionar, [this] {
            if (TxtFiltro->isEnabled())
                TxtFiltro->setFocus();
            else
                depoisDoFiltro()->setFocus();
        });
        // A new check box is already unticked and emits nothing, so the disabled state has to be
        // set by hand.
        mostraFiltro(false);
        return;
    }

    // An option that takes the focus becomes the chosen one.
    const bool esvazia = f.numerico && !habilita;
    aoEntrar(OptTudo, [this, habilita, esvazia] {
        if (!OptTudo->hasFocus())
            return;
        OptTudo->setChecked(true);
        if (!habilita)
            mostraFiltro(false);
        if (esvazia)
            TxtFiltro->clear();
    });
    aoEntrar(OptSel, [this, habilita, esvazia] {
        if (!OptSel->hasFocus())
            return;
        OptSel->setChecked(true);
        if (!habilita)
            mostraFiltro(true);
        if (esvazia)
            TxtFiltro->clear();
    });
    // toggled covers changes made by the program as well, clicked only those of the user. With
    // clicked, code that sets the option must call mostraFiltro itself, as the focus handlers and
    // LimpaCampos do.
    if (habilita || esvazia)
        connect(OptSel, &QRadioButton::toggled, this, [this](bool sim) { mostraFiltro(sim); });
    else
        connect(OptSel, &QRadioButton::clicked, this, [this] { mostraFiltro(true); });
    for (QRadioButton *o : {OptTudo, OptSel})
        aoEnter(o, [this] {
            if (OptSel->isChecked())
                TxtFiltro->setFocus();
            else
                depoisDoFiltro()->setFocus();
        });

    // The other style starts with neither option checked; the focus that showEvent gives to
    // OptTudo then chooses it.
    if (habilita)
        OptTudo->setChecked(true);
    mostraFiltro(false);
}

bool FormularioRelatorio::filtroEscolhido() const
{
    if (filtro_ && filtro_->estilo == FiltroRelatorio::Estilo::Obrigatorio)
        return true;
    if (ChkSelecionar)
        return ChkSelecionar->isChecked();
    return OptSel && OptSel->isChecked();
}

QString FormularioRelatorio::codigoFiltro() const
{
    return TxtFiltro ? TxtFiltro->text() : QString();
}

// Needs criaFiltro to have run, since filtro_ is read without a test. A mandatory filter is left
// alone because it has no option that could turn it off.
void FormularioRelatorio::mostraFiltro(bool sim)
{
    if (filtro_->estilo == FiltroRelatorio::Estilo::Obrigatorio)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{LblFiltro, TxtFiltro, CmdFiltro, LblDescFiltro}) {
        if (filtro_->estilo == FiltroRelatorio::Estilo::Habilita || filtro_->estilo == FiltroRelatorio::Estilo::Marca)
            w->setEnabled(sim);
        else
            w->setVisible(sim);
    }
}

void FormularioRelatorio::esvaziaPeriodo()
{
    // A form may have no period; the two boxes are created together, so testing one is enough.
    if (!TxtDataInicial)
        return;
    TxtDataInicial->setTexto(QString());
    TxtDataFinal->setTexto(QString());
}

QWidget *FormularioRelatorio::depoisDoFiltro() const
{
    return TxtDataInicial;
}

// Looks a code up and writes its description beside the box. A read error is reported here, so
// callers show a message only for NaoAchou and leave the box as it is on Erro.
FormularioRelatorio::Busca FormularioRelatorio::procuraFiltro(const QString &codigo)
{
    const FiltroRelatorio &f = *filtro_;
    // Table and column names cannot be bound as parameters and are put into the statement, so they
    // must come from the form's own definition; the typed code goes in through the placeholder.
    auto r = ctx().database().selectOne(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(f.descricao, f.tabela, f.chave), {Value(codigo)});
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return Busca::Erro;
    }
    if (!r.value)
        return Busca::NaoAchou;
    LblDescFiltro->setText(r.value->text(f.descricao));
    return Busca::Achou;
}

// Enter in the code box: empty opens the search, otherwise the code is formatted to the filter's
// width and looked up. Found moves on, not found empties the box and stays, and a read error keeps
// both code and focus.
void FormularioRelatorio::enterFiltro()
{
    if (TxtFiltro->text().isEmpty())
        return pesquisaFiltro(false);
    const QString codigo = formataCodigo(TxtFiltro->text(), filtro_->largura);
    escreve(TxtFiltro, codigo);
    const Busca b = procuraFiltro(codigo);
    if (b == Busca::Achou) {
        depoisDoFiltro()->setFocus();
    } else if (b == Busca::NaoAchou) {
        msg(ctx(), 16, filtro_->naoCadastradoEnter.isEmpty() ? filtro_->naoCadastrado : filtro_->naoCadastradoEnter,
            filtro_->bipeNaoCadastrado);
        TxtFiltro->clear();
        TxtFiltro->setFocus();
    }
}

void FormularioRelatorio::saiFiltro()
{
    if (filtro_->estilo == FiltroRelatorio::Estilo::Obrigatorio) {
        // The padded code, or nothing, is handed back.
        saiFiltroComum();
        // Written after the common check because that check may empty the box; a code not found is
        // thus not handed back.
        ctx().st.*(filtro_->variavel) = formataCodigo(TxtFiltro->text(), filtro_->largura);
        return;
    }
    saiFiltroComum();
}

void FormularioRelatorio::saiFiltroComum()
{
    if (TxtFiltro->text().isEmpty() || !TxtFiltro->isVisible())
        return;
    // A disabled box is normally not checked. Marca can ask for it with verificaDesabilitado, so
    // that a code left behind when the tick is removed is still looked up.
    if (!TxtFiltro->isEnabled()
        && (filtro_->estilo != FiltroRelatorio::Estilo::Marca || !filtro_->verificaDesabilitado))
        return;
    const QString codigo = formataCodigo(TxtFiltro->text(), filtro_->largura);
    escreve(TxtFiltro, codigo);
    if (procuraFiltro(codigo) == Busca::NaoAchou) {
        msg(ctx(), 16, filtro_->naoCadastrado, filtro_->bipeNaoCadastrado);
        TxtFiltro->clear();
        TxtFiltro->setFocus();
    }
}

// doBotao tells the search button from Enter in an empty box. The button starts a new choice,
// emptying the period except for Marca, and puts the focus in the box when nothing comes of it.
void FormularioRelatorio::pesquisaFiltro(bool doBotao)
{
    const bool obrigatorio = filtro_->estilo == FiltroRelatorio::Estilo::Obrigatorio;
    if (doBotao && filtro_->estilo != FiltroRelatorio::Estilo::Marca) {
        if (obrigatorio)
            TxtFiltro->clear();
        esvaziaPeriodo();
    }
    AppContext &c = ctx();
    // A reference to the field the search window fills. It is emptied first, so that a window
    // closed without a choice leaves it empty, and copied out before esvaziaVariavelDepois can
    // clear it.
    QString &var = c.st.*(filtro_->variavel);
    var.clear();
    c.nav().showModal(filtro_->pesquisa);
    const QString codigo = var;
    if (filtro_->esvaziaVariavelDepois)
        var.clear();
    if (obrigatorio) {
        // The hand-back goes into the box as it comes; one not stored stays there.
        escreve(TxtFiltro, codigo);
        // Only the search opened by Enter formats the code; from the button it is looked up
        // exactly as handed back.
        if (!codigo.isEmpty() && !doBotao)
            escreve(TxtFiltro, formataCodigo(codigo, filtro_->largura));
        if (!TxtFiltro->text().isEmpty() && procuraFiltro(TxtFiltro->text()) == Busca::Achou)
            depoisDoFiltro()->setFocus();
        else if (doBotao)
            TxtFiltro->setFocus();
        return;
    }
    if (codigo.isEmpty()) {
        if (doBotao)
            TxtFiltro->setFocus();
        return;
    }
    // The lookup comes before the code is written, so an unknown code never enters the box. The
    // description it sets survives the writing, as the change handler clears it only when the box
    // becomes empty.
    if (procuraFiltro(codigo) == Busca::Achou) {
        escreve(TxtFiltro, codigo);
        depoisDoFiltro()->setFocus();
    } else {
        TxtFiltro->setFocus();
    }
}

// ---------------------------------------------------------------- the commands

void FormularioRelatorio::criaBotoes(int top, bool impressora, bool limpar, const QString &fecha, int left)
{
    int x = left;
    // Each button is 1095 twips wide and the next starts 1215 further on, a gap of 120. x advances
    // only for buttons actually made, so leaving one out leaves no hole.
    const auto poe = [&](QToolButton *b) {
        place(b, x, top, 1095, 855);
        x += 1215;
    };
    CmdVideo = criaBotao(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    poe(CmdVideo);
    connect(CmdVideo, &QToolButton::clicked, this, [this] { executa(Saida::Tela); });
    if (impressora) {
        CmdImpressora = criaBotao(this, QStringLiteral("CmdImpressora"), QStringLiteral("&Impressora"),
                                  QStyle::SP_DialogSaveButton);
        poe(CmdImpressora);
        connect(CmdImpressora, &QToolButton::clicked, this, [this] { executa(Saida::Impressora); });
    }
    if (limpar) {
        CmdLimpar = criaBotao(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
        poe(CmdLimpar);
        connect(CmdLimpar, &QToolButton::clicked, this, [this] { LimpaCampos(); });
    }
    CmdFechar = criaBotao(this, QStringLiteral("CmdFechar"), fecha, QStyle::SP_DialogCloseButton);
    poe(CmdFechar);
    // A caption with an access key gives a button that closes on any click, keyboard included.
    // Without one it closes only by mouse, and a keyboard click does nothing.
    if (fecha.contains(u'&'))
        connect(CmdFechar, &QToolButton::clicked, this, &QWidget::close); // a click, Enter, Space or its key
    else
        fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);
}

// Links the controls as: antes, filter, period, depois, commands. Null entries are skipped, so one
// list serves every combination of parts.
void FormularioRelatorio::ordemTab(const QList<QWidget *> &antes, const QList<QWidget *> &depois)
{
    QList<QWidget *> ordem = antes;
    ordem << OptTudo << OptSel << ChkSelecionar << TxtFiltro << CmdFiltro << TxtDataInicial << CmdDataInicial << TxtDataFinal
          << CmdDataFinal;
    ordem << depois;
    ordem << CmdVideo << CmdImpressora << CmdLimpar << CmdFechar;
    QWidget *anterior = nullptr;
    for (QWidget *w : std::as_const(ordem)) {
        if (!w)
            continue;
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

QWidget *FormularioRelatorio::primeiroControle() const
{
    if (OptTudo)
        return OptTudo;
    if (ChkSelecionar)
        return ChkSelecionar;
    if (TxtFiltro)
        return TxtFiltro;
    return TxtDataInicial;
}

void FormularioRelatorio::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    // Only the first show sets the focus; a form hidden and shown again keeps the control it was
    // on.
    if (!mostrado_) {
        mostrado_ = true;
        if (QWidget *w = primeiroControle())
            w->setFocus();
    }
}

void FormularioRelatorio::LimpaCampos()
{
    // The code is emptied before the focus moves, so the leave check of the box finds nothing to
    // look up.
    if (TxtFiltro)
        TxtFiltro->clear();
    esvaziaPeriodo();
    if (OptTudo) {
        // Checking the option does not always reach mostraFiltro, because one style listens only
        // to clicks; hence the direct call that follows.
        OptTudo->setChecked(true);
        mostraFiltro(false);
    }
    if (ChkSelecionar)
        ChkSelecionar->setChecked(false);
    if (QWidget *w = primeiroControle())
        w->setFocus();
}

// ---------------------------------------------------------------- the output

QString FormularioRelatorio::mensagemSemRegistros() const
{
    return QStringLiteral("Não existe registros para este intervalo de datas.");
}

QString FormularioRelatorio::mensagemDataFinalMenor() const
{
    return QStringLiteral("A data final não deve ser menor que a data inicial.");
}

// Gives the period, or nothing once the user has been told and the form left ready for correction.
// Empty boxes are tested first, each with its own message, then the dates themselves, then their
// order.
std::optional<FormularioRelatorio::Periodo> FormularioRelatorio::verificaPeriodo(const QString &faltaInicial,
                                                                                const QString &faltaFinal)
{
    AppContext &c = ctx();
    if (TxtDataInicial->estaVazio()) {
        msg(c, 16, faltaInicial);
        TxtDataInicial->setFocus();
        return std::nullopt;
    }
    if (TxtDataFinal->estaVazio()) {
        msg(c, 16, faltaFinal);
        TxtDataFinal->setFocus();
        return std::nullopt;
    }
    // A date typed and not yet checked (the button pressed straight from its box).
    if (!TxtDataInicial->valida() || !TxtDataFinal->valida())
        return std::nullopt;
    // Read only after valida, since a validator may rewrite the text, for example to complete the
    // year.
    Periodo p{lerData(TxtDataInicial->texto()), lerData(TxtDataFinal->texto()), TxtDataInicial->texto(),
              TxtDataFinal->texto()};
    // Equal dates pass and make a period of one day. When the order is wrong only the end is
    // emptied; the start is kept.
    if (p.inicial > p.final) {
        msg(c, 16, mensagemDataFinalMenor());
        TxtDataFinal->setTexto(QString());
        TxtDataFinal->setFocus();
        return std::nullopt;
    }
    return p;
}

bool FormularioRelatorio::verificaFiltro()
{
    if (filtro_ && filtro_->exigido && filtroEscolhido() && codigoFiltro().isEmpty()) {
        msg(ctx(), 16, filtro_->falta);
        TxtFiltro->setFocus();
        return false;
    }
    return true;
}

// Each step can stop the output: missing filter, bad period, failed read, no records, or
// antesDaEntrega refusing. The checks that show messages about the boxes run before the busy
// pointer is set.
void FormularioRelatorio::executa(Saida saida)
{
    AppContext &c = ctx();
    if (!verificaFiltro())
        return;
    const std::optional<Periodo> p = verificaPeriodo(mensagemFaltaInicial(), mensagemFaltaFinal());
    if (!p)
        return;
    {
        bool entregue = false;
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        const DbResult<bool> existe = preChecagem(*p);
        if (!existe.ok()) {
            // Reported; nothing goes to the viewer and the boxes stay as they are.
            ponteiroPadrao(c);
            mostraFalhaLeitura(c, existe.status);
            return;
        }
        // With no records the pointer goes back to normal before the message is shown, and
        // entregue stays false, so the form is cleared below even if limpaAposSaida_ is off.
        if (!existe.value) {
            ponteiroPadrao(c);
            msg(c, 16, mensagemSemRegistros());
        } else if (!antesDaEntrega(*p)) {
            // A refusal here leaves the boxes as they are; leaving the block also ends the busy
            // cursor.
            return;
        } else {
            entregaRelatorio(c, pedido(*p, saida), saida, parametros(*p));
            entregue = true;
        }
        if (!entregue || limpaAposSaida_) {
            LimpaCampos();
            // Lets the repaints and the queued focus handlers of the clearing run while the busy
            // cursor is still in force.
            QCoreApplication::processEvents();
        }
    }
    // Placed after the block so that ocupado has already been destroyed when the default pointer
    // is set.
    ponteiroPadrao(c);
}

} // namespace kelmo
