/*
 * Tests the user register at three depths: CadastroUsuarios called directly, the frmUsuario screen
 * driven by keys and clicks, and the PesquisaUsuario list. A TestContext gives each test its
 * database, scripted messages and session state, and the answer to a message is queued before the
 * step that shows it. Altering or deleting needs the user's current password verified first, and
 * that verification belongs to one name. The screen follows the same path in stages: a first press
 * of a button opens the password row, a later one writes. The last two tests cut a commit between
 * program and server and run on PostgreSQL alone.
 */
#include "support/TestContext.h"
#include "support/CorteEOutroRegistro.h"
#include "support/Revezamento.h"
#include "sistema/Usuarios.h"
#include "sistema/PesquisaUsuario.h"
#include "sistema/frmUsuario.h"
#include "ui/patterns/FieldKit.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QAbstractButton>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;
using R = CadastroUsuarios::Recusa;

namespace {
// The one text for a password not verified, whether the refusal comes from the register class or
// from the screen.
const QString kNaoConfere = "ATENÇÃO!!! A senha informada não confere com a do usuário em evidência, VERIFIQUE.";

// Ana is the only level-1 user and Bia a level-2 one; the tests of the last level-1 user depend on
// this. A failed QCOMPARE here leaves just this helper, and the calling test goes on with the
// failure recorded.
void usuarios(TestContext &t)
{
    CadastroUsuarios c(t.ctx);
    QCOMPARE(c.grava("Ana", "1", "abc", "abc"), R::Nenhuma);
    QCOMPARE(c.grava("Bia", "2", "bbb", "bbb"), R::Nenhuma);
}

bool existe(TestContext &t, const QString &nome)
{
    return t.db().table("Usuario").seek("Usuario1", {nome}).value.has_value();
}

// A handler may post further events while it runs, so one pass could leave follow-up work such as
// a focus change pending.
void roda()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The register on screen, with handles on its controls.
struct Tela {
    // The form owns the controls below; the pointers are valid as long as this object lives.
    frmUsuario f;
    QLineEdit *nome, *nivel, *senha, *conf;
    QAbstractButton *gravar, *alterar, *excluir, *limpar;
    // The handles are found by object name, and findChild gives null for a name the form does not
    // have, so renaming a control means changing it here too. The form has to be shown and active
    // before keyboard focus can be tested.
    explicit Tela(TestContext &t) : f(t.ctx, nullptr)
    {
        nome = f.findChild<QLineEdit *>("txtNome");
        nivel = f.findChild<QLineEdit *>("txtNivel");
        senha = f.findChild<QLineEdit *>("txtSenha");
        conf = f.findChild<QLineEdit *>("txtConfSenha");
        gravar = f.findChild<QAbstractButton *>("CmdGravar");
        alterar = f.findChild<QAbstractButton *>("CmdAlterar");
        excluir = f.findChild<QAbstractButton *>("CmdExcluir");
        limpar = f.findChild<QAbstractButton *>("CmdLimpar");
        f.show();
        f.activateWindow();
        // A window that does not become active does not stop the test, but later hasFocus checks
        // can fail because of it; the warning tells that case apart.
        if (!QTest::qWaitForWindowActive(&f))
            qWarning("register window not active");
        roda();
    }
    // One letter for each enabled button, in the order Gravar, Alterar, Excluir, Limpar. "G---" is
    // the empty screen, "-AEL" a user found.
    QString botoes() const
    {
        return QString("%1%2%3%4").arg(gravar->isEnabled() ? "G" : "-", alterar->isEnabled() ? "A" : "-",
                                       excluir->isEnabled() ? "E" : "-", limpar->isEnabled() ? "L" : "-");
    }
    // Types at the cursor without emptying the box, so a caller that replaces a text selects it
    // first. Enter matters: it runs the box's own check and moves on, while enter = false leaves
    // the text as a user clicking elsewhere would.
    void digita(QLineEdit *box, const QString &texto, bool enter = true)
    {
        box->setFocus();
        QTest::keyClicks(box, texto);
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
        roda();
    }
    // Clicks a button the way the mouse does: the focus leaves the box first.
    void clica(QAbstractButton *b)
    {
        b->setFocus(Qt::MouseFocusReason);
        // What the box does on losing the focus must be finished before the click. click() does
        // nothing on a disabled button.
        roda();
        b->click();
        roda();
    }
};

}

class TstUsuario : public QObject {
    Q_OBJECT
private slots:
    void saveRefusals_data();
    void saveRefusals();
    void duplicateNameIsRefused();
    void verificationIsBoundToTheName();
    void alterRenamesAndChangesThePassword();
    void alterRefusals_data();
    void alterRefusals();
    void lastLevelOneUserIsKept();
    void twoWorkstationsKeepALevelOneUser_data();
    void twoWorkstationsKeepALevelOneUser();
    void loggedInUserCannotBeDeleted();
    void formFindsUsersAsTheNameIsTyped();
    void formCreatesAUser();
    void formSaveWithoutConfirmationClears();
    void formConfirmationAsksOncePerEntry();
    void formLevelAboveSixOnEnter();
    void formAltersAUser();
    void formRefusesAnEmptyNewPassword();
    void formWrongCurrentPasswordClears();
    void formChangingTheNameDropsTheVerifiedPassword();
    void formDeletesAUserAfterTheQuestion();
    void formRefusesToDeleteTheLoggedInUser();
    void formNeverShowsPasswords();
    void formLookupFillsTheName();
    void lookupListsAndHandsBack();
    // The rows come from the shared helper and bring the columns feita and depois.
    void formDeletionCutAtCommit_data() { linhasDoCorteEOutroRegistro(); }
    void formDeletionCutAtCommit();
    void formAlterationCutAtCommit_data() { linhasDoCorteEOutroRegistro(true, false); } // the user is held fixed
    void formAlterationCutAtCommit();
};

