// The two bank-account registers on screen: the key chain bank -> agency -> account
// with the callers' presets and the "register it?" offers, the states of the
// buttons, locks and balance colours, the amount boxes, save, alteration and
// delete over both variants, the hand-back rules and the failure paths.
#include "support/FormDriver.h"
#include "support/CorteEOutroRegistro.h"
#include "support/ValorVisivel.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include <QMap>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The two colours a balance label may take. contaMostrada pins the rule down: -5,00 and -0,50 show
// in red, while 0,00, a positive total and an emptied label show in blue.
const QColor kAzul(0, 0, 128);
const QColor kVermelho(255, 0, 0);

// Answers from the queue and runs a hook before each box (to change the database
// between the tries of a save).
class MensagensComGancho : public ScriptedMessages {
public:
    // Receives the style of the box about to appear, so a test can act on one kind of box and let
    // the others pass; gravacaoRepetidaDevolve picks out the retry question by its style 20.
    std::function<void(int style)> antes;
    int show(const QString &text, int style, const QString &title) override
    {
        // Calling an empty std::function throws, so without this test the class could not serve as
        // a plain queue of answers when no hook is set.
        if (antes)
            antes(style);
        // The hook has finished before the answer goes back to the form. Whatever it changed in
        // the database is therefore in place when the form acts on that answer.
        return ScriptedMessages::show(text, style, title);
    }
};

// Stores the one bank and the one agency whose key chave() types, so call it before any test that
// walks the key. The QVERIFY lines here and in the other void helpers leave only the helper when
// they fail: the calling test runs on unless it asks currentTestFailed().
void dados(TestContext &t)
{
    QVERIFY(t.db().table("Banco").insert(Row{{"codigo", "001"}, {"nome", "Banco do Brasil"}, {"abreviacao", "BB"}}).ok());
    QVERIFY(t.db().table("agencia").insert(Row{{"codigo", "001"}, {"agencia", "1234"}, {"nome", "Centro"}}).ok());
}

// Writes an account straight into the table, without the form, as if it had been registered
// earlier. The paired amounts differ on purpose (10,00 against 50,00 for the opening balances,
// 200,00 credited against 150,00 debited), so a form that mixes up two columns shows it.
void contaGuardada(TestContext &t, const QString &numero, const QString &saldo = "100,00",
                   const QString &agencia = "1234")
{
    // The total debited is stored positive, 150,00, and the second register puts the minus sign on
    // when it shows it. The conciliated balance is fixed at -0,50, so any test that shows this
    // account has one negative label whatever saldo it asks for.
    Row r{{"codigo", "001"},         {"descbanco", "BB"},          {"agencia", agencia},
          {"descagencia", "Centro"}, {"conta", numero},            {"correntista", "Academia Forma"},
          {"limitec", contas::valorDe("1.000,00")}, {"limitet", contas::valorDe("200,00")},
          {"saldoinicial", contas::valorDe("10,00")}, {"saldoatual", contas::valorDe(saldo)},
          {"saldocinicial", contas::valorDe("50,00")}, {"saldocatual", contas::valorDe("-0,50")},
          {"totalcredito", contas::valorDe("200,00")}, {"totaldebito", contas::valorDe("150,00")},
          {"balancofinal", true}};
    QVERIFY(t.db().table("ContaCorrente").insert(r).ok());
}

// Picks the form by the flag that the data rows carry. The second register has the opening balance
// box and the two totals but no limit boxes; the main one has the limits and lacks the others,
// which is why many tests branch on segunda.
QString nomeForm(bool segunda)
{
    return segunda ? QStringLiteral("FrmContaCorrenteF") : QStringLiteral("FrmContaCorrente");
}

// Reads the text colour from the label's palette, the WindowText role a QLabel draws its text
// with, so the comparison needs no rendering of the form.
QColor cor(QLabel *l)
{
    return l->palette().color(QPalette::WindowText);
}

// True only when all three key boxes are read-only. The negated form, as in !travadas(f),
// therefore says that at least one of them is open, not that all three are.
bool travadas(QWidget *f)
{
    return caixa(f, "TxtBanco")->isReadOnly() && caixa(f, "TxtAgencia")->isReadOnly()
        && caixa(f, "TxtConta")->isReadOnly();
}

// Bank 001, agency 1234 and the account typed with Enter.
void chave(QWidget *f, const QString &numero)
{
    // Walks the key as a user does, and each Enter has to move the focus on before the next box is
    // typed in. A key that was refused would leave the focus behind, so the check between the
    // boxes stops the walk at the step that failed.
    foca(caixa(f, "TxtBanco"));
    // One digit is enough: Enter completes the bank code, so "1" becomes "001", the code that
    // dados() stored.
    digita(caixa(f, "TxtBanco"), "1");
    enter(caixa(f, "TxtBanco"));
    QVERIFY(caixa(f, "TxtAgencia")->hasFocus());
    digita(caixa(f, "TxtAgencia"), "1234");
    enter(caixa(f, "TxtAgencia"));
    QVERIFY(caixa(f, "TxtConta")->hasFocus());
    digita(caixa(f, "TxtConta"), numero);
    enter(caixa(f, "TxtConta"));
    // The holder's box gets the focus both for an account that is not stored yet and for one that
    // is, so this helper opens either case; the buttons tell the two apart.
    QVERIFY(caixa(f, "TxtCorrentista")->hasFocus());
}

// A new account typed: the key (account 55), the holder and the opening balances.
void contaNova(QWidget *f, bool segunda, const QString &correntista)
{
    // Fills just what the form requires before it saves and presses nothing, leaving the caller
    // free to change the database or the answers before it clicks the save button.
    chave(f, "55");
    digita(caixa(f, "TxtCorrentista"), correntista);
    // The second register also requires its own opening balance, and it complains of that one
    // before the conciliated balance, as exigidos() shows.
    if (segunda)
        digita(caixa(f, "TxtSaldoInicial"), "1");
    digita(caixa(f, "TxtSaldoCInicial"), "1");
}

// Reads the account back through the same rules module the program uses, always under bank 001 and
// agency 1234. An account that is not found gives an empty Row, so its texts compare as empty and
// the caller sees a failed comparison instead of a null access.
Row guardada(TestContext &t, const QString &numero)
{
    auto r = contas::buscaConta(t.ctx, "001", "1234", numero);
    return r.value ? *r.value : Row();
}

// Makes every insert or update of an account fail with the words "disco cheio", which the tests
// then look for in the message shown. quando is the SQL event, "INSERT" or "UPDATE". The trigger
// has a fixed name, so a second call on the same database needs semFalha() in between.
void falhaAo(TestContext &t, const char *quando)
{
    QSqlQuery q(t.db().handle());
    // PostgreSQL triggers can only call a function, so it is created first, and OR REPLACE lets it
    // be there already. SQLite takes the RAISE inside the trigger body, where ABORT undoes the
    // failing statement and returns the text as the error.
    if (onPostgres()) {
        QVERIFY(q.exec("CREATE OR REPLACE FUNCTION falha_cc() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                       "'disco cheio'; END $$ LANGUAGE plpgsql"));
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER falha BEFORE %1 ON ContaCorrente FOR EACH ROW EXECUTE FUNCTION "
                                      "falha_cc()")
                           .arg(QLatin1String(quando))));
    } else {
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER falha BEFORE %1 ON ContaCorrente BEGIN SELECT RAISE(ABORT, "
                                      "'disco cheio'); END")
                           .arg(QLatin1String(quando))));
    }
}

// Takes away the trigger of falhaAo() so that the next write goes through. PostgreSQL names a
// trigger within its table and needs the ON clause; SQLite's DROP TRIGGER takes the name alone.
// The PostgreSQL function stays behind, harmless without a trigger to call it.
void semFalha(TestContext &t)
{
    QSqlQuery q(t.db().handle());
    QVERIFY(q.exec(onPostgres() ? "DROP TRIGGER falha ON ContaCorrente" : "DROP TRIGGER falha"));
}

} // namespace

// Each test builds its own TestContext, and the tests that loop over both registers build one per
// round or reopen the form. No test leans on what another stored, so slots can be added, removed
// or run alone in any order.
class TstFrmContaCorrente : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the rows of a test by its name plus "_data" and does not run such slots as
    // tests. That is why each test over both registers has a small forwarder to this function; a
    // new one needs its own, or QFETCH finds no column.
    void variantes_data();
    void novaContaGravada();
    void novaContaGravada_data() { variantes_data(); }
    void contaMostrada();
    void contaMostrada_data() { variantes_data(); }
    void alteracao();
    void alteracao_data() { variantes_data(); }
    void exigidos();
    void exigidos_data() { variantes_data(); }
    void jaCadastrada();
    void jaCadastrada_data() { variantes_data(); }
    void estados();
    void caixasDeValor_data();
    void caixasDeValor();
    void saldosInteiros_data();
    void saldosInteiros();
    void presets();
    void bancoNaoCadastrado();
    void agenciaNaoCadastrada();
    void agenciaRegistradaVolta();
    void botoesDePesquisa();
    void enterNaContaVazia();
    void exclusao_data();
    void exclusao();
    void alteracaoSegundaAgenciaDiferente();
    void alteracaoQueFalhaMantem();
    void gravacaoQueFalha();
    void gravacaoRepetidaDevolve();
    void duplicadaDeOutraEstacao();
    void direitos();
    void fechar();
    void corteNoCommit_data();
    void corteNoCommit();
    void corteNaAlteracaoEExclusao_data();
    void corteNaAlteracaoEExclusao();
    void dicas_data();
    void dicas();
};

