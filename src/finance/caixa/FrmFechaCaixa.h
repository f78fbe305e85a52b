#pragma once
#include "finance/caixa/FechamentoRegras.h"
#include "ui/patterns/FormularioVideo.h"

class QLabel;
class QPushButton;

namespace kelmo {

class DateBox;

// "Fechamento do Caixa": the daily cash statement of the day in the date box, its
// printout with the page header on every page, and the note of the day.
class FrmFechaCaixa : public FormularioVideo {
    Q_OBJECT
public:
    FrmFechaCaixa(AppContext &ctx, QWidget *parent);

    DateBox *TxtData = nullptr;
    QLabel *LblData = nullptr;
    QLabel *Label7 = nullptr, *Label5 = nullptr, *Label2 = nullptr, *Label4 = nullptr;
    QPushButton *CmdObservacao = nullptr;

    // Fills the list with the statement of the day in the date box; false (said,
    // the list marked as not read) when it could not be read.
    bool MontaFechamento();
    // The lines (linhas) and their printout on a page (imprimeEm) are the on-screen
    // twin's; the print button uses the application's printer.

protected:
    void leNovamente() override;

private:
    void observacao();
    bool carregou_ = true;
    QString dataLida_; // the date box's text at the last read
};

} // namespace kelmo
