/*
 * Checks the calendar's date arithmetic on its own and then the dialog built on it. The Calendario
 * tests show a date, apply one change and compare the resulting day, cell or date. The FrmCalen
 * tests fix today's date in the test clock before building the dialog, then drive it by keys,
 * buttons, lists and mouse. A chosen date leaves the dialog as dd/mm/yyyy text in DataCalendario
 * of the session state, and Esc leaves that text untouched. The last tests measure the layout.
 */
#include "support/FormDriver.h"
#include "core/Atalhos.h"
#include "tools/calendario/Calendario.h"
#include "tools/calendario/FrmCalen.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QToolButton>

using namespace kelmo;
using namespace kelmo::test;

using D = Calendario::Direcao;

// The first three tests, two of them fed by data slots, need no window; the others open FrmCalen
// with a TestContext of their own, so no date or clock carries over between them.
class TstCalendario : public QObject {
    Q_OBJECT
private slots:
    void grade();
    void mudancaDeMesEAno_data();
    void mudancaDeMesEAno();
    void setasFicamNoMes_data();
    void setasFicamNoMes();
    void formAbreHojeEDevolveData();
    void escNaoDevolve();
    void teclasEBotoes();
    void mouseEListas();
    void f2AbreOCalendario();
    void listasMostramOsNomesInteiros();
    void tituloInteiro();
};

// Cells count from 0, seven to a row with Sunday first, while weekdays count from 1 for Sunday to
// 7 for Saturday. A day's cell is therefore day + first weekday - 2: for January 2022 the 30th is
// in 30 + 7 - 2 = 35, the start of the sixth row.
void TstCalendario::grade()
{
    Calendario c;
    // January 2022 begins on a Saturday: the 30th and 31st open the sixth row.
    c.mostraData(QDate(2022, 1, 10));
    QCOMPARE(c.primeiroDiaSemana(), 7);
    QCOMPARE(c.celulaDoDia(1), 6);
    QCOMPARE(c.celulaDoDia(30), 35);
    QCOMPARE(c.celulaDoDia(31), 36);
    // A cell with no day gives 0, both before the 1st and after the last day.
    QCOMPARE(c.diaDaCelula(5), 0);
    QCOMPARE(c.diaDaCelula(37), 0);
    // February 2015 begins on a Sunday and fills rows 1 to 4 exactly.
    c.mostraData(QDate(2015, 2, 1));
    QCOMPARE(c.celulaDoDia(1), 0);
    QCOMPARE(c.celulaDoDia(28), 27);
    // The 28 days end at cell 27, so the rest of the grid must be empty, with no days of March in
    // it.
    for (int cel = 28; cel < Calendario::Celulas; ++cel)
        QCOMPARE(c.diaDaCelula(cel), 0);
    QCOMPARE(c.texto(), QString("01/02/2015"));
    QCOMPARE(c.diaSemana(), QString("Domingo"));
    c.mostraData(QDate(2024, 3, 9));
    QCOMPARE(c.diaSemana(), QString("Sábado"));
    QCOMPARE(Calendario::nomeMes(3), QString("Março"));
}

