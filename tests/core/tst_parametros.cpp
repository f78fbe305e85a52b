/*
 * Checks the single record of system parameters, first through the rules in ParametrosRegras and
 * then through the form that edits it. Tela wraps the form with its controls and with helpers that
 * type, move the focus and let pending events run, since much of the form's work happens when a
 * box is entered or left. Messages get their answers queued beforehand, and the forms it opens are
 * played by callbacks that leave a code in the shared state. The last two tests cut the connection
 * at a COMMIT and check what the screen, the table and the title in force say afterwards; they
 * need a PostgreSQL server.
 */
#include "support/TestContext.h"
#include "support/CorteEOutroRegistro.h"
#include "support/Revezamento.h"
#include "core/Inicializacao.h"
#include "sistema/ParametrosRegras.h"
#include "sistema/FrmParametros.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// Runs the pending events three times over, so that work posted while handling one event, such as
// a delayed focus change, is done as well before a test looks at the result.
void roda()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The table is meant to hold no row or one; the tests use this to show that a second save did not
// add another.
int registros(TestContext &t)
{
    return t.db().table("Parametros").count().value;
}

// Registers one company and one timetable. Codes are stored padded with zeros, three digits for a
// company and six for a timetable, which is why the tests can type "1" and expect "001".
void cadastros(TestContext &t)
{
    QVERIFY(t.db().table("Empresa").insert(Row{{"Codigo", "001"}, {"Empresa", "Academia Forte Ltda"}}).ok());
    QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "000002"}, {"Nome", "Manhã"}}).ok());
}

// The pointers belong to the form f and live as long as it does. Building a Tela already loads the
// record and may show a message, so rows and answers must be in place before it is made.
struct Tela {
    FrmParametros f;
    QLineEdit *titulo, *dias, *juros, *data, *local, *empresa, *horario;
    QPlainTextEdit *instrucao;
    QRadioButton *padrao, *opDefault;
    QLabel *descEmpresa, *descHorario;
    QPushButton *gravar, *alterar, *excluir;
    explicit Tela(TestContext &t) : f(t.ctx, nullptr)
    {
        titulo = f.findChild<QLineEdit *>("TxtTitulo");
        dias = f.findChild<QLineEdit *>("TxtDiasBloqueio");
        juros = f.findChild<QLineEdit *>("TxtJuros");
        data = f.findChild<QLineEdit *>("TxtData");
        local = f.findChild<QLineEdit *>("TxtLocalPagamento");
        empresa = f.findChild<QLineEdit *>("TxtEmpresa");
        horario = f.findChild<QLineEdit *>("TxtHorario");
        instrucao = f.findChild<QPlainTextEdit *>("TxtInstrucao");
        padrao = f.findChild<QRadioButton *>("Padrao");
        opDefault = f.findChild<QRadioButton *>("Default");
        descEmpresa = f.findChild<QLabel *>("LblDescEmpresa");
        descHorario = f.findChild<QLabel *>("LblDescHorario");
        gravar = f.findChild<QPushButton *>("CmdGravar");
        alterar = f.findChild<QPushButton *>("CmdAlterar");
        excluir = f.findChild<QPushButton *>("CmdExcluir");
    }
    void mostra()
    {
        f.show();
        f.activateWindow();
        // The focus checks depend on the window being active. When that fails the test only warns
        // and goes on, so a later focus failure may have its cause here.
        if (!QTest::qWaitForWindowActive(&f))
            qWarning("parameters window not active");
        roda();
    }
    // The enabled buttons as three letters: "G--" when there is no record and it can only be
    // saved, "-AE" when there is one to alter or delete.
    QString botoes() const
    {
        return QString("%1%2%3").arg(gravar->isEnabled() ? "G" : "-", alterar->isEnabled() ? "A" : "-",
                                     excluir->isEnabled() ? "E" : "-");
    }
    void digita(QWidget *box, const QString &texto, bool enter = false)
    {
        // Gaining the focus selects the text of a box, so typing replaces what was there. When the
        // box already has the focus nothing is selected again, and callers that want to replace
        // the text clear or select it first.
        box->setFocus();
        QTest::keyClicks(box, texto);
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
        roda();
    }
    void sai(QWidget *para)
    {
        // Moving the focus away is what sets off the formatting and checking of the box being
        // left, for example "1,5" turning into "1,50".
        para->setFocus();
        roda();
    }
};

