#include "FormDriver.h"
#include "core/Mensagens.h"
#include "registers/pessoal/PessoalRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include <QListWidget>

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

int quantos(TestContext &t)
{
    return t.db().table("Autorizacao").count().value;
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
    void formaECampos();
    void gravaComCargo();
    void cargoNaoCadastrado();
    void pesquisaDeCargo();
    void cargoSoComCodigoENome();
    void mensagensDeCamposVazios();
    void mostraACopiaGuardada();
    void nomeComEnter();
    void altera();
    void gravaRecusaNomeRepetido();
    void pesquisaDeixaOCodigo();
    void exclui();
    void listaDaPesquisa();
};

void TstAutorizador::formaECampos()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QWidget *f = tela.form.get();
    QCOMPARE(f->windowTitle(), QString("Cadastro de Autorizadores"));
    QCOMPARE(tela.codigo->maxLength(), 3);
    QCOMPARE(tela.nome->maxLength(), 30);
    QCOMPARE(tela.cargo->maxLength(), 3);
    QCOMPARE(rotulo(f, "LblUf")->text(), QString("Código..:"));
    QCOMPARE(rotulo(f, "label2")->text(), QString("Nome....:"));
    QCOMPARE(rotulo(f, "Label1")->text(), QString("Cargo...:"));
    QVERIFY(botao(f, "CmdPesquisa1"));
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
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

void TstAutorizador::mensagensDeCamposVazios()
{
    struct Caso {
        bool grava;
        QString codigo, nome, cargo, texto;
        const char *foco;
    };
    const QString cod = "O campo do código do autorizador não deve ficar vazio.";
    const QString nome = "O campo de nome do autorizador não deve ficar vazio.";
    const QString cargo = "O campo de codigo do cargo não deve ficar vazio.";
    const Caso casos[] = {
        {true, "", "Ana", "001", cod, "TxtCodigo"},     {true, "001", "", "001", nome, "TxtNome"},
        {true, "001", "Ana", "", cargo, "TxtCodCargo"}, {false, "", "Ana", "001", cod, "TxtCodigo"},
        {false, "001", "", "001", nome, "TxtNome"},     {false, "001", "Ana", "", cargo, "TxtCodCargo"},
    };
    for (const Caso &c : casos) {
        TestContext t;
        Tela tela(t);
        QVERIFY(tela.form);
        tela.codigo->setText(c.codigo);
        tela.nome->setText(c.nome);
        tela.cargo->setText(c.cargo);
        confereCampoVazio(t, tela.form.get(), c.grava, c.texto, c.foco);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(quantos(t), 0);
    }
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

void TstAutorizador::nomeComEnter()
{
    TestContext t;
    poe(t, "001", "Ana Lima", "002", "Caixa");
    Tela tela(t);
    QVERIFY(tela.form);
    // A stored name: its code and record, existing mode, on to the job title.
    enter(tela.codigo);
    digita(tela.nome, "ana lima");
    enter(tela.nome);
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(tela.cargo->text(), QString("002"));
    QCOMPARE(tela.descCargo->text(), QString("Caixa"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.cargo->hasFocus());
    // A changed name with Enter: new mode.
    foca(tela.nome);
    tela.nome->selectAll();
    digita(tela.nome, "ana souza");
    enter(tela.nome);
    QCOMPARE(botoes(tela.form.get()), QString("1001"));
    // A name not stored with the code box empty: the message, the form emptied.
    tela.codigo->clear();
    foca(tela.nome);
    t.msgs->answer(Resp::Ok);
    enter(tela.nome);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher o codigo do autorizador de um registro novo."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 0);
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.nome->text(), QString());
    QCOMPARE(tela.cargo->text(), QString());
}

void TstAutorizador::altera()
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

    // The name of another authoriser: refused with a beep.
    t.ctx.st.CodAutorizador.clear();
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "1");
    enter(tela.codigo);
    tela.nome->selectAll();
    digita(tela.nome, "bruno");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você esta tentando gravar o nome de um autorizador já cadastrado "
                                         "no sistema com outro código. VERIFIQUE!!!"));
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(registro(t, "001"), QString("001|Ana Maria|002|Caixa Geral"));
    QCOMPARE(t.ctx.st.CodAutorizador, QString());
}

void TstAutorizador::gravaRecusaNomeRepetido()
{
    TestContext t;
    poe(t, "001", "Ana");
    poeCargo(t, "001", "Gerente");
    Tela tela(t);
    QVERIFY(tela.form);
    enter(tela.codigo);
    tela.nome->setText("ANA");
    tela.cargo->setText("001");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(quantos(t), 1);
    QCOMPARE(t.ctx.st.CodAutorizador, QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstAutorizador::pesquisaDeixaOCodigo()
{
    TestContext t;
    poe(t, "004", "Ana", "002", "Caixa");
    Tela tela(t);
    QVERIFY(tela.form);
    t.nav->onOpen["PesquisaAutorizador"] = [&] {
        t.ctx.st.CodAutorizador = "004";
        return 1;
    };
    clica(tela.form->CmdPesquisa);
    QCOMPARE(tela.codigo->text(), QString("004"));
    QCOMPARE(tela.nome->text(), QString("Ana"));
    QCOMPARE(tela.descCargo->text(), QString("Caixa"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.nome->hasFocus());
    QCOMPARE(t.ctx.st.CodAutorizador, QString("004")); // the caller receives it
    // Enter in the empty name box opens it too; nothing chosen leaves it empty.
    t.nav->onOpen["PesquisaAutorizador"] = [] { return 0; };
    tela.nome->clear();
    enter(tela.nome);
    QCOMPARE(t.nav->opened.size(), 2);
    QCOMPARE(t.ctx.st.CodAutorizador, QString());
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("005"));
}

void TstAutorizador::exclui()
{
    TestContext t;
    poe(t, "001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "1");
    enter(tela.codigo);
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(quantos(t), 0);
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstAutorizador::listaDaPesquisa()
{
    TestContext t;
    poe(t, "002", "Bruno");
    poe(t, "001", "Um Nome De Autorizador Bem Comprido");
    poe(t, "010", "Ana");
    auto d = abreForm<LookupDialog>(t, "PesquisaAutorizador");
    QVERIFY(d);
    QCOMPARE(d->lista()->objectName(), QString("CmbAutoriza"));
    QCOMPARE(d->lista()->width(), FormBase::tw(4695));
    QListWidget *l = d->lista()->lista();
    QCOMPARE(l->count(), 3);
    QCOMPARE(l->item(0)->text(), QString("Ana                            - 010"));
    QCOMPARE(l->item(2)->text(), QString("Um Nome De Autorizador Bem Com - 001"));
    QCOMPARE(l->item(2)->text().size(), 36);
    d->lista()->setCurrentIndex(0);
    QCOMPARE(t.ctx.st.CodAutorizador, QString("010"));
    enter(d->lista()->edicao());
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodAutorizador, QString("010"));
}

QTEST_MAIN(TstAutorizador)
#include "tst_autorizador.moc"
