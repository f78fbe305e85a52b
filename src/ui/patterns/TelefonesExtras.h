#pragma once
#include "ui/patterns/FormBase.h"
#include <QStringList>

namespace kelmo {

class MaskedEdit;

// The small dialog of a register's three extra phones: three phone boxes that take
// the register's three texts when it opens and hand them back, as they stand, when
// it closes, whichever way (a button, Esc, Enter in the last box). Texts travel
// whole, prompts included ("(__)____-____" for an empty one); nothing is checked and
// the register's own boxes are never touched. A register's dialog derives from it,
// naming and placing the boxes and adding its own buttons.
class DialogoTelefones : public FormBase {
    Q_OBJECT
public:
    // The three phones as shown.
    QStringList telefones() const;
    void setTelefones(const QStringList &t);
    // The boxes, in order.
    MaskedEdit *caixaTelefone(int i) const { return caixas_[i]; }

signals:
    void fechado(const QStringList &telefones);

protected:
    // Builds the three phone boxes with these object names, in this tab order, each
    // with the focus colours, each a phone box (MaskedEdit::setTelefone): entering
    // one selects a number it holds, or puts the caret on the first digit place of
    // an empty one. Enter moves from box to box and closes the
    // dialog in the last one. The focus starts in the first.
    DialogoTelefones(AppContext &ctx, QWidget *parent, const QString &nome, const QString &titulo,
                     const QStringList &nomesCaixas);
    void done(int r) override;

private:
    MaskedEdit *caixas_[3] = {};
};

// Opens the dialog of that name on the three phones and gives back what it holds
// when it closes (the phones given, when it does not open).
QStringList editaTelefones(AppContext &ctx, const QString &formulario, const QStringList &telefones);

} // namespace kelmo
