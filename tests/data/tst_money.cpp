/*
 * Checks money held as a whole number of ten-thousandths in a qint64, so that 1,00 is raw 10000,
 * at the points where rounding, sign or range could give a wrong amount. Most checks are tables: a
 * row gives the input and the expected raw number or text, and one body runs the call under test.
 * An amount that doesn't fit is expected as an empty optional from the checked calls and as
 * MoneyOverflow from the operators and the from... makers. Two small helpers turn both kinds of
 * refusal into the same word, so one column of expected text serves for results and refusals
 * alike.
 */
#include "data/Money.h"
#include "data/Value.h"
#include <QTest>
#include <cmath>
#include <limits>

using namespace kelmo;

// QtTest pairs the slots by name: a slot ending in _data runs first and fills the table, then the
// slot without the suffix runs once for each row. Renaming one of a pair without the other leaves
// the body with no rows to fetch.
class TstMoney : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void formatRoundsHalvesAwayFromZero();
    void plainTexts();
    void limitesInt64_data();
    void limitesInt64();
    void multiplicaPorTaxa_data();
    void multiplicaPorTaxa();
    void comparaTextoExato_data();
    void comparaTextoExato();
};

void TstMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    // 1.234,56 times 10000 gives raw 12345600; the points only group digits and the comma starts
    // the decimals.
    QTest::newRow("grouped") << "1.234,56" << true << qint64(12345600);
    QTest::newRow("comma") << "12,5" << true << qint64(125000);
    QTest::newRow("negative") << "-3" << true << qint64(-30000);
    // 0,00005 is half of one ten-thousandth, the smallest unit held, and the half goes up to raw
    // 1.
    QTest::newRow("five decimals round") << "0,00005" << true << qint64(1);
    // A group after a point must have three digits; "23" has two, so the text is refused and not
    // read as 123,4.
    QTest::newRow("bad grouping") << "1.23,4" << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
}

void TstMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    auto m = Money::parse(text);
    // QCOMPARE leaves the function when it fails, so the raw value below is read only from an
    // optional known to be filled.
    QCOMPARE(m.has_value(), ok);
    if (ok)
        QCOMPARE(m->raw(), raw);
}

void TstMoney::formatRoundsHalvesAwayFromZero()
{
    QCOMPARE(Money::fromRaw(12345000).format(), QString("1.234,50"));
    // Raw 50 is 0,0050, exactly half a centavo, and goes away from zero to 0,01; raw 49 falls just
    // short of the half and shows as 0,00.
    QCOMPARE(Money::fromRaw(50).format(), QString("0,01"));
    QCOMPARE(Money::fromRaw(-50).format(), QString("-0,01"));
    QCOMPARE(Money::fromRaw(49).format(), QString("0,00"));
    QCOMPARE(Money::fromUnits(1234567).format(), QString("1.234.567,00"));
    // In ten-thousandths this is 1000 + 2000 = 3000, exactly; the same sum in binary doubles would
    // not equal 0.3.
    QCOMPARE(Money::parse("0,1").value() + Money::parse("0,2").value(), Money::parse("0,3").value());
}

void TstMoney::plainTexts()
{
    // Plain text has the decimal comma but no grouping points, and drops trailing zeros: raw
    // 12345000 gives "1234,5" here, where format() gives "1.234,50".
    QCOMPARE(Value(Money::parse("1234,5").value()).plainText(), QString("1234,5"));
    QCOMPARE(Value(qint64(7)).plainText(), QString("7"));
    QCOMPARE(Value(2.5).plainText(), QString("2,5"));
    QCOMPARE(Value(QDate(2024, 3, 5)).plainText(), QString("05/03/2024"));
    QCOMPARE(Value(QTime(8, 30)).plainText(), QString("08:30:00"));
    QCOMPARE(Value(QDateTime(QDate(2024, 3, 5), QTime(8, 30))).plainText(), QString("05/03/2024 08:30:00"));
    // A null and a default-made Value both give empty text. QString's equality treats null and
    // empty strings alike, so these two lines don't tell one from the other.
    QCOMPARE(Value::null().plainText(), QString());
    QCOMPARE(Value().plainText(), QString());
}

