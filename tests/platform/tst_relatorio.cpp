/*
 * Runs report designs against a small database and checks what comes out: the rows selected, the
 * SQL built for them, the laid-out text, the error numbers and the PDF. Most tests insert rows,
 * build a ReportRequest from selection, formula and parameter texts, pass it to runReport and read
 * the resulting document back as lines of text; two go a step lower and look at the compiled query
 * before it runs. The expected lists follow from the rows inserted here and from the designs, so
 * rows and expectations have to change together.
 */
#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include "platform/report/ReportEngine.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace kelmo;
using namespace kelmo::report;
using namespace kelmo::test;

// Adds the tables behind the two test designs to the catalogue used by the test database.
// RelChamada is flat: its one row per code supplies the fields that the form selections name under
// many tables, such as Aluno, Ponto and ContaPagar.
KELMO_SCHEMA(relTesteTables)
{
    cat.addTable({QStringLiteral("RelTeste"),
                  {text("Codigo", 6), text("Nome", 40), text("Classe", 3), date("Data"), money("Valor"),
                   text("Conta", 12), integer("Dias")},
                  {index("RelTeste1", {"Codigo"}, true)}});
    cat.addTable({QStringLiteral("RelChamada"),
                  {text("Codigo", 6), text("Situacao", 1), text("Classificacao", 3), text("MesDia", 5),
                   integer("Dias"), text("Instrutor", 6), text("Empresa", 3), text("Fornecedor", 5),
                   text("Contabil", 20)},
                  {index("RelChamada1", {"Codigo"}, true)}});
}

// The designs are read from the source tree through a path fixed at build time, so the tests need
// that tree to be present when they run.
static const QString kDesign = QStringLiteral(KELMO_SOURCE_DIR "/tests/platform/reports/Teste.rpt");
static const QString kChamadas = QStringLiteral(KELMO_SOURCE_DIR "/tests/platform/reports/Chamadas.rpt");

// Five rows chosen around the edges the tests use: the first and last day of March with one date
// on each side, an apostrophe, accents, and accounts where "1.02.01" is a child of "1.02" but
// "1.021" is not. QVERIFY leaves only this helper when an insert fails; the calling test carries
// on.
static void fill(TestContext &t)
{
    struct R { const char *cod, *nome, *classe; QDate data; qint64 cents; const char *conta; int dias; };
    const R rows[] = {
        {"000001", "Ana", "A", QDate(2024, 3, 1), 10050, "1", 10},
        {"000002", "José", "B", QDate(2024, 3, 10), 2000, "1.02", 40},
        {"000003", "D'Ávila", "A", QDate(2024, 3, 31), 123450, "1.02.01", 30},
        {"000004", "Bruno", "B", QDate(2024, 4, 2), 500, "1.021", 5},
        {"000005", "Édson", "C", QDate(2024, 2, 29), 99, "2.01", 90},
    };
    Table tab = t.db().table("RelTeste");
    for (const R &r : rows)
        QVERIFY(tab.insert(Row{{"Codigo", r.cod}, {"Nome", r.nome}, {"Classe", r.classe}, {"Data", r.data},
                               {"Valor", Money::fromCents(r.cents)}, {"Conta", r.conta}, {"Dias", r.dias}}).ok());
}

// With no formulas the design uses its own period, 01/01/1900 to 31/12/2999, so all five rows are
// candidates and only the selection decides.
static ReportRequest request(const QString &selection = QString())
{
    ReportRequest r;
    r.fileName = kDesign;
    r.selectionText = selection;
    return r;
}

static QStringList codes(const ReportResult &r)
{
    QStringList out;
    // A detail line is recognised by six characters that read as a positive number, followed by a
    // blank; "Classe" or "Total " convert to 0 and are skipped. The size test comes first because
    // l[6] needs a seventh character. The order is kept, so comparisons also check the sorting.
    for (const QString &l : r.document->allTextLines())
        if (l.size() > 6 && l.left(6).toInt() > 0 && l[6] == u' ')
            out << l.left(6);
    return out;
}

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row with a TestContext of its own, so no row sees data left by another.
class TstRelatorio : public QObject {
    Q_OBJECT
private slots:
    void selectionShapesSelectTheRightRows_data();
    void selectionShapesSelectTheRightRows();
    void valuesAreBoundNeverWritten();
    void groupsTotalsAndTextLines();
    void longReportBreaksPagesWithHeaders();
    void formulasAndParametersAreTyped();
    void errorsCarryTheirNumbers_data();
    void errorsCarryTheirNumbers();
    void everyRequestTextOfTheFormsRuns_data();
    void everyRequestTextOfTheFormsRuns();
    void designIsFoundInTheDatabaseFolderFirst();
    void writesPdf();
};

