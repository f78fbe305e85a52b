/*
 * Checks the daily cash closing: the statement rows, the totals block, the sums held in
 * Fechamento, the print header and the day's note. The database tests fill tables in their own
 * TestContext through the small insert helpers, run the closing for the shared day kDia through
 * monta, then compare its lines and sums with amounts worked out by hand. Rows dated a day before
 * or after kDia check that the closing reads one day only. Texts are compared character by
 * character, so a change of label, column width or row order in the closing must be matched here.
 */
#include "support/TestContext.h"
#include "finance/caixa/FechamentoRegras.h"
#include "finance/caixa/LancCaixaRegras.h"
#include "platform/ImpressaoPagina.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::caixa;
using namespace kelmo::test;

namespace {

// Fixed rather than today's date, so expected results never depend on when the tests run.
// Neighbouring days are reached with addDays.
const QDate kDia(2024, 3, 5);

// Takes cents, not whole units: reais(15000) is the amount shown as "150,00". The Value wrapper
// lets it go straight into a Row.
Value reais(qint64 centavos)
{
    return Value(Money::fromCents(centavos));
}

void insere(TestContext &t, const QString &tabela, const Row &r)
{
    // When the insert fails, QVERIFY2 records the failure and returns from this helper alone. The
    // calling test goes on, so later mismatches may be mere consequences; the message with the
    // table name is the one to read first.
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(tabela + ": " + i.status.text()));
}

// Registers an entry type. The closing takes its description and its side from here: tipo "C" in
// either case is a credit, and the other types tried in these tests are debits.
void historico(TestContext &t, const char *codigo, const char *descricao, const char *tipo)
{
    insere(t, "Historico", Row{{"codigo", codigo}, {"descricao", descricao}, {"tipo", tipo}});
}

// The day goes into "processamento", the column that decides which closing picks the entry up.
// Entries meant to be left out pass another date.
void lancamento(TestContext &t, const char *codigo, const char *hist, qint64 centavos, QDate dia = kDia)
{
    insere(t, "LancCaixa",
           Row{{"codigo", codigo}, {"historico", hist}, {"valor", reais(centavos)}, {"processamento", dia}});
}

// The statement rows: the lines before the totals block.
QStringList corpo(const Fechamento &f)
{
    // The first full-width rule opens the totals block, so everything before it is statement rows.
    // On a day without rows the rule is at index 0 and the result is empty. Were there no rule,
    // indexOf would give -1 and mid would return the whole list.
    return f.linhas.mid(0, f.linhas.indexOf(QString(97, u'-')));
}

// The line of one statement row.
QString linha(int n, const QString &descricao, const QString &entrada, const QString &saida)
{
    // Expected rows go through the same adicionaLinha the layout tests check, so tests using this
    // helper verify content and numbering, while linhasDeUmaLinha and valoresInteiros pin the
    // columns with literal blanks. A wrapped row would come out as one string with line breaks,
    // which matches no single element of the closing; descricaoLonga compares the pieces itself
    // for that reason.
    return adicionaLinha(QString::number(n), descricao, entrada, saida).join(u'\n');
}

Fechamento monta(TestContext &t)
{
    auto f = montaFechamento(t.db(), kDia);
    // A failed closing is only logged here, and its value is still returned, so the test then
    // fails on its comparisons. Look for this warning when many of them fail at once.
    if (!f.ok())
        qWarning("%s", qPrintable(f.status.text()));
    return f.value;
}

QString resumo(const QString &rotulo, const QString &valor)
{
    // Right-aligns the amount in 18 characters: "436,00" gets 12 blanks. With an amount of 18 or
    // more the count is zero or negative, and QString then yields no padding.
    return rotulo + QString(18 - valor.size(), u' ') + valor;
}

} // namespace

