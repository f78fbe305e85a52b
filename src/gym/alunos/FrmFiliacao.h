#pragma once
#include "ui/patterns/FormBase.h"

class QLineEdit;
class QPushButton;

namespace kelmo {

// The parents dialog of the member register: the father's and mother's names. It
// takes them from `Pai` and `Mae` when it comes up and gives them back there
// however it closes (Enter in the mother's box, Esc, the close box); there is no
// cancel. It touches no table.
class FrmFiliacao : public FormBase {
    Q_OBJECT
public:
    FrmFiliacao(AppContext &ctx, QWidget *parent);

    QString Pai, Mae;

    QLineEdit *TxtPai = nullptr, *TxtMae = nullptr;
    QPushButton *CmdLimpar = nullptr;

signals:
    // The names as they were when the dialog closed.
    void fechado(const QString &pai, const QString &mae);

protected:
    void showEvent(QShowEvent *ev) override;
    void done(int r) override;

private:
    bool carregado_ = false;
};

// Opens the dialog on the names and leaves in them what it holds when it closes.
void editaFiliacao(AppContext &ctx, QString &pai, QString &mae);

} // namespace kelmo