void TstRelatorio::selectionShapesSelectTheRightRows_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("expected");
    // Rows come grouped by class, not by code: A gives 000001 and 000003, B gives 000002 and
    // 000004, C gives 000005. The lists below keep that order.
    QTest::newRow("none") << QString() << QStringList{"000001", "000003", "000002", "000004", "000005"};
    QTest::newRow("equal") << "{RelTeste.Classe} = 'B'" << QStringList{"000002", "000004"};
    QTest::newRow("ignores case") << "{RelTeste.Nome} = 'JOSÉ'" << QStringList{"000002"};
    QTest::newRow("apostrophe") << "{RelTeste.Nome} = 'D''Ávila'" << QStringList{"000003"};
    QTest::newRow("in") << "({RelTeste.Codigo} in ['000001', '000004'])" << QStringList{"000001", "000004"};
    QTest::newRow("not in") << "not ({RelTeste.Codigo} in ['000001', '000004'])"
                            << QStringList{"000003", "000002", "000005"};
    // An empty list matches nothing, so its negation has to match all five rows; neither form may
    // end up as a syntax error in the SQL.
    QTest::newRow("empty in") << "({RelTeste.Codigo} in [])" << QStringList{};
    QTest::newRow("not empty in") << "not ({RelTeste.Codigo} in [])"
                                  << QStringList{"000001", "000003", "000002", "000004", "000005"};
    // @MesDia is month and day as text, so comparing it as text follows the calendar: "03/01" of
    // row 000001 is before "03/05" and drops out, while "03/31" meets the upper bound and stays.
    QTest::newRow("and formula field") << "{RelTeste.Classe} = 'A' And {@MesDia} >= '03/05' And {@MesDia} <= '03/31'"
                                       << QStringList{"000003"};
    QTest::newRow("number") << "{RelTeste.Dias} >= 30" << QStringList{"000003", "000002", "000005"};
    // [1 to 5] takes the first five characters: "1.02.01" gives "1.02." and matches, "1.021" gives
    // "1.021" and does not. The final dot is what keeps a sibling account out.
    QTest::newRow("substring or") << "{RelTeste.Conta} = '1.02' Or {RelTeste.Conta}[1 to 5] = '1.02.'"
                                  << QStringList{"000003", "000002"};
    // Registros limits how many rows are taken in report order, hence the two of class A.
    QTest::newRow("bare name") << "Registros <= 2" << QStringList{"000001", "000003"};
    QTest::newRow("date") << "{RelTeste.Data} >= Date(2024, 03, 10) And not {RelTeste.Classe} = 'B'"
                          << QStringList{"000003"};
    QTest::newRow("money") << "{RelTeste.Valor} < 20.5" << QStringList{"000002", "000004", "000005"};
    // The doubled apostrophes stand for one each, so the whole text is a name no row has; an empty
    // result shows that it was compared and not run as a condition.
    QTest::newRow("injection is a value") << "{RelTeste.Nome} = 'x'' OR ''1''=''1'" << QStringList{};
}

void TstRelatorio::selectionShapesSelectTheRightRows()
{
    QFETCH(QString, selection);
    QFETCH(QStringList, expected);
    TestContext t;
    fill(t);
    ReportResult r = runReport(t.ctx, request(selection));
    QVERIFY2(r.ok(), qPrintable(r.errorText));
    QCOMPARE(codes(r), expected);
}

