#pragma once
#include "core/BusyCursor.h"
#include "platform/report/ReportEngine.h"
#include "ui/patterns/FormBase.h"
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QTimer;
class QToolButton;

namespace kelmo {

class VisaoPagina;

// The state of the report control: every report setting lives here, and a new
// control starts empty.
struct ControleRelatorio {
    QString WindowTitle;
    QString ReportFileName;
    QMap<int, QString> DataFiles;
    QMap<int, report::FormulaInput> Formulas;
    QString SelectionFormula;
    report::ExprPtr Selecao; // the selection as a typed tree, when the program built it so
    QString GroupSelectionFormula;
    QMap<int, QString> SortFields;
    QMap<int, QString> GroupSortFields;
    QMap<int, QString> Parametros; // indexed text parameters ("yyyy-mm-dd" dates)
    int Destination = 0;           // 0 a window, 1 the printer
    int LastErrorNumber = 0;
    QString LastErrorString;

    report::ReportRequest pedido() const;
};

// The report viewer. A caller sets the properties, then calls `Visualizar`
// (preview in a full-screen window, modal) or `Imprimir` (straight to the
// application's printer); either leaves the viewer unloaded, so the next report
// starts from empty settings. Every report gets formula 20, the company title.
class VisRelatorio {
public:
    explicit VisRelatorio(AppContext &ctx);
    ~VisRelatorio();

    QString Title() const { return cr_.WindowTitle; }
    void setTitle(const QString &t) { cr_.WindowTitle = t; }
    QString FileName() const { return cr_.ReportFileName; }
    void setFileName(const QString &f) { cr_.ReportFileName = f; }
    QString DataFile() const { return cr_.DataFiles.value(0); }
    void setDataFile(const QString &f) { cr_.DataFiles[0] = f; }
    QString DataFiles(int i) const { return cr_.DataFiles.value(i); }
    void setDataFiles(int i, const QString &f) { cr_.DataFiles[i] = f; }
    // A formula text: a name, " = " and a value ("DataInicial = Date(2024, 03, 05)").
    QString Formulas(int i) const { return cr_.Formulas.value(i).text; }
    void setFormulas(int i, const QString &texto) { cr_.Formulas[i] = report::FormulaInput{texto, std::nullopt}; }
    // The same with the value typed: it reaches the report as it is, quotes and all.
    void setFormulas(int i, const report::NamedValue &f);
    QString SelectionFormula() const { return cr_.SelectionFormula; }
    void setSelectionFormula(const QString &texto);
    // The selection built as a typed tree (report::sel); its text is kept for show.
    void setSelectionFormula(const report::ExprPtr &selecao);
    QString GroupSelectionFormula() const { return cr_.GroupSelectionFormula; }
    void setGroupSelectionFormula(const QString &t) { cr_.GroupSelectionFormula = t; }
    QString SortFields(int i) const { return cr_.SortFields.value(i); }
    void setSortFields(int i, const QString &t) { cr_.SortFields[i] = t; }
    QString GroupSortFields(int i) const { return cr_.GroupSortFields.value(i); }
    void setGroupSortFields(int i, const QString &t) { cr_.GroupSortFields[i] = t; }
    // Reports read through the program's own connection: a connection text, user
    // or password is accepted and dropped, never kept.
    QString Connect() const { return QString(); }
    void setConnect(const QString &) {}
    QString UserName() const { return QString(); }
    void setUserName(const QString &) {}
    QString Password() const { return QString(); }
    void setPassword(const QString &) {}

    // The control itself, for callers that set its indexed parameters.
    ControleRelatorio &CR() { return cr_; }

    void Visualizar();
    void Imprimir();

    // Runs the report as the control is set now (to the window or the printer);
    // 0 on success, else the error number, also left in CR().LastErrorNumber.
    int executa();
    std::shared_ptr<report::Document> documento() const { return documento_; }
    QString legenda() const { return legenda_; }
    // The preview's print command: the shown document on the application's printer.
    void imprimeDocumento();
    // The message of a failed print.
    void falhaImpressao();

    // The arrow-with-hourglass pointer on or off.
    void ocupado(bool sim);

private:
    void poeTitulo();
    void descarrega();
    QString nomeTrabalho() const;

    AppContext &ctx_;
    ControleRelatorio cr_;
    QString legenda_;
    std::shared_ptr<report::Document> documento_;
    std::optional<BusyCursor> ocupado_;
};

// While it lives, the reports of one context do not run: each request is kept in
// `execucoes` and answered by `resposta` (success with an empty document unless
// set); nothing is printed. The report forms' tests read what they handed to the
// viewer here.
class CapturaRelatorios {
public:
    explicit CapturaRelatorios(AppContext &ctx);
    ~CapturaRelatorios();
    struct Execucao {
        report::ReportRequest pedido;
        int destino = 0;
        QString legenda;
    };
    QList<Execucao> execucoes;
    std::function<report::ReportResult(const report::ReportRequest &)> resposta;
    static CapturaRelatorios *de(AppContext &ctx);
private:
    AppContext &ctx_;
};

// The viewer's window: the page view with its tool bar, filling the screen. It
// runs the report once it is up (TmrLoad) and serves the keys of the preview.
class JanelaRelatorio : public FormBase {
    Q_OBJECT
public:
    JanelaRelatorio(AppContext &ctx, QWidget *parent);
    void setVisualizador(VisRelatorio *v);
    VisaoPagina *visao() const { return visao_; }
    QToolButton *botaoImprimir() const { return imprimir_; }

public slots:
    void tmrLoad();
    void tmrFocus();

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    void showEvent(QShowEvent *ev) override;

private:
    void mostraPagina(int pagina, int paginas);
    VisRelatorio *vis_ = nullptr;
    VisaoPagina *visao_ = nullptr;
    QToolButton *imprimir_ = nullptr;
    QLabel *rotulo_ = nullptr;
    QTimer *TmrLoad = nullptr;
    QTimer *TmrFocus = nullptr;
    QPointer<QWidget> focoLembrado_;
};

} // namespace kelmo
