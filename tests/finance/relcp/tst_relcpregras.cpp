// The payables reports without a screen: the pre-checks (state, date column, the
// company or supplier), the requests each form hands to the viewer on both outputs,
// the report forms' own date check, and the eleven designs run on the real engine
// with their rows and totals, the sub-account rule, and the most-paid suppliers
// ranked, limited and read for two periods at once.
#include "RelCPFixture.h"
#include "core/Inicializacao.h"
#include "finance/relcp/RelCPRegras.h"
#include "platform/report/ReportEngine.h"
#include "ui/patterns/FormularioRelatorio.h"
#include <QRegularExpression>

using namespace kelmo;
using namespace kelmo::relcp;
using namespace kelmo::report;
using namespace kelmo::test;

namespace {

// Both ends belong to the period: title 00008, paid on 31/03, counts for March.
const QDate Mar1(2024, 3, 1), Mar31(2024, 3, 31);

// Keeps the order of the request, so comparing the result checks the order of the formulas as well
// as their text.
QStringList textos(const PedidoRelatorio &p)
{
    QStringList out;
    for (const NamedValue &f : p.formulas)
        out << formulaText(f);
    return out;
}

// After a failed run ok is false and both lists are empty, so ok has to be checked before an empty
// titulos can be read as a report without rows.
struct Execucao {
    QStringList linhas;
    QStringList titulos; // the detail lines' title numbers, in order
    bool ok = false;
};

// Runs a design on the engine without going through pedidoCP, so the designs are tested apart from
// the requests the forms build. A null selection adds no filter.
Execucao roda(TestContext &t, const QString &arquivo, QDate a, QDate b, const ExprPtr &selecao = nullptr,
              const QList<NamedValue> &extra = {})
{
    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + arquivo;
    r.selection = selecao;
    // Every run gets the two dates; extra adds what a single design needs, such as Contabil.
    QList<NamedValue> f{formulaData("DataInicial", a), formulaData("DataFinal", b)};
    f << extra;
    for (const NamedValue &v : f)
        r.formulas << FormulaInput{formulaText(v), v};
    // This formula is passed as text alone, while the ones above carry a typed value beside their
    // text.
    r.formulas << FormulaInput{"Titulo = 'Academia'", std::nullopt};
    ReportResult res = runReport(t.ctx, r);
    Execucao e;
    e.ok = res.ok();
    if (!res.ok()) {
        qWarning("%s: %s", qPrintable(arquivo), qPrintable(res.errorText));
        return e;
    }
    e.linhas = res.document->allTextLines();
    // A detail line starts like 00001 NF00001 and yields 00001; headings and totals do not fit the
    // pattern and drop out.
    static const QRegularExpression re(QStringLiteral("^(\\d{5}) NF"));
    // as_const keeps the range loop from detaching, and so copying, the shared Qt list.
    for (const QString &l : std::as_const(e.linhas))
        if (auto m = re.match(l); m.hasMatch())
            e.titulos << m.captured(1);
    return e;
}

// Matches any part of a line, so the expected text may leave out what the design prints before or
// after it.
bool temLinha(const QStringList &linhas, const QString &texto)
{
    for (const QString &l : linhas)
        if (l.contains(texto))
            return true;
    return false;
}

} // namespace

// Each test that needs data fills its own context with cenarioCP, so the tests share no rows and
// can run alone.
class TstRelCPRegras : public QObject {
    Q_OBJECT
private slots:
    void preChecagem_data();
    void preChecagem();
    void pedidos_data();
    void pedidos();
    void selecoes();
    void dataLocal_data();
    void dataLocal();
    void desenhos_data();
    void desenhos();
    void totais();
    void subcontas_data();
    void subcontas();
    void maisPagos();
    void cpcNaoMuda();
};