void TstRelatorio::valuesAreBoundNeverWritten()
{
    TestContext t;
    QString err;
    auto d = ReportDesign::load(kDesign, &err);
    QVERIFY2(d, qPrintable(err));
    QHash<QString, Value> values{{"datainicial", Value(QDate(2024, 1, 1))}, {"datafinal", Value(QDate(2024, 12, 31))}};
    ExprPtr sel = parseSelection("{RelTeste.Nome} = 'x'' OR ''1''=''1' Or {RelTeste.Conta}[1 to 5] = '1.02.' "
                                 "Or ({RelTeste.Codigo} in ['000001']) Or {RelTeste.Dias} >= 30");
    QVERIFY(sel);
    int code = 0;
    auto q = compileQuery(*d, t.ctx, values, sel, &code, &err);
    QVERIFY2(q, qPrintable(err));
    QVERIFY(!q->sql.contains("OR '1'"));
    QVERIFY(!q->sql.contains("1.02"));
    QVERIFY(!q->sql.contains("000001"));
    QCOMPARE(q->sql.count(u'?'), q->params.size());
    // The two period dates come first, then the selection's values in the order written: the name,
    // "1.02.", "000001" and 30, which makes six.
    QCOMPARE(q->params.size(), 6);
    QCOMPARE(q->params[0], Value(QDate(2024, 1, 1)));
    QCOMPARE(q->params[2], Value("x' OR '1'='1"));
    QCOMPARE(q->params[5], Value(qint64(30)));
    // A value the column's type cannot take is refused, not passed on.
    auto bad = compileQuery(*d, t.ctx, values, parseSelection("{RelTeste.Dias} >= 'abc'"), &code, &err);
    QVERIFY(!bad);
    QCOMPARE(code, ReportError::FormulaError);
}

void TstRelatorio::groupsTotalsAndTextLines()
{
    TestContext t;
    fill(t);
    ReportRequest r = request();
    r.formulas << FormulaInput{"Titulo = 'Academia'", std::nullopt}
               << FormulaInput{"DataInicial = Date(2024, 03, 01)", std::nullopt}
               << FormulaInput{"DataFinal = Date(2024, 03, 31)", std::nullopt};
    ReportResult res = runReport(t.ctx, r);
    QVERIFY2(res.ok(), qPrintable(res.errorText));
    QCOMPARE(res.document->pageCount(), 1);
    const QStringList lines = res.document->textLines(0);
    // Both ends of the period are included: 01/03 and 31/03 stay, 02/04 and 29/02 go, and class C
    // gets no heading because its only row is gone. Class A adds 100,50 and 1.234,50 to 1.335,00;
    // with 20,00 from B the total is 1.355,00.
    const QStringList expected = {
        "Academia",
        "Período de 01/03/2024 a 31/03/2024 Folha: 1",
        "Código Nome Data Valor",
        "Classe A",
        "000001 Ana 01/03/2024 100,50",
        "000003 D'Ávila 31/03/2024 1.234,50",
        "Total da classe A: 2 1.335,00",
        "Classe B",
        "000002 José 10/03/2024 20,00",
        "Total da classe B: 1 20,00",
        "Total geral: 3 1.355,00",
        "Impresso em 05/03/2024 10:00:00",
    };
    QCOMPARE(lines, expected);
}

void TstRelatorio::longReportBreaksPagesWithHeaders()
{
    TestContext t;
    Table tab = t.db().table("RelTeste");
    QVERIFY(Transaction(t.db()).ok());
    for (int i = 1; i <= 150; ++i)
        QVERIFY(tab.insert(Row{{"Codigo", QString("%1").arg(i, 6, 10, QChar('0'))}, {"Nome", "N"},
                               {"Classe", i <= 100 ? "A" : "B"}, {"Data", QDate(2024, 5, 1)},
                               {"Valor", Money::fromCents(100)}}).ok());
    // The sheet is A4 in twentieths of a point. The bound tested below, 16838 - 720 = 16118, is
    // the lowest a text line may reach, with one unit allowed for rounding.
    ReportResult res = runReport(t.ctx, request(), QSizeF(11906, 16838));
    QVERIFY2(res.ok(), qPrintable(res.errorText));
    QVERIFY(res.document->pageCount() >= 3);
    // Counting detail lines over all pages shows that none is lost or printed twice at a break;
    // each comparison adds 1 or 0.
    int details = 0;
    for (int p = 0; p < res.document->pageCount(); ++p) {
        const QStringList l = res.document->textLines(p);
        // No title is given, so its line is left out and the period line comes first on the page.
        QVERIFY(l.value(0).startsWith("Período de 01/01/1900 a 31/12/2999"));
        QVERIFY(l.value(0).endsWith(QString("Folha: %1").arg(p + 1)));
        QVERIFY(l.last().startsWith("Impresso em"));
        for (const QString &s : l)
            details += s.endsWith(" 01/05/2024 1,00");
        // Nothing runs into the page footer.
        for (const DocItem &it : res.document->pages[p].items)
            if (auto *tx = std::get_if<TextItem>(&it))
                QVERIFY(tx->pos.y() + tx->font.lineHeight() <= 16838 - 720 + 1);
    }
    QCOMPARE(details, 150);
    QVERIFY(res.document->allTextLines().contains("Total geral: 150 150,00"));
}