// Qt Test runs the private slots as separate tests, in the order declared. They share no members,
// so a new test can be added anywhere in the list.
class TstFechamento : public QObject {
    Q_OBJECT
private slots:
    void linhasDeUmaLinha();
    void diaSemMovimento();
    void vendas();
    void baixasDeNotas();
    // The "_data" suffix ties this slot to descricaoDaBaixa: Qt Test calls it first, then runs
    // that test once for each row it adds.
    void descricaoDaBaixa_data();
    void descricaoDaBaixa();
    void lancamentosDoCaixa();
    void valoresInteiros();
    void chequesDevolvidos();
    void linhasPorHistorico();
    void descricaoLonga();
    void cabecalhoDaImpressao();
    void observacaoDoDia();
};

void TstFechamento::linhasDeUmaLinha()
{
    // The columns add up to 97: number right-aligned in 6, a blank, description in 52, a blank,
    // credit in 18, a blank, debit in 18. Here "Venda" takes 5 characters and 47 blanks, and
    // "150,00" takes 12 blanks and 6 characters. An empty amount still fills its column.
    QCOMPARE(adicionaLinha("1", "Venda", "150,00", ""),
             QStringList{"     1 Venda" + QString(47, u' ') + " " + QString(12, u' ') + "150,00 " + QString(18, u' ')});
    QCOMPARE(adicionaLinha("12", "Despesa", "", "1.234,50").first().size(), 97);
    QVERIFY(adicionaLinha("12", "Despesa", "", "1.234,50").first().endsWith(" 1.234,50"));
    // 120 characters: 52 on the first line, then 52 and 16 after 7 blanks.
    QString d;
    for (int i = 0; i < 120; ++i)
        d += QChar(u'a' + i % 26);
    const QStringList l = adicionaLinha("3", d, "", "");
    QCOMPARE(l.size(), 3);
    QCOMPARE(l[0].mid(7, 52), d.left(52));
    QCOMPARE(l[1], QString(7, u' ') + d.mid(52, 52));
    QCOMPARE(l[2], QString(7, u' ') + d.mid(104));
    // Continuation lines stop at the end of the text, without the blanks that would bring them to
    // 97.
    QCOMPARE(l[2].size(), 7 + 16);
    QCOMPARE(valorTexto(Money::fromCents(123456789)), QString("1.234.567,89"));
    QCOMPARE(valorTexto(Money::fromCents(-5000)), QString("-50,00"));
}

void TstFechamento::diaSemMovimento()
{
    TestContext t;
    // The only entry belongs to the next day, so the closing must behave as if the table were
    // empty.
    lancamento(t, "000001", "001", 1000, kDia.addDays(1)); // another day
    const Fechamento f = monta(t);
    const QString sep(97, u'-');
    const QString zero = "0,00";
    // An empty day still prints the whole totals block, zeros included. With no statement rows the
    // block begins at index 0, and this list fixes its full order and wording.
    QStringList esperado{sep,
                         QString(53, u' ') + "Totais:" + QString(14, u' ') + zero + " " + QString(14, u' ') + zero,
                         sep,
                         QString(46, u' ') + "VENDAS",
                         sep,
                         resumo("Total de Vendas à Vista...............: ", zero),
                         resumo("Total de Vendas a Prazo...............: ", zero),
                         resumo("Total de Vendas.......................: ", zero),
                         sep,
                         QString(42, u' ') + "RECEBIMENTOS",
                         sep,
                         resumo("Total de Recebimentos em Dinheiro.....: ", zero),
                         resumo("Total de Recebimentos em Cheque.......: ", zero),
                         resumo("Total de Recebimentos em Cartão.......: ", zero),
                         resumo("Total de Recebimentos em Depósito.....: ", zero),
                         resumo("Total de Recebimentos em Carteira.....: ", zero),
                         resumo("Total de Recebimentos em Outros.......: ", zero),
                         resumo("Total Geral de Recebimentos...........: ", zero),
                         sep,
                         resumo("Total em Dinheiro no Caixa............: ", zero),
                         sep,
                         resumo("Total Creditado no Caixa..............: ", zero),
                         resumo("Total Debitado no Caixa...............: ", zero),
                         sep,
                         resumo("Saldo Atual do Dia....................: ", zero),
                         sep};
    QCOMPARE(f.linhas, esperado);
    // linhaSaldo gives the index of the balance line within linhas, here the last but one, just
    // before the closing rule.
    QCOMPARE(f.linhas[f.linhaSaldo()], esperado[esperado.size() - 2]);
    // Indexes 5 to 7 are the three sales totals: a label of 40 characters and an amount of 18 make
    // 58.
    for (const QString &l : f.linhas.mid(5, 3))
        QCOMPARE(l.size(), 58);
}

