#pragma once
#include "data/Database.h"
#include "platform/ImpressaoPagina.h"
#include "ui/patterns/FormBase.h"
#include <QStringList>
#include <memory>

class QListWidget;
class QPushButton;

namespace kelmo {

// Fixed-width fields of a listing line: padded with blanks on the left (right-aligned)
// or on the right; a longer text keeps its first `largura` characters.
QString campoDireita(const QString &texto, int largura);
QString campoEsquerda(const QString &texto, int largura);

// Where the lines of a listing go: the on-screen list, the printer, or a recorder.
class SaidaListagem {
public:
    virtual ~SaidaListagem() = default;
    // Called once the query has run, before the first line (paper prints its header).
    virtual void inicio() {}
    virtual void linha(const QString &texto) = 0;
};

class SaidaGravada : public SaidaListagem {
public:
    void linha(const QString &texto) override { linhas << texto; }
    QStringList linhas;
};

class SaidaLista : public SaidaListagem {
public:
    explicit SaidaLista(QListWidget *lista) : lista_(lista) {}
    void linha(const QString &texto) override;
private:
    QListWidget *lista_;
};

// A listing built once and emitted to any sink: the rule side of a printed report
// and its on-screen twin. It takes no widget.
class Listagem {
public:
    virtual ~Listagem() = default;
    // The caption of the on-screen twin.
    virtual QString legenda() const = 0;
    // The page header (Cabecalho), at the start and after every page break.
    virtual void cabecalho(ImpressaoPagina &p) = 0;
    // The mark printed before a page break.
    virtual QString marcaQuebra() const { return QString(101, u'-') + QStringLiteral(">>>"); }
    // Runs the query and emits the lines, calling `saida.inicio()` once the rows are read.
    virtual DbStatus constroi(SaidaListagem &saida) = 0;
};

// Paper: the header after the query, the page check before every line, each line in
// the body font (Courier New 9 unless the listing sets another in its header).
class SaidaImpressa : public SaidaListagem {
public:
    SaidaImpressa(ImpressaoPagina &p, Listagem &l) : p_(p), l_(l) {}
    void inicio() override;
    void linha(const QString &texto) override;
private:
    ImpressaoPagina &p_;
    Listagem &l_;
};

// Prints a listing as one document. A failing query or printer is shown (through
// the message service) and the job is dropped; true when it went to the printer.
bool imprimeListagem(AppContext &ctx, Listagem &listagem, ImpressaoPagina &p);
bool imprimeListagem(AppContext &ctx, Listagem &listagem); // on the application's printer

// The on-screen twin: a modal form whose list `LstDescricao` (Courier New 9, never
// sorted) holds the listing's lines, with the column heads above it, "&Imprimir"
// (`CmdImpressora`) printing the same listing and `CmdFechar` closing it on a mouse
// release only. The list is built when the form is first shown.
class FormularioVideo : public FormBase {
    Q_OBJECT
public:
    struct Cabeca {
        QString texto;
        int esquerda; // twips
        int largura;
    };
    // How `CmdFechar` closes the form: on a mouse release only, or on any click.
    enum class Fechar { SoComMouse, QualquerClique };
    FormularioVideo(AppContext &ctx, QWidget *parent, const QString &nome, Fechar fechar = Fechar::SoComMouse);

    // The listing this twin shows; set by the viewer (with its period) before it is shown.
    void setListagem(std::unique_ptr<Listagem> l) { listagem_ = std::move(l); }
    Listagem *listagem() const { return listagem_.get(); }

    // Lays the form out: its size in twips and the column heads of the label band.
    void monta(int largura, int altura, const QList<Cabeca> &cabecas);

    // Fills the list (busy pointer meanwhile); sets the caption and places the form.
    void constroiLista();
    // CmdImpressora: runs the query again and prints; the list stays as it is.
    void imprime();

    QListWidget *LstDescricao = nullptr;
    QPushButton *CmdImpressora = nullptr;
    QPushButton *CmdFechar = nullptr;

protected:
    void showEvent(QShowEvent *ev) override;

private:
    std::unique_ptr<Listagem> listagem_;
    bool construida_ = false;
};

} // namespace kelmo
