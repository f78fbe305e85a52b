#pragma once
#include "ui/patterns/TelefonesExtras.h"

namespace kelmo {

class MaskedEdit;

// The agency's three extra phones, edited in a small dialog of their own (the
// shared extra-phones dialog). Whichever way it closes (its button, Esc), the
// phones as the boxes hold them go back.
class FrmTelefonesAgencia : public DialogoTelefones {
    Q_OBJECT
public:
    FrmTelefonesAgencia(AppContext &ctx, QWidget *parent);

    MaskedEdit *TxtTelefone1 = nullptr, *TxtTelefone2 = nullptr, *TxtTelefone3 = nullptr;
};

// Opens the dialog on the three phones and gives back what it holds when it closes.
QStringList editaTelefonesAgencia(AppContext &ctx, const QStringList &telefones);

} // namespace kelmo
