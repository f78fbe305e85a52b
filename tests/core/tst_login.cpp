/*
 * Tests the login window and the functions behind it, with a new TestContext built for each test
 * or data row. Some tests call confereLogin, gravaPrimeiroUsuario or registraLogin directly.
 * Others drive FrmSenha or FrmPrimeiroUsuario with simulated keys and mouse moves, then read the
 * outcome from the recorded messages, the recorded navigation and the session state in t.ctx.st.
 * Order matters in the window tests: users exist before the form opens, the banner must end before
 * the boxes can be used, and roda must run before a focus-leave check shows its effect.
 */
#include "support/EntradaNaFila.h"
#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include "sistema/Usuarios.h"
#include "sistema/FrmPrimeiroUsuario.h"
#include "sistema/FrmSenha.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// Passes the password as its own confirmation, so only the other rules can refuse the user. A
// failed QCOMPARE returns from this helper alone; the calling test is marked failed but still runs
// on.
void criaUsuario(TestContext &t, const QString &nome, const QString &nivel, const QString &senha)
{
    QCOMPARE(CadastroUsuarios(t.ctx).grava(nome, nivel, senha, senha), CadastroUsuarios::Recusa::Nenhuma);
}

// Levels 1 to 3 each lead to a menu, while 4 and 6 are accepted without one. The tests rely on
// these exact names, levels and passwords, for example on "bbb" being valid for Bia Lima but wrong
// for Ana.
void usuariosPadrao(TestContext &t)
{
    criaUsuario(t, "Ana", "1", "abc");
    criaUsuario(t, "Bia Lima", "2", "bbb");
    criaUsuario(t, "Caio", "3", "ccc");
    criaUsuario(t, "Davi", "4", "ddd");
    criaUsuario(t, "Eva", "6", "eee");
}

// Runs the deferred focus-leave checks.
void roda()
{
    // Repeats the pass so that events posted while handling one round, such as a focus change made
    // by a check, get a further chance to run.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The login on screen with its row revealed, focus in the name box.
void abre(FrmSenha &f)
{
    f.show();
    f.activateWindow();
    // A widget reports hasFocus only while its window is active, so the focus checks below depend
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Calls the tick by hand to end the banner at once instead of waiting for the timer.
    f.timer1Tick();
    roda();
    QVERIFY(f.txtNome()->isVisible());
    QVERIFY(f.txtNome()->hasFocus());
}
}

// Qt Test runs the private slots as tests and pairs a slot with its _data slot by name, so
// renaming one of a pair means renaming both. The class has no fields, so no test leaves state in
// it for the next.
class TstLogin : public QObject {
    Q_OBJECT
private slots:
    void loginCheckTable_data();
    void loginCheckTable();
    void passwordsAreStoredAsHashes();
    void loginKeepsTheNameThroughLaterStartUps();
    void firstUserRulesAndRefusals();
    void firstStartAsksForTheFirstUser();
    void firstStartClosedWithoutUserEndsTheProgram();
    void firstUserFormStoresLevelOne();
    void loginOpensTheMenuOfTheLevel_data();
    void loginOpensTheMenuOfTheLevel();
    void levelWithoutMenuStaysAtTheLogin();
    void unknownNameEndsTheProgramOnLeaving();
    void wrongPasswordEndsTheProgram();
    void emptyNameCannotBeLeftAndEmptyPasswordDoesNothing();
    void escEndsTheProgramEvenDuringTheBanner();
    void keysTypedOverTheBannerReachTheRow();
    void hintPanelShowsAtTheSixthMove();
};