void TstRelCPRegras::preChecagem_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    // Holds a company code for EA and EB and a supplier code for FA and FB.
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("existe");
    // Open titles by due date; a partly paid one counts.
    QTest::newRow("EA marco") << "RelCPEA" << Mar1 << Mar31 << "" << true;
    // Only 00002 is due on 20/03. It has 150 of 200 paid, yet it is still open and belongs to
    // company 001.
    QTest::newRow("EA parcial") << "RelCPEA" << QDate(2024, 3, 20) << QDate(2024, 3, 20) << "001" << true;
    // The one title due that day, 00005, belongs to company 002.
    QTest::newRow("EA outra empresa") << "RelCPEA" << QDate(2024, 3, 25) << QDate(2024, 3, 25) << "001" << false;
    // Titles 00003 and 00007 are due in February, but both are fully paid.
    QTest::newRow("EA so pagos") << "RelCPEA" << QDate(2024, 2, 1) << QDate(2024, 2, 29) << "" << false;
    // Paid titles by the last payment: a partly paid one does not count.
    QTest::newRow("EB parcial") << "RelCPEB" << QDate(2024, 3, 15) << QDate(2024, 3, 15) << "" << false;
    // Title 00003 was due on 28/02 and paid on 10/03, the last day asked for: the payment date
    // decides and the end day counts.
    QTest::newRow("EB vence fora, paga dentro") << "RelCPEB" << Mar1 << QDate(2024, 3, 10) << "002" << true;
    // Title 00006 is due on 31/01 but was paid on 05/04, so January has no payment.
    QTest::newRow("EB pago depois") << "RelCPEB" << QDate(2024, 1, 1) << QDate(2024, 1, 31) << "" << false;
    // Starting on 13/03 leaves out 00004, paid the day before. The payment of 00002 on 15/03 is
    // partial, and 00008 belongs to company 002.
    QTest::newRow("EB empresa 001") << "RelCPEB" << QDate(2024, 3, 13) << Mar31 << "001" << false;
    QTest::newRow("EB empresa 002") << "RelCPEB" << QDate(2024, 3, 13) << Mar31 << "002" << true;
    QTest::newRow("FA fornecedor") << "RelCPFA" << Mar1 << Mar31 << "00020" << true;
    // Supplier 00007 has a title due on 30/03, but 00008 is already paid; the open title of that
    // week belongs to 00020.
    QTest::newRow("FA outro fornecedor") << "RelCPFA" << QDate(2024, 3, 25) << Mar31 << "00007" << false;
    QTest::newRow("FB parcial") << "RelCPFB" << QDate(2024, 3, 15) << QDate(2024, 3, 15) << "00012" << false;
    QTest::newRow("FB pago") << "RelCPFB" << Mar1 << Mar31 << "00012" << true;
    // By entry date: only titles still open.
    QTest::newRow("PA abertos") << "RelCPPA" << QDate(2024, 3, 5) << QDate(2024, 3, 5) << "" << true;
    // Both titles entered in February, 00003 and 00007, have been paid since.
    QTest::newRow("PA so pagos") << "RelCPPA" << QDate(2024, 2, 1) << QDate(2024, 2, 29) << "" << false;
    QTest::newRow("PB parcial") << "RelCPPB" << QDate(2024, 3, 15) << QDate(2024, 3, 15) << "" << false;
    QTest::newRow("PB pago") << "RelCPPB" << QDate(2024, 3, 12) << QDate(2024, 3, 12) << "" << true;
    // Title 00004 is due on 15/04 but was paid in March, so nothing open falls due in April.
    QTest::newRow("VA") << "RelCPVA" << QDate(2024, 4, 1) << QDate(2024, 4, 30) << "" << false;
    QTest::newRow("FmP") << "RelCPFmP" << QDate(2024, 2, 20) << QDate(2024, 2, 20) << "" << true;
    QTest::newRow("FmP parcial") << "RelCPFmP" << QDate(2024, 3, 15) << QDate(2024, 3, 15) << "" << false;
}

void TstRelCPRegras::preChecagem()
{
    QFETCH(QString, form);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    QFETCH(QString, codigo);
    QFETCH(bool, existe);
    TestContext t;
    cenarioCP(t);
    const RelatorioCP *r = relatorioCP(form);
    QVERIFY(r);
    const DbResult<bool> e = existemTitulos(t.db(), *r, de, ate, codigo);
    // A failed query and a period without titles are different results: the first shows in ok, the
    // second in value.
    QVERIFY(e.ok());
    QCOMPARE(e.value, existe);
}

