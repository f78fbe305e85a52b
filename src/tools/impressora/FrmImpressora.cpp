#include "tools/impressora/FrmImpressora.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "platform/TrabalhoImpressao.h"
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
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
    // A print to a file not chosen yet is offered in the user's documents folder,
    // not in the program's working folder (the data folder, out of the user's sight).
    QPrinter &printer = ctx.printer();
    if (printer.outputFileName().isEmpty())
        if (auto *arquivo = dlg.findChild<QLineEdit *>(QStringLiteral("filename")))
            arquivo->setText(arquivoOferecido());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The dialog confirms a file that is there only after asking whether to write
    // over it and hearing Yes: the next print does so.
    const QString escolhido = printer.outputFileName();
    const bool sobrescreve = printer.outputFormat() == QPrinter::PdfFormat && !escolhido.isEmpty()
        && QFileInfo::exists(escolhido);
    ctx.sobrescreveNaProxima(sobrescreve ? escolhido : QString());
    return true;
}

KELMO_FORM(FrmImpressora);

} // namespace kelmo