void TstFechamento::vendas()
{
    TestContext t;
    insere(t, "Clientes", Row{{"Codigo", "000001"}, {"Fantasia", "Loja Azul"}});
    // A cash sale paid in full with its order; one paid in part without an order; a
    // credit sale; a cash sale of a customer not registered; one of another day.
    insere(t, "Venda", Row{{"Codigo", "000010"}, {"Pedido", "1234"}, {"Cliente", "000001"}, {"Data", kDia},
                           {"Total", reais(15000)}, {"Valor1", reais(15000)}, {"Dinheiro1", true}});
    // The code is stored as "12" but must appear as P000012, which shows that the closing pads it
    // to six digits.
    insere(t, "Venda", Row{{"Codigo", "12"}, {"Cliente", "000001"}, {"Data", kDia}, {"Total", reais(20000)},
                           {"Valor1", reais(5000)}, {"Dinheiro1", true}});
    insere(t, "Venda", Row{{"Codigo", "000013"}, {"Cliente", "000001"}, {"Data", kDia}, {"Total", reais(8000)},
                           {"Valor1", reais(1000)}, {"Dinheiro1", false}});
    insere(t, "Venda", Row{{"Codigo", "000014"}, {"Cliente", "000999"}, {"Data", kDia}, {"Total", reais(700)},
                           {"Valor1", reais(700)}, {"Dinheiro1", true}});
    insere(t, "Venda", Row{{"Codigo", "000015"}, {"Data", kDia}, {"Total", reais(900)}}); // amounts missing
    insere(t, "Venda", Row{{"Codigo", "000016"}, {"Cliente", "000001"}, {"Data", kDia.addDays(-1)},
                           {"Total", reais(99900)}, {"Valor1", reais(99900)}, {"Dinheiro1", true}});
    const Fechamento f = monta(t);
    // "T" marks a sale paid in full and "P" one paid in part. The order number follows when there
    // is one, otherwise the sale code. The unregistered customer leaves the name empty but keeps
    // the "de " before it, so the trailing blank matters.
    QCOMPARE(corpo(f), (QStringList{linha(1, "Venda à vista T1234 de Loja Azul", "150,00", ""),
                                    linha(2, "Venda à vista P000012 de Loja Azul", "50,00", ""),
                                    linha(3, "Venda à vista T000014 de ", "7,00", "")}));
    // Cash sales count what was paid, not the sale total: 150,00 + 50,00 + 7,00 = 207,00.
    QCOMPARE(f.vendasVista, Money::fromCents(15000 + 5000 + 700));
    // The credit side takes what remains unpaid: 200,00 - 50,00 from the cash sale paid in part,
    // 80,00 - 10,00 from the credit sale, and the full 9,00 of the sale without amounts, where a
    // missing payment counts as zero. That makes 229,00, and with the 207,00 in cash the 436,00
    // checked below.
    QCOMPARE(f.vendasPrazo, Money::fromCents(15000 + 7000 + 900));
    QCOMPARE(f.creditado, f.vendasVista);
    QVERIFY(f.linhas.contains(resumo("Total de Vendas.......................: ", "436,00")));
    // Cash sales enter the drawer.
    QCOMPARE(f.dinheiroNoCaixa(), Money::fromCents(20700));
}

