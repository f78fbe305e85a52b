// The payment authoriser register's own behaviour: its job title, sought, looked up
// or registered on the spot, and the copy of its description kept with the record.
// What it shares with the other registers of a key and a description is in
// tst_cadastrosimples.
#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "registers/pessoal/PessoalRegras.h"
#include "ui/patterns/RegisterFormA.h"

using namespace kelmo;
using namespace kelmo::test;

namespace {
void poe(TestContext &t, const QString &codigo, const QString &nome, const QString &codcargo = "001",
         const QString &desccargo = "Gerente")
{
    QVERIFY(t.db()
                .table("Autorizacao")
                .insert(Row{{"codigo", codigo}, {"nome", nome}, {"codcargo", codcargo}, {"desccargo", desccargo}})
                .ok());
}

void poeCargo(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Cargo").insert(Row{{"Codigo", codigo}, {"Descricao", descricao}}).ok());
}

// codigo|nome|codcargo|desccargo of a stored authoriser.
QString registro(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Autorizacao").seek("Autorizacao1", {codigo});
    if (!r.value)
        return QStringLiteral("<nenhum>");
    return QStringList{r.value->text("codigo"), r.value->text("nome"), r.value->text("codcargo"),
                       r.value->text("desccargo")}
        .join(u'|');
}

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterFormA>(t, "FrmAutorizadores"))
    {
        if (form) {
            codigo = caixa(form.get(), "TxtCodigo");
            nome = caixa(form.get(), "TxtNome");
            cargo = caixa(form.get(), "TxtCodCargo");
            descCargo = rotulo(form.get(), "LblDescricao");
        }
    }
    std::unique_ptr<RegisterFormA> form;
    QLineEdit *codigo = nullptr, *nome = nullptr, *cargo = nullptr;
    QLabel *descCargo = nullptr;
};

const QString kPerguntaCargo = "Atenção!!! Este cargo não está cadastro. Deseja cadastrar?";
} // namespace

class TstAutorizador : public QObject {
    Q_OBJECT
private slots:
    void campoDoCargo();
    void gravaComCargo();
    void cargoNaoCadastrado();
    void pesquisaDeCargo();
    void cargoSoComCodigoENome();
    void mostraACopiaGuardada();
    void alteraCargoSemEnter();
};

void TstAutorizador::campoDoCargo()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QWidget *f = tela.form.get();
    QCOMPARE(tela.cargo->maxLength(), 3);
    QCOMPARE(rotulo(f, "Label1")->text(), QString("Cargo...:"));
    QVERIFY(botao(f, "CmdPesquisa1"));
    QCOMPARE(tela.nome->nextInFocusChain(), static_cast<QWidget *>(tela.cargo));
    QTest::mouseMove(botao(f, "CmdPesquisa1"));
    QCOMPARE(tela.form->mensagem()->text(), QString("Abre uma janela de consulta de cargos cadastrados."));
}

void TstAutorizador::gravaComCargo()
{
    TestContext t;
    poe(t, "001", "Ana");
    poe(t, "005", "Bruno");
    poeCargo(t, "002", "Tesoureiro");
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.codigo->text(), QString("006"));
    // A free code typed: new mode; the save still takes the next code.
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "3");
    enter(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("003"));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    QVERIFY(tela.nome->hasFocus());
    digita(tela.nome, "carla dias");
    enter(tela.nome);
    QVERIFY(tela.cargo->hasFocus());
    QTest::keyClicks(tela.cargo, "2");
    enter(tela.cargo);
    QCOMPARE(tela.cargo->text(), QString("002"));
    QCOMPARE(tela.descCargo->text(), QString("Tesoureiro"));
    QVERIFY(tela.form->CmdGravar->hasFocus());
    clica(tela.form->CmdGravar);
    QCOMPARE(registro(t, "006"), QString("006|Carla Dias|002|Tesoureiro"));
    QCOMPARE(registro(t, "003"), QString("<nenhum>"));
    QCOMPARE(t.ctx.st.CodAutorizador, QString("006"));
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("007"));
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(tela.cargo->text(), QString());
    QCOMPARE(tela.descCargo->text(), QString());
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstAutorizador::cargoNaoCadastrado()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    enter(tela.codigo);
    digita(tela.nome, "Ana");
    enter(tela.nome);

    // No: the box and the label emptied, nothing opened.
    QTest::keyClicks(tela.cargo, "7");
    t.msgs->answer(Resp::No);
    enter(tela.cargo);
    QCOMPARE(t.msgs->lastText(), kPerguntaCargo);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(tela.cargo->text(), QString());
    QVERIFY(tela.cargo->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());

    // Yes: the job-title register opens and its new code comes back.
    QString antes = "x";
    t.nav->onOpen["FrmCargo"] = [&] {
        antes = t.ctx.st.CodCargo;
        poeCargo(t, "004", "Caixa");
        t.ctx.st.CodCargo = "004";
        return 1;
    };
    t.ctx.st.CodCargo = "999";
    QTest::keyClicks(tela.cargo, "7");
    t.msgs->answer(Resp::Yes);
    enter(tela.cargo);
    QCOMPARE(t.nav->opened, QStringList{"FrmCargo"});
    QCOMPARE(antes, QString());
    QCOMPARE(tela.cargo->text(), QString("004"));
    QCOMPARE(tela.descCargo->text(), QString("Caixa"));
    QVERIFY(tela.form->CmdGravar->hasFocus());

    // Yes, and the register hands nothing back: the box stays empty, focused.
    t.nav->onOpen["FrmCargo"] = [&] { return 0; };
    tela.cargo->setFocus();
    tela.cargo->selectAll();
    QTest::keyClicks(tela.cargo, "8");
    t.msgs->answer(Resp::Yes);
    enter(tela.cargo);
    QCOMPARE(tela.cargo->text(), QString());
    QCOMPARE(tela.descCargo->text(), QString());
    QVERIFY(tela.cargo->hasFocus());
}