void TstUsuario::saveRefusals_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("conf");
    QTest::addColumn<int>("recusa");
    QTest::addColumn<QString>("texto");
    const QString nivelMsg = textoNivelInexistente();
    // Each row has one bad field and the others valid, so the answer shows which check refused.
    // The enum goes through the table as int.
    QTest::newRow("empty name") << "" << "1" << "a" << "a" << int(R::Nome)
                                << "O campo referente ao nome do usuário não deve ser vazio.";
    QTest::newRow("level 0") << "Caio" << "0" << "a" << "a" << int(R::Nivel) << nivelMsg;
    QTest::newRow("level 7") << "Caio" << "7" << "a" << "a" << int(R::Nivel) << nivelMsg;
    QTest::newRow("level empty") << "Caio" << "" << "a" << "a" << int(R::Nivel) << nivelMsg;
    QTest::newRow("empty password") << "Caio" << "3" << "" << "" << int(R::Senha)
                                    << "O campo referente a senha não deve ser vazio.";
    // The confirmation is compared exactly, case included, although a login later ignores case.
    QTest::newRow("confirmation differs") << "Caio" << "3" << "abc" << "abC" << int(R::Confirmacao)
                                          << "A confirmação da senha não foi feita corretamente.";
}

void TstUsuario::saveRefusals()
{
    QFETCH(QString, nome);
    QFETCH(QString, nivel);
    QFETCH(QString, senha);
    QFETCH(QString, conf);
    QFETCH(int, recusa);
    QFETCH(QString, texto);
    TestContext t;
    t.msgs->answer(1);
    QCOMPARE(int(CadastroUsuarios(t.ctx).grava(nome, nivel, senha, conf)), recusa);
    QCOMPARE(t.msgs->lastText(), texto);
    // Refused before writing: the table is still empty.
    QCOMPARE(t.db().table("Usuario").count().value, 0);
}

void TstUsuario::duplicateNameIsRefused()
{
    TestContext t;
    usuarios(t);
    t.msgs->answer(1);
    // Names that differ in case alone are the same key. The refusal comes from the database, hence
    // R::Erro and not a reason of its own.
    QCOMPARE(CadastroUsuarios(t.ctx).grava("ANA", "2", "x", "x"), R::Erro);
    QCOMPARE(t.msgs->lastStyle(), 48); // the duplicate-key message
    QCOMPARE(t.db().table("Usuario").count().value, 2);
}

void TstUsuario::verificationIsBoundToTheName()
{
    TestContext t;
    usuarios(t);
    CadastroUsuarios c(t.ctx);
    QVERIFY(!c.confereSenha("Bia", "abc"));
    // Name and password are both matched without regard to case.
    QVERIFY(c.confereSenha("ana", "ABC"));
    QVERIFY(c.conferido("Ana"));
    QVERIFY(!c.conferido("Bia"));
    // Ana's password never deletes or alters Bia.
    t.msgs->answer(1);
    // conferido holds Ana's name, so deleting Bia is refused before anything is asked.
    QCOMPARE(c.exclui("Bia"), R::NaoConferida);
    QCOMPARE(t.msgs->lastText(), kNaoConfere);
    QCOMPARE(t.msgs->lastStyle(), 16);
    t.msgs->answer(1);
    // The new values are valid; what is missing is Bia's own verification. The login below shows
    // that her old password still stands.
    QCOMPARE(c.altera("Bia", "Bia", "1", "novo", "novo"), R::NaoConferida);
    QVERIFY(existe(t, "Bia"));
    QCOMPARE(confereLogin(t.ctx, "Bia", "bbb").tipo, ResultadoLogin::Aceito);
    // A wrong password afterwards leaves the earlier verification.
    QVERIFY(!c.confereSenha("Ana", "zzz"));
    QVERIFY(c.conferido("Ana"));
    c.esquece();
    QVERIFY(!c.conferido("Ana"));
}

void TstUsuario::alterRenamesAndChangesThePassword()
{
    TestContext t;
    usuarios(t);
    CadastroUsuarios c(t.ctx);
    QVERIFY(c.confereSenha("Bia", "bbb"));
    // The arguments are the current name, then the new name, level, password and confirmation.
    QCOMPARE(c.altera("Bia", "Beatriz", "3", "nova", "nova"), R::Nenhuma);
    QVERIFY(!existe(t, "Bia"));
    // nivel gives an optional; reading it directly is right here because the renamed user must
    // exist.
    QCOMPARE(*c.nivel("beatriz"), QString("3"));
    QCOMPARE(confereLogin(t.ctx, "Beatriz", "NOVA").menu, QString("FrmMenu3"));
    // The old password must stop working, not just the new one start.
    QCOMPARE(confereLogin(t.ctx, "Beatriz", "bbb").tipo, ResultadoLogin::SenhaIncorreta);
    QVERIFY(!c.conferido("Bia")); // a write uses the verification up
}

void TstUsuario::alterRefusals_data()
{
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("conf");
    QTest::addColumn<int>("recusa");
    QTest::newRow("empty new password") << "2" << "" << "" << int(R::Senha);
    QTest::newRow("confirmation differs") << "2" << "nova" << "novo" << int(R::Confirmacao);
    QTest::newRow("level 9") << "9" << "nova" << "nova" << int(R::Nivel);
    QTest::newRow("level 0") << "0" << "nova" << "nova" << int(R::Nivel);
}

void TstUsuario::alterRefusals()
{
    QFETCH(QString, nivel);
    QFETCH(QString, senha);
    QFETCH(QString, conf);
    QFETCH(int, recusa);
    TestContext t;
    usuarios(t);
    CadastroUsuarios c(t.ctx);
    // Bia is verified first, so the refusals below come from the new values and not from
    // NaoConferida.
    QVERIFY(c.confereSenha("Bia", "bbb"));
    t.msgs->answer(1);
    QCOMPARE(int(c.altera("Bia", "Bia", nivel, senha, conf)), recusa);
    // FrmMenu2 with the password "bbb" shows both level and password as they were before the
    // refused alteration.
    QCOMPARE(confereLogin(t.ctx, "Bia", "bbb").menu, QString("FrmMenu2"));
}

