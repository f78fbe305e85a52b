#pragma once
#include "ui/patterns/FormBase.h"

namespace kelmo {

// The shortcut help (F1): a small box in the lower-right corner that lists the
// function keys and accepts them itself; each key closes the box, then opens its tool.
class FrmAtalhos : public FormBase {
    Q_OBJECT
public:
    FrmAtalhos(AppContext &ctx, QWidget *parent);

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    void showEvent(QShowEvent *ev) override;
};

} // namespace kelmo
