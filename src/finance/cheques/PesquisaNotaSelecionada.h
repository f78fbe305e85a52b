#pragma once
#include "data/Money.h"
#include "finance/cheques/DialogoNotas.h"

class QLabel;
class QListWidget;
class QToolButton;

namespace kelmo {

// The receivable notes chosen for settlement, with running totals. Other forms add
// notes (InsereNota) and ask about them (NotaEstaInserida); the user takes one out
// with CmdRetirarNota or Delete. Closing keeps the lines while any are listed and
// Descarrega is false; otherwise the dialog unloads and starts empty again.
class PesquisaNotaSelecionada : public DialogoNotas {
    Q_OBJECT
public:
    PesquisaNotaSelecionada(AppContext &ctx, QWidget *parent);

    Money TotalValor, TotalJuros, TotalGeral;
    bool Descarrega = false;

    void InsereNota(const QString &Nota);
    bool NotaEstaInserida(const QString &Nota) const;
    void RetiraNota(const QString &Nota);

    // False when table Nota could not be opened and the user gave up.
    bool carregou() const { return carregou_; }
    // Whether the last closing unloaded the dialog.
    bool descarregou() const { return descarregou_; }

    QLabel *LblTotalValor = nullptr, *LblTotalJuros = nullptr, *LblTotalGeral = nullptr;
    QToolButton *CmdRetirarNota = nullptr;

protected:
    void done(int r) override;

private:
    bool abreNota();
    void zera();
    void mostraTotais();
    void retira();
    bool carregou_ = true;
    bool descarregou_ = false;
};

} // namespace kelmo
