#pragma once
#include "finance/relcheques/RelChequesRegras.h"
#include "ui/patterns/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kelmo {

class DateBox;

// The period of a received-cheque listing: two date boxes with their calendar
// buttons, "&Vídeo" (the viewer) and "&Impressora" (paper). RelChequeA, RelChequeB
// and RelChequePB.
class RelChequePeriodo : public FormBase {
    Q_OBJECT
public:
    RelChequePeriodo(AppContext &ctx, QWidget *parent, relcheques::Relatorio r);

    QLabel *LblTitulo = nullptr, *LblDataInicial = nullptr, *LblDataFinal = nullptr;
    DateBox *TxtDataInicial = nullptr, *TxtDataFinal = nullptr;
    QToolButton *CmdDataInicial = nullptr, *CmdDataFinal = nullptr;
    QPushButton *CmdVideo = nullptr, *CmdImpressora = nullptr, *CmdFechar = nullptr;

protected:
    void showEvent(QShowEvent *ev) override;

private:
    void pede(bool papel);
    relcheques::Relatorio r_;
    bool mostrado_ = false;
};

// A period and a filter: all clients or one (RelChequeCA, RelChequeCB), all
// destination places or one (RelChequeDB). The filter comes first: choosing an
// option, entering the code box or using its lookup empties the dates.
class RelChequeFiltro : public FormBase {
    Q_OBJECT
public:
    RelChequeFiltro(AppContext &ctx, QWidget *parent, relcheques::Relatorio r);

    QLabel *LblTitulo = nullptr;
    QRadioButton *OptTudo = nullptr, *OptSel = nullptr;
    // LblCliente/TxtCliente/CmdCliente/LblDescCliente, or the Destino ones.
    QLabel *LblCodigo = nullptr, *LblDescricao = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    QToolButton *CmdCodigo = nullptr;
    QLabel *LblDataInicial = nullptr, *LblDataFinal = nullptr;
    DateBox *TxtDataInicial = nullptr, *TxtDataFinal = nullptr;
    QToolButton *CmdDataInicial = nullptr, *CmdDataFinal = nullptr;
    QPushButton *CmdVideo = nullptr, *CmdImpressora = nullptr, *CmdLimpar = nullptr, *CmdFechar = nullptr;

    void LimpaCampos();

protected:
    void showEvent(QShowEvent *ev) override;

private:
    bool destino() const { return relcheques::temFiltroDestino(r_); }
    bool semCodigo() const;
    void opcao(bool uma);
    void esvaziaDatas();
    // Seeks the code in the box (filled with zeros first); false when it is not registered.
    enum class Busca { Achou, NaoAchou, Falhou };
    Busca procura();
    void enterCodigo();
    void saiCodigo();
    bool pesquisa(); // the lookup; true when a code was put in the box
    void pede(bool papel);

    relcheques::Relatorio r_;
    bool mostrado_ = false;
};

} // namespace kelmo
