// The company trial balance: what the form hands to the report viewer (title, file,
// formulas, indexed parameters, company, kind), the design's lines on a small ledger
// in both kinds, and the form's fields (company box, dates, calendar, clear, close).
#include "support/FormDriver.h"
#include "core/Inicializacao.h"
#include "finance/balanco/BalancoRegras.h"
#include "finance/balanco/RelBalanco.h"
#include "platform/report/ReportEngine.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/VisRelatorio.h"
#include "ui/patterns/VisaoPagina.h"
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::balanco;
using namespace kelmo::report;
using namespace kelmo::test;

namespace {

// `tipo` decides which column an entry's amount takes: in the expected lines a "C" history fills
// the credit column and a "D" history the debit one, while the "X" and the small "d" of dados()
// leave the entry printed without an amount. Entry 000014 of dados() departs from this.
void historico(TestContext &t, const char *codigo, const char *descricao, const char *tipo)
{
    QVERIFY(t.db().table("Historico").insert(Row{{"codigo", codigo}, {"descricao", descricao}, {"tipo", tipo}}).ok());
}

// `pai` holds the parent's `codigo`, empty for a top account, while `contabil` is the number
// printed on the line. The two are independent: "0008" has the parent "0002" and prints as
// "1.1.1". Where `contabil` is empty the line shows the code instead, as in "0007 - Avulsa".
void conta(TestContext &t, const char *codigo, const char *descricao, const char *pai, qint64 nivel,
           const char *contabil)
{
    QVERIFY(t.db().table("PlanoConta").insert(Row{{"Codigo", codigo}, {"Descricao", descricao}, {"Pai", pai},
                                                   {"Tipo", "C"}, {"Nivel", nivel}, {"Contabil", contabil}}).ok());
}

// `nome` is what the report's heading prints and `abreviacao` what the form puts in
// LblDescEmpresa. Keep the two texts different, or a test could not tell which column was read.
void empresa(TestContext &t, const char *codigo, const char *nome, const char *abreviacao)
{
    QVERIFY(t.db().table("Empresa").insert(Row{{"Codigo", codigo}, {"Empresa", nome}, {"abreviacao", abreviacao}}).ok());
}

// `controle`: nullptr leaves it absent (NULL).
void lancamento(TestContext &t, const char *empresa, const char *grupo, const char *descgrupo, const char *hist,
                const char *deschist, const char *documento, QDate data, qint64 reais, const char *controle = nullptr)
{
    // The date goes into both `data` and `processamento`, so an entry falls inside or outside a
    // period by either column. `reais` counts whole units: 100 is printed as 100,00.
    Row r{{"banco", "001"},        {"agencia", "1234"},         {"conta", "55501"},  {"historico", hist},
          {"deschistorico", deschist}, {"documento", documento}, {"data", data},     {"processamento", data},
          {"valor", Money::fromUnits(reais)}, {"empresa", empresa},  {"grupo", grupo}, {"descgrupo", descgrupo},
          {"conciliacao", "N"}};
    // Three states matter here: NULL when the pointer is null, an empty text, and a filled one.
    // dados() stores one entry with "" (000011) and one with "00042" (000014), and leaves the
    // others NULL.
    if (controle)
        r.set("controle", Value(QString::fromLatin1(controle)));
    QVERIFY(t.db().table("LancContaCorrente").insert(r).ok());
}

// The chart: 1 Receitas > 1.1 Mensalidades > 1.1.1 Matrículas, 1.2 Vendas; 12 Outros
// (no child of 1); 2 Despesas > 2.1 Aluguel, 2.2 Energia (no entries); 0007 without
// a number. Histories: 001 credit, 002 debit, 003 of type "X" and 004 of type "d"
// (neither). Company 001 in March 2024, one entry per line below; also entries of
// February and April, one on each end of the period, and one of company 002.
void dados(TestContext &t)
{
    // The expected lines of relatorio_data() are worked out by hand from these rows, so a changed
    // amount, date or account here has to be carried into every total above it there. The form
    // tests also rely on companies 001 and 002 being registered and on 007 and 009 not being so.
    historico(t, "001", "Receita", "C");
    historico(t, "002", "Despesa", "D");
    historico(t, "003", "Transferência", "X");
    historico(t, "004", "Ajuste", "d");
    conta(t, "0001", "Receitas", "", 1, "1");
    conta(t, "0002", "Mensalidades", "0001", 2, "1.1");
    conta(t, "0008", "Matrículas", "0002", 3, "1.1.1");
    conta(t, "0003", "Vendas", "0001", 2, "1.2");
    // The number "12" starts with the same character as "1" but has no parent. Its 1,00 must stay
    // out of the 180,00 of Receitas, which it would join if descendants were found by a bare text
    // prefix.
    conta(t, "0009", "Outros", "", 1, "12");
    conta(t, "0004", "Despesas", "", 1, "2");
    conta(t, "0005", "Aluguel", "0004", 2, "2.1");
    // No entry is posted to this account or below it, so it must not show up in any expected list,
    // not even with zeros.
    conta(t, "0006", "Energia", "0004", 2, "2.2");
    conta(t, "0007", "Avulsa", "", 1, "");
    empresa(t, "001", "Academia Corpo Livre Ltda", "Corpo Livre");
    empresa(t, "002", "Academia Filial Ltda", "Filial");
    const QDate mar(2024, 3, 1);
    lancamento(t, "001", "0008", "Matrículas", "001", "Receita", "000010", mar.addDays(4), 100);
    lancamento(t, "001", "0002", "Mensalidades", "001", "Receita", "000011", mar.addDays(9), 50, "");
    lancamento(t, "001", "0003", "Vendas", "001", "Receita", "000012", mar, 30);
    lancamento(t, "001", "0005", "Aluguel", "002", "Despesa", "000013", mar.addDays(14), 40);
    // The history is of type "C", yet the expected line puts these 25,00 under debit. This is the
    // entry with a filled control number; 000011, whose control is an empty text, stays under
    // credit.
    lancamento(t, "001", "0005", "Aluguel", "001", "Pagamento", "000014", mar.addDays(15), 25, "00042");
    lancamento(t, "001", "0005", "Aluguel", "003", "Transferência", "000015", mar.addDays(16), 7);
    lancamento(t, "001", "0004", "Despesas", "004", "Ajuste", "000016", mar.addDays(17), 3);
    lancamento(t, "001", "0007", "Avulsa", "002", "Despesa", "000017", mar.addDays(19), 12);
    // An account no longer in the chart, stored with a description too long for
    // the line: its text keeps 60 characters, clear of the amounts.
    lancamento(t, "001", "0099", "Conta Antiga de Receitas Diversas da Academia Corpo Livre", "001", "Receita",
               "000018", mar.addDays(20), 9);
    lancamento(t, "001", "0009", "Outros", "001", "Receita", "000019", mar.addDays(21), 1);
    // Dated on the last day of March, as 000012 is on the first, so both ends of the period are
    // shown to be included. It is also a debit in a revenue account, which gives Vendas and
    // Receitas an amount in each column.
    lancamento(t, "001", "0003", "Vendas", "002", "Despesa", "000020", QDate(2024, 3, 31), 2);
    // One day before the period, and the next entry one day after it. The amounts 999 and 888 are
    // large beside the rest, so either one leaking in would be plain in Mensalidades, Receitas and
    // the grand total.
    lancamento(t, "001", "0002", "Mensalidades", "001", "Receita", "000021", QDate(2024, 2, 29), 999);
    lancamento(t, "001", "0002", "Mensalidades", "001", "Receita", "000022", QDate(2024, 4, 1), 888);
    lancamento(t, "002", "0002", "Mensalidades", "001", "Receita", "000023", mar.addDays(9), 500);
}

// A page's lines with each amount marked by its column: "D:" debit, "C:" credit.
QStringList linhasMarcadas(const Document &doc)
{
    // Amounts are recognised by where they end, not by their text: the debit column ends at x =
    // 8880 and the credit column at x = 10800. If the design's columns move, these two sums must
    // follow, or the amounts lose their marks and the comparisons fail.
    const double debito = 720 + 8160, credito = 720 + 10080;
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // Keyed by rounded y, then by rounded x. QMap iterates in key order, so the lines come out
        // from top to bottom and their pieces from left to right, whatever order the engine laid
        // the items in. The map is new for each page, which keeps equal heights on two pages from
        // merging.
        QMap<qint64, QMap<qint64, QStringList>> linhas;
        for (const DocItem &item : doc.pages[p].items)
            if (const auto *t = std::get_if<TextItem>(&item)) {
                // The right edge is the left position plus the width in the item's own font. An
                // amount within less than one unit of a column's edge gets that column's mark;
                // other text is left as it is.
                const double direita = t->pos.x() + t->font.textWidth(t->text);
                QString texto = t->text;
                if (qAbs(direita - debito) < 1)
                    texto.prepend("D:");
                else if (qAbs(direita - credito) < 1)
                    texto.prepend("C:");
                // A list is kept for each position so that two items rounding to the same point
                // are both retained instead of one replacing the other.
                linhas[std::llround(t->pos.y())][std::llround(t->pos.x())].append(texto);
            }
        for (const auto &l : std::as_const(linhas)) {
            QStringList partes;
            for (const QStringList &s : l)
                partes += s;
            // The pieces are joined with one space and not trimmed, so an account's indentation
            // survives: "  1.1 - Mensalidades" keeps its two leading spaces for level 2.
            out << partes.join(u' ');
        }
    }
    return out;
}

