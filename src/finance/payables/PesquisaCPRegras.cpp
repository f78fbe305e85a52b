#include "finance/payables/PesquisaCPRegras.h"

namespace kelmo::pagar {

const char *const TextoSelecioneFornecedor = "Por favor, selecione um fornecedor.";
const char *const TextoFornecedorNaoCadastrado = "Atenção!!! Este fornecedor não está cadastrado.";

QString linhaDocumento(const Row &t)
{
    const auto valor = valorDe(t.value(QStringLiteral("Valor")));
    const QDate data = t.date(QStringLiteral("Data"));
    return preenche(t.text(QStringLiteral("Controle")), 5).leftJustified(5, u' ', true) + QStringLiteral("  ")
        + t.text(QStringLiteral("Documento")).left(10).rightJustified(10, u' ') + QStringLiteral("  ")
        + preenche(t.text(QStringLiteral("Fornecedor")), 5).leftJustified(5, u' ', true) + QStringLiteral(" - ")
        + t.text(QStringLiteral("DescFornecedor")).leftJustified(40, u' ', true) + u' '
        + (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString(10, u' ')) + u' '
        + (valor ? valor->format(2, true) : QString()).left(13).rightJustified(13, u' ');
}

DbResult<QStringList> listaDocumentos(Database &db, bool baixados, const std::optional<QString> &fornecedor)
{
    QString sql = QStringLiteral("SELECT Controle, Documento, Data, Fornecedor, DescFornecedor, Baixado, Valor "
                                 "FROM ContaPagar WHERE Baixado = ?");
    Params p{baixados ? QStringLiteral("S") : QStringLiteral("N")};
    if (fornecedor) {
        sql += QStringLiteral(" AND Fornecedor = ?");
        p << *fornecedor;
    }
    sql += QStringLiteral(" ORDER BY Data, Controle");
    auto r = db.select(sql, p, {{QStringLiteral("data"), ColType::Date}, {QStringLiteral("valor"), ColType::Money}});
    DbResult<QStringList> out;
    out.status = r.status;
    for (const Row &row : std::as_const(r.value))
        out.value << linhaDocumento(row);
    return out;
}

} // namespace kelmo::pagar
