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
#include "tools/relatorio/VisRelatorio.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace mensalidades;

namespace {

// Sets the viewer as the fee reports do, then shows the preview; returns when it closes.
void visualiza(AppContext &ctx, const QString &titulo, const QString &arquivo, const report::ExprPtr &selecao,
               const QList<report::NamedValue> &formulas)
{
    VisRelatorio vis(ctx);
    vis.setTitle(titulo);
    vis.setFileName(BuscaDiretorioBanco(ctx) + arquivo);
    vis.setDataFile(ctx.database().name());
    if (selecao)
        vis.setSelectionFormula(selecao);
    for (int i = 0; i < formulas.size(); ++i)
        vis.setFormulas(i, formulas[i]);
    vis.Visualizar();
}

QLabel *titulo(QWidget *form, const QString &texto, int largura)
{
    auto *l = new QLabel(texto, form);
    l->setObjectName(QStringLiteral("LblTitulo"));
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(FormBase::tw(120), FormBase::tw(120), FormBase::tw(largura - 240), FormBase::tw(420));
    return l;
}

QLabel *rotulo(QWidget *form, const QString &nome, const QString &texto)
{
    auto *l = new QLabel(texto, form);
    l->setObjectName(nome);
    l->setFont(QFont(QStringLiteral("Courier New"), 9));
    return l;
}

} // namespace

// ---------------------------------------------------------------- by period

// The period forms, and with `porModalidade` the forms by classification: two date
// boxes with their calendar buttons, Vídeo, Limpar and Fecha.
class RelMensalPeriodo : public FormBase {
    Q_OBJECT
public:
    RelMensalPeriodo(AppContext &ctx, QWidget *parent, const RelatorioMensal &r);

    QLabel *LblTitulo = nullptr, *LblDataInicial = nullptr, *LblDataFinal = nullptr;
    DateBox *TxtDataInicial = nullptr, *TxtDataFinal = nullptr;
    QToolButton *CmdDataInicial = nullptr, *CmdDataFinal = nullptr, *CmdVideo = nullptr, *CmdLimpar = nullptr,
                *CmdFechar = nullptr;
    // By classification only.
    QCheckBox *ChkSelecionar = nullptr;
    QLabel *LblClassificacao = nullptr, *LblDescClassificacao = nullptr;
    QLineEdit *TxtClassificacao = nullptr;
    QToolButton *CmdClassificacao = nullptr;

    void LimpaCampos();

protected:
    void showEvent(QShowEvent *ev) override;

private:
    void criaModalidade(int top);
    void filtro(bool ligado);
    bool semCodigo() const { return ChkSelecionar && ChkSelecionar->isChecked() && TxtClassificacao->text().isEmpty(); }
    enum class Busca { Achou, NaoAchou, Erro };
    Busca procura(const QString &codigo, bool mostra);
    void pesquisa(bool doBotao);
    void enterClassificacao();
    void saiClassificacao();
    void calendarioInicial();
    void calendarioFinal();
    void video();

    const RelatorioMensal &r_;
    bool mostrado_ = false;
};

RelMensalPeriodo::RelMensalPeriodo(AppContext &ctx, QWidget *parent, const RelatorioMensal &r)
    : FormBase(ctx, parent, QString::fromLatin1(r.formulario), QString::fromUtf8(r.legenda)), r_(r)
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    const int largura = 5700;
    const int topo = r.porModalidade ? 1800 : 780;
    setSizeTwips(largura, topo + 2700);
    LblTitulo = titulo(this, QString::fromUtf8(r.cabecalho), largura);
    if (r.porModalidade)
        criaModalidade(720);

    const auto linhaData = [&](const QString &nome, const QString &texto, int top, DateBox *&box, QLabel *&lbl,
                               QToolButton *&cmd) {
        lbl = rotulo(this, QStringLiteral("Lbl") + nome, texto);
        place(lbl, 360, top + 30, 1680, 285);
        box = new DateBox(ctx, this);
        box->setObjectName(QStringLiteral("Txt") + nome);
        box->setFont(QFont(QStringLiteral("Courier New"), 9));
        place(box, 2040, top, 1215, 315);
        corFoco(box);
        cmd = botaoListagem(this, QStringLiteral("Cmd") + nome, QString(), QStyle::SP_FileDialogDetailedView);
        place(cmd, 3300, top, 420, 315);
    };
    linhaData(QStringLiteral("DataInicial"), QStringLiteral("Data Inicial..:"), topo, TxtDataInicial, LblDataInicial,
              CmdDataInicial);
    linhaData(QStringLiteral("DataFinal"), QStringLiteral("Data Final....:"), topo + 420, TxtDataFinal, LblDataFinal,
              CmdDataFinal);

    CmdVideo = botaoListagem(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    place(CmdVideo, 960, topo + 1200, 1095, 855);
    CmdLimpar = botaoListagem(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
    place(CmdLimpar, 2280, topo + 1200, 1095, 855);
    CmdFechar = botaoListagem(this, QStringLiteral("CmdFechar"), QStringLiteral("Fecha"), QStyle::SP_DialogCloseButton);
    place(CmdFechar, 3600, topo + 1200, 1095, 855);

    QWidget *antes = ChkSelecionar ? static_cast<QWidget *>(CmdClassificacao) : nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{TxtDataInicial, CmdDataInicial, TxtDataFinal, CmdDataFinal,
                                                        CmdVideo, CmdLimpar, CmdFechar}) {
        if (antes)
            setTabOrder(antes, w);
        antes = w;
    }

    TxtDataInicial->setProximo([this] { TxtDataFinal->setFocus(); });
    TxtDataFinal->setProximo([this] { CmdVideo->setFocus(); });
    aoEntrar(TxtDataInicial, [this] {
        if (TxtDataInicial->hasFocus() && semCodigo())
            TxtClassificacao->setFocus();
    });
    aoEntrar(TxtDataFinal, [this] {
        if (TxtDataFinal->hasFocus() && TxtDataInicial->estaVazio())
            TxtDataInicial->setFocus();
    });
    connect(CmdDataInicial, &QToolButton::clicked, this, &RelMensalPeriodo::calendarioInicial);
    connect(CmdDataFinal, &QToolButton::clicked, this, &RelMensalPeriodo::calendarioFinal);
    connect(CmdVideo, &QToolButton::clicked, this, &RelMensalPeriodo::video);
    connect(CmdLimpar, &QToolButton::clicked, this, &RelMensalPeriodo::LimpaCampos);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);
    ponteiroPadrao(ctx);
}