// The body of the report: from the company's heading to its total.
QStringList corpo(const QStringList &linhas)
{
    // A switch turned on by the company's heading and off by the total. The heading is tested
    // before the append and the total after it, so both lines belong to the result. Without a
    // heading the result is empty, which is what the row for company 003 expects.
    QStringList out;
    bool dentro = false;
    for (const QString &l : linhas) {
        if (l.startsWith("Empresa: "))
            dentro = true;
        // The "Impresso em" line can fall between the heading and the total, and is dropped so
        // that the expected lists hold report content alone.
        if (dentro && !l.startsWith("Impresso em"))
            out << l;
        if (l.startsWith("Total do período"))
            dentro = false;
    }
    return out;
}

// Runs the design directly, without the form or the viewer. The formulas from pedidoBalanco() go
// in both as text and as typed values, and the selection and parameters are passed on unchanged.
ReportResult roda(TestContext &t, const PedidoBalanco &p)
{
    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + ArquivoBalanco;
    for (const NamedValue &f : p.formulas)
        r.formulas << FormulaInput{formulaText(f), f};
    // PedidoBalanco carries no title formula, so it is supplied here, as text with no typed value.
    // relatorio() then expects "Academia" as the first line of the page.
    r.formulas << FormulaInput{"Titulo = 'Academia'", std::nullopt};
    r.selection = p.selecao;
    r.parameters = p.parametros;
    return runReport(t.ctx, r);
}

QStringList textos(const ReportRequest &p)
{
    QStringList out;
    for (const FormulaInput &f : p.formulas)
        out << f.text;
    return out;
}

