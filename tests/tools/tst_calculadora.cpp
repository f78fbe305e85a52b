/*
 * Checks the calculator at two levels: the engine alone, and the window that drives it. Engine
 * tests write key presses as a short text, which expande splits, aplica turns into engine calls
 * and corre records as displays and messages. Window tests send real key and mouse events to
 * FrmCalc and read its labels back. Both rely on the engine kept by the session context, which
 * outlives a window, so tests using it clear it first. An engine takes input after abre, and
 * messages reach a test through its aviso callback.
 */
#include "support/FormDriver.h"
#include "tools/calculadora/FrmCalc.h"
#include "tools/calculadora/MotorCalculadora.h"
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <cmath>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Runs a line of keys on the engine ("5 + 3 =", "9*15" for fifteen nines, "=*20"
// for twenty presses) and returns the display after each key and the messages.
struct Corrida {
    // One entry for each press after expansion, not for each word of the text: with "9*15 +" entry
    // 15 is the display after "+".
    QStringList visores;
    QStringList avisos; // "title|text"
};

// The search for "*" starts at the second character, so a lone "*" stays the multiply key while
// "=*25" splits into "=" and 25. For the same reason "**3" would mean three presses of multiply. A
// count that is not a number reads as 0 and the word yields no presses.
QStringList expande(const QString &teclas)
{
    QStringList out;
    for (const QString &t : teclas.split(u' ', Qt::SkipEmptyParts)) {
        const int x = t.indexOf(u'*', 1);
        if (x > 0 && t != u"*") {
            for (int i = 0; i < t.mid(x + 1).toInt(); ++i)
                out << t.left(x);
        } else {
            out << t;
        }
    }
    return out;
}

// Only single digits are number keys, so ten has to be written "1 0". The operators go to the
// engine by code, 1 to 4 for divide, multiply, subtract and add. An unknown word marks the test as
// failed but does not stop the run, so the keys after it are still applied.
void aplica(MotorCalculadora &m, const QString &t)
{
    if (t.size() == 1 && t[0].isDigit()) m.digito(t.toInt());
    else if (t == u",") m.virgula();
    else if (t == u"/") m.operador(1);
    else if (t == u"*") m.operador(2);
    else if (t == u"-") m.operador(3);
    else if (t == u"+") m.operador(4);
    else if (t == u"=") m.igual();
    else if (t == u"%") m.percento();
    else if (t == u"sqr") m.raiz();
    else if (t == u"+/-") m.trocaSinal();
    else if (t == u"back") m.apaga();
    else if (t == u"ce") m.limpaEntrada();
    else if (t == u"c") m.limpa();
    else if (t == u"ctrl") m.alternaModoSair();
    else QTest::qFail(qPrintable("unknown key " + t), __FILE__, __LINE__);
}

// Neither opens nor clears the engine: a second call goes on from where the first one stopped, and
// several tests depend on that. The returned lists cover this call alone.
Corrida corre(MotorCalculadora &m, const QString &teclas)
{
    Corrida c;
    // The callback writes into the local c by reference, which is why it is removed again before c
    // is returned; a later message would otherwise write to a dead object.
    m.aviso = [&c](const QString &titulo, const QString &texto) { c.avisos << titulo + u'|' + texto; };
    for (const QString &t : expande(teclas)) {
        aplica(m, t);
        c.visores << m.visor();
    }
    m.aviso = nullptr;
    return c;
}

// Built in the same "title|text" form that corre records, so it can be compared with an entry of
// avisos directly.
QString divZero() { return QStringLiteral("Resultado não suportado|") + MotorCalculadora::TextoDivisaoZero; }

} // namespace

// Qt Test runs the private slots in the order declared and pairs each slot with the _data slot of
// its name, once for each row. The first ten tests work on engines directly; the last three open a
// window.
class TstCalculadora : public QObject {
    Q_OBJECT
private slots:
    void sequencias_data();
    void sequencias();
    void conversaoDoVisor_data();
    void conversaoDoVisor();
    void leituraDoVisor();
    void limiteDeDigitos();
    void overflowEUnderflow();
    void visorDuranteOAviso();
    void modoSair();
    void valoresSobrevivemAJanela();
    void tecladoEMouse();
    void painelDeAjuda();
    void sairPeloTeclado();
};

