#include "tools/impressora/FrmImpressora.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace kelmo {

FrmImpressora::FrmImpressora(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FrmImpressora"));
    setWindowTitle(QStringLiteral("Impressora"));
}

int FrmImpressora::exec()
{
    return Configurar(ctx_, parentWidget()) ? QDialog::Accepted : QDialog::Rejected;
}

bool FrmImpressora::Configurar(AppContext &ctx, QWidget *parent)
{
    // The print dialog chooses the printer, and through its page settings the paper
    // and the orientation; it writes them into the printer only when confirmed.
    QPrintDialog dlg(&ctx.printer(), parent);
    dlg.setObjectName(QStringLiteral("CDL"));
    dlg.setWindowTitle(QStringLiteral("Configurar Impressão"));
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // This is setup, not printing: the confirm button says so.
    if (auto *box = dlg.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dlg.exec() == QDialog::Accepted;
}

KELMO_FORM(FrmImpressora);

} // namespace kelmo