void TstUsuario::lastLevelOneUserIsKept()
{
    TestContext t;
    usuarios(t);
    CadastroUsuarios c(t.ctx);
    QVERIFY(c.confereSenha("Ana", "abc"));
    t.msgs->answer(1);
    // The verified password is not enough: the register must keep at least one level-1 user.
    QCOMPARE(c.exclui("Ana"), R::UltimoNivel1);
    QVERIFY(t.msgs->lastText().startsWith("OPERAÇÃO ILEGAL."));
    QVERIFY(t.msgs->lastText().contains("não pode ser excluído"));
    t.msgs->answer(1);
    // Lowering the level would end the last level-1 user just as deleting does. The verification
    // made for the deletion still serves here, since a refusal does not use it up.
    QCOMPARE(c.altera("Ana", "Ana", "2", "abc", "abc"), R::UltimoNivel1);
    QVERIFY(t.msgs->lastText().contains("nível não pode ser alterado"));
    QCOMPARE(*c.nivel("Ana"), QString("1"));
    // Keeping level 1 while altering is fine.
    QCOMPARE(c.altera("Ana", "Ana", "1", "xyz", "xyz"), R::Nenhuma);
    // With a second level-1 user the first may go.
    QCOMPARE(c.grava("Carla", "1", "ccc", "ccc"), R::Nenhuma);
    // The alteration above used up the verification and changed the password, so Ana is verified
    // again with "xyz".
    QVERIFY(c.confereSenha("Ana", "xyz"));
    QCOMPARE(c.altera("Ana", "Ana", "2", "xyz", "xyz"), R::Nenhuma);
    QVERIFY(c.confereSenha("Carla", "ccc"));
    t.msgs->answer(1);
    // The rule follows the count, not the person: Ana is now at level 2, so Carla has become the
    // last one.
    QCOMPARE(c.exclui("Carla"), R::UltimoNivel1);
    QVERIFY(existe(t, "Carla"));
}

namespace {
// A second workstation on the same database, with its own connection and messages.
// It waits for no lock: what the first workstation holds is reported at once.
struct OutraEstacao {
    // ctx owns the messages object; msgs is a plain pointer to it for the test's use.
    AppContext ctx;
    ScriptedMessages *msgs = nullptr;
    explicit OutraEstacao(TestContext &t)
    {
        auto m = std::make_unique<ScriptedMessages>();
        // Taken before the move, after which m is null.
        msgs = m.get();
        ctx.messages = std::move(m);
        ctx.navigator = std::make_unique<RecordingNavigator>();
        ctx.clock = std::make_unique<FixedClock>();
        // The same database text as the first workstation but a connection of its own, so the two
        // have separate transactions and locks. qFatal ends the program, as a constructor has no
        // result to fail with.
        auto db = Database::open(t.dbSpec);
        if (!db.ok())
            qFatal("second connection: %s", qPrintable(db.status.text()));
        ctx.db = std::move(db.value);
        QSqlQuery q(ctx.db->handle());
        // SQLite takes 0 as no waiting. In PostgreSQL a lock_timeout of 0 means waiting without
        // limit, so the shortest time is given instead; with both workstations in one thread,
        // waiting without limit would hang the test.
        if (!q.exec(ctx.db->isSQLite() ? QStringLiteral("PRAGMA busy_timeout = 0")
                                       : QStringLiteral("SET lock_timeout = '1ms'")))
            qFatal("lock timeout: %s", qPrintable(q.lastError().text()));
    }
};

// A failed query gives -1, which no expected count equals, so it can't pass for an empty result.
int nivel1(TestContext &t)
{
    auto r = t.db().select("SELECT Nome FROM Usuario WHERE Nivel = ?", {"1"});
    return r.ok() ? int(r.value.size()) : -1;
}

// Removes a level-1 user from level 1: deletes it or alters it to level 2.
R tiraDoNivel1(CadastroUsuarios &c, const QString &acao, const QString &nome, const QString &senha)
{
    // An action other than "exclui" lowers the level. The current password is given again as the
    // new one, so it does not change.
    return acao == u"exclui" ? c.exclui(nome) : c.altera(nome, nome, "2", senha, senha);
}
}

void TstUsuario::twoWorkstationsKeepALevelOneUser_data()
{
    QTest::addColumn<QString>("acaoA");
    QTest::addColumn<QString>("acaoB");
    // Both kinds of action are crossed because deleting and altering reach the level check by
    // different calls, and either may meet either.
    QTest::newRow("both delete") << "exclui" << "exclui";
    QTest::newRow("A demotes, B deletes") << "rebaixa" << "exclui";
    QTest::newRow("A deletes, B demotes") << "exclui" << "rebaixa";
    QTest::newRow("both demote") << "rebaixa" << "rebaixa";
}