void TstLogin::loginCheckTable_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    // The enum travels as an int, which needs no metatype declaration to serve as a test column.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("menu");
    QTest::newRow("level 1") << "Ana" << "abc" << int(ResultadoLogin::Aceito) << "FrmMenu";
    QTest::newRow("name and password in other case") << "ANA" << "ABC" << int(ResultadoLogin::Aceito) << "FrmMenu";
    QTest::newRow("level 2") << "bia lima" << "bbb" << int(ResultadoLogin::Aceito) << "FrmMenu2";
    QTest::newRow("level 3") << "Caio" << "Ccc" << int(ResultadoLogin::Aceito) << "FrmMenu3";
    // Accepted with an empty menu is a separate outcome from a refusal: the password was right,
    // but the level has no menu.
    QTest::newRow("level 4 opens nothing") << "Davi" << "ddd" << int(ResultadoLogin::Aceito) << "";
    QTest::newRow("level 6 opens nothing") << "Eva" << "eee" << int(ResultadoLogin::Aceito) << "";
    QTest::newRow("wrong password") << "Ana" << "abd" << int(ResultadoLogin::SenhaIncorreta) << "";
    // "bbb" is a stored password, but Bia Lima's. The row fails if the check ever accepts a
    // password without tying it to the name.
    QTest::newRow("another user's password") << "Ana" << "bbb" << int(ResultadoLogin::SenhaIncorreta) << "";
    QTest::newRow("unknown name") << "Zeca" << "abc" << int(ResultadoLogin::NomeInexistente) << "";
}

void TstLogin::loginCheckTable()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(int, tipo);
    QFETCH(QString, menu);
    TestContext t;
    usuariosPadrao(t);
    const ResultadoLogin r = confereLogin(t.ctx, nome, senha);
    QCOMPARE(int(r.tipo), tipo);
    QCOMPARE(r.menu, menu);
    // confereLogin only returns its verdict, even for a refusal; the boxes seen in the window
    // tests come up through FrmSenha.
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstLogin::passwordsAreStoredAsHashes()
{
    TestContext t;
    criaUsuario(t, "Ana", "1", "abc");
    auto r = t.db().table("Usuario").seek("Usuario1", {"Ana"});
    // A seek can succeed and still find no row, so both the status and the value are checked
    // before the value is read.
    QVERIFY(r.ok() && r.value);
    const QString guardada = r.value->text("Senha");
    QVERIFY(guardada != "abc");
    // An encoded Argon2 hash starts with the name of its variant, so the prefix shows which
    // algorithm produced the stored text.
    QVERIFY(guardada.startsWith("$argon2id$"));
    // The old seek by name and password cannot find a password in clear.
    QVERIFY(!t.db().table("Usuario").seek("Usuario2", {"Ana", "abc"}).value);
}

void TstLogin::loginKeepsTheNameThroughLaterStartUps()
{
    TestContext t;
    t.writeFile("Config.ini", "[Login]\nNome=Balcao\n");
    // The first start-up has only Config.ini to go by, which gives a name but leaves the level
    // empty.
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.NomeUsuario, QString("Balcao"));
    QCOMPARE(t.ctx.st.NivelUsuario, QString());
    registraLogin(t.ctx, "Bia Lima", "2");
    QVERIFY(t.ctx.st.logado);
    QCOMPARE(t.ctx.st.nivelLogin, QString("2"));
    // Starting up again after a login must not bring back "Balcao" or clear the level: the
    // logged-in name and level win over the configured name.
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.NomeUsuario, QString("Bia Lima"));
    QCOMPARE(t.ctx.st.NivelUsuario, QString("2"));
}

void TstLogin::firstUserRulesAndRefusals()
{
    TestContext t;
    QVERIFY(semUsuarios(t.ctx));
    struct Caso { const char *nome, *senha, *conf, *texto; };
    // Each row breaks one rule, and its text shows which one was applied. The last row shows that
    // the confirmation is compared with case, "abc" against "ABC", although the login itself
    // ignores case.
    const Caso recusas[] = {
        {"", "abc", "abc", "O campo referente ao nome do usuário não deve ser vazio."},
        {"Ana", "", "", "O campo referente a senha não deve ser vazio."},
        {"Ana", "abc", "abd", "A confirmação da senha não foi feita corretamente."},
        {"Ana", "abc", "ABC", "A confirmação da senha não foi feita corretamente."},
    };
    for (const Caso &c : recusas) {
        t.msgs->answer(1);
        QVERIFY(!gravaPrimeiroUsuario(t.ctx, c.nome, c.senha, c.conf));
        QCOMPARE(t.msgs->lastText(), QString::fromUtf8(c.texto));
        QCOMPARE(t.msgs->lastStyle(), 64);
        // A refusal must store nothing. A row left behind here would also make the valid call
        // after the loop fail, since a first user is accepted only while the table is empty.
        QVERIFY(semUsuarios(t.ctx));
    }
    QVERIFY(gravaPrimeiroUsuario(t.ctx, "Ana", "abc", "abc"));
    auto r = t.db().table("Usuario").seek("Usuario1", {"ana"});
    QVERIFY(r.value);
    QCOMPARE(r.value->text("Nivel"), QString("1"));
    // Once a user exists, no second "first user" is made.
    QVERIFY(!gravaPrimeiroUsuario(t.ctx, "Intruso", "x", "x"));
    QCOMPARE(t.db().table("Usuario").count().value, 1);
    // The password was stored as "abc" and is accepted as "ABC".
    QCOMPARE(confereLogin(t.ctx, "Ana", "ABC").menu, QString("FrmMenu"));
}