// The viewer's runs, answered by the real engine, with the pages it laid out.
struct Visualizacoes {
    // Hooks both ends of a preview: the capture answers a report request by running the engine,
    // and the navigation driver plays the user in front of the window. The lambdas keep references
    // to `t` and to this object, so declare it after the TestContext and before the Tela, and do
    // not copy or move it.
    explicit Visualizacoes(TestContext &t) : cap(t.ctx)
    {
        cap.resposta = [&t](const ReportRequest &r) { return runReport(t.ctx, r); };
        t.nav->driver = [this](const QString &nome, QWidget *w) {
            auto *j = qobject_cast<JanelaRelatorio *>(w);
            // Another form being opened is reported as a warning and answered with 0, so the test
            // goes on and fails at its own comparison.
            if (nome != QLatin1String("VisRelatorio") || !j) {
                qWarning("unexpected form %s", qPrintable(nome));
                return 0;
            }
            // tmrLoad() is called by hand, before the caption and the document are read. When
            // there is no document an empty list is still stored, so `legendas` and `paginas` keep
            // the same index for the same window.
            j->tmrLoad();
            legendas << j->windowTitle();
            paginas << (j->visao()->documento() ? j->visao()->documento()->allTextLines() : QStringList());
            return 0;
        };
    }
    CapturaRelatorios cap;
    QStringList legendas;
    QList<QStringList> paginas;
    int size() const { return int(cap.execucoes.size()); }
    // last() needs at least one run, so check size() first, as pedidoDaTela() does.
    const ReportRequest &pedido() const { return cap.execucoes.last().pedido; }
};

// Owns the open form for the length of a test. Declared after the TestContext, it is destroyed
// before it, so the form does not outlive the context it was opened with. The tests check the
// pointer before using it.
struct Tela {
    explicit Tela(TestContext &t) : f(abreForm<RelBalanco>(t, "RelBalanco")) {}
    std::unique_ptr<RelBalanco> f;
};

} // namespace

// Tests in two groups: the first calls the rules, the design and the engine directly, the second
// drives the form as a user would. Qt Test pairs a slot with its `_data` slot by name, so the two
// must be renamed together. Tests that need tables or a form build their own TestContext, so no
// rows, messages or focus pass from one to the next.
class TstBalanco : public QObject {
    Q_OBJECT
private slots:
    void pedido();
    void relatorio_data();
    void relatorio();
    void valoresLargos();
    void valoresLigados();

    void pedidoDaTela();
    void caixaEmpresa();
    void pesquisaEmpresa();
    void checagensDoVideo_data();
    void checagensDoVideo();
    void caixasDeData();
    void calendario();
    void limparEFechar();
};

void TstBalanco::pedido()
{
    // The period is passed twice: as dates, which become the formulas and the indexed parameters,
    // and as the texts typed by the user, which go into the title.
    const PedidoBalanco p = pedidoBalanco("001", QDate(2024, 3, 1), QDate(2024, 3, 31), "01/03/2024", "31/03/2024",
                                          Tipo::Analitico);
    QCOMPARE(p.titulo, QString("Balancete da Empresa no período de 01/03/2024 a 31/03/2024."));
    QStringList f;
    for (const NamedValue &v : p.formulas)
        f << formulaText(v);
    // One date takes two written forms: `Date(2024, 03, 01)` in a formula and `2024-03-01` in a
    // parameter. Parameter 0 is the start of the period and parameter 1 its end.
    QCOMPARE(f, (QStringList{"DataInicial = Date(2024, 03, 01)", "DataFinal = Date(2024, 03, 31)",
                             "Tipo = 'Analítico'"}));
    QCOMPARE(p.parametros, (QMap<int, QString>{{0, "2024-03-01"}, {1, "2024-03-31"}}));
    QCOMPARE(toText(p.selecao), QString("{LancContaCorrente.empresa} = '001'"));
    QCOMPARE(formulaText(formulaTipo(Tipo::Sintetico)), QString("Tipo = 'Sintético'"));
    // Months and days always with two digits.
    const PedidoBalanco q = pedidoBalanco("002", QDate(2025, 1, 9), QDate(2025, 11, 30), "09/01/2025", "30/11/2025",
                                          Tipo::Sintetico);
    QCOMPARE(formulaText(q.formulas[0]), QString("DataInicial = Date(2025, 01, 09)"));
    QCOMPARE(q.parametros.value(0), QString("2025-01-09"));
}