void RelMensalPeriodo::criaModalidade(int top)
{
    ChkSelecionar = new QCheckBox(QStringLiteral("Selecionar uma Modalidade"), this);
    ChkSelecionar->setObjectName(QStringLiteral("ChkSelecionar"));
    place(ChkSelecionar, 360, top, 3600, 300);
    LblClassificacao = rotulo(this, QStringLiteral("LblClassificacao"), QStringLiteral("Modalidade....:"));
    place(LblClassificacao, 360, top + 450, 1680, 285);
    TxtClassificacao = new QLineEdit(this);
    TxtClassificacao->setObjectName(QStringLiteral("TxtClassificacao"));
    TxtClassificacao->setFont(QFont(QStringLiteral("Courier New"), 9));
    TxtClassificacao->setMaxLength(3);
    place(TxtClassificacao, 2040, top + 420, 495, 315);
    corFoco(TxtClassificacao);
    CmdClassificacao = botaoListagem(this, QStringLiteral("CmdClassificacao"), QString(), QStyle::SP_FileDialogContentsView);
    place(CmdClassificacao, 2580, top + 420, 420, 315);
    LblDescClassificacao = rotulo(this, QStringLiteral("LblDescClassificacao"), QString());
    place(LblDescClassificacao, 3060, top + 450, 2520, 285);
    setTabOrder(ChkSelecionar, TxtClassificacao);
    setTabOrder(TxtClassificacao, CmdClassificacao);

    connect(ChkSelecionar, &QCheckBox::toggled, this, &RelMensalPeriodo::filtro);
    aoEnter(ChkSelecionar, [this] {
        if (TxtClassificacao->isEnabled())
            TxtClassificacao->setFocus();
        else
            TxtDataInicial->setFocus();
    });
    // The code comes before the dates: entering it empties them.
    aoEntrar(TxtClassificacao, [this] {
        TxtDataInicial->setTexto(QString());
        TxtDataFinal->setTexto(QString());
    });
    aoMudar(TxtClassificacao, [this](const QString &t) {
        if (t.isEmpty())
            LblDescClassificacao->clear();
        else if (!ehNumero(t))
            TxtClassificacao->clear();
    });
    aoEnter(TxtClassificacao, [this] { enterClassificacao(); });
    aoSair(TxtClassificacao, [this] { saiClassificacao(); });
    connect(CmdClassificacao, &QToolButton::clicked, this, [this] { pesquisa(true); });
    filtro(false);
}

void RelMensalPeriodo::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (!mostrado_) {
        mostrado_ = true;
        if (ChkSelecionar)
            ChkSelecionar->setFocus();
        else
            TxtDataInicial->setFocus();
    }
}

void RelMensalPeriodo::filtro(bool ligado)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LblClassificacao, TxtClassificacao, CmdClassificacao,
                                                        LblDescClassificacao})
        w->setEnabled(ligado);
}