// A day that the target month lacks runs on into the next month instead of being cut to the last
// day. Years stay within 1900 to 2100 and wrap round at both ends.
void TstCalendario::mudancaDeMesEAno_data()
{
    QTest::addColumn<QDate>("de");
    QTest::addColumn<int>("meses");
    QTest::addColumn<int>("anos");
    QTest::addColumn<QDate>("para");
    // 31 February 2023 is three days past the 28th, so it becomes 3 March; in the leap year of the
    // next row it is only two days past the 29th.
    QTest::newRow("31 Jan + 1 month") << QDate(2023, 1, 31) << 1 << 0 << QDate(2023, 3, 3);
    QTest::newRow("31 Jan + 1 month, leap") << QDate(2024, 1, 31) << 1 << 0 << QDate(2024, 3, 2);
    QTest::newRow("29 Feb + 1 year") << QDate(2024, 2, 29) << 0 << 1 << QDate(2025, 3, 1);
    QTest::newRow("January - 1 month") << QDate(2024, 1, 15) << -1 << 0 << QDate(2023, 12, 15);
    QTest::newRow("December + 1 month") << QDate(2024, 12, 15) << 1 << 0 << QDate(2025, 1, 15);
    // Going back from 31 March also passes through 31 February, so the result is still in March.
    QTest::newRow("31 Mar - 1 month") << QDate(2023, 3, 31) << -1 << 0 << QDate(2023, 3, 3);
    QTest::newRow("Dec 2100 + 1 year wraps") << QDate(2100, 12, 24) << 0 << 1 << QDate(1900, 12, 24);
    QTest::newRow("Jan 1900 - 1 year wraps") << QDate(1900, 1, 7) << 0 << -1 << QDate(2100, 1, 7);
    // The wrap applies to a month step too: January 2101 is out of range and becomes January 1900.
    QTest::newRow("Dec 2100 + 1 month wraps") << QDate(2100, 12, 5) << 1 << 0 << QDate(1900, 1, 5);
}

void TstCalendario::mudancaDeMesEAno()
{
    QFETCH(QDate, de);
    QFETCH(int, meses);
    QFETCH(int, anos);
    QFETCH(QDate, para);
    Calendario c;
    c.mostraData(de);
    // A zero step is not called at all, so each row exercises just one of the two methods.
    if (meses)
        c.mudaMes(meses);
    if (anos)
        c.mudaAno(anos);
    QCOMPARE(c.data(), para);
}

// Left and right run round the month from the last day to the first. Up and down keep the weekday
// and wrap between the first and last weeks. The direction travels as an int and is cast back in
// the test.
void TstCalendario::setasFicamNoMes_data()
{
    QTest::addColumn<QDate>("de");
    QTest::addColumn<int>("direcao");
    QTest::addColumn<int>("dia");
    // March 2024 begins on a Friday (cell 5) and ends on a Sunday (cell 35).
    QTest::newRow("right") << QDate(2024, 3, 5) << int(D::Direita) << 6;
    QTest::newRow("right on last day") << QDate(2024, 3, 31) << int(D::Direita) << 1;
    QTest::newRow("left on first day") << QDate(2024, 3, 1) << int(D::Esquerda) << 31;
    QTest::newRow("down") << QDate(2024, 3, 5) << int(D::Baixo) << 12;
    // The 2nd is a Saturday; with no week above it the selection goes to the month's last
    // Saturday, the 30th.
    QTest::newRow("up in first week") << QDate(2024, 3, 2) << int(D::Cima) << 30;
    QTest::newRow("up on a Sunday of the first full week") << QDate(2024, 3, 3) << int(D::Cima) << 31;
    // The 28th is a Thursday and 4 April is outside the month, so the selection goes to the first
    // Thursday, the 7th.
    QTest::newRow("down in last week") << QDate(2024, 3, 28) << int(D::Baixo) << 7;
    QTest::newRow("down on the last Sunday") << QDate(2024, 3, 31) << int(D::Baixo) << 3;
}

void TstCalendario::setasFicamNoMes()
{
    QFETCH(QDate, de);
    QFETCH(int, direcao);
    QFETCH(int, dia);
    Calendario c;
    c.mostraData(de);
    c.moveSelecao(D(direcao));
    QCOMPARE(c.dia(), dia);
    // The month is checked as well, since a day number alone could also come from a neighbouring
    // month.
    QCOMPARE(c.mes(), de.month());
}

namespace {
// Keys go to the control with the focus, as from a keyboard, so a list that has it receives the
// arrows instead of the grid.
void tecla(QWidget *f, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : f;
    QTest::keyClick(alvo, k, mods);
}
// The labels are numbered by cell and not by day: in March 2024 the 1st is in LblDia5.
QLabel *dia(FrmCalen &f, int celula) { return f.findChild<QLabel *>(QStringLiteral("LblDia%1").arg(celula)); }
}