// Displays are joined by one space, and the comma belongs to the display: a whole number is shown
// with a trailing decimal comma. So "2, 2, 2,2 2,25" is four displays, "2,", "2,", "2,2" and
// "2,25". Exponent results such as 1e+15 have no trailing comma. An empty message list means that
// a message fails the row.
void TstCalculadora::sequencias_data()
{
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("visores"); // display after each key
    QTest::addColumn<QStringList>("avisos");
    const QStringList nada;
    // "=" repeats the last operation with its second operand: 5 + 3 is 8, then 8 + 3 is 11 and 11
    // + 3 is 14.
    QTest::newRow("repeated =") << "5 + 3 = = =" << "5, 5, 3, 8, 11, 14," << nada;
    QTest::newRow("repeated minus") << "1 0 - 3 = =" << "1, 10, 10, 3, 7, 4," << nada;
    QTest::newRow("repeated divide") << "1 0 0 / 2 = =" << "1, 10, 100, 100, 2, 50, 25," << nada;
    // No precedence: pressing "*" closes 5 + 3 and shows 8, and then 8 * 2 gives 16, where the
    // school rule would give 11.
    QTest::newRow("left to right") << "5 + 3 * 2 =" << "5, 5, 3, 8, 2, 16," << nada;
    // Without a second number the displayed one serves as both operands, 5 + 5.
    QTest::newRow("x + =") << "5 + =" << "5, 5, 10," << nada;
    QTest::newRow("operator replaced") << "5 + * 3 =" << "5, 5, 5, 3, 15," << nada;
    QTest::newRow("new calc after =") << "2 + 3 = * 4 =" << "2, 2, 3, 5, 5, 4, 20," << nada;
    // A number typed after "=" takes the place of the result but keeps the repeated operation, so
    // 10 gets the earlier + 3 and becomes 13.
    QTest::newRow("number after =") << "5 + 3 = 1 0 =" << "5, 5, 3, 8, 1, 10, 13," << nada;
    // The display stays at 0 after the minus; the sign appears with the first digit.
    QTest::newRow("minus on zero is a sign") << "- 5 =" << "0, -5, -5," << nada;
    QTest::newRow("negative then digits") << "- 5 3 + 3 =" << "0, -5, -53, -53, 3, -50," << nada;
    // The percentage is taken of the first operand: 10 % of 200 puts 20 on the display, and "="
    // then adds it to 200.
    QTest::newRow("percent") << "2 0 0 + 1 0 % =" << "2, 20, 200, 200, 1, 10, 20, 220," << nada;
    QTest::newRow("percent without operator clears") << "7 %" << "7, 0," << nada;
    QTest::newRow("square root") << "2 , 2 5 sqr" << "2, 2, 2,2 2,25 1,5" << nada;
    // The root acts on the displayed operand only and leaves the pending sum alone: 16 becomes 4,
    // then 3 + 4 is 7.
    QTest::newRow("root then pending op") << "3 + 1 6 sqr =" << "3, 3, 1, 16, 4, 7," << nada;
    QTest::newRow("root of negative") << "4 +/- sqr" << "4, -4, 0,"
        << QStringList{QStringLiteral("Resultado Nulo|") + MotorCalculadora::TextoRaizNegativa};
    QTest::newRow("1/0") << "1 / 0 =" << "1, 1, 0, 0," << QStringList{divZero()};
    QTest::newRow("0/0") << "0 / 0 =" << "0, 0, 0, 0," << QStringList{divZero()};
    // The division fails on "+", which closes 5 / 0. The display drops to 0, one message is given,
    // and the keys that follow work again without a second one.
    QTest::newRow("failed chain keeps operator") << "5 / 0 + 2 =" << "5, 5, 0, 0, 2, 2," << QStringList{divZero()};
    // 999999999999999 is the largest whole result written in full; adding 1 needs a sixteenth
    // digit and switches to the exponent form.
    QTest::newRow("exponent result") << "9*15 + 1 =" << "9, 99, 999, 9999, 99999, 999999, 9999999, 99999999, "
        "999999999, 9999999999, 99999999999, 999999999999, 9999999999999, 99999999999999, 999999999999999, "
        "999999999999999, 1, 1e+15" << nada;
    // Typed text is kept as typed. The same value as a result would take the exponent form, since
    // it lies below 0,0001.
    QTest::newRow("typed small decimals") << "0 , 0 0 0 0 1 2"
        << "0, 0, 0,0 0,00 0,000 0,0000 0,00001 0,000012" << nada;
    // The comma waits for the next digit: the display still shows the old 5 after it, and the
    // digit then starts the new number as 0,5.
    QTest::newRow("comma on new entry") << "5 + , 5" << "5, 5, 5, 0,5" << nada;
    QTest::newRow("typed zero kept") << "1 2 , 0 5" << "1, 12, 12, 12,0 12,05" << nada;
    QTest::newRow("digit after comma") << "1 2 3 , 4" << "1, 12, 123, 123, 123,4" << nada;
    QTest::newRow("back integer") << "1 2 3 back" << "1, 12, 123, 12," << nada;
    QTest::newRow("back decimal") << "1 2 , 5 back" << "1, 12, 12, 12,5 12," << nada;
    QTest::newRow("back last digit") << "5 back" << "5, 0," << nada;
    QTest::newRow("back negative") << "- 5 back" << "0, -5, 0," << nada;
    // Backspace gives up the pending sum: 34 becomes 3 and "=" leaves 3, not 8. Compare "clear
    // entry" below, where 5 + survives and 4 makes 9.
    QTest::newRow("back drops operator") << "5 + 3 4 back =" << "5, 5, 3, 34, 3, 3," << nada;
    QTest::newRow("clear entry") << "5 + 3 ce 4 =" << "5, 5, 3, 0, 4, 9," << nada;
    QTest::newRow("clear") << "5 + 3 c 2 =" << "5, 5, 3, 0, 2, 2," << nada;
    QTest::newRow("sign change") << "1 2 +/- +/-" << "1, 12, -12, 12," << nada;
    QTest::newRow("exit mode then a digit") << "ctrl 7" << "0, 7," << nada;
    // Backspace removes the last character of the text even in an exponent, so 1e+15 becomes 1e+1,
    // which is the value 10.
    QTest::newRow("back in exponent") << "9*15 + 1 = back" << "9, 99, 999, 9999, 99999, 999999, 9999999, "
        "99999999, 999999999, 9999999999, 99999999999, 999999999999, 9999999999999, 99999999999999, "
        "999999999999999, 999999999999999, 1, 1e+15 1e+1" << nada;
}

