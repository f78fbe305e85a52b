/*
 * Applies KELMO_FORM to FrmMenu3, whose constructor passes its name to MenuPrincipal.
 */
#include "sistema/FrmMenu3.h"
#include "core/AppContext.h"

namespace kelmo {

KELMO_FORM(FrmMenu3);

} // namespace kelmo
