/*
 * Checks how EscreveExtenso spells an amount in Portuguese words, comparing whole strings so that
 * commas, "e", "de" and capitals all count. Table-driven tests cover text amounts with and without
 * the currency noun, and a further test passes integers, doubles and Money. The last table holds
 * inputs that must give an empty string: non-positive or non-numeric values, amounts above
 * 9.999.999,99 and amounts too small to make a centavo. Qt Test runs each data function before its
 * test and then calls the test once per row, so the rows share no state.
 */
#include "core/Extenso.h"
#include <QTest>
#include <limits>

using namespace kelmo;

class TstExtenso : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its table by the "_data" suffix, so both names must change
    // together. The functions must stay private slots to be found and run.
    void palavras_data();
    void palavras();
    void semMoeda_data();
    void semMoeda();
    void tiposDeValor();
    void foraDoIntervalo_data();
    void foraDoIntervalo();
};

void TstExtenso::palavras_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    // Amounts use "." between thousands and "," before the decimals. A comma follows "mil" when
    // units remain (1.100), but "milhão" takes none when the thousands group is 000 (1.000.001).
    // "de" appears only when both lower groups are zero, as in 1.000.000.
    const QList<std::pair<const char *, const char *>> casos = {
        {"1", "Um real"},
        {"2", "Dois reais"},
        {"21", "Vinte e um reais"},
        {"100", "Cem reais"},
        {"101", "Cento e um reais"},
        {"120", "Cento e vinte reais"},
        {"123", "Cento e vinte e três reais"},
        {"1.000", "Um mil reais"},
        {"1.001,10", "Um mil, um reais e dez centavos"},
        {"1.100", "Um mil, cem reais"},
        {"12.345", "Doze mil, trezentos e quarenta e cinco reais"},
        {"1.000.000", "Um milhão de reais"},
        {"1.000.001", "Um milhão um reais"},
        {"2.000.000", "Dois milhões de reais"},
        {"2.500.000", "Dois milhões, quinhentos mil reais"},
        {"1.234.567,89", "Um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e oitenta e "
                         "nove centavos"},
        {"9.999.999,99", "Nove milhões, novecentos e noventa e nove mil, novecentos e noventa e nove reais e noventa "
                         "e nove centavos"},
        {"0,01", "Um centavo"},
        {"0,50", "Cinqüenta centavos"},
        {"1,01", "Um real e um centavo"},
        // groups of exactly one hundred, the teens, a group 00x
        {"100.100", "Cem mil, cem reais"},
        {"199", "Cento e noventa e nove reais"},
        {"115", "Cento e quinze reais"},
        {"1.005.000", "Um milhão, cinco mil reais"},
        {"3.000.015", "Três milhões quinze reais"},
        {"55,55", "Cinqüenta e cinco reais e cinqüenta e cinco centavos"},
        {"19,19", "Dezenove reais e dezenove centavos"},
        // rounding to centavos, halves away from zero
        {"0,995", "Um real"},
        {"0,005", "Um centavo"},
        {"0,0049", ""},
        {"2,345", "Dois reais e trinta e cinco centavos"},
        {"  10  ", "Dez reais"},
        // the limit is judged on the digits as written, the words on the rounded amount
        {"9.999.999,98999", "Nove milhões, novecentos e noventa e nove mil, novecentos e noventa e nove reais e "
                            "noventa e nove centavos"},
        {"9.999.999,9899999999", "Nove milhões, novecentos e noventa e nove mil, novecentos e noventa e nove "
                                 "reais e noventa e nove centavos"},
        {"9.999.999,9900000", "Nove milhões, novecentos e noventa e nove mil, novecentos e noventa e nove reais e "
                              "noventa e nove centavos"},
        {"0,00001", ""},
    };
    // The amount doubles as the row name, so a failure shows its input; keep the amounts distinct.
    // The texts hold accented letters, hence the explicit UTF-8 decoding.
    for (const auto &[v, t] : casos)
        QTest::newRow(v) << QString::fromUtf8(v) << QString::fromUtf8(t);
}

void TstExtenso::palavras()
{
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    QCOMPARE(EscreveExtenso(Value(valor), true), texto);
}

