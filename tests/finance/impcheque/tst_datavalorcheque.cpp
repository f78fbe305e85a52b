// The cheque form's date and amount boxes, widget-free: the date's own two-digit
// year window and past-date refusal, and the amount's format and largest value.
#include "core/Extenso.h"
#include "finance/impcheque/DataValorChequeRegras.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::impcheque;

namespace {
// Passed as today to every saidaDataCheque call below, so the expected outcomes do not depend on
// the day the test runs. The rows are written around it: 05/03/2024 is accepted and 04/03/2024 is
// already past.
const QDate Hoje(2024, 3, 5);
}

class TstDataValorCheque : public QObject {
    Q_OBJECT
private slots:
    void saidaData_data();
    void saidaData();
    void janelaDoAnoNoutroSeculo();
    void valor_data();
    void valor();
    void maiorValor();
};

void TstDataValorCheque::saidaData_data()
{
    // QTEST reads a column by the type of the value it compares, so the outcome travels as an int
    // here and saidaData casts the enum to int to match.
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<int>("desfecho");
    QTest::addColumn<QString>("texto");
    const int V = SaidaData::Vazia, A = SaidaData::Aceita, I = SaidaData::Invalida, P = SaidaData::Passada;
    // The empty mask has two ways out: with Enter it becomes today's date, without it the box
    // stays empty. Neither counts as an invalid date.
    QTest::newRow("empty, Enter: today") << "__/__/____" << true << A << "05/03/2024";
    QTest::newRow("empty, Tab: stays empty") << "__/__/____" << false << V << "__/__/____";
    QTest::newRow("today") << "05/03/2024" << false << A << "05/03/2024";
    QTest::newRow("yesterday") << "04/03/2024" << false << P << "__/__/____";
    QTest::newRow("later, four digits kept") << "25/12/2030" << true << A << "25/12/2030";
    // With 2024 as the current year, two digits up to 50 fall in 2000-2050 and from 51 on in the
    // 1900s. So 50 gives 2050, accepted, while 51 gives 1951, which is refused as past and puts
    // the empty mask back.
    QTest::newRow("30 -> 2030") << "25/12/30__" << false << A << "25/12/2030";
    QTest::newRow("50 -> 2050") << "25/12/50__" << false << A << "25/12/2050";
    QTest::newRow("51 -> 1951, past") << "25/12/51__" << false << P << "__/__/____";
    QTest::newRow("75 -> 1975, past") << "25/12/75__" << false << P << "__/__/____";
    QTest::newRow("00 -> 2000, past") << "25/12/00__" << false << P << "__/__/____";
    // From "204_" the first two digits are taken, giving 25/12/2020. That is a real date before
    // 05/03/2024, so the outcome is past, not invalid.
    QTest::newRow("three digits: only two count") << "25/12/204_" << false << P << "__/__/____";
    QTest::newRow("31/02 invalid") << "31/02/2030" << false << I << "__/__/____";
    QTest::newRow("day and month only") << "25/12/____" << false << I << "__/__/____";
    QTest::newRow("one year digit") << "25/12/3___" << false << I << "__/__/____";
    QTest::newRow("day half typed") << "_5/12/2030" << false << I << "__/__/____";
    QTest::newRow("29/02 of a leap year") << "29/02/28__" << false << A << "29/02/2028";
}

void TstDataValorCheque::saidaData()
{
    QFETCH(QString, mostrado);
    QFETCH(bool, enter);
    const SaidaData s = saidaDataCheque(mostrado, enter, Hoje);
    QTEST(int(s.desfecho), "desfecho");
    QTEST(s.texto, "texto");
    // An accepted date must agree with the text put back in the box. Any other outcome, the empty
    // one included, must carry an invalid QDate.
    if (s.desfecho == SaidaData::Aceita)
        QCOMPARE(s.data.toString("dd/MM/yyyy"), s.texto);
    else
        QVERIFY(!s.data.isValid());
}

