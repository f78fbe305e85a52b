#include "finance/emissao/ImpressaoCheque.h"

namespace kelmo::emissao {

ImprimeCheque &impressaoCheque()
{
    static ImprimeCheque gancho;
    return gancho;
}

} // namespace kelmo::emissao
