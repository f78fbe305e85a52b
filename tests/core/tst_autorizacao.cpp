/*
 * Checks the password authorisation at three depths: the bare name and password check, the dialog
 * driven by key presses, and the scoped object that opens the dialog and holds the granted level
 * for one operation. They communicate through the shared state in the context: SenhaGeralOk
 * carries the answer, NivelUsuario the level in force and UsuarioSelecionado the name. The users
 * must be saved before a check can succeed, and a reply must be queued before the key press that
 * raises a message.
 */
#include "support/TestContext.h"
#include "sistema/Usuarios.h"
#include "sistema/FrmSenhaGeral.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// Saves one user for each level from 1 to 3, so a test can tell by the level alone whose
// authorisation took effect.
void usuarios(TestContext &t)
{
    CadastroUsuarios c(t.ctx);
    QCOMPARE(c.grava("Gerente", "1", "chefe", "chefe"), CadastroUsuarios::Recusa::Nenhuma);
    QCOMPARE(c.grava("Caixa", "2", "caixa", "caixa"), CadastroUsuarios::Recusa::Nenhuma);
    QCOMPARE(c.grava("Instrutor", "3", "treino", "treino"), CadastroUsuarios::Recusa::Nenhuma);
}

// Several passes, since handling one event may post another, such as a focus change, that only a
// later pass delivers.
void roda()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Drives the authorisation dialog when it is opened: `passos` plays the user.
void dirige(TestContext &t, std::function<void(FrmSenhaGeral &)> passos)
{
    // The steps are captured by value because the driver runs after this function has returned.
    // What the steps themselves capture by reference must still outlive the opening of the dialog.
    t.nav->driver = [passos](const QString &, QWidget *w) {
        auto *f = qobject_cast<FrmSenhaGeral *>(w);
        f->show();
        f->activateWindow();
        // A widget has keyboard focus only in the active window, so the steps' focus checks depend
        // on this wait.
        if (!QTest::qWaitForWindowActive(f))
            qWarning("authorisation window not active");
        roda();
        passos(*f);
        roda();
        // Handed back as the outcome of the opening, in place of a user closing the dialog.
        return f->result();
    };
}
}

class TstAutorizacao : public QObject {
    Q_OBJECT
private slots:
    void checkSetsTheResultVariables();
    void levelIsRaisedOnlyForTheOperation_data();
    void levelIsRaisedOnlyForTheOperation();
    void escAtOnceRefuses();
    void unknownNameIsRefusedAndCloses();
    void wrongPasswordIsRefused();
    void presetNameStartsInThePasswordBox();
    void leavingAnEmptyNameChecksNothing();
};

void TstAutorizacao::checkSetsTheResultVariables()
{
    TestContext t;
    usuarios(t);
    // Values that no successful check of Gerente would leave, so the refusal below is seen to
    // change SenhaGeralOk alone.
    t.ctx.st.NivelUsuario = "3";
    t.ctx.st.UsuarioSelecionado = "antes";
    QVERIFY(!confereSenhaGeral(t.ctx, "Gerente", "errada"));
    QCOMPARE(t.ctx.st.SenhaGeralOk, QString("Nao"));
    QCOMPARE(t.ctx.st.NivelUsuario, QString("3"));
    QCOMPARE(t.ctx.st.UsuarioSelecionado, QString("antes"));
    QVERIFY(!confereSenhaGeral(t.ctx, "Ninguem", "chefe"));
    // Name and password both match whatever their case, and the selected name becomes the one
    // typed, GERENTE, not the stored Gerente.
    QVERIFY(confereSenhaGeral(t.ctx, "GERENTE", "Chefe"));
    QCOMPARE(t.ctx.st.SenhaGeralOk, QString("Sim"));
    QCOMPARE(t.ctx.st.NivelUsuario, QString("1"));
    QCOMPARE(t.ctx.st.UsuarioSelecionado, QString("GERENTE"));
}

void TstAutorizacao::levelIsRaisedOnlyForTheOperation_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("concedida");
    QTest::addColumn<QString>("nivel");
    QTest::newRow("level-1 authoriser") << "gerente" << "chefe" << true << "1";
    QTest::newRow("level-2 authoriser") << "caixa" << "caixa" << true << "2";
    // The password belongs to another registered user, so it must match the named user and not
    // just anyone. A refusal reports an empty level.
    QTest::newRow("wrong password") << "gerente" << "caixa" << false << "";
}

void TstAutorizacao::levelIsRaisedOnlyForTheOperation()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(bool, concedida);
    QFETCH(QString, nivel);
    TestContext t;
    usuarios(t);
    // The person logged in has level 3, which neither authoriser has, so both raising and
    // restoring the level can be observed.
    registraLogin(t.ctx, "Instrutor", "3");
    // A leftover name that would otherwise preset the dialog and start it in the password box.
    t.ctx.st.UsuarioSelecionado = "Sobra";
    dirige(t, [&](FrmSenhaGeral &f) {
        QVERIFY(f.txtNome()->text().isEmpty()); // the caller emptied the preset
        QTest::keyClicks(f.txtNome(), nome);
        QTest::keyClick(f.txtNome(), Qt::Key_Return);
        roda();
        QVERIFY(f.txtSenha()->hasFocus());
        QTest::keyClicks(f.txtSenha(), senha);
        // Queued before Enter, because the refusal message comes up while that key is being
        // handled.
        if (!concedida)
            t.msgs->answer(1);
        QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    });
    {
        // The dialog runs inside this constructor. The level it grants lasts until the end of the
        // block, where the object's destruction puts back 3.
        AutorizacaoGerencial a(t.ctx);
        QCOMPARE(a.concedida(), concedida);
        QCOMPARE(a.nivel(), nivel);
        // Being granted is not the same as being level 1: caixa is granted with level 2, yet
        // nivel1() is false.
        QCOMPARE(a.nivel1(), nivel == u"1");
        // During the operation the authoriser's level is in force.
        QCOMPARE(t.ctx.st.NivelUsuario, concedida ? nivel : QString("3"));
    }
    // Compared before the one-call form below, which opens the dialog a second time through the
    // same driver.
    QCOMPARE(t.nav->opened, QStringList{"FrmSenhaGeral"});
    QCOMPARE(t.ctx.st.NivelUsuario, QString("3"));
    if (!concedida)
        QCOMPARE(t.msgs->lastText(), QString("Senha inválida."));
    // The one-call form gives the same answer.
    QCOMPARE(autorizacaoNivel1(t.ctx), nivel == u"1");
    // Nothing stays raised after the one-call form: for gerente it answers true, but the level is
    // 3 again on return.
    QCOMPARE(t.ctx.st.NivelUsuario, QString("3"));
}