void TstFechamento::baixasDeNotas()
{
    TestContext t;
    insere(t, "Clientes", Row{{"Codigo", "000001"}, {"Fantasia", "Loja Azul"}});
    // Amount 300 less deposit 60 and discount 10 is listed; 50 less a deposit of 50 is
    // not; 20 less a discount of 30 is not, yet it lowers the credited total.
    insere(t, "NotaBaixa",
           Row{{"Codigo", "000001"}, {"Cliente", "000001"}, {"Processamento", kDia}, {"Valor", reais(30000)},
               {"Dinheiro", reais(10000)}, {"Cheque", reais(5000)}, {"Cartao", reais(4000)},
               {"Deposito", reais(6000)}, {"Carteira", reais(2000)}, {"Outros", reais(3000)},
               {"Desconto", reais(1000)}});
    insere(t, "NotaBaixa", Row{{"Codigo", "2"}, {"Processamento", kDia}, {"Valor", reais(5000)},
                               {"Deposito", reais(5000)}});
    insere(t, "NotaBaixa", Row{{"Codigo", "000003"}, {"Processamento", kDia}, {"Valor", reais(2000)},
                               {"Desconto", reais(3000)}});
    insere(t, "NotaBaixa", Row{{"Codigo", "000004"}, {"Processamento", kDia.addDays(1)}, {"Valor", reais(2000)}});
    // Note 000555 has no row in Nota, so the description can only name the note itself, with the
    // "P" prefix.
    insere(t, "NotaBaixaItens", Row{{"Codigo", "000001"}, {"Nota", "000555"}, {"Valor", reais(30000)}});
    const Fechamento f = monta(t);
    QCOMPARE(corpo(f), QStringList{linha(1, "Recebimento nota P000555 de Loja Azul", "230,00", "")});
    // The third settlement enters with its negative result: 230,00 + 0,00 - 10,00 = 220,00.
    // Listing and crediting follow different rules, so the rows shown need not add up to the
    // total.
    QCOMPARE(f.creditado, Money::fromCents(23000 + 0 - 1000));
    QCOMPARE(f.recDinheiro, Money::fromCents(10000));
    QCOMPARE(f.recCheque, Money::fromCents(5000));
    QCOMPARE(f.recCartao, Money::fromCents(4000));
    // Deposits are taken off the credited amount yet still counted by means of payment: 60,00 from
    // the listed settlement and 50,00 from the one that was not listed.
    QCOMPARE(f.recDeposito, Money::fromCents(11000));
    QCOMPARE(f.recCarteira, Money::fromCents(2000));
    QCOMPARE(f.recOutros, Money::fromCents(3000));
    // "Totais:" holds what was not listed.
    QCOMPARE(f.linhas[2], QString(53, u' ') + "Totais:" + QString(12, u' ') + "220,00" + " " + QString(14, u' ')
                              + "0,00");
    // The six means of payment add up to 100 + 50 + 40 + 110 + 20 + 30 = 350,00. This differs from
    // the 220,00 credited because it includes deposits and takes no discount into account.
    QVERIFY(f.linhas.contains(resumo("Total Geral de Recebimentos...........: ", "350,00")));
}

void TstFechamento::descricaoDaBaixa_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("orders, a sale and a note")
        << "000001" << "Recebimento pedidos T1234 P1240, venda P000777, nota P000555 de Loja Azul";
    QTest::newRow("one order paid in full") << "000002" << "Recebimento pedido T1250";
    // With no items the text between the two fixed parts is empty, which leaves two blanks before
    // "de".
    QTest::newRow("no items") << "000003" << "Recebimento  de Loja Azul";
    // An unknown settlement is not an error: the status is ok and only the fixed beginning comes
    // back.
    QTest::newRow("no such settlement") << "000009" << "Recebimento ";
}