// The titles of the parameters row stored (through `db`), but for `antes`.
QStringList titulos(Database &db, const QString &antes = QString())
{
    // With antes given, a row still holding the earlier title is skipped, so an empty list means
    // the change was not stored. Without it, a row with an empty title is skipped, as a null
    // QString equals an empty one.
    QStringList out;
    for (const Row &r : db.select("SELECT Titulo FROM Parametros").value)
        if (r.text("Titulo") != antes)
            out << r.text("Titulo");
    return out;
}

}

// The two _data slots for the cuts take their rows from a shared helper, which supplies the
// columns feita and depois that the tests fetch.
class TstParametros : public QObject {
    Q_OBJECT
private slots:
    void saveCreatesThenEditsTheSingleRecord();
    void saveStartsTheSystemAgain();
    void deleteRemovesTheRecordWhateverTheTitle();
    void boxFormats_data();
    void boxFormats();
    void defaultNames();
    void formOpensEmptyOrOnTheRecord();
    void formCreatesWithEmptyTitleAsDefault();
    void formAltersWithTheNewTitleAtOnce();
    void formDeleteAsksFirst();
    void rateAndDaysBoxes();
    void enterMovesThroughTheForm();
    void companyCodeTypedLookedUpOrRegistered();
    void timetableTakenFromItsRegister();
    void unregisteredCodeIsRefusedOnLeaving();
    void cutFirstSave_data() { linhasDoCorteEOutroRegistro(false); }
    void cutFirstSave();
    void cutAlteration_data() { linhasDoCorteEOutroRegistro(false); }
    void cutAlteration();
};

void TstParametros::saveCreatesThenEditsTheSingleRecord()
{
    TestContext t;
    // With no record le returns an empty optional, which is how callers tell "nothing saved yet"
    // from a record with empty fields.
    QVERIFY(!ParametrosRegras::le(t.ctx));
    DadosParametros d;
    d.titulo = "Academia";
    d.padrao = true;
    d.juros = "2,50";
    d.instrucoes = "linha 1\nlinha 2";
    d.empresaPadrao = "001";
    QVERIFY(ParametrosRegras::grava(t.ctx, d).ok());
    QCOMPARE(registros(t), 1);
    auto r = t.db().table("Parametros").first("Parametros1");
    QVERIFY(r.value->value("DiasBloqueio").isNull()); // an empty box stores Null
    // The test never fills in a date; the save takes it from the clock, which the context starts
    // at 5 March 2024.
    QCOMPARE(r.value->date("DataAtualizacao"), QDate(2024, 3, 5));
    std::optional<DadosParametros> lido = ParametrosRegras::le(t.ctx);
    QVERIFY(lido);
    QCOMPARE(lido->titulo, QString("Academia"));
    QVERIFY(lido->padrao && !lido->usaDefault);
    QCOMPARE(lido->diasBloqueio, QString());
    QCOMPARE(lido->juros, QString("2,50"));
    QCOMPARE(lido->dataAtualizacao, QString("05/03/2024"));
    QCOMPARE(lido->instrucoes, QString("linha 1\nlinha 2"));
    QCOMPARE(lido->empresaPadrao, QString("001"));
    // A later save edits the same record and keeps the date of the first.
    t.clock->setDate(QDate(2024, 4, 1));
    d.diasBloqueio = "10";
    d.titulo = "Outra";
    QVERIFY(ParametrosRegras::grava(t.ctx, d).ok());
    QCOMPARE(registros(t), 1);
    lido = ParametrosRegras::le(t.ctx);
    QCOMPARE(lido->titulo, QString("Outra"));
    QCOMPARE(lido->diasBloqueio, QString("10"));
    QCOMPARE(lido->dataAtualizacao, QString("05/03/2024"));
}