void TstExtenso::semMoeda_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("texto");
    // Without currency only "reais" goes: "centavos" stays, and the "de" after an exact million is
    // kept at the end of the string.
    QTest::newRow("1.001,10") << "1.001,10" << "Um mil, um e dez centavos";
    QTest::newRow("100") << "100" << "Cem";
    QTest::newRow("0,50") << "0,50" << QString::fromUtf8("Cinqüenta centavos");
    QTest::newRow("1.000.000") << "1.000.000" << QString::fromUtf8("Um milhão de");
}

void TstExtenso::semMoeda()
{
    QFETCH(QString, valor);
    QFETCH(QString, texto);
    QCOMPARE(EscreveExtenso(Value(valor), false), texto);
}

void TstExtenso::tiposDeValor()
{
    // These calls omit the second argument, so they also pin its default to the form with
    // currency.
    QCOMPARE(EscreveExtenso(Value(21)), QStringLiteral("Vinte e um reais"));
    QCOMPARE(EscreveExtenso(Value(qint64(1000000))), QString::fromUtf8("Um milhão de reais"));
    QCOMPARE(EscreveExtenso(Value(Money::fromCents(100110))), QStringLiteral("Um mil, um reais e dez centavos"));
    QCOMPARE(EscreveExtenso(Value(1.01)), QStringLiteral("Um real e um centavo"));
    QCOMPARE(EscreveExtenso(Value(0.5)), QString::fromUtf8("Cinqüenta centavos"));
    // Thirteen characters reach just past the first comma, enough to show that a double at the
    // upper limit is accepted, although binary cannot hold 9999999.99 exactly.
    QCOMPARE(EscreveExtenso(Value(9999999.99)).left(13), QString::fromUtf8("Nove milhões,"));
}

void TstExtenso::foraDoIntervalo_data()
{
    QTest::addColumn<Value>("valor");
    QTest::newRow("zero") << Value("0");
    QTest::newRow("zero int") << Value(0);
    QTest::newRow("negative") << Value("-5");
    QTest::newRow("negative money") << Value(Money::fromCents(-1));
    QTest::newRow("ten million") << Value("10.000.000");
    QTest::newRow("ten million int") << Value(10000000);
    // Rounding first would bring this down to 9.999.999,99 and let it through; the limit has to be
    // tested before rounding. The next two rows put the excess further right, so cutting the text
    // to four or ten decimals would miss it.
    QTest::newRow("over by a thousandth") << Value("9.999.999,991");
    QTest::newRow("over past the fourth decimal") << Value("9.999.999,99001");
    QTest::newRow("over past the tenth decimal") << Value("9.999.999,99000000001");
    QTest::newRow("above the largest amount") << Value("922.337.203.685.478");
    QTest::newRow("largest amount") << Value("922.337.203.685.477,5807");
    QTest::newRow("below the smallest amount") << Value("-922.337.203.685.478");
    QTest::newRow("negative past the fourth decimal") << Value("-0,00001");
    QTest::newRow("largest money") << Value(Money::max());
    QTest::newRow("smallest money") << Value(Money::min());
    QTest::newRow("largest int") << Value(std::numeric_limits<qint64>::max());
    QTest::newRow("over double") << Value(9999999.991);
    // Raw units are ten-thousandths: 99999999901 is 9.999.999,9901, just over the limit.
    QTest::newRow("over money") << Value(Money::fromRaw(99999999901));
    QTest::newRow("letters") << Value("abc");
    // A point is not taken as a decimal separator in text, so this is refused rather than read as
    // twelve and a half.
    QTest::newRow("point decimal") << Value("12.5");
    QTest::newRow("empty text") << Value("");
    QTest::newRow("null") << Value::null();
    QTest::newRow("empty") << Value();
    QTest::newRow("date") << Value(QDate(2024, 3, 5));
    // Fits in 64 bits, but multiplying it by 100 to get centavos would overflow, so the range must
    // be checked before any such scaling.
    QTest::newRow("huge int") << Value(qint64(4000000000000000000));
    // Positive, yet it rounds to 0,00 and leaves nothing to spell.
    QTest::newRow("below half a centavo") << Value(0.001);
}

void TstExtenso::foraDoIntervalo()
{
    QFETCH(Value, valor);
    // Both forms must refuse the same inputs. QString compares null and empty as equal, so either
    // result passes.
    QCOMPARE(EscreveExtenso(valor, true), QString());
    QCOMPARE(EscreveExtenso(valor, false), QString());
}

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstExtenso)
#include "tst_extenso.moc"