void TstFrmContaCorrente::variantes_data()
{
    // The column name must match the variable name in QFETCH(bool, segunda) to the letter, because
    // the macro looks the value up by that text.
    QTest::addColumn<bool>("segunda");
    QTest::newRow("FrmContaCorrente") << false;
    QTest::newRow("FrmContaCorrenteF") << true;
}

void TstFrmContaCorrente::novaContaGravada()
{
    QFETCH(bool, segunda);
    TestContext t;
    dados(t);
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Cadastro de Contas Correntes"));
    // botoes() gives one digit per button, 1 for enabled. The first goes on for an account that
    // can be saved, the middle two for a stored account that can be altered or deleted, and the
    // last is the clear button. An untouched form has all four off.
    QCOMPARE(botoes(f.get()), QString("0000"));
    // The number carries a full stop to show that it is kept as text all the way: into the box,
    // into the table and back to the caller as "55.1".
    chave(f.get(), "55.1");
    QCOMPARE(caixa(f.get(), "TxtBanco")->text(), QString("001"));
    QCOMPARE(rotulo(f.get(), "LblDescBanco")->text(), QString("BB"));
    QCOMPARE(rotulo(f.get(), "LblDescAgencia")->text(), QString("Centro"));
    // Enter on an account that is not stored turns on save and clear only; altering and deleting
    // have nothing to work on yet.
    QCOMPARE(botoes(f.get()), QString("1001"));
    QCOMPARE(rotulo(f.get(), "LblSaldoAtual")->text(), QString("0,00"));
    QCOMPARE(rotulo(f.get(), "LblSaldoCAtual")->text(), QString("0,00"));
    QVERIFY(!travadas(f.get()));
    digita(caixa(f.get(), "TxtCorrentista"), "ACADEMIA forma");
    // The box recases the name while it is typed, so "ACADEMIA forma" already reads "Academia
    // Forma" before Enter, and that is the text stored below.
    QCOMPARE(caixa(f.get(), "TxtCorrentista")->text(), QString("Academia Forma"));
    enter(caixa(f.get(), "TxtCorrentista"));
    if (segunda) {
        QCOMPARE(rotulo(f.get(), "LblTotalCredito")->text(), QString("0,00"));
        QCOMPARE(rotulo(f.get(), "LblTotalDebito")->text(), QString("0,00"));
        // The option pair is in the Enter chain.
        auto *nao = f->findChild<QRadioButton *>("OptNao");
        // The focus enters the pair at the button that is checked, here No, the value of an empty
        // form. contaMostrada() sees the same step land on Yes for a stored account whose option
        // is on.
        QVERIFY(nao->hasFocus());
        f->findChild<QRadioButton *>("OptSim")->setChecked(true);
        enter(f->findChild<QRadioButton *>("OptSim"));
        QVERIFY(caixa(f.get(), "TxtSaldoInicial")->hasFocus());
        digita(caixa(f.get(), "TxtSaldoInicial"), "1000");
        enter(caixa(f.get(), "TxtSaldoInicial"));
        // Enter is what formats an amount, "1000" into "1.000,00". Leaving the box by other means
        // keeps the text as typed, which caixasDeValor() checks.
        QCOMPARE(caixa(f.get(), "TxtSaldoInicial")->text(), QString("1.000,00"));
    } else {
        QVERIFY(caixa(f.get(), "TxtLimiteC")->hasFocus());
        digita(caixa(f.get(), "TxtLimiteC"), "1500");
        enter(caixa(f.get(), "TxtLimiteC"));
        QCOMPARE(caixa(f.get(), "TxtLimiteC")->text(), QString("1.500,00"));
        QVERIFY(caixa(f.get(), "TxtLimiteT")->hasFocus());
        // Enter in an empty limit box fills in 0,00 and moves on, so the limits can be skipped.
        // The opening balances cannot: the save refuses them when they are empty.
        enter(caixa(f.get(), "TxtLimiteT"));
        QCOMPARE(caixa(f.get(), "TxtLimiteT")->text(), QString("0,00"));
        // In the main register the Enter chain goes from the last limit to the conciliated balance
        // and passes over the option pair, so the option is set directly. setChecked does not move
        // the focus, and the check that follows still finds it where Enter put it.
        f->findChild<QRadioButton *>("OptSim")->setChecked(true);
    }
    QVERIFY(caixa(f.get(), "TxtSaldoCInicial")->hasFocus());
    digita(caixa(f.get(), "TxtSaldoCInicial"), "1500");
    enter(caixa(f.get(), "TxtSaldoCInicial"));
    QVERIFY(f->CmdGravar->hasFocus());
    // A leftover value in the shared state, so the later check proves that the save really wrote
    // the new number there rather than finding it by chance.
    t.ctx.st.CodConta = "antes";
    f->CmdGravar->click();
    QCOMPARE(t.msgs->shown.size(), 0);
    const Row r = guardada(t, "55.1");
    QCOMPARE(r.text("correntista"), QString("Academia Forma"));
    QCOMPARE(contas::formataValor(r.value("saldocinicial")), QString("1.500,00"));
    // The current balances of a new account start from the opening ones. Typed 1500, both
    // conciliated columns hold 1.500,00; the plain pair holds 1.000,00 in the second register and
    // 0,00 in the main one, which has no box for it.
    QCOMPARE(contas::formataValor(r.value("saldocatual")), QString("1.500,00"));
    QCOMPARE(contas::formataValor(r.value("saldoatual")), segunda ? QString("1.000,00") : QString("0,00"));
    QCOMPARE(contas::formataValor(r.value("saldoinicial")), segunda ? QString("1.000,00") : QString("0,00"));
    if (!segunda)
        QCOMPARE(contas::formataValor(r.value("limitec")), QString("1.500,00"));
    QVERIFY(r.yes("balancofinal"));
    // Hand-back and the cleared form.
    QCOMPARE(t.ctx.st.CodConta, QString("55.1"));
    // A save hands back only the account. The bank and agency are emptied, so they cannot act as
    // presets for the next form that opens.
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(t.ctx.st.CodAgencia, QString());
    QCOMPARE(botoes(f.get()), QString("0000"));
    QCOMPARE(caixa(f.get(), "TxtBanco")->text(), QString());
    QCOMPARE(rotulo(f.get(), "LblDescBanco")->text(), QString());
    // The option goes back to No, although Yes was chosen above; otherwise the next account would
    // inherit it unseen.
    QVERIFY(f->findChild<QRadioButton *>("OptNao")->isChecked());
    QVERIFY(caixa(f.get(), "TxtBanco")->hasFocus());
}

