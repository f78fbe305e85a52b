// The chart-of-accounts register and its lookup on the screen: the proposed code,
// a save with its hand-back, the parent box copying the parent's type, a refused
// parent, the subtree delete with its second question, the lookup's two orders.
#include "support/CorteEOutroRegistro.h"
#include "support/FormDriver.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "ui/patterns/LookupDialog.h"
#include <QListWidget>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::test;

// Drives the account register form and its lookup by keyboard and mouse against a test database.
// Each test builds its own TestContext, opens the window by name, and then reads the outcome from
// the widgets, the tables, the messages shown and t.ctx.st.CodPlanoConta, the shared field through
// which a chosen or saved code passes between windows. A typed code is treated only when the focus
// leaves its box, so the tests move the focus before they check. The two tests of a cut COMMIT run
// on PostgreSQL alone and hand their steps, as closures, to the shared driver corteEOutroRegistro.
class TstPlanoConta : public QObject {
    Q_OBJECT
private slots:
    void gravaArvoreEExclui();
    void pesquisaNasDuasOrdens();
    void botaoPaiMantemTipo_data();
    void botaoPaiMantemTipo();
    void codigoAcimaDaProposta_data();
    void codigoAcimaDaProposta();
    void dicas_data();
    void dicas();
    void fechamento_data();
    void fechamento();
    void corteNoCommit_data();
    void corteNoCommit();
    void corteNaExclusao_data();
    void corteNaExclusao();
};

namespace {

// Accounts 0001 "Receitas" (C) and 0003 "Despesas" (D): the proposal is 0004 and 0002 is free.
void contas(TestContext &t)
{
    // The arguments are code, description, parent and type; true saves as new and the last, empty
    // here, is the previous parent. A failed QVERIFY leaves only this helper, so the calling test
    // goes on with fewer accounts.
    QVERIFY(contabil::gravaConta(t.db(), {"0001", "Receitas", "", "C"}, true, {}).resultado.feito());
    QVERIFY(contabil::gravaConta(t.db(), {"0003", "Despesas", "", "D"}, true, {}).resultado.feito());
}

} // namespace

void TstPlanoConta::botaoPaiMantemTipo_data()
{
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("escolhido"); // what the lookup hands back
    // The type button checked before the parent is chosen. The same one must be checked
    // afterwards, whatever the parent's type.
    QTest::addColumn<bool>("debitoAntes");
    QTest::addColumn<QString>("pai");
    // The focus goes to the checked type button after a valid parent, back to TxtPai when none
    // came, and to TxtDescricao when the description is missing.
    QTest::addColumn<QString>("foco");
    // Also tells whether the shared code was emptied: without an opening it keeps what it had.
    QTest::addColumn<bool>("abriu");
    // The parent's type is not copied on this path.
    QTest::newRow("debit parent, credit kept") << "Aluguel" << "0003" << false << "0003" << "OptCredito" << true;
    QTest::newRow("credit parent, debit kept") << "Aluguel" << "0001" << true << "0001" << "OptDebito" << true;
    QTest::newRow("nothing chosen") << "Aluguel" << "" << true << "" << "TxtPai" << true;
    // contas stores 0001 and 0003 only, so 0009 comes back without a record and ends like no
    // choice at all.
    QTest::newRow("code not stored") << "Aluguel" << "0009" << false << "" << "TxtPai" << true;
    // The empty description stops the button before the lookup opens, so the 0003 of this row is
    // never handed back.
    QTest::newRow("empty description") << "" << "0003" << false << "" << "TxtDescricao" << false;
}