// `linhas` is the body as corpo() returns it, amounts marked by linhasMarcadas(). `tipo` travels
// as an int and relatorio() casts it back to Tipo.
void TstBalanco::relatorio_data()
{
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QDate>("inicial");
    QTest::addColumn<QDate>("final");
    QTest::addColumn<QStringList>("linhas");
    const QDate mar1(2024, 3, 1), mar31(2024, 3, 31);
    // An account's line adds its own entries to those below it: Mensalidades is 50 + 100 = 150,
    // Receitas 150 + 30 = 180, Despesas 40 + 25 = 65. The total counts each entry once: debit 2 +
    // 65 + 12 = 79, credit 180 + 1 + 9 = 190. Accounts follow their number as text, so "12" comes
    // after "1.2" and before "2"; those without a number come last. Inside an account the entries
    // go by date.
    QTest::newRow("analytic: each entry under its own account")
        << "001" << int(Tipo::Analitico) << mar1 << mar31
        << QStringList{"Empresa: 001 - Academia Corpo Livre Ltda",
                       "1 - Receitas D:2,00 C:180,00",
                       "  1.1 - Mensalidades D:0,00 C:150,00",
                       "10/03/2024 000011 Receita C:50,00",
                       "    1.1.1 - Matrículas D:0,00 C:100,00",
                       "05/03/2024 000010 Receita C:100,00",
                       "  1.2 - Vendas D:2,00 C:30,00",
                       "01/03/2024 000012 Receita C:30,00",
                       "31/03/2024 000020 Despesa D:2,00",
                       "12 - Outros D:0,00 C:1,00",
                       "22/03/2024 000019 Receita C:1,00",
                       "2 - Despesas D:65,00 C:0,00",
                       "18/03/2024 000016 Ajuste",
                       "  2.1 - Aluguel D:65,00 C:0,00",
                       "15/03/2024 000013 Despesa D:40,00",
                       "16/03/2024 000014 Pagamento D:25,00",
                       "17/03/2024 000015 Transferência",
                       "0007 - Avulsa D:12,00 C:0,00",
                       "20/03/2024 000017 Despesa D:12,00",
                       "0099 - Conta Antiga de Receitas Diversas da Academia Corpo L D:0,00 C:9,00",
                       "21/03/2024 000018 Receita C:9,00",
                       "Total do período D:79,00 C:190,00"};
    // The same accounts and the same amounts as the analytic row. Leaving out the entries must not
    // change a sum.
    QTest::newRow("synthetic: the account lines only")
        << "001" << int(Tipo::Sintetico) << mar1 << mar31
        << QStringList{"Empresa: 001 - Academia Corpo Livre Ltda",
                       "1 - Receitas D:2,00 C:180,00",
                       "  1.1 - Mensalidades D:0,00 C:150,00",
                       "    1.1.1 - Matrículas D:0,00 C:100,00",
                       "  1.2 - Vendas D:2,00 C:30,00",
                       "12 - Outros D:0,00 C:1,00",
                       "2 - Despesas D:65,00 C:0,00",
                       "  2.1 - Aluguel D:65,00 C:0,00",
                       "0007 - Avulsa D:12,00 C:0,00",
                       "0099 - Conta Antiga de Receitas Diversas da Academia Corpo L D:0,00 C:9,00",
                       "Total do período D:79,00 C:190,00"};
    // Company 002 has one entry, on account 1.1. Its parent is printed to carry the sum, while
    // 1.1.1, 1.2 and the other accounts, unused by this company, are absent.
    QTest::newRow("another company: its own entries only")
        << "002" << int(Tipo::Analitico) << mar1 << mar31
        << QStringList{"Empresa: 002 - Academia Filial Ltda", "1 - Receitas D:0,00 C:500,00",
                       "  1.1 - Mensalidades D:0,00 C:500,00", "10/03/2024 000023 Receita C:500,00",
                       "Total do período D:0,00 C:500,00"};
    // With both ends on 31 March just entry 000020 is left: a debit of 2,00 in Vendas, repeated in
    // Receitas and in the total. The credit of 1 March is gone from Vendas.
    QTest::newRow("one day") << "001" << int(Tipo::Sintetico) << mar31 << mar31
                             << QStringList{"Empresa: 001 - Academia Corpo Livre Ltda",
                                            "1 - Receitas D:2,00 C:0,00", "  1.2 - Vendas D:2,00 C:0,00",
                                            "Total do período D:2,00 C:0,00"};
    // Nothing is printed for such a company, not even a heading or a total of zero, though the run
    // itself must succeed. Code 003 is not among the companies of dados() either.
    QTest::newRow("a company without entries in the period") << "003" << int(Tipo::Analitico) << mar1 << mar31
                                                              << QStringList{};
}

void TstBalanco::relatorio()
{
    QFETCH(QString, empresa);
    QFETCH(int, tipo);
    QFETCH(QDate, inicial);
    QFETCH(QDate, final);
    QFETCH(QStringList, linhas);
    TestContext t;
    dados(t);
    const PedidoBalanco p = pedidoBalanco(empresa, inicial, final, inicial.toString("dd/MM/yyyy"),
                                          final.toString("dd/MM/yyyy"), Tipo(tipo));
    const ReportResult r = roda(t, p);
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    // The marked lines serve twice: corpo() cuts out the part compared with the data row, while
    // the first three lines are checked separately as the page's heading.
    const QStringList todas = linhasMarcadas(*r.document);
    QCOMPARE(corpo(todas), linhas);
    QCOMPARE(todas.value(0), QString("Academia"));
    const QString kind = Tipo(tipo) == Tipo::Analitico ? "Analítico" : "Sintético";
    // Just the beginning is compared, because linhasMarcadas() joins everything printed at the
    // same height into one line.
    QVERIFY2(todas.value(1).startsWith("Balancete de Empresa - " + kind), qPrintable(todas.value(1)));
    QCOMPARE(todas.value(2), "Período: " + inicial.toString("dd/MM/yyyy") + " a " + final.toString("dd/MM/yyyy"));
}

// A debit of 10.000.000,00 and a credit stored as -100.000.000,00: every amount and
// total printed whole, ending at its column, clear of the text before it.
void TstBalanco::valoresLargos()
{
    // The marks in the expected lines also prove the alignment: an amount gets "D:" or "C:" only
    // if it ends within one unit of its column, so a wide number that was cut or pushed aside
    // would lose its mark and fail the comparison.
    TestContext t;
    historico(t, "001", "Receita", "C");
    historico(t, "002", "Despesa", "D");
    conta(t, "0001", "Receitas", "", 1, "1");
    empresa(t, "001", "Academia Corpo Livre Ltda", "Corpo Livre");
    lancamento(t, "001", "0001", "Receitas", "002", "Despesa", "000010", QDate(2024, 3, 5), 10000000);
    lancamento(t, "001", "0001", "Receitas", "001", "Receita", "000011", QDate(2024, 3, 6), -100000000);
    const ReportResult r = roda(t, pedidoBalanco("001", QDate(2024, 3, 1), QDate(2024, 3, 31), "01/03/2024",
                                                 "31/03/2024", Tipo::Analitico));
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QCOMPARE(corpo(linhasMarcadas(*r.document)),
             (QStringList{"Empresa: 001 - Academia Corpo Livre Ltda",
                          "1 - Receitas D:10.000.000,00 C:-100.000.000,00",
                          "05/03/2024 000010 Despesa D:10.000.000,00",
                          "06/03/2024 000011 Receita C:-100.000.000,00",
                          "Total do período D:10.000.000,00 C:-100.000.000,00"}));
    // Each line's items lie one after the other: no text runs into the next.
    for (const DocItem &item : r.document->pages[0].items) {
        // Takes each text as `a` and looks for every text `b` on the same line that starts further
        // right. The end of `a` must lie strictly before the start of `b`. On failure the message
        // shows the two texts that touch.
        const auto *a = std::get_if<TextItem>(&item);
        if (!a)
            continue;
        for (const DocItem &outro : r.document->pages[0].items) {
            const auto *b = std::get_if<TextItem>(&outro);
            if (b && b != a && qAbs(b->pos.y() - a->pos.y()) < 1 && b->pos.x() > a->pos.x())
                QVERIFY2(a->pos.x() + a->font.textWidth(a->text) < b->pos.x(),
                         qPrintable(a->text + " | " + b->text));
        }
    }
}