void TstRelatorio::formulasAndParametersAreTyped()
{
    TestContext t;
    fill(t);
    ReportRequest r = request();
    // A title with an apostrophe goes typed; the text beside it is not read.
    r.formulas << FormulaInput{"Titulo = 'D'Ávila'", NamedValue{"Titulo", Value("Academia D'Ávila")}};
    // The start date keeps its default, so rows up to 09/03 count: 100,50 from 01/03 and 0,99 from
    // 29/02 make the 101,49 checked below; the row of 10/03 is just outside.
    r.formulas << FormulaInput{"DataFinal = Date(2024, 03, 09)", std::nullopt};
    r.parameters.insert(0, "2024-03-01");
    ReportResult res = runReport(t.ctx, r);
    QVERIFY2(res.ok(), qPrintable(res.errorText));
    const QStringList lines = res.document->textLines(0);
    QCOMPARE(lines.value(0), QString("Academia D'Ávila"));
    QVERIFY(lines.value(1).startsWith("Período de 01/01/1900 a 09/03/2024"));
    QVERIFY(lines.contains("Total geral: 2 101,49"));
}

void TstRelatorio::errorsCarryTheirNumbers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("error");
    // Each row has one thing wrong, so the number can only come from that: an unknown formula
    // gives 20510, text that cannot be read, typed or matched to a field gives 20515, and an
    // absent design gives 20507.
    QTest::newRow("unknown formula") << kDesign << "Contabil = 'all'" << QString() << 20510;
    QTest::newRow("bad formula") << kDesign << "DataInicial = Date(2024, 13, 01)" << QString() << 20515;
    QTest::newRow("formula of wrong type") << kDesign << "DataInicial = 'ontem'" << QString() << 20515;
    QTest::newRow("unknown field") << kDesign << QString() << "{Aluno.Codigo} = '1'" << 20515;
    QTest::newRow("bad selection") << kDesign << QString() << "Registros <= abc" << 20515;
    QTest::newRow("no such file") << QString("/nowhere/Nada.rpt") << QString() << QString() << 20507;
}

void TstRelatorio::errorsCarryTheirNumbers()
{
    QFETCH(QString, file);
    QFETCH(QString, formula);
    QFETCH(QString, selection);
    QFETCH(int, error);
    TestContext t;
    ReportRequest r = request(selection);
    r.fileName = file;
    if (!formula.isEmpty())
        r.formulas << FormulaInput{formula, std::nullopt};
    ReportResult res = runReport(t.ctx, r);
    QCOMPARE(res.error, error);
    QVERIFY(!res.errorText.isEmpty());
    // A failed run returns no document, so callers must test the result before using it.
    QVERIFY(!res.document);
}

