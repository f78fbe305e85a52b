#pragma once
#include "core/Listagem.h"
#include "ui/patterns/FormBase.h"
#include <QStringList>
#include <memory>

class QListWidget;
class QPushButton;

namespace kelmo {

class AvisoNaoLida;
class TitulosDeColunas;

class SaidaLista : public SaidaListagem {
public:
    explicit SaidaLista(QListWidget *lista) : lista_(lista) {}
    void linha(const QString &texto) override;
private:
    QListWidget *lista_;
};

// The on-screen twin: a modal form whose list `LstDescricao` (Courier New 9, never
// sorted) holds the listing's lines, with the column heads above it, "&Imprimir"
// (`CmdImpressora`) printing the same listing and `CmdFechar` closing it on a mouse
// release only. The list is built when the form is first shown. Each head stands
// over the characters of its column in the lines (ui/patterns/TitulosDeColunas.h);
// a line wider than the list widens the list and the window, as far as the screen
// lets them, so that it shows whole.
class FormularioVideo : public FormBase {
    Q_OBJECT
public:
    struct Cabeca {
        QString texto;
        int de, ate; // the characters of the lines its column holds (the first is 1)
        // Where the head stands over its column: as the column's text stands in it.
        Qt::Alignment lado = Qt::AlignHCenter;
        QString nome = {}; // the label's name (default "Lbl" + the text)
    };
    // How `CmdFechar` closes the form: on a mouse release only, or on any click.
    enum class Fechar { SoComMouse, QualquerClique };
    FormularioVideo(AppContext &ctx, QWidget *parent, const QString &nome, Fechar fechar = Fechar::SoComMouse);

    // The listing this twin shows; set by the viewer (with its period) before it is shown.
    void setListagem(std::unique_ptr<Listagem> l) { listagem_ = std::move(l); }
    Listagem *listagem() const { return listagem_.get(); }

    // Lays the form out: its size in twips and the column heads of the label band.
    void monta(int largura, int altura, const QList<Cabeca> &cabecas);
    // The heads of the label band (null before monta).
    TitulosDeColunas *titulosDasColunas() const { return cabecas_; }

    // Fills the list (busy pointer meanwhile); sets the caption and places the form.
    // A listing that could not be read is said once and the list marked as not read.
    void constroiLista();
    // CmdImpressora: runs the query again and prints; the list stays as it is.
    void imprime();
    // The lines the list holds.
    QStringList linhas() const;
    // The listing printed on `p`; false (reported) when the printer failed.
    bool imprimeEm(ImpressaoPagina &p);

    QListWidget *LstDescricao = nullptr;
    QPushButton *CmdImpressora = nullptr;
    QPushButton *CmdFechar = nullptr;

    // The mark of a list that could not be read, with its "Ler novamente" button.
    AvisoNaoLida *naoLida() const { return naoLida_; }

protected:
    void showEvent(QShowEvent *ev) override;
    // The lines the form read itself could not be read: said once, the list emptied
    // and marked as not read.
    void falhaAoLer(const DbStatus &st);
    // What "Ler novamente" does: builds the list again (a form that reads its lines
    // itself reads them again).
    virtual void leNovamente() { constroiLista(); }

private:
    // Widens the list, and the window with it, to its widest line (within the screen).
    void alargaParaAsLinhas();

    std::unique_ptr<Listagem> listagem_;
    AvisoNaoLida *naoLida_ = nullptr;
    TitulosDeColunas *cabecas_ = nullptr;
    bool construida_ = false;
};

} // namespace kelmo