void TstRelCPRegras::pedidos_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("tela");
    QTest::addColumn<bool>("selecionado");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("formulas");
    // Kept apart from the selection text, because a request can send an empty selection, as EA
    // does for all companies, or send none at all, as PA does.
    QTest::addColumn<bool>("enviaSelecao");
    QTest::addColumn<QString>("selecao");
    const QStringList periodo{"DataInicial = Date(2024, 03, 01)", "DataFinal = Date(2024, 03, 31)"};
    // The account reports PCA and PCB leave this period out of their titles.
    const QString de = " De 01/03/2024 a 31/03/2024.";
    QTest::newRow("EA todas") << "RelCPEA" << true << false << "Relatório de Contas a Pagar por Empresa." + de
                              << "RelCPEA.rpt" << periodo << true << "";
    QTest::newRow("EA uma") << "RelCPEA" << false << true << "Relatório de Contas a Pagar por Empresa." + de
                            << "RelCPEA.rpt" << periodo << true << "{ContaPagar.Empresa} = '002'";
    QTest::newRow("EB uma") << "RelCPEB" << true << true << "Relatório de Contas Pagas por Empresa." + de
                            << "RelCPEB.rpt" << periodo << true << "{ContaPagar.Empresa} = '002'";
    QTest::newRow("FA um") << "RelCPFA" << true << true << "Relatório de Contas a Pagar por Fornecedor." + de
                           << "RelCPFA.rpt" << periodo << true << "{ContaPagar.Fornecedor} = '00007'";
    QTest::newRow("FB todos") << "RelCPFB" << false << false << "Relatório de Contas Pagas por Fornecedor." + de
                              << "RelCPFB.rpt" << periodo << true << "";
    QTest::newRow("PA") << "RelCPPA" << true << false << "Relatório de Contas a Pagar por Processamento." + de
                        << "RelCPPA.rpt" << periodo << false << "";
    QTest::newRow("PB") << "RelCPPB" << false << false << "Relatório de Contas Pagas por Pagamento." + de
                        << "RelCPPB.rpt" << periodo << false << "";
    QTest::newRow("VA") << "RelCPVA" << true << false << "Relatório de Contas a Pagar por Vencimento." + de
                        << "RelCPVA.rpt" << periodo << false << "";
    // On the printer the account goes out as a selection: the number itself, or a number whose
    // first four characters are 1.1. with its dot.
    QTest::newRow("PCA impressora") << "RelCPPCA" << false << true
                                    << "Relatório de Contas a Pagar por Conta Orçamentária." << "RelCPPCA.rpt"
                                    << periodo << true
                                    << "{PlanoConta.Contabil} = '1.1' Or {PlanoConta.Contabil}[1 to 4] = '1.1.'";
    QTest::newRow("PCA impressora todas") << "RelCPPCA" << false << false
                                          << "Relatório de Contas a Pagar por Conta Orçamentária." << "RelCPPCA.rpt"
                                          << periodo << true << "";
    // On screen PCA uses another design, RelCPPCAd.rpt, and the account travels as the formula
    // Contabil with no selection. PCB passes it the same way but keeps one design for both
    // outputs.
    QTest::newRow("PCA tela") << "RelCPPCA" << true << true << "Relatório de Contas a Pagar por Conta Orçamentária."
                              << "RelCPPCAd.rpt" << (periodo + QStringList{"Contabil = '1.1'"}) << false << "";
    // With no account chosen, the screen request still sends the formula, with the word all in it.
    QTest::newRow("PCB tela todas") << "RelCPPCB" << true << false
                                    << "Relatório de Contas Pagas por Conta Orçamentária." << "RelCPPCB.rpt"
                                    << (periodo + QStringList{"Contabil = 'all'"}) << false << "";
    QTest::newRow("PCB impressora") << "RelCPPCB" << false << true
                                    << "Relatório de Contas Pagas por Conta Orçamentária." << "RelCPPCB.rpt"
                                    << periodo << true
                                    << "{PlanoConta.Contabil} = '1.1' Or {PlanoConta.Contabil}[1 to 4] = '1.1.'";
    // Without a quantity no selection is sent. The design is named RCPFmP.rpt, unlike the form
    // name RelCPFmP.
    QTest::newRow("FmP sem quantidade")
        << "RelCPFmP" << true << false << "Relatório de Contas Pagas, Fornecedores que mais pagamos." + de
        << "RCPFmP.rpt" << periodo << false << "";
    QTest::newRow("FmP 007") << "RelCPFmP" << false << true
                             << "Relatório de Contas Pagas, Fornecedores que mais pagamos." + de << "RCPFmP.rpt"
                             << periodo << true << "Registros <= 007";
}

