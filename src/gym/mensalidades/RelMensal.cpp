// The fee report forms: by period (RelMensalG, RelMensalB, RelMensalA), by period
// and modality (RelMensalGM, RelMensalBM, RelMensalAM) and the unpaid fees by the
// members' last attendance (RelMensalAF). Each hands the report viewer a title,
// the report file of the database's folder, typed formulas and, where one was
// chosen, a typed selection, and shows the preview.
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "gym/alunos/ListagensAlunoRegras.h"
#include "gym/alunos/LstAlunoComum.h"
#include "gym/mensalidades/RelatoriosMensalidadeRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace mensalidades;

// ---------------------------------------------------------------- by period

// The period forms, and with `porModalidade` the forms by classification: two date
// boxes with their calendar buttons, Vídeo, Limpar and Fecha.
class RelMensalPeriodo : public FormularioRelatorio {
    Q_OBJECT
public:
    RelMensalPeriodo(AppContext &ctx, QWidget *parent, const RelatorioMensal &r);

protected:
    QString mensagemFaltaInicial() const override { return QString::fromUtf8(r_.faltaInicial); }
    QString mensagemFaltaFinal() const override { return QString::fromUtf8(r_.faltaFinal); }
    QString mensagemSemRegistros() const override { return QString::fromUtf8(NenhumaMensalidade); }
    // Answers whether there are fees to report, or the failure of the read that looked for them.
    DbResult<bool> preChecagem(const Periodo &p) override;
    report::PedidoRelatorio pedido(const Periodo &p, report::Saida saida) const override;

private:
    void criaModalidade(int top);

    // A reference, not a copy: the description must live as long as the form, because the
    // messages, the check and the request read it later.
    const RelatorioMensal &r_;
};

RelMensalPeriodo::RelMensalPeriodo(AppContext &ctx, QWidget *parent, const RelatorioMensal &r)
    : FormularioRelatorio(ctx, parent, QString::fromLatin1(r.formulario), QString::fromUtf8(r.legenda)), r_(r)
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    const int largura = 5700;
    // The modality block takes the space above the dates, so they and the buttons move down by
    // 1020 twips and the window grows by as much: 4500 high instead of 3480.
    const int topo = r.porModalidade ? 1800 : 780;
    setSizeTwips(largura, topo + 2700);
    criaTitulo(QString::fromUtf8(r.cabecalho), largura);
    if (r.porModalidade)
        criaModalidade(720);
    criaPeriodo(topo);
    criaBotoes(topo + 1200, false, true, QStringLiteral("Fecha"), 960);
    // Called after the filter, the date boxes and the buttons have been made.
    ordemTab();
    ponteiroPadrao(ctx);
}

// By classification: the check box with the modality's code, not ticked at the start.
void RelMensalPeriodo::criaModalidade(int top)
{
    // Starts from the shared classification filter and replaces only its look, labels and
    // messages; the rest stays as filtroClassificacao gives it.
    FiltroRelatorio f = filtroClassificacao();
    f.estilo = FiltroRelatorio::Estilo::Marca;
    f.nomeOptSel = QStringLiteral("ChkSelecionar");
    f.optSel = QStringLiteral("Selecionar uma Modalidade");
    f.rotulo = QStringLiteral("Modalidade....:");
    f.naoCadastrado = QString::fromUtf8(r_.naoCadastrada);
    f.falta = QString::fromUtf8(ModalidadeObrigatoria);
    criaFiltro(f, top);
    // The controls come from criaFiltro, so they can be placed only after it. With top at 720 the
    // code box spans 1140 to 1455, clear of the dates that start at 1800.
    place(LblFiltro, 360, top + 450, 1680, 285);
    place(TxtFiltro, 2040, top + 420, 495, 315);
    place(CmdFiltro, 2580, top + 420, 420, 315);
    place(LblDescFiltro, 3060, top + 450, 2520, 285);
}

DbResult<bool> RelMensalPeriodo::preChecagem(const Periodo &p)
{
    // By modality no check of the period: the report itself reads the fees.
    if (r_.porModalidade)
        return {true, DbStatus()};
    // The reach of the search comes from the form's own description, so each period form looks for
    // the fees its report is about.
    return existemMensalidades(ctx(), r_.cobertura, p.inicial, p.final);
}

