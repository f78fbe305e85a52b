#pragma once
#include "finance/extratos/ExtratoRegras.h"
#include "ui/patterns/FormularioVideo.h"

class QLabel;
class QLineEdit;

namespace kelmo {

// The unreconciled statement on screen, "por Vencimento": the account's
// unreconciled entries selected by their due date, debits and credits in columns of
// their own, and a print of its own with each entry's note on a line of its own.
// The list and the print have layouts of their own: the list is the twin's
// listing, the print button prints the statement's own pages.
class RelExtratoAConciliarVideo : public FormularioVideo {
    Q_OBJECT
public:
    RelExtratoAConciliarVideo(AppContext &ctx, QWidget *parent);

    // The selection form's account and period; set before the viewer is shown.
    void setSelecao(const extratos::Selecao &s);
    const extratos::Selecao &selecao() const { return selecao_; }

    QLineEdit *TxtDataInicial, *TxtDataFinal;
    QLabel *LblBanco, *LblAgencia, *LblConta;

    // Where the print button prints (a test's recorder); the application's printer
    // when null.
    ImpressaoPagina *destinoImpressao = nullptr;

    // CmdImpressora: reads the statement again and prints it; false when a read or
    // the printer failed (reported).
    bool imprimeExtrato();

private:
    extratos::Selecao selecao_;
};

} // namespace kelmo
