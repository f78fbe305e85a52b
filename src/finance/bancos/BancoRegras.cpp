/*
 * Describes the bank register once and seeks its rows by number, normalised first by numeroBanco.
 */
#include "finance/bancos/BancoRegras.h"
#include "core/Codigo.h"

namespace kelmo::bancos {

const CadastroSimples &bancos()
{
    static const CadastroSimples c{QStringLiteral("Banco"), QStringLiteral("codigo"), QStringLiteral("nome"),
                                   QStringLiteral("Banco1"), QStringLiteral("Banco2")};
    return c;
}

QString numeroBanco(const QString &digitado)
{
    // Blanks go before the zero-filling, so " 7 " and "7" both give "007".
    return formataCodigo(digitado.trimmed(), 3);
}

DbResult<std::optional<Row>> buscaBanco(AppContext &ctx, const QString &numero)
{
    return bancos().buscaChave(ctx, numeroBanco(numero));
}

} // namespace kelmo::bancos