void TstFechamento::descricaoDaBaixa()
{
    QFETCH(QString, codigo);
    QFETCH(QString, descricao);
    TestContext t;
    insere(t, "Clientes", Row{{"Codigo", "000001"}, {"Fantasia", "Loja Azul"}});
    insere(t, "NotaBaixa", Row{{"Codigo", "000001"}, {"Cliente", "000001"}, {"Processamento", kDia}});
    // Customer 000404 is not registered, and here the whole " de ..." ending is dropped, unlike
    // the sale rows, which keep the "de ".
    insere(t, "NotaBaixa", Row{{"Codigo", "000002"}, {"Cliente", "000404"}, {"Processamento", kDia}});
    insere(t, "NotaBaixa", Row{{"Codigo", "000003"}, {"Cliente", "000001"}, {"Processamento", kDia}});
    insere(t, "Venda", Row{{"Codigo", "000701"}, {"Pedido", "1234"}});
    insere(t, "Venda", Row{{"Codigo", "000702"}, {"Pedido", "1240"}});
    insere(t, "Venda", Row{{"Codigo", "000777"}});
    insere(t, "Venda", Row{{"Codigo", "000703"}, {"Pedido", "1250"}});
    // In full: the item's amount is the amount paid with the interest, on one installment.
    insere(t, "Nota", Row{{"Codigo", "000101"}, {"CodigoVenda", "000701"}, {"ValorPago", reais(10000)},
                          {"Juros", reais(1000)}, {"QParcela", 1}});
    // The item's 30,00 differs from the 50,00 paid, so this order shows as P1240 although it has
    // one installment.
    insere(t, "Nota", Row{{"Codigo", "000102"}, {"CodigoVenda", "000702"}, {"ValorPago", reais(5000)},
                          {"QParcela", 1}});
    // The amounts agree at 80,00, but the installment count is 0, so the mark is still "P". The
    // sale has no order, which puts it under "venda" with its own code.
    insere(t, "Nota", Row{{"Codigo", "000103"}, {"CodigoVenda", "000777"}, {"ValorPago", reais(8000)},
                          {"QParcela", 0}});
    insere(t, "Nota", Row{{"Codigo", "000104"}, {"CodigoVenda", "000703"}, {"ValorPago", reais(4000)},
                          {"QParcela", 1}});
    // The four items cover the three groups of the text: two orders, hence the plural "pedidos",
    // one sale, and one note missing from Nota. Settlement 000002 has a single order and so gets
    // the singular.
    insere(t, "NotaBaixaItens", Row{{"Codigo", "000001"}, {"Nota", "000101"}, {"Valor", reais(11000)}});
    insere(t, "NotaBaixaItens", Row{{"Codigo", "000001"}, {"Nota", "000102"}, {"Valor", reais(3000)}});
    insere(t, "NotaBaixaItens", Row{{"Codigo", "000001"}, {"Nota", "000103"}, {"Valor", reais(8000)}});
    insere(t, "NotaBaixaItens", Row{{"Codigo", "000001"}, {"Nota", "000555"}, {"Valor", reais(100)}});
    insere(t, "NotaBaixaItens", Row{{"Codigo", "000002"}, {"Nota", "000104"}, {"Valor", reais(4000)}});
    auto d = historicoBaixa(t.db(), codigo);
    QVERIFY2(d.ok(), qPrintable(d.status.text()));
    QCOMPARE(d.value, descricao);
}

