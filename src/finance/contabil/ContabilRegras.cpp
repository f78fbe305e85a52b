/*
 * Supplies the table, field and index names of two simple registers, each built on the first call
 * and shared by reference afterwards, and checks the entry type.
 */
#include "finance/contabil/ContabilRegras.h"

namespace kelmo::contabil {

const CadastroSimples &historicos()
{
    static const CadastroSimples c{QStringLiteral("Historico"), QStringLiteral("codigo"), QStringLiteral("descricao"),
                                   QStringLiteral("historico1"), QStringLiteral("historico2")};
    return c;
}

const CadastroSimples &tiposDocumento()
{
    static const CadastroSimples c{QStringLiteral("TipoDocumento"), QStringLiteral("codigo"),
                                   QStringLiteral("descricao"), QStringLiteral("TipoDocumento1"),
                                   QStringLiteral("TipoDocumento2")};
    return c;
}

// The match is exact: "c", "CD" and an empty text are all refused.
bool tipoValido(const QString &tipo)
{
    return tipo == QLatin1String("C") || tipo == QLatin1String("D");
}

} // namespace kelmo::contabil
