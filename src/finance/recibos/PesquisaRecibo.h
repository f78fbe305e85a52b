#pragma once
#include "ui/patterns/FormBase.h"

class QListWidget;
class QToolButton;

namespace kelmo {

// "Tela de Consulta" of the receipts: a list of five lines per receipt, in the
// order of recibo4, with no typed search. Selecting a line writes its first five
// characters into CodRecibo (a receipt's number on its first line); a double click
// or Enter writes and closes; the return button and Esc close.
class PesquisaRecibo : public FormBase {
    Q_OBJECT
public:
    PesquisaRecibo(AppContext &ctx, QWidget *parent);
    QListWidget *LstDocumento = nullptr;
    QToolButton *CmdVoltar = nullptr;
    bool carregou() const { return carregou_; }

private:
    bool carregou_ = true;
};

} // namespace kelmo
