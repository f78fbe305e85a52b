#pragma once
#include "finance/relcheques/RelChequesRegras.h"
#include "ui/patterns/FormularioVideo.h"

namespace kelmo {

// The on-screen twin of a received-cheque listing (RelChequeAV, RelChequeBV,
// RelChequePBV, RelChequeCAV, RelChequeCBV, RelChequeDBV): the listing's lines in
// `LstDescricao` under the column labels, "&Imprimir" printing them again.
class RelChequeV : public FormularioVideo {
    Q_OBJECT
public:
    RelChequeV(AppContext &ctx, QWidget *parent, relcheques::Relatorio r);

    relcheques::Relatorio relatorio() const { return r_; }
    // Keeps the selection; the list is built when the viewer is shown.
    void define(const relcheques::Selecao &s);
    const relcheques::Selecao &selecao() const { return s_; }
    QStringList linhas() const;

    // Abre: shows the viewer modally for the selection (through the navigator);
    // returns when it closes.
    static void Abre(AppContext &ctx, relcheques::Relatorio r, const relcheques::Selecao &s);
    // Imprime: prints the listing without any window; false when the query or the
    // printer failed, which has been reported.
    static bool Imprime(AppContext &ctx, relcheques::Relatorio r, const relcheques::Selecao &s);

private:
    relcheques::Relatorio r_;
    relcheques::Selecao s_;
};

} // namespace kelmo