void TstAutorizador::pesquisaDeCargo()
{
    TestContext t;
    poeCargo(t, "003", "Diretor");
    Tela tela(t);
    QVERIFY(tela.form);
    t.nav->onOpen["PesquisaCargo"] = [&] {
        t.ctx.st.CodCargo = "003";
        return 1;
    };
    enter(tela.codigo);
    digita(tela.nome, "Ana");
    enter(tela.nome);
    enter(tela.cargo); // Enter in the empty box opens the lookup
    QCOMPARE(t.nav->opened, QStringList{"PesquisaCargo"});
    QCOMPARE(tela.cargo->text(), QString("003"));
    QCOMPARE(tela.descCargo->text(), QString("Diretor"));
    QVERIFY(tela.form->CmdGravar->hasFocus());
    // The lookup button; nothing chosen: the box empty and focused.
    t.nav->onOpen["PesquisaCargo"] = [] { return 0; };
    clica(botao(tela.form.get(), "CmdPesquisa1"));
    QCOMPARE(t.nav->opened.size(), 2);
    QCOMPARE(tela.cargo->text(), QString());
    QCOMPARE(tela.descCargo->text(), QString());
    QVERIFY(tela.cargo->hasFocus());
}

void TstAutorizador::cargoSoComCodigoENome()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    // With no name, the job-title box sends the focus to the name; the proposed
    // code is taken as a new authoriser.
    foca(tela.cargo);
    QVERIFY(tela.nome->hasFocus());
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    clica(botao(tela.form.get(), "CmdPesquisa1"));
    QVERIFY(tela.nome->hasFocus());
    QVERIFY(t.nav->opened.isEmpty());
    // With no code, to the code box (which proposes the next code again).
    tela.codigo->clear();
    tela.nome->setText("Ana");
    clica(botao(tela.form.get(), "CmdPesquisa1"));
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("001"));
    QVERIFY(t.nav->opened.isEmpty());
}

void TstAutorizador::mostraACopiaGuardada()
{
    TestContext t;
    poe(t, "007", "Ana", "002", "Caixa Antigo");
    poeCargo(t, "002", "Caixa Novo");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "7");
    enter(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("007"));
    QCOMPARE(tela.nome->text(), QString("Ana"));
    QCOMPARE(tela.cargo->text(), QString("002"));
    QCOMPARE(tela.descCargo->text(), QString("Caixa Antigo"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    // Above the proposal on leaving: the proposal comes back.
    foca(tela.codigo);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "50");
    foca(tela.nome);
    QCOMPARE(tela.codigo->text(), QString("008"));
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
}

void TstAutorizador::alteraCargoSemEnter()
{
    TestContext t;
    poe(t, "001", "Ana", "002", "Caixa");
    poe(t, "002", "Bruno");
    poeCargo(t, "002", "Caixa Geral");
    Tela tela(t);
    QVERIFY(tela.form);
    // A new name and a job-title code typed without Enter: the code is sought as
    // Enter does, and stored with the job title's description.
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "1");
    enter(tela.codigo);
    tela.nome->selectAll();
    digita(tela.nome, "ana maria");
    foca(tela.cargo);
    tela.cargo->selectAll();
    QTest::keyClicks(tela.cargo, "2");
    clica(tela.form->CmdAlterar);
    QCOMPARE(registro(t, "001"), QString("001|Ana Maria|002|Caixa Geral"));
    QCOMPARE(t.ctx.st.CodAutorizador, QString("001"));
    QCOMPARE(tela.codigo->text(), QString("003"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

QTEST_MAIN(TstAutorizador)
#include "tst_autorizador.moc"