void TstParametros::saveStartsTheSystemAgain()
{
    TestContext t;
    QCOMPARE(t.ctx.st.MsgTitulo, QString("Vantro Durodezi"));
    DadosParametros d;
    d.titulo = "Meu Ginásio";
    QVERIFY(ParametrosRegras::grava(t.ctx, d).ok());
    // The save itself brings the title into force, with no further call. A title saved empty comes
    // into force as empty too and does not bring back the one from before the first save.
    QCOMPARE(t.ctx.st.MsgTitulo, QString("Meu Ginásio"));
    d.titulo.clear();
    QVERIFY(ParametrosRegras::grava(t.ctx, d).ok());
    QCOMPARE(t.ctx.st.MsgTitulo, QString());
}

void TstParametros::deleteRemovesTheRecordWhateverTheTitle()
{
    TestContext t;
    DadosParametros d;
    d.titulo = "Academia";
    QVERIFY(ParametrosRegras::grava(t.ctx, d).ok());
    // exclui is given no title: it removes whatever record there is, and the default company then
    // reads as empty.
    QVERIFY(ParametrosRegras::exclui(t.ctx).ok());
    QCOMPARE(registros(t), 0);
    QCOMPARE(BuscaEmpresaPadrao(t.ctx), QString());
}

void TstParametros::boxFormats_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<QString>("juros");
    // The same text goes through both formats: days become a whole number without leading zeros,
    // the rate gets two decimals after a comma.
    QTest::newRow("leading zeros") << "007" << "7" << "7,00";
    // Days are rounded, not cut: 1,5 becomes 2. This row alone does not tell rounding half up from
    // rounding to the even number, since both give 2.
    QTest::newRow("decimal") << "1,5" << "2" << "1,50";
    // Text without any digit gives an empty box and not zero, so it is stored like a box left
    // empty.
    QTest::newRow("lone comma") << "," << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("letters") << "ab" << "" << "";
}

void TstParametros::boxFormats()
{
    QFETCH(QString, texto);
    QFETCH(QString, dias);
    QFETCH(QString, juros);
    QCOMPARE(ParametrosRegras::formataDias(texto), dias);
    QCOMPARE(ParametrosRegras::formataJuros(texto), juros);
}

void TstParametros::defaultNames()
{
    TestContext t;
    cadastros(t);
    // The code is completed before the search, so "1" finds "001" and, below, "2" finds "000002".
    // An unknown or empty code gives an empty optional.
    QCOMPARE(*ParametrosRegras::nomeEmpresa(t.ctx, "1"), QString("Academia Forte Ltda"));
    QVERIFY(!ParametrosRegras::nomeEmpresa(t.ctx, "2"));
    QVERIFY(!ParametrosRegras::nomeEmpresa(t.ctx, ""));
    QCOMPARE(*ParametrosRegras::nomeHorario(t.ctx, "2"), QString("Manhã"));
    QVERIFY(!ParametrosRegras::nomeHorario(t.ctx, "000001"));
}

void TstParametros::formOpensEmptyOrOnTheRecord()
{
    TestContext t;
    cadastros(t);
    {
        // This block ends before the record is saved, so the empty form is gone by then; the
        // second Tela has to be built afterwards to find the record.
        Tela w(t);
        QCOMPARE(w.botoes(), QString("G--"));
        QVERIFY(w.titulo->text().isEmpty());
        QVERIFY(!w.padrao->isChecked() && !w.opDefault->isChecked());
        // The options show their whole captions inside their frame.
        QVERIFY(w.padrao->sizeHint().width() <= w.padrao->width());
        QVERIFY(w.padrao->geometry().right() < w.padrao->parentWidget()->contentsRect().right());
    }
    DadosParametros d;
    d.titulo = "Academia";
    d.usaDefault = true;
    d.diasBloqueio = "5";
    d.juros = "1,00";
    d.empresaPadrao = "001";
    d.horarioPadrao = "000009"; // no longer registered
    QVERIFY(ParametrosRegras::grava(t.ctx, d).ok());
    // The answer is queued before the form is built, because the message about the timetable comes
    // up while the record is loading.
    t.msgs->answer(1);
    Tela w(t);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este horário não está cadastrado."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(w.botoes(), QString("-AE"));
    QCOMPARE(w.titulo->text(), QString("Academia"));
    QVERIFY(w.opDefault->isChecked() && !w.padrao->isChecked());
    QCOMPARE(w.dias->text(), QString("5"));
    QCOMPARE(w.juros->text(), QString("1,00"));
    QCOMPARE(w.data->text(), QString("05/03/2024"));
    // The date is shown but cannot be edited, in keeping with the first save alone setting it.
    QVERIFY(!w.data->isEnabled());
    QCOMPARE(w.empresa->text(), QString("001"));
    QCOMPARE(w.descEmpresa->text(), QString("Academia Forte Ltda"));
    // Only the code that is no longer registered is dropped from the screen; the company, which
    // still exists, keeps its code and name.
    QVERIFY(w.horario->text().isEmpty());
}