// Each row gets an engine of its own, so no operand or operator carries over from the row before.
void TstCalculadora::sequencias()
{
    QFETCH(QString, teclas);
    QFETCH(QString, visores);
    QFETCH(QStringList, avisos);
    MotorCalculadora m;
    m.abre();
    Corrida c = corre(m, teclas);
    QCOMPARE(c.visores.join(u' '), visores);
    QCOMPARE(c.avisos, avisos);
}

// textoNumero gives the bare number, without the trailing comma the display adds to whole values.
// The rows fix its rules: fifteen significant digits, and an exponent of at least two digits from
// 1e15 upwards and below 0,0001.
void TstCalculadora::conversaoDoVisor_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("integer") << 123.0 << "123";
    QTest::newRow("decimal") << 12.5 << "12,5";
    QTest::newRow("negative") << -0.25 << "-0,25";
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero must not reach the display as "-0".
    QTest::newRow("negative zero") << -0.0 << "0";
    // The sum is 0.30000000000000004 as a double; rounding to fifteen digits hides the tail.
    QTest::newRow("15 digits") << 0.1 + 0.2 << "0,3";
    QTest::newRow("one third") << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("two thirds") << 2.0 / 3 << "0,666666666666667";
    QTest::newRow("below 1e15") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1e15") << 1e15 << "1e+15";
    // The form is chosen after rounding: the value itself is below 1e15, but at fifteen digits it
    // rounds up to it.
    QTest::newRow("rounds up to 1e15") << 999999999999999.9 << "1e+15";
    QTest::newRow("0,0001 plain") << 0.0001 << "0,0001";
    QTest::newRow("below 0,0001") << 0.000015 << "1,5e-05";
    QTest::newRow("big") << 1.5e20 << "1,5e+20";
    QTest::newRow("max") << 1.7976931348623157e308 << "1,79769313486232e+308";
    QTest::newRow("min subnormal") << 4.9406564584124654e-324 << "4,94065645841247e-324";
}

void TstCalculadora::conversaoDoVisor()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(MotorCalculadora::textoNumero(valor), texto);
}

