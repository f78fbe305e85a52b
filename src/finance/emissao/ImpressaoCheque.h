#pragma once
#include "finance/emissao/EmissaoRegras.h"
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

// The print step of the cheque form: run after a save has been committed and by the
// print button, with the form (its boxes can be read by name) and the cheque. Does
// nothing until the printing of cheques is installed here.
using ImprimeCheque = std::function<void(AppContext &ctx, QWidget *form, const ChequeImpressao &c)>;
ImprimeCheque &impressaoCheque();

} // namespace kelmo::emissao