void TstParametros::formCreatesWithEmptyTitleAsDefault()
{
    TestContext t;
    Tela w(t);
    w.mostra();
    // Padrao is chosen on purpose: on a first save with an empty title the choice is overruled,
    // and the record is stored with Default.
    w.padrao->setChecked(true);
    w.gravar->click();
    roda();
    std::optional<DadosParametros> d = ParametrosRegras::le(t.ctx);
    QVERIFY(d);
    QVERIFY(d->usaDefault && !d->padrao);
    QCOMPARE(w.botoes(), QString("-AE"));
    QVERIFY(w.opDefault->isChecked());
    // Altering with an empty title keeps the options as selected.
    w.padrao->setChecked(true);
    t.msgs->answer(1);
    w.alterar->click();
    d = ParametrosRegras::le(t.ctx);
    QVERIFY(d->padrao && !d->usaDefault);
}

void TstParametros::formAltersWithTheNewTitleAtOnce()
{
    TestContext t;
    Tela w(t);
    w.mostra();
    w.digita(w.titulo, "meu ginasio");
    // The title is capitalised word by word as it is typed, before any save.
    QCOMPARE(w.titulo->text(), QString("Meu Ginasio"));
    w.gravar->click();
    roda();
    QCOMPARE(w.titulo->text(), QString("Meu Ginasio"));
    // The title may still have the focus after the save, in which case digita would add to the
    // text; selecting it makes the typing replace it.
    w.titulo->selectAll();
    w.digita(w.titulo, "academia nova");
    t.msgs->answer(1);
    w.alterar->click();
    roda();
    QCOMPARE(t.msgs->lastText(), QString("Dados atualizado com êxito!"));
    QCOMPARE(t.msgs->lastStyle(), 64);
    // The message window already carries the new title, so the title comes into force before the
    // success message is shown and not after it.
    QCOMPARE(t.msgs->shown.last().title, QString("Academia Nova"));
    QVERIFY(w.titulo->hasFocus());
}

