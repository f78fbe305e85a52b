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
    // A pointer to member, so one filter routine can serve both records while each names its own
    // AppState code.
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

// Fixed at construction and kept in `tipo_`. Ponto and FrequenciaM get an optional filter and
// Liberacao gets none; FrequenciaM asks for a month where the other two ask for two dates.
enum class Tipo { Liberacao, Ponto, FrequenciaM };

} // namespace

// One class lays out and runs all three forms, branching on `tipo_`. The two period forms go
// through the base's `executa` and supply `pedido`; the monthly form replaces that path with
// `videoMes`, because a single month box does not fit the base's pair of dates.
class RelatorioEntrada : public FormularioRelatorio {
    Q_OBJECT
public:
    RelatorioEntrada(AppContext &ctx, QWidget *parent, Tipo tipo);

    // Null on the two period forms. `depoisDoFiltro` and `esvaziaPeriodo` use that to tell a month
    // from a period, so it must stay null where no month box is built.
    MaskedEdit *TxtMes = nullptr;
    QLabel *LblDescMes = nullptr;

protected:
    void executa(report::Saida saida) override;
    QWidget *depoisDoFiltro() const override;
    void esvaziaPeriodo() override;
    QString mensagemFaltaInicial() const override;
    QString mensagemFaltaFinal() const override;
    report::PedidoRelatorio pedido(const Periodo &p, report::Saida saida) const override;

private:
    void montaEscolha(int top);
    void montaPeriodo(int top);
    void montaMes(int top);
    bool teclaMes(QKeyEvent *ev);
    void saiMes();
    void videoMes();

    Tipo tipo_;
    // Points at one of the two constants above, or is null for Liberacao. `montaEscolha`
    // dereferences it without a test, so it must be set before that call.
    const Escolha *escolha_ = nullptr;
};

// Builds the form from top to bottom: title, filter if there is one, then period or month, then
// buttons. The base gets the form name and caption from `tipo` directly, since `tipo_` is not yet
// initialised while the base is being constructed.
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
    if (tipo == Tipo::FrequenciaM) {
        // Only the monthly form does this. A failure is shown, and the form is still built
        // afterwards.
        if (const DbStatus st = InicializaSistema(ctx); !st.ok())
            mostraErro(ctx, st);
    }
    setSizeTwips(6000, tipo == Tipo::Liberacao ? 3600 : 4500);

    criaTitulo(tipo == Tipo::Liberacao ? QStringLiteral("Neste Período")
               : tipo == Tipo::Ponto   ? QStringLiteral("Por Instrutor")
                                       : QStringLiteral("Por Modalidade"),
               6000);

    // Running vertical position in twips. A filter block takes 900, so the dates sit at 720 on
    // Liberacao but at 1620 on Ponto, as does the month on FrequenciaM.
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

    // Has to follow the building of the month box, whose pointer is read here; on the period forms
    // it is still null.
    ordemTab({}, {TxtMes});

    ponteiroPadrao(ctx);
}

// The check box with an instructor's or a modality's code, not ticked at the start.
void RelatorioEntrada::montaEscolha(int top)
{
    const Escolha &e = *escolha_;
    FiltroRelatorio f;
    f.estilo = FiltroRelatorio::Estilo::Marca;
    f.nome = QString::fromLatin1(e.caixa);
    f.nomeOptSel = QStringLiteral("ChkSelecionar");
    f.optSel = QString::fromUtf8(e.chk);
    f.rotulo = QString::fromUtf8(e.rotulo);
    f.largura = e.largura;
    f.tabela = QString::fromLatin1(e.tabela);
    f.chave = QStringLiteral("Codigo");
    f.descricao = QString::fromLatin1(e.campo);
    f.pesquisa = QString::fromLatin1(e.pesquisa);
    f.variavel = e.variavel;
    // The two messages cross over here: the filter's plain `naoCadastrado` is the one for leaving
    // the box (`naoFoi`), while the table's `naoCadastrado` goes to the Enter variant. Keep the
    // pairing when adding a record.
    f.naoCadastrado = QString::fromUtf8(e.naoFoi);
    f.naoCadastradoEnter = QString::fromUtf8(e.naoCadastrado);
    f.bipeNaoCadastrado = false;
    f.verificaDesabilitado = false;
    // By instructor a code is not required; by modality it is.
    f.exigido = tipo_ == Tipo::FrequenciaM;
    // Set for both forms, but worded for a modality, the only choice for which `exigido` is true.
    f.falta = QStringLiteral("Atenção!!! Você deve seleionar uma modalidade.");
    criaFiltro(f, top);
    place(ChkSelecionar, 360, top, 4200, 300);
    place(LblFiltro, 360, top + 420, 1680, 285);
    // The box width follows the code digits: 4 digits give 135 * 4 + 120 = 660 twips, ending at
    // 2700, just short of the button at 2760; 3 digits give 525. A code of 5 digits would run
    // under the button.
    place(TxtFiltro, 2040, top + 390, 135 * e.largura + 120, 315);
    place(CmdFiltro, 2760, top + 390, 420, 315);
    place(LblDescFiltro, 3240, top + 420, 2640, 285);
}

void RelatorioEntrada::montaPeriodo(int top)
{
    criaPeriodo(top);
}