void TstFechamento::lancamentosDoCaixa()
{
    TestContext t;
    historico(t, "001", "Venda Avulsa", "C");
    historico(t, "002", "Despesa", "D");
    historico(t, "003", "Troco", "D");
    historico(t, "014", "Pagamento", "D");
    historico(t, "041", "Outro Excluido", "C");
    // The lower-case "c" is deliberate: the type must count as a credit whatever its case.
    historico(t, "026", "Suprimento", "c");
    historico(t, "027", "Sangria", "X");
    lancamento(t, "000001", "001", 10000);
    lancamento(t, "000002", "003", 500);   // change: never listed, a number used up
    lancamento(t, "000003", "002", 2500);
    lancamento(t, "000004", "014", 99900); // excluded: not read at all
    lancamento(t, "000005", "041", 99900);
    lancamento(t, "000007", "026", 4000);
    lancamento(t, "000008", "099", 1200);  // its description is not registered: a debit
    lancamento(t, "000009", "027", 700);   // a type other than "C" is a debit
    lancamento(t, "000010", "026", 1000, kDia.addDays(1));
    const Fechamento f = monta(t);
    // Numbers count the entries read, not the rows shown. The change entry uses up 2, so "Despesa"
    // is 3; the excluded 014 and 041 use none, so "Suprimento" follows as 4.
    QCOMPARE(corpo(f), (QStringList{linha(1, "Venda Avulsa", "100,00", ""), linha(3, "Despesa", "", "25,00"),
                                    linha(4, "Suprimento", "40,00", ""), linha(5, "", "", "12,00"),
                                    linha(6, "Sangria", "", "7,00")}));
    QCOMPARE(f.creditado, Money::fromCents(10000 + 4000));
    // Change is kept apart from the debits: 25,00 + 12,00 + 7,00 = 44,00, while its 5,00 goes to
    // troco and still leaves the drawer.
    QCOMPARE(f.debitado, Money::fromCents(2500 + 1200 + 700));
    QCOMPARE(f.troco, Money::fromCents(500));
    QCOMPARE(f.soma026, Money::fromCents(4000));
    // The drawer: no receipts nor sales, less the debits and the change, plus "026".
    QCOMPARE(f.dinheiroNoCaixa(), Money::fromCents(-2500 - 1200 - 700 - 500 + 4000));
    QCOMPARE(f.saldo(), Money::fromCents(14000 - 4400));
    QVERIFY(f.linhas.contains(resumo("Total em Dinheiro no Caixa............: ", "-9,00")));
    QVERIFY(f.linhas.contains(resumo("Total Debitado no Caixa...............: ", "44,00")));
    QVERIFY(f.linhas.contains(resumo("Saldo Atual do Dia....................: ", "96,00")));
    QCOMPARE(somaHistorico026(t.db(), kDia.addDays(1)).value, Money::fromCents(1000));
    // A day without such entries gives zero, not an empty result or an error.
    QCOMPARE(somaHistorico026(t.db(), kDia.addDays(2)).value, Money());

    // "Troco" as a credit: credited, still not listed.
    TestContext u;
    historico(u, "001", "Venda Avulsa", "C");
    historico(u, "003", "Troco", "C");
    lancamento(u, "000001", "003", 300);
    lancamento(u, "000002", "001", 1000);
    const Fechamento g = monta(u);
    QCOMPARE(corpo(g), QStringList{linha(2, "Venda Avulsa", "10,00", "")});
    QCOMPARE(g.creditado, Money::fromCents(1300));
    // Only a debit counts as change given, so the credit leaves troco at zero and the drawer
    // untouched, though the balance side gains 3,00 + 10,00 = 13,00.
    QCOMPARE(g.troco, Money());
    QCOMPARE(g.dinheiroNoCaixa(), Money());
}

// Amounts and sums wider than their 18 characters are written whole, each after
// the blank or the label before it.
void TstFechamento::valoresInteiros()
{
    TestContext t;
    historico(t, "001", "Venda Avulsa", "C");
    historico(t, "002", "Despesa", "D");
    lancamento(t, "000001", "001", 100000000000000);
    lancamento(t, "000002", "002", 30000000000000);
    const Fechamento f = monta(t);
    // The credit has 20 characters, two more than its column, and the debit exactly 18, which
    // tests both sides of the limit. Nothing may be cut, so the first row grows to 99 characters.
    const QString credito = QStringLiteral("1.000.000.000.000,00"), debito = QStringLiteral("300.000.000.000,00");
    QCOMPARE(corpo(f), (QStringList{QStringLiteral("     1 Venda Avulsa") + QString(40, u' ') + u' ' + credito
                                        + u' ' + QString(18, u' '),
                                    QStringLiteral("     2 Despesa") + QString(45, u' ') + u' ' + QString(18, u' ')
                                        + u' ' + debito}));
    // The label "Totais:" has no blank after it; the gap usually seen there is only the padding of
    // the amount, which a wide sum uses up.
    QVERIFY(f.linhas.contains(QString(53, u' ') + QStringLiteral("Totais:") + credito + u' ' + debito));
    QVERIFY(f.linhas.contains(QStringLiteral("Total Creditado no Caixa..............: ") + credito));
    QVERIFY(f.linhas.contains(resumo("Total Debitado no Caixa...............: ", debito)));
    QVERIFY(f.linhas.contains(QStringLiteral("Saldo Atual do Dia....................: 700.000.000.000,00")));
}

