/*
 * Builds the daily cash statement as fixed-width text, supplies the heading and page-break mark
 * for its printout, and reads and stores the note kept for a day. montaFechamento does the main
 * work: it runs one query per source of money, appends a numbered row for each movement to be
 * shown, and adds the amounts to the totals in Fechamento. The totals block is written after all
 * sources are read, since it prints those accumulated sums. The small text helpers keep the
 * amounts in the same columns from row to row. A failed read ends the work and returns its status
 * with an empty result, so a partial statement is never handed back.
 */
#include "finance/caixa/FechamentoRegras.h"
#include "core/Listagem.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "platform/ImpressaoPagina.h"
#include <map>
#include <optional>

namespace kelmo::caixa {

namespace {

// An amount of a row; one that is not a number counts as 0.
std::optional<Money> numero(const Row &r, const QString &campo)
{
    // Absence is kept apart from zero: an empty or unparsable field gives nullopt, so
    // historicoBaixa can refuse to call a note paid in full when an amount is missing.
    const Value v = r.value(campo);
    if (v.isNullOrEmpty())
        return std::nullopt;
    bool ok = false;
    const Money m = v.toMoney(&ok);
    return ok ? std::optional<Money>(m) : std::nullopt;
}

// The form used for summing, where a missing amount must not disturb a total: nullopt from numero
// becomes zero.
Money valor(const Row &r, const QString &campo)
{
    return numero(r, campo).value_or(Money());
}

QString direita(const QString &t, int n)
{
    // The width is a hard limit, so later columns never shift. A text that is too long keeps its
    // left part: in 6 places "12" gets four blanks before it, while "1234567" becomes "123456".
    return t.size() >= n ? t.left(n) : QString(n - t.size(), u' ') + t;
}

QString esquerda(const QString &t, int n)
{
    return t.size() >= n ? t.left(n) : t + QString(n - t.size(), u' ');
}

QString resumo(const QString &rotulo, Money m)
{
    // The labels passed in are padded with dots to 40 characters, so the amounts of the summary
    // block line up. A longer label would be cut here.
    return esquerda(rotulo, 40) + campoNumero(valorTexto(m), 18);
}

QString separador()
{
    // 97 is the width of a full row: 6 + 1 + 52 + 1 + 18 + 1 + 18. Changing a column in
    // adicionaLinha means changing LarguraLinha too.
    return QString(LarguraLinha, u'-');
}

// One table of column types serves queries on several tables, so a column name or alias must carry
// the same type in each of them. "dinheiro1" is the yes/no flag of a sale, while "dinheiro" is an
// amount.
const TypeHints kDinheiro = {{"valor", ColType::Money}, {"total", ColType::Money}, {"valor1", ColType::Money},
                             {"dinheiro1", ColType::YesNo}, {"dinheiro", ColType::Money}, {"cheque", ColType::Money},
                             {"cartao", ColType::Money}, {"deposito", ColType::Money}, {"carteira", ColType::Money},
                             {"outros", ColType::Money}, {"desconto", ColType::Money},
                             {"valorliquidar", ColType::Money}, {"chequep", ColType::Money},
                             {"juros", ColType::Money}, {"valorpago", ColType::Money}, {"codigo", ColType::Text},
                             {"pedido", ColType::Text}, {"venda", ColType::Text}, {"nota", ColType::Text},
                             {"fantasia", ColType::Text}, {"historico", ColType::Text},
                             {"deschistorico", ColType::Text}, {"tipo", ColType::Text}, {"codigol4", ColType::Text}};

// The "Outros" receipts of one source by the history of their customer-ledger entry,
// in the order of the history codes (no history first); only rows whose ledger
// reference is a number count.
DbStatus porHistorico(Database &db, const QString &sql, const QDate &dia, QList<std::pair<QString, Money>> &out)
{
    auto rows = db.select(sql, {Value(dia)}, kDinheiro);
    if (!rows.ok())
        return rows.status;
    // The bool in the key says whether the row has a history. Since false sorts before true, the
    // group without one comes first, then the codes in text order.
    std::map<std::pair<bool, QString>, Money> somas;
    for (const Row &r : std::as_const(rows.value)) {
        if (!ehNumero(r.text(QStringLiteral("CodigoL4"))))
            continue;
        const Value h = r.value(QStringLiteral("Historico"));
        somas[{!h.isNullOrEmpty(), h.plainText()}] += valor(r, QStringLiteral("Outros"));
    }
    // Groups are appended, never merged with what the list already holds. A code found in both
    // sources therefore appears twice after two calls. When the query fails, the list is left as
    // it was.
    for (const auto &[k, soma] : somas)
        out.append({k.second, soma});
    return {};
}

} // namespace

QString valorTexto(Money m)
{
    return m.format(2, true);
}

QStringList adicionaLinha(const QString &numero, const QString &descricao, const QString &entrada,
                          const QString &saida)
{
    QStringList l;
    l << direita(numero, 6) + u' ' + esquerda(descricao.left(52), 52) + u' ' + campoNumero(entrada, 18) + u' '
            + campoNumero(saida, 18);
    // Starts at 52 because the first row already took that much. A description of 120 characters
    // gives pieces at 0, 52 and 104, so three lines; one of exactly 52 gives no extra line.
    for (qsizetype i = 52; i < descricao.size(); i += 52)
        l << QString(7, u' ') + descricao.mid(i, 52);
    return l;
}

DbResult<QString> historicoBaixa(Database &db, const QString &codigo)
{
    auto itens = db.select(
        QStringLiteral("SELECT i.Valor AS Valor, i.Nota AS Nota, n.Juros AS Juros, n.ValorPago AS ValorPago, "
                       "n.QParcela AS QParcela, v.Codigo AS Venda, v.Pedido AS Pedido "
                       "FROM (NotaBaixaItens i LEFT JOIN Nota n ON i.Nota = n.Codigo) "
                       "LEFT JOIN Venda v ON n.CodigoVenda = v.Codigo WHERE i.Codigo = ? ORDER BY i.RegId"),
        {Value(codigo)}, kDinheiro);
    if (!itens.ok())
        return {QString(), itens.status};
    QString pedidos, vendas, notas;
    for (const Row &r : std::as_const(itens.value)) {
        // Paid in full: the item's amount is the note's amount paid with its interest,
        // on a note that is one installment.
        const auto pago = numero(r, QStringLiteral("ValorPago"));
        const auto item = numero(r, QStringLiteral("Valor"));
        // With 100.00 paid and 10.00 interest, an item of 110.00 is "T" if the note is one
        // installment; an item of 60.00 is "P". Missing interest counts as zero, but a missing
        // item or paid amount always gives "P".
        const bool total = pago && item && *item == *pago + valor(r, QStringLiteral("Juros"))
            && r.value(QStringLiteral("QParcela")).toBool();
        const QString marca = total ? QStringLiteral("T") : QStringLiteral("P");
        const auto junta = [&marca](QString &lista, const QString &v) {
            lista += (lista.isEmpty() ? QString() : QStringLiteral(" ")) + marca + v;
        };
        // Each item is named once, by the first reference it has: the order, else the sale, else
        // the note itself. The LEFT JOINs keep items whose note or sale is not found, and these
        // end up in the last branch.
        if (const QString p = r.text(QStringLiteral("Pedido")); !p.isEmpty())
            junta(pedidos, p);
        else if (const QString v = r.text(QStringLiteral("Venda")); !v.isEmpty())
            junta(vendas, v);
        else
            junta(notas, r.text(QStringLiteral("Nota")));
    }
    QStringList grupos;
    const auto grupo = [&grupos](const QString &palavra, const QString &lista) {
        // A blank in the list means more than one item, because junta puts one only between items.
        // "T12" gives "pedido T12"; "T12 P15" gives "pedidos T12 P15". An empty list adds no
        // group, so the join leaves no stray comma.
        if (!lista.isEmpty())
            grupos << palavra + (lista.contains(u' ') ? QStringLiteral("s") : QString()) + u' ' + lista;
    };
    grupo(QStringLiteral("pedido"), pedidos);
    grupo(QStringLiteral("venda"), vendas);
    grupo(QStringLiteral("nota"), notas);
    auto cliente = db.selectOne(
        QStringLiteral("SELECT (SELECT c.Fantasia FROM Clientes c WHERE c.Codigo = b.Cliente ORDER BY c.RegId LIMIT 1) "
                       "AS Fantasia FROM NotaBaixa b WHERE b.Codigo = ? ORDER BY b.RegId LIMIT 1"),
        {Value(codigo)}, kDinheiro);
    if (!cliente.ok())
        return {QString(), cliente.status};
    // A settlement without a row, or a customer without a name, is no error: the " de " part is
    // just left out.
    const QString nome = cliente.value ? cliente.value->text(QStringLiteral("Fantasia")) : QString();
    QString d = QStringLiteral("Recebimento ") + grupos.join(QStringLiteral(", "));
    if (!nome.isEmpty())
        d += QStringLiteral(" de ") + nome;
    return {d, {}};
}

DbResult<Money> somaHistorico026(Database &db, const QDate &dia)
{
    auto r = db.selectOne(
        QStringLiteral("SELECT SUM(valor) AS Total FROM LancCaixa WHERE processamento = ? AND historico = '026'"),
        {Value(dia)}, {{"total", ColType::Money}});
    if (!r.ok())
        return {Money(), r.status};
    // SUM over no rows yields NULL rather than 0; valor turns it into zero.
    return {r.value ? valor(*r.value, QStringLiteral("Total")) : Money(), {}};
}

// The rows appear in the order the sources are read: sales, settlements, cash book, returned
// cheques. Moving a block changes both the order and the numbering of the statement.
DbResult<Fechamento> montaFechamento(Database &db, const QDate &dia)
{
    Fechamento f;
    // One counter runs through all sources, so the numbers do not restart at each section. A
    // description that wraps still uses a single number.
    int numeroLinha = 0;
    const auto linha = [&f](int n, const QString &descricao, const QString &entrada, const QString &saida) {
        f.linhas << adicionaLinha(QString::number(n), descricao, entrada, saida);
    };
    const Params p{Value(dia)};

    // Sales: the cash sales are listed; what was not paid at the sale is sold on credit.
    auto vendas = db.select(
        QStringLiteral("SELECT v.Codigo AS Codigo, v.Pedido AS Pedido, v.Total AS Total, v.Valor1 AS Valor1, "
                       "v.Dinheiro1 AS Dinheiro1, (SELECT c.Fantasia FROM Clientes c WHERE c.Codigo = v.Cliente "
                       "ORDER BY c.RegId LIMIT 1) AS Fantasia FROM Venda v WHERE v.Data = ? ORDER BY v.RegId"),
        p, kDinheiro);
    if (!vendas.ok())
        return {{}, vendas.status};
    for (const Row &r : std::as_const(vendas.value)) {
        // With Total 100.00, Valor1 30.00 and the cash flag set, the row is marked "P" and shows
        // 30.00, and 70.00 goes to the credit sales. If both amounts are equal, the mark is "T"
        // and nothing is left on credit.
        const Money vista = valor(r, QStringLiteral("Valor1"));
        const Money total = valor(r, QStringLiteral("Total"));
        if (r.value(QStringLiteral("Dinheiro1")).toBool()) {
            QString referencia = r.text(QStringLiteral("Pedido"));
            if (referencia.isEmpty())
                referencia = formataCodigo(r.text(QStringLiteral("Codigo")), 6);
            const QString marca = total == vista ? QStringLiteral("T") : QStringLiteral("P");
            linha(++numeroLinha,
                  QStringLiteral("Venda à vista ") + marca + referencia + QStringLiteral(" de ")
                      + r.text(QStringLiteral("Fantasia")),
                  valorTexto(vista), QString());
            f.vendasVista += vista;
        }
        // Outside the flag test, so an unlisted sale counts here as well; with an empty Valor1 its
        // whole total is on credit.
        f.vendasPrazo += total - vista;
    }
    f.creditado += f.vendasVista;

    // Note settlements: the means of payment, and what entered the cash (less deposit
    // and discount), listed when above zero.
    auto baixas = db.select(QStringLiteral("SELECT Codigo, Valor, Dinheiro, Cheque, Cartao, Deposito, Carteira, "
                                           "Outros, Desconto FROM NotaBaixa WHERE Processamento = ? ORDER BY RegId"),
                            p, kDinheiro);
    if (!baixas.ok())
        return {{}, baixas.status};
    Money somaBaixas;
    for (const Row &r : std::as_const(baixas.value)) {
        Money quanto = valor(r, QStringLiteral("Valor"));
        // The means of payment are summed in full, deposits included, while quanto is reduced
        // below. The receipts total can thus be higher than what settlements add to the cash
        // credit.
        f.recDinheiro += valor(r, QStringLiteral("Dinheiro"));
        f.recCheque += valor(r, QStringLiteral("Cheque"));
        f.recCartao += valor(r, QStringLiteral("Cartao"));
        f.recDeposito += valor(r, QStringLiteral("Deposito"));
        f.recCarteira += valor(r, QStringLiteral("Carteira"));
        f.recOutros += valor(r, QStringLiteral("Outros"));
        // A settlement of 100.00 with 30.00 deposited and 5.00 discount brings 65.00 into the
        // cash. Cheques and cards are not taken off.
        quanto -= valor(r, QStringLiteral("Deposito"));
        quanto -= valor(r, QStringLiteral("Desconto"));
        if (quanto > Money()) {
            auto d = historicoBaixa(db, formataCodigo(r.text(QStringLiteral("Codigo")), 6));
            if (!d.ok())
                return {{}, d.status};
            linha(++numeroLinha, d.value, valorTexto(quanto), QString());
        }
        // Added even when the row is not listed. An amount that is zero leaves the sum alone, and
        // a negative one lowers it, so the credit total need not equal the sum of the visible
        // entries.
        somaBaixas += quanto;
    }
    f.creditado += somaBaixas;

    // Cash-book entries, but for the listed descriptions: credits and debits by the
    // type of their entry description; one without a description is a debit with an
    // empty description. "Troco" is never listed and counts as change when a debit.
    auto lancs = db.select(
        QStringLiteral("SELECT l.codigo AS codigo, h.descricao AS deschistorico, l.valor AS valor, h.tipo AS tipo "
                       "FROM LancCaixa l LEFT JOIN Historico h ON l.historico = h.codigo "
                       "WHERE l.processamento = ? AND (l.historico IS NULL OR l.historico NOT IN "
                       "('014', '015', '016', '017', '018', '019', '041')) ORDER BY l.codigo"),
        p, kDinheiro);
    if (!lancs.ok())
        return {{}, lancs.status};
    // Entries with a NULL history are here because the query tests for NULL separately; in SQL,
    // NOT IN is not true for a NULL and would drop them.
    for (const Row &r : std::as_const(lancs.value)) {
        const Money quanto = valor(r, QStringLiteral("valor"));
        // The number is taken before it is known whether the row is listed. If entry 8 is "Troco",
        // the statement goes from 7 to 9.
        const int n = ++numeroLinha;
        const QString descricao = r.text(QStringLiteral("deschistorico"));
        // A missing type reads as empty text and so falls to the debit side. Case is ignored here,
        // unlike in the comparison with "Troco" below.
        const bool credito = r.text(QStringLiteral("tipo")).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
        const bool troco = descricao == u"Troco";
        QString entrada, saida;
        if (credito) {
            entrada = valorTexto(quanto);
            f.creditado += quanto;
        } else if (troco) {
            // Change is held apart from debitado: it does not lower the day's balance, but
            // dinheiroNoCaixa subtracts it from the cash in hand.
            saida = valorTexto(quanto);
            f.troco += quanto;
        } else {
            saida = valorTexto(quanto);
            f.debitado += quanto;
        }
        if (!troco)
            linha(n, descricao, entrada, saida);
    }

    // Returned-cheque payments.
    auto devolvidos = db.select(QStringLiteral("SELECT ValorLiquidar, Dinheiro, ChequeP, Cartao, Deposito, Outros, "
                                               "Desconto FROM DevolvidoBaixa WHERE DataPagamento = ? ORDER BY RegId"),
                                p, kDinheiro);
    if (!devolvidos.ok())
        return {{}, devolvidos.status};
    // Treated like the settlements: deposit and discount come off, only amounts above zero are
    // listed, and every amount enters the credit total. The cheque column is named ChequeP here,
    // and there is no Carteira to add.
    for (const Row &r : std::as_const(devolvidos.value)) {
        Money quanto = valor(r, QStringLiteral("ValorLiquidar"));
        f.recDinheiro += valor(r, QStringLiteral("Dinheiro"));
        f.recCheque += valor(r, QStringLiteral("ChequeP"));
        f.recCartao += valor(r, QStringLiteral("Cartao"));
        f.recDeposito += valor(r, QStringLiteral("Deposito"));
        f.recOutros += valor(r, QStringLiteral("Outros"));
        quanto -= valor(r, QStringLiteral("Deposito"));
        quanto -= valor(r, QStringLiteral("Desconto"));
        if (quanto > Money())
            linha(++numeroLinha, QStringLiteral("Recebimento de cheque devolvido"), valorTexto(quanto), QString());
        f.creditado += quanto;
    }

    // The "Outros" receipts by history: each source's own lines, equal lines kept.
    QList<std::pair<QString, Money>> historicos;
    DbStatus st = porHistorico(db,
                               QStringLiteral("SELECT l.Historico AS Historico, b.Outros AS Outros, "
                                              "b.CodigoL4 AS CodigoL4 FROM NotaBaixa b LEFT JOIN LancCliente l "
                                              "ON b.CodigoL4 = l.Codigo2 WHERE b.Processamento = ?"),
                               dia, historicos);
    // Runs only after the first source was read, so the status tested below is that of the first
    // failure.
    if (st.ok())
        st = porHistorico(db,
                          QStringLiteral("SELECT l.Historico AS Historico, b.Outros AS Outros, "
                                         "b.CodigoL4 AS CodigoL4 FROM DevolvidoBaixa b LEFT JOIN LancCliente l "
                                         "ON b.CodigoL4 = l.Codigo2 WHERE b.DataPagamento = ?"),
                          dia, historicos);
    if (!st.ok())
        return {{}, st};

    auto soma = somaHistorico026(db, dia);
    if (!soma.ok())
        return {{}, soma.status};
    // Used only by dinheiroNoCaixa. The cash-book query does not exclude '026', so a debit of
    // 50.00 under it is already in debitado; adding 50.00 here cancels it in the cash in hand,
    // while the balance still carries it.
    f.soma026 = soma.value;

    QStringList &l = f.linhas;
    l << separador();
    // 53 blanks and the 7 letters of "Totais:" fill 60 places, the same as number, description and
    // their blanks in a row, so both sums stand under the entry and exit columns.
    l << QString(53, u' ') + QStringLiteral("Totais:") + campoNumero(valorTexto(f.creditado), 18) + u' '
            + campoNumero(valorTexto(f.debitado), 18);
    l << separador() << QString(46, u' ') + QStringLiteral("VENDAS") << separador();
    l << resumo(QStringLiteral("Total de Vendas à Vista...............: "), f.vendasVista);
    l << resumo(QStringLiteral("Total de Vendas a Prazo...............: "), f.vendasPrazo);
    l << resumo(QStringLiteral("Total de Vendas.......................: "), f.vendasVista + f.vendasPrazo);
    l << separador() << QString(42, u' ') + QStringLiteral("RECEBIMENTOS") << separador();
    l << resumo(QStringLiteral("Total de Recebimentos em Dinheiro.....: "), f.recDinheiro);
    l << resumo(QStringLiteral("Total de Recebimentos em Cheque.......: "), f.recCheque);
    l << resumo(QStringLiteral("Total de Recebimentos em Cartão.......: "), f.recCartao);
    l << resumo(QStringLiteral("Total de Recebimentos em Depósito.....: "), f.recDeposito);
    l << resumo(QStringLiteral("Total de Recebimentos em Carteira.....: "), f.recCarteira);
    l << resumo(QStringLiteral("Total de Recebimentos em Outros.......: "), f.recOutros);
    // A breakdown of the "Outros" receipts, not a further sum: these amounts are not added to the
    // general total. They can come to less than recOutros, since porHistorico skips rows without a
    // numeric ledger reference.
    for (const auto &[codigo, total] : std::as_const(historicos)) {
        QString descricao;
        // The group without a history, or with a code not registered, is still printed, with a
        // blank description, so its amount is not lost from the breakdown.
        if (!codigo.isEmpty()) {
            auto h = db.selectOne(QStringLiteral("SELECT descricao FROM Historico WHERE codigo = ?"),
                                  {Value(formataCodigo(codigo, 3))}, {{"descricao", ColType::Text}});
            if (!h.ok())
                return {{}, h.status};
            if (h.value)
                descricao = h.value->text(QStringLiteral("descricao"));
        }
        l << QStringLiteral("  Total em ") + esquerda(descricao, 25) + QStringLiteral(": ")
                + campoNumero(valorTexto(total), 18);
    }
    l << resumo(QStringLiteral("Total Geral de Recebimentos...........: "),
                f.recDinheiro + f.recCheque + f.recCartao + f.recDeposito + f.recCarteira + f.recOutros);
    l << separador();
    // For example, 500.00 received in cash plus 200.00 of cash sales, less 100.00 debited and
    // 20.00 of change, plus 50.00 under '026', gives 630.00.
    l << resumo(QStringLiteral("Total em Dinheiro no Caixa............: "), f.dinheiroNoCaixa());
    l << separador();
    l << resumo(QStringLiteral("Total Creditado no Caixa..............: "), f.creditado);
    l << resumo(QStringLiteral("Total Debitado no Caixa...............: "), f.debitado);
    l << separador();
    // Must stay the last line but one: linhaSaldo finds it as the line count minus 2, and the
    // screen selects that row. Anything appended after the closing rule would move the selection.
    l << resumo(QStringLiteral("Saldo Atual do Dia....................: "), f.saldo());
    l << separador();
    return {f, {}};
}

DbResult<QString> observacaoDoDia(Database &db, const QDate &dia)
{
    auto r = db.table(QStringLiteral("FechamentoCaixa")).seek(QStringLiteral("FechamentoCaixa1"), {Value(dia)});
    if (!r.ok())
        return {QString(), r.status};
    // A day without a row and a day whose stored note is empty both come back as "" with a good
    // status; callers cannot tell them apart.
    return {r.value ? r.value->text(QStringLiteral("Observacao")) : QString(), {}};
}

DbStatus gravaObservacao(Database &db, const QDate &dia, const QString &texto)
{
    // The transaction opens before the seek, so the choice between update and insert belongs to
    // the same unit as the write. Each early return leaves it uncommitted.
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    Table t = db.table(QStringLiteral("FechamentoCaixa"));
    auto r = t.seek(QStringLiteral("FechamentoCaixa1"), {Value(dia)});
    if (!r.ok())
        return r.status;
    DbStatus st;
    if (r.value) {
        // Only the note's column is written, so the row keeps its date. An empty text is stored
        // like any other and does not remove the row.
        st = t.update(r.value->regId(), Row{{QStringLiteral("Observacao"), texto}});
    } else {
        auto ins = t.insert(Row{{QStringLiteral("Data"), Value(dia)}, {QStringLiteral("Observacao"), texto}});
        st = ins.status;
    }
    if (!st.ok())
        return st;
    return tx.commit();
}

void cabecalhoFechamento(ImpressaoPagina &p, const QString &titulo, const QString &textoData, const QDateTime &agora)
{
    p.imprime();
    p.imprime();
    p.setFonte(QStringLiteral("Times New Roman"), 16, true);
    p.imprimeCentralizado(titulo);
    p.imprime();
    // The fixed-width font comes after the title and before the rules, which are measured in
    // characters. It is still set when the function returns.
    p.setFonte(QStringLiteral("Courier New"), 9, false);
    p.imprime(QStringLiteral("Movimento de Caixa.") + QString(20, u' ') + agora.toString(QStringLiteral("HH:mm:ss")));
    // The day is the text handed in, printed unparsed, while "Data:" comes from the time of
    // printing, so the two differ when an earlier day is printed.
    p.imprimeColunas({{1, QStringLiteral("Do Dia ") + textoData + u'.'},
                      {50, QStringLiteral("Data: ") + agora.date().toString(QStringLiteral("dd/MM/yyyy"))},
                      {87, QStringLiteral("Folha: ") + QString::number(p.pagina())}});
    p.imprime(QString(LarguraLinha, u'-'));
    p.imprimeColunas({{1, QStringLiteral("Nº DOC")},
                      {26, QStringLiteral("Histórico")},
                      {68, QStringLiteral("Entrada")},
                      {86, QStringLiteral("Saida")}});
    p.imprime(QString(LarguraLinha, u'-'));
}

QString marcaQuebraFechamento()
{
    // 94 dashes and ">>>" make 97 characters, the width of the other rules.
    return QString(94, u'-') + QStringLiteral(">>>");
}

} // namespace kelmo::caixa
