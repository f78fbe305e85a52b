#pragma once
#include "sistema/MenuPrincipal.h"

namespace kelmo {

// The main window of a level-1 user.
class FrmMenu : public MenuPrincipal {
    Q_OBJECT
public:
    FrmMenu(AppContext &ctx, QWidget *parent) : MenuPrincipal(ctx, parent, QStringLiteral("FrmMenu")) {}
};

} // namespace kelmo
