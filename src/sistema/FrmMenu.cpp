/*
 * Applies KELMO_FORM to FrmMenu, whose constructor passes its name to MenuPrincipal.
 */
#include "sistema/FrmMenu.h"
#include "core/AppContext.h"

namespace kelmo {

KELMO_FORM(FrmMenu);

} // namespace kelmo
