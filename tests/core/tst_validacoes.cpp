/*
 * Table-driven Qt tests for the functions that check and complete typed dates and times, judge
 * e-mail addresses and letters, double quotes and work out month limits and names. Most tests read
 * their input and expected output from the slot of the same name ending in _data, and run once per
 * row. They share one context, which holds a settable clock, recorded messages and the state
 * fields the checks write. That context is built once and partly reset before every row, so rows
 * do not depend on what earlier ones showed.
 */
#include "core/Validacoes.h"
#include "support/TestContext.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

static const char *const DataInvalida = "Data inválida. Digite a data no formato 'dd/mm/aaaa'.";
static const char *const HoraInvalida = "Hora inválida. Digite a hora no formato 'hh:mm'.";

// Qt Test pairs the slots by name: x_data() fills the table and x() runs for each row. Renaming
// one slot of a pair without the other breaks the link, and QFETCH then finds no data.
class TstValidacoes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void validaData_data();
    void validaData();
    void dataInteira_data();
    void dataInteira();
    void validaHora_data();
    void validaHora();
    void validaEmail_data();
    void validaEmail();
    void validaEmailNuncaDeixaCodigoAnterior();
    void checaLetras_data();
    void checaLetras();
    void dobraAspas_data();
    void dobraAspas();
    void limitesDoMes_data();
    void limitesDoMes();
    void mesExtenso();

private:
    // Lives through the whole run. init() does not touch its clock, so a test whose result depends
    // on today must set the date itself, as validaData() does.
    std::unique_ptr<TestContext> t;
};

void TstValidacoes::initTestCase()
{
    t = std::make_unique<TestContext>();
    // Set once and not reset by init(); the refusal tests expect this title on the message shown.
    t->ctx.st.MsgTitulo = QStringLiteral("Academia Teste");
}

// Refused rows expect exactly one message, so one left by an earlier row would spoil the count.
// Zeroing the fields also keeps an old 16 or an old reply from passing as the result of the
// current row.
void TstValidacoes::init()
{
    t->msgs->clear();
    t->ctx.st.MsgBotoes = 0;
    t->ctx.st.MsgTexto.clear();
    t->ctx.st.MsgResposta = 0;
}

void TstValidacoes::validaData_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("resultado"); // empty: refused
    const QDate jul = QDate(2024, 7, 15);
    QTest::newRow("two-digit year") << jul << "05/03/24__" << "05/03/2024";
    // The century turns between 29 and 30: 29 becomes 2029, while 30 becomes 1930.
    QTest::newRow("two-digit year 29") << jul << "05/03/29__" << "05/03/2029";
    QTest::newRow("two-digit year 30") << jul << "05/03/30__" << "05/03/1930";
    QTest::newRow("two-digit year 99") << jul << "31/12/99__" << "31/12/1999";
    QTest::newRow("two-digit year 00") << jul << "01/01/00__" << "01/01/2000";
    // Parts left wholly blank come from the clock: with 15 July 2024, "05/__/____" gives month 07
    // and year 2024.
    QTest::newRow("year from today") << jul << "05/03/____" << "05/03/2024";
    QTest::newRow("month and year from today") << jul << "05/__/____" << "05/07/2024";
    QTest::newRow("complete") << jul << "05/03/2024" << "05/03/2024";
    // A half-typed part is refused, not completed or padded: "5_" does not count as day 5.
    QTest::newRow("day typed badly") << jul << "5_/03/2024" << "";
    QTest::newRow("month typed badly") << jul << "05/3_/2024" << "";
    QTest::newRow("empty mask") << jul << "__/__/____" << "";
    QTest::newRow("three-digit year partly typed") << jul << "05/03/202_" << "";
    QTest::newRow("one year digit") << jul << "05/03/2___" << "";
    QTest::newRow("impossible date") << jul << "31/02/2024" << "";
    QTest::newRow("month 13") << jul << "01/13/2024" << "";
    // Completion does not bypass the calendar. On 10 June 2024 a lone 31 would become 31/06/2024,
    // which does not exist; in July the same text is accepted.
    QTest::newRow("31 in a month of 30") << QDate(2024, 6, 10) << "31/__/____" << "";
    QTest::newRow("31 in a month of 31") << jul << "31/__/____" << "31/07/2024";
    QTest::newRow("29 Feb leap year") << QDate(2024, 1, 2) << "29/02/____" << "29/02/2024";
    QTest::newRow("29 Feb common year") << QDate(2023, 1, 2) << "29/02/____" << "";
}