// leNumero returns an optional. The fallback passed to value_or differs from the expected value in
// each check, so a refused text cannot pass as a correct reading.
void TstCalculadora::leituraDoVisor()
{
    QCOMPARE(MotorCalculadora::leNumero("12,").value_or(-1), 12.0);
    QCOMPARE(MotorCalculadora::leNumero("-5,").value_or(-1), -5.0);
    QCOMPARE(MotorCalculadora::leNumero("0,000012").value_or(-1), 0.000012);
    QCOMPARE(MotorCalculadora::leNumero("1,5e+20").value_or(-1), 1.5e20);
    QCOMPARE(MotorCalculadora::leNumero("1e-05").value_or(-1), 1e-5);
    // The text is rounded to fifteen digits, yet it must still read as the smallest subnormal and
    // not collapse to zero.
    QVERIFY(MotorCalculadora::leNumero("4,94065645841247e-324").value_or(0) > 0);
    // Refused texts: nothing or only a sign, an exponent with no digits, a comma inside the
    // exponent, two commas, letters, a point as separator, and a value beyond the range of a
    // double.
    for (const char *nao : {"", "-", "1,5e+", "1e+20,5", "1,2,3", "abc", "1.5", "1e+400"})
        QVERIFY2(!MotorCalculadora::leNumero(QString::fromUtf8(nao)), nao);
}

// The limit counts characters of the number without its trailing comma: sixteen digits, or a sign
// and fifteen digits.
void TstCalculadora::limiteDeDigitos()
{
    MotorCalculadora m;
    m.abre();
    Corrida c = corre(m, "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7");
    QCOMPARE(c.visores.at(15), QString("1234567890123456,"));
    QCOMPARE(c.visores.at(16), QString("1234567890123456,")); // the seventeenth digit is ignored
    // Negative: fifteen digits fill the display.
    m.limpa();
    // The minus comes first and sixteen digits follow it; the last one, 6, finds the display full
    // and is dropped.
    c = corre(m, "- 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6");
    QCOMPARE(c.visores.last(), QString("-123456789012345,"));
    // After an operator a new number starts whatever the length.
    c = corre(m, "+ 2");
    QCOMPARE(c.visores.last(), QString("2,"));
}

void TstCalculadora::overflowEUnderflow()
{
    MotorCalculadora m;
    m.abre();
    // Squaring 1e15 repeatedly leaves the double range.
    Corrida c = corre(m, "9*15 * = =*25");
    // Exactly one message is expected although "=" goes on being pressed after it, so the cleared
    // engine has to stay silent. Even if each press only multiplied by the same 1e15 again, the
    // twentieth of the 26 presses would pass the limit of about 1.8e308.
    QCOMPARE(c.avisos, QStringList{QStringLiteral("Resultado não suportado|") + MotorCalculadora::TextoForaFaixa});
    QCOMPARE(m.visor(), QString("0,"));
    // The stored operand is cleared as well as the display, so nothing of the failed product
    // remains.
    QCOMPARE(m.operando1(), 0.0);

    // 0,0001 multiplied by itself until the product falls below the smallest double.
    m.limpa();
    c = corre(m, "0 , 0 0 0 1 * = =*85");
    // A product too small for a double is reported as an error and not passed off as a plain 0.
    QCOMPARE(c.avisos, QStringList{QStringLiteral("Resultado não suportado|") + MotorCalculadora::TextoSubfluxo});
    QCOMPARE(m.visor(), QString("0,"));
    QVERIFY(!c.visores.filter("e-32").isEmpty());

    // A digit typed after an exponent (reached by percent, no new entry pending).
    m.limpa();
    // Both operands are 1e9, a 1 and nine zeros. The percentage is 1e9 * 1e9 / 100 = 1e16, and
    // because percent starts no new entry, the next digit is appended to the text: "1e+16" and 9
    // make "1e+169".
    c = corre(m, "1 0*9 + 1 0*9 %");
    QCOMPARE(m.visor(), QString("1e+16"));
    c = corre(m, "9");
    QCOMPARE(m.visor(), QString("1e+169"));
    QCOMPARE(c.avisos.size(), 0);
    c = corre(m, "9"); // 1e+1699 is beyond the range: the range message and C
    QCOMPARE(c.avisos, QStringList{QStringLiteral("Resultado não suportado|") + MotorCalculadora::TextoForaFaixa});
    QCOMPARE(m.visor(), QString("0,"));

    // A pending comma on an exponent display cannot make "1e+16,5": the digit is dropped.
    m.limpa();
    c = corre(m, "1 0*9 + 1 0*9 % , 5");
    QCOMPARE(c.visores.last(), QString("1e+16"));
}

