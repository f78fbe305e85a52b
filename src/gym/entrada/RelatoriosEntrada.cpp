// The three attendance report forms: released entrances (RelLiberacao), the
// instructors' time clock (RelPonto) and a month's attendance by modality
// (RelFrequenciaM). Each gathers its period or month and, optionally, one
// instructor or modality, and hands the report to the viewer for a preview.
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "core/Validacoes.h"
#include "gym/entrada/RelatoriosEntradaRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

using namespace entrada;

namespace {

// The one record an optional selection names: an instructor or a modality.
struct Escolha {
    const char *caixa;      // "TxtInstrutor"
    const char *chk;        // check box caption
    const char *rotulo;     // "Instrutor.....:"
    const char *tabela;     // "Instrutor"
    const char *campo;      // the name shown: "Nome"
    int largura;            // code digits
    const char *pesquisa;   // the lookup form
    QString AppState::*variavel;
    const char *naoCadastrado; // Enter with a code not stored
    const char *naoFoi;        // leaving the box with a code not stored
};

const Escolha kInstrutor{"Instrutor", "Selecionar um Instrutor", "Instrutor.....:", "Instrutor", "Nome", 4,
                         "PesquisaInstrutor", &AppState::CodInstrutor,
                         "Atenção!!! Este instrutor não está cadastrado.", "Atenção!!! Este instrutor não foi cadastrado."};
const Escolha kModalidade{"Classificacao", "Selecionar uma Modalidade", "Modalidade....:", "Classificacao", "Descricao",
                          3, "PesquisaClassificacao", &AppState::CodClassificacao,
                          "Atenção!!! Esta classificação não está cadastrada.",
                          "Atenção!!! Esta classificação não está cadastrada."};

enum class Tipo { Liberacao, Ponto, FrequenciaM };

} // namespace

class RelatorioEntrada : public FormularioRelatorio {
    Q_OBJECT
public:
    RelatorioEntrada(AppContext &ctx, QWidget *parent, Tipo tipo);

    QCheckBox *ChkSelecionar = nullptr;
    QLabel *LblCodigo = nullptr, *LblDescCodigo = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    QToolButton *CmdCodigo = nullptr;
    MaskedEdit *TxtMes = nullptr;
    QLabel *LblDescMes = nullptr;

    void LimpaCampos() override;

protected:
    void showEvent(QShowEvent *ev) override;
    void executa(report::Saida saida) override;
    QString mensagemFaltaInicial() const override;
    QString mensagemFaltaFinal() const override;
    report::PedidoRelatorio pedido(const Periodo &p, report::Saida saida) const override;

private:
    QLabel *rotulo(const QString &nome, const QString &texto, int left, int top, int width);
    void montaEscolha(int top);
    void montaPeriodo(int top);
    void montaMes(int top);
    void habilitaEscolha(bool sim);
    void primeiroDepoisDaEscolha();
    enum class Busca { Achou, NaoAchou, Erro };
    Busca procura(const QString &codigo);
    void enterCodigo();
    void saiCodigo();
    void pesquisa(bool doBotao);
    void esvaziaDestino();
    bool teclaMes(QKeyEvent *ev);
    void saiMes();
    void videoMes();

    Tipo tipo_;
    const Escolha *escolha_ = nullptr;
    bool mostrado_ = false;
};

QLabel *RelatorioEntrada::rotulo(const QString &nome, const QString &texto, int left, int top, int width)
{
    auto *l = new QLabel(texto, this);
    l->setObjectName(nome);
    l->setFont(QFont(QStringLiteral("Courier New"), 9));
    place(l, left, top, width, 285);
    return l;
}

