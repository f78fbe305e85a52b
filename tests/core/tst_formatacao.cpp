/*
 * Checks, from tables of cases, how values become Brazilian-style text (point between groups,
 * comma before decimals, day before month) and how typed text becomes values again. For each
 * table-driven check, Qt Test first runs the slot of the same name ending in _data, then the check
 * once per row, which fetches the columns by name. The expected texts are exact, down to blanks
 * and underscores. The last check has no table: it loops over the mask kinds itself. No case needs
 * a database or state left by another.
 */
#include "core/Formatacao.h"
#include <QTest>
#include <limits>

using namespace kelmo;

// Patterns are written with a comma for groups and a point for decimals, the reverse of the text
// they produce: 1234.5 comes out as 1.234,50.
static const QString Moeda = QStringLiteral("##,##0.00");

class TstFormatacao : public QObject {
    Q_OBJECT
private slots:
    void formataValor_data();
    void formataValor();
    void textoParaData_data();
    void textoParaData();
    void textoParaValor_data();
    void textoParaValor();
    void formataMascara_data();
    void formataMascara();
    void mascaraVaziaVoltaIgual();
};

void TstFormatacao::formataValor_data()
{
    // The order of the columns is the order of the << values in each row, and the names must match
    // the QFETCH names in formataValor().
    QTest::addColumn<Value>("valor");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("texto");
    // the callers' currency pattern
    QTest::newRow("1234.5") << Value(1234.5) << Moeda << "1.234,50";
    QTest::newRow("money 1234.5") << Value(Money::fromCents(123450)) << Moeda << "1.234,50";
    QTest::newRow("zero") << Value(0) << Moeda << "0,00";
    // Under a number pattern null, empty and blank text all count as zero; without a pattern,
    // further down, null and empty give an empty text instead.
    QTest::newRow("null") << Value::null() << Moeda << "0,00";
    QTest::newRow("empty") << Value() << Moeda << "0,00";
    QTest::newRow("three spaces") << Value("   ") << Moeda << "0,00";
    QTest::newRow("-3") << Value(-3) << Moeda << "-3,00";
    QTest::newRow("text amount") << Value("1.234,5") << Moeda << "1.234,50";
    QTest::newRow("millions") << Value(1234567.891) << Moeda << "1.234.567,89";
    // One raw unit of Money is 0,0001, so 50 is 0,0050, exactly half a cent, and rounds away from
    // zero on both sides. At -49 the result is zero and must lose its minus sign.
    QTest::newRow("half up") << Value(Money::fromRaw(50)) << Moeda << "0,01";
    QTest::newRow("half away from zero") << Value(Money::fromRaw(-50)) << Moeda << "-0,01";
    QTest::newRow("rounds to zero") << Value(Money::fromRaw(-49)) << Moeda << "0,00";
    // Rounding up runs through all the nines and adds a digit, so the group separator has to be
    // placed after rounding.
    QTest::newRow("carry") << Value(999.995) << Moeda << "1.000,00";
    // The double nearest to 2.675 lies slightly below it; rounding the binary value would give
    // 2,67, so the decimal digits must be what is rounded.
    QTest::newRow("binary 2.675") << Value(2.675) << Moeda << "2,68";
    // This integer is above the largest Money (about 922 trillion), so integers cannot be
    // formatted by way of Money.
    QTest::newRow("huge int") << Value(qint64(4000000000000000)) << Moeda << "4.000.000.000.000.000,00";
    QTest::newRow("not a number") << Value("abc") << Moeda << "abc";
    // the ends of the currency range
    QTest::newRow("largest money") << Value(Money::max()) << Moeda << "922.337.203.685.477,58";
    QTest::newRow("largest money text") << Value("922.337.203.685.477,5807") << Moeda << "922.337.203.685.477,58";
    // Rounding ,5807 up to a whole gives ...478, which is itself beyond the Money range: the
    // rounded result cannot be held in a Money again.
    QTest::newRow("largest money whole") << Value(Money::max()) << "##,##0" << "922.337.203.685.478";
    QTest::newRow("largest money 4 decimals") << Value(Money::max()) << "0.0000" << "922337203685477,5807";
    QTest::newRow("smallest money") << Value(Money::min()) << Moeda << "-922.337.203.685.477,58";
    QTest::newRow("smallest money whole") << Value(Money::min()) << "##,##0" << "-922.337.203.685.478";
    // Text beyond the currency range is returned as it was typed, which is why no ",00" is added
    // here.
    QTest::newRow("above the largest text") << Value("922.337.203.685.478") << Moeda << "922.337.203.685.478";
    // A double holds whole numbers exactly only up to 2^53, so these last digits come out right
    // only if the integer never passes through one.
    QTest::newRow("largest int") << Value(std::numeric_limits<qint64>::max()) << Moeda
                                 << "9.223.372.036.854.775.807,00";
    // The magnitude of this number does not fit in a qint64, so dropping the sign by negating it
    // would overflow.
    QTest::newRow("smallest int") << Value(std::numeric_limits<qint64>::min()) << Moeda
                                  << "-9.223.372.036.854.775.808,00";
    // In text the point only separates groups of three digits; "12.5" is therefore no number and
    // comes back unchanged, not as 125 or 12,50.
    QTest::newRow("point decimal refused") << Value("12.5") << Moeda << "12.5";
    // no pattern: the plain text, no group separator, shortest digits
    QTest::newRow("plain null") << Value::null() << QString() << "";
    QTest::newRow("plain empty") << Value() << QString() << "";
    QTest::newRow("plain money") << Value(Money::fromCents(123450)) << QString() << "1234,5";
    QTest::newRow("plain whole money") << Value(Money::fromUnits(1234567)) << QString() << "1234567";
    QTest::newRow("plain double") << Value(0.1) << QString() << "0,1";
    QTest::newRow("plain int") << Value(1234567) << QString() << "1234567";
    QTest::newRow("plain text") << Value("  x ") << QString() << "  x ";
    QTest::newRow("plain date") << Value(QDate(2024, 3, 5)) << QString() << "05/03/2024";
    QTest::newRow("plain time") << Value(QTime(8, 30)) << QString() << "08:30:00";
    QTest::newRow("plain date-time") << Value(QDateTime(QDate(2024, 3, 5), QTime(8, 30))) << QString()
                                     << "05/03/2024 08:30:00";
    // The "&" pattern gives the plain text, with no fixed decimals: 1,5 and not 1,50.
    QTest::newRow("ampersand") << Value(Money::fromCents(150)) << "&" << "1,5";
    // code patterns
    QTest::newRow("000") << Value(5) << "000" << "005";
    // A code kept as text is read as the number 1 and padded again, so its leading zeros survive.
    QTest::newRow("000000 text") << Value("000001") << "000000" << "000001";
    // The zeros of a pattern set a minimum width; longer numbers are not cut.
    QTest::newRow("000 wider") << Value(12345) << "000" << "12345";
    QTest::newRow("##0") << Value(0) << "##0" << "0";
    QTest::newRow("0.##") << Value(1.5) << "0.##" << "1,5";
    // The comma belongs to the pattern and stays even when the optional decimals are all absent.
    QTest::newRow("0.## whole") << Value(1) << "0.##" << "1,";
    // date patterns
    QTest::newRow("date") << Value(QDate(2024, 3, 5)) << "dd/mm/yyyy" << "05/03/2024";
    QTest::newRow("date text") << Value("5/3/2024") << "dd/mm/yyyy" << "05/03/2024";
    QTest::newRow("time") << Value(QTime(8, 5)) << "hh:mm" << "08:05";
    // "mm" is the month after "dd" and the minutes after "hh", both within one pattern.
    QTest::newRow("date-time") << Value(QDateTime(QDate(2024, 3, 5), QTime(8, 30))) << "dd/mm/yyyy hh:mm"
                               << "05/03/2024 08:30";
}

