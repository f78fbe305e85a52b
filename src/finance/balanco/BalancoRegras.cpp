/*
 * Turns a company, a period and a kind into the complete request for the trial balance:
 * pedidoBalanco joins what the three smaller builders give with the dates, and reads neither the
 * form nor the database.
 */
#include "finance/balanco/BalancoRegras.h"

namespace kelmo::balanco {

QString tituloBalanco(const QString &inicial, const QString &final)
{
    return QStringLiteral("Balancete da Empresa no período de ") + inicial + QStringLiteral(" a ") + final + u'.';
}

report::NamedValue formulaTipo(Tipo tipo)
{
    return {QStringLiteral("Tipo"), Value(tipo == Tipo::Analitico ? QStringLiteral("Analítico") : QStringLiteral("Sintético"))};
}

report::ExprPtr selecaoEmpresa(const QString &empresa)
{
    return report::sel::compara(report::sel::campo(QStringLiteral("LancContaCorrente.empresa")), QStringLiteral("="),
                                Value(empresa));
}

PedidoBalanco pedidoBalanco(const QString &empresa, const QDate &inicial, const QDate &final,
                            const QString &textoInicial, const QString &textoFinal, Tipo tipo)
{
    PedidoBalanco p;
    p.titulo = tituloBalanco(textoInicial, textoFinal);
    p.formulas = {{QStringLiteral("DataInicial"), Value(inicial)}, {QStringLiteral("DataFinal"), Value(final)},
                  formulaTipo(tipo)};
    // The dates go out a second time as text: 1 March 2024 becomes "2024-03-01" under 0. An
    // invalid QDate would give empty text here.
    p.parametros = {{0, inicial.toString(QStringLiteral("yyyy-MM-dd"))}, {1, final.toString(QStringLiteral("yyyy-MM-dd"))}};
    p.selecao = selecaoEmpresa(empresa);
    return p;
}

} // namespace kelmo::balanco