void TstParametros::formDeleteAsksFirst()
{
    TestContext t;
    DadosParametros d;
    d.titulo = "Academia";
    QVERIFY(ParametrosRegras::grava(t.ctx, d).ok());
    Tela w(t);
    w.mostra();
    // Answer 7 refuses the question: the row and the buttons stay as they were. Answer 6 further
    // down accepts it.
    t.msgs->answer(7);
    w.excluir->click();
    QCOMPARE(t.msgs->lastText(), QString("Elimina os dados dos parâmetros atuais?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(registros(t), 1);
    QCOMPARE(w.botoes(), QString("-AE"));
    // The title edited before the delete: the record goes all the same.
    w.titulo->setText("Outro Titulo");
    t.msgs->answer(6);
    w.excluir->click();
    QCOMPARE(registros(t), 0);
    QCOMPARE(w.botoes(), QString("G--"));
    QVERIFY(w.titulo->text().isEmpty());
    // The title in use stays until the system starts again.
    QCOMPARE(t.ctx.st.MsgTitulo, QString("Academia"));
}

void TstParametros::rateAndDaysBoxes()
{
    TestContext t;
    Tela w(t);
    w.mostra();
    w.digita(w.juros, "1.5");
    // A typed period is turned into the decimal comma.
    QCOMPARE(w.juros->text(), QString("1,5"));
    w.juros->end(false); // the focus selected the whole text
    // A second comma and a letter are both refused while typing, so the text does not change. The
    // cursor was moved to the end first so that nothing selected is replaced.
    w.digita(w.juros, ",a");
    QCOMPARE(w.juros->text(), QString("1,5"));
    w.sai(w.local);
    QCOMPARE(w.juros->text(), QString("1,50"));
    // A comma replacing the selected one is taken.
    w.juros->setFocus();
    // Selects just the comma of "1,50". Typing a period there is allowed because the only other
    // comma goes with the selection, and the result is the same text.
    w.juros->setSelection(1, 1);
    QTest::keyClick(w.juros, Qt::Key_Period);
    QCOMPARE(w.juros->text(), QString("1,50"));
    w.juros->clear();
    // A lone comma is accepted while typing, as the start of something like ",5", and is emptied
    // only when the box is left.
    w.digita(w.juros, ",");
    QCOMPARE(w.juros->text(), QString(","));
    w.sai(w.local);
    QVERIFY(w.juros->text().isEmpty());
    // The letter is dropped at the keyboard, while the leading zeros stay until the box is left.
    w.digita(w.dias, "0a07");
    QCOMPARE(w.dias->text(), QString("007"));
    w.sai(w.local);
    QCOMPARE(w.dias->text(), QString("7"));
    // Five characters are typed at most; the formatted rate may be longer.
    w.digita(w.juros, "100,256");
    QCOMPARE(w.juros->text(), QString("100,2"));
    w.sai(w.local);
    QCOMPARE(w.juros->text(), QString("100,20"));
    w.digita(w.juros, "100");
    w.sai(w.local);
    QCOMPARE(w.juros->text(), QString("100,00"));
    w.juros->setFocus();
    w.juros->end(false);
    // The box already holds six characters, so another digit at the end is refused and the
    // formatted text is not cut.
    QTest::keyClick(w.juros, Qt::Key_9);
    QCOMPARE(w.juros->text(), QString("100,00"));
}

void TstParametros::enterMovesThroughTheForm()
{
    TestContext t;
    Tela w(t);
    w.mostra();
    w.titulo->setFocus();
    QTest::keyClick(w.titulo, Qt::Key_Return);
    // Enter leads from the title to the options, days, rate, place of payment, instructions and
    // company. The date box is passed over, being disabled.
    QVERIFY(w.padrao->hasFocus());
    QTest::keyClick(w.padrao, Qt::Key_Return); // empty title: Default first
    QVERIFY(w.opDefault->isChecked());
    QVERIFY(w.dias->hasFocus());
    QTest::keyClick(w.dias, Qt::Key_Return);
    QVERIFY(w.juros->hasFocus());
    QTest::keyClick(w.juros, Qt::Key_Return);
    QVERIFY(w.local->hasFocus());
    QTest::keyClick(w.local, Qt::Key_Return);
    QVERIFY(w.instrucao->hasFocus());
    QTest::keyClicks(w.instrucao, "abc");
    QTest::keyClick(w.instrucao, Qt::Key_Return);
    QCOMPARE(w.instrucao->toPlainText(), QString("abc")); // Enter never breaks a line
    QVERIFY(w.empresa->hasFocus());
}

void TstParametros::companyCodeTypedLookedUpOrRegistered()
{
    TestContext t;
    cadastros(t);
    Tela w(t);
    w.mostra();
    // Typed and found.
    w.digita(w.empresa, "1", true);
    QCOMPARE(w.empresa->text(), QString("001"));
    QVERIFY(w.horario->hasFocus());
    QCOMPARE(w.descEmpresa->text(), QString("Academia Forte Ltda"));
    // Typed and not found: the register question; the box is emptied either way.
    w.empresa->clear();
    t.msgs->answer(7);
    w.digita(w.empresa, "9", true);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta empresa não está cadastrada. Deseja cadastrar?"));
    QVERIFY(w.empresa->text().isEmpty());
    QVERIFY(t.nav->opened.isEmpty());
    // Plays the user registering a company: the opened form hands its result back through
    // CodEmpresa in the shared state, from which the parameters form takes it.
    t.nav->onOpen["FrmEmpresa"] = [&] { t.ctx.st.CodEmpresa = "001"; return 0; };
    t.msgs->answer(6);
    w.digita(w.empresa, "9", true);
    QCOMPARE(t.nav->opened, QStringList{"FrmEmpresa"});
    QCOMPARE(w.empresa->text(), QString("001"));
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty()); // cleared after use
    // Enter in the empty box opens the lookup.
    w.empresa->clear();
    t.nav->opened.clear();
    // A code left over from elsewhere must be cleared before the lookup opens; otherwise closing
    // the lookup without a choice would look like choosing it.
    t.ctx.st.CodEmpresa = "resto";
    t.nav->onOpen["PesquisaEmpresa"] = [&] {
        // QVERIFY contains a plain return, which does not compile in a callback that returns an
        // int. The inner lambda returns nothing, so the check can be made inside it.
        [&] { QVERIFY(t.ctx.st.CodEmpresa.isEmpty()); }();
        t.ctx.st.CodEmpresa = "001";
        return 0;
    };
    w.digita(w.empresa, "", true);
    QCOMPARE(t.nav->opened, QStringList{"PesquisaEmpresa"});
    QCOMPARE(w.empresa->text(), QString("001"));
    QVERIFY(w.horario->hasFocus());
    // The lookup button with no choice puts the focus in the box.
    t.nav->onOpen["PesquisaEmpresa"] = [] { return 0; };
    w.f.findChild<QPushButton *>("CmdEmpresa")->click();
    roda();
    QVERIFY(w.empresa->hasFocus());
    QCOMPARE(w.empresa->text(), QString("001"));
}

void TstParametros::timetableTakenFromItsRegister()
{
    TestContext t;
    cadastros(t);
    Tela w(t);
    w.mostra();
    t.nav->onOpen["FrmHorario"] = [&] {
        // The new timetable is added while its form is open, so the check made after it closes has
        // to read the table again to find 000003.
        [&] { QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "000003"}, {"Nome", "Noite"}}).ok()); }();
        t.ctx.st.CodHorario = "000003";
        return 0;
    };
    t.msgs->answer(6);
    w.digita(w.horario, "3", true);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este horário não está cadastrado. Deseja cadastrar?"));
    QCOMPARE(w.horario->text(), QString("000003"));
    // With a record on the screen the button would be Alterar; this form has none, so the focus
    // must go to the only one enabled.
    QVERIFY(w.gravar->hasFocus()); // no record yet: Gravar
    roda();
    QCOMPARE(w.descHorario->text(), QString("Noite"));
    w.gravar->click();
    roda();
    // Read back through the rules and through BuscaHorarioPadrao, so both the stored field and its
    // use as the default are covered.
    QCOMPARE(ParametrosRegras::le(t.ctx)->horarioPadrao, QString("000003"));
    QCOMPARE(BuscaHorarioPadrao(t.ctx), QString("000003"));
}