void TstLogin::firstStartAsksForTheFirstUser()
{
    TestContext t;
    // Takes the place of the first-user form: it stores the user and returns 1 for success. It
    // runs inside abre, when the banner's tick finds no users.
    t.nav->onOpen["FrmPrimeiroUsuario"] = [&] {
        return gravaPrimeiroUsuario(t.ctx, "Ana", "abc", "abc") ? 1 : 0;
    };
    FrmSenha f(t.ctx, nullptr);
    QVERIFY(t.nav->opened.isEmpty()); // nothing before the banner ends
    abre(f);
    QCOMPARE(t.nav->opened, QStringList{"FrmPrimeiroUsuario"});
    QCOMPARE(t.nav->quits, 0);
    QTest::keyClicks(f.txtNome(), "ana");
    QTest::keyClick(f.txtNome(), Qt::Key_Return);
    roda();
    QVERIFY(f.txtSenha()->hasFocus());
    QTest::keyClicks(f.txtSenha(), "abc");
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    QCOMPARE(t.nav->mains, QStringList{"FrmMenu"});
    // "ana" was typed, yet the session holds the name as "Ana".
    QCOMPARE(t.ctx.st.NomeUsuario, QString("Ana"));
}

void TstLogin::firstStartClosedWithoutUserEndsTheProgram()
{
    TestContext t;
    // Returning 0 without storing anything plays the part of a form closed with no user made.
    t.nav->onOpen["FrmPrimeiroUsuario"] = [] { return 0; };
    FrmSenha f(t.ctx, nullptr);
    f.timer1Tick();
    QCOMPARE(t.nav->opened, QStringList{"FrmPrimeiroUsuario"});
    QCOMPARE(t.nav->quits, 1);
    // The window was never shown, so isVisible would be false whatever the row's state.
    // isVisibleTo asks whether the box would appear if its window did.
    QVERIFY(!f.txtNome()->isVisibleTo(&f));
}

void TstLogin::firstUserFormStoresLevelOne()
{
    TestContext t;
    FrmPrimeiroUsuario f(t.ctx, nullptr);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.txtNome()->setFocus();
    QTest::keyClicks(f.txtNome(), "joao da silva");
    // The box capitalises each word as it is typed, so the stored name has this form too.
    QCOMPARE(f.txtNome()->text(), QString("Joao Da Silva"));
    QTest::keyClick(f.txtNome(), Qt::Key_Return);
    QVERIFY(f.txtSenha()->hasFocus());
    QTest::keyClicks(f.txtSenha(), "abc");
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    QTest::keyClicks(f.txtConfSenha(), "abx");
    // The reply is queued before the key that brings up the box.
    t.msgs->answer(1);
    QTest::keyClick(f.txtConfSenha(), Qt::Key_Return);
    QCOMPARE(t.msgs->lastText(), QString("A confirmação da senha não foi feita corretamente."));
    QVERIFY(semUsuarios(t.ctx));
    // A failed confirmation empties the password box, so both entries are typed again. The second
    // try also shows that "abx" does not stay in front of the new text: "abxabc" would not match
    // "abc".
    QVERIFY(f.txtSenha()->text().isEmpty());
    QTest::keyClicks(f.txtSenha(), "abc");
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    QTest::keyClicks(f.txtConfSenha(), "abc");
    QTest::keyClick(f.txtConfSenha(), Qt::Key_Return);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(confereLogin(t.ctx, "JOAO DA SILVA", "abc").menu, QString("FrmMenu"));
}