// Presses the button beside the parent box and plays the lookup through the onOpen hook. Typing a
// parent does copy its type, as gravaArvoreEExclui shows, so the two ways into the same box must
// be kept apart when either is changed.
void TstPlanoConta::botaoPaiMantemTipo()
{
    QFETCH(QString, descricao);
    QFETCH(QString, escolhido);
    QFETCH(bool, debitoAntes);
    QFETCH(QString, pai);
    QFETCH(QString, foco);
    QFETCH(bool, abriu);
    TestContext t;
    contas(t);
    auto f = abreForm<RegisterForm>(t, "FrmPlanoConta");
    QVERIFY(f);
    auto *debito = f->findChild<QRadioButton *>("OptDebito");
    auto *credito = f->findChild<QRadioButton *>("OptCredito");
    digita(caixa(f.get(), "TxtDescricao"), descricao);
    (debitoAntes ? debito : credito)->setChecked(true);
    t.ctx.st.CodPlanoConta = "0001"; // emptied before the lookup opens
    // Turns true only if the hook ran and found the shared code empty. A leftover 0001 seen by the
    // hook would keep it false and fail the row.
    bool vazioAoAbrir = false;
    t.nav->onOpen["PesquisaPlanoConta"] = [&] {
        vazioAoAbrir = t.ctx.st.CodPlanoConta.isEmpty();
        // Stands for the user's choice: the code comes back through the shared field, and an empty
        // one means that nothing was picked.
        t.ctx.st.CodPlanoConta = escolhido;
        return 0;
    };
    clica(botao(f.get(), "CmdPai"));
    QCOMPARE(t.nav->opened.contains("PesquisaPlanoConta"), abriu);
    QCOMPARE(vazioAoAbrir, abriu);
    QCOMPARE(caixa(f.get(), "TxtPai")->text(), pai);
    QCOMPARE(rotulo(f.get(), "LblDescPai")->text(),
             pai == "0001" ? QString("Receitas") : pai == "0003" ? QString("Despesas") : QString());
    // In the first row the parent 0003 is debit while credit was checked; a copied type would flip
    // the button here.
    QCOMPARE(debito->isChecked(), debitoAntes);
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    // The register empties the shared code once it has used it, even for the refused 0009, so no
    // later window finds a stale choice.
    QCOMPARE(t.ctx.st.CodPlanoConta, abriu ? QString() : QString("0001"));
    QVERIFY(t.msgs->shown.isEmpty());
}

// Codes are filled with zeros to four digits, then compared with the proposal 0004. So 9 becomes
// 0009, lies above it and gives way to 0004, while 2 becomes 0002, is free below it and stays. A
// stored code loads its account.
void TstPlanoConta::codigoAcimaDaProposta_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("above the proposal") << "9" << "0004" << "";
    QTest::newRow("above, typed in full") << "0010" << "0004" << "";
    QTest::newRow("the proposal") << "4" << "0004" << "";
    QTest::newRow("free below") << "2" << "0002" << "";
    QTest::newRow("stored") << "3" << "0003" << "Despesas";
    QTest::newRow("empty") << "" << "0004" << "";
}

void TstPlanoConta::codigoAcimaDaProposta()
{
    QFETCH(QString, digitado);
    QFETCH(QString, codigo);
    QFETCH(QString, descricao);
    TestContext t;
    contas(t);
    auto f = abreForm<RegisterForm>(t, "FrmPlanoConta");
    QVERIFY(f);
    QLineEdit *chave = caixa(f.get(), "TxtCodigo");
    QCOMPARE(chave->text(), QString("0004"));
    // The box is emptied by key first, since in the "empty" row keyClicks sends nothing and the
    // proposal would otherwise remain.
    chave->selectAll();
    QTest::keyClick(chave, Qt::Key_Delete);
    QTest::keyClicks(chave, digitado);
    // Leaving the box is what completes the code, replaces it or loads its account.
    foca(caixa(f.get(), "TxtDescricao"));
    QCOMPARE(chave->text(), codigo);
    // An empty description proves that no account was loaded; Despesas proves that 3 found 0003.
    QCOMPARE(caixa(f.get(), "TxtDescricao")->text(), descricao);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstPlanoConta::dicas_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("dica"); // empty: no hint, the line keeps what it had
    QTest::newRow("form") << "FrmPlanoConta" << "Tela de Plano de Contas.";
    QTest::newRow("TxtCodigo") << "TxtCodigo" << "Digite aqui o código da conta.";
    QTest::newRow("TxtDescricao") << "TxtDescricao" << "Digite aqui a descrição da conta.";
    QTest::newRow("TxtPai") << "TxtPai" << "Digite aqui o código da conta pai.";
    QTest::newRow("CmdCodigo") << "CmdCodigo" << "Abre uma janela de consulta de contas cadastradas.";
    QTest::newRow("CmdGravar") << "CmdGravar" << "Grava o registro contido nos campos.";
    QTest::newRow("CmdAlterar") << "CmdAlterar" << "Grava a alteração feita no registro.";
    QTest::newRow("CmdExcluir") << "CmdExcluir" << "Exclui o registro contido nos campos.";
    QTest::newRow("CmdLimpar") << "CmdLimpar" << "Limpa os campos da tela.";
    QTest::newRow("CmdFechar") << "CmdFechar" << "Fecha a janela atual.";
    QTest::newRow("CmdPai") << "CmdPai" << "";
    QTest::newRow("OptCredito") << "OptCredito" << "";
    QTest::newRow("OptDebito") << "OptDebito" << "";
}

