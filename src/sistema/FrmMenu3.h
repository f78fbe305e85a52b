#pragma once
#include "sistema/MenuPrincipal.h"

namespace kelmo {

// The main window of a level-3 user.
class FrmMenu3 : public MenuPrincipal {
    Q_OBJECT
public:
    FrmMenu3(AppContext &ctx, QWidget *parent) : MenuPrincipal(ctx, parent, QStringLiteral("FrmMenu3")) {}
};

} // namespace kelmo