namespace {
const QString Max = QString::number(std::numeric_limits<qint64>::max()); //  922.337.203.685.477,5807
const QString Min = QString::number(std::numeric_limits<qint64>::min()); // -922.337.203.685.477,5808
// Not the text of any number, so a refusal can't be mistaken for a result in the expected column.
const QString Recusa = QStringLiteral("recusado");

QString raw(const std::optional<Money> &m)
{
    return m ? QString::number(m->raw()) : Recusa;
}

// The same call that a throwing form makes: its result, or "recusado" when it threw.
template <typename F>
QString rawOuRecusa(F &&f)
{
    // Only MoneyOverflow counts as a refusal; another exception type passes through and is not
    // taken for the expected answer.
    try {
        return QString::number(f().raw());
    } catch (const MoneyOverflow &) {
        return Recusa;
    }
}
} // namespace

void TstMoney::limitesInt64_data()
{
    // op: the operation; a: a raw amount (ten-thousandths), a whole number or a text;
    // b: the second operand (raw amount, factor or decimals); esperado: the raw result,
    // the text made, or "recusado" when the result leaves the range.
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<QString>("esperado");
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();

    QTest::newRow("max + 0") << "+" << Max << qint64(0) << Max;
    QTest::newRow("max + 1") << "+" << Max << qint64(1) << Recusa;
    QTest::newRow("min + -1") << "+" << Min << qint64(-1) << Recusa;
    // Operands of opposite sign can't leave the range: -2^63 + (2^63 - 1) is -1.
    QTest::newRow("min + max") << "+" << Min << max << "-1";
    QTest::newRow("max + max") << "+" << Max << max << Recusa;
    QTest::newRow("min - 1") << "-" << Min << qint64(1) << Recusa;
    // The range has one more negative value than positive ones, so 0 - min would be 2^63, one
    // above the largest. The next row is the opposite case: -1 - max is exactly min and must be
    // accepted.
    QTest::newRow("0 - min") << "-" << "0" << min << Recusa;
    QTest::newRow("-1 - max") << "-" << "-1" << max << Min;
    QTest::newRow("max - min") << "-" << Max << min << Recusa;
    QTest::newRow("-max") << "neg" << Max << qint64(0) << QString::number(-max);
    QTest::newRow("-min") << "neg" << Min << qint64(0) << Recusa;
    QTest::newRow("max * 1") << "*" << Max << qint64(1) << Max;
    QTest::newRow("max * -1") << "*" << Max << qint64(-1) << QString::number(-max);
    QTest::newRow("max * 2") << "*" << Max << qint64(2) << Recusa;
    QTest::newRow("min * -1") << "*" << Min << qint64(-1) << Recusa;
    QTest::newRow("-1 * min") << "*" << "-1" << min << Recusa;
    // 2^63 is one too many, while -2^63 in the next row is the smallest value and fits. A check on
    // the size alone, without the sign, would get one of the two wrong.
    QTest::newRow("2^62 * 2") << "*" << "4611686018427387904" << qint64(2) << Recusa;
    QTest::newRow("-2^62 * 2") << "*" << "-4611686018427387904" << qint64(2) << Min;

    // The decimals ,5807 become ,58, so the raw number ends in 5800 and stays below max.
    QTest::newRow("max rounded to 2") << "round" << Max << qint64(2) << "9223372036854775800";
    QTest::newRow("max rounded to 4") << "round" << Max << qint64(4) << Max;
    // To whole reais, ,5807 goes up to 478, raw 9223372036854780000, which is above max. The row
    // with 477,4999 goes down to 477 and fits.
    QTest::newRow("max rounded to 0") << "round" << Max << qint64(0) << Recusa;
    QTest::newRow("min rounded to 2") << "round" << Min << qint64(2) << "-9223372036854775800";
    QTest::newRow("min rounded to 0") << "round" << Min << qint64(0) << Recusa;
    QTest::newRow("477,4999 rounded to 0") << "round" << "9223372036854774999" << qint64(0) << "9223372036854770000";

    QTest::newRow("format max") << "format" << Max << qint64(2) << "922.337.203.685.477,58";
    QTest::newRow("format max 4") << "format" << Max << qint64(4) << "922.337.203.685.477,5807";
    // The text may show 478 although no amount can hold it: format() rounds what it writes and
    // isn't bound by the range, unlike rounded() with 0 decimals above.
    QTest::newRow("format max 0") << "format" << Max << qint64(0) << "922.337.203.685.478";
    QTest::newRow("format min") << "format" << Min << qint64(2) << "-922.337.203.685.477,58";
    QTest::newRow("format min 3") << "format" << Min << qint64(3) << "-922.337.203.685.477,581";
    QTest::newRow("format min 0") << "format" << Min << qint64(0) << "-922.337.203.685.478";
    QTest::newRow("plain max") << "plain" << Max << qint64(0) << "922337203685477,5807";
    QTest::newRow("plain min") << "plain" << Min << qint64(0) << "-922337203685477,5808";
    QTest::newRow("c text max") << "ctext" << Max << qint64(0) << "922337203685477.5807";
    QTest::newRow("c text min") << "ctext" << Min << qint64(0) << "-922337203685477.5808";

    QTest::newRow("read max") << "parse" << "922.337.203.685.477,5807" << qint64(0) << Max;
    QTest::newRow("read min") << "parse" << "-922.337.203.685.477,5808" << qint64(0) << Min;
    // The same digits are accepted with a minus sign in the row before, as min. The limit
    // therefore depends on the sign.
    QTest::newRow("read max + 0,0001") << "parse" << "922.337.203.685.477,5808" << qint64(0) << Recusa;
    QTest::newRow("read min - 0,0001") << "parse" << "-922.337.203.685.477,5809" << qint64(0) << Recusa;
    QTest::newRow("read above the largest") << "parse" << "922.337.203.685.478" << qint64(0) << Recusa;
    QTest::newRow("read below the smallest") << "parse" << "-922.337.203.685.478" << qint64(0) << Recusa;
    QTest::newRow("read 2^64 reais") << "parse" << "18446744073709551616" << qint64(0) << Recusa;
    // 5806,9 ten-thousandths round to 5807, which is max. In the next row 5807,5 rounds to 5808
    // and is refused, so the range has to be judged after the fifth decimal is rounded.
    QTest::newRow("read fifth decimal stays") << "parse" << "922337203685477,58069" << qint64(0) << Max;
    QTest::newRow("read fifth decimal over") << "parse" << "922337203685477,58075" << qint64(0) << Recusa;
    // The length of the text is no ground for refusing it: leading zeros add nothing, and 1,00 is
    // raw 10000.
    QTest::newRow("read leading zeros") << "parse" << "0000000000000000000000001" << qint64(0) << "10000";
    QTest::newRow("read C max") << "parseC" << "922337203685477.5807" << qint64(0) << Max;
    QTest::newRow("read C min") << "parseC" << "-922337203685477.5808" << qint64(0) << Min;
    QTest::newRow("read C over") << "parseC" << "922337203685477.5808" << qint64(0) << Recusa;

    QTest::newRow("units top") << "units" << "922337203685477" << qint64(0) << "9223372036854770000";
    // 922337203685478 times 10000 is 9223372036854780000, above max; one unit less fits, with 5807
    // ten-thousandths to spare.
    QTest::newRow("units over") << "units" << "922337203685478" << qint64(0) << Recusa;
    QTest::newRow("units bottom") << "units" << "-922337203685477" << qint64(0) << "-9223372036854770000";
    QTest::newRow("units under") << "units" << "-922337203685478" << qint64(0) << Recusa;
    QTest::newRow("cents top") << "cents" << "92233720368547758" << qint64(0) << "9223372036854775800";
    // A centavo is 100 raw, so this would be 9223372036854775900, 93 above max.
    QTest::newRow("cents over") << "cents" << "92233720368547759" << qint64(0) << Recusa;
    // Doubles of this size are 0.125 apart, so the value passed is really -922337203685477.625;
    // the row still expects exactly min.
    QTest::newRow("double -2^63") << "double" << "-922337203685477.5808" << qint64(0) << Min;
    QTest::newRow("double 1e15") << "double" << "1e15" << qint64(0) << Recusa;
    QTest::newRow("double nan") << "double" << "nan" << qint64(0) << Recusa;
    QTest::newRow("double inf") << "double" << "-inf" << qint64(0) << Recusa;
}