void TstValidacoes::validaData()
{
    QFETCH(QDate, hoje);
    QFETCH(QString, digitado);
    QFETCH(QString, resultado);
    t->clock->setDate(hoje);
    // ValidaData() rewrites its argument when it accepts, so it gets a copy and digitado stays
    // available for comparison.
    QString caixa = digitado;
    if (resultado.isEmpty()) {
        // The reply has to be lined up before the call, because the refusal shows its message
        // inside it; the same reply is expected later in MsgResposta.
        t->msgs->answer(Resp::Ok);
        QVERIFY(!ValidaData(t->ctx, caixa));
        // A refusal leaves the typed text as it was.
        QCOMPARE(caixa, digitado);
        QCOMPARE(t->msgs->shown.size(), 1);
        QCOMPARE(t->msgs->shown[0].text, QString::fromUtf8(DataInvalida));
        QCOMPARE(t->msgs->shown[0].style, 16);
        QCOMPARE(t->msgs->shown[0].title, QStringLiteral("Academia Teste"));
        QCOMPARE(t->msgs->beeps, 1);
        QCOMPARE(t->ctx.st.MsgBotoes, 16);
        QCOMPARE(t->ctx.st.MsgTexto, QString::fromUtf8(DataInvalida));
        QCOMPARE(t->ctx.st.MsgResposta, int(Resp::Ok));
    } else {
        QVERIFY(ValidaData(t->ctx, caixa));
        QCOMPARE(caixa, resultado);
        QVERIFY(t->msgs->shown.isEmpty());
    }
}

void TstValidacoes::dataInteira_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data"); // invalid: none
    // Nothing is completed here, unlike in ValidaData(): "05/03/24__" is accepted there as 2024
    // but yields no date here.
    QTest::newRow("whole") << "05/03/2024" << QDate(2024, 3, 5);
    QTest::newRow("29 February, leap year") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("empty mask") << "__/__/____" << QDate();
    QTest::newRow("empty text") << "" << QDate();
    QTest::newRow("year not typed") << "05/03/____" << QDate();
    QTest::newRow("two digits of the year") << "05/03/24__" << QDate();
    QTest::newRow("three digits of the year") << "05/03/202_" << QDate();
    QTest::newRow("day only") << "05/__/____" << QDate();
    QTest::newRow("year only") << "__/__/2024" << QDate();
    QTest::newRow("31 February") << "31/02/2024" << QDate();
    QTest::newRow("29 February, common year") << "29/02/2023" << QDate();
    QTest::newRow("month 13") << "01/13/2024" << QDate();
    // QDate has no year 0, so four typed digits are not enough.
    QTest::newRow("year 0000") << "01/01/0000" << QDate();
    QTest::newRow("without its zeros") << "5/3/2024" << QDate();
    QTest::newRow("blank inside") << "05/03/ 024" << QDate();
    // Arabic-Indic digits count as digits in Unicode, yet only 0 to 9 are accepted.
    QTest::newRow("other digits") << QString::fromUtf8("٠٥/٠٣/٢٠٢٤") << QDate();
    QTest::newRow("time after it") << "05/03/2024 10:00" << QDate();
}

// The date of a date box only when every position was typed and the day exists.
void TstValidacoes::dataInteira()
{
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    // The namespace is needed: inside the class the plain name finds this slot, which takes no
    // argument.
    const std::optional<QDate> d = kelmo::dataInteira(texto);
    QCOMPARE(d.has_value(), data.isValid());
    if (d)
        QCOMPARE(*d, data);
}

