#pragma once
#include "finance/emissao/EmissaoRegras.h"
#include "finance/impcheque/LayoutChequeRegras.h"
#include "core/Seguimento.h"
#include <functional>

class QWidget;

namespace kelmo {
struct AppContext;
}

namespace kelmo::emissao {

// What the cheque form hands to the printing of a cheque: the cheque as saved (or
// as shown, for a reprint) and the form's names of its bank and agency city.
struct ChequeImpressao {
    Cheque cheque;
    QString nomeBanco;     // the bank's full name
    QString cidadeAgencia; // the agency's city
};

// The cheque as the printing reads it: the form's boxes, labels and names.
impcheque::ChequeImpresso chequeImpresso(const ChequeImpressao &c);

// The print step of the cheque form: run after a save has been committed and by the
// print button, with the form and the cheque. By default it runs the printing
// dialogue on the form's printer (FrmImpChequeA::impressora) and keeps the agency's
// city the dialogue sought again in the form's CidadeAgencia.
using ImprimeCheque = std::function<void(AppContext &ctx, QWidget *form, const ChequeImpressao &c)>;
ImprimeCheque &impressaoCheque();
// The default print step, as installed.
void imprimeChequeNoFormulario(AppContext &ctx, QWidget *form, const ChequeImpressao &c);

// The print as what follows a cheque's save (core/Seguimento.h): run by the print step
// without its form when the save is found stored after the form has gone.
Seguimento seguimentoImpressao(const ChequeImpressao &c);

} // namespace kelmo::emissao