// Every formula, parameter and selection text the report forms build, exactly as
// they write it, against a design with their fields (and the program's own card
// design): each reads, binds every value and selects the right rows.
void TstRelatorio::everyRequestTextOfTheFormsRuns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("formulas");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("expected");
    const QString carteira = "Carteira.rpt";
    const QStringList todos{"000012", "000034", "000056", "000078"};
    // RelChamada has no date column, so these two formulas show up in the header line only and do
    // not filter: with no selection beside them, the period rows expect all four codes.
    const QStringList periodo{"DataInicial = Date(2024, 03, 01)", "DataFinal = Date(2024, 03, 31)"};
    // The header line prints nine values split by eight bars: DataInicial, DataFinal, Dias,
    // FreqTipo, Mes, Contabil, the two parameters and Titulo. What is not supplied prints as
    // nothing, so a value that lands in the wrong slot shows up.
    const QString semFormulas = "F ||||||||";
    const QString comPeriodo = "F 01/03/2024|31/03/2024|||||||";
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // Membership cards: one member, picked members, all but the picked, empty lists.
    row("card of one member") << carteira << QStringList{} << QStringList{} << "{Aluno.Codigo} = '000012'"
                              << QString() << QStringList{"000012"};
    // The Aluno table holds three members here, without 000078, so leaving out the two picked
    // cards gives just 000056.
    row("cards picked") << carteira << QStringList{} << QStringList{}
                        << "({Aluno.Codigo} in ['000012', '000034'])" << QString() << QStringList{"000012", "000034"};
    row("cards not picked") << carteira << QStringList{} << QStringList{}
                            << "not ({Aluno.Codigo} in ['000012', '000034'])" << QString() << QStringList{"000056"};
    row("cards picked, empty list") << carteira << QStringList{} << QStringList{} << "({Aluno.Codigo} in [])"
                                    << QString() << QStringList{};
    row("cards not picked, empty list") << carteira << QStringList{} << QStringList{}
                                        << "not ({Aluno.Codigo} in [])" << QString()
                                        << QStringList{"000012", "000034", "000056"};
    row("cards of everyone") << carteira << QStringList{} << QStringList{} << QString() << QString()
                             << QStringList{"000012", "000034", "000056"};

    // Member listings.
    row("birthdays") << kChamadas << QStringList{} << QStringList{}
                     << "{Aluno.Situacao} = 'N' And {@DataNasc} >= '03/01' And {@DataNasc} <= '03/31'" << semFormulas
                     << QStringList{"000012"};
    row("by status") << kChamadas << QStringList{} << QStringList{} << "{Aluno.Situacao} = 'B'" << semFormulas
                     << QStringList{"000034"};
    row("by classification") << kChamadas << QStringList{} << QStringList{} << "{Aluno.Classificacao} = '001'"
                             << semFormulas << QStringList{"000012", "000056"};

    // Fee reports: the period formulas, the classification, the attendance days.
    row("fees of a period") << kChamadas << periodo << QStringList{} << QString() << comPeriodo << todos;
    row("fees by classification") << kChamadas << periodo << QStringList{} << "{Aluno.Classificacao} = '002'"
                                  << comPeriodo << QStringList{"000034", "000078"};
    // The selection alone filters; Dias and FreqTipo are only printed. Both comparisons include
    // the edge: 30 and 31 days here, 5 and 4 in the next row.
    row("fees by attendance, more than") << kChamadas << QStringList{"Dias = '30'", "FreqTipo = '-'"} << QStringList{}
                                         << "{AlunoSituacao.Dias} >= 30" << "F ||30|-|||||"
                                         << QStringList{"000012", "000056"};
    row("fees by attendance, within") << kChamadas << QStringList{"Dias = '5'", "FreqTipo = '+'"} << QStringList{}
                                      << "{AlunoSituacao.Dias} <= 5" << "F ||5|+|||||"
                                      << QStringList{"000034", "000078"};

    // Attendance, releases, time clock.
    row("attendance by month") << kChamadas << QStringList{"Mes = Date(2006, 10, 01)"} << QStringList{}
                               << "{Aluno.Classificacao} = '001'" << "F ||||01/10/2006||||"
                               << QStringList{"000012", "000056"};
    row("releases") << kChamadas << periodo << QStringList{} << QString() << comPeriodo << todos;
    row("time clock of one instructor") << kChamadas << periodo << QStringList{} << "{Ponto.Instrutor} = '000001'"
                                        << comPeriodo << QStringList{"000012", "000056"};

    // Cash voucher and receipts.
    row("cash voucher") << kChamadas << QStringList{} << QStringList{} << "{LancCaixa.Codigo} = '000034'"
                        << semFormulas << QStringList{"000034"};
    row("receipt") << kChamadas << QStringList{} << QStringList{} << "{Recibo.Codigo} = '000078'" << semFormulas
                   << QStringList{"000078"};

    // Payables reports.
    row("payables by company") << kChamadas << periodo << QStringList{} << "{ContaPagar.Empresa} = '003'"
                               << comPeriodo << QStringList{"000078"};
    row("payables by supplier") << kChamadas << periodo << QStringList{} << "{ContaPagar.Fornecedor} = '00001'"
                                << comPeriodo << QStringList{"000012", "000078"};
    row("payables of an account and its children")
        << kChamadas << periodo << QStringList{}
        << "{PlanoConta.Contabil} = '1.02' Or {PlanoConta.Contabil}[1 to 5] = '1.02.'" << comPeriodo
        << QStringList{"000012", "000034"};
    // Contabil passed as a formula fills its header slot and selects nothing by itself, which is
    // why the next row, with 1.02, still expects all four codes.
    row("payables by account, screen") << kChamadas << (periodo + QStringList{"Contabil = 'all'"}) << QStringList{}
                                       << QString() << "F 01/03/2024|31/03/2024||||all|||" << todos;
    row("payables of one account, screen") << kChamadas << (periodo + QStringList{"Contabil = '1.02'"})
                                           << QStringList{} << QString() << "F 01/03/2024|31/03/2024||||1.02|||"
                                           << todos;
    row("suppliers paid most") << kChamadas << periodo << QStringList{} << "Registros <= 2" << comPeriodo
                               << QStringList{"000012", "000034"};
    // 007 counts as 7, more than the four rows, and the zeros must survive when the selection is
    // turned back into text.
    row("suppliers paid most, zeros typed") << kChamadas << periodo << QStringList{} << "Registros <= 007"
                                            << comPeriodo << todos;

    // Trial balance: the two indexed date parameters; and the viewer's title.
    row("trial balance") << kChamadas << periodo << QStringList{"2024-03-01", "2024-03-31"} << QString()
                         << "F 01/03/2024|31/03/2024|||||01/03/2024|31/03/2024|" << todos;
    row("company title") << kChamadas << QStringList{"Titulo = 'Academia'"} << QStringList{} << QString()
                         << "F ||||||||Academia" << todos;
    row("no company title") << kChamadas << QStringList{"Titulo = ''"} << QStringList{} << QString() << semFormulas
                            << todos;
}