void TstRelCPRegras::pedidos()
{
    QFETCH(QString, form);
    QFETCH(bool, tela);
    QFETCH(bool, selecionado);
    QFETCH(QString, titulo);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, formulas);
    QFETCH(bool, enviaSelecao);
    QFETCH(QString, selecao);
    const RelatorioCP *r = relatorioCP(form);
    QVERIFY(r);
    Escolha e;
    e.selecionado = selecionado;
    // Code and account are filled in even when nothing is selected. The row for all companies thus
    // carries 002 and must still produce an empty selection, which shows that the selected flag
    // decides.
    e.codigo = r->filtro == Filtro::Fornecedor ? "00007" : "002";
    e.contabil = "1.1";
    e.quantidade = selecionado ? "007" : "";
    // The period is handed over twice, as dates and as text.
    const PedidoRelatorio p = pedidoCP(*r, tela ? Saida::Tela : Saida::Impressora, Mar1, Mar31, "01/03/2024",
                                       "31/03/2024", e);
    QCOMPARE(p.titulo, titulo);
    QCOMPARE(p.arquivo, arquivo);
    QCOMPARE(textos(p), formulas);
    // Typed values: the dates as dates.
    QCOMPARE(p.formulas[0].value.kind(), Value::Kind::Date);
    QCOMPARE(p.temSelecao(), enviaSelecao);
    // A request for everything counts as having a selection although its expression is null, so
    // the pointer is tested before toText is called.
    QCOMPARE(p.selecao ? toText(p.selecao) : QString(), selecao);
}

void TstRelCPRegras::selecoes()
{
    // The account rule holds the account and its sub-accounts, bound; an account
    // without a number gives the empty text.
    QCOMPARE(toText(selecaoContabil("1.02")), QString("{PlanoConta.Contabil} = '1.02' Or {PlanoConta.Contabil}[1 to 5] = '1.02.'"));
    // The slice is one character longer than the number: 1.02 has four, so five are compared with
    // 1.02. and its dot. For an empty number that leaves one character and a lone dot.
    QCOMPARE(toText(selecaoContabil("")), QString("{PlanoConta.Contabil} = '' Or {PlanoConta.Contabil}[1 to 1] = '.'"));
    // The quantity as typed, leading zeros kept in the text, the number bound.
    const ExprPtr q = selecaoRegistros("007");
    QCOMPARE(toText(q), QString("Registros <= 007"));
    // The right-hand side of the comparison is the number 7, while the text above still reads 007.
    QCOMPARE(q->args[1]->value.toInt(), qint64(7));
    // A quote in a code stays a value.
    const PedidoRelatorio p = pedidoCP(*relatorioCP("RelCPEA"), Saida::Tela, Mar1, Mar31, "", "",
                                       Escolha{true, "0'1", {}, {}});
    // The quote arrives single and unescaped, because the code is held as a value in the
    // expression and not pasted into its text.
    QCOMPARE(p.selecao->args[1]->value.toText(), QString("0'1"));
}

void TstRelCPRegras::dataLocal_data()
{
    QTest::addColumn<QString>("texto");
    // The text expected after the check; an empty one marks a date that must be refused.
    QTest::addColumn<QString>("fica");
    QTest::newRow("dois digitos") << "05/03/24__" << "05/03/2024";
    QTest::newRow("inteira") << "05/03/2024" << "05/03/2024";
    // A missing year is refused by this check, whereas the cheque period form fills in the current
    // one.
    QTest::newRow("sem ano") << "05/03/____" << "";
    QTest::newRow("so o dia") << "05/__/____" << "";
    QTest::newRow("31 de fevereiro") << "31/02/2024" << "";
    // 2024 is a leap year, so this day exists, unlike the 31st in the row above.
    QTest::newRow("29 de fevereiro") << "29/02/2024" << "29/02/2024";
    // A year has to have two or four digits; three are not completed.
    QTest::newRow("ano pela metade") << "05/03/202_" << "";
}