void TstFormatacao::formataValor()
{
    QFETCH(Value, valor);
    QFETCH(QString, formato);
    QFETCH(QString, texto);
    QCOMPARE(FormataValor(valor, formato), texto);
}

void TstFormatacao::textoParaData_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Value>("valor");
    QTest::newRow("date") << "05/03/2024" << Value(QDate(2024, 3, 5));
    QTest::newRow("short date") << "5/3/2024" << Value(QDate(2024, 3, 5));
    QTest::newRow("two-digit year") << "05/03/24" << Value(QDate(2024, 3, 5));
    // Two-digit years fall in two centuries: 24 is read as 2024 but 30 as 1930.
    QTest::newRow("two-digit year 30") << "05/03/30" << Value(QDate(1930, 3, 5));
    QTest::newRow("blanks around") << " 05/03/2024 " << Value(QDate(2024, 3, 5));
    QTest::newRow("time") << "08:30" << Value(QTime(8, 30));
    QTest::newRow("time with seconds") << "08:30:15" << Value(QTime(8, 30, 15));
    QTest::newRow("date and time") << "05/03/2024 08:30" << Value(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
    QTest::newRow("empty mask") << "__/__/____" << Value::null();
    // A mask with any part still open gives null; the missing year is not filled in from today's
    // date.
    QTest::newRow("partly filled mask") << "05/03/____" << Value::null();
    QTest::newRow("31 February") << "31/02/2024" << Value::null();
    // Day and month are not swapped to rescue an impossible month.
    QTest::newRow("month before day") << "12/25/2024" << Value::null();
    QTest::newRow("empty time mask") << "__:__" << Value::null();
    QTest::newRow("hour 25") << "25:00" << Value::null();
    QTest::newRow("empty") << "" << Value::null();
    QTest::newRow("letters") << "ontem" << Value::null();
}

