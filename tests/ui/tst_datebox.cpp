/*
 * Drives date boxes on a shown, active form with keys and focus changes, then reads back the text,
 * the focus and the messages kept by the test context. Each test makes a TestContext and a Tela on
 * it, and goes on only if the window became active, since the focus checks depend on that. What a
 * step will need, such as the clock's date, the answer to a message or the calendar's reply, is
 * set up before the key or focus change that uses it. Where a box is left by a focus change, the
 * events are processed before messages are checked. The last test calls the save's check directly,
 * with no box being left.
 */
#include "support/TestContext.h"
#include "ui/patterns/DateBox.h"
#include "core/Mensagens.h"
#include "ui/patterns/FormBase.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// A form with a registration date, a birth date and a box after them.
struct Tela {
    explicit Tela(TestContext &t) : form(t.ctx, nullptr, "FrmTeste")
    {
        // The order of creation is also the tab order, registration, birth, then the plain box,
        // and the Enter tests rely on it to know where the focus goes.
        cadastro = new DateBox(t.ctx, &form, DateBox::Tipo::Cadastro);
        nascimento = new DateBox(t.ctx, &form, DateBox::Tipo::Nascimento);
        depois = new QLineEdit(&form);
        form.setDica(cadastro, "Digite aqui a data de cadastro.");
        form.show();
        QApplication::setActiveWindow(&form);
        // A failed QVERIFY here would only leave the constructor, so the result is kept for the
        // test to check.
        ok = QTest::qWaitForWindowActive(&form);
    }
    FormBase form;
    // Children of the form, which deletes them; the pointers are never deleted here.
    DateBox *cadastro, *nascimento;
    QLineEdit *depois;
    bool ok = false;
};
} // namespace

class TstDateBox : public QObject {
    Q_OBJECT
private slots:
    void enterDaHojeEPrimeiroDoMes();
    void enterNaoMudaDataDigitada();
    void enterNoNascimentoSoSegue();
    void cadastroCompletaDeHojeNascimentoNao();
    void f2AbreOCalendarioUmaVezEToma();
    void f2SemDataEscolhidaNadaMuda();
    void sairComDataInvalidaAvisaELimpa();
    void sairComDataValidaOuVaziaNadaDiz();
    void validadorQueAvisaSozinho();
    void gravacaoExigeDataInteira();
};