void TstRelCPRegras::dataLocal()
{
    QFETCH(QString, texto);
    QFETCH(QString, fica);
    // The check rewrites its argument in place, as from 05/03/24__ to 05/03/2024, so it gets a
    // copy that can be changed.
    QString t = texto;
    QCOMPARE(verificaDataLocal(t), !fica.isEmpty());
    if (!fica.isEmpty())
        QCOMPARE(t, fica);
}

void TstRelCPRegras::desenhos_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("selecao");
    QTest::addColumn<QString>("contabil");
    // The expected order matters as much as the numbers, since the lists are compared element by
    // element.
    QTest::addColumn<QStringList>("titulos");
    // Grouped by company: 00001 and 00002 of 001 come before 00005 of 002.
    QTest::newRow("EA") << "RelCPEA.rpt" << "" << "" << QStringList{"00001", "00002", "00005"};
    QTest::newRow("EA 002") << "RelCPEA.rpt" << "{ContaPagar.Empresa} = '002'" << "" << QStringList{"00005"};
    // Company 001 has 00004, then 002 has 00003 and 00008. Title 00002 is only partly paid, and
    // 00006 and 00007 were paid outside March.
    QTest::newRow("EB") << "RelCPEB.rpt" << "" << "" << QStringList{"00004", "00003", "00008"};
    QTest::newRow("EB 001") << "RelCPEB.rpt" << "{ContaPagar.Empresa} = '001'" << "" << QStringList{"00004"};
    // By the supplier's trade name: LOJA DOZE, PESOS, then the one without.
    QTest::newRow("FA") << "RelCPFA.rpt" << "" << "" << QStringList{"00005", "00002", "00001"};
    QTest::newRow("FA 00007") << "RelCPFA.rpt" << "{ContaPagar.Fornecedor} = '00007'" << "" << QStringList{"00001"};
    // LOJA DOZE with 00004 comes before PESOS with 00003 and 00008.
    QTest::newRow("FB") << "RelCPFB.rpt" << "" << "" << QStringList{"00004", "00003", "00008"};
    QTest::newRow("PA") << "RelCPPA.rpt" << "" << "" << QStringList{"00001", "00002", "00005"};
    // Follows the payment dates 10/03, 12/03 and 31/03, not the title numbers.
    QTest::newRow("PB") << "RelCPPB.rpt" << "" << "" << QStringList{"00003", "00004", "00008"};
    QTest::newRow("VA") << "RelCPVA.rpt" << "" << "" << QStringList{"00001", "00002", "00005"};
    // Follows the account numbers 1, 1.1 and 1.1.01.
    QTest::newRow("PCA") << "RelCPPCA.rpt" << "" << "" << QStringList{"00005", "00001", "00002"};
    QTest::newRow("PCAd all") << "RelCPPCAd.rpt" << "" << "all" << QStringList{"00005", "00001", "00002"};
    // Account numbers sort as text: 1.1.01, then 1.10, then 1.2.
    QTest::newRow("PCB") << "RelCPPCB.rpt" << "" << "" << QStringList{"00008", "00003", "00004"};
}

void TstRelCPRegras::desenhos()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, selecao);
    QFETCH(QString, contabil);
    QFETCH(QStringList, titulos);
    TestContext t;
    cenarioCP(t);
    QList<NamedValue> extra;
    // The formula is passed only in rows that name an account, which here is the PCAd row.
    if (!contabil.isEmpty())
        extra << NamedValue{"Contabil", Value(contabil)};
    // The selection is written as text in the rows and parsed into the expression that the engine
    // takes.
    const Execucao e = roda(t, arquivo, Mar1, Mar31, parseSelection(selecao), extra);
    QVERIFY(e.ok);
    QCOMPARE(e.titulos, titulos);
    QVERIFY(temLinha(e.linhas, "Período: 01/03/2024 a 31/03/2024"));
    QVERIFY(temLinha(e.linhas, "Academia"));
}

