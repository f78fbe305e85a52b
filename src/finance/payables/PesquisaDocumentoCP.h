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

// "Tela de Consulta" of the payable titles: the open or the paid titles, of every
// supplier or of one, one line each by due date; the number of the line chosen
// (double click or Enter) is handed back in CodDocumento. The print button opens
// the report of the titles of the state chosen.
class PesquisaDocumentoCP : public FormBase {
    Q_OBJECT
public:
    PesquisaDocumentoCP(AppContext &ctx, QWidget *parent);

    QRadioButton *OptNConciliado = nullptr, *OptConciliado = nullptr;
    QCheckBox *chkSelecionar = nullptr;
    QLabel *LblFornecedor = nullptr, *LblDescFornecedor = nullptr;
    QLineEdit *TxtFornecedor = nullptr;
    QToolButton *CmdFornecedor = nullptr, *CmdImprimir = nullptr, *CmdVoltar = nullptr;
    QFrame *ShpBase = nullptr;
    QListWidget *LstDocumento = nullptr;

    void ListaDocumentos();

private:
    void escolhe();
    void filtro(bool ligado);
    // The supplier of the box, sought; false (with the message when `avisa`) when
    // it is not registered.
    bool confereFornecedor(bool avisa);
    void pesquisaFornecedor(bool doBotao);
};

} // namespace kelmo
