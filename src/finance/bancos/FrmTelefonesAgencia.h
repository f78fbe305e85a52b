#pragma once
#include "ui/patterns/FormBase.h"
#include <QStringList>

namespace kelmo {

class MaskedEdit;

// The agency's three extra phones, edited in a small dialog of their own. Whichever
// way it closes (its button, Esc), the phones as the boxes hold them go back.
class FrmTelefonesAgencia : public FormBase {
    Q_OBJECT
public:
    FrmTelefonesAgencia(AppContext &ctx, QWidget *parent);

    // The three phones as shown, "(__)____-____" when empty.
    QStringList telefones() const;
    void setTelefones(const QStringList &t);

    MaskedEdit *TxtTelefone1 = nullptr, *TxtTelefone2 = nullptr, *TxtTelefone3 = nullptr;

signals:
    void fechado(const QStringList &telefones);

protected:
    void done(int r) override;
};

// Opens the dialog on the three phones and gives back what it holds when it closes.
QStringList editaTelefonesAgencia(AppContext &ctx, const QStringList &telefones);

} // namespace kelmo