// Builds the month box and wires its life cycle: entering may send the focus back to the code,
// Page Up and Page Down step the month, Enter supplies a default, and leaving validates the text
// and writes the label.
void RelatorioEntrada::montaMes(int top)
{
    criaRotulo(QStringLiteral("LblMes"), QStringLiteral("Referência....:"), 360, top + 30, 1680);
    TxtMes = new MaskedEdit(QStringLiteral("##/####"), this);
    TxtMes->setObjectName(QStringLiteral("TxtMes"));
    TxtMes->setFont(QFont(QStringLiteral("Courier New"), 9));
    place(TxtMes, 2040, top, 915, 315);
    corFoco(TxtMes);
    LblDescMes = criaRotulo(QStringLiteral("LblDescMes"), QString(), 3060, top + 30, 2820);
    // Only an emptied box clears the label here. While a month is being edited or stepped, the
    // label keeps its last text until `saiMes` rewrites it.
    aoMudar(TxtMes, [this](const QString &) {
        if (TxtMes->estaVazio())
            LblDescMes->clear();
    });
    // With the filter ticked and no code typed, the focus goes back to the code box, so the
    // selection is completed before the month.
    aoEntrar(TxtMes, [this] {
        if (TxtMes->hasFocus() && filtroEscolhido() && codigoFiltro().isEmpty())
            TxtFiltro->setFocus();
    });
    aoTeclar(TxtMes, [this](QKeyEvent *ev) { return teclaMes(ev); });
    // Enter on an empty box takes the current month: on 15 October 2006 it writes "10/2006". A
    // month already typed is left for `saiMes` to check as the focus moves on.
    aoEnter(TxtMes, [this] {
        if (TxtMes->estaVazio())
            TxtMes->setTexto(ctx().today().toString(QStringLiteral("MM/yyyy")));
        CmdVideo->setFocus();
    });
    aoSair(TxtMes, [this] { saiMes(); });
}

QWidget *RelatorioEntrada::depoisDoFiltro() const
{
    if (TxtMes)
        return TxtMes;
    return TxtDataInicial;
}

// Entering the code box empties the period (the month).
void RelatorioEntrada::esvaziaPeriodo()
{
    if (TxtMes)
        TxtMes->setTexto(QString());
    else
        FormularioRelatorio::esvaziaPeriodo();
}

// Page Up goes forward and Page Down back, by one month, or by a year with Ctrl. Ctrl+Page Down on
// "03/2006" gives a step of 12 * -1 = -12, hence "03/2005". False leaves the key to the normal
// handling, as for Shift and Alt combinations.
bool RelatorioEntrada::teclaMes(QKeyEvent *ev)
{
    const int k = ev->key();
    if (k != Qt::Key_PageUp && k != Qt::Key_PageDown)
        return false;
    // Masks out the other modifier bits, such as the keypad flag, which would otherwise make the
    // comparisons below reject Page Up from the numeric keypad.
    const Qt::KeyboardModifiers m = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m != Qt::NoModifier && m != Qt::ControlModifier)
        return false;
    const int passo = (m == Qt::ControlModifier ? 12 : 1) * (k == Qt::Key_PageUp ? 1 : -1);
    // A box without a complete month yields nothing and keeps its text; the key is still reported
    // as handled.
    if (const std::optional<QString> novo = passoMes(TxtMes->texto(), passo)) {
        TxtMes->setTexto(*novo);
        TxtMes->selectAll();
    }
    return true;
}

// Completes and checks the month, then writes it out in the label. An invalid month is emptied
// before the focus returns, so leaving the box a second time stops at the empty test and does not
// repeat the message.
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

// The monthly form does not use `saida`: whatever is asked for, it goes to the preview.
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

// Serves the two period forms. `executa` sends the monthly form to `videoMes`, which builds its
// own request, so there is no branch for it here.
report::PedidoRelatorio RelatorioEntrada::pedido(const Periodo &p, report::Saida) const
{
    return tipo_ == Tipo::Ponto
               ? pedidoPonto(p.textoInicial, p.textoFinal, filtroEscolhido(), codigoFiltro())
               : pedidoLiberacao(p.textoInicial, p.textoFinal);
}

// Checks run in the order of the form, filter first and month second, and each failed one ends the
// run before a request is built.
void RelatorioEntrada::videoMes()
{
    AppContext &c = ctx();
    if (!verificaFiltro())
        return;
    if (TxtMes->estaVazio()) {
        msg(c, 16, QStringLiteral("Atenção!!! Você deve preencher o mês para referência."));
        TxtMes->setFocus();
        return;
    }
    // A month typed and not yet checked (the button pressed straight from its box).
    const MesVerificado v = verificaMes(TxtMes->texto(), c.today());
    if (v.estado != MesVerificado::Estado::Valido) {
        // Repeats the check for its effects: the message, the emptied box and the returned focus.
        saiMes();
        return;
    }
    {
        // The inner block ends the busy cursor's life before `ponteiroPadrao` runs.
        BusyCursor ocupado(c, Ponteiro::Forma::SetaAmpulheta);
        // Uses the completed text, not the box, which may still hold a short form: "10/06__" is
        // sent as "10/2006".
        entregaRelatorio(c, pedidoFrequenciaM(v.texto, filtroEscolhido(), codigoFiltro()));
        LimpaCampos();
        // Lets pending events, such as repaints, run while the busy cursor is still in force.
        QCoreApplication::processEvents();
    }
    ponteiroPadrao(c);
}

// The three subclasses only fix the `Tipo`, giving each form a class of its own whose constructor
// takes just the context and the parent.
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