void TstFormatacao::textoParaData()
{
    QFETCH(QString, texto);
    QFETCH(Value, valor);
    const Value r = TextoParaData(texto);
    // The kind is checked apart from the equality, so a time returned as a date-time fails
    // whatever == makes of the two. It is cast to int for the comparison.
    QCOMPARE(int(r.kind()), int(valor.kind()));
    QVERIFY(r == valor);
    // A time alone, seen as a date-time, falls on the zero date, 30/12/1899; the date mask below
    // shows the same day for a time.
    if (r.kind() == Value::Kind::Time)
        QCOMPARE(r.toDateTime(), QDateTime(QDate(1899, 12, 30), valor.toTime()));
}

void TstFormatacao::textoParaValor_data()
{
    QTest::addColumn<QString>("texto");
    // What the call must return when the text is no amount. A failed row expects the fallback
    // itself, kind included: Value(0) stays an integer and does not become Money.
    QTest::addColumn<Value>("fallback");
    QTest::addColumn<Value>("valor");
    QTest::newRow("grouped") << "1.234,56" << Value::null() << Value(Money::fromCents(123456));
    QTest::newRow("decimal") << "12,5" << Value::null() << Value(Money::fromCents(1250));
    QTest::newRow("negative") << "-3" << Value::null() << Value(Money::fromUnits(-3));
    QTest::newRow("ungrouped") << "1234,5" << Value::null() << Value(Money::fromCents(123450));
    QTest::newRow("four decimals") << "0,1234" << Value::null() << Value(Money::fromRaw(1234));
    QTest::newRow("blanks") << " 7 " << Value::null() << Value(Money::fromUnits(7));
    QTest::newRow("empty to null") << "" << Value::null() << Value::null();
    QTest::newRow("letters to null") << "abc" << Value::null() << Value::null();
    QTest::newRow("letters to zero") << "abc" << Value(0) << Value(0);
    // As a group separator the point needs three digits after it, so 1234.56 is refused rather
    // than read as 123456.
    QTest::newRow("point decimal") << "1234.56" << Value::null() << Value::null();
    QTest::newRow("two commas") << "1,2,3" << Value::null() << Value::null();
    QTest::newRow("largest amount") << "922.337.203.685.477,5807" << Value::null() << Value(Money::max());
    QTest::newRow("smallest amount") << "-922.337.203.685.477,5808" << Value::null() << Value(Money::min());
    QTest::newRow("above the largest") << "922.337.203.685.478" << Value::null() << Value::null();
    // One raw unit past the maximum must be refused, not wrapped round or clamped; the next row
    // does the same below the minimum, with a fallback of zero.
    QTest::newRow("above the largest by 0,0001") << "922.337.203.685.477,5808" << Value::null() << Value::null();
    QTest::newRow("below the smallest") << "-922.337.203.685.477,5809" << Value(0) << Value(0);
}

void TstFormatacao::textoParaValor()
{
    QFETCH(QString, texto);
    QFETCH(Value, fallback);
    QFETCH(Value, valor);
    const Value r = TextoParaValor(texto, fallback);
    QCOMPARE(int(r.kind()), int(valor.kind()));
    QVERIFY(r == valor);
}