void TstUsuario::twoWorkstationsKeepALevelOneUser()
{
    // Ana and Carla are the two level-1 users. Workstation A takes Carla off level 1
    // while workstation B takes Ana off it. A has checked and written but not yet
    // committed (its save runs inside a transaction the test holds open) when B
    // checks: B must not pass the check on what A is about to end.
    QFETCH(QString, acaoA);
    QFETCH(QString, acaoB);
    TestContext t;
    usuarios(t);
    CadastroUsuarios a(t.ctx);
    QCOMPARE(a.grava("Carla", "1", "ccc", "ccc"), R::Nenhuma);
    OutraEstacao outra(t);
    CadastroUsuarios b(outra.ctx);
    // Each register object holds its own verification. Both are made before the transaction opens,
    // so that the lock is met by the level check and write of B.
    QVERIFY(a.confereSenha("Carla", "ccc"));
    QVERIFY(b.confereSenha("Ana", "abc"));
    {
        Transaction salvaDeA(t.db());
        QVERIFY(salvaDeA.ok());
        // Nenhuma although nothing is final yet: the save of A nests in salvaDeA, whose commit
        // comes later.
        QCOMPARE(tiraDoNivel1(a, acaoA, "Carla", "ccc"), R::Nenhuma);

        outra.msgs->answer(1);
        // There are still two level-1 users in committed data, so a check that did not lock would
        // let B through and leave none once A commits. B must get the lock error instead.
        QCOMPARE(tiraDoNivel1(b, acaoB, "Ana", "abc"), R::Erro);
        QCOMPARE(outra.msgs->lastText(), QString("Atenção!!! Este registro está bloqueado por outro usuário, tente "
                                                 "executar esta operação novamente."));
        // The failed try must close its own transaction; left open, the retry below would nest in
        // it and could keep locks from A.
        QCOMPARE(outra.ctx.db->transactionDepth(), 0);
        QVERIFY(salvaDeA.commit().ok());
    }
    // Tried again once A has ended, B reads what A left: Ana is the last one.
    QVERIFY(b.confereSenha("Ana", "abc"));
    // The first try failed for the lock; this one gets the answer of the rule itself.
    outra.msgs->answer(1);
    QCOMPARE(tiraDoNivel1(b, acaoB, "Ana", "abc"), R::UltimoNivel1);
    QVERIFY(outra.msgs->lastText().startsWith("OPERAÇÃO ILEGAL. Este é o único usuário de nível 1"));
    // Checked in the table as well as by the refusal: one level-1 user is left, and it is Ana.
    QCOMPARE(nivel1(t), 1);
    QCOMPARE(*a.nivel("Ana"), QString("1"));
}

void TstUsuario::loggedInUserCannotBeDeleted()
{
    TestContext t;
    usuarios(t);
    registraLogin(t.ctx, "Bia", "2");
    CadastroUsuarios c(t.ctx);
    QVERIFY(c.confereSenha("BIA", "bbb"));
    t.msgs->answer(1);
    // The session name is compared without regard to case, and a verified password does not lift
    // the refusal. Bia is at level 2, so the last level-1 rule plays no part.
    QCOMPARE(c.exclui("bia"), R::UsuarioLogado);
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. O usuário que está usando o sistema não pode ser excluído."));
    QVERIFY(existe(t, "Bia"));
    // Renamed, the logged-in user is still the one that cannot be deleted.
    QVERIFY(c.confereSenha("Bia", "bbb"));
    QCOMPARE(c.altera("Bia", "Bia Souza", "2", "ccc", "ccc"), R::Nenhuma);
    // The session must follow the rename; with the old name kept, the next deletion would no
    // longer recognise the logged-in user.
    QCOMPARE(t.ctx.st.NomeUsuario, QString("Bia Souza"));
    QVERIFY(c.confereSenha("Bia Souza", "ccc"));
    t.msgs->answer(1);
    QCOMPARE(c.exclui("Bia Souza"), R::UsuarioLogado);
    QVERIFY(existe(t, "Bia Souza"));
    // Renaming another user leaves the logged-in name alone.
    QVERIFY(c.confereSenha("Ana", "abc"));
    QCOMPARE(c.altera("Ana", "Ana Lima", "1", "abc", "abc"), R::Nenhuma);
    QCOMPARE(t.ctx.st.NomeUsuario, QString("Bia Souza"));
}

void TstUsuario::formFindsUsersAsTheNameIsTyped()
{
    TestContext t;
    usuarios(t);
    Tela w(t);
    QCOMPARE(w.botoes(), QString("G---"));
    QVERIFY(w.nome->hasFocus());
    // A text matching no user enables Limpar and keeps Gravar, since it may be a new name.
    w.digita(w.nome, "bi", false);
    QCOMPARE(w.botoes(), QString("G--L"));
    QVERIFY(w.nivel->text().isEmpty());
    // The third letter completes a stored name: the box takes its stored spelling, the level is
    // filled, and Gravar gives way to Alterar and Excluir.
    w.digita(w.nome, "a", false);
    QCOMPARE(w.nome->text(), QString("Bia"));
    QCOMPARE(w.nivel->text(), QString("2"));
    QCOMPARE(w.botoes(), QString("-AEL"));
    QVERIFY(!w.f.senhasVisiveis());
    // "Biax" matches nobody, so the level of the user found before must go; it would otherwise be
    // saved for a new one.
    w.digita(w.nome, "x", false);
    QVERIFY(w.nivel->text().isEmpty());
    QCOMPARE(w.botoes(), QString("G--L"));
    // Emptying the box only disables Limpar.
    w.nome->selectAll();
    QTest::keyClick(w.nome, Qt::Key_Backspace);
    QCOMPARE(w.botoes(), QString("G---"));
}