void TstMoney::limitesInt64()
{
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(qint64, b);
    QFETCH(QString, esperado);
    // Useful only to the operations whose `a` is a raw amount. For grouped or decimal texts
    // toLongLong() gives 0, and those branches use `a` itself.
    const Money m = Money::fromRaw(a.toLongLong());
    const Money n = Money::fromRaw(b);
    if (op == u"+") {
        QCOMPARE(raw(m.plus(n)), esperado);
        QCOMPARE(rawOuRecusa([&] { return m + n; }), esperado);
        // The compound form works on a copy, so `m` keeps its value for the other checks.
        QCOMPARE(rawOuRecusa([&] { Money x = m; x += n; return x; }), esperado);
    } else if (op == u"-") {
        QCOMPARE(raw(m.minus(n)), esperado);
        QCOMPARE(rawOuRecusa([&] { return m - n; }), esperado);
        QCOMPARE(rawOuRecusa([&] { Money x = m; x -= n; return x; }), esperado);
    } else if (op == u"neg") {
        QCOMPARE(raw(m.negated()), esperado);
        QCOMPARE(rawOuRecusa([&] { return -m; }), esperado);
    } else if (op == u"*") {
        // The factor is the plain number `b`, not the amount `n`: raw times 2 doubles the amount.
        QCOMPARE(raw(m.times(b)), esperado);
        QCOMPARE(rawOuRecusa([&] { return m * b; }), esperado);
    } else if (op == u"round") {
        QCOMPARE(raw(m.rounded(int(b))), esperado);
    } else if (op == u"format") {
        QCOMPARE(m.format(int(b)), esperado);
    } else if (op == u"plain") {
        QCOMPARE(m.plainText(), esperado);
    } else if (op == u"ctext") {
        QCOMPARE(m.toCString(), esperado);
    } else if (op == u"parse") {
        QCOMPARE(raw(Money::parse(a)), esperado);
    } else if (op == u"parseC") {
        QCOMPARE(raw(Money::parseC(a)), esperado);
    } else if (op == u"units") {
        QCOMPARE(rawOuRecusa([&] { return Money::fromUnits(a.toLongLong()); }), esperado);
    } else if (op == u"cents") {
        QCOMPARE(rawOuRecusa([&] { return Money::fromCents(a.toLongLong()); }), esperado);
    } else if (op == u"double") {
        const double d = a == u"nan" ? std::nan("") : a == u"-inf" ? -HUGE_VAL : a.toDouble();
        QCOMPARE(rawOuRecusa([&] { return Money::fromDouble(d); }), esperado);
    } else {
        // Without this a misspelt operation in the table would check nothing and its row would
        // pass.
        QFAIL("unknown operation");
    }
}