void TstFormatacao::formataMascara_data()
{
    QTest::addColumn<Value>("valor");
    // The mask kind: 0 CNPJ, 1 CPF, 2 phone with area code, 4 phone without it, 5 CEP, 6 date, 7
    // free text, 8 time. Kind 3 and numbers outside the list give an empty text.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("cpf") << Value("123.456.789-09") << 1 << "123.456.789-09";
    QTest::newRow("cpf bare") << Value("12345678909") << 1 << "123.456.789-09";
    QTest::newRow("cpf seven digits") << Value("1234567") << 1 << "123.456.7__-__";
    // Digits fill the slots from the left and the surplus is dropped: of twelve digits the final 2
    // is lost.
    QTest::newRow("cpf too many digits") << Value("123.456.789-012") << 1 << "123.456.789-01";
    QTest::newRow("cpf blank") << Value("   ") << 1 << "___.___.___-__";
    QTest::newRow("cpf empty") << Value() << 1 << "___.___.___-__";
    QTest::newRow("cnpj eight digits") << Value("12345678") << 0 << "12.345.678/____-__";
    QTest::newRow("cnpj partly filled box") << Value("12.3__.___/____-__") << 0 << "12.3__.___/____-__";
    QTest::newRow("phone") << Value("113") << 2 << "(11)3___-____";
    // The blank typed after the area code uses up a slot, which stays open, so 312 starts one
    // place later.
    QTest::newRow("phone space takes a slot") << Value("(11) 312") << 2 << "(11)_312-____";
    QTest::newRow("phone without area code") << Value("12345678") << 4 << "1234-5678";
    QTest::newRow("cep") << Value("012.345-678") << 5 << "012.345-678";
    // Separators in the text are skipped and the digits laid out afresh, so eight digits typed as
    // 2-3-3 regroup as 3-3-2 with the last slot open.
    QTest::newRow("cep eight digits") << Value("12.345-678") << 5 << "123.456-78_";
    // A letter is not shown but still takes its slot, leaving it open.
    QTest::newRow("cep letters") << Value("a1b2") << 5 << "_1_.2__-___";
    QTest::newRow("date") << Value(QDate(2024, 3, 5)) << 6 << "05/03/2024";
    QTest::newRow("date-time") << Value(QDateTime(QDate(2024, 3, 5), QTime(8, 30))) << 6 << "05/03/2024";
    // Date text is parsed as a date and padded, not poured digit by digit into the slots; text
    // that is no date gives the empty mask.
    QTest::newRow("date text") << Value("5/3/2024") << 6 << "05/03/2024";
    QTest::newRow("date null") << Value::null() << 6 << "__/__/____";
    QTest::newRow("date text not a date") << Value("abc") << 6 << "__/__/____";
    QTest::newRow("time on the zero date") << Value(QTime(8, 30)) << 6 << "30/12/1899";
    QTest::newRow("time") << Value(QTime(8, 30)) << 8 << "08:30";
    QTest::newRow("time empty text") << Value("") << 8 << "__:__";
    // Time text, unlike date text, fills the slots digit by digit: 8, 3, 0 become 83:0_.
    QTest::newRow("time text 8:30") << Value("8:30") << 8 << "83:0_";
    QTest::newRow("time null") << Value::null() << 8 << "__:__";
    QTest::newRow("free null") << Value::null() << 7 << "";
    QTest::newRow("free text") << Value("  livre ") << 7 << "  livre ";
    QTest::newRow("free number") << Value(Money::fromCents(150)) << 7 << "1,5";
    QTest::newRow("none") << Value("123") << 3 << "";
    QTest::newRow("kind 9") << Value("123") << 9 << "";
    QTest::newRow("kind -1") << Value("123") << -1 << "";
}

void TstFormatacao::formataMascara()
{
    QFETCH(Value, valor);
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QCOMPARE(FormataMascara(valor, tipo), texto);
}

void TstFormatacao::mascaraVaziaVoltaIgual()
{
    // Kinds 3 and 7 are left out because they have no slots: null gives them an empty text, not a
    // mask.
    for (int tipo : {0, 1, 2, 4, 5, 6, 8}) {
        const QString vazia = mascaraVazia(tipo);
        QVERIFY(!vazia.isEmpty());
        // An untouched box hands its mask back as text, so underscores must count as open slots
        // and separators must not use any up; otherwise the mask would shift each time it is
        // formatted.
        QCOMPARE(FormataMascara(Value(vazia), tipo), vazia);
        QCOMPARE(FormataMascara(Value::null(), tipo), vazia);
    }
}

// Runs on a core application, without a display. The .moc include has to follow the class, since
// Q_OBJECT is used here in a .cpp.
QTEST_GUILESS_MAIN(TstFormatacao)
#include "tst_formatacao.moc"