void TstFrmContaCorrente::contaMostrada()
{
    QFETCH(bool, segunda);
    TestContext t;
    dados(t);
    // A negative current balance, so that both balance labels have to turn red, this one by the
    // value given here and the conciliated one by the -0,50 of the helper.
    contaGuardada(t, "55", "-5,00");
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    chave(f.get(), "55");
    QCOMPARE(botoes(f.get()), QString("0111"));
    QVERIFY(travadas(f.get()));
    QCOMPARE(caixa(f.get(), "TxtCorrentista")->text(), QString("Academia Forma"));
    QCOMPARE(caixa(f.get(), "TxtSaldoCInicial")->text(), QString("50,00"));
    // The opening balances can be typed only while the account is new. Once it is stored they are
    // shown and disabled, and the Enter chain below therefore skips them and ends on the alter
    // button.
    QVERIFY(!caixa(f.get(), "TxtSaldoCInicial")->isEnabled());
    QVERIFY(f->findChild<QRadioButton *>("OptSim")->isChecked());
    QCOMPARE(rotulo(f.get(), "LblSaldoAtual")->text(), QString("-5,00"));
    QCOMPARE(cor(rotulo(f.get(), "LblSaldoAtual")), kVermelho);
    QCOMPARE(rotulo(f.get(), "LblSaldoCAtual")->text(), QString("-0,50"));
    QCOMPARE(cor(rotulo(f.get(), "LblSaldoCAtual")), kVermelho);
    if (segunda) {
        QCOMPARE(caixa(f.get(), "TxtSaldoInicial")->text(), QString("10,00"));
        QVERIFY(!caixa(f.get(), "TxtSaldoInicial")->isEnabled());
        QCOMPARE(rotulo(f.get(), "LblTotalCredito")->text(), QString("200,00"));
        // The stored 150,00 appears as -150,00 and in red: the sign is added for the screen and is
        // not in the table.
        QCOMPARE(rotulo(f.get(), "LblTotalDebito")->text(), QString("-150,00"));
        QCOMPARE(cor(rotulo(f.get(), "LblTotalDebito")), kVermelho);
        QCOMPARE(cor(rotulo(f.get(), "LblTotalCredito")), kAzul);
        // The finder returns null for a control the form does not have, so these checks prove that
        // the box is absent from this register, not merely hidden.
        QVERIFY(!caixa(f.get(), "TxtLimiteC"));
        // Holder -> chosen option -> Alter (the opening boxes are disabled).
        enter(caixa(f.get(), "TxtCorrentista"));
        QVERIFY(f->findChild<QRadioButton *>("OptSim")->hasFocus());
        enter(f->findChild<QRadioButton *>("OptSim"));
        QVERIFY(f->CmdAlterar->hasFocus());
    } else {
        QCOMPARE(caixa(f.get(), "TxtLimiteC")->text(), QString("1.000,00"));
        QCOMPARE(caixa(f.get(), "TxtLimiteT")->text(), QString("200,00"));
        QVERIFY(!caixa(f.get(), "TxtSaldoInicial"));
        QVERIFY(!rotulo(f.get(), "LblTotalDebito"));
        enter(caixa(f.get(), "TxtCorrentista"));
        enter(caixa(f.get(), "TxtLimiteC"));
        QVERIFY(caixa(f.get(), "TxtLimiteT")->hasFocus());
        enter(caixa(f.get(), "TxtLimiteT"));
        QVERIFY(f->CmdAlterar->hasFocus());
    }
    // A locked key takes no typing.
    foca(caixa(f.get(), "TxtConta"));
    digita(caixa(f.get(), "TxtConta"), "9");
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString("55"));
    // A click in the account box starts over with a new account of the same agency.
    clicaNaCaixa(caixa(f.get(), "TxtConta"));
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString());
    QCOMPARE(caixa(f.get(), "TxtAgencia")->text(), QString("1234"));
    QCOMPARE(caixa(f.get(), "TxtCorrentista")->text(), QString());
    QVERIFY(!travadas(f.get()));
    QVERIFY(caixa(f.get(), "TxtSaldoCInicial")->isEnabled());
    // Save stays off at this point. It comes on only when Enter has accepted a number that is not
    // stored.
    QCOMPARE(botoes(f.get()), QString("0001"));
    QCOMPARE(cor(rotulo(f.get(), "LblSaldoAtual")), kAzul);
    QCOMPARE(rotulo(f.get(), "LblSaldoAtual")->text(), QString());
    // A zero balance shows in blue.
    contaGuardada(t, "66", "0,00");
    digita(caixa(f.get(), "TxtConta"), "66");
    enter(caixa(f.get(), "TxtConta"));
    QCOMPARE(cor(rotulo(f.get(), "LblSaldoAtual")), kAzul);
}

void TstFrmContaCorrente::alteracao()
{
    QFETCH(bool, segunda);
    TestContext t;
    dados(t);
    contaGuardada(t, "55");
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    chave(f.get(), "55");
    QLineEdit *titular = caixa(f.get(), "TxtCorrentista");
    // The typed text goes in at the cursor, so the old name is selected first to be replaced;
    // without this the new one would be added to it.
    titular->selectAll();
    digita(titular, "nova academia");
    f->findChild<QRadioButton *>("OptNao")->setChecked(true);
    if (!segunda) {
        caixa(f.get(), "TxtLimiteC")->selectAll();
        digita(caixa(f.get(), "TxtLimiteC"), "3000");
    }
    // A posting moved the balance after the account was shown.
    QVERIFY(t.db().exec("UPDATE ContaCorrente SET saldoatual = ?", {contas::valorDe("999,00")}).ok());
    f->CmdAlterar->click();
    QCOMPARE(t.msgs->shown.size(), 0);
    const Row r = guardada(t, "55");
    QCOMPARE(r.text("correntista"), QString("Nova Academia"));
    QVERIFY(!r.yes("balancofinal"));
    // The form still shows the 100,00 it loaded, yet the 999,00 posted in the meantime survives.
    // An alteration must leave the current balance out of what it writes, or it would undo
    // postings made by others.
    QCOMPARE(contas::formataValor(r.value("saldoatual")), QString("999,00"));
    QCOMPARE(contas::formataValor(r.value("totaldebito")), QString("150,00"));
    // What each register writes follows its own boxes. The second has the opening balance and
    // keeps 10,00, and it leaves the 1.000,00 limit it does not show; the main one has no opening
    // balance box and stores 0,00 there, with the newly typed limit of 3.000,00.
    QCOMPARE(contas::formataValor(r.value("saldoinicial")), segunda ? QString("10,00") : QString("0,00"));
    QCOMPARE(contas::formataValor(r.value("limitec")), segunda ? QString("1.000,00") : QString("3.000,00"));
    QCOMPARE(t.ctx.st.CodConta, QString("55"));
    QCOMPARE(botoes(f.get()), QString("0000"));
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString());
}

void TstFrmContaCorrente::exigidos()
{
    QFETCH(bool, segunda);
    TestContext t;
    dados(t);
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    chave(f.get(), "55");
    // The holder first: with the opening balance empty too, only the holder's message.
    confereCampoVazio(t, f.get(), true, "O campo do nome do correntista não deve ficar vazio.", "TxtCorrentista");
    // The checks of confereCampoVazio() fail inside that function and do not end this one. Without
    // this return the test would go on from a wrong state and report failures that only follow
    // from the first.
    if (QTest::currentTestFailed())
        return;
    // A refusal for an empty box keeps what was typed, so the user fills the gap and saves again
    // without repeating the key.
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString("55"));
    digita(caixa(f.get(), "TxtCorrentista"), "Academia");
    t.msgs->clear();
    // The first balance that the save asks for once the holder is filled: the second register
    // starts with its plain opening balance, the main one has only the conciliated balance.
    const char *primeiro = segunda ? "TxtSaldoInicial" : "TxtSaldoCInicial";
    confereCampoVazio(t, f.get(), true,
                      segunda ? "O campo refente ao saldo inicial não pode ficar vazio."
                              : "O campo refente ao saldo conciliado inicial não pode ficar vazio.",
                      primeiro);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.db().table("ContaCorrente").count().value, 0);
    // The alteration does not require the opening balances: it seeks the account.
    t.msgs->clear();
    t.msgs->answer(Resp::Ok);
    // For an account that is not stored the form keeps this button off, so it is enabled by hand
    // to reach the check behind it. The key 55 finds no account, and the answer is the refusal and
    // an emptied form, not a complaint about the empty balance.
    f->CmdAlterar->setEnabled(true);
    f->CmdAlterar->click();
    QCOMPARE(t.msgs->lastText(), contas::AlteraIlegal);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 0);
    QCOMPARE(botoes(f.get()), QString("0000"));
}

void TstFrmContaCorrente::jaCadastrada()
{
    QFETCH(bool, segunda);
    TestContext t;
    dados(t);
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    // The form accepts 55 as new here because the table has no such account yet. Storing it only
    // afterwards makes the existence test of the save the one that has to notice it.
    contaNova(f.get(), segunda, "Outra");
    contaGuardada(t, "55"); // stored elsewhere meanwhile
    t.ctx.st.CodConta = "antes";
    t.msgs->answer(Resp::Ok);
    f->CmdGravar->click();
    QCOMPARE(t.msgs->lastText(), contas::textos(segunda ? contas::Variante::Segunda : contas::Variante::Principal)
                                     .jaCadastrada);
    QCOMPARE(t.msgs->lastStyle(), 16);
    // The stored holder is still the one from the table and not "Outra", so the refused save
    // overwrote nothing. Unlike a refusal for an empty box, this one empties the whole form.
    QCOMPARE(guardada(t, "55").text("correntista"), QString("Academia Forma"));
    QCOMPARE(t.ctx.st.CodConta, QString("antes"));
    QCOMPARE(botoes(f.get()), QString("0000"));
    QCOMPARE(caixa(f.get(), "TxtBanco")->text(), QString());
}