// The "mostrado" column holds the name as the box rewrites it: "CAIO" becomes "Caio", so letters
// after the first are lowered as well as the first being raised.
void TstLogin::loginOpensTheMenuOfTheLevel_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("level 1") << "ana" << "ABC" << "FrmMenu" << "1" << "Ana";
    QTest::newRow("level 2") << "bia lima" << "bbb" << "FrmMenu2" << "2" << "Bia Lima";
    QTest::newRow("level 3") << "CAIO" << "ccc" << "FrmMenu3" << "3" << "Caio";
}

void TstLogin::loginOpensTheMenuOfTheLevel()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QString, menu);
    QFETCH(QString, nivel);
    QFETCH(QString, mostrado);
    TestContext t;
    usuariosPadrao(t);
    FrmSenha f(t.ctx, nullptr);
    abre(f);
    QTest::keyClicks(f.txtNome(), nome);
    QCOMPARE(f.txtNome()->text(), mostrado);
    QTest::keyClick(f.txtNome(), Qt::Key_Tab);
    roda();
    QVERIFY(f.txtSenha()->hasFocus());
    QTest::keyClicks(f.txtSenha(), senha);
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    QCOMPARE(t.nav->mains, QStringList{menu});
    QCOMPARE(t.ctx.st.NivelUsuario, nivel);
    QCOMPARE(t.ctx.st.nivelLogin, nivel);
    QCOMPARE(t.ctx.st.NomeUsuario, mostrado);
    QVERIFY(t.ctx.st.logado);
    // Success hides the login without asking the program to quit, so the quit count below stays at
    // 0.
    QVERIFY(!f.isVisible());
    QCOMPARE(t.nav->quits, 0);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstLogin::levelWithoutMenuStaysAtTheLogin()
{
    TestContext t;
    usuariosPadrao(t);
    // A level outside 1-6 left by an older database behaves the same.
    QVERIFY(t.db().table("Usuario").insert(Row{{"Nome", "Zero"}, {"Senha", "x"}, {"Nivel", "0"}}).ok());
    FrmSenha f(t.ctx, nullptr);
    abre(f);
    QTest::keyClicks(f.txtNome(), "davi");
    QTest::keyClick(f.txtNome(), Qt::Key_Return);
    roda();
    QTest::keyClicks(f.txtSenha(), "ddd");
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    // The password is right, so there is no error to show, but level 4 has no menu. The window
    // stays open with both boxes filled and nobody is recorded as logged in; Esc is then used to
    // leave.
    QVERIFY(t.nav->mains.isEmpty());
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.nav->quits, 0);
    QVERIFY(f.isVisible());
    QCOMPARE(f.txtNome()->text(), QString("Davi"));
    QCOMPARE(f.txtSenha()->text(), QString("ddd"));
    QVERIFY(!t.ctx.st.logado);
    QCOMPARE(t.ctx.st.NivelUsuario, QString());
    QTest::keyClick(f.txtSenha(), Qt::Key_Escape);
    QCOMPARE(t.nav->quits, 1);
}

