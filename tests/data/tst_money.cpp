#include "data/Money.h"
#include "data/Value.h"
#include <QTest>

using namespace kelmo;

class TstMoney : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void formatRoundsHalvesAwayFromZero();
    void plainTexts();
};

void TstMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("grouped") << "1.234,56" << true << qint64(12345600);
    QTest::newRow("comma") << "12,5" << true << qint64(125000);
    QTest::newRow("negative") << "-3" << true << qint64(-30000);
    QTest::newRow("five decimals round") << "0,00005" << true << qint64(1);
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
    QCOMPARE(m.has_value(), ok);
    if (ok)
        QCOMPARE(m->raw(), raw);
}

void TstMoney::formatRoundsHalvesAwayFromZero()
{
    QCOMPARE(Money::fromRaw(12345000).format(), QString("1.234,50"));
    QCOMPARE(Money::fromRaw(50).format(), QString("0,01"));
    QCOMPARE(Money::fromRaw(-50).format(), QString("-0,01"));
    QCOMPARE(Money::fromRaw(49).format(), QString("0,00"));
    QCOMPARE(Money::fromUnits(1234567).format(), QString("1.234.567,00"));
    QCOMPARE(Money::parse("0,1").value() + Money::parse("0,2").value(), Money::parse("0,3").value());
}

void TstMoney::plainTexts()
{
    QCOMPARE(Value(Money::parse("1234,5").value()).plainText(), QString("1234,5"));
    QCOMPARE(Value(qint64(7)).plainText(), QString("7"));
    QCOMPARE(Value(2.5).plainText(), QString("2,5"));
    QCOMPARE(Value(QDate(2024, 3, 5)).plainText(), QString("05/03/2024"));
    QCOMPARE(Value(QTime(8, 30)).plainText(), QString("08:30:00"));
    QCOMPARE(Value(QDateTime(QDate(2024, 3, 5), QTime(8, 30))).plainText(), QString("05/03/2024 08:30:00"));
    QCOMPARE(Value::null().plainText(), QString());
    QCOMPARE(Value().plainText(), QString());
}

QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