void TstFrmContaCorrente::estados()
{
    TestContext t;
    dados(t);
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    QLineEdit *banco = caixa(f.get(), "TxtBanco");
    // Boxes refuse the focus while the one before is empty.
    // (each box lends it on in turn, after its own focus change)
    foca(caixa(f.get(), "TxtConta"));
    QCoreApplication::processEvents();
    QVERIFY(banco->hasFocus());
    foca(caixa(f.get(), "TxtLimiteC"));
    // The limit box stands further down the chain than the account box, so the focus changes that
    // are put off to the event loop get four passes here instead of one before the result is
    // checked.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    QVERIFY(banco->hasFocus());
    digita(banco, "1");
    enter(banco);
    // An accepted bank turns on clear and nothing else; the other buttons wait for a full key.
    QCOMPARE(botoes(f.get()), QString("0001"));
    // A letter in the bank box empties it and every box after it; clear stays on.
    digita(caixa(f.get(), "TxtAgencia"), "1234");
    enter(caixa(f.get(), "TxtAgencia"));
    // Going back to the bank is allowed because nothing before it is empty. The agency still holds
    // its text at this moment, which the next typed letter has to wipe together with its
    // description.
    foca(banco);
    banco->selectAll();
    digita(banco, "x");
    QCOMPARE(banco->text(), QString());
    QCOMPARE(caixa(f.get(), "TxtAgencia")->text(), QString());
    QCOMPARE(rotulo(f.get(), "LblDescAgencia")->text(), QString());
    QCOMPARE(botoes(f.get()), QString("0001"));
    // Blanks are refused at the start of agency, account and holder; a comma in
    // the account is a full stop.
    digita(banco, "1");
    enter(banco);
    digita(caixa(f.get(), "TxtAgencia"), " 1234");
    QCOMPARE(caixa(f.get(), "TxtAgencia")->text(), QString("1234"));
    enter(caixa(f.get(), "TxtAgencia"));
    digita(caixa(f.get(), "TxtConta"), " 12,3");
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString("12.3"));
    enter(caixa(f.get(), "TxtConta"));
    digita(caixa(f.get(), "TxtCorrentista"), " a");
    QCOMPARE(caixa(f.get(), "TxtCorrentista")->text(), QString("A"));
    // Clear: buttons off, then the screen emptied from the bank box, which turns
    // clear back on.
    t.ctx.st.CodBanco = "001";
    t.ctx.st.CodAgencia = "1234";
    clica(f->CmdLimpar);
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(t.ctx.st.CodAgencia, QString());
    QCOMPARE(botoes(f.get()), QString("0001"));
    QCOMPARE(banco->text(), QString());
    QVERIFY2(banco->hasFocus(), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
    // On a form that is already empty there is no text left to wipe, so nothing turns the button
    // back on after the first step, and all four stay off.
    clica(f->CmdLimpar);
    QCOMPARE(botoes(f.get()), QString("0000"));
}

void TstFrmContaCorrente::caixasDeValor_data()
{
    QTest::addColumn<bool>("segunda");
    // nome is the box, digitado the keys sent to it and texto what the box must hold both right
    // after typing and after the focus has left. A letter empties the whole box instead of being
    // dropped, so "12a" gives "" and not "12".
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("texto");
    QTest::newRow("ponto vira vírgula") << false << "TxtLimiteC" << "12.5" << "12,5";
    QTest::newRow("letra esvazia") << false << "TxtLimiteT" << "12a" << "";
    QTest::newRow("sinal sozinho esvazia") << false << "TxtSaldoCInicial" << "-" << "";
    // Twelve digits are typed and ten stay, the first ones: "123456789012" ends as "1234567890".
    QTest::newRow("dez caracteres") << false << "TxtLimiteC" << "123456789012" << "1234567890";
    QTest::newRow("Tab não formata") << false << "TxtLimiteC" << "1500" << "1500";
    QTest::newRow("segunda: ponto vira vírgula") << true << "TxtSaldoInicial" << "3.25" << "3,25";
    QTest::newRow("segunda: letra esvazia") << true << "TxtSaldoInicial" << "7x" << "";
}

void TstFrmContaCorrente::caixasDeValor()
{
    QFETCH(bool, segunda);
    QFETCH(QString, nome);
    QFETCH(QString, digitado);
    QFETCH(QString, texto);
    TestContext t;
    dados(t);
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    chave(f.get(), "55");
    digita(caixa(f.get(), "TxtCorrentista"), "Academia");
    if (segunda && nome != "TxtSaldoInicial")
        digita(caixa(f.get(), "TxtSaldoInicial"), "1");
    QLineEdit *v = caixa(f.get(), nome.toLatin1().constData());
    QVERIFY(caixa(f.get(), nome.toLatin1().constData())->alignment() & Qt::AlignRight);
    foca(v);
    // A box refuses the focus while an earlier one is empty, which is why the key and the holder
    // are filled first. This check keeps a refused focus from passing for a box that took no keys.
    QVERIFY(v->hasFocus());
    digita(v, digitado);
    QCOMPARE(v->text(), texto);
    // Leaving by the keyboard or the mouse does not format.
    foca(caixa(f.get(), "TxtCorrentista"));
    QCOMPARE(v->text(), texto);
}

void TstFrmContaCorrente::presets()
{
    TestContext t;
    dados(t);
    // A caller that presets bank and agency lands in the account box.
    t.ctx.st.CodBanco = "001";
    t.ctx.st.CodAgencia = "1234";
    // With bank and agency preset but no account, the focus must stop at the account box instead
    // of going on to load one.
    t.ctx.st.CodConta.clear();
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    // The focus after opening settles through the event loop, so the pending events have to run
    // before the boxes are examined.
    QCoreApplication::processEvents();
    QCOMPARE(caixa(f.get(), "TxtBanco")->text(), QString("001"));
    QCOMPARE(rotulo(f.get(), "LblDescBanco")->text(), QString("BB"));
    QCOMPARE(caixa(f.get(), "TxtAgencia")->text(), QString("1234"));
    QCOMPARE(rotulo(f.get(), "LblDescAgencia")->text(), QString("Centro"));
    QVERIFY(caixa(f.get(), "TxtConta")->hasFocus());
    QCOMPARE(botoes(f.get()), QString("0001"));
    QCOMPARE(t.ctx.st.CodBanco, QString("001")); // the presets stay in force
    digita(caixa(f.get(), "TxtConta"), "77");
    enter(caixa(f.get(), "TxtConta"));
    digita(caixa(f.get(), "TxtCorrentista"), "Academia");
    // A typed zero counts as filled: the save goes through, as the account handed back shows,
    // while an empty box would be refused.
    digita(caixa(f.get(), "TxtSaldoCInicial"), "0");
    f->CmdGravar->click();
    QCOMPARE(t.ctx.st.CodConta, QString("77"));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(t.ctx.st.CodAgencia, QString());
    // Destroys the first form before the next one opens, so the second opening reads only the
    // state set below. The save has already emptied the agency preset, which leaves the bank alone
    // in force.
    f.reset();

    // A preset bank that is not registered: put into the box undescribed.
    t.ctx.st.CodBanco = "009";
    auto g = abreForm(t, "FrmContaCorrente");
    QVERIFY(g);
    QCoreApplication::processEvents();
    QCOMPARE(caixa(g.get(), "TxtBanco")->text(), QString("009"));
    QCOMPARE(rotulo(g.get(), "LblDescBanco")->text(), QString());
    // A preset bank that does not exist raises no offer to register it. The offer belongs to Enter
    // in the box, tested in bancoNaoCadastrado().
    QCOMPARE(t.msgs->shown.size(), 0);
}

void TstFrmContaCorrente::bancoNaoCadastrado()
{
    TestContext t;
    dados(t);
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    QLineEdit *banco = caixa(f.get(), "TxtBanco");
    digita(banco, "9");
    t.msgs->answer(Resp::No);
    enter(banco);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este banco não está cadastro. Deseja cadastrar?"));
    // The offer to register is a yes-or-no box with one beep. On No the box is emptied and keeps
    // the focus, every button is off and no other form has been opened.
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(banco->text(), QString());
    QVERIFY(banco->hasFocus());
    QCOMPARE(botoes(f.get()), QString("0000"));
    QVERIFY(t.nav->opened.isEmpty());

    // Yes: the bank register opens empty and hands the new bank back.
    QString naAbertura = "?";
    // Plays the bank register: it stores the bank, leaves its code in the shared state and returns
    // 1, meaning that something was handed back. A return of 0 stands for a window closed without
    // a choice.
    t.nav->onOpen["FrmBanco"] = [&] {
        naAbertura = t.ctx.st.CodBanco;
        t.db().table("Banco").insert(Row{{"codigo", "009"}, {"nome", "Nono"}, {"abreviacao", "NONO"}});
        t.ctx.st.CodBanco = "009";
        return 1;
    };
    digita(banco, "9");
    t.msgs->answer(Resp::Yes);
    enter(banco);
    QCOMPARE(t.nav->opened, QStringList{"FrmBanco"});
    QCOMPARE(naAbertura, QString());
    // The code comes from what the register handed back. The form then goes on as if that bank had
    // been typed: description filled, focus on the agency, and the shared code emptied so that it
    // cannot be taken twice.
    QCOMPARE(banco->text(), QString("009"));
    QCOMPARE(rotulo(f.get(), "LblDescBanco")->text(), QString("NONO"));
    QVERIFY(caixa(f.get(), "TxtAgencia")->hasFocus());
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(botoes(f.get()), QString("0001"));

    // A bank left by the focus that is not registered is emptied without a word.
    clicaNaCaixa(banco);
    digita(banco, "8");
    foca(caixa(f.get(), "TxtAgencia"));
    QCOMPARE(banco->text(), QString());
    QVERIFY(banco->hasFocus());
}