// The company, the dates and the kind reach the query as bound values, never as SQL text.
void TstBalanco::valoresLigados()
{
    // No rows are inserted, because the query is compiled and inspected but not run.
    TestContext t;
    QString err;
    auto d = ReportDesign::load(findDesign(t.ctx, ArquivoBalanco), &err);
    QVERIFY2(d, qPrintable(err));
    QVERIFY(d->formula("DataInicial") && d->formula("DataFinal") && d->formula("Titulo") && d->formula("Tipo"));
    QCOMPARE(d->parameters.keys(), (QList<int>{0, 1}));
    // The keys are the formula names in small letters, and "parametro" plus the index for the
    // indexed parameters.
    const QHash<QString, Value> valores{{"datainicial", Value(QDate(2024, 3, 1))},
                                        {"datafinal", Value(QDate(2024, 3, 31))},
                                        {"tipo", Value(QString("Sintético"))},
                                        {"titulo", Value(QString())},
                                        {"parametro0", Value(QDate(2024, 3, 1))},
                                        {"parametro1", Value(QDate(2024, 3, 31))}};
    int code = 0;
    // The SQL text must hold neither the year nor the quoted code, and the bound values must hold
    // the code and the kind. Checking both sides matters: a condition dropped altogether would
    // pass the first two checks and fail the others.
    auto q = compileQuery(*d, t.ctx, valores, selecaoEmpresa("007"), &code, &err);
    QVERIFY2(q, qPrintable(err));
    QVERIFY(!q->sql.contains("2024"));
    QVERIFY(!q->sql.contains("'007'"));
    QVERIFY(q->params.contains(Value(QString("007"))));
    QVERIFY(q->params.contains(Value(QString("Sintético"))));
}

// ---------------------------------------------------------------- the form

void TstBalanco::pedidoDaTela()
{
    // The whole path of a preview, from the typed fields to the printed lines. `vis` is set up
    // before the form opens, so the first click on CmdVideo already finds its handlers in place.
    TestContext t;
    dados(t);
    Visualizacoes vis(t);
    Tela tela(t);
    RelBalanco *f = tela.f.get();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relatório Gerencial"));
    QCOMPARE(f->Descricao->text(), QString("Balancete de Empresa"));
    QVERIFY(f->OptAnalitico->isChecked());
    QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);

    // Enter pads the code with zeros to three places, looks up the short name, hands the code back
    // in `CodEmpresa` and moves to the initial date. The order of the fields matters: with the
    // company empty the date box would send the focus back.
    digita(f->TxtEmpresa, "1");
    enter(f->TxtEmpresa);
    QCOMPARE(f->TxtEmpresa->text(), QString("001"));
    QCOMPARE(f->LblDescEmpresa->text(), QString("Corpo Livre"));
    QCOMPARE(QApplication::focusWidget(), f->TxtDataInicial);
    QCOMPARE(t.ctx.st.CodEmpresa, QString("001"));
    digita(f->TxtDataInicial, "01032024");
    enter(f->TxtDataInicial);
    QCOMPARE(QApplication::focusWidget(), f->TxtDataFinal);
    digita(f->TxtDataFinal, "31032024");
    enter(f->TxtDataFinal);
    QCOMPARE(QApplication::focusWidget(), f->OptAnalitico);
    f->OptSintetico->setChecked(true);
    enter(f->OptSintetico);
    QCOMPARE(QApplication::focusWidget(), f->CmdVideo);
    clica(f->CmdVideo);

    QCOMPARE(vis.size(), 1);
    const ReportRequest &p = vis.pedido();
    QCOMPARE(vis.legendas.value(0), QString("Balancete da Empresa no período de 01/03/2024 a 31/03/2024."));
    // The file name is written out here instead of using ArquivoBalanco as roda() does, so a
    // change to that constant is noticed.
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + "RelCCBPC.rpt");
    // pedidoBalanco() gives the first three formulas; "Titulo" is a fourth, added on the way to
    // the engine. It is empty here, as the context has no title set by this test.
    QCOMPARE(textos(p), (QStringList{"DataInicial = Date(2024, 03, 01)", "DataFinal = Date(2024, 03, 31)",
                                     "Tipo = 'Sintético'", "Titulo = ''"}));
    QVERIFY(p.formulas[0].typed && p.formulas[1].typed && p.formulas[2].typed);
    QCOMPARE(p.parameters, (QMap<int, QString>{{0, "2024-03-01"}, {1, "2024-03-31"}}));
    QVERIFY(p.selection);
    QCOMPARE(toText(p.selection), QString("{LancContaCorrente.empresa} = '001'"));
    const QStringList pagina = vis.paginas.value(0);
    // These lines come from allTextLines(), which adds no column marks, so the amounts stand bare:
    // debit 0,00 and then credit 150,00.
    QVERIFY2(pagina.contains("  1.1 - Mensalidades 0,00 150,00"), qPrintable(pagina.join('\n')));
    QVERIFY(!pagina.contains("10/03/2024 000011 Receita 50,00"));
    QVERIFY(pagina.contains("Total do período 79,00 190,00"));
    // The form keeps its entries.
    QCOMPARE(f->TxtEmpresa->text(), QString("001"));
    QCOMPARE(f->TxtDataInicial->texto(), QString("01/03/2024"));
    QCOMPARE(f->TxtDataFinal->texto(), QString("31/03/2024"));
    QVERIFY(f->OptSintetico->isChecked());

    // Analytic, same period: the entries come under their accounts.
    f->OptAnalitico->setChecked(true);
    clica(f->CmdVideo);
    QCOMPARE(vis.size(), 2);
    QCOMPARE(textos(vis.pedido()).value(2), QString("Tipo = 'Analítico'"));
    QVERIFY(vis.paginas.value(1).contains("10/03/2024 000011 Receita 50,00"));
    QVERIFY(t.msgs->shown.isEmpty());
}

