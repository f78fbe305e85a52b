/*
 * Checks that selection expressions and formulas survive the trip between text and parsed form.
 * Selection texts are parsed and written back, and trees made with the sel builders are written
 * and compared with the same style of text. Formulas are split into a name and a typed value.
 * Malformed input to either parser has to give a false result and a message. The two _data methods
 * supply rows, and Qt Test runs the matching test once for each.
 */
#include "platform/report/Formula.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::report;

class TstFormula : public QObject {
    Q_OBJECT
private slots:
    void everyCallerShapeReadsBackUnchanged_data();
    void everyCallerShapeReadsBackUnchanged();
    void builderWritesTheCallersTexts();
    void formulasGetTypedValues();
    void badTextsAreRefused_data();
    void badTextsAreRefused();
};

// The comparison is exact, so each row must use the spelling toText() writes: And and Or
// capitalised, one space around operators, months and days padded to two digits.
void TstFormula::everyCallerShapeReadsBackUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("field") << "{LancCaixa.Codigo} = '000123'";
    QTest::newRow("in") << "({Aluno.Codigo} in ['000012', '000034'])";
    QTest::newRow("not in") << "not ({Aluno.Codigo} in ['000012', '000034'])";
    QTest::newRow("empty in") << "({Aluno.Codigo} in [])";
    QTest::newRow("and refs") << "{Aluno.Situacao} = 'N' And {@DataNasc} >= '03/05' And {@DataNasc} <= '04/06'";
    QTest::newRow("number") << "{AlunoSituacao.Dias} >= 30";
    QTest::newRow("substr or") << "{PlanoConta.Contabil} = '1.02' Or {PlanoConta.Contabil}[1 to 5] = '1.02.'";
    QTest::newRow("bare name") << "Registros <= 10";
    QTest::newRow("date") << "{Mensalidade.Vencimento} >= Date(2024, 03, 05)";
    QTest::newRow("quote") << "{Aluno.Nome} = 'D''Ávila'";
}

void TstFormula::everyCallerShapeReadsBackUnchanged()
{
    QFETCH(QString, text);
    ParseError err;
    ExprPtr e = parseSelection(text, &err);
    // Stops the row here with the parser's message, so toText() is not handed a null expression.
    QVERIFY2(e, qPrintable(err.message));
    QCOMPARE(toText(e), text);
}

void TstFormula::builderWritesTheCallersTexts()
{
    using namespace sel;
    QCOMPARE(toText(nao(parenteses(em(campo("Aluno.Codigo"), {Value("000012"), Value("000034")})))),
             QString("not ({Aluno.Codigo} in ['000012', '000034'])"));
    // The range counts from 1 and includes both ends: [1 to 5] covers the five characters of
    // '1.02.'.
    QCOMPARE(toText(ou(compara(campo("PlanoConta.Contabil"), "=", Value("1.02")),
                       compara(parte(campo("PlanoConta.Contabil"), 1, 5), "=", Value("1.02.")))),
             QString("{PlanoConta.Contabil} = '1.02' Or {PlanoConta.Contabil}[1 to 5] = '1.02.'"));
    QCOMPARE(toText(compara(nome("Registros"), "<=", Value(qint64(10)))), QString("Registros <= 10"));
    QCOMPARE(toText(compara(campo("X.D"), ">=", Value(QDate(2024, 3, 5)))), QString("{X.D} >= Date(2024, 03, 05)"));
    // A typed apostrophe is written doubled and reads back as the same value.
    ExprPtr q = compara(campo("Aluno.Nome"), "=", Value("D'Ávila"));
    ExprPtr back = parseSelection(toText(q));
    QVERIFY(back);
    // args[1] is the right-hand side of the comparison; its value must have a single apostrophe
    // again, not the doubled one of the text.
    QCOMPARE(back->args[1]->value, Value("D'Ávila"));
}

void TstFormula::formulasGetTypedValues()
{
    auto d = parseFormula("DataInicial = Date(2024, 03, 05)");
    QVERIFY(d);
    QCOMPARE(d->name, QString("DataInicial"));
    QCOMPARE(d->value, Value(QDate(2024, 3, 5)));
    auto c = parseFormula("Contabil = 'all'");
    QVERIFY(c);
    QCOMPARE(c->value, Value("all"));
    auto n = parseFormula("Dias = 30");
    QVERIFY(n);
    QCOMPARE(n->value, Value(qint64(30)));
    QCOMPARE(formulaText({"Mes", Value(QDate(2006, 10, 1))}), QString("Mes = Date(2006, 10, 01)"));
}

void TstFormula::badTextsAreRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selection");
    QTest::newRow("open quote") << "{A.B} = 'x" << true;
    QTest::newRow("sql in a field") << "{A.B; DROP TABLE x} = 1" << true;
    QTest::newRow("dangling and") << "{A.B} = 1 And" << true;
    // February 2024 has 29 days, so a well-formed date must also exist in the calendar.
    QTest::newRow("bad date") << "{A.B} = Date(2024, 02, 30)" << true;
    QTest::newRow("trailing") << "{A.B} = 1 2" << true;
    QTest::newRow("bad range") << "{A.B}[3 to 1] = 'x'" << true;
    QTest::newRow("formula expr") << "Titulo = 'a' + 'b'" << false;
    // The apostrophe after D is not doubled, so it ends the literal and leaves text behind it.
    QTest::newRow("titulo three quotes") << "Titulo = 'D'Ávila'" << false;
}

void TstFormula::badTextsAreRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, selection);
    ParseError err;
    if (selection)
        QVERIFY(!parseSelection(text, &err));
    else
        QVERIFY(!parseFormula(text, &err));
    // Applies to both parsers: a refusal without a reason fails too.
    QVERIFY(!err.message.isEmpty());
}

QTEST_GUILESS_MAIN(TstFormula)
#include "tst_formula.moc"
