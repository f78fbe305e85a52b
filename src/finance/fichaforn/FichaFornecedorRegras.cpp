/*
 * Builds the text of the supplier ledger card and of the payables lookup from the database, with
 * no widget involved. The parameter queries find a supplier and tell whether the period has
 * entries; montaFicha then walks the supplier's entries once, keeping a running balance and
 * composing each line with the linha... functions. Those functions share fixed column widths, and
 * numeroDaLinha reads the entry number back from its position in a line, so a change of width has
 * to be made in all of them together. Amounts are added with checked arithmetic, and a sum past
 * the limit gives an error instead of a partial result.
 */
#include "finance/fichaforn/FichaFornecedorRegras.h"
#include "core/Listagem.h"
#include "finance/payables/PagarComum.h"
#include "platform/ImpressaoPagina.h"

namespace kelmo::fichaforn {

namespace {

const TypeHints kFornecedor{{QStringLiteral("codigo"), ColType::Text}, {QStringLiteral("fantasia"), ColType::Text}};

// Cuts or pads to exactly `largura` characters: "SALDO ACUMULADO" (15) in 31 gets 16 blanks.
// Testing the size first keeps the count of blanks from going negative.
QString esquerda(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto.left(largura) : texto + QString(largura - texto.size(), u' ');
}

// An invalid date becomes empty text, which esquerda then widens to ten blanks so that the columns
// after it stay in place.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// With a number of six characters this makes 10 + 3 + 6 + 3 + 31 + 2 = 55 characters. The number
// is not padded, so another length would shift the rest of the line. It starts at index 13, where
// numeroDaLinha looks for it.
QString inicioLinha(const QDate &d, const QString &numero, const QString &historico)
{
    return esquerda(data(d), 10) + QStringLiteral(" | ") + numero + QStringLiteral(" - ") + esquerda(historico, 31)
        + QStringLiteral("| ");
}

} // namespace

// ---------------------------------------------------------------- parameters

std::optional<QString> completaFantasia(Database &db, const QString &digitado, DbStatus *falha)
{
    // An empty prefix would match every name. `falha` is not written on this path, so the caller
    // has to pass a status that already stands for success.
    if (digitado.isEmpty())
        return std::nullopt;
    // startsWithExpr supplies the comparison and likePrefix the text bound to it. The code as
    // second sort key settles which row comes first when names are equal.
    const QString sql = QStringLiteral("SELECT fantasia FROM Fornecedores WHERE %1 ORDER BY fantasia, codigo LIMIT 1")
                            .arg(db.startsWithExpr(QStringLiteral("fantasia")));
    auto r = db.selectOne(sql, {Database::likePrefix(digitado)}, kFornecedor);
    if (falha)
        *falha = r.status;
    if (!r.ok() || !r.value || r.value->value(QStringLiteral("fantasia")).isNullOrEmpty())
        return std::nullopt;
    return r.value->text(QStringLiteral("fantasia"));
}

// Goes through the index fornecedor1. A code that is not there gives a good status with an empty
// value, so callers test the status first and the value second.
DbResult<std::optional<Row>> fornecedorPorCodigo(Database &db, const QString &codigo)
{
    return db.table(QStringLiteral("Fornecedores")).seek(QStringLiteral("fornecedor1"), {codigo});
}

DbResult<std::optional<Row>> fornecedorPorFantasia(Database &db, const QString &fantasia)
{
    return db.selectOne(QStringLiteral("SELECT codigo, fantasia FROM Fornecedores WHERE fantasia = ? "
                                       "ORDER BY codigo LIMIT 1"),
                        {fantasia}, kFornecedor);
}

// An entry without a date satisfies neither comparison and does not count. A failed read also
// leaves the value false, so the status must be looked at before the answer is believed.
DbResult<bool> temLancamentoNoPeriodo(Database &db, const QString &fornecedor, const QDate &inicio, const QDate &fim)
{
    auto r = db.selectOne(QStringLiteral("SELECT Codigo2 FROM LancFornecedor WHERE Cliente = ? "
                                         "AND Processamento >= ? AND Processamento <= ? LIMIT 1"),
                          {fornecedor, inicio, fim}, {{QStringLiteral("codigo2"), ColType::Text}});
    return {r.ok() && r.value.has_value(), r.status};
}

// ---------------------------------------------------------------- the card

QString campoValor(Money m)
{
    return campoNumero(m.format(2, true), 10);
}

// After the 55 characters of the start come 10 + 4 + 11 + 3 + 10, which makes 93, the length of
// linhaRegua. The eleven blanks fill the credit column: ten for an amount and one for its sign.
QString linhaDebito(const QDate &d, const QString &numero, const QString &historico, Money valor, Money saldo)
{
    return inicioLinha(d, numero, historico) + campoValor(valor) + QStringLiteral("- | ") + QString(11, u' ')
        + QStringLiteral(" | ") + campoValor(saldo);
}

// The same 93 characters with the columns exchanged: eleven blanks stand in the debit column and
// the amount carries "+".
QString linhaCredito(const QDate &d, const QString &numero, const QString &historico, Money valor, Money saldo)
{
    return inicioLinha(d, numero, historico) + QString(11, u' ') + QStringLiteral(" | ") + campoValor(valor)
        + QStringLiteral("+ | ") + campoValor(saldo);
}

// The twelve characters after the blank date take the place of " | ", a six-character number and "
// - ", so the text starts where a history does.
QString linhaSaldoAcumulado(Money saldo)
{
    return QString(10, u' ') + QStringLiteral(" |        - ") + esquerda(QStringLiteral("SALDO ACUMULADO"), 31)
        + QStringLiteral("| ") + QString(11, u' ') + QStringLiteral(" | ") + QString(11, u' ') + QStringLiteral(" | ")
        + campoValor(saldo);
}

// Three labels of 17, three amounts of 10 and two gaps of 6 also add up to 93. The balance arrives
// as text so that it can be left blank.
QString linhaTotais(Money debito, Money credito, const QString &textoSaldo)
{
    return QStringLiteral("Total Débito...: ") + campoValor(debito) + QString(6, u' ')
        + QStringLiteral("Total Crédito..: ") + campoValor(credito) + QString(6, u' ')
        + QStringLiteral("Saldo Total....: ") + textoSaldo;
}

DbResult<Ficha> montaFicha(Database &db, const QString &fornecedor, const QDate &inicio, const QDate &fim)
{
    // The supplier's entries in order of date (those without one first), each with
    // the type of its history code when the code is registered.
    static const TypeHints tipos{{QStringLiteral("codigo"), ColType::Text},
                                 {QStringLiteral("codigo2"), ColType::Text},
                                 {QStringLiteral("processamento"), ColType::Date},
                                 {QStringLiteral("deschistorico"), ColType::Text},
                                 {QStringLiteral("valor"), ColType::Money},
                                 {QStringLiteral("observacoes"), ColType::Memo},
                                 {QStringLiteral("hcodigo"), ColType::Text},
                                 {QStringLiteral("htipo"), ColType::Text}};
    // The loop below depends on this order. The CASE puts undated entries first whatever the
    // database does with NULL, and Codigo2 orders the entries of one day. The LEFT JOIN keeps
    // entries whose history code is not registered.
    auto r = db.select(
        QStringLiteral("SELECT L.Codigo, L.Codigo2, L.Processamento, L.DescHistorico, L.Valor, L.Observacoes, "
                       "H.codigo AS hcodigo, H.tipo AS htipo FROM LancFornecedor L "
                       "LEFT JOIN Historico H ON H.codigo = L.Historico WHERE L.Cliente = ? "
                       "ORDER BY CASE WHEN L.Processamento IS NULL THEN 0 ELSE 1 END, L.Processamento, L.Codigo2"),
        {fornecedor}, tipos);
    DbResult<Ficha> out;
    if (!r.ok()) {
        out.status = r.status;
        // Set on this path only, which lets a caller tell a failed read from an entry without a
        // value or a sum past the limit.
        out.value.naoLida = true;
        return out;
    }
    Ficha &f = out.value;
    Money saldo;
    QString textoSaldo(10, u' ');
    int noPeriodo = 0;
    bool fora = false;
    for (const Row &row : std::as_const(r.value)) {
        const QDate dia = row.date(QStringLiteral("Processamento"));
        if (dia.isValid() && dia > fim)
            break; // the rest lies after the period
        // Codigo2 stands in when the entry has no Codigo; the error message below names the entry
        // by the same number.
        const QString numero = row.text(QStringLiteral("Codigo")).isEmpty() ? row.text(QStringLiteral("Codigo2"))
                                                                          : row.text(QStringLiteral("Codigo"));
        // One unreadable amount would falsify every balance after it, so the whole card is given
        // up and the lines already built are discarded.
        const std::optional<Money> valor = pagar::valorDe(row.value(QStringLiteral("Valor")));
        if (!valor) {
            out.value = Ficha();
            out.status = DbStatus::error(DbCode::Other,
                                         QStringLiteral("Atenção!!! O lançamento %1 da ficha deste fornecedor está sem "
                                                        "valor. Verifique!!!")
                                             .arg(numero));
            return out;
        }
        // A history code not registered makes a debit; a registered one a credit
        // unless its type is exactly "D".
        const bool credito = !row.value(QStringLiteral("hcodigo")).isNullOrEmpty()
            && row.text(QStringLiteral("htipo")) != QLatin1String("D");
        // Both sums are worked out and checked before either is stored. For an entry before the
        // period the total is computed too, but only the balance is kept.
        const auto somado = credito ? saldo.plus(*valor) : saldo.minus(*valor);
        const auto total = credito ? f.credito.plus(*valor) : f.debito.plus(*valor);
        if (!somado || !total) {
            out.value = Ficha();
            out.status = DbStatus::error(DbCode::Other, QStringLiteral("Atenção!!! O saldo da ficha deste fornecedor "
                                                                       "passa do limite. Verifique!!!"));
            return out;
        }
        if (!dia.isValid() || dia < inicio) {
            saldo = *somado; // brought forward: in no total
            fora = true;
            continue;
        }
        ++noPeriodo;
        // The balance brought forward is written when the first entry of the period turns up,
        // before that entry changes `saldo`. It appears even when the earlier entries cancel out
        // to zero, because `fora` records that there were some.
        if (noPeriodo == 1 && fora) {
            f.temSaldoAnterior = true;
            f.saldoAnterior = saldo;
            textoSaldo = campoValor(saldo);
            f.linhas << linhaSaldoAcumulado(saldo) << linhaBranca();
        }
        saldo = *somado;
        textoSaldo = campoValor(saldo);
        const QString historico = row.text(QStringLiteral("DescHistorico"));
        if (credito) {
            f.credito = *total;
            f.linhas << linhaCredito(dia, numero, historico, *valor, saldo);
        } else {
            f.debito = *total;
            f.linhas << linhaDebito(dia, numero, historico, *valor, saldo);
        }
        // The note goes in as a line of its own, without the column layout of the entry lines.
        const QString nota = row.text(QStringLiteral("Observacoes"));
        if (!nota.isEmpty())
            f.linhas << nota;
        f.linhas << linhaBranca();
    }
    // With no entry in the period the balance is zero and its text blank, even if earlier entries
    // left an amount. Such a card holds only the totals between two rules.
    f.saldo = noPeriodo > 0 ? saldo : Money();
    f.linhas << linhaRegua() << linhaTotais(f.debito, f.credito, noPeriodo > 0 ? textoSaldo : QString(10, u' '))
             << linhaRegua();
    return out;
}

// Index 13 follows the ten characters of the date and the three of " | ". The size is tested
// before at(13), which must not be called past the end; the blank line is a single space.
std::optional<QString> numeroDaLinha(const QString &linha)
{
    if (linha == linhaBranca() || linha.size() < 14 || linha.at(13) != u'5')
        return std::nullopt;
    return linha.mid(13, 6);
}

// An entry not found leaves a good status and empty text, the same result as an entry whose
// CodigoVenda is empty.
DbResult<QString> contaDoLancamento(Database &db, const QString &numero)
{
    auto r = db.table(QStringLiteral("LancFornecedor")).seek(QStringLiteral("LancFornecedor6"), {numero});
    DbResult<QString> out;
    out.status = r.status;
    if (r.ok() && r.value)
        out.value = r.value->text(QStringLiteral("CodigoVenda"));
    return out;
}

QString textoContaPagar(const QString &controle)
{
    return QStringLiteral("Conta a Pagar N.º ") + controle;
}

void cabecalhoFicha(ImpressaoPagina &p, const QString &titulo, const ParametrosFicha &f, const QDate &hoje)
{
    p.imprime();
    p.imprime();
    p.setFonte(QStringLiteral("Times New Roman"), 16, true);
    p.imprimeCentralizado(titulo);
    p.imprime();
    p.setFonteTamanho(11);
    p.setNegrito(false);
    // The columns of this line are Times New Roman's average character width (821
    // units of its 2048 em): the installed stand-in declares a wider average, which
    // would push the sheet number off the sheet.
    const double coluna = p.fonte().size * 20.0 * 821.0 / 2048.0;
    // At 11 points a column is 220 * 821 / 2048, about 88.2 twips, so the sheet number in column
    // 132 starts near 131 * 88.2 = 11,553 twips, inside the 16,118 of folhaPaisagem.
    const QList<QPair<int, QString>> itens{
        {1, QStringLiteral("Ficha Financeira do Fornecedor no período de ") + f.textoInicial + QStringLiteral(" a ")
                + f.textoFinal + u'.'},
        {90, QStringLiteral("Data - ")},
        {99, hoje.toString(QStringLiteral("dd/MM/yy"))},
        {120, QStringLiteral("Folha:")},
        {132, u' ' + QString::number(p.pagina())}};
    for (const auto &it : itens) {
        // Columns count from 1 and CurrentX from 0. Setting it before each text makes the position
        // independent of how wide the previous one came out.
        p.CurrentX = (it.first - 1) * coluna;
        p.escreve(it.second);
    }
    p.imprime();
    p.imprime(QString(175, u'-'));
    p.setFonte(QStringLiteral("Courier New"), 10, false);
    p.imprime(QStringLiteral("Fornecedor: ") + f.codigo + QStringLiteral(" - ") + f.nome);
    p.imprime(QString(121, u'-'));
    p.imprimeColunas({{5, QStringLiteral("Data")},
                      {25, QStringLiteral("Historico")},
                      {58, QStringLiteral("Débito")},
                      {73, QStringLiteral("Crédito")},
                      {89, QStringLiteral("Saldo")}});
    p.imprime(QString(121, u'-'));
}

ImpressaoPagina folhaPaisagem()
{
    // A4 turned, the printable area a quarter inch inside its edges.
    const QSizeF folha(16838, 11906);
    // In twips, 1440 to the inch: 360 is taken off each edge, hence 720 off both width and height,
    // leaving 16118 by 11186.
    return ImpressaoPagina(folha - QSizeF(720, 720), QPointF(360, 360), folha);
}

// ---------------------------------------------------------------- payables lookup

QString linhaDocumentoF(const Row &t)
{
    // An amount that cannot be read gives empty text, still laid out in 13 characters, so the
    // fields after it keep their columns.
    auto valor = [&](const char *coluna) {
        const std::optional<Money> m = pagar::valorDe(t.value(QString::fromLatin1(coluna)));
        return campoNumero(m ? m->format(2, true) : QString(), 13);
    };
    const QString controle = pagar::preenche(t.text(QStringLiteral("Controle")), 5);
    // Cutting to ten first keeps the padding below from going negative: "123" gets seven blanks in
    // front, a document of ten or more gets none.
    const QString documento = t.text(QStringLiteral("Documento")).left(10);
    return esquerda(controle, 5) + u' ' + QString(10 - documento.size(), u' ') + documento + u' '
        + esquerda(data(t.date(QStringLiteral("Data"))), 10) + u' '
        + esquerda(data(t.date(QStringLiteral("DataPagamento"))), 10) + u' ' + valor("Valor") + u' '
        + valor("ValorPago") + u' ' + valor("ValorAtual");
}

DbResult<ListaDocumentos> listaDocumentosF(Database &db, bool baixados, const std::optional<QString> &fornecedor)
{
    QString sql = QStringLiteral("SELECT Controle, Documento, Data, DataPagamento, Fornecedor, DescFornecedor, "
                                 "Baixado, Valor, ValorPago, ValorAtual FROM ContaPagar WHERE Baixado = ?");
    // Parameters are bound in the order of their question marks: Baixado first, then the supplier
    // if there is one. The ORDER BY can only be appended after that optional condition.
    Params p{baixados ? QStringLiteral("S") : QStringLiteral("N")};
    if (fornecedor) {
        sql += QStringLiteral(" AND Fornecedor = ?");
        p << *fornecedor;
    }
    sql += QStringLiteral(" ORDER BY Data, Controle");
    auto r = db.select(sql, p,
                       {{QStringLiteral("controle"), ColType::Text}, {QStringLiteral("documento"), ColType::Text},
                        {QStringLiteral("data"), ColType::Date}, {QStringLiteral("datapagamento"), ColType::Date},
                        {QStringLiteral("valor"), ColType::Money}, {QStringLiteral("valorpago"), ColType::Money},
                        {QStringLiteral("valoratual"), ColType::Money}});
    DbResult<ListaDocumentos> out;
    out.status = r.status;
    if (!r.ok())
        return out;
    for (const Row &row : std::as_const(r.value)) {
        out.value.linhas << linhaDocumentoF(row);
        // Each amount still due as its line shows it, to the cent.
        const std::optional<Money> atual = pagar::valorDe(row.value(QStringLiteral("ValorAtual")));
        // A title without a readable amount keeps its line and adds nothing. Rounding comes before
        // adding so that the total agrees with the lines: two amounts of 10.004 show as 10.00 each
        // and total 20.00, where adding first would give 20.01.
        if (atual) {
            const auto centavos = atual->rounded(2);
            const auto soma = centavos ? out.value.total.plus(*centavos) : std::nullopt;
            if (!soma) {
                out.value = ListaDocumentos();
                out.status = DbStatus::error(DbCode::Other, QStringLiteral("Atenção!!! O total dos documentos passa "
                                                                           "do limite. Verifique!!!"));
                return out;
            }
            out.value.total = *soma;
        }
    }
    return out;
}

} // namespace kelmo::fichaforn