void TstRelCPRegras::totais()
{
    TestContext t;
    cenarioCP(t);
    // Open by company: 001 holds 00001 (100, open 100) and 00002 (200, open 50).
    Execucao e = roda(t, "RelCPEA.rpt", Mar1, Mar31);
    QVERIFY(e.ok);
    QVERIFY(temLinha(e.linhas, "Empresa: 001 - MATRIZ"));
    // The line holds the count, the sum of the values and the sum still open: 100 + 200 = 300 and
    // 100 + 50 = 150.
    QVERIFY(temLinha(e.linhas, "Títulos desta empresa: 2 300,00 150,00"));
    // Company 002 adds 00005 with 50 in both sums, which gives 350 and 200.
    QVERIFY(temLinha(e.linhas, "Total de títulos: 3 350,00 200,00"));
    // Paid by supplier: 00007 paid 300 + 250.
    e = roda(t, "RelCPFB.rpt", Mar1, Mar31);
    // This run and the later ones are not checked for ok: after a failure there are no lines, so
    // the search for a line fails the test anyway.
    QVERIFY(temLinha(e.linhas, "Fornecedor: 00007 - PESOS"));
    QVERIFY(temLinha(e.linhas, "Títulos deste fornecedor: 2 550,00 550,00"));
    // The 400 of supplier 00012 joins the 550 of 00007. Value and paid amount agree because these
    // titles are fully paid.
    QVERIFY(temLinha(e.linhas, "Total de títulos: 3 950,00 950,00"));
    // A supplier without a trade name is listed with an empty name.
    e = roda(t, "RelCPFA.rpt", Mar1, Mar31);
    QVERIFY(temLinha(e.linhas, "Fornecedor: 00020 -"));
    // By account, the account's number and name heading each part.
    e = roda(t, "RelCPPCB.rpt", Mar1, Mar31);
    QVERIFY(temLinha(e.linhas, "Conta: 1.1.01 - SALARIOS"));
    // The same three paid titles are grouped differently here, so the total must equal the one by
    // supplier.
    QVERIFY(temLinha(e.linhas, "Total de títulos: 3 950,00 950,00"));
}

void TstRelCPRegras::subcontas_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("contabil");
    QTest::addColumn<bool>("tela");
    QTest::addColumn<QStringList>("titulos");
    // 1.1 takes 1.1 and 1.1.01, never 1.10 nor 1.
    QTest::newRow("PCA 1.1 impressora") << "RelCPPCA.rpt" << "1.1" << false << QStringList{"00001", "00002"};
    QTest::newRow("PCAd 1.1 tela") << "RelCPPCAd.rpt" << "1.1" << true << QStringList{"00001", "00002"};
    QTest::newRow("PCB 1.1 impressora") << "RelCPPCB.rpt" << "1.1" << false << QStringList{"00008"};
    QTest::newRow("PCB 1.1 tela") << "RelCPPCB.rpt" << "1.1" << true << QStringList{"00008"};
    // Account 1 takes in the whole tree, including 1.1.01, two levels down.
    QTest::newRow("PCB 1 tela") << "RelCPPCB.rpt" << "1" << true << QStringList{"00008", "00003", "00004"};
    // The reverse of the 1.1 case: 1.10 finds its own title and nothing filed under 1.1.
    QTest::newRow("PCB 1.10 impressora") << "RelCPPCB.rpt" << "1.10" << false << QStringList{"00003"};
    // The run has to succeed and list nothing; an empty number must not be taken to mean all
    // accounts.
    QTest::newRow("PCB sem numero") << "RelCPPCB.rpt" << "" << true << QStringList{};
}

void TstRelCPRegras::subcontas()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, contabil);
    QFETCH(bool, tela);
    QFETCH(QStringList, titulos);
    TestContext t;
    cenarioCP(t);
    // The account reaches the design as a formula for the screen and as a selection for the
    // printer; for 1.1 in PCB both ways must list the same title.
    const Execucao e = tela ? roda(t, arquivo, Mar1, Mar31, nullptr, {NamedValue{"Contabil", Value(contabil)}})
                            : roda(t, arquivo, Mar1, Mar31, selecaoContabil(contabil));
    QVERIFY(e.ok);
    QCOMPARE(e.titulos, titulos);
}