void TstCalendario::formAbreHojeEDevolveData()
{
    TestContext t;
    // The clock is set before the dialog is built, since the dialog opens on the clock's date.
    t.clock->setDate(QDate(2024, 3, 5));
    t.ctx.st.DataCalendario = "01/01/2000"; // never read: the calendar opens on today
    FrmCalen f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QCOMPARE(f.calendario().data(), QDate(2024, 3, 5));
    QCOMPARE(f.findChild<QLabel *>("LblDiaSemana")->text(), QString("Terça"));
    QCOMPARE(f.findChild<QComboBox *>("CmbMes")->currentText(), QString("Março"));
    // 201 entries are the years 1900 to 2100, both ends included.
    QCOMPARE(f.findChild<QComboBox *>("CmbAno")->count(), 201);
    QCOMPARE(f.findChild<QComboBox *>("CmbAno")->currentText(), QString("2024"));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("TxtDia"));
    // March 2024: the 1st in cell 5, cells before it hidden, 31 days shown.
    QVERIFY(!dia(f, 4)->isVisible());
    QCOMPARE(dia(f, 5)->text(), QString("1"));
    QCOMPARE(dia(f, 35)->text(), QString("31"));
    QVERIFY(!dia(f, 36)->isVisible());
    // Sundays in red.
    QCOMPARE(dia(f, 7)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The selection marker sits behind the selected day, 20 twips above it.
    QWidget *foco = f.findChild<QWidget *>("Foco");
    // The 1st is in cell 5, so the 5th is in cell 9.
    QLabel *cinco = dia(f, 9);
    QCOMPARE(foco->x(), cinco->x());
    QCOMPARE(foco->y(), cinco->y() - 1);
    // Moves the selection from the 5th to the 6th, so the date handed back proves that the
    // selection is used and not today.
    tecla(&f, Qt::Key_Right);
    tecla(&f, Qt::Key_Return, Qt::ShiftModifier); // Enter with Shift still hands the date back
    QCOMPARE(t.ctx.st.DataCalendario, QString("06/03/2024"));
    QCOMPARE(f.result(), int(QDialog::Accepted));
}

