/*
 * Describes the company table once, as a shared constant from which both the search by code and
 * the code generator are drawn. It also decides whether a CNPJ can pass without a question, and
 * leaves the account search to the account rules.
 */
#include "finance/empresas/EmpresaRegras.h"
#include "core/AppContext.h"
#include "core/CpfCnpj.h"
#include "finance/contas/ContaCorrenteRegras.h"

namespace kelmo::empresas {

const CadastroSimples &empresas()
{
    static const CadastroSimples c{.tabela = QStringLiteral("Empresa"),
                                   .campoChave = QStringLiteral("Codigo"),
                                   .campoDescricao = QStringLiteral("Empresa"),
                                   .indiceChave = QStringLiteral("Empresa1"),
                                   .indiceDescricao = QStringLiteral("empresa2")};
    return c;
}

GeradorCodigo codigos()
{
    return empresas().gerador(3);
}

DbResult<std::optional<Row>> buscaEmpresa(AppContext &ctx, const QString &codigo)
{
    return empresas().buscaChave(ctx, codigo);
}

QString digitosCnpj(const QString &mascarado)
{
    // The places of "##.###.###/####-##": characters 1-2, 4-6, 8-10, 12-15, 17-18.
    static const int partes[][2] = {{1, 2}, {4, 3}, {8, 3}, {12, 4}, {17, 2}};
    QString d;
    // Positions count from 1 but mid counts from 0: {4, 3} reads indexes 3 to 5, the "345" of
    // "12.345.678/0001-95".
    for (const auto &p : partes)
        d += mascarado.mid(p[0] - 1, p[1]);
    return d;
}

bool cnpjAceito(const QString &mascarado)
{
    // Tested first, since the empty pattern yields 14 underscores and would fail the digit test
    // below.
    if (mascarado == CnpjVazio)
        return true;
    const QString d = digitosCnpj(mascarado);
    // A text shorter than the mask yields fewer characters.
    if (d.size() != 14)
        return false;
    for (QChar c : d)
        if (c < u'0' || c > u'9')
            return false;
    return ValidaCpfCnpj(d);
}

DbResult<std::optional<Row>> buscaConta(AppContext &ctx, const QString &banco, const QString &agencia,
                                        const QString &conta)
{
    return contas::buscaConta(ctx, banco, agencia, conta);
}

} // namespace kelmo::empresas