void TstFrmContaCorrente::agenciaNaoCadastrada()
{
    TestContext t;
    dados(t);
    auto f = abreForm(t, "FrmContaCorrenteF");
    QVERIFY(f);
    digita(caixa(f.get(), "TxtBanco"), "1");
    enter(caixa(f.get(), "TxtBanco"));
    QLineEdit *agencia = caixa(f.get(), "TxtAgencia");
    digita(agencia, "0123");
    t.msgs->answer(Resp::No);
    enter(agencia);
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Esta agência não está cadastra. Deseja cadastrar?"));
    QCOMPARE(agencia->text(), QString());
    QVERIFY(agencia->hasFocus());
    // Yes, and the agency register closed without handing anything back.
    t.nav->onOpen["FrmAgencia"] = [&] { return 0; };
    digita(agencia, "0123");
    t.msgs->answer(Resp::Yes);
    enter(agencia);
    QCOMPARE(t.nav->opened, QStringList{"FrmAgencia"});
    QCOMPARE(agencia->text(), QString());
    QVERIFY(agencia->hasFocus());
    // The bank lent to the agency register through the shared state is taken back even when that
    // register returned nothing; left there, it would preset the next form.
    QCOMPARE(t.ctx.st.CodBanco, QString());
}

void TstFrmContaCorrente::agenciaRegistradaVolta()
{
    // The agency register (played here) gets the bank in CodBanco and hands the new
    // agency back in CodAgencia.
    TestContext t;
    dados(t);
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    digita(caixa(f.get(), "TxtBanco"), "1");
    enter(caixa(f.get(), "TxtBanco"));
    QString bancoRecebido;
    t.nav->onOpen["FrmAgencia"] = [&] {
        bancoRecebido = t.ctx.st.CodBanco;
        // Stores the new agency under the bank found in the shared state, not under a fixed one.
        // If the form failed to pass the bank on, the agency would not be found under 001
        // afterwards.
        t.db().table("agencia").insert(Row{{"codigo", t.ctx.st.CodBanco}, {"agencia", "0123"}, {"nome", "Norte"}});
        t.ctx.st.CodAgencia = "0123";
        return 1;
    };
    QLineEdit *agencia = caixa(f.get(), "TxtAgencia");
    digita(agencia, "0123");
    t.msgs->answer(Resp::Yes);
    enter(agencia);
    QCOMPARE(bancoRecebido, QString("001"));
    QCOMPARE(agencia->text(), QString("0123"));
    QCOMPARE(rotulo(f.get(), "LblDescAgencia")->text(), QString("Norte"));
    QVERIFY(caixa(f.get(), "TxtConta")->hasFocus());
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(t.ctx.st.CodAgencia, QString());
}

void TstFrmContaCorrente::botoesDePesquisa()
{
    TestContext t;
    dados(t);
    contaGuardada(t, "55");
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    // Bank lookup closed without a choice: the box stays empty with the focus.
    t.nav->onOpen["PesquisaBanco"] = [] { return 0; };
    clica(f->findChild<QToolButton *>("CmdPesquisa"));
    QCOMPARE(caixa(f.get(), "TxtBanco")->text(), QString());
    QVERIFY(caixa(f.get(), "TxtBanco")->hasFocus());
    // Clear is on although the box is empty: opening the lookup already counts as having started a
    // key.
    QCOMPARE(botoes(f.get()), QString("0001"));
    // A choice: formatted, described, on to the agency.
    t.nav->onOpen["PesquisaBanco"] = [&] { t.ctx.st.CodBanco = "1"; return 1; };
    clica(f->findChild<QToolButton *>("CmdPesquisa"));
    QCOMPARE(caixa(f.get(), "TxtBanco")->text(), QString("001"));
    QCOMPARE(rotulo(f.get(), "LblDescBanco")->text(), QString("BB"));
    QVERIFY(caixa(f.get(), "TxtAgencia")->hasFocus());
    QCOMPARE(t.ctx.st.CodBanco, QString());
    // Agency lookup: lists the bank in CodBanco; the agency comes back trimmed and
    // stays in CodAgencia.
    QString filtro;
    t.nav->onOpen["PesquisaAgencia"] = [&] { filtro = t.ctx.st.CodBanco; t.ctx.st.CodAgencia = "1234 "; return 1; };
    clica(f->findChild<QToolButton *>("CmdPesquisa1"));
    QCOMPARE(filtro, QString("001"));
    QCOMPARE(caixa(f.get(), "TxtAgencia")->text(), QString("1234"));
    // The box gets the trimmed text while the shared state keeps the value with its blank. Enter
    // in the empty agency box behaves differently and empties the shared value, as
    // enterNaContaVazia() shows.
    QCOMPARE(t.ctx.st.CodAgencia, QString("1234 "));
    QVERIFY(caixa(f.get(), "TxtConta")->hasFocus());
    // Emptied so that the "1234" the account lookup receives further down can only have been put
    // there by the form itself.
    t.ctx.st.CodAgencia.clear();
    // Account lookup closed without a choice: keys locked, focus in the account box.
    t.nav->onOpen["PesquisaConta"] = [] { return 0; };
    clica(f->findChild<QToolButton *>("CmdPesquisa2"));
    // Closing the account lookup without a choice leaves the key locked with no account loaded.
    // The lookup button still works in that state, which the next click relies on.
    QVERIFY(travadas(f.get()));
    QVERIFY(caixa(f.get(), "TxtConta")->hasFocus());
    QCOMPARE(botoes(f.get()), QString("0001"));
    // A choice loads the account; CodConta keeps it.
    QString banco, agenciaFiltro;
    t.nav->onOpen["PesquisaConta"] = [&] {
        banco = t.ctx.st.CodBanco;
        agenciaFiltro = t.ctx.st.CodAgencia;
        // The number comes padded with blanks. The form trims it for the box and for the search,
        // but the caller's copy in the shared state keeps its blanks.
        t.ctx.st.CodConta = "55             ";
        return 1;
    };
    clica(f->findChild<QToolButton *>("CmdPesquisa2"));
    QCOMPARE(banco, QString("001"));
    QCOMPARE(agenciaFiltro, QString("1234"));
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString("55"));
    QCOMPARE(caixa(f.get(), "TxtCorrentista")->text(), QString("Academia Forma"));
    QVERIFY(caixa(f.get(), "TxtCorrentista")->hasFocus());
    QCOMPARE(botoes(f.get()), QString("0111"));
    QCOMPARE(t.ctx.st.CodConta, QString("55             "));
    QCOMPARE(t.ctx.st.CodBanco, QString());
    QCOMPARE(t.ctx.st.CodAgencia, QString());
}

void TstFrmContaCorrente::enterNaContaVazia()
{
    // Enter in the empty boxes opens their lookups; the register of the menus hands
    // the agency over trimmed, the second register as typed.
    for (bool segunda : {false, true}) {
        TestContext t;
        dados(t);
        // This agency is stored with a trailing blank so that the two registers can be told apart:
        // trimming changes what the account lookup receives.
        QVERIFY(t.db().table("agencia").insert(Row{{"codigo", "001"}, {"agencia", "12 "}, {"nome", "Branco"}}).ok());
        auto f = abreForm(t, nomeForm(segunda));
        QVERIFY(f);
        t.nav->onOpen["PesquisaBanco"] = [&] { t.ctx.st.CodBanco = "001"; return 1; };
        enter(caixa(f.get(), "TxtBanco"));
        QCOMPARE(caixa(f.get(), "TxtBanco")->text(), QString("001"));
        t.nav->onOpen["PesquisaAgencia"] = [&] { t.ctx.st.CodAgencia = "12 "; return 1; };
        enter(caixa(f.get(), "TxtAgencia"));
        // Here the agency box keeps the blank, unlike the lookup button of the same box, which
        // trims. The shared value is emptied at once.
        QCOMPARE(caixa(f.get(), "TxtAgencia")->text(), QString("12 "));
        QCOMPARE(t.ctx.st.CodAgencia, QString());
        QString agencia;
        t.nav->onOpen["PesquisaConta"] = [&] { agencia = t.ctx.st.CodAgencia; t.ctx.st.CodConta = " 9 "; return 1; };
        enter(caixa(f.get(), "TxtConta"));
        // The same box text, "12 ", reaches the lookup as "12" from the main register and
        // unchanged from the second one. A lookup that compares agencies exactly would see two
        // different filters.
        QCOMPARE(agencia, segunda ? QString("12 ") : QString("12"));
        QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString("9"));
        QCOMPARE(t.ctx.st.CodConta, QString(" 9 "));
        // Not registered: nothing more (no new account from the lookup).
        QCOMPARE(botoes(f.get()), QString("0001"));
    }
}