void TstDataValorCheque::janelaDoAnoNoutroSeculo()
{
    // The window follows the current year's century.
    const QDate em2130(2130, 1, 1);
    // In 2130 the window covers 2051 to 2150: 30 becomes 2130 and 51 drops back to 2051. A year
    // typed with four digits comes back unchanged even when it is past, because the refusal
    // belongs to saidaDataCheque.
    QCOMPARE(completaAnoCheque("25/12/30__", em2130), QString("25/12/2130"));
    QCOMPARE(completaAnoCheque("25/12/51__", em2130), QString("25/12/2051"));
    QCOMPARE(completaAnoCheque("25/12/2051", em2130), QString("25/12/2051"));
    QCOMPARE(textoDataInvalida(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'"));
    QCOMPARE(textoDataPassada(),
             QString("ATENÇÃO!!! Não é permitido data de pagamento de Títulos menos que a data de hoje. VERIFIQUE!!!"));
}

void TstDataValorCheque::valor_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("desfecho");
    QTest::addColumn<QString>("texto");
    const int V = ValorCheque::Vazio, A = ValorCheque::Aceito, N = ValorCheque::NaoNumero, X = ValorCheque::Acima;
    QTest::newRow("empty") << "" << V << "";
    QTest::newRow("1234,5") << "1234,5" << A << "1.234,50";
    QTest::newRow("zero") << "0" << A << "0,00";
    QTest::newRow("letter") << "12a" << N << "";
    QTest::newRow("a million") << "1000000" << A << "1.000.000,00";
    QTest::newRow("largest") << "9999999,99" << A << "9.999.999,99";
    // Rounding to cents comes before the check against the largest value: 9999999,994 becomes
    // 9.999.999,99 and fits, while 9999999,995 becomes 10.000.000,00 and is refused with an empty
    // text.
    QTest::newRow("rounds down to the largest") << "9999999,994" << A << "9.999.999,99";
    QTest::newRow("rounds up past it") << "9999999,995" << X << "";
    QTest::newRow("above") << "10000000" << X << "";
    QTest::newRow("far above") << "123456789012" << X << "";
}

void TstDataValorCheque::valor()
{
    QFETCH(QString, digitado);
    const ValorCheque v = leValorCheque(digitado);
    QTEST(int(v.desfecho), "desfecho");
    QTEST(v.texto, "texto");
    if (v.desfecho == ValorCheque::Aceito) {
        QCOMPARE(formataValorCheque(v.valor), v.texto);
        // Every amount the box keeps, but zero, is written out in words.
        if (v.valor != Money())
            QVERIFY(!EscreveExtenso(Value(v.valor)).isEmpty());
    }
}

void TstDataValorCheque::maiorValor()
{
    QCOMPARE(textoValorMaximo(), QString("9.999.999,99"));
    // Twelve is the length of "9.999.999,99" with its separators, so the box size has to follow
    // the largest value.
    QCOMPARE(tamanhoCaixaValor(), 12);
    QVERIFY(!EscreveExtenso(Value(valorMaximoCheque())).isEmpty());
    // The limit sits where the amount in words ends: one cent more, 10.000.000,00, gives an empty
    // text. Raising one without the other breaks this pair of checks.
    QVERIFY(EscreveExtenso(Value(valorMaximoCheque() + Money::fromCents(1))).isEmpty());
    QCOMPARE(textoValorAcimaDoMaximo(),
             QString("Atenção!!! O valor do cheque não pode ser maior que 9.999.999,99. Verifique!!!"));
    QCOMPARE(valorCheque(Money::fromCents(123450)).texto, QString("1.234,50"));
    // 1000000000 cents are 10.000.000,00, one cent past the largest value, so an amount that
    // arrives as Money meets the same limit as typed text.
    QCOMPARE(valorCheque(Money::fromCents(1000000000)).desfecho, ValorCheque::Acima);
    QCOMPARE(teclaValorCheque(u'.'), QChar(u','));
    QCOMPARE(teclaValorCheque(u'5'), QChar(u'5'));
}

QTEST_MAIN(TstDataValorCheque)
#include "tst_datavalorcheque.moc"