void TstMoney::multiplicaPorTaxa_data()
{
    QTest::addColumn<qint64>("valor"); // raw
    QTest::addColumn<qint64>("numerador");
    QTest::addColumn<qint64>("denominador");
    // The mode travels as an int and is cast back to Rounding in the test body.
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("casas");
    QTest::addColumn<QString>("esperado"); // raw, or "recusado"
    const int longe = int(Rounding::HalfAwayFromZero), par = int(Rounding::HalfToEven),
              corta = int(Rounding::TowardZero);
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("1/3 half away") << qint64(10000) << qint64(1) << qint64(3) << longe << 4 << "3333";
    QTest::newRow("2/3 half away") << qint64(10000) << qint64(2) << qint64(3) << longe << 4 << "6667";
    QTest::newRow("2/3 toward zero") << qint64(10000) << qint64(2) << qint64(3) << corta << 4 << "6666";
    QTest::newRow("-2/3 toward zero") << qint64(-10000) << qint64(2) << qint64(3) << corta << 4 << "-6666";
    QTest::newRow("0,015 half away") << qint64(150) << qint64(1) << qint64(1) << longe << 2 << "200";
    // Raw 150 is 1,5 centavos, whose even neighbour is also the one further from zero, so both
    // modes give 200. Only 0,025 below tells them apart: 2,5 centavos go to 3 away from zero and
    // to 2 for even.
    QTest::newRow("0,015 half even") << qint64(150) << qint64(1) << qint64(1) << par << 2 << "200";
    QTest::newRow("0,025 half away") << qint64(250) << qint64(1) << qint64(1) << longe << 2 << "300";
    QTest::newRow("0,025 half even") << qint64(250) << qint64(1) << qint64(1) << par << 2 << "200";
    QTest::newRow("-0,025 half away") << qint64(-250) << qint64(1) << qint64(1) << longe << 2 << "-300";
    QTest::newRow("-0,025 half even") << qint64(-250) << qint64(1) << qint64(1) << par << 2 << "-200";
    QTest::newRow("-0,025 toward zero") << qint64(-250) << qint64(1) << qint64(1) << corta << 2 << "-200";
    // 2,51 centavos is past the half, so the even rule doesn't apply and the nearest, 3, is taken.
    QTest::newRow("0,0251 half even") << qint64(251) << qint64(1) << qint64(1) << par << 2 << "300";
    // 2,5 % of 150,00 and of 33,33 (0,83325)
    QTest::newRow("2,5% of 150") << qint64(1500000) << qint64(25000) << qint64(1000000) << longe << 2 << "37500";
    // 333300 * 25000 / 1000000 is 8332,5, an exact half: 8333 away from zero, 8332 for even.
    QTest::newRow("2,5% of 33,33 away") << qint64(333300) << qint64(25000) << qint64(1000000) << longe << 4 << "8333";
    QTest::newRow("2,5% of 33,33 even") << qint64(333300) << qint64(25000) << qint64(1000000) << par << 4 << "8332";
    QTest::newRow("2,5% of 33,33 cents") << qint64(333300) << qint64(25000) << qint64(1000000) << longe << 2 << "8300";
    // The sign of the denominator counts as well: 10000 * 1 / -2 is -5000.
    QTest::newRow("negative denominator") << qint64(10000) << qint64(1) << qint64(-2) << longe << 4 << "-5000";
    QTest::newRow("zero denominator") << qint64(10000) << qint64(1) << qint64(0) << longe << 4 << Recusa;
    QTest::newRow("max x 1") << max << qint64(1) << qint64(1) << longe << 4 << Max;
    QTest::newRow("max x 2") << max << qint64(2) << qint64(1) << longe << 4 << Recusa;
    QTest::newRow("min x -1") << min << qint64(-1) << qint64(1) << longe << 4 << Recusa;
    // The product before the division is near 2^126, far beyond 64 bits, though the result fits.
    // Refusing or wrapping at the intermediate step would fail this row and the next.
    QTest::newRow("max x max/max") << max << max << max << longe << 4 << Max;
    QTest::newRow("min x max/max") << min << max << max << longe << 4 << Min;
    // Half of max is 4611686018427387903,5. The upper neighbour is even, so both half modes agree
    // on it, and only toward zero gives the one ending in 903.
    QTest::newRow("max x 1/2 away") << max << qint64(1) << qint64(2) << longe << 4 << "4611686018427387904";
    QTest::newRow("max x 1/2 even") << max << qint64(1) << qint64(2) << par << 4 << "4611686018427387904";
    QTest::newRow("max x 1/2 toward zero") << max << qint64(1) << qint64(2) << corta << 4 << "4611686018427387903";
    QTest::newRow("max to whole reais") << max << qint64(1) << qint64(1) << longe << 0 << Recusa;
    // Cutting the decimals leaves 477 whole reais, which fits; rounding the same amount in the row
    // before needs 478 and is refused.
    QTest::newRow("max to whole reais, cut") << max << qint64(1) << qint64(1) << corta << 0 << "9223372036854770000";
}