void TstLogin::unknownNameEndsTheProgramOnLeaving()
{
    TestContext t;
    usuariosPadrao(t);
    FrmSenha f(t.ctx, nullptr);
    abre(f);
    QTest::keyClicks(f.txtNome(), "zeca");
    // Queued before Tab because the box appears later, while roda processes the deferred check.
    t.msgs->answer(1);
    QTest::keyClick(f.txtNome(), Qt::Key_Tab);
    QCOMPARE(t.nav->quits, 0); // the check runs after the focus has moved
    roda();
    QCOMPARE(t.msgs->lastText(), QString("Nome de usuário inexistente."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.nav->quits, 1);
    QVERIFY(t.nav->mains.isEmpty());
}

void TstLogin::wrongPasswordEndsTheProgram()
{
    TestContext t;
    usuariosPadrao(t);
    FrmSenha f(t.ctx, nullptr);
    abre(f);
    QTest::keyClicks(f.txtNome(), "ana");
    QTest::keyClick(f.txtNome(), Qt::Key_Return);
    roda();
    QTest::keyClicks(f.txtSenha(), "bbb");
    t.msgs->answer(1);
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    // No roda is needed here: Return checks the password while the key is being handled, unlike
    // the name, which is checked after focus leaves its box.
    QCOMPARE(t.msgs->lastText(), QString("Senha incorreta."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.nav->quits, 1);
    QVERIFY(t.nav->mains.isEmpty());
    QVERIFY(!t.ctx.st.logado);
}

void TstLogin::emptyNameCannotBeLeftAndEmptyPasswordDoesNothing()
{
    TestContext t;
    usuariosPadrao(t);
    FrmSenha f(t.ctx, nullptr);
    abre(f);
    QTest::keyClick(f.txtNome(), Qt::Key_Tab);
    roda();
    // Tab may move the focus for a moment, but the deferred check brings it back while the name is
    // empty, without a message or a quit.
    QVERIFY(f.txtNome()->hasFocus());
    QTest::keyClicks(f.txtNome(), "ana");
    QTest::keyClick(f.txtNome(), Qt::Key_Return);
    roda();
    QVERIFY(f.txtSenha()->hasFocus());
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    QVERIFY(t.nav->mains.isEmpty());
    QCOMPARE(t.nav->quits, 0);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstLogin::escEndsTheProgramEvenDuringTheBanner()
{
    TestContext t;
    usuariosPadrao(t);
    FrmSenha f(t.ctx, nullptr);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // abre is not used because it would end the banner; here the timer must still be running and
    // the row still hidden.
    QVERIFY(f.timer1().isActive());
    QVERIFY(!f.txtNome()->isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(t.nav->quits, 1);
    // Esc also stops the timer, so no later tick can reveal the row of a login that has ended.
    QVERIFY(!f.timer1().isActive());
}

// What the keyboard gives the login over its opening picture waits for the row: the
// name lands in its box once the row shows; Esc still ends the program at once.
void TstLogin::keysTypedOverTheBannerReachTheRow()
{
    TestContext t;
    usuariosPadrao(t);
    FrmSenha f(t.ctx, nullptr);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The keys go to the native window, not to a chosen widget, so the form itself has to hold
    // them and pass them on.
    digitaNaFila(f.windowHandle(), "Ana");
    roda();
    QCOMPARE(f.txtNome()->text(), QString());
    f.timer1Tick();
    // The held keys may arrive after the tick returns, so this polls until the text is there.
    QTRY_COMPARE(f.txtNome()->text(), QString("Ana"));
    QVERIFY(f.txtNome()->hasFocus());

    // A second login on the same context. The quit count is still 0 after the first, so the 1
    // expected below comes from this window's Esc, with no tick needed.
    FrmSenha g(t.ctx, nullptr);
    g.show();
    g.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    teclaNaFila(g.windowHandle(), Qt::Key_Escape);
    QTRY_COMPARE(t.nav->quits, 1);
    QVERIFY(!g.timer1().isActive());
}

void TstLogin::hintPanelShowsAtTheSixthMove()
{
    TestContext t;
    usuariosPadrao(t);
    FrmSenha f(t.ctx, nullptr);
    abre(f);
    // Every move goes to a new point, x from 10 to 14 and then 20, so that each counts as a real
    // move. The first five must leave the panel hidden.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseMove(f.txtNome(), QPoint(10 + i, 5));
        QVERIFY(f.flut()->isHidden());
    }
    QTest::mouseMove(f.txtNome(), QPoint(20, 5));
    QVERIFY(!f.flut()->isHidden());
    QCOMPARE(f.flut()->text(), QString(" Digite seu nome aqui "));
    // 150 twips below and 50 to the left of the pointer, and seen whole.
    const QPoint ponteiro = f.txtNome()->mapToGlobal(QPoint(20, 5));
    QCOMPARE(f.flut()->pos(), ponteiro + QPoint(-FormBase::tw(50), FormBase::tw(150)));
    // A visible region equal to the full rectangle means no parent widget clips the panel.
    QCOMPARE(f.flut()->visibleRegion().boundingRect(), f.flut()->rect());
    // A move over the window itself hides it.
    QTest::mouseMove(&f, QPoint(5, f.height() - 2));
    QVERIFY(f.flut()->isHidden());
}

// Creates the QApplication that widgets need before any test runs.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
