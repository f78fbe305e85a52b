#pragma once
// The report parameter form: the small modal window through which a report that the
// viewer renders from a report file is asked for. It builds, once for every report
// form of the program:
// - the heading, the labels and the command buttons (picture over caption);
// - the period: two date boxes with their calendar buttons, the entry rules (the
//   start waits for the filter, the end for the start), Enter (today, then on),
//   the check on leaving (ValidaData or the local check that only widens a
//   two-digit year), and the calendar hand-back policy;
// - optionally one filter record (a company, a supplier, an account): the option
//   pair (or one check box, or none for a record always required), the code box
//   with its zero padding, seek and "not registered" message, the lookup and its
//   hand-back; the messages, the beep and where the focus goes set per form;
// - the output run: the filter and period checks, the pre-check, the hand-over to
//   the viewer for the screen or the printer, and the clearing (LimpaCampos);
// - the function keys with or without Shift, Esc, and the close button that acts
//   only on a mouse release.
// A form states its values and overrides the steps that differ.
#include "platform/report/PedidoRelatorio.h"
#include "core/AppState.h"
#include "data/Database.h"
#include "ui/patterns/FormBase.h"
#include <QDate>
#include <QMap>
#include <QStyle>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kelmo {

class DateBox;

// Sets the viewer's title, report file (in the database's folder), database file,
// formulas and selection, in that order, then previews (returns when the preview
// closes) or prints. The report's indexed parameters, when it has any, go in last.
void entregaRelatorio(AppContext &ctx, const report::PedidoRelatorio &pedido,
                      report::Saida saida = report::Saida::Tela, const QMap<int, QString> &parametros = {});

// The report forms' own date check, which completes nothing from today's date: a
// box ending in "__" whose first eight characters are a date with a two-digit year
// takes that date widened ("05/03/24__" -> "05/03/2024"); any other text must be a
// whole date "dd/mm/yyyy". True, with the text written out, for a date.
bool verificaDataLocal(QString &texto);

// The filter record of a report form.
struct FiltroRelatorio {
    // How the option pair works.
    enum class Estilo {
        // "Todas"/"Selecionar" options, none preset; choosing one shows or hides the
        // filter controls; typed letters are upper-cased; entering the box or its
        // lookup button empties the period.
        Mostra,
        // The options sit in a frame, "all" chosen at the start; choosing one enables
        // or disables the filter controls; a text that does not read as a number is
        // emptied at once; the dates stay when the box is entered.
        Habilita,
        // No option pair: the record must always be given (the trial balance's
        // company). A text that does not read as a number is emptied at once; a click
        // into the box empties it; entering it empties the period; the lookup's
        // hand-back goes into the box as it comes, and the button empties the box
        // first; leaving the box hands its padded code back in the variable.
        Obrigatorio,
        // One check box (named `nomeOptSel`, captioned `optSel`) instead of the pair,
        // not ticked at the start; ticking it enables the filter controls; a text
        // that does not read as a number is emptied at once; entering the box
        // empties the period.
        Marca,
    };
    Estilo estilo = Estilo::Mostra;
    QString nome;                       // "Empresa": TxtEmpresa, CmdEmpresa, LblEmpresa, LblDescEmpresa
    QString nomeOptTudo = QStringLiteral("OptTudo");
    QString nomeOptSel = QStringLiteral("OptSel");
    QString optTudo, optSel;            // the option captions
    QString rotulo;                     // "Empresa.......:"
    int largura = 3;                    // characters of the code, and the zeros that fill it
    QString tabela, chave, descricao;   // "Empresa", "Codigo", "abreviacao"
    QString pesquisa;                   // the lookup form
    QString AppState::*variavel = nullptr;
    bool esvaziaVariavelDepois = true;  // the hand-back emptied again once read
    QString naoCadastrado;              // a typed code not stored
    QString naoCadastradoEnter;         // the same on Enter, when it differs
    bool bipeNaoCadastrado = true;      // those messages with a beep
    // Whether a chosen filter needs its code (to run, and before the start date).
    bool exigido = true;
    // Mostra: a text that does not read as a number is emptied at once (instead of
    // the letters upper-cased); an option that takes the focus empties the code,
    // and toggling the pair shows or hides the filter controls.
    bool numerico = false;
    // Marca: whether leaving the box checks the code also when it is disabled.
    bool verificaDesabilitado = true;
    QString falta;                      // an output with "Selecionar" and no code
};