// The callback reads the display at the moment of the message. If no message came, visto would
// stay empty and the comparison would fail. The keys go through aplica because corre would replace
// the callback with its own.
void TstCalculadora::visorDuranteOAviso()
{
    // A failed operation clears before its message; the square root of a negative
    // value shows its message over that value and clears afterwards.
    const QList<QPair<QString, QString>> casos{{"1 / 0 =", "0,"}, {"4 +/- sqr", "-4,"}};
    for (const auto &[teclas, esperado] : casos) {
        MotorCalculadora m;
        m.abre();
        QString visto;
        m.aviso = [&](const QString &, const QString &) { visto = m.visor(); };
        for (const QString &k : expande(teclas))
            aplica(m, k);
        QCOMPARE(visto, esperado);
        QCOMPARE(m.visor(), QString("0,"));
    }
}

void TstCalculadora::modoSair()
{
    MotorCalculadora m;
    m.abre();
    corre(m, "ctrl");
    QVERIFY(m.modoSair());
    corre(m, "ctrl");
    QVERIFY(!m.modoSair());
    // A digit leaves the exit mode and is entered.
    Corrida c = corre(m, "ctrl 7");
    QVERIFY(!m.modoSair());
    QCOMPARE(c.visores.last(), QString("7,"));
    // C keeps it; every other key leaves it.
    corre(m, "ctrl c");
    QVERIFY(m.modoSair());
    for (const char *k : {"+", "=", "%", "sqr", "+/-", "back", "ce", ","}) {
        m.limpa();
        // C keeps the mode, so it may still be on from the line before the loop. Toggling without
        // this check would switch it off on the first pass, and the key would then prove nothing.
        if (!m.modoSair())
            m.alternaModoSair();
        corre(m, k);
        QVERIFY2(!m.modoSair(), k);
    }
    // Opening the window leaves it too.
    m.alternaModoSair();
    // Opening resets the mode and the display but not the pending calculation, as the next test
    // shows.
    m.abre();
    QVERIFY(!m.modoSair());
}

// The engine belongs to the session, not to the window: after "5 +" and a reopening the display is
// 0, but "3 =" still gives 8.
void TstCalculadora::valoresSobrevivemAJanela()
{
    TestContext t;
    MotorCalculadora &m = calculadoraDaSessao(t.ctx);
    m.limpa();
    m.abre();
    corre(m, "5 +");
    m.abre(); // closed and opened again
    QCOMPARE(m.visor(), QString("0,"));
    // Fetched a second time on purpose: the context has to hand out the same engine, with its
    // pending 5 +.
    Corrida c = corre(calculadoraDaSessao(t.ctx), "3 =");
    QCOMPARE(c.visores.last(), QString("8,"));
}

namespace {
// Presses (and releases) a key as the keyboard does: on the focused control.
void tecla(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The target is chosen once, before the press, because the press may move the focus or close
    // the window, and the release must go to the same control. The given widget is only used when
    // nothing has the focus.
    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : w;
    QTest::keyPress(alvo, k, mods);
    QTest::keyRelease(alvo, k, mods);
}
// Reads the label on screen and not the engine, so that a display left out of date by the window
// is noticed.
QString visor(FrmCalc &f) { return f.findChild<QLabel *>("Visor")->text(); }
}