void TstAutorizacao::escAtOnceRefuses()
{
    TestContext t;
    usuarios(t);
    t.ctx.st.NivelUsuario = "2";
    t.ctx.st.UsuarioSelecionado = "Caixa";
    // A grant left from an earlier authorisation. Constructing the dialog must already withdraw
    // it, so that closing with Esc cannot pass for a yes.
    t.ctx.st.SenhaGeralOk = "Sim";
    FrmSenhaGeral f(t.ctx, nullptr);
    QCOMPARE(t.ctx.st.SenhaGeralOk, QString("Nao"));
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    // Lets events left by the closing run first, so a check triggered late by losing focus would
    // show up below as a message or a changed variable.
    roda();
    QCOMPARE(t.ctx.st.SenhaGeralOk, QString("Nao"));
    QCOMPARE(t.ctx.st.NivelUsuario, QString("2"));
    QCOMPARE(t.ctx.st.UsuarioSelecionado, QString("Caixa"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstAutorizacao::unknownNameIsRefusedAndCloses()
{
    TestContext t;
    usuarios(t);
    // By Enter and by leaving the box.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab}) {
        t.msgs->clear();
        // Without a preset name the dialog starts in the name box, where this test types.
        t.ctx.st.UsuarioSelecionado.clear();
        FrmSenhaGeral f(t.ctx, nullptr);
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        roda();
        QTest::keyClicks(f.txtNome(), "fulano");
        QCOMPARE(f.txtNome()->text(), QString("Fulano"));
        t.msgs->answer(1);
        QTest::keyClick(f.txtNome(), k);
        roda();
        // Exactly one message: Enter must not cause a second refusal when focus then leaves the
        // box.
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastText(), QString("Nome de usuário inválido."));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.ctx.st.SenhaGeralOk, QString("Nao"));
        QVERIFY(!f.isVisible());
    }
}

void TstAutorizacao::wrongPasswordIsRefused()
{
    TestContext t;
    usuarios(t);
    t.ctx.st.NivelUsuario = "3";
    FrmSenhaGeral f(t.ctx, nullptr);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    roda();
    QTest::keyClicks(f.txtNome(), "gerente");
    QTest::keyClick(f.txtNome(), Qt::Key_Return);
    roda();
    QTest::keyClicks(f.txtSenha(), "outra");
    QCOMPARE(f.txtSenha()->text(), QString("Outra")); // the box capitalises, the match ignores case
    t.msgs->answer(1);
    // Unlike a wrong entry that allows another try, this closes the dialog, and the level stays at
    // 3.
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    QCOMPARE(t.msgs->lastText(), QString("Senha inválida."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.ctx.st.SenhaGeralOk, QString("Nao"));
    QCOMPARE(t.ctx.st.NivelUsuario, QString("3"));
    QVERIFY(!f.isVisible());
}

void TstAutorizacao::presetNameStartsInThePasswordBox()
{
    TestContext t;
    usuarios(t);
    // Must be set before the dialog is constructed and shown, as it decides both the name shown
    // and the box that gets the focus.
    t.ctx.st.UsuarioSelecionado = "Gerente";
    FrmSenhaGeral f(t.ctx, nullptr);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    roda();
    QCOMPARE(f.txtNome()->text(), QString("Gerente"));
    QVERIFY(f.txtSenha()->hasFocus());
    QTest::keyClicks(f.txtSenha(), "chefe");
    QTest::keyClick(f.txtSenha(), Qt::Key_Return);
    QCOMPARE(t.ctx.st.SenhaGeralOk, QString("Sim"));
    QCOMPARE(t.ctx.st.NivelUsuario, QString("1"));
}

void TstAutorizacao::leavingAnEmptyNameChecksNothing()
{
    TestContext t;
    usuarios(t);
    FrmSenhaGeral f(t.ctx, nullptr);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    roda();
    QVERIFY(f.txtNome()->hasFocus());
    // With nothing typed, Tab must not count as an unknown name: no message appears and the dialog
    // stays open.
    QTest::keyClick(f.txtNome(), Qt::Key_Tab);
    roda();
    QVERIFY(f.txtNome()->hasFocus()); // the password box sends it back
    QVERIFY(f.isVisible());
    QVERIFY(t.msgs->shown.isEmpty());
    QTest::keyClick(f.txtNome(), Qt::Key_Return); // Enter in the empty box does nothing
    QVERIFY(f.isVisible());
}

QTEST_MAIN(TstAutorizacao)
#include "tst_autorizacao.moc"