void TstUsuario::formCreatesAUser()
{
    TestContext t;
    usuarios(t);
    Tela w(t);
    w.digita(w.nome, "caio lima");
    // Enter puts the name in capitalised form.
    QCOMPARE(w.nome->text(), QString("Caio Lima"));
    QVERIFY(w.nivel->hasFocus());
    w.digita(w.nivel, "3");
    // The first press checks name and level, then opens the password row with this instruction;
    // nothing is written until the second press.
    t.msgs->answer(1);
    w.clica(w.gravar);
    QCOMPARE(t.msgs->lastText(), QString("Agora digite a senha, confirme-a e grave o novo usuário."));
    QVERIFY(w.f.incluindo());
    QVERIFY(w.f.senhasVisiveis());
    QVERIFY(w.senha->hasFocus());
    w.digita(w.senha, "pwd");
    QVERIFY(w.conf->hasFocus());
    w.digita(w.conf, "pwd");
    QVERIFY(w.f.senhaConfirmada());
    w.clica(w.gravar);
    QCOMPARE(confereLogin(t.ctx, "Caio Lima", "pwd").menu, QString("FrmMenu3"));
    QVERIFY(!w.f.senhasVisiveis());
    QVERIFY(w.nome->text().isEmpty());
    QCOMPARE(w.botoes(), QString("G---"));
    // The write itself shows no message, so the instruction is the one counted.
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstUsuario::formSaveWithoutConfirmationClears()
{
    TestContext t;
    Tela w(t);
    // Gravar reports the first thing missing. Filling in one field before each press brings the
    // complaints in order: name, level, password, confirmation.
    t.msgs->answer(1);
    w.clica(w.gravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente ao nome do usuário não deve ser vazio."));
    w.digita(w.nome, "Caio");
    t.msgs->answer(1);
    w.clica(w.gravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente ao nível de acesso do usuário não deve ser vazio."));
    w.digita(w.nivel, "2");
    t.msgs->answer(1);
    // With name and level given, this press shows the instruction and opens the password row; the
    // next one finds the password empty.
    w.clica(w.gravar);
    t.msgs->answer(1);
    w.clica(w.gravar);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente a senha não deve ser vazio."));
    w.digita(w.senha, "abc", false);
    t.msgs->answer(1);
    w.clica(w.gravar);
    QCOMPARE(t.msgs->lastText(), QString("A confirmação da senha não foi feita corretamente."));
    // A wrong confirmation empties the whole screen and ends the inclusion, while the earlier
    // complaints let the user go on.
    QVERIFY(w.nome->text().isEmpty());
    QVERIFY(!w.f.incluindo());
    QCOMPARE(t.db().table("Usuario").count().value, 0);
}

void TstUsuario::formConfirmationAsksOncePerEntry()
{
    TestContext t;
    Tela w(t);
    w.digita(w.nome, "Caio");
    w.digita(w.nivel, "2", false);
    t.msgs->answer(1);
    w.clica(w.gravar);
    // Entering the confirmation with no password: one message, the focus stays.
    t.msgs->answer(1);
    // The check runs when the focus enters the confirmation, not when it leaves.
    w.conf->setFocus(Qt::MouseFocusReason);
    roda();
    QCOMPARE(t.msgs->lastText(), QString("O campo referente a senha não deve ficar vazia."));
    QVERIFY(w.conf->hasFocus());
    // The window taking the focus back after the message box is no new entry
    // (an unexpected message would fail here).
    QFocusEvent volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.conf, &volta);
    roda();
    // Two messages: the instruction after Gravar and one complaint about the password.
    QCOMPARE(t.msgs->shown.size(), 2);
}

void TstUsuario::formLevelAboveSixOnEnter()
{
    TestContext t;
    Tela w(t);
    w.digita(w.nome, "Caio");
    // The level box refuses a letter as it is typed.
    w.digita(w.nivel, "a", false);
    QVERIFY(w.nivel->text().isEmpty());
    t.msgs->answer(1);
    // Enter checks the range at once: the box is emptied and keeps the focus, so the level can be
    // typed again.
    w.digita(w.nivel, "9");
    QCOMPARE(t.msgs->lastText(), textoNivelInexistente());
    QCOMPARE(t.msgs->lastStyle(), 64);
    QVERIFY(w.nivel->text().isEmpty());
    QVERIFY(w.nivel->hasFocus());
    // A 9 left by a click elsewhere is refused at the save.
    w.digita(w.nivel, "9", false);
    t.msgs->answer(1);
    // The first press checks that there is a level, not its range, so the 9 gets as far as the
    // password row and is refused at the write.
    w.clica(w.gravar);
    w.digita(w.senha, "abc");
    w.digita(w.conf, "abc");
    t.msgs->answer(1);
    w.clica(w.gravar);
    QCOMPARE(t.msgs->lastText(), textoNivelInexistente());
    QVERIFY(!existe(t, "Caio"));
    QVERIFY(w.nivel->hasFocus());
}

void TstUsuario::formAltersAUser()
{
    TestContext t;
    usuarios(t);
    Tela w(t);
    w.digita(w.nome, "bia");
    t.msgs->answer(1);
    // First of three presses: it asks for the current password. The name is locked meanwhile, so
    // what gets verified belongs to the user shown.
    w.clica(w.alterar);
    QVERIFY(t.msgs->lastText().startsWith("Agora siga as intruções abaixo:"));
    QVERIFY(t.msgs->lastText().contains("\n\r    3. Pressione o botão alterar."));
    QVERIFY(w.f.verificandoSenha());
    QVERIFY(!w.nome->isEnabled());
    QCOMPARE(w.botoes(), QString("-A-L"));
    w.digita(w.senha, "BBB");
    QVERIFY(w.f.senhaConferida());
    w.digita(w.conf, "BBB");
    t.msgs->answer(1);
    // Second press: the password is verified, so editing opens. The same two boxes now take the
    // new password, which is why they are emptied and the label changes.
    w.clica(w.alterar);
    QCOMPARE(t.msgs->lastText(), QString("Agora faça as alterações desejadas."));
    QVERIFY(w.f.alterando());
    QCOMPARE(w.f.nomeAnterior(), QString("Bia"));
    QVERIFY(w.senha->text().isEmpty());
    QCOMPARE(w.f.findChild<QLabel *>("lblSenha")->text(), QString("Senha Nova..:"));
    // The name is open again for the rename; nomeAnterior keeps the user being altered.
    w.nome->selectAll();
    w.digita(w.nome, "beatriz", false);
    w.nivel->selectAll();
    w.digita(w.nivel, "3", false);
    w.digita(w.senha, "nova");
    w.digita(w.conf, "nova");
    // Third press, the write. No answer is queued, as success shows no message.
    w.clica(w.alterar);
    QVERIFY(!existe(t, "Bia"));
    QCOMPARE(confereLogin(t.ctx, "Beatriz", "nova").menu, QString("FrmMenu3"));
    QVERIFY(!w.f.alterando());
    QCOMPARE(w.f.findChild<QLabel *>("lblSenha")->text(), QString("Senha..:"));
    QCOMPARE(w.botoes(), QString("G---"));
}

void TstUsuario::formRefusesAnEmptyNewPassword()
{
    TestContext t;
    usuarios(t);
    Tela w(t);
    w.digita(w.nome, "Bia");
    t.msgs->answer(1);
    w.clica(w.alterar);
    w.digita(w.senha, "bbb");
    w.digita(w.conf, "bbb");
    t.msgs->answer(1);
    w.clica(w.alterar);
    QVERIFY(w.f.alterando());
    t.msgs->answer(1);
    // The boxes were emptied on entering the alteration, and an empty password does not mean
    // keeping the old one: it is refused and the alteration stays open.
    w.clica(w.alterar);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente a senha não deve ser vazio."));
    QVERIFY(w.f.alterando());
    QCOMPARE(confereLogin(t.ctx, "Bia", "bbb").menu, QString("FrmMenu2"));
}

void TstUsuario::formWrongCurrentPasswordClears()
{
    TestContext t;
    usuarios(t);
    Tela w(t);
    w.digita(w.nome, "Bia");
    t.msgs->answer(1);
    w.clica(w.alterar);
    t.msgs->answer(1);
    // Enter checks the password against the name on screen at once; a wrong one empties the
    // screen, not just the box.
    w.digita(w.senha, "abc"); // Ana's password, not Bia's
    QCOMPARE(t.msgs->lastText(), kNaoConfere);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(w.nome->text().isEmpty());
    QVERIFY(!w.f.verificandoSenha());
    QVERIFY(!w.f.senhasVisiveis());
    // Straight to the button with the wrong password: editing stays locked.
    w.digita(w.nome, "Bia");
    t.msgs->answer(1);
    w.clica(w.alterar);
    w.digita(w.senha, "abc", false);
    // setText fills the confirmation without the focus entering it and without Enter, so the check
    // made by the button is the one tested.
    w.conf->setText("abc");
    t.msgs->answer(1);
    w.clica(w.alterar);
    QCOMPARE(t.msgs->lastText(), kNaoConfere);
    QVERIFY(!w.f.alterando());
}

void TstUsuario::formChangingTheNameDropsTheVerifiedPassword()
{
    TestContext t;
    usuarios(t);
    // With two level-1 users neither deletion can fail for the last level-1 rule; what refuses it
    // here is the verification.
    CadastroUsuarios(t.ctx).grava("Carla", "1", "ccc", "ccc");
    Tela w(t);
    w.digita(w.nome, "Carla");
    t.msgs->answer(1);
    w.clica(w.excluir);
    QVERIFY(w.f.excluindo());
    // Unlike an alteration, a deletion leaves the name box open, so the name can still change
    // after the password was verified.
    QVERIFY(w.nome->isEnabled());
    w.digita(w.senha, "ccc");
    QVERIFY(w.f.senhaConferida());
    // Another name typed in the still open name box.
    w.nome->selectAll();
    w.digita(w.nome, "bia", false);
    QVERIFY(!w.f.senhaConferida());
    t.msgs->answer(1);
    // The password verified was Carla's and the name is now Bia's. Neither may be deleted, and the
    // screen is emptied.
    w.clica(w.excluir);
    QCOMPARE(t.msgs->lastText(), kNaoConfere);
    QVERIFY(existe(t, "Bia"));
    QVERIFY(existe(t, "Carla"));
    QVERIFY(w.nome->text().isEmpty());
}

void TstUsuario::formDeletesAUserAfterTheQuestion()
{
    TestContext t;
    usuarios(t);
    Tela w(t);
    w.digita(w.nome, "Bia");
    t.msgs->answer(1);
    // The first press opens the password row and leaves just Excluir and Limpar enabled; the
    // question comes with the next press.
    w.clica(w.excluir);
    QCOMPARE(t.msgs->lastText(),
             QString("Agora digite a senha, confirme-a e pressione excluir novamente para eliminar o re gistro atual."));
    QCOMPARE(w.botoes(), QString("--EL"));
    w.digita(w.senha, "bbb");
    w.digita(w.conf, "bbb");
    // 7 is the answer No and 6 is Yes. After No the verification is kept, so the second try needs
    // no password typed again.
    t.msgs->answer(7);
    w.clica(w.excluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QVERIFY(existe(t, "Bia"));
    QVERIFY(w.f.senhasVisiveis()); // No keeps the password row open
    t.msgs->answer(6);
    w.clica(w.excluir);
    QVERIFY(!existe(t, "Bia"));
    QVERIFY(!w.f.excluindo());
    QCOMPARE(w.botoes(), QString("G---"));
}

void TstUsuario::formRefusesToDeleteTheLoggedInUser()
{
    TestContext t;
    usuarios(t);
    // A second level-1 user, so that Ana is refused for being logged in and not for being the last
    // one.
    CadastroUsuarios(t.ctx).grava("Carla", "1", "ccc", "ccc");
    registraLogin(t.ctx, "Ana", "1");
    Tela w(t);
    w.digita(w.nome, "ana");
    t.msgs->answer(1);
    w.clica(w.excluir);
    w.digita(w.senha, "abc");
    w.digita(w.conf, "abc");
    // Answers are used in the order queued: Yes to the question, then the acknowledgement of the
    // refusal. The user is asked first and refused afterwards.
    t.msgs->answer(6);
    t.msgs->answer(1);
    w.clica(w.excluir);
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. O usuário que está usando o sistema não pode ser excluído."));
    QVERIFY(existe(t, "Ana"));
}

void TstUsuario::formNeverShowsPasswords()
{
    TestContext t;
    usuarios(t);
    Tela w(t);
    QCOMPARE(w.senha->echoMode(), QLineEdit::Password);
    QCOMPARE(w.conf->echoMode(), QLineEdit::Password);
    QCOMPARE(limiteDigitacao(w.senha), 6);
    w.digita(w.nome, "Ana");
    t.msgs->answer(1);
    w.clica(w.alterar);
    QVERIFY(w.senha->text().isEmpty());
    QVERIFY(w.conf->text().isEmpty());
    // Stored hashes contain "argon2", so this catches one loaded into any line edit of the form,
    // not just the password boxes.
    for (QLineEdit *e : w.f.findChildren<QLineEdit *>())
        QVERIFY(!e->text().contains("argon2"));
}

void TstUsuario::formLookupFillsTheName()
{
    TestContext t;
    usuarios(t);
    t.nav->onOpen["PesquisaUsuario"] = [&] {
        // QVERIFY returns without a value, which does not fit a lambda that returns int; the inner
        // lambda gives it a function of its own to leave.
        [&] { QVERIFY(t.ctx.st.UsuarioSelecionado.isEmpty()); }();
        t.ctx.st.UsuarioSelecionado = "Bia";
        return 1;
    };
    Tela w(t);
    // A choice left from an earlier lookup. The form has to clear it before opening the list,
    // which the hook checks; otherwise closing the list without choosing would bring the old name
    // back.
    t.ctx.st.UsuarioSelecionado = "resto";
    w.digita(w.nome, "", true); // Enter in the empty box opens the lookup
    QCOMPARE(t.nav->opened, QStringList{"PesquisaUsuario"});
    QCOMPARE(w.nome->text(), QString("Bia"));
    QCOMPARE(w.nivel->text(), QString("2"));
    // A name handed back is looked up like a typed one, so the user's level and buttons appear
    // without another Enter.
    QCOMPARE(w.botoes(), QString("-AEL"));
    // A name not in the table leaves the form ready to create it.
    t.nav->onOpen["PesquisaUsuario"] = [&] { t.ctx.st.UsuarioSelecionado = "Novo Nome"; return 1; };
    w.clica(w.f.findChild<QAbstractButton *>("CmdPesqNome"));
    QCOMPARE(w.nome->text(), QString("Novo Nome"));
    // Limpar stays disabled after a name from the lookup, while typing an unknown name enables it.
    QCOMPARE(w.botoes(), QString("G---"));
}

void TstUsuario::lookupListsAndHandsBack()
{
    TestContext t;
    CadastroUsuarios c(t.ctx);
    for (const char *n : {"Zeca", "Ana", "Érica", "Bia"})
        QCOMPARE(c.grava(n, "2", "x", "x"), R::Nenhuma);
    {
        PesquisaUsuario p(t.ctx, nullptr);
        QStringList nomes;
        for (int i = 0; i < p.lista()->count(); ++i)
            nomes << p.lista()->item(i)->text();
        // The list sorts É as E; plain code order would put Érica after Zeca.
        QCOMPARE(nomes, (QStringList{"Ana", "Bia", "Érica", "Zeca"}));
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        t.ctx.st.UsuarioSelecionado.clear();
        // The first Down selects Ana, the second Bia. The choice reaches the session state as the
        // selection moves, without waiting for Enter.
        QTest::keyClick(p.edicao(), Qt::Key_Down);
        QTest::keyClick(p.edicao(), Qt::Key_Down);
        QCOMPARE(t.ctx.st.UsuarioSelecionado, QString("Bia"));
        // Escape closes the window but does not take the choice back.
        QTest::keyClick(p.edicao(), Qt::Key_Escape);
        QVERIFY(!p.isVisible());
        QCOMPARE(t.ctx.st.UsuarioSelecionado, QString("Bia"));
    }
    {
        PesquisaUsuario p(t.ctx, nullptr);
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        t.ctx.st.UsuarioSelecionado.clear();
        // A name missing from the list is handed back as typed; the register uses this to start a
        // new user.
        QTest::keyClicks(p.edicao(), "Outro");
        QTest::keyClick(p.edicao(), Qt::Key_Return);
        QCOMPARE(t.ctx.st.UsuarioSelecionado, QString("Outro"));
        QCOMPARE(p.result(), int(QDialog::Accepted));
    }
}

// A user's deletion cut at its COMMIT: the register keeps the user while that is not
// known, the user is deleted once, and another user deleted after it is never lost;
// the earlier deletion is named by the user's name (never a password) as done or not.
void TstUsuario::formDeletionCutAtCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    usuarios(t);
    // Bia and Caio are both at level 2, so deleting both does not meet the last level-1 rule. They
    // are saved before the relay comes in between.
    QCOMPARE(CadastroUsuarios(t.ctx).grava("Caio", "2", "ccc", "ccc"), R::Nenhuma);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    // From here on t.ctx works through the relay, while direta reads what the server really holds
    // even when the other connection is cut.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela w(t);
    const auto senhas = [&](const QString &senha) {
        w.digita(w.senha, senha);
        w.digita(w.conf, senha);
    };
    // The steps the shared scenario calls in its own order. They hold references to w, t, direta
    // and c, which all outlive the call to corteEOutroRegistro.
    CasoDoCorte c;
    // A on the screen for deletion, its password verified: while held, and when not
    // deleted.
    c.naTela = [&] {
        return w.nome->text() == "Bia" && w.f.excluindo() && w.f.senhaConferida() && w.senha->text() == "bbb";
    };
    c.digitaA = [&] {
        w.digita(w.nome, "Bia");
        t.msgs->answer(1);
        w.clica(w.excluir);
        senhas("bbb");
        // A failure here leaves just the lambda; currentTestFailed after the scenario picks it up.
        QVERIFY(w.f.senhaConferida());
    };
    c.digitaB = [&] {
        if (c.sobreA) {
            // Typed over the first one's name, with its password.
            QVERIFY(c.naTela());
            // The new name drops the verification of Bia, so the password of Caio has to be given
            // before Excluir works again.
            w.nome->selectAll();
            w.digita(w.nome, "Caio");
            senhas("ccc");
        } else {
            // The screen cleared as after a deletion: the same steps again, for another user.
            QVERIFY(!w.f.excluindo());
            QVERIFY(w.nome->text().isEmpty() && w.senha->text().isEmpty());
            w.digita(w.nome, "Caio");
            w.clica(w.excluir);
            senhas("ccc");
        }
        QVERIFY(w.f.senhaConferida());
    };
    // Counts the presses. From the second on, unless the screen was cleared or another user typed
    // over it, A must still be there so that it can be tried again without retyping.
    int vezes = 0;
    c.grava = [&] {
        // Pressed again for A (not deleted): A still there as tried.
        if (vezes++ > 0 && Depois(depois) != Depois::Limpa && Depois(depois) != Depois::OutroPorCima)
            QVERIFY(c.naTela());
        // The question comes before the messages about the cut, so its answer goes in front of any
        // the scenario has queued.
        t.msgs->answers.prepend(Resp::Yes); // Elimina o registro atual?
        w.clica(w.excluir);
    };
    c.limpa = [&] { w.clica(w.limpar); };
    // For a deletion the result is the users that are gone: a name is listed when the seek finds
    // no row.
    c.linhas = [&] {
        QStringList out;
        for (const QString &n : {QString("Bia"), QString("Caio")})
            if (!direta->table("Usuario").seek("Usuario1", {n}).value)
                out << n;
        return out;
    };
    c.nomeA = "usuário Bia";
    // The lists compared with what linhas gives, so they keep its order, Bia before Caio.
    c.soA = {"Bia"};
    c.soB = {"Caio"};
    c.ambos = {"Bia", "Caio"};
    c.tipo = TipoGravacao::Exclusao;
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    // A failed check in the helper leaves the helper alone; going on would add failures that
    // merely follow from it.
    if (QTest::currentTestFailed())
        return;
    // Cleared as after any deletion.
    QVERIFY(!w.f.excluindo());
    QVERIFY(w.nome->text().isEmpty() && w.senha->text().isEmpty());
    QCOMPARE(w.botoes(), QString("G---"));
}

// A user's alteration cut at its COMMIT: the register keeps the alteration while that
// is not known, the user is altered once (new level and password), and another user
// altered after it is never lost; the earlier alteration is named by the user's name.
void TstUsuario::formAlterationCutAtCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    usuarios(t);
    QCOMPARE(CadastroUsuarios(t.ctx).grava("Caio", "2", "ccc", "ccc"), R::Nenhuma);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela w(t);
    // The user's current password verified, then the new level and password typed.
    const auto altera = [&](const QString &nome, const QString &senha, const QString &nivel, const QString &nova) {
        w.digita(w.nome, nome);
        t.msgs->answer(1);
        w.clica(w.alterar);
        w.digita(w.senha, senha);
        w.digita(w.conf, senha);
        t.msgs->answer(1);
        w.clica(w.alterar);
        QVERIFY(w.f.alterando());
        // The box holds the user's current level; without the selection the new digit would join
        // it, 2 and 3 making 23.
        w.nivel->selectAll();
        w.digita(w.nivel, nivel, false);
        w.digita(w.senha, nova);
        w.digita(w.conf, nova);
    };
    CasoDoCorte c;
    // A's alteration on the screen: while held, and when not made.
    c.naTela = [&] {
        // nomeAnterior identifies the user being altered; the name box can be edited and would not
        // prove it.
        return w.f.alterando() && w.f.nomeAnterior() == "Bia" && w.nivel->text() == "3" && w.senha->text() == "nova";
    };
    c.digitaA = [&] { altera("Bia", "bbb", "3", "nova"); };
    // Both users start at level 2 and go to different levels, so the table shows which alteration
    // arrived.
    c.digitaB = [&] { altera("Caio", "ccc", "4", "novo"); };
    int vezes = 0;
    c.grava = [&] {
        // Pressed again for A (not altered): the alteration still there as tried.
        if (vezes++ > 0 && Depois(depois) != Depois::Limpa && Depois(depois) != Depois::OutroPorCima)
            QVERIFY(c.naTela());
        // An alteration asks no question, so no answer is put in front here as for a deletion.
        w.clica(w.alterar);
    };
    c.limpa = [&] { w.clica(w.limpar); };
    // The users whose level was altered.
    c.linhas = [&] {
        QStringList out;
        // A user is listed once the row has the new level. Reading the row directly relies on both
        // users staying under their names, as this test renames and deletes nobody. The level is
        // trimmed, since a fixed-width column pads it.
        for (const auto &[n, nivel] : QList<std::pair<QString, QString>>{{"Bia", "3"}, {"Caio", "4"}})
            if (direta->table("Usuario").seek("Usuario1", {n}).value->text("Nivel").trimmed() == nivel)
                out << n;
        return out;
    };
    c.nomeA = "usuário Bia";
    c.soA = {"Bia"};
    c.soB = {"Caio"};
    c.ambos = {"Bia", "Caio"};
    c.tipo = TipoGravacao::Alteracao;
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!w.f.alterando());
    QCOMPARE(w.botoes(), QString("G---"));
    // The new password is the one stored, once altered.
    QCOMPARE(confereLogin(t.ctx, "Bia", "nova").tipo,
             Depois(depois) == Depois::MesmoRegistro || Depois(depois) == Depois::Segurada || feita
                                                          ? ResultadoLogin::Aceito
                                                          : ResultadoLogin::SenhaIncorreta);
}

// The forms are widgets, so this test needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(TstUsuario)
#include "tst_usuario.moc"