void TstFechamento::chequesDevolvidos()
{
    TestContext t;
    insere(t, "DevolvidoBaixa", Row{{"DataPagamento", kDia}, {"ValorLiquidar", reais(10000)},
                                    {"Dinheiro", reais(7000)}, {"ChequeP", reais(3000)}, {"Cartao", reais(100)},
                                    {"Deposito", reais(2000)}, {"Outros", reais(400)}, {"Desconto", reais(500)}});
    insere(t, "DevolvidoBaixa", Row{{"DataPagamento", kDia}, {"ValorLiquidar", reais(1000)},
                                    {"Deposito", reais(1000)}});
    insere(t, "DevolvidoBaixa", Row{{"DataPagamento", kDia.addDays(-1)}, {"ValorLiquidar", reais(1000)}});
    const Fechamento f = monta(t);
    // The amount due loses deposit and discount, as with notes: 100,00 - 20,00 - 5,00 = 75,00. The
    // second return comes to 10,00 - 10,00 = 0,00 and is not listed, but its deposit still counts
    // below, giving 30,00.
    QCOMPARE(corpo(f), QStringList{linha(1, "Recebimento de cheque devolvido", "75,00", "")});
    QCOMPARE(f.creditado, Money::fromCents(7500));
    QCOMPARE(f.recDinheiro, Money::fromCents(7000));
    QCOMPARE(f.recCheque, Money::fromCents(3000));
    QCOMPARE(f.recCartao, Money::fromCents(100));
    QCOMPARE(f.recDeposito, Money::fromCents(3000));
    QCOMPARE(f.recOutros, Money::fromCents(400));
    QCOMPARE(f.recCarteira, Money());
}

void TstFechamento::linhasPorHistorico()
{
    TestContext t;
    historico(t, "005", "Deposito Cliente", "C");
    // CodigoL4 of a receipt leads to Codigo2 here, whose Historico leads to the register for the
    // description. The receipts below break this chain at different points.
    insere(t, "LancCliente", Row{{"Codigo2", "10"}, {"Historico", "005"}});
    insere(t, "LancCliente", Row{{"Codigo2", "11"}, {"Historico", "005"}});
    insere(t, "LancCliente", Row{{"Codigo2", "12"}, {"Historico", "077"}});
    // The same history and sum from both sources: both lines stay.
    insere(t, "NotaBaixa", Row{{"Codigo", "000001"}, {"Processamento", kDia}, {"Outros", reais(3000)},
                               {"CodigoL4", "10"}});
    insere(t, "DevolvidoBaixa", Row{{"DataPagamento", kDia}, {"Outros", reais(3000)}, {"CodigoL4", "11"}});
    // A history missing from the register: an empty description.
    insere(t, "NotaBaixa", Row{{"Codigo", "000002"}, {"Processamento", kDia}, {"Outros", reais(1500)},
                               {"CodigoL4", "12"}});
    // No ledger entry that is a number: no line, but the receipt counts.
    insere(t, "NotaBaixa", Row{{"Codigo", "000003"}, {"Processamento", kDia}, {"Outros", reais(999)},
                               {"CodigoL4", "ABC"}});
    const Fechamento f = monta(t);
    // All four receipts count, including the one without a usable ledger entry: 30,00 + 30,00 +
    // 15,00 + 9,99 = 84,99.
    const int depois = f.linhas.indexOf(resumo("Total de Recebimentos em Outros.......: ", "84,99"));
    QVERIFY(depois > 0);
    const QString porHist = "  Total em ";
    // Both note settlements come before the returned cheque, although the cheque was inserted
    // between them: lines are grouped by source and not merged by history.
    QCOMPARE(f.linhas.mid(depois + 1, 3),
             (QStringList{porHist + "Deposito Cliente         : " + QString(13, u' ') + "30,00",
                          porHist + QString(25, u' ') + ": " + QString(13, u' ') + "15,00",
                          porHist + "Deposito Cliente         : " + QString(13, u' ') + "30,00"}));
    QVERIFY(f.linhas[depois + 4].startsWith("Total Geral de Recebimentos"));
    // 11 characters of lead, 25 of description, 2 for ": " and 18 of amount make 56, two fewer
    // than the other totals.
    QCOMPARE(f.linhas[depois + 1].size(), 56);
}

