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

namespace {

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
class RelMensalPeriodo : public FormularioRelatorio {
    Q_OBJECT
public:
    RelMensalPeriodo(AppContext &ctx, QWidget *parent, const RelatorioMensal &r);

    // By classification only.
    QCheckBox *ChkSelecionar = nullptr;
    QLabel *LblClassificacao = nullptr, *LblDescClassificacao = nullptr;
    QLineEdit *TxtClassificacao = nullptr;
    QToolButton *CmdClassificacao = nullptr;

    void LimpaCampos() override;

protected:
    QString mensagemFaltaInicial() const override { return QString::fromUtf8(r_.faltaInicial); }
    QString mensagemFaltaFinal() const override { return QString::fromUtf8(r_.faltaFinal); }
    QString mensagemSemRegistros() const override { return QString::fromUtf8(NenhumaMensalidade); }
    bool verificaFiltro() override;
    DbResult<bool> preChecagem(const Periodo &p) override;
    report::PedidoRelatorio pedido(const Periodo &p, report::Saida saida) const override;
    QWidget *primeiroControle() const override;

private:
    void criaModalidade(int top);
    void filtro(bool ligado);
    bool semCodigo() const { return ChkSelecionar && ChkSelecionar->isChecked() && TxtClassificacao->text().isEmpty(); }
    enum class Busca { Achou, NaoAchou, Erro };
    Busca procura(const QString &codigo, bool mostra);
    void pesquisa(bool doBotao);
    void enterClassificacao();
    void saiClassificacao();

    const RelatorioMensal &r_;
};

RelMensalPeriodo::RelMensalPeriodo(AppContext &ctx, QWidget *parent, const RelatorioMensal &r)
    : FormularioRelatorio(ctx, parent, QString::fromLatin1(r.formulario), QString::fromUtf8(r.legenda)), r_(r)
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    const int largura = 5700;
    const int topo = r.porModalidade ? 1800 : 780;
    setSizeTwips(largura, topo + 2700);
    criaTitulo(QString::fromUtf8(r.cabecalho), largura);
    if (r.porModalidade)
        criaModalidade(720);
    criaPeriodo(topo);
    criaBotoes(topo + 1200, false, true, QStringLiteral("Fecha"), 960);
    ordemTab({ChkSelecionar, TxtClassificacao, CmdClassificacao});
    setAntesDaDataInicial([this]() -> QWidget * { return semCodigo() ? TxtClassificacao : nullptr; });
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
    CmdClassificacao = criaBotao(this, QStringLiteral("CmdClassificacao"), QString(), QStyle::SP_FileDialogContentsView);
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

QWidget *RelMensalPeriodo::primeiroControle() const
{
    if (ChkSelecionar)
        return ChkSelecionar;
    return TxtDataInicial;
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

bool RelMensalPeriodo::verificaFiltro()
{
    if (semCodigo()) {
        msg(ctx(), 16, QString::fromUtf8(ModalidadeObrigatoria));
        TxtClassificacao->setFocus();
        return false;
    }
    return true;
}

DbResult<bool> RelMensalPeriodo::preChecagem(const Periodo &p)
{
    // By modality no check of the period: the report itself reads the fees.
    if (r_.porModalidade)
        return {true, DbStatus()};
    return existemMensalidades(ctx(), r_.cobertura, p.inicial, p.final);
}

report::PedidoRelatorio RelMensalPeriodo::pedido(const Periodo &p, report::Saida) const
{
    report::PedidoRelatorio pedido;
    pedido.titulo = tituloPeriodo(r_, p.textoInicial, p.textoFinal);
    pedido.arquivo = QString::fromLatin1(r_.arquivo);
    pedido.formulas = {formulaData(QStringLiteral("DataInicial"), p.inicial),
                       formulaData(QStringLiteral("DataFinal"), p.final)};
    if (r_.porModalidade && ChkSelecionar->isChecked())
        pedido.selecao = selecaoModalidade(alunos::codigoClassificacao(TxtClassificacao->text()));
    return pedido;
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

    CmdVideo = criaBotao(this, QStringLiteral("CmdVideo"), QStringLiteral("&Vídeo"), QStyle::SP_FileDialogContentsView);
    place(CmdVideo, 960, 2400, 1095, 855);
    CmdLimpar = criaBotao(this, QStringLiteral("CmdLimpar"), QStringLiteral("&Limpar"), QStyle::SP_DialogResetButton);
    place(CmdLimpar, 2280, 2400, 1095, 855);
    CmdFechar = criaBotao(this, QStringLiteral("CmdFechar"), QStringLiteral("Fecha"), QStyle::SP_DialogCloseButton);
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
    FormularioRelatorio::showEvent(ev);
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
        entregaRelatorio(c, {QString::fromUtf8(TituloFrequencia), QString::fromLatin1(ArquivoFrequencia),
                             {formulaDias(dias), formulaFreqTipo(aMaisDe)}, selecaoFrequencia(aMaisDe, dias.toLongLong())});
        LimpaCampos();
        QCoreApplication::processEvents();
    }
    ponteiroPadrao(c);
}

KELMO_FORM(RelMensalAF);

} // namespace kelmo

#include "RelMensal.moc"