void TstFrmContaCorrente::exclusao_data()
{
    QTest::addColumn<bool>("segunda");
    QTest::addColumn<QString>("lancamentoAgencia"); // "" for no entry
    // resposta is the answer to the deletion question, or -1 when a posted entry must stop the
    // deletion before anything is asked. ficam counts the accounts left in the table afterwards.
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("ficam");
    QTest::addColumn<QString>("botoesDepois");
    // The entry's agency has its blank after the number in one row and before it in the next, and
    // its account is "55 ". The deletion must recognise the entry through these blanks, or an
    // account with postings would disappear.
    QTest::newRow("principal, com lançamento") << false << "1234 " << -1 << 1 << "0000";
    QTest::newRow("segunda, com lançamento") << true << " 1234" << -1 << 1 << "0000";
    // No keeps the account in the table but still empties the form, so the buttons end the same as
    // after Yes.
    QTest::newRow("principal, Não") << false << "" << int(Resp::No) << 1 << "0001";
    QTest::newRow("principal, Sim") << false << "" << int(Resp::Yes) << 0 << "0001";
    QTest::newRow("segunda, Sim") << true << "" << int(Resp::Yes) << 0 << "0001";
}

void TstFrmContaCorrente::exclusao()
{
    QFETCH(bool, segunda);
    QFETCH(QString, lancamentoAgencia);
    QFETCH(int, resposta);
    QFETCH(int, ficam);
    QFETCH(QString, botoesDepois);
    TestContext t;
    dados(t);
    contaGuardada(t, "55");
    if (!lancamentoAgencia.isEmpty())
        QVERIFY(t.db().table("LancContaCorrente")
                    .insert(Row{{"banco", "001"}, {"agencia", lancamentoAgencia}, {"conta", "55 "}})
                    .ok());
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    chave(f.get(), "55");
    t.ctx.st.CodConta = "antes";
    // A refusal is a plain notice, so the rows with -1 answer it with Ok; the others answer the
    // question itself.
    t.msgs->answer(resposta < 0 ? Resp::Ok : resposta);
    f->CmdExcluir->click();
    QCOMPARE(t.db().table("ContaCorrente").count().value, ficam);
    if (resposta < 0) {
        QCOMPARE(t.msgs->lastText(),
                 contas::textos(segunda ? contas::Variante::Segunda : contas::Variante::Principal).movimentacao);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.msgs->beeps, 1);
    } else {
        QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
        QCOMPARE(t.msgs->lastStyle(), 36);
    }
    // One box in every row: an account with entries gets the notice and no question, a free one
    // gets the question and no word after it.
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(botoes(f.get()), botoesDepois);
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString());
    QVERIFY(!travadas(f.get()));
    // A deletion hands nothing back to the caller, whether it was refused, declined or carried
    // out.
    QCOMPARE(t.ctx.st.CodConta, QString("antes"));
}

void TstFrmContaCorrente::alteracaoSegundaAgenciaDiferente()
{
    // The agency typed in another letter case finds the account (the seek ignores
    // case), but the alteration compares exactly: two plain boxes, then the refusal.
    TestContext t;
    dados(t);
    QVERIFY(t.db().table("agencia").insert(Row{{"codigo", "001"}, {"agencia", "12a"}, {"nome", "Letra"}}).ok());
    contaGuardada(t, "55", "1,00", "12a");
    for (bool segunda : {false, true}) {
        t.msgs->clear();
        auto f = abreForm(t, nomeForm(segunda));
        QVERIFY(f);
        digita(caixa(f.get(), "TxtBanco"), "1");
        enter(caixa(f.get(), "TxtBanco"));
        digita(caixa(f.get(), "TxtAgencia"), "12A");
        enter(caixa(f.get(), "TxtAgencia"));
        digita(caixa(f.get(), "TxtConta"), "55");
        enter(caixa(f.get(), "TxtConta"));
        QCOMPARE(botoes(f.get()), QString("0111"));
        // Three answers cover the longer case. The second register shows the typed and the stored
        // agency before the refusal, while the main one goes straight to the refusal and uses one.
        respostas(t, {Resp::Ok, Resp::Ok, Resp::Ok});
        f->CmdAlterar->click();
        // Style and text are joined into one string per box, so a single comparison covers the
        // number of boxes, their order, their kind and their words.
        QStringList vistos;
        for (const auto &s : t.msgs->shown)
            vistos << QString::number(s.style) + ':' + s.text;
        const QString recusa =
            contas::textos(segunda ? contas::Variante::Segunda : contas::Variante::Principal).codigoDeOutra;
        if (segunda)
            QCOMPARE(vistos, (QStringList{"0:12A", "0:12a", "16:" + recusa}));
        else
            QCOMPARE(vistos, (QStringList{"16:" + recusa}));
        // guardada() looks under agency 1234, where this account does not exist, so the empty
        // holder shows that the alteration created nothing there. The line after it reads the real
        // row and finds its agency still "12a".
        QCOMPARE(guardada(t, "55").text("correntista"), QString());
        auto r = t.db().table("ContaCorrente").first("ContaCorrente3");
        QCOMPARE(r.value->text("agencia"), QString("12a"));
        QCOMPARE(botoes(f.get()), QString("0000"));
    }
}

void TstFrmContaCorrente::alteracaoQueFalhaMantem()
{
    TestContext t;
    dados(t);
    contaGuardada(t, "55");
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    chave(f.get(), "55");
    caixa(f.get(), "TxtCorrentista")->selectAll();
    digita(caixa(f.get(), "TxtCorrentista"), "Outro");
    // The trigger goes in after the account was stored and loaded, so the click on the alter
    // button is the first write it can stop.
    falhaAo(t, "UPDATE");
    t.msgs->answer(Resp::Ok);
    f->CmdAlterar->click();
    QVERIFY(t.msgs->lastText().contains("disco cheio"));
    QCOMPARE(guardada(t, "55").text("correntista"), QString("Academia Forma"));
    // The form keeps the account and nothing is handed back.
    QCOMPARE(caixa(f.get(), "TxtCorrentista")->text(), QString("Outro"));
    // The same buttons as before the attempt, with the typed name still in its box: the user can
    // press alter again once the cause is gone.
    QCOMPARE(botoes(f.get()), QString("0111"));
    QCOMPARE(t.ctx.st.CodConta, QString());
    // Depth 0 means the failed write closed its transaction. One left open would swallow the work
    // of the next operation on this connection.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstFrmContaCorrente::gravacaoQueFalha()
{
    // The store fails: the question with the database's words; No hands nothing back.
    for (bool segunda : {false, true}) {
        TestContext t;
        dados(t);
        auto f = abreForm(t, nomeForm(segunda));
        QVERIFY(f);
        contaNova(f.get(), segunda, "Academia");
        falhaAo(t, "INSERT");
        t.msgs->answer(Resp::No);
        f->CmdGravar->click();
        // The two registers word the same question with a different opening, so the expected start
        // depends on the variant. The middle holds the database's own text, which differs between
        // engines, and only its "disco cheio" is looked for.
        const QString atencao = segunda ? "ATENÇÃO!!!" : "Atenção!!!";
        QVERIFY2(t.msgs->lastText().startsWith(atencao + " Ocorreu um erro na gravação deste registro.\r\n'"),
                 qPrintable(t.msgs->lastText()));
        QVERIFY(t.msgs->lastText().contains("disco cheio"));
        QVERIFY(t.msgs->lastText().endsWith("'\r\nDeseja tentar a gravação novamento?"));
        QCOMPARE(t.msgs->lastStyle(), 20);
        QCOMPARE(t.msgs->beeps, 0);
        QCOMPARE(t.ctx.st.CodConta, QString());
        QCOMPARE(t.db().table("ContaCorrente").count().value, 0);
        // After No the form stays filled, so declining the retry loses only the save and not what
        // was typed.
        QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString("55"));
        QCOMPARE(t.db().transactionDepth(), 0);
    }
}

void TstFrmContaCorrente::gravacaoRepetidaDevolve()
{
    // Yes to the question, and the second try stores: the account is handed back.
    TestContext t;
    auto m = std::make_unique<MensagensComGancho>();
    // Ownership goes to the context with the move below, so a plain pointer is kept for the hook
    // and the checks. It stays valid because a move passes on the same object. t.msgs is pointed
    // at it too, or the helpers would go on using the replaced one.
    MensagensComGancho *mg = m.get();
    t.msgs = mg;
    t.ctx.messages = std::move(m);
    dados(t);
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    contaNova(f.get(), false, "Academia");
    falhaAo(t, "INSERT");
    mg->antes = [&](int style) {
        // The trigger must still be there for the first try, so it is dropped only when the retry
        // question is about to appear. The second try then finds the way clear.
        if (style == 20)
            semFalha(t);
    };
    mg->answer(Resp::Yes);
    f->CmdGravar->click();
    // A single box proves the order of events: the first try failed, the question came once, and
    // the second try stored without a further word.
    QCOMPARE(mg->shown.size(), 1);
    QCOMPARE(t.db().table("ContaCorrente").count().value, 1);
    QCOMPARE(t.ctx.st.CodConta, QString("55"));
    QCOMPARE(botoes(f.get()), QString("0000"));
}