void TstFechamento::descricaoLonga()
{
    // A trade name long enough to carry the sale's description past 52 characters.
    TestContext t;
    const QString nome = "Comercial De Artigos Esportivos Do Vale Sul";
    insere(t, "Clientes", Row{{"Codigo", "000001"}, {"Fantasia", nome}});
    insere(t, "Venda", Row{{"Codigo", "000010"}, {"Pedido", "1234"}, {"Cliente", "000001"}, {"Data", kDia},
                           {"Total", reais(1000)}, {"Valor1", reais(1000)}, {"Dinheiro1", true}});
    const Fechamento f = monta(t);
    const QString d = "Venda à vista T1234 de " + nome;
    // One sale fills two elements of linhas, so the number of elements is not the number of
    // entries. The description has 23 + 43 = 66 characters: 52 on the first line and 14 on the
    // next, cut inside "Esportivos" because wrapping ignores word limits.
    QCOMPARE(corpo(f).size(), 2);
    QCOMPARE(corpo(f)[0].mid(7, 52), d.left(52));
    QCOMPARE(corpo(f)[1], QString(7, u' ') + d.mid(52));
}

void TstFechamento::cabecalhoDaImpressao()
{
    ImpressaoPagina p;
    // The printing moment is a day after the closed day, so mixing up the two dates would show.
    // The single-digit minutes and seconds check the zero padding.
    cabecalhoFechamento(p, "Academia Teste", "05/03/2024", QDateTime(QDate(2024, 3, 6), QTime(14, 7, 9)));
    const QStringList l = p.textos();
    QCOMPARE(l.size(), 9);
    QVERIFY(l[0].isEmpty() && l[1].isEmpty() && l[3].isEmpty());
    // Trimmed because only the name is checked here, not the blanks around it.
    QCOMPARE(l[2].trimmed(), QString("Academia Teste"));
    QCOMPARE(l[4], "Movimento de Caixa." + QString(20, u' ') + "14:07:09");
    QCOMPARE(l[5], "Do Dia 05/03/2024." + QString(31, u' ') + "Data: 06/03/2024" + QString(21, u' ') + "Folha: 1");
    QCOMPARE(l[6], QString(97, u'-'));
    QCOMPARE(l[7], "Nº DOC" + QString(19, u' ') + "Histórico" + QString(33, u' ') + "Entrada" + QString(11, u' ')
                       + "Saida");
    QCOMPARE(l[8], QString(97, u'-'));
    QCOMPARE(p.fonte().family, QString("Courier New"));
    QCOMPARE(p.fonte().size, 9.0);
    QVERIFY(!p.fonte().bold);
    // The page break mark keeps the 97-character width: 94 dashes and 3 arrows.
    QCOMPARE(marcaQuebraFechamento(), QString(94, u'-') + ">>>");
}

void TstFechamento::observacaoDoDia()
{
    TestContext t;
    // The caixa:: prefix is required: inside this class the plain name finds the test slot of the
    // same name first. A day without a note reads as an empty text.
    QCOMPARE(caixa::observacaoDoDia(t.db(), kDia).value, QString());
    QVERIFY(gravaObservacao(t.db(), kDia, "Caixa conferido").ok());
    QVERIFY(gravaObservacao(t.db(), kDia.addDays(1), "Outro dia").ok());
    // Saving again for the same day replaces the note instead of adding a row, so the count below
    // is 2 after three writes. The line break must come back unchanged as "\r\n".
    QVERIFY(gravaObservacao(t.db(), kDia, "Caixa conferido\r\ncom sobra").ok());
    QCOMPARE(caixa::observacaoDoDia(t.db(), kDia).value, QString("Caixa conferido\r\ncom sobra"));
    QCOMPARE(caixa::observacaoDoDia(t.db(), kDia.addDays(1)).value, QString("Outro dia"));
    QCOMPARE(t.db().table("FechamentoCaixa").count().value, 2);
}

// Supplies main and runs the slots. The .moc include after it is needed because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TstFechamento)
#include "tst_fechamento.moc"