RelMensalPeriodo::Busca RelMensalPeriodo::procura(const QString &codigo, bool mostra)
{
    auto r = alunos::buscaClassificacao(ctx(), codigo);
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return Busca::Erro;
    }
    if (!r.value)
        return Busca::NaoAchou;
    if (mostra)
        LblDescClassificacao->setText(r.value->text(QStringLiteral("Descricao")));
    return Busca::Achou;
}

void RelMensalPeriodo::pesquisa(bool doBotao)
{
    AppContext &c = ctx();
    c.st.CodClassificacao.clear();
    c.nav().showModal(QStringLiteral("PesquisaClassificacao"));
    const QString codigo = c.st.CodClassificacao;
    c.st.CodClassificacao.clear();
    if (!codigo.isEmpty() && procura(codigo, doBotao) == Busca::Achou) {
        escreve(TxtClassificacao, codigo);
        TxtDataInicial->setFocus();
    } else if (doBotao) {
        TxtClassificacao->setFocus();
    }
}

void RelMensalPeriodo::enterClassificacao()
{
    if (TxtClassificacao->text().isEmpty())
        return pesquisa(false);
    const QString codigo = alunos::codigoClassificacao(TxtClassificacao->text());
    escreve(TxtClassificacao, codigo);
    const Busca b = procura(codigo, false);
    if (b == Busca::Achou) {
        TxtDataInicial->setFocus();
    } else if (b == Busca::NaoAchou) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Esta classificação não está cadastrada."));
        TxtClassificacao->clear();
    }
}

void RelMensalPeriodo::saiClassificacao()
{
    if (TxtClassificacao->text().isEmpty())
        return;
    const QString codigo = alunos::codigoClassificacao(TxtClassificacao->text());
    escreve(TxtClassificacao, codigo);
    if (procura(codigo, true) == Busca::NaoAchou) {
        msg(ctx(), 16, QString::fromUtf8(r_.naoCadastrada));
        TxtClassificacao->clear();
        TxtClassificacao->setFocus();
    }
}

void RelMensalPeriodo::calendarioInicial()
{
    if (semCodigo())
        return TxtClassificacao->setFocus();
    TxtDataInicial->calendario();
}

void RelMensalPeriodo::calendarioFinal()
{
    if (TxtDataInicial->estaVazio())
        return TxtDataInicial->setFocus();
    TxtDataFinal->calendario();
}

void RelMensalPeriodo::LimpaCampos()
{
    if (ChkSelecionar) {
        TxtClassificacao->clear();
        ChkSelecionar->setChecked(false);
    }
    TxtDataInicial->setTexto(QString());
    TxtDataFinal->setTexto(QString());
    if (ChkSelecionar)
        ChkSelecionar->setFocus();
    else
        TxtDataInicial->setFocus();
}

void RelMensalPeriodo::video()
{
    AppContext &c = ctx();
    if (semCodigo()) {
        msg(c, 16, QString::fromUtf8(ModalidadeObrigatoria));
        TxtClassificacao->setFocus();
        return;
    }
    if (TxtDataInicial->estaVazio()) {
        msg(c, 16, QString::fromUtf8(r_.faltaInicial));
        TxtDataInicial->setFocus();
        return;
    }
    if (TxtDataFinal->estaVazio()) {
        msg(c, 16, QString::fromUtf8(r_.faltaFinal));
        TxtDataFinal->setFocus();
        return;
    }
    // A date typed and not yet checked (the button pressed from its box).
    if (!TxtDataInicial->valida() || !TxtDataFinal->valida())
        return;
    const QDate inicial = lerData(TxtDataInicial->texto()), final = lerData(TxtDataFinal->texto());
    if (inicial > final) {
        msg(c, 16, QString::fromUtf8(DataFinalMenor));
        TxtDataFinal->setTexto(QString());
        TxtDataFinal->setFocus();
        return;
    }
    {
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        const QString titulo = tituloPeriodo(r_, TxtDataInicial->texto(), TxtDataFinal->texto());
        const QList<report::NamedValue> formulas{formulaData(QStringLiteral("DataInicial"), inicial),
                                                 formulaData(QStringLiteral("DataFinal"), final)};
        const QString arquivo = QString::fromLatin1(r_.arquivo);
        if (r_.porModalidade) {
            // No check of the period: the report itself reads the fees.
            const bool uma = ChkSelecionar->isChecked();
            const report::ExprPtr selecao =
                uma ? selecaoModalidade(alunos::codigoClassificacao(TxtClassificacao->text())) : nullptr;
            visualiza(c, titulo, arquivo, selecao, formulas);
        } else {
            const DbResult<bool> existe = existemMensalidades(c, r_.cobertura, inicial, final);
            if (!existe.ok()) {
                ponteiroPadrao(c);
                mostraErro(c, existe.status);
            } else if (!existe.value) {
                ponteiroPadrao(c);
                msg(c, 16, QString::fromUtf8(NenhumaMensalidade));
            } else {
                visualiza(c, titulo, arquivo, nullptr, formulas);
            }
        }
        LimpaCampos();
        QCoreApplication::processEvents();
    }
    ponteiroPadrao(c);
}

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