class FormularioRelatorio : public FormBase {
    Q_OBJECT
public:
    // The check of a date box when it is left.
    enum class Verificacao {
        ValidaData, // completes a date from today's date, widens a two-digit year
        Local,      // only widens a two-digit year; completes nothing
    };
    // What F2 and the calendar buttons do with the calendar's hand-back.
    enum class Calendario {
        DaCaixa,      // the date box's own calendar (emptied before it opens)
        NuncaEsvazia, // the form never empties it: an earlier pick is taken again
        EsvaziaAntes, // the buttons empty it just before they show the calendar
        EsvaziaDepois,// emptied right after a box has taken it
    };

    FormularioRelatorio(AppContext &ctx, QWidget *parent, const QString &nome, const QString &legenda);

    QLabel *LblTitulo = nullptr;
    // The period.
    QLabel *LblDataInicial = nullptr, *LblDataFinal = nullptr;
    DateBox *TxtDataInicial = nullptr, *TxtDataFinal = nullptr;
    QToolButton *CmdDataInicial = nullptr, *CmdDataFinal = nullptr;
    // The filter record.
    QWidget *GrpFiltro = nullptr;
    QRadioButton *OptTudo = nullptr, *OptSel = nullptr;
    QCheckBox *ChkSelecionar = nullptr;
    QLabel *LblFiltro = nullptr, *LblDescFiltro = nullptr;
    QLineEdit *TxtFiltro = nullptr;
    QToolButton *CmdFiltro = nullptr;
    // The commands.
    QToolButton *CmdVideo = nullptr, *CmdImpressora = nullptr, *CmdLimpar = nullptr, *CmdFechar = nullptr;

    // Empties the filter and the period and puts the focus on the first control.
    virtual void LimpaCampos();

    // A command button with its caption under its picture.
    static QToolButton *criaBotao(QWidget *parent, const QString &nome, const QString &texto,
                                  QStyle::StandardPixmap icone);

    // The period checked and read by an output.
    struct Periodo {
        QDate inicial, final;
        QString textoInicial, textoFinal; // as the boxes show them
    };

protected:
    // ---- building
    QLabel *criaTitulo(const QString &texto, int largura);
    QLabel *criaRotulo(const QString &nome, const QString &texto, int left, int top, int width);
    // The two date rows from `top`, 420 twips apart.
    void criaPeriodo(int top, const QString &rotuloInicial = QStringLiteral("Data Inicial..:"),
                     const QString &rotuloFinal = QStringLiteral("Data Final....:"), int xCaixa = 2040);
    void criaFiltro(const FiltroRelatorio &f, int top);
    // Which command buttons, from left to right at `top`; `fecha` is the close caption.
    void criaBotoes(int top, bool impressora, bool limpar, const QString &fecha = QStringLiteral("Fechar"),
                    int left = 600);
    // The tab order of the controls built, filter first.
    void ordemTab(const QList<QWidget *> &antes = {}, const QList<QWidget *> &depois = {});

