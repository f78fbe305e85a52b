/*
 * Lists the open or paid titles as fixed-width text lines for the payables lookup.
 * leituraDocumentos describes the query once; listaDocumentos reads it whole, while
 * fonteDocumentos hands it on to be read in batches. Both format rows with linhaDocumento, so the
 * two lists show the same columns. The lines are also data, because codigoDaLinha takes the
 * title's number back from their first five characters.
 */
#include "finance/payables/PesquisaCPRegras.h"
#include "core/Listagem.h"

namespace kelmo::pagar {

const char *const TextoSelecioneFornecedor = "Por favor, selecione um fornecedor.";
const char *const TextoFornecedorNaoCadastrado = "Atenção!!! Este fornecedor não está cadastrado.";

QString linhaDocumento(const Row &t)
{
    const auto valor = valorDe(t.value(QStringLiteral("Valor")));
    const QDate data = t.date(QStringLiteral("Data"));
    // Texts are both padded and cut, since a longer name would shift the columns after it. The
    // widths add up as 5+2+10+2+5+3+40+1+10+1+13 = 92. A missing due date becomes ten blanks for
    // the same reason.
    return preenche(t.text(QStringLiteral("Controle")), 5).leftJustified(5, u' ', true) + QStringLiteral("  ")
        + t.text(QStringLiteral("Documento")).left(10).rightJustified(10, u' ') + QStringLiteral("  ")
        + preenche(t.text(QStringLiteral("Fornecedor")), 5).leftJustified(5, u' ', true) + QStringLiteral(" - ")
        + t.text(QStringLiteral("DescFornecedor")).leftJustified(40, u' ', true) + u' '
        + (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString(10, u' ')) + u' '
        + campoNumero(valor ? valor->format(2, true) : QString(), 13);
}

namespace {
// The open (or paid) titles, of one supplier when given, by due date then number
// (which is unique).
LeituraEmLotes leituraDocumentos(Database &db, bool baixados, const std::optional<QString> &fornecedor)
{
    LeituraEmLotes::Consulta c;
    c.colunas = QStringLiteral("Controle, Documento, Data, Fornecedor, DescFornecedor, Baixado, Valor");
    c.tabela = QStringLiteral("ContaPagar");
    c.condicao = QStringLiteral("Baixado = ?");
    c.valores = Params{baixados ? QStringLiteral("S") : QStringLiteral("N")};
    if (fornecedor) {
        // Parameters are matched by position, so a further condition must be appended to the text
        // and to `valores` in the same order.
        c.condicao += QStringLiteral(" AND Fornecedor = ?");
        c.valores << *fornecedor;
    }
    // Many titles can share a due date. The unique Controle settles their order, so a batch can
    // continue after the last row read without skipping or repeating one.
    c.ordem = QStringList{QStringLiteral("Data"), QStringLiteral("Controle")};
    c.tipos = {{QStringLiteral("data"), ColType::Date}, {QStringLiteral("valor"), ColType::Money}};
    return LeituraEmLotes(db, std::move(c));
}
} // namespace

DbResult<QStringList> listaDocumentos(Database &db, bool baixados, const std::optional<QString> &fornecedor)
{
    auto r = leituraDocumentos(db, baixados, fornecedor).todas();
    DbResult<QStringList> out;
    // A failed read still returns a list, possibly empty, so the status has to be checked before
    // the lines are taken as complete.
    out.status = r.status;
    for (const Row &row : std::as_const(r.value))
        out.value << linhaDocumento(row);
    return out;
}

std::unique_ptr<FonteLinhas> fonteDocumentos(Database &db, bool baixados, const std::optional<QString> &fornecedor)
{
    return fonteEmLotes(leituraDocumentos(db, baixados, fornecedor), linhaDocumento);
}

} // namespace kelmo::pagar