// The selection is moved to 12 March and then a year ahead before Esc, so there is a changed date
// to discard.
void TstCalendario::escNaoDevolve()
{
    TestContext t;
    t.clock->setDate(QDate(2024, 3, 5));
    t.ctx.st.DataCalendario = "";
    FrmCalen f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    tecla(&f, Qt::Key_Down);
    tecla(&f, Qt::Key_PageUp);
    tecla(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(t.ctx.st.DataCalendario, QString(""));
}

void TstCalendario::teclasEBotoes()
{
    TestContext t;
    t.clock->setDate(QDate(2024, 1, 31));
    FrmCalen f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    // Ctrl with an arrow steps a month, with the same overflow as above: 31 January 2024 goes to 2
    // March. Adding Alt steps a year.
    tecla(&f, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f.calendario().data(), QDate(2024, 3, 2));
    tecla(&f, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(f.calendario().data(), QDate(2023, 3, 2));
    // Page Up goes forward a year and Page Down back one, the latter with Shift held as well.
    tecla(&f, Qt::Key_PageUp);
    QCOMPARE(f.calendario().data(), QDate(2024, 3, 2));
    tecla(&f, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(f.calendario().data(), QDate(2023, 3, 2));
    tecla(&f, Qt::Key_Up, Qt::ShiftModifier); // no combination of its own: nothing
    // Home has no function here either; the date checked next must have survived both this key and
    // Shift+Up.
    tecla(&f, Qt::Key_Home);
    QCOMPARE(f.calendario().data(), QDate(2023, 3, 2));
    tecla(&f, Qt::Key_F2); // function keys are not passed on
    QVERIFY(t.nav->opened.isEmpty());
    QCOMPARE(f.findChild<QComboBox *>("CmbAno")->currentText(), QString("2023"));

    // Clicks a button by its object name and returns the date shown afterwards. Every call starts
    // from the date the previous one left, so the order of the checks below matters.
    auto botao = [&](const char *nome) {
        QToolButton *b = f.findChild<QToolButton *>(nome);
        QTest::mouseClick(b, Qt::LeftButton);
        return f.calendario().data();
    };
    QCOMPARE(botao("CmdRightMes"), QDate(2023, 4, 2));
    QCOMPARE(botao("CmdRightAno"), QDate(2024, 4, 2));
    QCOMPARE(botao("CmdLeftMes"), QDate(2024, 3, 2));
    QCOMPARE(botao("CmdLeftAno"), QDate(2023, 3, 2));
    // Returns to the clock's date, whatever month was being shown.
    QCOMPARE(botao("CmdData"), QDate(2024, 1, 31));
    QCOMPARE(botao("CmdData"), QDate(2024, 1, 31)); // today already: nothing changes
    // The focus is put in a list first, so that the check after the next click shows the button
    // giving it back to the grid.
    f.findChild<QComboBox *>("CmbAno")->setFocus();
    QCOMPARE(botao("CmdRightMes"), QDate(2024, 3, 2));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("TxtDia")); // the grid has the focus back
    QCOMPARE(botao("CmdData"), QDate(2024, 1, 31));
    tecla(&f, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(t.ctx.st.DataCalendario, QString("31/01/2024"));
}

void TstCalendario::mouseEListas()
{
    TestContext t;
    t.clock->setDate(QDate(2024, 3, 5));
    FrmCalen f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QComboBox *mes = f.findChild<QComboBox *>("CmbMes");
    QComboBox *ano = f.findChild<QComboBox *>("CmbAno");
    // Choosing in the lists shows that month or year with the selected day.
    mes->setFocus();
    // Emitting activated by hand tells the dialog of a choice without changing the list's own
    // current entry. Index 1 is February, since the list counts from 0.
    emit mes->activated(1);
    QCOMPARE(f.calendario().data(), QDate(2024, 2, 5));
    // Index 123 is the year 1900 + 123 = 2023.
    emit ano->activated(123);
    QCOMPARE(f.calendario().data(), QDate(2023, 2, 5));
    // Index 1 can only come from the dialog setting the list to the month it shows, since the
    // signal alone did not select it.
    QCOMPARE(mes->currentIndex(), 1);
    // With the focus in a list the arrows belong to the list, not to the grid.
    tecla(&f, Qt::Key_Right);
    QCOMPARE(f.calendario().data(), QDate(2023, 2, 5));
    // February 2023 begins on a Wednesday (cell 3): the 20th is in cell 22.
    QLabel *vinte = dia(f, 22);
    QCOMPARE(vinte->text(), QString("20"));
    QTest::mouseClick(vinte, Qt::LeftButton);
    QCOMPARE(f.calendario().dia(), 20);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("TxtDia"));
    // The selected day takes the highlight's text colour, as it stands on the selection marker.
    QCOMPARE(vinte->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::HighlightedText));
    // A double click selects the day and accepts it in one go, as Enter does for the keyboard.
    QTest::mouseDClick(vinte, Qt::LeftButton);
    QCOMPARE(t.ctx.st.DataCalendario, QString("20/02/2023"));
    QVERIFY(!f.isVisible());
}

// Runs the whole path from the shortcut to the stored date. The navigation's driver stands in for
// the user in the opened window and must be set before the shortcut runs.
void TstCalendario::f2AbreOCalendario()
{
    TestContext t;
    t.clock->setDate(QDate(2024, 3, 5));
    t.nav->driver = [](const QString &nome, QWidget *w) {
        // The name is checked before the cast below, which is only valid for the calendar's own
        // window.
        if (nome != u"FrmCalen")
            return 0;
        auto *f = static_cast<FrmCalen *>(w);
        if (!abre(f))
            return -1;
        // Two weeks down from the 5th: 12, then 19.
        tecla(f, Qt::Key_Down);
        tecla(f, Qt::Key_Down);
        tecla(f, Qt::Key_Return);
        return f->result();
    };
    ExecutaAtalho(t.ctx, QString::number(Tecla::F2));
    QCOMPARE(t.nav->opened, QStringList{"FrmCalen"});
    QCOMPARE(t.ctx.st.DataCalendario, QString("19/03/2024"));
}

void TstCalendario::listasMostramOsNomesInteiros()
{
    TestContext t;
    FrmCalen f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    // The lists are wide enough for their longest entry ("Fevereiro", "2100") and
    // stay inside the window.
    for (const char *nome : {"CmbMes", "CmbAno"}) {
        QComboBox *c = f.findChild<QComboBox *>(nome);
        // The size hint is what the list itself asks for to show its entries, so a narrower list
        // would cut the names.
        QVERIFY2(c->width() >= c->sizeHint().width(), nome);
        // QRect::right() is the last pixel inside the rectangle, so it has to be less than the
        // width, not equal to it.
        QVERIFY2(c->geometry().right() < f.width(), nome);
    }
    QComboBox *mes = f.findChild<QComboBox *>("CmbMes");
    QVERIFY(mes->geometry().right() < f.findChild<QComboBox *>("CmbAno")->x());
}

// The title "Calendário" shows whole in a window manager's title bar at the program's
// font: drawn in bold between the window's menu and its minimise, maximise and close
// buttons, with a button's room on each side of it. The grid keeps in the middle of
// the wider window, and the lists and the buttons inside it.
void TstCalendario::tituloInteiro()
{
    TestContext t;
    FrmCalen f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QCOMPARE(f.windowTitle(), QString("Calendário"));
    // The title bar is drawn by the window manager, out of reach of the test, so its font is
    // estimated from the program's own in bold.
    QFont negrito = QApplication::font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    // A button is taken to be at least as high as a line of the title, in case the style reports a
    // smaller one.
    const int botao = qMax(f.style()->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, &f), fm.height());
    // Six widths are the menu, the three buttons and one space on each side. With a title of 80 px
    // and buttons of 24 px the window needs 80 + 6 * 24 = 224 px.
    const int precisa = fm.horizontalAdvance(f.windowTitle()) + 6 * botao;
    QVERIFY2(f.width() >= precisa, qPrintable(QStringLiteral("%1 px wide, the title needs %2").arg(f.width()).arg(precisa)));
    // Equal minimum and maximum widths mean the window cannot be made too narrow for its title
    // later.
    QCOMPARE(f.width(), f.minimumWidth());
    QCOMPARE(f.width(), f.maximumWidth());
    const QLabel *dom = f.findChild<QLabel *>("LblDom");
    const QLabel *sab = f.findChild<QLabel *>("LblSab");
    // Compares the margin left of the Sunday heading with the one right of the Saturday heading.
    // In a window 300 px wide with the last pixel at 289 the right margin is 300 - 289 - 1 = 10.
    // Two pixels of difference allow for rounding.
    QVERIFY(qAbs(dom->x() - (f.width() - sab->geometry().right() - 1)) <= 2);
    for (QWidget *w : f.findChildren<QWidget *>()) {
        // Only direct children have positions measured from the window; deeper ones are placed
        // relative to their own parent. Hidden ones, such as unused day cells, do not count.
        if (w->parentWidget() != &f || !w->isVisible())
            continue;
        QVERIFY2(w->x() >= 0 && w->geometry().right() < f.width(), qPrintable(w->objectName()));
    }
}

QTEST_MAIN(TstCalendario)
#include "tst_calendario.moc"