void TstDateBox::enterDaHojeEPrimeiroDoMes()
{
    TestContext t;
    // The fixed day makes both results known: Enter gives 15/07/2024 and Ctrl+Enter the first of
    // that month, 01/07/2024.
    t.clock->setDate(QDate(2024, 7, 15));
    Tela tela(t);
    QVERIFY(tela.ok);
    QCOMPARE(tela.cadastro->texto(), QString(DateBox::Vazia));
    tela.cadastro->setFocus();
    QTest::keyClick(tela.cadastro, Qt::Key_Return);
    QCOMPARE(tela.cadastro->texto(), QString("15/07/2024"));
    QVERIFY(!tela.cadastro->hasFocus());
    QCoreApplication::processEvents();

    // Back to the empty mask, because Enter fills in a date only when the box has none.
    tela.cadastro->setTexto(QString());
    tela.cadastro->setFocus();
    QTest::keyClick(tela.cadastro, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(tela.cadastro->texto(), QString("01/07/2024"));
    QVERIFY(!tela.cadastro->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstDateBox::enterNaoMudaDataDigitada()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    tela.cadastro->setFocus();
    // The caret goes to the first place of the mask, so the eight digits fill it from the left and
    // 01022023 reads 01/02/2023.
    tela.cadastro->setCursorPosition(0);
    QTest::keyClicks(tela.cadastro, "01022023");
    QTest::keyClick(tela.cadastro, Qt::Key_Return);
    QCOMPARE(tela.cadastro->texto(), QString("01/02/2023"));
    QVERIFY(tela.nascimento->hasFocus());
    QCoreApplication::processEvents();
}

void TstDateBox::enterNoNascimentoSoSegue()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    tela.nascimento->setFocus();
    // A birth date has no sensible default: Enter leaves the mask empty and moves on without a
    // message.
    QTest::keyClick(tela.nascimento, Qt::Key_Return);
    QCOMPARE(tela.nascimento->texto(), QString(DateBox::Vazia));
    QVERIFY(tela.depois->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstDateBox::f2AbreOCalendarioUmaVezEToma()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    // Stands in for the calendar window: the picked date is left in the shared state and 1 says
    // that one was picked. The box reads the state after the window closes.
    t.nav->onOpen["FrmCalen"] = [&] {
        t.ctx.st.DataCalendario = "20/12/2023";
        return 1;
    };
    tela.cadastro->setFocus();
    QTest::keyClick(tela.cadastro, Qt::Key_F2);
    QCOMPARE(t.nav->opened, QStringList{"FrmCalen"});
    QCOMPARE(tela.cadastro->texto(), QString("20/12/2023"));
    QVERIFY(tela.nascimento->hasFocus());
    // Taking the date does not empty the state; that happens before the next opening.
    QCOMPARE(t.ctx.st.DataCalendario, QString("20/12/2023"));
    QCoreApplication::processEvents();
    // With Shift held F2 is not the calendar.
    QTest::keyClick(tela.nascimento, Qt::Key_F2, Qt::ShiftModifier);
    // The count is still the one from the plain F2.
    QCOMPARE(t.nav->opened.size(), 1);
}

// The calendar closed with Esc hands back nothing: the date picked the time before
// is emptied before the calendar opens, so it never comes back into the box.
void TstDateBox::f2SemDataEscolhidaNadaMuda()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    QStringList naAbertura;
    t.nav->onOpen["FrmCalen"] = [&] {
        // Records the state at the moment of opening, the only point where it can be seen that the
        // earlier pick was already emptied.
        naAbertura << t.ctx.st.DataCalendario;
        return 0;
    };
    t.ctx.st.DataCalendario = "20/12/2023"; // an earlier pick
    for (DateBox *box : {tela.cadastro, tela.nascimento}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F2);
        QCOMPARE(box->texto(), QString(DateBox::Vazia));
        // With nothing picked the focus stays, while a picked date sends it on to the next box.
        QVERIFY(box->hasFocus());
        QCoreApplication::processEvents();
    }
    QCOMPARE(t.nav->opened, (QStringList{"FrmCalen", "FrmCalen"}));
    QCOMPARE(naAbertura, (QStringList{"", ""}));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstDateBox::sairComDataInvalidaAvisaELimpa()
{
    // An impossible day, a gap in the day, a gap in the month, and a missing year with a day that
    // no year can mend. The last shows that completing the year does not let a bad day through.
    const QStringList invalidas = {"31/02/2024", "5_/03/2024", "05/3_/2024", "99/03/____"};
    for (const QString &d : invalidas) {
        // A new context for each date, so one message and one beep are counted from zero.
        TestContext t;
        Tela tela(t);
        QVERIFY(tela.ok);
        tela.cadastro->setFocus();
        tela.cadastro->setTexto(d);
        // Queued before the focus moves, since leaving the box brings up the message.
        t.msgs->answer(Resp::Ok);
        tela.depois->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
        QCOMPARE(t.msgs->beeps, 1);
        QCOMPARE(tela.cadastro->texto(), QString(DateBox::Vazia));
        QVERIFY(tela.cadastro->hasFocus());
    }
}

void TstDateBox::cadastroCompletaDeHojeNascimentoNao()
{
    TestContext t;
    t.clock->setDate(QDate(2024, 7, 15));
    Tela tela(t);
    QVERIFY(tela.ok);
    tela.cadastro->setFocus();
    // Day and month without a year take the clock's year, so 05/03/____ becomes 05/03/2024.
    tela.cadastro->setTexto("05/03/____");
    tela.depois->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(tela.cadastro->texto(), QString("05/03/2024"));
    tela.nascimento->setFocus();
    // Two digits are enough for a birth year: 80 becomes 1980.
    tela.nascimento->setTexto("05/03/80__");
    tela.depois->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(tela.nascimento->texto(), QString("05/03/1980"));
    QVERIFY(t.msgs->shown.isEmpty());
    tela.nascimento->setFocus();
    // The same text the registration date completed is refused here, since the current year is not
    // assumed for a birth.
    tela.nascimento->setTexto("05/03/____");
    t.msgs->answer(Resp::Ok);
    tela.depois->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QCOMPARE(tela.nascimento->texto(), QString(DateBox::Vazia));
}

void TstDateBox::sairComDataValidaOuVaziaNadaDiz()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    // First the empty box is left, which must be as silent as leaving a valid date.
    tela.cadastro->setFocus();
    tela.depois->setFocus();
    QCoreApplication::processEvents();
    tela.cadastro->setFocus();
    // The leap day is a real date in 2024, so it must pass unchanged.
    tela.cadastro->setTexto("29/02/2024");
    tela.depois->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(tela.cadastro->texto(), QString("29/02/2024"));
    QVERIFY(tela.depois->hasFocus());
}

