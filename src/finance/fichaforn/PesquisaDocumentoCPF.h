#pragma once
#include "ui/patterns/FormBase.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;

namespace kelmo {

// "Tela de Consulta" of one supplier's payable titles, opened from the supplier
// ledger card: the open or the paid titles of the card's supplier, one line each by
// due date, with the total still due. The number of the line chosen (double click
// or Enter) is handed back in CodDocumento. The supplier filter lies out of sight
// and is reached with Tab only.
class PesquisaDocumentoCPF : public FormBase {
    Q_OBJECT
public:
    PesquisaDocumentoCPF(AppContext &ctx, QWidget *parent);

    QRadioButton *OptNConciliado = nullptr, *OptConciliado = nullptr;
    QFrame *Shape1 = nullptr, *ShpBase = nullptr;
    QListWidget *LstDocumento = nullptr;
    QToolButton *CmdImprimir = nullptr, *CmdVoltar = nullptr, *CmdFornecedor = nullptr;
    QLabel *LblSaldo = nullptr, *LblFornecedor = nullptr, *LblDescFornecedor = nullptr;
    QLineEdit *TxtFornecedor = nullptr;
    QCheckBox *chkSelecionar = nullptr;

    void ListaDocumentos();

private:
    void escolhe();
    void filtro(bool ligado);
    // The supplier of the box, completed to five digits and sought: true when found
    // (its name shown); false with the message and the box emptied when not.
    bool confereFornecedor();
    void pesquisaFornecedor(bool doBotao);
};

} // namespace kelmo
