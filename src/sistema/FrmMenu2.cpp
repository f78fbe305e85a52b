/*
 * Applies KELMO_FORM to FrmMenu2, whose constructor passes its name to MenuPrincipal.
 */
#include "sistema/FrmMenu2.h"
#include "core/AppContext.h"

namespace kelmo {

KELMO_FORM(FrmMenu2);

} // namespace kelmo