RelatorioEntrada::RelatorioEntrada(AppContext &ctx, QWidget *parent, Tipo tipo)
    : FormularioRelatorio(ctx, parent,
               tipo == Tipo::Liberacao ? QStringLiteral("RelLiberacao")
               : tipo == Tipo::Ponto   ? QStringLiteral("RelPonto")
                                       : QStringLiteral("RelFrequenciaM"),
               tipo == Tipo::Liberacao ? QStringLiteral("Relatório de Liberações")
               : tipo == Tipo::Ponto   ? QStringLiteral("Relatório de Ponto")
                                       : QStringLiteral("Relatório de Frenquência")),
      tipo_(tipo)
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    if (tipo == Tipo::FrequenciaM)
        InicializaSistema(ctx);
    setSizeTwips(6000, tipo == Tipo::Liberacao ? 3600 : 4500);

    criaTitulo(tipo == Tipo::Liberacao ? QStringLiteral("Neste Período")
               : tipo == Tipo::Ponto   ? QStringLiteral("Por Instrutor")
                                       : QStringLiteral("Por Modalidade"),
               6000);

    int top = 720;
    if (tipo != Tipo::Liberacao) {
        escolha_ = tipo == Tipo::Ponto ? &kInstrutor : &kModalidade;
        montaEscolha(top);
        top += 900;
    }
    if (tipo == Tipo::FrequenciaM)
        montaMes(top);
    else
        montaPeriodo(top);

    const int botoes = tipo == Tipo::Liberacao ? 2400 : 3300;
    criaBotoes(botoes, false, true, QStringLiteral("Fecha"), 1140);

    QWidget *ultimo = tipo == Tipo::FrequenciaM ? static_cast<QWidget *>(TxtMes) : TxtDataFinal;
    if (ChkSelecionar) {
        setTabOrder(ChkSelecionar, TxtCodigo);
        setTabOrder(TxtCodigo, CmdCodigo);
        setTabOrder(CmdCodigo, tipo == Tipo::FrequenciaM ? static_cast<QWidget *>(TxtMes) : TxtDataInicial);
    }
    if (TxtDataInicial) {
        setTabOrder(TxtDataInicial, CmdDataInicial);
        setTabOrder(CmdDataInicial, TxtDataFinal);
        setTabOrder(TxtDataFinal, CmdDataFinal);
        ultimo = CmdDataFinal;
    }
    setTabOrder(ultimo, CmdVideo);
    setTabOrder(CmdVideo, CmdLimpar);
    setTabOrder(CmdLimpar, CmdFechar);

    ponteiroPadrao(ctx);
}

void RelatorioEntrada::montaEscolha(int top)
{
    const Escolha &e = *escolha_;
    const QString nome = QString::fromLatin1(e.caixa);
    ChkSelecionar = new QCheckBox(QString::fromUtf8(e.chk), this);
    ChkSelecionar->setObjectName(QStringLiteral("ChkSelecionar"));
    place(ChkSelecionar, 360, top, 4200, 300);
    LblCodigo = rotulo(QStringLiteral("Lbl") + nome, QString::fromUtf8(e.rotulo), 360, top + 420, 1680);
    TxtCodigo = new QLineEdit(this);
    TxtCodigo->setObjectName(QStringLiteral("Txt") + nome);
    TxtCodigo->setFont(QFont(QStringLiteral("Courier New"), 9));
    TxtCodigo->setMaxLength(e.largura);
    place(TxtCodigo, 2040, top + 390, 135 * e.largura + 120, 315);
    corFoco(TxtCodigo);
    CmdCodigo = criaBotao(this, QStringLiteral("Cmd") + nome, QString(), QStyle::SP_FileDialogContentsView);
    place(CmdCodigo, 2760, top + 390, 420, 315);
    LblDescCodigo = rotulo(QStringLiteral("LblDesc") + nome, QString(), 3240, top + 420, 2640);
    habilitaEscolha(false);

    connect(ChkSelecionar, &QCheckBox::toggled, this, &RelatorioEntrada::habilitaEscolha);
    aoEnter(ChkSelecionar, [this] {
        if (TxtCodigo->isEnabled())
            TxtCodigo->setFocus();
        else
            primeiroDepoisDaEscolha();
    });
    aoMudar(TxtCodigo, [this](const QString &t) {
        if (t.isEmpty())
            LblDescCodigo->clear();
        else if (!ehNumero(t))
            TxtCodigo->clear(); // a letter wipes what was typed
    });
    // Entering the code box empties the period (the month).
    aoEntrar(TxtCodigo, [this] {
        if (TxtCodigo->hasFocus())
            esvaziaDestino();
    });
    aoEnter(TxtCodigo, [this] { enterCodigo(); });
    aoSair(TxtCodigo, [this] { saiCodigo(); });
    connect(CmdCodigo, &QToolButton::clicked, this, [this] { pesquisa(true); });
}

void RelatorioEntrada::montaPeriodo(int top)
{
    criaPeriodo(top);
}