void TstRelatorio::everyRequestTextOfTheFormsRuns()
{
    QFETCH(QString, file);
    QFETCH(QStringList, formulas);
    QFETCH(QStringList, parameters);
    QFETCH(QString, selection);
    QFETCH(QString, header);
    QFETCH(QStringList, expected);
    TestContext t;
    for (const char *c : {"000012", "000034", "000056"})
        QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", c}, {"Nome", QString("Aluno %1").arg(c)}, {"Situacao", "N"}}).ok());
    struct R { const char *cod, *sit, *cla, *mesDia; int dias; const char *instr, *emp, *forn, *cont; };
    // The rows sit on the edges of the selections: with status N only 03/05 lies within 03/01 to
    // 03/31, since 04/01 and 02/28 are just outside and 03/31 has status B; 1.021 shares its first
    // four characters with 1.02 without being its child.
    const R rows[] = {
        {"000012", "N", "001", "03/05", 30, "000001", "001", "00001", "1.02"},
        {"000034", "B", "002", "03/31", 5, "000002", "002", "00002", "1.02.01"},
        {"000056", "N", "001", "04/01", 31, "000001", "001", "00003", "1.021"},
        {"000078", "N", "002", "02/28", 4, "000003", "003", "00001", "1.03"},
    };
    for (const R &r : rows)
        QVERIFY(t.db().table("RelChamada").insert(Row{{"Codigo", r.cod}, {"Situacao", r.sit}, {"Classificacao", r.cla},
                                                      {"MesDia", r.mesDia}, {"Dias", r.dias}, {"Instrutor", r.instr},
                                                      {"Empresa", r.emp}, {"Fornecedor", r.forn}, {"Contabil", r.cont}}).ok());

    // The selection reads back as written and goes to SQL with its values bound only.
    const QString path = file == kChamadas ? file : findDesign(t.ctx, BuscaDiretorioBanco(t.ctx) + file);
    QString err;
    auto design = ReportDesign::load(path, &err);
    QVERIFY2(design, qPrintable(err));
    ParseError pe;
    ExprPtr sel = parseSelection(selection, &pe);
    // An empty selection gives a null expression, which is correct and means every row; a null for
    // other text is a parse failure.
    QVERIFY2(sel || selection.isEmpty(), qPrintable(pe.message));
    QCOMPARE(toText(sel), selection);
    int code = 0;
    auto q = compileQuery(*design, t.ctx, {}, sel, &code, &err);
    QVERIFY2(q, qPrintable(err));
    // No apostrophe at all may appear in the SQL, which is stricter than looking for each value: a
    // text value written into it would bring its quotes along.
    QVERIFY2(!q->sql.contains(u'\''), qPrintable(q->sql));
    QCOMPARE(q->sql.count(u'?'), q->params.size());

    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + QFileInfo(path).fileName();
    if (file == kChamadas)
        r.fileName = path;
    for (const QString &f : formulas)
        r.formulas << FormulaInput{f, std::nullopt};
    for (int i = 0; i < parameters.size(); ++i)
        r.parameters.insert(i, parameters[i]);
    r.selectionText = selection;
    ReportResult res = runReport(t.ctx, r);
    QVERIFY2(res.ok(), qPrintable(res.errorText));
    const QStringList lines = res.document->allTextLines();
    // The designs print the code as "#000012" or "Matrícula: 000012"; the anchors keep six digits
    // inside other lines from being counted.
    static const QRegularExpression codeLine(QStringLiteral("^(?:#|Matrícula: )(\\d{6})$"));
    QStringList got;
    for (const QString &l : lines)
        if (auto m = codeLine.match(l); m.hasMatch())
            got << m.captured(1);
    QCOMPARE(got, expected);
    if (!header.isEmpty())
        QCOMPARE(lines.value(0), header);
}

