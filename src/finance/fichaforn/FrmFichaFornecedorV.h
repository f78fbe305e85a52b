#pragma once
#include "finance/fichaforn/FichaFornecedorRegras.h"
#include "ui/patterns/FormularioVideo.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kelmo {

// The supplier ledger card on screen: the entries of one supplier in a period with
// the balance brought forward, the running balance and the totals; its printout
// (landscape, for its own job only), the payable of an entry and the lookup of the
// supplier's payables.
class FrmFichaFornecedorV : public FormularioVideo {
    Q_OBJECT
public:
    FrmFichaFornecedorV(AppContext &ctx, QWidget *parent);

    // The supplier and the period, as the parameter form held them; builds the card.
    void Abre(const fichaforn::ParametrosFicha &p);
    // Builds the card into the list (the tables opened afresh); a fault in the data
    // is shown and leaves the list empty; entries that could not be read mark the
    // list as not read, with its "Ler novamente".
    void MontaFicha();
    // cmdImprimir: the list on the application's printer, laid landscape for this job.
    void Imprime();
    // The list's lines (linhas) and their printout under the card's page headers
    // (imprimeEm) are the on-screen twin's.

    QListWidget *LstLanc = nullptr;
    QPushButton *cmdImprimir = nullptr, *CmdConsultaNota = nullptr, *cmdVoltar = nullptr;
    QLabel *LblCliente = nullptr;

protected:
    void leNovamente() override { MontaFicha(); }

private:
    void mostraConta();
    fichaforn::ParametrosFicha p_;
};

} // namespace kelmo
