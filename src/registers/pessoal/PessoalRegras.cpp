/*
 * Describes the department and authoriser tables for the shared one-key register code, and seeks
 * job titles by code.
 */
#include "registers/pessoal/PessoalRegras.h"

namespace kelmo::pessoal {

const CadastroSimples &departamentos()
{
    // Filled by position: table, key column, description column, key index, description index. All
    // five are strings, so a swapped pair would still compile.
    static const CadastroSimples c{QStringLiteral("Departamento"), QStringLiteral("codigo"), QStringLiteral("descricao"),
                                   QStringLiteral("Departamento1"), QStringLiteral("Departamento2")};
    return c;
}

const CadastroSimples &autorizadores()
{
    static const CadastroSimples c{QStringLiteral("Autorizacao"), QStringLiteral("codigo"), QStringLiteral("nome"),
                                   QStringLiteral("Autorizacao1"), QStringLiteral("Autorizacao2")};
    return c;
}

DbResult<std::optional<Row>> buscaCargo(AppContext &ctx, const QString &codigo)
{
    return busca(ctx, QStringLiteral("Cargo"), QStringLiteral("Cargo1"), {codigo});
}

} // namespace kelmo::pessoal