void RelatorioEntrada::montaMes(int top)
{
    rotulo(QStringLiteral("LblMes"), QStringLiteral("Referência....:"), 360, top + 30, 1680);
    TxtMes = new MaskedEdit(QStringLiteral("##/####"), this);
    TxtMes->setObjectName(QStringLiteral("TxtMes"));
    TxtMes->setFont(QFont(QStringLiteral("Courier New"), 9));
    place(TxtMes, 2040, top, 915, 315);
    corFoco(TxtMes);
    LblDescMes = rotulo(QStringLiteral("LblDescMes"), QString(), 3060, top + 30, 2820);
    aoMudar(TxtMes, [this](const QString &) {
        if (TxtMes->estaVazio())
            LblDescMes->clear();
    });
    aoEntrar(TxtMes, [this] {
        if (TxtMes->hasFocus() && ChkSelecionar->isChecked() && TxtCodigo->text().isEmpty())
            TxtCodigo->setFocus();
    });
    aoTeclar(TxtMes, [this](QKeyEvent *ev) { return teclaMes(ev); });
    aoEnter(TxtMes, [this] {
        if (TxtMes->estaVazio())
            TxtMes->setTexto(ctx().today().toString(QStringLiteral("MM/yyyy")));
        CmdVideo->setFocus();
    });
    aoSair(TxtMes, [this] { saiMes(); });
}

void RelatorioEntrada::showEvent(QShowEvent *ev)
{
    FormularioRelatorio::showEvent(ev);
    if (!mostrado_) {
        mostrado_ = true;
        if (ChkSelecionar)
            ChkSelecionar->setFocus();
        else
            TxtDataInicial->setFocus();
    }
}

void RelatorioEntrada::habilitaEscolha(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LblCodigo, TxtCodigo, CmdCodigo, LblDescCodigo})
        w->setEnabled(sim);
}

void RelatorioEntrada::primeiroDepoisDaEscolha()
{
    if (TxtMes)
        TxtMes->setFocus();
    else
        TxtDataInicial->setFocus();
}

void RelatorioEntrada::esvaziaDestino()
{
    if (TxtMes) {
        TxtMes->setTexto(QString());
    } else {
        TxtDataInicial->setTexto(QString());
        TxtDataFinal->setTexto(QString());
    }
}

RelatorioEntrada::Busca RelatorioEntrada::procura(const QString &codigo)
{
    const Escolha &e = *escolha_;
    auto r = ctx().database().selectOne(
        QStringLiteral("SELECT %1 FROM %2 WHERE Codigo = ?").arg(QString::fromLatin1(e.campo), QString::fromLatin1(e.tabela)),
        {Value(codigo)});
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return Busca::Erro;
    }
    if (!r.value)
        return Busca::NaoAchou;
    escreve(TxtCodigo, codigo);
    LblDescCodigo->setText(r.value->text(QString::fromLatin1(e.campo)));
    return Busca::Achou;
}

void RelatorioEntrada::pesquisa(bool doBotao)
{
    AppContext &c = ctx();
    QString &var = c.st.*(escolha_->variavel);
    var.clear();
    c.nav().showModal(QString::fromLatin1(escolha_->pesquisa));
    const QString codigo = var;
    var.clear();
    if (!codigo.isEmpty() && procura(codigo) == Busca::Achou)
        primeiroDepoisDaEscolha();
    else if (doBotao)
        TxtCodigo->setFocus();
}

void RelatorioEntrada::enterCodigo()
{
    if (TxtCodigo->text().isEmpty()) {
        pesquisa(false);
        return;
    }
    const Busca b = procura(formataCodigo(TxtCodigo->text(), escolha_->largura));
    if (b == Busca::Achou) {
        primeiroDepoisDaEscolha();
    } else if (b == Busca::NaoAchou) {
        msg(ctx(), 16, QString::fromUtf8(escolha_->naoCadastrado));
        TxtCodigo->clear();
        TxtCodigo->setFocus();
    }
}

void RelatorioEntrada::saiCodigo()
{
    if (TxtCodigo->text().isEmpty() || !TxtCodigo->isEnabled())
        return;
    if (procura(formataCodigo(TxtCodigo->text(), escolha_->largura)) == Busca::NaoAchou) {
        msg(ctx(), 16, QString::fromUtf8(escolha_->naoFoi));
        TxtCodigo->clear();
        TxtCodigo->setFocus();
    }
}

bool RelatorioEntrada::teclaMes(QKeyEvent *ev)
{
    const int k = ev->key();
    if (k != Qt::Key_PageUp && k != Qt::Key_PageDown)
        return false;
    const Qt::KeyboardModifiers m = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m != Qt::NoModifier && m != Qt::ControlModifier)
        return false;
    const int passo = (m == Qt::ControlModifier ? 12 : 1) * (k == Qt::Key_PageUp ? 1 : -1);
    if (const std::optional<QString> novo = passoMes(TxtMes->texto(), passo)) {
        TxtMes->setTexto(*novo);
        TxtMes->selectAll();
    }
    return true;
}