void TstRelatorio::designIsFoundInTheDatabaseFolderFirst()
{
    TestContext t;
    const QString dbDir = QDir::fromNativeSeparators(BuscaDiretorioBanco(t.ctx));
    // The program's own design (reports/ beside the executable, where the build
    // copies them) serves when the database's folder has none.
    const QString fromProgram = findDesign(t.ctx, dbDir + "Carteira.rpt");
    QVERIFY(!fromProgram.isEmpty());
    QCOMPARE(QFileInfo(fromProgram).canonicalFilePath(),
             QFileInfo(QCoreApplication::applicationDirPath() + "/reports/Carteira.rpt").canonicalFilePath());
    if (!t.ctx.db->isSQLite())
        return; // the database folder of a server is the program folder, checked above
    // The name is in capitals while the lookup asks for Carteira.rpt, so finding it shows that
    // case is ignored and that this folder wins over the program's design, which is still there.
    QFile f(QDir(t.dir()).filePath("CARTEIRA.RPT"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[query]\nSELECT Codigo FROM Aluno\n[columns]\nCodigo = text\n[detail]\nline 0 \"{Codigo}\"\n");
    f.close();
    QCOMPARE(QFileInfo(findDesign(t.ctx, dbDir + "Carteira.rpt")).canonicalFilePath(),
             QFileInfo(f.fileName()).canonicalFilePath());
}

void TstRelatorio::writesPdf()
{
    TestContext t;
    fill(t);
    ReportResult res = runReport(t.ctx, request());
    QVERIFY(res.ok());
    const QString pdf = QDir(t.dir()).filePath("teste.pdf");
    QString err;
    QVERIFY2(res.document->writePdf(pdf, &err), qPrintable(err));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    // QFile::copy does not replace an existing file, so an earlier kept copy has to be removed
    // first to see the new one.
    if (!qEnvironmentVariableIsEmpty("KELMO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KELMO_KEEP_PDF"));
}

QTEST_MAIN(TstRelatorio)
#include "tst_relatorio.moc"
