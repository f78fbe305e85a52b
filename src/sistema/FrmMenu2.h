#pragma once
#include "sistema/MenuPrincipal.h"

namespace kelmo {

// The main window of a level-2 user.
class FrmMenu2 : public MenuPrincipal {
    Q_OBJECT
public:
    FrmMenu2(AppContext &ctx, QWidget *parent) : MenuPrincipal(ctx, parent, QStringLiteral("FrmMenu2")) {}
};

} // namespace kelmo