void TstPlanoConta::dicas()
{
    QFETCH(QString, controle);
    QFETCH(QString, dica);
    TestContext t;
    auto f = abreForm<RegisterForm>(t, "FrmPlanoConta");
    QVERIFY(f);
    // findChild searches only below the form, so the form's own row has to be matched by its name.
    QWidget *w = controle == f->objectName() ? f.get() : f->findChild<QWidget *>(controle);
    QVERIFY(w);
    w->setEnabled(true); // Altera and Exclui are off until a record shows
    // A marker text: a control without a hint must leave it standing, which an empty line could
    // not show.
    f->mensagem()->setText("antes");
    // The form is entered close to its corner, where the pointer is meant to meet the form itself
    // and not a control lying on it.
    QTest::mouseMove(w, w == f.get() ? QPoint(2, 2) : w->rect().center());
    QCoreApplication::processEvents();
    QCOMPARE(f->mensagem()->text(), dica.isEmpty() ? QString("antes") : dica);
}

// Esc and the mouse close the window. The close button pressed by key does not: the window stays
// and the message line says how to leave.
void TstPlanoConta::fechamento_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("Esc") << "esc" << true << "";
    QTest::newRow("mouse on Fecha") << "mouse" << true << "";
    QTest::newRow("keyboard on Fecha") << "teclado" << false << "Por favor clique com o mouse ou Pressione <Esc>.";
}

void TstPlanoConta::fechamento()
{
    QFETCH(QString, como);
    QFETCH(bool, fecha);
    QFETCH(QString, mensagem);
    TestContext t;
    auto f = abreForm<RegisterForm>(t, "FrmPlanoConta");
    QVERIFY(f);
    // Starts the line empty, so that the text found at the end comes from the closing attempt and
    // not from the opening.
    f->mensagem()->clear();
    if (como == "esc") {
        QTest::keyClick(caixa(f.get(), "TxtCodigo"), Qt::Key_Escape);
    } else if (como == "mouse") {
        QTest::mouseClick(f->CmdFechar, Qt::LeftButton);
    } else {
        // Space presses a button only while it holds the focus.
        foca(f->CmdFechar);
        QTest::keyClick(f->CmdFechar, Qt::Key_Space);
    }
    QCoreApplication::processEvents();
    QCOMPARE(f->isVisible(), !fecha);
    QCOMPARE(f->mensagem()->text(), mensagem);
    QVERIFY(t.msgs->shown.isEmpty());
}