// Follows the company box through its ways out, Enter and loss of focus, with a known, an unknown
// and an empty code. The steps build on one another: the message count and `CodEmpresa` are
// carried from one to the next.
void TstBalanco::caixaEmpresa()
{
    TestContext t;
    dados(t);
    Tela tela(t);
    RelBalanco *f = tela.f.get();
    QVERIFY(f);
    // A letter empties the box at once; three characters at most.
    digita(f->TxtEmpresa, "1a");
    QCOMPARE(f->TxtEmpresa->text(), QString());
    // Four characters are typed and the last is refused, leaving "002" and not "021".
    digita(f->TxtEmpresa, "0021");
    QCOMPARE(f->TxtEmpresa->text(), QString("002"));
    f->TxtEmpresa->clear();
    // Code 7 is sought as 007: not registered.
    digita(f->TxtEmpresa, "7");
    // The answer is queued before the key that brings up the message, so that it is there when the
    // form asks.
    t.msgs->answer(Resp::Ok);
    enter(f->TxtEmpresa);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta empresa não está cadastrada no sistema. VERIFIQUE."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(f->TxtEmpresa->text(), QString());
    QCOMPARE(f->LblDescEmpresa->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
    // Leaving with an unknown code: the same message, the focus comes back, nothing handed back.
    digita(f->TxtEmpresa, "9");
    t.msgs->answer(Resp::Ok);
    foca(f->CmdPesquisa1);
    // Pending events are run before the focus is checked, so that a focus change posted while the
    // box was being left has taken effect.
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(f->TxtEmpresa->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
    QCOMPARE(t.ctx.st.CodEmpresa, QString());
    // Leaving with a known one: its short name, and its padded code handed back.
    digita(f->TxtEmpresa, "2");
    foca(f->CmdPesquisa1);
    QCOMPARE(f->TxtEmpresa->text(), QString("002"));
    QCOMPARE(f->LblDescEmpresa->text(), QString("Filial"));
    QCOMPARE(t.ctx.st.CodEmpresa, QString("002"));
    // A click into the box empties it and the short name; entering it empties the dates.
    f->TxtDataInicial->setTexto("01/03/2024");
    f->TxtDataFinal->setTexto("31/03/2024");
    clicaNaCaixa(f->TxtEmpresa);
    QCOMPARE(f->TxtEmpresa->text(), QString());
    QCOMPARE(f->LblDescEmpresa->text(), QString());
    QVERIFY(f->TxtDataInicial->estaVazio() && f->TxtDataFinal->estaVazio());
    // Leaving it empty hands back an empty code.
    foca(f->CmdPesquisa1);
    QCOMPARE(t.ctx.st.CodEmpresa, QString());
    // Still two messages: leaving the box empty is not treated as an unknown company.
    QCOMPARE(t.msgs->shown.size(), 2);
}

void TstBalanco::pesquisaEmpresa()
{
    TestContext t;
    dados(t);
    Tela tela(t);
    RelBalanco *f = tela.f.get();
    QVERIFY(f);
    // Enter in the empty box: the lookup; nothing chosen leaves the box empty and the focus in it.
    QString naAbertura = "x";
    // The handler stands in for the lookup form: it notes the code found at opening and chooses
    // nothing. `naAbertura` starts as "x", so the later comparison with an empty text also proves
    // that the handler ran.
    t.nav->onOpen["PesquisaEmpresa"] = [&] {
        naAbertura = t.ctx.st.CodEmpresa;
        return 0;
    };
    // A code left from an earlier use. The form must clear it before opening the lookup, otherwise
    // closing without a choice would look like a pick of 001.
    t.ctx.st.CodEmpresa = "001";
    enter(f->TxtEmpresa);
    QCOMPARE(t.nav->opened, QStringList{"PesquisaEmpresa"});
    QCOMPARE(naAbertura, QString());
    QCOMPARE(f->TxtEmpresa->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
    // A company chosen: its short name and on to the initial date.
    t.nav->onOpen["PesquisaEmpresa"] = [&] {
        t.ctx.st.CodEmpresa = "002";
        return 0;
    };
    enter(f->TxtEmpresa);
    QCOMPARE(f->TxtEmpresa->text(), QString("002"));
    QCOMPARE(f->LblDescEmpresa->text(), QString("Filial"));
    QCOMPARE(QApplication::focusWidget(), f->TxtDataInicial);
    // The lookup button empties the box and the dates first; a pick moves on.
    f->TxtDataInicial->setTexto("01/03/2024");
    t.nav->onOpen["PesquisaEmpresa"] = [&] {
        naAbertura = t.ctx.st.CodEmpresa + "|" + f->TxtEmpresa->text() + "|" + f->TxtDataInicial->texto();
        t.ctx.st.CodEmpresa = "001";
        return 0;
    };
    clica(f->CmdPesquisa1);
    // Code, box and date, joined by bars, as they stood when the lookup opened: the first two
    // empty and the date showing its bare mask.
    QCOMPARE(naAbertura, QString("||__/__/____"));
    QCOMPARE(f->TxtEmpresa->text(), QString("001"));
    QCOMPARE(f->LblDescEmpresa->text(), QString("Corpo Livre"));
    QCOMPARE(QApplication::focusWidget(), f->TxtDataInicial);
    // Nothing chosen from the button: the focus goes to the box.
    t.nav->onOpen["PesquisaEmpresa"] = [] { return 0; };
    clica(f->CmdPesquisa1);
    QCOMPARE(f->TxtEmpresa->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
    QVERIFY(t.msgs->shown.isEmpty());
}

// `finalDepois` is the final date's text after the click, which tells a date that was kept from
// one that was emptied; an empty box reads "__/__/____".
void TstBalanco::checagensDoVideo_data()
{
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensagem"); // empty: the report runs
    QTest::addColumn<QString>("foco");
    QTest::addColumn<QString>("finalDepois");
    // All three fields are empty, but the message is the company's: the checks run in the order
    // company, initial date, final date, and stop at the first that fails.
    QTest::newRow("no company") << "" << "" << "" << "Atenção!!! Você deve selecionar uma empresa." << "TxtEmpresa"
                                << "__/__/____";
    QTest::newRow("no initial date") << "001" << "" << "" << "Atenção!!! Você deve preencher a Data Inicial de vencimento."
                                     << "TxtDataInicial" << "__/__/____";
    QTest::newRow("no final date") << "001" << "01/03/2024" << ""
                                   << "Atenção!!! Você deve preencher a Data Final de vencimento." << "TxtDataFinal"
                                   << "__/__/____";
    QTest::newRow("initial after final: the final date emptied")
        << "001" << "02/03/2024" << "01/03/2024" << "A Data Final não deve ser menor que a Data Inicial."
        << "TxtDataFinal" << "__/__/____";
    QTest::newRow("equal dates run") << "001" << "31/03/2024" << "31/03/2024" << "" << "" << "31/03/2024";
    // The missing year is filled in before the dates are compared, and checagensDoVideo() expects
    // 2024-03-05 as the first parameter.
    QTest::newRow("a date typed in part is completed first")
        << "001" << "05/03/____" << "31/03/2024" << "" << "" << "31/03/2024";
    QTest::newRow("a date that is no date: the validation's message")
        << "001" << "01/03/2024" << "31/02/2024" << "Data inválida. Digite a data no formato 'dd/mm/aaaa'."
        << "TxtDataFinal" << "__/__/____";
}

void TstBalanco::checagensDoVideo()
{
    QFETCH(QString, empresa);
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    QFETCH(QString, finalDepois);
    TestContext t;
    dados(t);
    Visualizacoes vis(t);
    const QList<CapturaRelatorios::Execucao> &execucoes = vis.cap.execucoes;
    Tela tela(t);
    RelBalanco *f = tela.f.get();
    QVERIFY(f);
    // The fields are set directly instead of typed. Walking through them with the focus would
    // trigger their own checks and emptying, and the combinations wanted here would not survive
    // until the click.
    f->TxtEmpresa->setText(empresa);
    f->TxtDataInicial->setTexto(inicial);
    f->TxtDataFinal->setTexto(final);
    // An answer is queued just for the rows that expect a message.
    if (!mensagem.isEmpty())
        t.msgs->answer(Resp::Ok);
    f->CmdVideo->click();
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->lastText(), mensagem);
    if (!mensagem.isEmpty()) {
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QCOMPARE(execucoes.size(), 0);
    } else {
        QCOMPARE(execucoes.size(), 1);
        // Both rows that run end on 31/03/2024, so the second parameter can be compared with a
        // fixed value.
        QCOMPARE(execucoes[0].pedido.parameters.value(1), QString("2024-03-31"));
        if (inicial.startsWith("05"))
            QCOMPARE(execucoes[0].pedido.parameters.value(0), QString("2024-03-05"));
    }
    QCOMPARE(f->TxtDataFinal->texto(), finalDepois);
}

// The boxes guard their order: the initial date needs a company, and the final date needs an
// initial one. The test climbs that chain step by step, so a line moved up or down would start
// from a different focus and different contents.
void TstBalanco::caixasDeData()
{
    TestContext t;
    dados(t);
    Tela tela(t);
    RelBalanco *f = tela.f.get();
    QVERIFY(f);
    // With the company empty the initial date and its calendar send the focus back to it.
    foca(f->TxtDataInicial);
    QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
    clica(f->CmdCalen1);
    QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
    digita(f->TxtEmpresa, "1");
    enter(f->TxtEmpresa);
    QCOMPARE(QApplication::focusWidget(), f->TxtDataInicial);
    // With the initial date empty the final one sends the focus back to it.
    foca(f->TxtDataFinal);
    QCOMPARE(QApplication::focusWidget(), f->TxtDataInicial);
    clica(f->CmdCalen2);
    QCOMPARE(QApplication::focusWidget(), f->TxtDataInicial);
    // Both calendar buttons were clicked while the field before them was empty, and neither may
    // have opened the calendar.
    QVERIFY(!t.nav->opened.contains("FrmCalen"));
    // Enter in an empty date box only moves on.
    foca(f->TxtDataInicial);
    enter(f->TxtDataInicial);
    QVERIFY(f->TxtDataInicial->estaVazio());
    QCOMPARE(QApplication::focusWidget(), f->TxtDataInicial); // the final date sent it back
    // A day alone takes the current month and year on leaving.
    digita(f->TxtDataInicial, "05");
    QCOMPARE(f->TxtDataInicial->texto(), QString("05/__/____"));
    foca(f->TxtDataFinal);
    // Completed on leaving, not while typing: the same box still read "05/__/____" one step
    // before. The expected month and year tie this check to the test context's current date.
    QCOMPARE(f->TxtDataInicial->texto(), QString("05/03/2024"));
    QCOMPARE(QApplication::focusWidget(), f->TxtDataFinal);
    // A date that is no date: the validation's message, the box emptied, the focus kept.
    digita(f->TxtDataFinal, "31022024");
    t.msgs->answer(Resp::Ok);
    foca(f->OptAnalitico);
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QCOMPARE(t.msgs->beeps, 1);
    QVERIFY(f->TxtDataFinal->estaVazio());
    QCOMPARE(QApplication::focusWidget(), f->TxtDataFinal);
    // Entering the initial date again empties both (no calendar date waits).
    digita(f->TxtDataFinal, "31032024");
    foca(f->TxtDataInicial);
    QVERIFY(f->TxtDataInicial->estaVazio() && f->TxtDataFinal->estaVazio());
    // Entering the company empties both dates.
    digita(f->TxtDataInicial, "01032024");
    foca(f->TxtEmpresa);
    QVERIFY(f->TxtDataInicial->estaVazio());
    // Focus colours: white on navy in the box, black on white after.
    foca(f->TxtDataInicial);
    QCOMPARE(f->TxtDataInicial->palette().color(QPalette::Active, QPalette::Base), QColor(0, 0, 128));
    QCOMPARE(f->TxtDataInicial->palette().color(QPalette::Active, QPalette::Text), QColor(255, 255, 255));
    QCOMPARE(f->TxtDataInicial->cursorPosition(), 0);
    QVERIFY(!f->TxtDataInicial->hasSelectedText());
    QCOMPARE(f->TxtEmpresa->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));
    // The one message is that of 31/02/2024; the focus sent back for an empty field happens
    // without a word.
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstBalanco::calendario()
{
    TestContext t;
    dados(t);
    Tela tela(t);
    RelBalanco *f = tela.f.get();
    QVERIFY(f);
    // The company comes first because without it the initial date gives the focus back and F2
    // could not be tried there.
    digita(f->TxtEmpresa, "1");
    enter(f->TxtEmpresa);
    QString escolha;
    // `escolha` is captured by reference, so setting it later in the test changes what the next
    // calendar returns. While it is empty the handler leaves `DataCalendario` alone, as closing
    // without a pick would.
    t.nav->onOpen["FrmCalen"] = [&] {
        if (!escolha.isEmpty())
            t.ctx.st.DataCalendario = escolha;
        return 0;
    };
    // F2 in the initial date without a pick: the focus stays.
    QTest::keyClick(f->TxtDataInicial, Qt::Key_F2);
    QCoreApplication::processEvents();
    QCOMPARE(t.nav->opened.count("FrmCalen"), 1);
    QVERIFY(f->TxtDataInicial->estaVazio());
    QCOMPARE(QApplication::focusWidget(), f->TxtDataInicial);
    // A pick fills the box and moves on; the final date entered after it is not emptied.
    f->TxtDataFinal->setTexto("31/03/2024");
    escolha = "01/03/2024";
    QTest::keyClick(f->TxtDataInicial, Qt::Key_F2);
    QCoreApplication::processEvents();
    QCOMPARE(t.nav->opened.count("FrmCalen"), 2);
    QCOMPARE(f->TxtDataInicial->texto(), QString("01/03/2024"));
    QCOMPARE(QApplication::focusWidget(), f->TxtDataFinal);
    QCOMPARE(f->TxtDataFinal->texto(), QString("31/03/2024"));
    // The form empties the handed-over date once it is used. A value left behind would make the
    // next entry into a date box look like a return from the calendar.
    QCOMPARE(t.ctx.st.DataCalendario, QString());
    // F2 in the final date: a pick fills it and the focus stays; Enter goes to the kind chosen.
    escolha = "20/03/2024";
    QTest::keyClick(f->TxtDataFinal, Qt::Key_F2);
    QCoreApplication::processEvents();
    QCOMPARE(f->TxtDataFinal->texto(), QString("20/03/2024"));
    QCOMPARE(QApplication::focusWidget(), f->TxtDataFinal);
    f->OptSintetico->setChecked(true);
    enter(f->TxtDataFinal);
    QCOMPARE(QApplication::focusWidget(), f->OptSintetico);
    // The final date's button: a pick fills it and the focus goes to it.
    escolha = "25/03/2024";
    clica(f->CmdCalen2);
    QCOMPARE(f->TxtDataFinal->texto(), QString("25/03/2024"));
    QCOMPARE(QApplication::focusWidget(), f->TxtDataFinal);
    // Without a pick the focus goes to it as well (and, entered afresh, it is emptied).
    escolha.clear();
    clica(f->CmdCalen2);
    QCOMPARE(QApplication::focusWidget(), f->TxtDataFinal);
    QVERIFY(f->TxtDataFinal->estaVazio());
    // The initial date's button: a pick fills it and moves on.
    escolha = "02/03/2024";
    clica(f->CmdCalen1);
    QCOMPARE(f->TxtDataInicial->texto(), QString("02/03/2024"));
    QCOMPARE(QApplication::focusWidget(), f->TxtDataFinal);
    // Six openings in all: three by F2, two by CmdCalen2 and one by CmdCalen1.
    QCOMPARE(t.nav->opened.count("FrmCalen"), 6);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstBalanco::limparEFechar()
{
    TestContext t;
    dados(t);
    Tela tela(t);
    RelBalanco *f = tela.f.get();
    QVERIFY(f);
    digita(f->TxtEmpresa, "1");
    enter(f->TxtEmpresa);
    digita(f->TxtDataInicial, "01032024");
    enter(f->TxtDataInicial);
    digita(f->TxtDataFinal, "31032024");
    f->OptSintetico->setChecked(true);
    // Clearing also brings the kind back to analytic, the choice the form opens with, and puts the
    // focus in the company box.
    clica(f->CmdLimpar);
    QCOMPARE(f->TxtEmpresa->text(), QString());
    QCOMPARE(f->LblDescEmpresa->text(), QString());
    QVERIFY(f->TxtDataInicial->estaVazio() && f->TxtDataFinal->estaVazio());
    QVERIFY(f->OptAnalitico->isChecked());
    QCOMPARE(QApplication::focusWidget(), f->TxtEmpresa);
    // Fechar answers only to the mouse; Esc closes anywhere.
    f->CmdFechar->setFocus();
    QTest::keyClick(f->CmdFechar, Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(f->isVisible());
    QTest::keyClick(f->TxtEmpresa, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    // Esc hid the form without destroying it, so the same object is shown again to try the button
    // with the mouse.
    QVERIFY(abre(f));
    QTest::mouseClick(f->CmdFechar, Qt::LeftButton);
    QVERIFY(!f->isVisible());
    QVERIFY(t.msgs->shown.isEmpty());
    // The registry is how a form is found by name, so this fails if RelBalanco loses its
    // registration or changes the name.
    QVERIFY(FormRegistry::instance().has("RelBalanco"));
}

// QTEST_MAIN creates a QApplication, which widgets and focus need. The moc file is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstBalanco)
#include "tst_balanco.moc"