void TstFrmContaCorrente::duplicadaDeOutraEstacao()
{
    // Another workstation stored the account between the existence test and the
    // insert (played by a trigger that answers as the unique key does): the refusal
    // is reported, no question is asked and nothing is handed back.
    TestContext t;
    dados(t);
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    contaNova(f.get(), false, "Academia");
    // A row that really existed would be caught earlier by the form's own existence test, as in
    // jaCadastrada(), and the insert would not be reached. Only a trigger can fail at the insert
    // itself.
    QSqlQuery q(t.db().handle());
    // Each engine marks a duplicate in its own way: PostgreSQL by the unique_violation code,
    // SQLite by the text "UNIQUE constraint failed". The trigger imitates the mark, since an
    // ordinary error such as the one from falhaAo() leads to the retry question instead.
    if (onPostgres()) {
        QVERIFY(q.exec("CREATE FUNCTION dup_cc() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'duplicate key' USING "
                       "ERRCODE = 'unique_violation'; END $$ LANGUAGE plpgsql"));
        QVERIFY(q.exec("CREATE TRIGGER dup BEFORE INSERT ON ContaCorrente FOR EACH ROW EXECUTE FUNCTION dup_cc()"));
    } else {
        QVERIFY(q.exec("CREATE TRIGGER dup BEFORE INSERT ON ContaCorrente BEGIN SELECT RAISE(ABORT, 'UNIQUE "
                       "constraint failed: ContaCorrente.codigo'); END"));
    }
    t.msgs->answer(Resp::Ok);
    f->CmdGravar->click();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Não foi possivel executar esta operação. Verifique!!!"));
    QCOMPARE(t.ctx.st.CodConta, QString());
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString("55"));
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstFrmContaCorrente::direitos()
{
    // The register of the menus checks the rights flags first (a refusal clears the
    // screen and writes nothing); the second register checks none.
    for (bool segunda : {false, true}) {
        TestContext t;
        dados(t);
        // The flag is set before the form opens, so it holds from the first moment. The filled
        // form would be stored without it, and the count below can only differ because of the
        // right.
        t.ctx.st.PermiteGravar = "N";
        auto f = abreForm(t, nomeForm(segunda));
        QVERIFY(f);
        contaNova(f.get(), segunda, "Academia");
        t.msgs->answer(Resp::Ok);
        f->CmdGravar->click();
        QCOMPARE(t.db().table("ContaCorrente").count().value, segunda ? 1 : 0);
        if (!segunda) {
            QCOMPARE(t.msgs->lastText(),
                     QString("ACESSO NEGADO!!! VOCÊ NÃO TEM PERMISSÃO PARA ESTE TIPO DE OPERAÇÃO."));
            QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString());
        }
    }
}

void TstFrmContaCorrente::fechar()
{
    TestContext t;
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    // A keyboard click of the close button only writes the status line.
    f->CmdFechar->click();
    QVERIFY(f->isVisible());
    QCOMPARE(f->findChild<QLabel *>("Mensagem")->text(), QString("Por favor clique com o mouse ou Pressione <Esc>."));
    QTest::keyClick(caixa(f.get(), "TxtBanco"), Qt::Key_Escape);
    // The window may close through the event loop and not inside the key press, so pending events
    // run before its visibility is checked.
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
}

void TstFrmContaCorrente::dicas_data()
{
    QTest::addColumn<bool>("segunda");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("dica");
    for (bool segunda : {false, true}) {
        // Both registers share most control names. The prefix keeps the row names distinct, so a
        // failure in the output says which form it belongs to.
        const char *v = segunda ? "F " : "";
        // Takes the hint as UTF-8 bytes and converts it explicitly, because the texts carry
        // accents and must equal the label's text exactly.
        auto linha = [&](const char *controle, const char *dica) {
            QTest::addRow("%s%s", v, controle) << segunda << QString(controle) << QString::fromUtf8(dica);
        };
        linha("CmdGravar", "Grava o registro contido nos campos.");
        linha("CmdAlterar", "Grava a alteração feita no registro.");
        linha("CmdExcluir", "Exclui o registro contido nos campos.");
        linha("CmdLimpar", "Limpa os campos da tela.");
        linha("CmdPesquisa", "Abre uma janela de consulta de bancos cadastrados.");
        linha("CmdPesquisa1", "Abre uma janela de consulta de agências cadastradas.");
        linha("CmdPesquisa2", "Abre uma janela de consulta de contas correntes cadastradas.");
        linha("CmdFechar", "Fecha a janela atual.");
        linha("TxtBanco", "Digite aqui o nome do banco ou Pressione <Enter> p/ consultar.");
        linha("TxtAgencia", "Digite aqui a agência ou Pressione <Enter> p/ consultar.");
        linha("TxtConta", "Digite aqui o nº da conta ou Pressione <Enter> p/ consultar.");
        linha("TxtCorrentista", "Digite aqui o nome do correntista da conta.");
        linha("TxtSaldoCInicial", "Digite aqui um saldo inicial conciliado p/ a conta.");
        linha("LblSaldoAtual", "Informa o saldo atual da conta corrente em evidência.");
        linha("LblSaldoCAtual", "Informa o saldo conciliado atual da conta corrente em evidência.");
        if (segunda) {
            linha("TxtSaldoInicial", "Digite aqui um saldo inicial p/ a conta.");
            linha("LblTotalCredito", "Informa o total geral já creditado na conta corrente em evidência.");
            linha("LblTotalDebito", "Informa o total geral já debitado na conta corrente em evidência.");
        } else {
            linha("TxtLimiteC", "Digite aqui o Limite Especial da Conta.");
            linha("TxtLimiteT", "Digite aqui o Limite de Troca de Cheques na Conta.");
        }
    }
}

void TstFrmContaCorrente::dicas()
{
    QFETCH(bool, segunda);
    QFETCH(QString, controle);
    QFETCH(QString, dica);
    TestContext t;
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    QWidget *w = f->findChild<QWidget *>(controle);
    QVERIFY(w);
    w->setEnabled(true); // a disabled control gets no mouse moves
    // Moving over the form's own corner first puts the general text in the status line. The hint
    // checked afterwards can then only come from the move onto the control.
    QTest::mouseMove(f.get(), QPoint(2, 2));
    QCOMPARE(f->findChild<QLabel *>("Mensagem")->text(), QString("Tela para cadastramento de contas correntes."));
    QTest::mouseMove(w, QPoint(3, 3));
    QCOMPARE(f->findChild<QLabel *>("Mensagem")->text(), dica);
}

void TstFrmContaCorrente::saldosInteiros_data()
{
    QTest::addColumn<bool>("segunda");
    // valor fills both balances and the total credited. The total debited has its own column
    // because it is stored positive and gets its minus on screen: 100.000.000,00 is shown as
    // -100.000.000,00.
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("debito"); // the total debited, stored positive
    for (bool segunda : {false, true}) {
        const char *forma = segunda ? "FrmContaCorrenteF " : "FrmContaCorrente ";
        QTest::newRow(qPrintable(QString(forma) + "bilhões")) << segunda << "9.999.999.999,00" << "9.999.999.999,00";
        QTest::newRow(qPrintable(QString(forma) + "menos cem milhões"))
            << segunda << "-100.000.000,00" << "100.000.000,00";
        QTest::newRow(qPrintable(QString(forma) + "comum")) << segunda << "1.234,56" << "150,00";
    }
}

// The balances and totals of a shown account: the largest amounts whole in their
// labels, an ordinary one in the label's own font, as always.
void TstFrmContaCorrente::saldosInteiros()
{
    QFETCH(bool, segunda);
    QFETCH(QString, valor);
    QFETCH(QString, debito);
    TestContext t;
    dados(t);
    // Writes its own row because contaGuardada() fixes the conciliated balance and the totals, and
    // here all of them must carry the large amounts.
    Row r{{"codigo", "001"},         {"descbanco", "BB"},          {"agencia", "1234"},
          {"descagencia", "Centro"}, {"conta", "77"},              {"correntista", "Academia Forma"},
          {"limitec", contas::valorDe("1,00")}, {"limitet", contas::valorDe("1,00")},
          {"saldoinicial", contas::valorDe("1,00")}, {"saldoatual", contas::valorDe(valor)},
          {"saldocinicial", contas::valorDe("1,00")}, {"saldocatual", contas::valorDe(valor)},
          {"totalcredito", contas::valorDe(valor)}, {"totaldebito", contas::valorDe(debito)},
          {"balancofinal", true}};
    QVERIFY(t.db().table("ContaCorrente").insert(r).ok());
    auto f = abreForm(t, nomeForm(segunda));
    QVERIFY(f);
    QStringList nomes{"LblSaldoAtual", "LblSaldoCAtual"};
    if (segunda)
        nomes << "LblTotalCredito" << "LblTotalDebito";
    // The fonts are noted before the account is shown, while the labels are still empty. The form
    // may change a label's font to make a long amount fit, and this is the state to compare with.
    QMap<QString, QFont> fontes;
    for (const QString &n : nomes)
        fontes[n] = rotulo(f.get(), qPrintable(n))->font();
    chave(f.get(), "77");
    for (const QString &n : nomes) {
        QLabel *l = rotulo(f.get(), qPrintable(n));
        QCOMPARE(l->text(), n == "LblTotalDebito" ? "-" + debito : valor);
        QVERIFY2(rotuloInteiro(l), qPrintable(n + ": " + l->text()));
        // A large amount may change the font but not its family. For 1.234,56 the whole font must
        // be untouched, so the fitting leaves ordinary amounts alone.
        QCOMPARE(l->font().family(), fontes[n].family());
        if (valor == "1.234,56")
            QCOMPARE(l->font(), fontes[n]);
    }
}