void TstValidacoes::validaHora_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("resultado"); // empty: refused
    // Only the minutes can be left blank, and they become 00; the hour must be complete.
    QTest::newRow("minutes completed") << "08:__" << "08:00";
    QTest::newRow("complete") << "08:30" << "08:30";
    QTest::newRow("midnight") << "00:00" << "00:00";
    QTest::newRow("last minute") << "23:59" << "23:59";
    QTest::newRow("hour half typed") << "8_:__" << "";
    QTest::newRow("minute half typed") << "08:3_" << "";
    QTest::newRow("hour 24") << "24:00" << "";
    QTest::newRow("minute 60") << "12:60" << "";
    QTest::newRow("empty mask") << "__:__" << "";
    // Text before the last five characters is dropped, so the box ends up holding "08:30".
    QTest::newRow("last five characters") << "xx08:30" << "08:30";
}

void TstValidacoes::validaHora()
{
    QFETCH(QString, digitado);
    QFETCH(QString, resultado);
    QString caixa = digitado;
    if (resultado.isEmpty()) {
        t->msgs->answer(Resp::Ok);
        QVERIFY(!ValidaHora(t->ctx, caixa));
        QCOMPARE(caixa, digitado);
        QCOMPARE(t->msgs->shown.size(), 1);
        QCOMPARE(t->msgs->shown[0].text, QString::fromUtf8(HoraInvalida));
        QCOMPARE(t->msgs->shown[0].style, 16);
        QCOMPARE(t->msgs->shown[0].title, QStringLiteral("Academia Teste"));
        QCOMPARE(t->msgs->beeps, 1);
        QCOMPARE(t->ctx.st.MsgResposta, int(Resp::Ok));
    } else {
        QVERIFY(ValidaHora(t->ctx, caixa));
        QCOMPARE(caixa, resultado);
        QVERIFY(t->msgs->shown.isEmpty());
    }
}

void TstValidacoes::validaEmail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("erro");
    const QString semArroba = QString::fromUtf8("Caractere '@' não encontrado.");
    QTest::newRow("empty") << "" << 10001 << semArroba;
    QTest::newRow("no at sign") << "fulano.exemplo.com" << 10001 << semArroba;
    QTest::newRow("at sign first") << "@exemplo.com" << 10002 << QString::fromUtf8("Usuário não informado.");
    // With both sides missing, the user is reported before the domain: 10002, not 10003.
    QTest::newRow("at sign alone") << "@" << 10002 << QString::fromUtf8("Usuário não informado.");
    QTest::newRow("nothing after") << "fulano@" << 10003 << QString::fromUtf8("Domínio não informado.");
    QTest::newRow("valid") << "fulano@exemplo.com.br" << 0 << "";
    QTest::newRow("one letter each side") << "a@b" << 0 << "";
    // The first at sign divides the address. Splitting at the last one would leave an empty domain
    // and give 10003.
    QTest::newRow("spaces and second at sign") << "a b@c@" << 0 << "";
}

void TstValidacoes::validaEmail()
{
    QFETCH(QString, email);
    QFETCH(int, codigo);
    QFETCH(QString, erro);
    QCOMPARE(ValidaEmail(t->ctx, email), codigo == 0);
    QCOMPARE(t->ctx.st.CodErroEmail, codigo);
    QCOMPARE(t->ctx.st.ErroEmail, erro);
    // The failure is reported through the return value and the two state fields, without a
    // message.
    QVERIFY(t->msgs->shown.isEmpty());
}