// One continuous story in which each step needs the accounts left by the one before: 0001 is
// saved, 0002 is saved under it, a loop is refused, and the deletion of 0001 takes both.
void TstPlanoConta::gravaArvoreEExclui()
{
    TestContext t;
    auto f = abreForm<RegisterForm>(t, "FrmPlanoConta");
    QVERIFY(f);
    QLineEdit *codigo = caixa(f.get(), "TxtCodigo"), *descricao = caixa(f.get(), "TxtDescricao"),
              *pai = caixa(f.get(), "TxtPai");
    auto *debito = f->findChild<QRadioButton *>("OptDebito");
    auto *credito = f->findChild<QRadioButton *>("OptCredito");
    // An empty table proposes 0001.
    QCOMPARE(codigo->text(), QString("0001"));
    digita(descricao, "despesas");
    debito->setChecked(true);
    clica(f->CmdGravar);
    // The save hands its code back in the shared field, while the form already shows the proposal
    // for the next account.
    QCOMPARE(t.ctx.st.CodPlanoConta, QString("0001"));
    QCOMPARE(codigo->text(), QString("0002"));
    QVERIFY(t.msgs->shown.isEmpty());

    // The parent box copies the parent's type.
    digita(descricao, "aluguel");
    foca(pai);
    // A single digit is enough: leaving the box turns 1 into 0001, then brings the parent's type
    // and description.
    QTest::keyClicks(pai, "1");
    foca(descricao);
    QCOMPARE(pai->text(), QString("0001"));
    QVERIFY(debito->isChecked());
    // Typed as "despesas" above, the description is stored and shown with a capital.
    QCOMPARE(rotulo(f.get(), "LblDescPai")->text(), QString("Despesas"));
    clica(f->CmdGravar);
    QCOMPARE(t.ctx.st.CodPlanoConta, QString("0002"));
    auto c = contabil::buscaConta(t.db(), "0002");
    // The parent's number 1 followed by the place among its children, the first, gives 1.1; the
    // depth is the parent's 1 plus one.
    QCOMPARE(c.value->text("Contabil"), QString("1.1"));
    QCOMPARE(c.value->text("Tipo"), QString("D"));
    QCOMPARE(c.value->value("Nivel").toInt(), 2);

    // The account under its own child: refused, nothing changes.
    foca(codigo);
    codigo->selectAll();
    QTest::keyClicks(codigo, "1");
    foca(descricao);
    // The state of the buttons while a stored account is on the screen; corteNaExclusao relies on
    // the same text.
    QCOMPARE(botoes(f.get()), QString("0111"));
    // Set directly, without leaving the box, so the loop is met by the save itself. 0002 is the
    // child of 0001 and cannot become its parent.
    pai->setText("0002");
    t.msgs->answer(Resp::Ok);
    clica(f->CmdAlterar);
    QCOMPARE(t.msgs->lastStyle(), 16);
    // The parent is read back from the table: the refusal came before anything was written.
    QCOMPARE(contabil::buscaConta(t.db(), "0001").value->text("Pai"), QString());
    Q_UNUSED(credito);

    // Deleting the parent: the second question, then the subtree goes.
    clica(f->CmdLimpar);
    foca(codigo);
    codigo->selectAll();
    QTest::keyClicks(codigo, "1");
    foca(descricao);
    // One answer for the deletion's own question and one for the question about the children, in
    // that order.
    respostas(t, {Resp::Yes, Resp::Yes});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastStyle(), 308);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta conta possui filhos que também serão excluídos. Deseja "
                                         "excluir mesmo assim?"));
    // Only 0001 was on the screen; the count is zero because its child 0002 went with it.
    QCOMPARE(t.db().table("PlanoConta").count().value, 0);
}

void TstPlanoConta::pesquisaNasDuasOrdens()
{
    TestContext t;
    // Parents come before their children, since gravaConta refuses a parent that is not stored.
    for (const auto &[c, d, p] : {std::tuple{"0001", "Receitas", ""}, {"0002", "Despesas", ""}, {"0003", "Aluguel", "0002"}})
        QVERIFY(contabil::gravaConta(t.db(), {c, d, p, "C"}, true, {}).resultado.feito());
    auto d = abreForm<LookupDialog>(t, "PesquisaPlanoConta");
    QVERIFY(d);
    ListaLinhas *l = d->lista()->lista();
    // Takes the description column, the first 60 characters, and trims it, so the two orders can
    // be compared without the indent of the tree.
    auto linhas = [&] {
        QStringList s;
        for (int i = 0; i < l->count(); ++i)
            s << l->linha(i).left(60).trimmed();
        return s;
    };
    QCOMPARE(linhas(), (QStringList{"Aluguel", "Despesas", "Receitas"}));
    // Switches to the tree: Aluguel follows its parent Despesas, and the top accounts stay in
    // alphabetical order.
    d->findChild<QRadioButton *>("OptCO")->click();
    QCOMPARE(linhas(), (QStringList{"Despesas", "Aluguel", "Receitas"}));
    // 60 characters of description, 3 of separator and 4 of code.
    QCOMPARE(l->linha(1).size(), 67);
    // A selection alone hands nothing back; Enter does, and closes.
    d->lista()->setCurrentIndex(1);
    QCOMPARE(t.ctx.st.CodPlanoConta, QString());
    enter(d->lista()->edicao());
    QCOMPARE(t.ctx.st.CodPlanoConta, QString("0003"));
    QVERIFY(!d->isVisible());
}

void TstPlanoConta::corteNoCommit_data()
{
    linhasDoCorteEOutroRegistro();
}