class RelMensalAF : public FormBase {
    Q_OBJECT
public:
    RelMensalAF(AppContext &ctx, QWidget *parent);

    QLabel *LblTitulo = nullptr, *LblDescricao = nullptr, *LblDias = nullptr;
    QWidget *GrpFiltro = nullptr;
    QRadioButton *OptMinimo = nullptr, *OptMaximo = nullptr;
    QLineEdit *TxtDias = nullptr;
    QToolButton *CmdVideo = nullptr, *CmdLimpar = nullptr, *CmdFechar = nullptr;

    void LimpaCampos();

protected:
    void showEvent(QShowEvent *ev) override;

private:
    void saiDias();
    void video();
    bool mostrado_ = false;
};

RelMensalAF::RelMensalAF(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("RelMensalAF"), QStringLiteral("Relatório de Mensalidades"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    const int largura = 5700;
    setSizeTwips(largura, 3900);
    LblTitulo = titulo(this, QStringLiteral("Por Frequência dos Alunos"), largura);
    LblDescricao = new QLabel(QStringLiteral("Filtrar as mensalidades de alunos com última frequência"), this);
    LblDescricao->setObjectName(QStringLiteral("LblDescricao"));
    LblDescricao->setWordWrap(true);
    place(LblDescricao, 360, 720, 4980, 480);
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
    TxtDias->setMaxLength(5);
    TxtDias->setAlignment(Qt::AlignRight);
    place(TxtDias, 2280, 1425, 735, 315);
    corFoco(TxtDias);
    LblDias = new QLabel(QStringLiteral("dias"), this);
    LblDias->setObjectName(QStringLiteral("LblDias"));
    place(LblDias, 3120, 1455, 600, 285);

    CmdVideo = botaoListagem(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    place(CmdVideo, 960, 2400, 1095, 855);
    CmdLimpar = botaoListagem(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
    place(CmdLimpar, 2280, 2400, 1095, 855);
    CmdFechar = botaoListagem(this, QStringLiteral("CmdFechar"), QStringLiteral("Fecha"), QStyle::SP_DialogCloseButton);
    place(CmdFechar, 3600, 2400, 1095, 855);
    setTabOrder(OptMaximo, OptMinimo);
    setTabOrder(OptMinimo, TxtDias);
    setTabOrder(TxtDias, CmdVideo);
    setTabOrder(CmdVideo, CmdLimpar);
    setTabOrder(CmdLimpar, CmdFechar);

    for (QRadioButton *o : {OptMaximo, OptMinimo})
        aoEnter(o, [this] { TxtDias->setFocus(); });
    // Digits and Backspace only; whatever else comes in (a paste) and is not a number empties the box.
    aoTeclar(TxtDias, [](QKeyEvent *ev) {
        const QString t = ev->text();
        return !t.isEmpty() && t[0].isPrint() && !t[0].isDigit();
    });
    aoMudar(TxtDias, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            TxtDias->clear();
    });
    aoEnter(TxtDias, [this] { CmdVideo->setFocus(); });
    aoSair(TxtDias, [this] { saiDias(); });
    connect(CmdVideo, &QToolButton::clicked, this, &RelMensalAF::video);
    connect(CmdLimpar, &QToolButton::clicked, this, &RelMensalAF::LimpaCampos);
    fechaSoComMouse(this, CmdFechar, FechaBotao::Esquerdo, FechaTeclado::Nada);

    OptMaximo->setChecked(true);
    TxtDias->setText(QStringLiteral("5"));
    ponteiroPadrao(ctx);
}

void RelMensalAF::showEvent(QShowEvent *ev)
{
    FormBase::showEvent(ev);
    if (!mostrado_) {
        mostrado_ = true;
        OptMaximo->setFocus();
    }
}

void RelMensalAF::saiDias()
{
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
    if (TxtDias->text().trimmed().isEmpty()) {
        msg(c, 16, QString::fromUtf8(FaltaDias));
        TxtDias->setFocus();
        return;
    }
    // A count typed and not yet left (the button's key pressed from the box).
    saiDias();
    {
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        const bool aMaisDe = OptMinimo->isChecked();
        const QString dias = TxtDias->text();
        visualiza(c, QString::fromUtf8(TituloFrequencia), QString::fromLatin1(ArquivoFrequencia),
                  selecaoFrequencia(aMaisDe, dias.toLongLong()), {formulaDias(dias), formulaFreqTipo(aMaisDe)});
        LimpaCampos();
        QCoreApplication::processEvents();
    }
    ponteiroPadrao(c);
}

KELMO_FORM(RelMensalAF);

} // namespace kelmo

#include "RelMensal.moc"
