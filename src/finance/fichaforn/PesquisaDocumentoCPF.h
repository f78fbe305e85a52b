#pragma once
#include "finance/payables/PesquisaDocumentoCP.h"

class QFrame;
class QLabel;

namespace kelmo {

// "Tela de Consulta" of one supplier's payable titles, opened from the supplier
// ledger card: the open or the paid titles of the card's supplier, one line each by
// due date, with the total still due. The number of the line chosen (double click
// or Enter) is handed back in CodDocumento. The supplier filter lies out of sight
// and is reached with Tab only.
class PesquisaDocumentoCPF : public PesquisaTitulosPagar {
    Q_OBJECT
public:
    PesquisaDocumentoCPF(AppContext &ctx, QWidget *parent);

    QFrame *Shape1 = nullptr;
    QLabel *LblSaldo = nullptr;

    void ListaDocumentos() override;

private:
    QString codigoDe(const QString &linha) const override;
    // The supplier of the box, completed to five digits and sought: true when found
    // (its name shown); false with the message and the box emptied when not.
    bool confereFornecedor();
    void pesquisaFornecedor(bool doBotao) override;
};

} // namespace kelmo
