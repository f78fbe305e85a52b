#pragma once
#include <QDialog>

namespace kelmo {

struct AppContext;

// Printer setup. The form itself is never shown: opening it runs the print-setup
// dialog on the one application printer, which every later print uses; Cancel
// changes nothing.
class FrmImpressora : public QDialog {
    Q_OBJECT
public:
    FrmImpressora(AppContext &ctx, QWidget *parent);
    int exec() override;

    // Shows the dialog and returns when it closes; true when the user confirmed.
    static bool Configurar(AppContext &ctx, QWidget *parent = nullptr);

private:
    AppContext &ctx_;
};

} // namespace kelmo
