#pragma once
#include "ui/patterns/ListaLinhas.h"
#include "ui/patterns/FormBase.h"
#include <initializer_list>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kelmo {

class AvisoNaoLida;

// What the lookups of payable titles share: the open/paid options, the supplier
// filter (out of sight until "Selecionar Fornecedor" is ticked), the list whose
// chosen line (double click or Enter) hands its number back in CodDocumento, and
// the print and back buttons. Each lookup lays them out and fills the list itself.
class PesquisaTitulosPagar : public FormBase {
    Q_OBJECT
public:
    PesquisaTitulosPagar(AppContext &ctx, QWidget *parent, const QString &nome);

    QRadioButton *OptNConciliado = nullptr, *OptConciliado = nullptr;
    QCheckBox *chkSelecionar = nullptr;
    QLabel *LblFornecedor = nullptr, *LblDescFornecedor = nullptr;
    QLineEdit *TxtFornecedor = nullptr;
    QToolButton *CmdFornecedor = nullptr, *CmdImprimir = nullptr, *CmdVoltar = nullptr;
    QFrame *ShpBase = nullptr;
    ListaLinhas *LstDocumento = nullptr;

    virtual void ListaDocumentos() = 0;
    // The mark of a list that could not be read, with its "Ler novamente" button.
    AvisoNaoLida *naoLidas() const { return naoLidas_; }

protected:
    struct Lugar {
        int esquerda, topo, largura, altura; // twips
    };
    struct Coluna {
        const char *titulo;
        int esquerda, largura; // twips
    };
    static void poe(QWidget *w, Lugar l) { place(w, l.esquerda, l.topo, l.largura, l.altura); }

    // "Documentos em Aberto" (chosen) and "Documentos Baixados".
    void criaOpcoes(Lugar aberto, Lugar baixado);
    void criaSelecionar(Lugar l);
    // The frame and the supplier's caption, box, search button and name, hidden.
    void criaFiltro(Lugar base, Lugar rotulo, Lugar caixa, Lugar botao, Lugar nome);
    // The column heads "Lbl0".. over the list.
    void criaTitulos(std::initializer_list<Coluna> colunas, int topo, bool centradas);
    void criaLista(Lugar lista, Lugar mensagem);
    void criaBotoes(Lugar imprimir, Lugar voltar);
    // The tips and the wiring every lookup has (options, filter, list, buttons).
    void ligaComum();

    // The chosen option's caption underlined.
    void sublinhaOpcao();
    void filtro(bool ligado);
    void escolhe();
    // The document number of a list line.
    virtual QString codigoDe(const QString &linha) const = 0;
    virtual void pesquisaFornecedor(bool doBotao) = 0;

    bool fundoNoFiltro_ = false; // the filter's frame painted while shown
    AvisoNaoLida *naoLidas_ = nullptr;
};

// "Tela de Consulta" of the payable titles: the open or the paid titles, of every
// supplier or of one, one line each by due date; the number of the line chosen
// (double click or Enter) is handed back in CodDocumento. The print button opens
// the report of the titles of the state chosen.
class PesquisaDocumentoCP : public PesquisaTitulosPagar {
    Q_OBJECT
public:
    PesquisaDocumentoCP(AppContext &ctx, QWidget *parent);

    void ListaDocumentos() override;

private:
    QString codigoDe(const QString &linha) const override;
    // The supplier of the box, sought; false (with the message when `avisa`) when
    // it is not registered.
    bool confereFornecedor(bool avisa);
    void pesquisaFornecedor(bool doBotao) override;
};

} // namespace kelmo