// A chart account whose save was cut at its COMMIT is stored once, and the next
// account is never lost: the earlier one is named (code and description) as stored
// or not, then the one on screen is stored.
void TstPlanoConta::corteNoCommit()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    // Puts the context's connection behind the relay and fills direta, which reads the tables
    // apart from it. This has to come before the form opens, so that the form's saves pass through
    // the relay.
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = abreForm<RegisterForm>(t, "FrmPlanoConta");
    QVERIFY(f);
    QLineEdit *codigo = caixa(f.get(), "TxtCodigo"), *descricao = caixa(f.get(), "TxtDescricao");
    const bool porCima = Depois(depois) == Depois::OutroPorCima;
    // The closures hold this function's variables by reference, so the driver must run them before
    // it returns, as it does below.
    CasoDoCorte c;
    c.digitaA = [&] {
        digita(descricao, "receitas");
        f->findChild<QRadioButton *>("OptCredito")->setChecked(true);
    };
    c.digitaB = [&] {
        if (porCima) {
            // Another code typed over the first account's.
            foca(codigo);
            codigo->selectAll();
            QTest::keyClicks(codigo, "2");
            foca(descricao);
        }
        // Selected first, so that typing replaces the first account's description when the form
        // was not cleared.
        descricao->selectAll();
        digita(descricao, "despesas");
        f->findChild<QRadioButton *>("OptDebito")->setChecked(true);
    };
    c.grava = [&] { clica(f->CmdGravar); };
    c.limpa = [&] { clica(f->CmdLimpar); };
    // Reads through the direct connection and sorts, so the lists below can be compared whatever
    // order the rows come in.
    c.linhas = [&] {
        QStringList out;
        for (const Row &r : direta->table("PlanoConta").rows("PlanoConta1").value)
            out << r.text("Codigo") + ' ' + r.text("Descricao") + ' ' + r.text("Tipo");
        out.sort();
        return out;
    };
    c.nomeA = "conta 0001, Receitas";
    c.soA = {"0001 Receitas C"};
    // A code above the next free one gives way to it: B takes 0001 when A is not stored.
    c.soB = {"0001 Despesas D"};
    // With the first account stored the next free code is 0002, so the second one keeps it.
    c.ambos = {"0001 Receitas C", "0002 Despesas D"};
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
}

void TstPlanoConta::corteNaExclusao_data()
{
    linhasDoCorteEOutroRegistro();
}

// An account's deletion cut at its COMMIT keeps the account on the screen and is
// done once; the next deletion is never lost: the earlier one is named (code and
// description) as done or not, then the account on screen is deleted; deleted
// again, found done, it goes on as deleted.
void TstPlanoConta::corteNaExclusao()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    // Stored before the relay comes in, so that the cut can only meet the deletion.
    contas(t);
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    auto f = abreForm<RegisterForm>(t, "FrmPlanoConta");
    QVERIFY(f);
    QLineEdit *codigo = caixa(f.get(), "TxtCodigo"), *descricao = caixa(f.get(), "TxtDescricao");
    // Loads a stored account as a user does: its code typed over the old one, then the box left.
    const auto mostra = [&](const char *n) {
        foca(codigo);
        codigo->selectAll();
        QTest::keyClicks(codigo, n);
        foca(descricao);
    };
    CasoDoCorte c;
    c.digitaA = [&] { mostra("1"); };
    c.digitaB = [&] { mostra("3"); };
    c.grava = [&] {
        // Placed in front of the answers already queued, because this question is meant to take
        // the first one. The accounts have no children, so there is no second question.
        t.msgs->answers.prepend(Resp::Yes); // the deletion's question
        clica(f->CmdExcluir);
    };
    c.limpa = [&] { clica(f->CmdLimpar); };
    // The accounts no longer stored.
    c.linhas = [&] {
        QStringList out{"0001", "0003"};
        for (const Row &r : direta->table("PlanoConta").rows("PlanoConta1").value)
            out.removeAll(r.text("Codigo"));
        return out;
    };
    c.nomeA = "conta 0001, Receitas";
    c.soA = {"0001"};
    c.soB = {"0003"};
    c.ambos = {"0001", "0003"};
    c.tipo = TipoGravacao::Exclusao;
    // After the cut the account must still be shown whole, with the buttons of a stored record, so
    // that its deletion can be asked for again.
    c.naTela = [&] {
        return codigo->text() == "0001" && descricao->text() == "Receitas" && botoes(f.get()) == "0111";
    };
    corteEOutroRegistro(t, relay, feita, Depois(depois), c);
}

QTEST_MAIN(TstPlanoConta)
#include "tst_planoconta.moc"
