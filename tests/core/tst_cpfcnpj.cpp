/*
 * Runs ValidaCpfCnpj over a table of typed numbers, one call of checa for each row of checa_data.
 * The rows expect non-digits to be skipped and the count of digits left to choose the rule: under
 * eleven fails, eleven to thirteen are judged as a CPF, fourteen or more as a CNPJ, with surplus
 * digits ignored.
 */
#include "core/CpfCnpj.h"
#include <QTest>

using namespace kelmo;

class TstCpfCnpj : public QObject {
    Q_OBJECT
private slots:
    void checa_data();
    void checa();
};

void TstCpfCnpj::checa_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("valido");
    // CPF
    QTest::newRow("cpf masked") << "111.444.777-35" << true;
    QTest::newRow("cpf bare") << "11144477735" << true;
    QTest::newRow("cpf other") << "123.456.789-09" << true;
    QTest::newRow("cpf other 2") << "529.982.247-25" << true;
    // The weighted sums are 253 and 297, both multiples of 11; 11 minus 0 is no single digit, so
    // each check digit is 0.
    QTest::newRow("cpf remainder 0 gives 0") << "942.080.939-00" << true;
    QTest::newRow("cpf remainder 0, typed 11") << "942.080.939-11" << false;
    QTest::newRow("cpf wrong second digit") << "111.444.777-36" << false;
    QTest::newRow("cpf wrong first digit") << "111.444.777-45" << false;
    // Its check digits do hold, so only the all-equal test refuses it.
    QTest::newRow("cpf all ones") << "111.111.111-11" << false;
    QTest::newRow("cpf all zeros") << "000.000.000-00" << false;
    QTest::newRow("cpf twelve digits") << "111.444.777-351" << true;
    QTest::newRow("cpf thirteen digits") << "1114447773599" << true;
    // The all-equal test looks at the whole string: these pass it and are then
    // judged as the CPF of their first eleven digits, whose check digits hold.
    QTest::newRow("eleven ones then a two") << "111.111.111-112" << true;
    QTest::newRow("eleven zeros then a one") << "000000000001" << true;
    QTest::newRow("letters and blanks skipped") << "cpf: 111 444 777 35" << true;
    // CNPJ
    QTest::newRow("cnpj masked") << "11.222.333/0001-81" << true;
    QTest::newRow("cnpj bare") << "11222333000181" << true;
    QTest::newRow("cnpj wrong") << "11.222.333/0001-82" << false;
    QTest::newRow("cnpj wrong first") << "11.222.333/0001-91" << false;
    QTest::newRow("cnpj more than 14 digits") << "11.222.333/0001-8155" << true;
    // The sums are 275 and 298, remainders 0 and 1; both give check digit 0.
    QTest::newRow("cnpj remainders 0 and 1") << "55.244.456/4970-00" << true;
    QTest::newRow("cnpj all equal") << "11.111.111/1111-11" << false;
    // too short
    QTest::newRow("empty cpf mask") << "___.___.___-__" << false;
    QTest::newRow("empty cnpj mask") << "__.___.___/____-__" << false;
    // The prompt is not a digit, which leaves ten.
    QTest::newRow("ten digits") << "111.444.777-3_" << false;
    QTest::newRow("empty") << "" << false;
}

void TstCpfCnpj::checa()
{
    QFETCH(QString, numero);
    QFETCH(bool, valido);
    QCOMPARE(ValidaCpfCnpj(numero), valido);
}

QTEST_GUILESS_MAIN(TstCpfCnpj)
#include "tst_cpfcnpj.moc"