void RelatorioEntrada::saiMes()
{
    if (TxtMes->estaVazio())
        return;
    const MesVerificado v = verificaMes(TxtMes->texto(), ctx().today());
    if (v.estado == MesVerificado::Estado::Valido) {
        if (v.texto != TxtMes->texto())
            TxtMes->setTexto(v.texto);
        LblDescMes->setText(mesExtenso(v.texto));
        return;
    }
    msg(ctx(), 16,
        v.estado == MesVerificado::Estado::MesInvalido ? QStringLiteral("Mês inválido. Digite o mês no formato 'mm/aaaa'.")
                                                       : QStringLiteral("Por favor, digite um ano entre 1990 e 2100."),
        true);
    TxtMes->setTexto(QString());
    TxtMes->setFocus();
}

void RelatorioEntrada::LimpaCampos()
{
    if (TxtCodigo)
        TxtCodigo->clear();
    if (TxtMes)
        TxtMes->setTexto(QString());
    if (TxtDataInicial) {
        TxtDataInicial->setTexto(QString());
        TxtDataFinal->setTexto(QString());
    }
    if (ChkSelecionar) {
        ChkSelecionar->setChecked(false);
        ChkSelecionar->setFocus();
    } else {
        TxtDataInicial->setFocus();
    }
}

void RelatorioEntrada::executa(report::Saida saida)
{
    if (tipo_ == Tipo::FrequenciaM)
        videoMes();
    else
        FormularioRelatorio::executa(saida);
}

QString RelatorioEntrada::mensagemFaltaInicial() const
{
    return tipo_ == Tipo::Ponto ? QStringLiteral("Atenção!!! Você deve preencher a data inicial de vencimento.")
                                : QStringLiteral("Atenção!!! Você deve preencher a data inicial.");
}

QString RelatorioEntrada::mensagemFaltaFinal() const
{
    return tipo_ == Tipo::Ponto ? QStringLiteral("Atenção!!! Você deve preencher a data final de vencimento.")
                                : QStringLiteral("Atenção!!! Você deve preencher a data final.");
}

report::PedidoRelatorio RelatorioEntrada::pedido(const Periodo &p, report::Saida) const
{
    return tipo_ == Tipo::Ponto
               ? pedidoPonto(p.textoInicial, p.textoFinal, ChkSelecionar->isChecked(), TxtCodigo->text())
               : pedidoLiberacao(p.textoInicial, p.textoFinal);
}

void RelatorioEntrada::videoMes()
{
    AppContext &c = ctx();
    if (ChkSelecionar->isChecked() && TxtCodigo->text().isEmpty()) {
        msg(c, 16, QStringLiteral("Atenção!!! Você deve seleionar uma modalidade."));
        TxtCodigo->setFocus();
        return;
    }
    if (TxtMes->estaVazio()) {
        msg(c, 16, QStringLiteral("Atenção!!! Você deve preencher o mês para referência."));
        TxtMes->setFocus();
        return;
    }
    // A month typed and not yet checked (the button pressed straight from its box).
    const MesVerificado v = verificaMes(TxtMes->texto(), c.today());
    if (v.estado != MesVerificado::Estado::Valido) {
        saiMes();
        return;
    }
    {
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        entregaRelatorio(c, pedidoFrequenciaM(v.texto, ChkSelecionar->isChecked(), TxtCodigo->text()));
        LimpaCampos();
        QCoreApplication::processEvents();
    }
    ponteiroPadrao(c);
}

class RelLiberacao : public RelatorioEntrada {
public:
    RelLiberacao(AppContext &ctx, QWidget *parent) : RelatorioEntrada(ctx, parent, Tipo::Liberacao) {}
};
class RelPonto : public RelatorioEntrada {
public:
    RelPonto(AppContext &ctx, QWidget *parent) : RelatorioEntrada(ctx, parent, Tipo::Ponto) {}
};
class RelFrequenciaM : public RelatorioEntrada {
public:
    RelFrequenciaM(AppContext &ctx, QWidget *parent) : RelatorioEntrada(ctx, parent, Tipo::FrequenciaM) {}
};

KELMO_FORM(RelLiberacao);
KELMO_FORM(RelPonto);
KELMO_FORM(RelFrequenciaM);

} // namespace kelmo

#include "RelatoriosEntrada.moc"
