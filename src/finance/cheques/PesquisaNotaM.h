#pragma once
#include "finance/cheques/DialogoNotas.h"

class QLabel;
class QListWidget;
class QToolButton;

namespace kelmo {

// All of a customer's receivable notes (CodCliente) by sale, with four column
// totals and their count; the chosen note's code goes back in NotaSelecionada.
class PesquisaNotaM : public DialogoNotas {
    Q_OBJECT
public:
    PesquisaNotaM(AppContext &ctx, QWidget *parent);

    QLabel *LblNotas = nullptr, *LblTotalValor = nullptr, *LblTotalJuros = nullptr, *LblTotalPago = nullptr,
           *LblTotalAtual = nullptr;

private:
    void escolhe();
};

} // namespace kelmo