void TstParametros::unregisteredCodeIsRefusedOnLeaving()
{
    TestContext t;
    cadastros(t);
    Tela w(t);
    w.mostra();
    w.digita(w.empresa, "7");
    t.msgs->answer(1);
    // Leaving by the focus differs from pressing Enter: the message only states the fact, with no
    // offer to register, and the box is emptied and takes the focus back.
    w.sai(w.horario);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta empresa não está cadastrada."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(w.empresa->text().isEmpty());
    QVERIFY(w.empresa->hasFocus());
    w.digita(w.empresa, "x1");
    QCOMPARE(w.empresa->text(), QString("1"));
    w.sai(w.horario);
    QCOMPARE(w.descEmpresa->text(), QString("Academia Forte Ltda"));
    // The name goes as soon as the box is emptied, without waiting for the focus to leave, so it
    // never stands beside a missing code.
    w.empresa->clear();
    QVERIFY(w.descEmpresa->text().isEmpty());
}

// The first save of the parameters cut at its COMMIT: one row stored, once; saved
// again it is said to be stored, and other values saved over it are stored over it,
// the earlier save named as stored or not first.
void TstParametros::cutFirstSave()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    // The context is moved behind the relay before the form is built, so that the form's own work
    // passes through it. The helper also fills direta, the connection through which the stored
    // rows are read during the test.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela w(t);
    w.mostra();
    const auto titulo = [&](const QString &texto) {
        w.titulo->selectAll();
        w.digita(w.titulo, texto);
    };
    // The case is a set of callbacks that corteEOutroRegistro runs in its own order. They hold
    // references to the locals here and to c itself, so all of these must outlive that call.
    CasoDoCorte c;
    // A as typed, for Gravar: kept while held, and when not stored.
    c.naTela = [&] { return w.titulo->text() == "Alfa" && w.botoes() == "G--"; };
    c.digitaA = [&] { titulo("alfa"); };
    // Over A not stored, B is still the first save; over A stored, the screen is as
    // after any first save (A shown to be altered), and B alters it.
    QAbstractButton *botaoB = nullptr;
    c.digitaB = [&] {
        // sobreA is not set in this test; it is read when the callback runs and tells whether the
        // first save turned out to be stored. It decides which button saves the second title.
        if (c.sobreA) {
            QVERIFY(c.naTela());
            botaoB = w.gravar;
        } else {
            QCOMPARE(w.titulo->text(), QString("Alfa"));
            QCOMPARE(w.botoes(), QString("-AE"));
            QCOMPARE(t.ctx.st.MsgTitulo, QString("Alfa"));
            botaoB = w.alterar;
        }
        titulo("beta");
    };
    c.grava = [&] {
        // Until digitaB has run, botaoB is null and the first save and its repeats press Gravar.
        QAbstractButton *b = botaoB ? botaoB : w.gravar;
        b->setFocus();
        roda();
        b->click();
        roda();
    };
    // Read on each call and not kept, so that the helper sees the table as it is at that moment.
    c.linhas = [&] { return titulos(*direta); };
    c.nomeA = "parâmetros do sistema";
    c.soA = {"Alfa"};
    c.soB = {"Beta"};
    c.ambos = {"Beta"}; // one row: B is saved over A
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    // A failure inside the helper only returns from the helper. Without this stop the checks below
    // would go on and might take the first item of an empty list.
    if (QTest::currentTestFailed())
        return;
    // As after any first save: the record shown to be altered, its title in force.
    QCOMPARE(w.botoes(), QString("-AE"));
    // Compared with the row actually stored, because which of the two titles remains depends on
    // the row of test data.
    QCOMPARE(w.titulo->text(), c.linhas().first());
    QCOMPARE(t.ctx.st.MsgTitulo, c.linhas().first());
}

