#pragma once
#include "finance/payables/ParcelasRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FormBase.h"
#include <QList>

class QLabel;
class QLineEdit;
class QEvent;
class QPushButton;
class QWidget;

namespace kelmo {

// The installment plan of a bill: one row per installment with its value and due
// date, proposed from the bill and corrected by the user; finishing stores every
// installment or none. `Retorno` tells the caller how it ended: "Finalizado"
// (stored), "Cancelado" (declined, or the storing failed and was undone).
// A value box takes digits and one decimal comma and refuses an empty or zero amount
// on leaving; Enter moves on to the row's due date. A due-date box is the date box
// with Enter giving today in an empty box and moving on to the next row's value (the
// finish after the last row); a two-digit year is completed on leaving. The finish
// button works with the mouse only; from the keyboard it asks for the mouse or Esc.
// The dialog has no status strip of its own.
class FrmParcelasCP : public FormBase {
    Q_OBJECT
public:
    // Hints go into the status strip of `chamador`'s window (none shown without one).
    FrmParcelasCP(AppContext &ctx, const pagar::PedidoParcelas &pedido, QWidget *chamador = nullptr);

    QList<QWidget *> PicParcela;
    QList<QLineEdit *> TxtValor;
    QList<DateBox *> TxtVencimento;
    QPushButton *CmdFinalizar = nullptr;
    QString Retorno;
    // What keeps a storing whose commit was not known until the next one settles it:
    // the caller's, so that the bill's save that follows a failed plan settles it too.
    QObject *dono = nullptr;

    // The rows shown, as their boxes hold them.
    QList<pagar::LinhaParcela> linhas() const;
    void FinalizaParcelamento();

protected:
    void closeEvent(QCloseEvent *ev) override;
    // The finish acts only on the left mouse button released over it.
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void saiValor(int i);
    pagar::PedidoParcelas pedido_;
};

// Opens the plan for the header's bill and answers its `Retorno`; a plan without a
// day count is refused with a message before the dialog opens ("" then). The dialog's
// hints go into the status strip of `chamador` (the payables form); `dono` keeps the
// plan's storing as the dialog's `dono`.
QString abreParcelas(AppContext &ctx, const pagar::PedidoParcelas &pedido, QWidget *chamador = nullptr,
                     QObject *dono = nullptr);

} // namespace kelmo