void TstFrmContaCorrente::corteNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// An account whose save was cut at its COMMIT is stored once, and the next account
// is never lost: the screen held, naming it (number, bank, agency and holder), until
// the server tells; stored, the form empties itself as after any save, and the next
// account is stored as any other.
void TstFrmContaCorrente::corteNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    // The test is about a COMMIT whose answer gets lost on the way from a server. SQLite runs
    // inside the program and has no such answer to lose.
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    // The bank and agency are stored before the context goes behind the relay, and the form opens
    // after it, so its save is what can be cut. direta is a separate connection for reading what
    // was really stored.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    // Both boxes are selected before typing because they may still hold the first account's values
    // when the second one is typed over it.
    const auto correntista = [&](const QString &nome) {
        QLineEdit *box = caixa(f.get(), "TxtCorrentista");
        foca(box);
        box->selectAll();
        digita(box, nome);
        QLineEdit *saldo = caixa(f.get(), "TxtSaldoCInicial");
        foca(saldo);
        saldo->selectAll();
        digita(saldo, "1");
    };
    CasoDoCorte c;
    c.digitaA = [&] {
        chave(f.get(), "55");
        correntista("Ana Souza");
    };
    // Over 55 as tried, only the number; otherwise the form emptied itself after
    // storing 55 (or Limpa did), and the whole key is typed.
    c.digitaB = [&] {
        QLineEdit *conta = caixa(f.get(), "TxtConta");
        // The step reads sobreA when it runs, through the reference to c, not when the lambda is
        // made. Each branch first checks that the screen is in the state it expects, so a form
        // that wrongly kept or dropped the first account fails here.
        if (c.sobreA) {
            QCOMPARE(conta->text(), QString("55"));
            foca(conta);
            conta->selectAll();
            digita(conta, "66");
            enter(conta);
        } else {
            QCOMPARE(conta->text(), QString());
            QCOMPARE(caixa(f.get(), "TxtCorrentista")->text(), QString());
            chave(f.get(), "66");
        }
        correntista("Bia Lima");
    };
    c.grava = [&] { clica(f->CmdGravar); };
    c.limpa = [&] { clica(f->CmdLimpar); };
    c.linhas = [&] {
        // Reads through the direct connection, so a held or broken connection of the form does not
        // affect the answer. Sorting makes the list comparable with the expected ones whatever
        // order the rows were stored in.
        QStringList out;
        for (const Row &r : direta->table("ContaCorrente").rows("ContaCorrente3").value)
            out << r.text("conta") + ' ' + r.text("correntista");
        out.sort();
        return out;
    };
    c.naTela = [&] {
        return caixa(f.get(), "TxtConta")->text() == "55" && caixa(f.get(), "TxtCorrentista")->text() == "Ana Souza";
    };
    c.nomeA = "conta 55, 001, 1234, Ana Souza";
    // The three possible outcomes in the format that linhas builds, number, blank and holder: the
    // first account alone, the second alone, or both. A double store would show as a repeated line
    // and match none of them.
    c.soA = {"55 Ana Souza"};
    c.soB = {"66 Bia Lima"};
    c.ambos = {"55 Ana Souza", "66 Bia Lima"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(caixa(f.get(), "TxtCorrentista")->text(), QString());
}

void TstFrmContaCorrente::corteNaAlteracaoEExclusao_data()
{
    linhasDaAlteracaoEExclusao();
}

// An alteration or a deletion of an account cut at its COMMIT is done once, and the
// next account's is never lost: the screen held, naming it (number, bank, agency and
// holder), with the account on it, until the server tells; done, the form empties
// itself as after any; not done, the form's failure says so.
void TstFrmContaCorrente::corteNaAlteracaoEExclusao()
{
    QFETCH(bool, exclui);
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    dados(t);
    // Both accounts exist from the start, since only stored ones can be altered or deleted. They
    // carry the same holder, "Academia Forma", which is how an untouched account is recognised
    // later.
    contaGuardada(t, "55");
    contaGuardada(t, "66");
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = abreForm(t, "FrmContaCorrente");
    QVERIFY(f);
    const auto correntista = [&](const QString &nome) {
        // A deletion needs only the key; nothing is typed over the holder.
        if (exclui)
            return;
        QLineEdit *box = caixa(f.get(), "TxtCorrentista");
        foca(box);
        box->selectAll();
        digita(box, nome);
    };
    CasoDoCorte c;
    c.digitaA = [&] {
        chave(f.get(), "55");
        correntista("Ana Souza");
    };
    // Over 55 not done, the account box alone; otherwise on the form emptied after
    // the operation, the whole key.
    c.digitaB = [&] {
        // When the next account is meant to go over the first, the first must still be on screen
        // exactly when sobreA says so.
        if (Depois(depois) == Depois::OutroPorCima)
            QCOMPARE(c.naTela(), c.sobreA);
        if (c.sobreA) {
            // A click empties the locked account box; another account typed in it.
            QLineEdit *conta = caixa(f.get(), "TxtConta");
            clicaNaCaixa(conta);
            QCOMPARE(conta->text(), QString());
            digita(conta, "66");
            enter(conta);
            QCOMPARE(botoes(f.get()), QString("0111"));
        } else {
            QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString());
            chave(f.get(), "66");
        }
        correntista("Bia Lima");
    };
    c.grava = [&] {
        QAbstractButton *botao = exclui ? f->CmdExcluir : f->CmdAlterar;
        // The deletion asks first, so its Yes goes to the front of the queue, ahead of answers
        // already waiting there. A disabled button asks nothing, and a Yes added for it would be
        // taken by the next box instead.
        if (exclui && botao->isEnabled())
            t.msgs->answers.prepend(Resp::Yes); // the deletion's question
        clica(botao);
    };
    c.limpa = [&] { clica(f->CmdLimpar); };
    // The accounts the operation shows done on: deleted, or holding the new holder.
    c.linhas = [&] {
        // Turns the table into the list of accounts already dealt with. For a deletion that is a
        // number missing from the map, whose holder then reads empty and gives "55 " with the
        // trailing blank; for an alteration it is a holder other than "Academia Forma", giving "55
        // Ana Souza".
        QMap<QString, QString> guardadas;
        for (const Row &r : direta->table("ContaCorrente").rows("ContaCorrente3").value)
            guardadas[r.text("conta")] = r.text("correntista");
        QStringList out;
        for (const QString &n : {QString("55"), QString("66")})
            if (exclui ? !guardadas.contains(n) : guardadas.value(n) != "Academia Forma")
                out << n + ' ' + guardadas.value(n);
        return out;
    };
    // The held screen names the holder that the boxes show: the stored one for a deletion, where
    // nothing was typed, and the new one for an alteration.
    c.nomeA = exclui ? "conta 55, 001, 1234, Academia Forma" : "conta 55, 001, 1234, Ana Souza";
    c.soA = {exclui ? "55 " : "55 Ana Souza"};
    c.soB = {exclui ? "66 " : "66 Bia Lima"};
    c.ambos = c.soA + c.soB;
    c.tipo = exclui ? TipoGravacao::Exclusao : TipoGravacao::Alteracao;
    // The first account counts as still on screen only with its buttons at "0111" as well, so that
    // the operation could be pressed again.
    c.naTela = [&] {
        return caixa(f.get(), "TxtConta")->text() == "55"
            && caixa(f.get(), "TxtCorrentista")->text() == (exclui ? "Academia Forma" : "Ana Souza")
            && botoes(f.get()) == "0111";
    };
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
    if (QTest::currentTestFailed())
        return;
    // Done (or found done): the screen as after it.
    QCOMPARE(caixa(f.get(), "TxtConta")->text(), QString());
    // The clear button is left out of the comparison because it depends on the way the form was
    // emptied: after a deletion it ends on, after an alteration off.
    QCOMPARE(botoes(f.get()).left(3), QString("000"));
}

// Supplies main() with the application object that the widgets need. The class is declared in a
// .cpp, so its generated moc code has to be included after it, or the Q_OBJECT parts would not
// link.
QTEST_MAIN(TstFrmContaCorrente)
#include "tst_frmcontacorrente.moc"