// The output kind is ignored: the request is the same whatever it is.
report::PedidoRelatorio RelMensalPeriodo::pedido(const Periodo &p, report::Saida) const
{
    report::PedidoRelatorio pedido;
    pedido.titulo = tituloPeriodo(r_, p.textoInicial, p.textoFinal);
    pedido.arquivo = QString::fromLatin1(r_.arquivo);
    // The formulas carry real dates, while the title above takes the texts of the period. Their
    // names have to match those in the report file.
    pedido.formulas = {formulaData(QStringLiteral("DataInicial"), p.inicial),
                       formulaData(QStringLiteral("DataFinal"), p.final)};
    // Without a ticked modality the selection stays unset and no modality is filtered. The typed
    // code passes through codigoClassificacao before it enters the selection.
    if (r_.porModalidade && filtroEscolhido())
        pedido.selecao = selecaoModalidade(alunos::codigoClassificacao(codigoFiltro()));
    return pedido;
}

// The class name does double duty: as text it finds the description, and as a class it registers
// the form. The pointer is dereferenced at once, so relatorioMensal must know each name used
// below.
#define KELMO_REL_MENSAL(Nome)                                                                    \
    class Nome : public RelMensalPeriodo {                                                        \
    public:                                                                                       \
        Nome(AppContext &ctx, QWidget *parent)                                                    \
            : RelMensalPeriodo(ctx, parent, *relatorioMensal(QStringLiteral(#Nome))) {}           \
    };                                                                                            \
    KELMO_FORM(Nome)

KELMO_REL_MENSAL(RelMensalG);
KELMO_REL_MENSAL(RelMensalB);
KELMO_REL_MENSAL(RelMensalA);
KELMO_REL_MENSAL(RelMensalGM);
KELMO_REL_MENSAL(RelMensalBM);
KELMO_REL_MENSAL(RelMensalAM);

// ---------------------------------------------------------------- by attendance

class RelMensalAF : public FormularioRelatorio {
    Q_OBJECT
public:
    RelMensalAF(AppContext &ctx, QWidget *parent);

    QLabel *LblDescricao = nullptr, *LblDias = nullptr;
    QWidget *GrpFiltro = nullptr;
    QRadioButton *OptMinimo = nullptr, *OptMaximo = nullptr;
    QLineEdit *TxtDias = nullptr;
    QToolButton *CmdVideo = nullptr, *CmdLimpar = nullptr, *CmdFechar = nullptr;

    void LimpaCampos() override;

protected:
    void showEvent(QShowEvent *ev) override;

private:
    void saiDias();
    void video();
    // Set at the first showing, so that later ones leave the focus alone.
    bool mostrado_ = false;
};

RelMensalAF::RelMensalAF(AppContext &ctx, QWidget *parent)
    : FormularioRelatorio(ctx, parent, QStringLiteral("RelMensalAF"), QStringLiteral("Relatório de Mensalidades"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    const int largura = 5700;
    setSizeTwips(largura, 3900);
    criaTitulo(QStringLiteral("Por Frequência dos Alunos"), largura);
    LblDescricao = new QLabel(QStringLiteral("Filtrar as mensalidades de alunos com última frequência"), this);
    LblDescricao->setObjectName(QStringLiteral("LblDescricao"));
    LblDescricao->setWordWrap(true);
    place(LblDescricao, 360, 720, 4980, 480);
    // A common parent of their own makes the two radio buttons exclude each other, without any
    // button group. Their positions are relative to it: OptMinimo at 330 stands at 1590 in the
    // form.
    GrpFiltro = new QWidget(this);
    GrpFiltro->setObjectName(QStringLiteral("GrpFiltro"));
    place(GrpFiltro, 360, 1260, 1800, 660);
    OptMaximo = new QRadioButton(QStringLiteral("nos últimos"), GrpFiltro);
    OptMaximo->setObjectName(QStringLiteral("OptMaximo"));
    place(OptMaximo, 0, 0, 1800, 300);
    OptMinimo = new QRadioButton(QStringLiteral("a mais de"), GrpFiltro);
    OptMinimo->setObjectName(QStringLiteral("OptMinimo"));
    place(OptMinimo, 0, 330, 1800, 300);
    TxtDias = new QLineEdit(this);
    TxtDias->setObjectName(QStringLiteral("TxtDias"));
    // Five characters hold the count to 99999 at most.
    limitaDigitacao(TxtDias, 5);
    TxtDias->setAlignment(Qt::AlignRight);
    place(TxtDias, 2280, 1425, 735, 315);
    corFoco(TxtDias);
    LblDias = new QLabel(QStringLiteral("dias"), this);
    LblDias->setObjectName(QStringLiteral("LblDias"));
    place(LblDias, 3120, 1455, 600, 285);

    CmdVideo = criaBotao(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    CmdLimpar = criaBotao(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
    CmdFechar = criaBotao(this, QStringLiteral("CmdFechar"), QStringLiteral("Fecha"), QStyle::SP_DialogCloseButton);
    fileiraDeBotoes({CmdVideo, CmdLimpar, CmdFechar}, 960, 2400);
    encadeiaTab({OptMaximo, OptMinimo, TxtDias, CmdVideo, CmdLimpar, CmdFechar});

    // Enter on either option goes on to the day count, and from there to the Vídeo button, so the
    // form can be filled without the mouse.
    for (QRadioButton *o : {OptMaximo, OptMinimo})
        aoEnter(o, [this] { TxtDias->setFocus(); });
    // Digits and Backspace only; whatever else comes in (a paste) and is not a number empties the box.
    aoTeclar(TxtDias, [](QKeyEvent *ev) {
        // True marks a key to be refused. Backspace and Enter carry control characters, which are
        // not printable, so they pass; a letter or a comma does not.
        const QString t = ev->text();
        return !t.isEmpty() && t[0].isPrint() && !t[0].isDigit();
    });
    aoMudar(TxtDias, [this](const QString &t) {
        // Clearing the box reports a change again, this time with an empty text; the isEmpty test
        // stops it there.
        if (!t.isEmpty() && !ehNumero(t))
            TxtDias->clear();
    });
    aoEnter(TxtDias, [this] { CmdVideo->setFocus(); });
    aoSair(TxtDias, [this] { saiDias(); });
    connect(CmdVideo, &QToolButton::clicked, this, &RelMensalAF::video);
    connect(CmdLimpar, &QToolButton::clicked, this, &RelMensalAF::LimpaCampos);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);

    // The same start values that LimpaCampos restores; change both together. The focus is left to
    // showEvent, since the window is not on screen yet.
    OptMaximo->setChecked(true);
    TxtDias->setText(QStringLiteral("5"));
    ponteiroPadrao(ctx);
}

void RelMensalAF::showEvent(QShowEvent *ev)
{
    FormularioRelatorio::showEvent(ev);
    // A form hidden and shown again keeps the focus where the user left it.
    if (!mostrado_) {
        mostrado_ = true;
        OptMaximo->setFocus();
    }
}

void RelMensalAF::saiDias()
{
    // The result depends on the chosen option as well as on the text. Switching the option
    // afterwards does not run this again by itself; video does so before it reads the count.
    escreve(TxtDias, diasAoSair(TxtDias->text(), OptMinimo->isChecked()));
}

void RelMensalAF::LimpaCampos()
{
    TxtDias->setText(QStringLiteral("5"));
    OptMaximo->setChecked(true);
    OptMaximo->setFocus();
}

void RelMensalAF::video()
{
    AppContext &c = ctx();
    // Tested on the text as typed, ahead of saiDias, so an empty box gets the message and the
    // focus instead of a report.
    if (TxtDias->text().trimmed().isEmpty()) {
        msg(c, 16, QString::fromUtf8(FaltaDias));
        TxtDias->setFocus();
        return;
    }
    // A count typed and not yet left (the button's key pressed from the box).
    saiDias();
    {
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        // Read once and used for both the formula and the selection, so what the report says of
        // the option and the rows it picks cannot disagree.
        const bool aMaisDe = OptMinimo->isChecked();
        const QString dias = TxtDias->text();
        // The days go as text into the formula and as a number into the selection: "30" is passed
        // on as 30. toLongLong yields 0 for a text it cannot read.
        entregaRelatorio(c, {QString::fromUtf8(TituloFrequencia), QString::fromLatin1(ArquivoFrequencia),
                             {formulaDias(dias), formulaFreqTipo(aMaisDe)}, selecaoFrequencia(aMaisDe, dias.toLongLong())});
        // Only after the hand-over, because it puts the count back to 5 and the option back to
        // OptMaximo.
        LimpaCampos();
        // Lets the waiting events, such as the repaint of the reset fields, run while the busy
        // pointer is still up.
        QCoreApplication::processEvents();
    }
    // Outside the block, so the busy pointer has already been released when the normal one is set.
    ponteiroPadrao(c);
}

KELMO_FORM(RelMensalAF);

} // namespace kelmo

#include "RelMensal.moc"