void TstDateBox::validadorQueAvisaSozinho()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    QStringList vistos;
    // A validation that completes the year itself and reports its own refusals.
    tela.cadastro->setValidador(
        [&](QString &s) {
            // Each text handed over is noted, to count the calls afterwards. The text comes by
            // reference, so what is assigned to it ends up in the box when true is returned.
            vistos << s;
            if (s == "05/03/____") {
                s = "05/03/2024";
                return true;
            }
            msg(t.ctx, 16, "recusada", true);
            return false;
        },
        DateBox::Aviso::DoValidador);
    tela.cadastro->setFocus();
    tela.cadastro->setTexto("05/03/____");
    tela.depois->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(tela.cadastro->texto(), QString("05/03/2024"));
    tela.cadastro->setFocus();
    tela.cadastro->setTexto("99/99/9999");
    t.msgs->answer(Resp::Ok);
    tela.depois->setFocus();
    QCoreApplication::processEvents();
    // One call for each time the box was left: emptying it and giving back the focus after the
    // refusal do not start the validation again.
    QCOMPARE(vistos, (QStringList{"05/03/____", "99/99/9999"}));
    QCOMPARE(t.msgs->shown.size(), 1); // the box adds no message of its own
    QCOMPARE(t.msgs->lastText(), QString("recusada"));
    // Only the message passes to the validator; the box itself still empties the mask and takes
    // the focus back.
    QCOMPARE(tela.cadastro->texto(), QString(DateBox::Vazia));
    QVERIFY(tela.cadastro->hasFocus());
}

// The save's check: the empty mask and a whole date pass; anything else is refused
// with the message given, the box keeps its text and takes the focus (or what the
// form's focus step does); over several boxes the first refused ends the check.
void TstDateBox::gravacaoExigeDataInteira()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok);
    // The focus starts outside the date boxes, so it can be seen that a date that passes leaves it
    // there and a refusal moves it.
    tela.depois->setFocus();
    tela.cadastro->setTexto("05/03/2024");
    QVERIFY(exigeDataInteira(t.ctx, tela.cadastro));
    tela.cadastro->setTexto(QString());
    QVERIFY(exigeDataInteira(t.ctx, tela.cadastro));
    QVERIFY(t.msgs->shown.isEmpty());
    QVERIFY(tela.depois->hasFocus());

    // The save's check completes nothing: a two-digit year, which the birth box fills out when
    // left, is refused here.
    tela.cadastro->setTexto("05/03/24__");
    t.msgs->answer(Resp::Ok);
    QVERIFY(!exigeDataInteira(t.ctx, tela.cadastro));
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    // The typed text is kept for correction, unlike on leaving the box, where a refusal empties
    // it.
    QCOMPARE(tela.cadastro->texto(), QString("05/03/24__"));
    QVERIFY(tela.cadastro->hasFocus());

    // A screen's own message and focus step; the second box is the one refused.
    t.msgs->clear();
    tela.depois->setFocus();
    tela.cadastro->setTexto("05/03/2024");
    tela.nascimento->setTexto("31/02/1990");
    // Stays null unless the focus step is called, and then names the box it was called for.
    QWidget *focado = nullptr;
    t.msgs->answer(Resp::Ok);
    QVERIFY(!exigeDatasInteiras(t.ctx, {tela.cadastro, tela.nascimento}, "Data da tela.",
                                [&](QWidget *w) { focado = w; }));
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Data da tela."));
    QCOMPARE(focado, static_cast<QWidget *>(tela.nascimento));
    // The step given only notes the box, so the focus has not moved: it replaces the usual focus
    // change and is not added to it.
    QVERIFY(tela.depois->hasFocus());
    QCOMPARE(tela.nascimento->texto(), QString("31/02/1990"));
}

QTEST_MAIN(TstDateBox)
#include "tst_datebox.moc"