// init() does not run between these calls, so each must overwrite the code left by the one before:
// 10003, 10001, 0, 10002. Success must clear the text too.
void TstValidacoes::validaEmailNuncaDeixaCodigoAnterior()
{
    QVERIFY(!ValidaEmail(t->ctx, QStringLiteral("fulano@")));
    QCOMPARE(t->ctx.st.CodErroEmail, 10003);
    QVERIFY(!ValidaEmail(t->ctx, QStringLiteral("fulano")));
    QCOMPARE(t->ctx.st.CodErroEmail, 10001);
    QVERIFY(ValidaEmail(t->ctx, QStringLiteral("f@x")));
    QCOMPARE(t->ctx.st.CodErroEmail, 0);
    QVERIFY(t->ctx.st.ErroEmail.isEmpty());
    QVERIFY(!ValidaEmail(t->ctx, QStringLiteral("@x")));
    QCOMPARE(t->ctx.st.CodErroEmail, 10002);
}

void TstValidacoes::checaLetras_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("letras");
    // Empty text passes, so a caller that needs a letter must test for that separately.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("ab") << "ab" << true;
    QTest::newRow("mixed case") << "AbCxYz" << true;
    QTest::newRow("a b") << "a b" << false;
    QTest::newRow("digit") << "a1" << false;
    QTest::newRow("c cedilla") << QString::fromUtf8("Ç") << false;
    QTest::newRow("a acute") << QString::fromUtf8("Á") << false;
    QTest::newRow("punctuation") << "A." << false;
    QTest::newRow("dotless i") << QString::fromUtf8("ı") << false;
    QTest::newRow("sharp s") << QString::fromUtf8("ß") << false;
}

void TstValidacoes::checaLetras()
{
    QFETCH(QString, texto);
    QFETCH(bool, letras);
    QCOMPARE(ChecaLetras(texto), letras);
}

void TstValidacoes::dobraAspas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("dobrado");
    QTest::newRow("apostrophe") << QString::fromUtf8("caixa d'água") << QString::fromUtf8("caixa d''água");
    QTest::newRow("both quotes") << "'a\"b'" << "''a\"\"b''";
    QTest::newRow("no quotes") << QString::fromUtf8("José € ç") << QString::fromUtf8("José € ç");
    QTest::newRow("empty") << "" << "";
    // Each character the code page lacks becomes one question mark, even the emoji, which takes
    // two UTF-16 units in a QString. The apostrophe between them is still doubled.
    QTest::newRow("outside the code page") << QString::fromUtf8("a→'日😀") << "a?''??";
}

void TstValidacoes::dobraAspas()
{
    QFETCH(QString, texto);
    QFETCH(QString, dobrado);
    QCOMPARE(DobraAspas(texto), dobrado);
}

void TstValidacoes::limitesDoMes_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("primeiro");
    QTest::addColumn<QDate>("ultimo");
    QTest::newRow("february common") << QDate(2023, 2, 14) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    QTest::newRow("february leap") << QDate(2024, 2, 1) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("december") << QDate(2024, 12, 31) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("april") << QDate(2024, 4, 30) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    // An invalid date gives invalid limits; two null QDate values compare equal, so the row can
    // check this.
    QTest::newRow("invalid") << QDate() << QDate() << QDate();
}

void TstValidacoes::limitesDoMes()
{
    QFETCH(QDate, data);
    QFETCH(QDate, primeiro);
    QFETCH(QDate, ultimo);
    QCOMPARE(PrimeiroDiaMes(data), primeiro);
    QCOMPARE(UltimoDiaMes(data), ultimo);
}

void TstValidacoes::mesExtenso()
{
    const char *const nomes[12] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                   "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    // The array starts at zero, so month 3 reads nomes[2], "Março".
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(MesExtenso(QDate(2024, m, 10)), QString::fromUtf8(nomes[m - 1]) + QStringLiteral(" de 2024"));
    QCOMPARE(MesExtenso(QDate(2024, 3, 31)), QString::fromUtf8("Março de 2024"));
    // The year is padded to four digits: 987 is written 0987.
    QCOMPARE(MesExtenso(QDate(987, 1, 1)), QStringLiteral("Janeiro de 0987"));
}

// Runs the tests without a GUI application. Since the Q_OBJECT class is declared in this source
// file, the moc output has to be included below it.
QTEST_GUILESS_MAIN(TstValidacoes)
#include "tst_validacoes.moc"
