#pragma once
#include "finance/cheques/DialogoNotas.h"

class QLabel;
class QListWidget;
class QToolButton;

namespace kelmo {

class PesquisaNotaSelecionada;

// A customer's open receivable notes (CodCliente) by due date, several of which may
// be selected; choosing tells NotaSelecionada whether any was. The list is read
// once per load; closing unloads it while no note-settlement screen is loaded.
class PesquisaNota : public DialogoNotas {
    Q_OBJECT
public:
    PesquisaNota(AppContext &ctx, QWidget *parent);

    // Set before the dialog is shown: notes already in the selection list are left out.
    bool VerificaSelecao = false;
    bool Descarrega = false;
    // The selection list asked when VerificaSelecao is set; one is made when none is given.
    PesquisaNotaSelecionada *Selecao = nullptr;

    // The load: the list filled from the database (done by the first show).
    void Carrega();
    bool carregado() const { return carregado_; }

    QLabel *LblTotalValor = nullptr, *LblTotalJuros = nullptr, *LblTotalGeral = nullptr;

protected:
    void showEvent(QShowEvent *ev) override;
    void done(int r) override;

private:
    void escolhe();
    bool carregado_ = false;
};

} // namespace kelmo