// An alteration of the parameters cut at its COMMIT: the screen keeps it while that
// is not known; Alterar pressed again once the server answers alters the row once,
// and other values typed over it are stored, the earlier alteration named as made or
// not first. The title stored comes into force either way.
void TstParametros::cutAlteration()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    DadosParametros d;
    d.titulo = "Academia";
    // The record to be altered is saved before the relay comes in, so the only commit cut is that
    // of the alteration.
    QVERIFY(ParametrosRegras::grava(t.ctx, d).ok());
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela w(t);
    w.mostra();
    QCOMPARE(w.botoes(), QString("-AE"));
    const auto titulo = [&](const QString &texto) {
        w.titulo->selectAll();
        w.digita(w.titulo, texto);
    };
    CasoDoCorte c;
    // A's alteration on the screen while held, the old title in force.
    c.naTela = [&] {
        // The old title must still be in force while the outcome is unknown: showing the new one
        // would claim a change that may not have been made.
        return w.titulo->text() == "Alfa" && w.botoes() == "-AE" && t.ctx.st.MsgTitulo == "Academia";
    };
    c.digitaA = [&] { titulo("alfa"); };
    c.digitaB = [&] { titulo("beta"); };
    // Unlike a first save, both titles go through the same button, since the record exists whether
    // or not the first alteration was stored.
    c.grava = [&] {
        w.alterar->setFocus();
        roda();
        w.alterar->click();
        roda();
    };
    // The title from before the alteration is left out, so a row still reading "Academia" counts
    // as nothing stored and "Alfa" or "Beta" as one.
    c.linhas = [&] { return titulos(*direta, "Academia"); };
    c.nomeA = "parâmetros do sistema";
    c.soA = {"Alfa"};
    c.soB = {"Beta"};
    c.ambos = {"Beta"}; // one row: B is stored over A
    // Marks the case as an alteration; the first-save test leaves this field at its default.
    c.tipo = TipoGravacao::Alteracao;
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // As after any alteration: its title in force, the focus back in the title.
    QCOMPARE(t.ctx.st.MsgTitulo, c.linhas().first());
    QCOMPARE(w.botoes(), QString("-AE"));
    QVERIFY(w.titulo->hasFocus());
}

QTEST_MAIN(TstParametros)
#include "tst_parametros.moc"