void TstRelCPRegras::maisPagos()
{
    TestContext t;
    cenarioCP(t);
    // Picks out rank, supplier code, number of titles and amount, and skips the name between them.
    // A match is joined as 1:00007:2:550,00.
    static const QRegularExpression re(QStringLiteral("^(\\d+) (\\d{5}) .* (\\d+) ([\\d.,]+)$"));
    const auto lista = [&](QDate a, QDate b, const QString &qtd) {
        ReportRequest r;
        r.fileName = BuscaDiretorioBanco(t.ctx) + "RCPFmP.rpt";
        // The formula text is left empty here, so the period can reach the report only through the
        // typed dates.
        r.formulas << FormulaInput{"", formulaData("DataInicial", a)} << FormulaInput{"", formulaData("DataFinal", b)};
        if (!qtd.isEmpty())
            r.selection = selecaoRegistros(qtd);
        ReportResult res = runReport(t.ctx, r);
        QStringList out;
        if (!res.ok()) {
            qWarning("%s", qPrintable(res.errorText));
            // No expected list holds this marker, so a failed run cannot pass for a report without
            // suppliers.
            return QStringList{"<falhou>"};
        }
        for (const QString &l : res.document->allTextLines())
            if (auto m = re.match(l); m.hasMatch())
                out << m.captured(1) + ":" + m.captured(2) + ":" + m.captured(3) + ":" + m.captured(4);
        return out;
    };
    // March: 00007 paid 300 + 250, 00012 paid 400; the partly paid title does not count.
    QCOMPARE(lista(Mar1, Mar31, ""), (QStringList{"1:00007:2:550,00", "2:00012:1:400,00"}));
    QCOMPARE(lista(Mar1, Mar31, "1"), (QStringList{"1:00007:2:550,00"}));
    // The limit is read as the number 7, more than the two suppliers of March, so both remain.
    QCOMPARE(lista(Mar1, Mar31, "007"), (QStringList{"1:00007:2:550,00", "2:00012:1:400,00"}));
    // Two runs of different periods, one after the other on the same database: each
    // reads its own period, bound, and the saved query is never rewritten.
    QCOMPARE(lista(QDate(2024, 2, 1), QDate(2024, 2, 29), ""), (QStringList{"1:00020:1:500,00"}));
    // Ending on 12/03 leaves out the 250 paid on 31/03, so 00007 drops to 300 and the ranking
    // turns round.
    QCOMPARE(lista(Mar1, QDate(2024, 3, 12), ""), (QStringList{"1:00012:1:400,00", "2:00007:1:300,00"}));
    // Over the whole year 00007 reaches 300 + 250 + 80 = 630 and 00020 has 500. Supplier 00012
    // with 400 would be third and is cut off by the limit of 2.
    QCOMPARE(lista(QDate(2024, 1, 1), QDate(2024, 12, 31), "2"),
             (QStringList{"1:00007:3:630,00", "2:00020:1:500,00"}));
}

void TstRelCPRegras::cpcNaoMuda()
{
    TestContext t;
    cenarioCP(t);
    // The view: every fully paid installment, the amount exact.
    auto r = t.db().select("SELECT Fornecedor, Valor, DataPagamento FROM CPC ORDER BY DataPagamento", {},
                           {{"valor", ColType::Money}, {"datapagamento", ColType::Date}});
    QVERIFY(r.ok());
    // The five are 00003, 00004, 00006, 00007 and 00008; the partly paid 00002 must not appear.
    QCOMPARE(r.value.size(), 5);
    // The oldest payment comes first: title 00007, paid on 20/02/2024.
    QCOMPARE(r.value[0].text("Fornecedor"), QString("00020"));
    QCOMPARE(r.value[0].value("Valor").toMoney(), Money::fromUnits(500));
    QCOMPARE(r.value[0].value("DataPagamento").toDate(), QDate(2024, 2, 20));
    // The database's schema version is the one that made it.
    auto v = t.db().selectOne("SELECT Versao FROM VersaoEsquema", {}, {{"versao", ColType::Long}});
    // The first test catches a failed query, the second a table without a row; both must hold
    // before the value is read.
    QVERIFY(v.ok() && v.value);
    // Only a lower bound, so a later schema version passes too.
    QVERIFY(v.value->integer("Versao") >= 6);
}

QTEST_MAIN(TstRelCPRegras)
#include "tst_relcpregras.moc"