void TstMoney::multiplicaPorTaxa()
{
    QFETCH(qint64, valor);
    QFETCH(qint64, numerador);
    QFETCH(qint64, denominador);
    QFETCH(int, modo);
    QFETCH(int, casas);
    QFETCH(QString, esperado);
    const Money m = Money::fromRaw(valor);
    QCOMPARE(raw(m.times(Rate(numerador, denominador), Rounding(modo), casas)), esperado);
    // A rate of 1/1 leaves only the rounding, so rounded() must agree with times() in these rows,
    // refusals included.
    if (numerador == 1 && denominador == 1)
        QCOMPARE(raw(m.rounded(casas, Rounding(modo))), esperado);
    // A percentage held as an amount: 2,5 is 25000 ten-thousandths, the rate 25000 / 1000000.
    if (denominador == Money::Scale * 100)
        QCOMPARE(raw(m.times(Rate::percent(Money::fromRaw(numerador)), Rounding(modo), casas)), esperado);
}

void TstMoney::comparaTextoExato_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qint64>("valor"); // raw
    // The sign of the text compared with the amount: -1 means the text is the smaller.
    QTest::addColumn<int>("ordem");    // -1, 0, 1; 2 when the text is no number
    const qint64 limite = 99999999900; // 9.999.999,99
    // Reading this text as an amount would round ,98999 up to ,9900 and make it equal to the
    // limit. The comparison has to use every decimal written, here and in the next row.
    QTest::newRow("below by a thousandth of a centavo") << "9.999.999,98999" << limite << -1;
    QTest::newRow("above past the fourth decimal") << "9.999.999,99001" << limite << 1;
    QTest::newRow("equal with trailing zeros") << "9.999.999,990000000" << limite << 0;
    QTest::newRow("equal with leading zeros") << "0009999999,99" << limite << 0;
    // A minus sign before zero doesn't make the text smaller than zero.
    QTest::newRow("negative zero") << "-0,0000" << qint64(0) << 0;
    QTest::newRow("tiny positive") << "0,00000001" << qint64(0) << 1;
    QTest::newRow("tiny negative") << "-0,00000001" << qint64(0) << -1;
    QTest::newRow("negative equal") << "-1" << qint64(-10000) << 0;
    // Below zero the order of the digits turns round: 1,00001 is larger than 1, so with the minus
    // it is smaller.
    QTest::newRow("more negative") << "-1,00001" << qint64(-10000) << -1;
    QTest::newRow("less negative") << "-0,99999" << qint64(-10000) << 1;
    // Texts that no amount can hold, which parse() refuses, still have an order against the
    // limits.
    QTest::newRow("above the largest") << "922.337.203.685.478" << std::numeric_limits<qint64>::max() << 1;
    QTest::newRow("below the smallest") << "-922.337.203.685.477,58081" << std::numeric_limits<qint64>::min() << -1;
    QTest::newRow("far above") << "99999999999999999999999" << std::numeric_limits<qint64>::max() << 1;
    QTest::newRow("letters") << "abc" << qint64(0) << 2;
    // The point groups thousands, and one digit after it is no group, so this is no number and not
    // 12,5.
    QTest::newRow("point decimal") << "12.5" << qint64(0) << 2;
}

void TstMoney::comparaTextoExato()
{
    QFETCH(QString, texto);
    QFETCH(qint64, valor);
    QFETCH(int, ordem);
    const auto c = Money::compareText(texto, Money::fromRaw(valor));
    // The 2 in the table is never compared as an order: it stands for an empty answer, and the
    // check below is skipped for it.
    QCOMPARE(c.has_value(), ordem != 2);
    if (c)
        QCOMPARE(*c < 0 ? -1 : *c > 0 ? 1 : 0, ordem);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
