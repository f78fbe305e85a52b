// The payment authoriser register's own behaviour: its job title, sought, looked up
// or registered on the spot, and the copy of its description kept with the record.
// What it shares with the other registers of a key and a description is in
// tst_cadastrosimples.
#include "support/FormDriver.h"
#include <QSqlQuery>
#include "core/Mensagens.h"
#include "registers/pessoal/PessoalRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include "ui/patterns/FieldKit.h"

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
// Brings authoriser 001 (job title 001, "Gerente" as stored) onto the screen for an
// alteration, or starts a new one named Carla with job title 001 confirmed by Enter.
void prepara(TestContext &t, Tela &tela, bool altera)
{
    if (altera) {
        tela.codigo->selectAll();
        QTest::keyClicks(tela.codigo, "1");
        enter(tela.codigo);
        QCOMPARE(tela.nome->text(), QString("Ana"));
    } else {
        enter(tela.codigo);
        digita(tela.nome, "carla");
        enter(tela.nome);
        QTest::keyClicks(tela.cargo, "1");
        enter(tela.cargo);
    }
    QCOMPARE(tela.descCargo->text(), QString("Gerente"));
    t.msgs->clear();
}

// The job-title box retyped as the user does it, without Enter.
void redigitaCargo(Tela &tela, const QString &texto)
{
    foca(tela.cargo);
    tela.cargo->selectAll();
    QTest::keyClicks(tela.cargo, texto);
}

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
    // A job-title code typed without Enter is written "000" and sought at the save
    // and the alteration, so no authoriser keeps a job title that does not exist.
    void cargoSemEnterNaGravacao();
    void cargoCadastradoPelaPergunta();
    void falhaAoLerOCargo();
};

void TstAutorizador::campoDoCargo()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QWidget *f = tela.form.get();
    QCOMPARE(limiteDigitacao(tela.cargo), 3);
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

void TstAutorizador::cargoSemEnterNaGravacao()
{
    struct Caso {
        const char *nome;
        bool altera;
        QString digitado;
        int resposta; // to the question; 0: none is asked
        QString guardado, codigoDepois, rotuloDepois;
    };
    // Authoriser 001 "Ana" holds job title 001 "Gerente"; job titles 001 and 002 are
    // registered, 009 is not. A new authoriser receives code 002.
    const Caso casos[] = {
        {"gravação, cargo existente", false, "2", 0, "002|Carla|002|Tesoureiro", "", ""},
        {"gravação, já com zeros", false, "002", 0, "002|Carla|002|Tesoureiro", "", ""},
        {"gravação, o mesmo cargo", false, "1", 0, "002|Carla|001|Gerente Geral", "", ""},
        {"gravação, cargo inexistente, Não", false, "9", Resp::No, "<nenhum>", "", ""},
        {"alteração, cargo existente", true, "2", 0, "001|Ana|002|Tesoureiro", "", ""},
        {"alteração, cargo inexistente, Não", true, "9", Resp::No, "001|Ana|001|Gerente", "", ""},
    };
    for (const Caso &c : casos) {
        TestContext t;
        poe(t, "001", "Ana", "001", "Gerente");
        poeCargo(t, "001", "Gerente");
        poeCargo(t, "002", "Tesoureiro");
        Tela tela(t);
        QVERIFY(tela.form);
        prepara(t, tela, c.altera);
        if (QTest::currentTestFailed())
            return;
        // Another workstation renames job title 001 meanwhile: the description shown is stale.
        QVERIFY(t.db().exec("UPDATE Cargo SET Descricao = 'Gerente Geral' WHERE Codigo = '001'").ok());
        redigitaCargo(tela, c.digitado);
        if (c.resposta)
            t.msgs->answer(c.resposta);
        clica(c.altera ? tela.form->CmdAlterar : tela.form->CmdGravar);
        const QString quem = c.altera ? "001" : "002";
        QVERIFY2(registro(t, quem) == c.guardado, qPrintable(QString("%1: %2").arg(c.nome, registro(t, quem))));
        if (!c.resposta) {
            // Stored, and the screen emptied as after every save.
            QVERIFY2(t.msgs->shown.isEmpty(), c.nome);
            QCOMPARE(t.ctx.st.CodAutorizador, quem);
            QCOMPARE(tela.nome->text(), QString());
            continue;
        }
        // The question of the Enter key, with its beep; No empties the job title and
        // keeps the rest of the screen, with the focus in the job-title box.
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastText(), kPerguntaCargo);
        QCOMPARE(t.msgs->lastStyle(), 36);
        QCOMPARE(t.msgs->beeps, 1);
        QCOMPARE(tela.cargo->text(), c.codigoDepois);
        QCOMPARE(tela.descCargo->text(), c.rotuloDepois);
        QVERIFY2(tela.cargo->hasFocus(), c.nome);
        QCOMPARE(tela.nome->text(), c.altera ? QString("Ana") : QString("Carla"));
        QVERIFY(t.nav->opened.isEmpty());
        QCOMPARE(t.db().table("Autorizacao").count().value, 1);
    }
}

void TstAutorizador::cargoCadastradoPelaPergunta()
{
    for (bool altera : {false, true}) {
        TestContext t;
        poe(t, "001", "Ana", "001", "Gerente");
        poeCargo(t, "001", "Gerente");
        Tela tela(t);
        QVERIFY(tela.form);
        prepara(t, tela, altera);
        if (QTest::currentTestFailed())
            return;
        // Yes opens the job-title register, which stores 010 and hands it back.
        t.nav->onOpen["FrmCargo"] = [&t] {
            poeCargo(t, "010", "Instrutor Chefe");
            t.ctx.st.CodCargo = "010";
            return 0;
        };
        redigitaCargo(tela, "9");
        t.msgs->answer(Resp::Yes);
        QToolButton *botao = altera ? tela.form->CmdAlterar : tela.form->CmdGravar;
        clica(botao);
        QCOMPARE(t.msgs->lastText(), kPerguntaCargo);
        QCOMPARE(t.nav->opened, QStringList{"FrmCargo"});
        // Nothing stored yet: the job title shows, and the focus waits on the button.
        QCOMPARE(registro(t, "001"), QString("001|Ana|001|Gerente"));
        QCOMPARE(t.db().table("Autorizacao").count().value, 1);
        QCOMPARE(tela.cargo->text(), QString("010"));
        QCOMPARE(tela.descCargo->text(), QString("Instrutor Chefe"));
        QVERIFY(botao->hasFocus());
        clica(botao);
        const QString quem = altera ? "001" : "002";
        QCOMPARE(registro(t, quem), (altera ? QString("001|Ana|010|Instrutor Chefe")
                                            : QString("002|Carla|010|Instrutor Chefe")));
        QCOMPARE(t.msgs->shown.size(), 1);
    }
}

void TstAutorizador::falhaAoLerOCargo()
{
    // The job titles cannot be read at the save: the error is said, nothing stored.
    TestContext t;
    poe(t, "001", "Ana", "001", "Gerente");
    poeCargo(t, "001", "Gerente");
    Tela tela(t);
    QVERIFY(tela.form);
    prepara(t, tela, false);
    QVERIFY(QSqlQuery(t.db().handle()).exec("DROP TABLE Cargo"));
    redigitaCargo(tela, "2");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), textoErro(DbCode::TableMissing));
    QCOMPARE(t.db().table("Autorizacao").count().value, 1);
    QCOMPARE(tela.nome->text(), QString("Carla"));
}

QTEST_MAIN(TstAutorizador)
#include "tst_autorizador.moc"