void TstCalculadora::tecladoEMouse()
{
    TestContext t;
    calculadoraDaSessao(t.ctx).limpa();
    FrmCalc f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QCOMPARE(visor(f), QString("0,"));
    tecla(&f, Qt::Key_1);
    tecla(&f, Qt::Key_2, Qt::KeypadModifier);
    tecla(&f, Qt::Key_Plus, Qt::KeypadModifier);
    tecla(&f, Qt::Key_8, Qt::ShiftModifier); // Shift+8 is "*"
    tecla(&f, Qt::Key_3);
    tecla(&f, Qt::Key_Return);
    QCOMPARE(visor(f), QString("36,"));
    // The main keyboard's "+" does nothing; Space changes the sign.
    tecla(&f, Qt::Key_Plus);
    QCOMPARE(visor(f), QString("36,"));
    tecla(&f, Qt::Key_Space);
    QCOMPARE(visor(f), QString("-36,"));
    tecla(&f, Qt::Key_Delete);
    QCOMPARE(visor(f), QString("0,"));
    // Keys by mouse: 9, Sqr, with a press shown while the button is down.
    QWidget *nove = f.findChild<QWidget *>("CmdNumero9");
    QWidget *raiz = f.findChild<QWidget *>("CmdRaiz");
    QVERIFY(nove && raiz);
    QTest::mouseClick(nove, Qt::LeftButton);
    QTest::mouseClick(raiz, Qt::LeftButton);
    QCOMPARE(visor(f), QString("3,"));
    QTest::mousePress(nove, Qt::LeftButton);
    // The property aparencia is 2 while the button is held and goes back to 1 on release.
    QCOMPARE(nove->property("aparencia").toInt(), 2);
    QTest::mouseRelease(nove, Qt::LeftButton);
    QCOMPARE(nove->property("aparencia").toInt(), 1);
    // Division by zero: the message with its fixed title, keys raised.
    t.msgs->answer(Resp::Ok);
    // The reply to the message is queued above, before these keys, because the message opens while
    // Enter is still being handled.
    tecla(&f, Qt::Key_Slash, Qt::KeypadModifier);
    tecla(&f, Qt::Key_0);
    tecla(&f, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->shown[0].title, QString("Resultado não suportado"));
    QCOMPARE(t.msgs->shown[0].style, 16);
    QCOMPARE(visor(f), QString("0,"));
    // Function keys are not passed on.
    tecla(&f, Qt::Key_F2);
    // F2 is the shortcut that opens the calendar elsewhere, so an empty list shows that the window
    // kept the key to itself.
    QVERIFY(t.nav->opened.isEmpty());
}

void TstCalculadora::painelDeAjuda()
{
    TestContext t;
    calculadoraDaSessao(t.ctx).limpa();
    FrmCalc f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QLabel *ajuda = f.findChild<QLabel *>("LblAjuda");
    QWidget *painel = f.findChild<QWidget *>("PicAjuda");
    QVERIFY(!ajuda->isVisible());
    // Fifteen nines plus 1 give 1e+15, the smallest whole result in exponent form; the help label
    // appears only with such a display.
    for (int i = 0; i < 15; ++i)
        tecla(&f, Qt::Key_9);
    tecla(&f, Qt::Key_Plus, Qt::KeypadModifier);
    tecla(&f, Qt::Key_1);
    tecla(&f, Qt::Key_Return);
    QCOMPARE(visor(f), QString("1e+15"));
    QVERIFY(ajuda->isVisible());
    QTest::mouseClick(ajuda, Qt::LeftButton);
    QVERIFY(painel->isVisible());
    // The panel takes the displayed number apart: 1e+15 gives the base 1 and the exponent +15,
    // each shown in two labels.
    QCOMPARE(f.findChild<QLabel *>("LblBase")->text(), QString("1"));
    QCOMPARE(f.findChild<QLabel *>("LblBase2")->text(), QString("1"));
    QCOMPARE(f.findChild<QLabel *>("LblNota")->text(), QString("+15"));
    QCOMPARE(f.findChild<QLabel *>("LblExp")->text(), QString("+15"));
    // Every key but Esc is ignored while the panel shows.
    tecla(&f, Qt::Key_5);
    QCOMPARE(visor(f), QString("1e+15"));
    // Esc closes the panel first and is used up by that; the window behind it stays open.
    tecla(&f, Qt::Key_Escape);
    QVERIFY(!painel->isVisible());
    QVERIFY(f.isVisible());
}

void TstCalculadora::sairPeloTeclado()
{
    TestContext t;
    calculadoraDaSessao(t.ctx).limpa();
    FrmCalc f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QWidget *c = f.findChild<QWidget *>("CmdCancel");
    // Control is sent with its own modifier set. Each press toggles the exit mode, and the label
    // of the C button follows it.
    tecla(&f, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(c->property("rotulo").toString(), QString("Sair"));
    tecla(&f, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(c->property("rotulo").toString(), QString("C"));
    tecla(&f, Qt::Key_Escape); // plain C: the window stays
    QVERIFY(f.isVisible());
    // The plain C did not change the mode, so this press turns it on again, and Esc, which acts as
    // that button, now closes the window.
    tecla(&f, Qt::Key_Control, Qt::ControlModifier);
    tecla(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

// QTEST_MAIN also creates the QApplication the widgets need. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TstCalculadora)
#include "tst_calculadora.moc"