    void setVerificacao(Verificacao v);
    void setCalendario(Calendario c);
    // Function keys also with Shift (and Ctrl, Alt) held.
    void setTeclasComShift(bool sim);
    // Ctrl+Enter: first day of this month in the start box, last day of the start's
    // month in the end box.
    void setCtrlEnterMes(bool sim);
    // The chained period (call before criaPeriodo): Enter in a date box only moves
    // on, the caret waits at the start with nothing selected, entering the start
    // empties the end, and entering a box empties it too unless a date picked in the
    // calendar waits in DataCalendario; the calendar buttons open the box's own
    // calendar without entering the box first.
    void setPeriodoEncadeado(bool sim) { encadeado_ = sim; }
    // Whether an output that reached the viewer empties the form (default) or keeps
    // its entries.
    void setLimpaAposSaida(bool sim) { limpaAposSaida_ = sim; }
    // What must be filled before the start date can be entered (beyond the filter).
    void setAntesDaDataInicial(std::function<QWidget *()> fn) { antesDaInicial_ = std::move(fn); }

    // ---- the filter
    bool filtroEscolhido() const;       // "Selecionar" chosen
    QString codigoFiltro() const;       // the code in the box
    // The control that must be filled first; null when the start date may be entered.
    QWidget *faltaAntesDaInicial() const;

    // ---- the output
    // Runs an output: the filter check, the period check, then under the busy
    // pointer the pre-check, the report or the message, and LimpaCampos. The
    // output buttons call it; a form without a period runs its own.
    virtual void executa(report::Saida saida);
    // Output step 1: with "Selecionar" chosen, a record must be given.
    virtual bool verificaFiltro();
    // Output steps 2 to 4 (dates empty, not valid, reversed); the dates or nothing.
    std::optional<Periodo> verificaPeriodo(const QString &faltaInicial, const QString &faltaFinal);
    // The messages of the empty dates.
    virtual QString mensagemFaltaInicial() const { return QString(); }
    virtual QString mensagemFaltaFinal() const { return QString(); }
    // Whether the period holds anything to report (default: no pre-check).
    virtual DbResult<bool> preChecagem(const Periodo &p) { Q_UNUSED(p); return DbResult<bool>{true, DbStatus()}; }
    virtual QString mensagemSemRegistros() const;
    virtual QString mensagemDataFinalMenor() const;
    // Where the focus goes once the filter is given or left off (default: the start date).
    virtual QWidget *depoisDoFiltro() const;
    // Empties what the filter comes before (default: the period).
    virtual void esvaziaPeriodo();
    // Where Enter in the end date goes (default: the first output button).
    virtual QWidget *depoisDoPeriodo() const;
    // What goes to the viewer.
    virtual report::PedidoRelatorio pedido(const Periodo &p, report::Saida saida) const
    {
        Q_UNUSED(p);
        Q_UNUSED(saida);
        return {};
    }
    // Right before the viewer (a form's own step, such as storing its period); a
    // failure reported here stops the run.
    virtual bool antesDaEntrega(const Periodo &p) { Q_UNUSED(p); return true; }
    // The report's indexed parameters, handed to the viewer with the request.
    virtual QMap<int, QString> parametros(const Periodo &p) const { Q_UNUSED(p); return {}; }
    virtual QWidget *primeiroControle() const;

    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    void showEvent(QShowEvent *ev) override;

private:
    void montaCaixaData(DateBox *box);
    void botaoCalendario(DateBox *box);
    void recebeCalendario(DateBox *box);
    void segueDaData(DateBox *box);
    void mostraFiltro(bool sim);
    enum class Busca { Achou, NaoAchou, Erro };
    Busca procuraFiltro(const QString &codigo);
    void enterFiltro();
    void saiFiltro();
    void saiFiltroComum();
    void pesquisaFiltro(bool doBotao);
    void entraData(DateBox *box);

    std::optional<FiltroRelatorio> filtro_;
    Verificacao verificacao_ = Verificacao::ValidaData;
    Calendario calendario_ = Calendario::DaCaixa;
    std::function<QWidget *()> antesDaInicial_;
    bool teclasComShift_ = false;
    bool encadeado_ = false;
    bool limpaAposSaida_ = true;
    bool mostrado_ = false;
};

} // namespace kelmo
