#pragma once
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

// "Tela de Consulta" of the receipts: a list of five lines per receipt, in the
// order of recibo4, with no typed search, read a batch of receipts at a time.
// Selecting a line writes its first five characters into CodRecibo (a receipt's
// number on its first line); a double click or Enter writes and closes; the return
// button and Esc close.
class PesquisaRecibo : public LookupDialog {
    Q_OBJECT
public:
    PesquisaRecibo(AppContext &ctx, QWidget *parent);
    ListaLinhas *LstDocumento = nullptr;

private:
    static LookupSpec spec();
};

} // namespace kelmo
