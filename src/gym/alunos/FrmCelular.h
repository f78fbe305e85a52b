#pragma once
#include "ui/patterns/FormBase.h"
#include <QPointer>

class QPushButton;

namespace kelmo {

class MaskedEdit;

// The mobile phones dialog: three numbers of the form that opens it. The caller
// offers three text boxes named TxtCelularR1, TxtCelularR2 and TxtCelularR3; the
// dialog copies their texts into its own boxes when it comes up and back into
// them however it closes (Esc, Enter in the third box, the close box): there is
// no cancel. The numbers are texts as the boxes show them, "(__)____-____" when
// empty; nothing is checked or reformatted, and no table is read or written.
class FrmCelular : public FormBase {
    Q_OBJECT
public:
    FrmCelular(AppContext &ctx, QWidget *parent);

    // The form whose boxes the dialog edits; its parent unless set.
    void setChamador(QWidget *chamador) { chamador_ = chamador; }

    MaskedEdit *TxtTelefoneR1 = nullptr, *TxTTelefoneR2 = nullptr, *TxtTelefoneR3 = nullptr;
    QPushButton *CmdLimpar = nullptr;

    static constexpr const char *Vazio = "(__)____-____";

protected:
    void showEvent(QShowEvent *ev) override;
    void done(int r) override;

private:
    QList<MaskedEdit *> caixas() const { return {TxtTelefoneR1, TxTTelefoneR2, TxtTelefoneR3}; }
    QPointer<QWidget> chamador_;
    bool carregado_ = false;
};

// Opens the dialog on the boxes of `chamador`.
void editaCelulares(AppContext &ctx, QWidget *chamador);

} // namespace kelmo
