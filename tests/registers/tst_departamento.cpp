#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "registers/pessoal/PessoalRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;

namespace {
void poe(TestContext &t, const QString &codigo, const QString &descricao)
{
    QVERIFY(t.db().table("Departamento").insert(Row{{"codigo", codigo}, {"descricao", descricao}}).ok());
}

QString descricaoDe(TestContext &t, const QString &codigo)
{
    auto r = t.db().table("Departamento").seek("Departamento1", {codigo});
    return r.value ? r.value->text("descricao") : QStringLiteral("<nenhum>");
}

int quantos(TestContext &t)
{
    return t.db().table("Departamento").count().value;
}

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterFormA>(t, "FrmDepartamento"))
    {
        if (form) {
            codigo = caixa(form.get(), "TxtCodigo");
            descricao = caixa(form.get(), "TxtDescricao");
        }
    }
    std::unique_ptr<RegisterFormA> form;
    QLineEdit *codigo = nullptr, *descricao = nullptr;
};

// A mouse click as the user makes it: the press (the box takes the focus) and the
// release are apart.
void clicaNaCaixa(QLineEdit *box)
{
    QTest::mousePress(box, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseRelease(box, Qt::LeftButton);
    QCoreApplication::processEvents();
}

const QString kOutroCodigo = "Atenção!!! Você esta tentando gravar o nome de um departamento já cadastrado no sistema "
                             "com outro código. VERIFIQUE!!!";
} // namespace

class TstDepartamento : public QObject {
    Q_OBJECT
private slots:
    void proximoCodigo();
    void gravaSempreComCodigoNovo();
    void codigoTomadoNaoGiraSemFim();
    void formaECampos();
    void caixaDoCodigo();
    void gravaOCodigoGerado();
    void gravaRecusaDescricaoRepetida();
    void codigosEsgotadosNaoDevolvemCodigo();
    void mensagensDeCamposVazios();
    void altera();
    void exclui();
    void pesquisa();
    void listaDaPesquisa();
};

void TstDepartamento::proximoCodigo()
{
    TestContext t;
    const CadastroSimples &d = pessoal::departamentos();
    QCOMPARE(d.proximoCodigo(t.ctx).value, 1);
    poe(t, "001", "Vendas");
    poe(t, "003", "Compras");
    QCOMPARE(d.proximoCodigo(t.ctx).value, 4); // the gap 002 is never proposed
    poe(t, "XYZ", "Outro"); // a key that is no number is passed over
    QCOMPARE(d.proximoCodigo(t.ctx).value, 4);
}

void TstDepartamento::gravaSempreComCodigoNovo()
{
    TestContext t;
    const CadastroSimples &d = pessoal::departamentos();
    QString codigo;
    QVERIFY(d.gravaComCodigoNovo(t.ctx, 3, "Vendas", {}, &codigo).feito());
    QCOMPARE(codigo, QString("001"));
    poe(t, "005", "Compras");
    QVERIFY(d.gravaComCodigoNovo(t.ctx, 3, "Caixa", {}, &codigo).feito());
    QCOMPARE(codigo, QString("006"));
    QCOMPARE(descricaoDe(t, "006"), QString("Caixa"));
    // A description already stored, whatever its letter case: refused, no code.
    codigo.clear();
    QCOMPARE(d.gravaComCodigoNovo(t.ctx, 3, "VENDAS", {}, &codigo).desfecho, Desfecho::Recusado);
    QCOMPARE(codigo, QString());
    QCOMPARE(quantos(t), 3);
}

void TstDepartamento::codigoTomadoNaoGiraSemFim()
{
    TestContext t;
    // "01" stands last in key order, so the next code is 002, which is taken: every
    // attempt finds it taken. The save stops after its attempts and says why.
    poe(t, "002", "A");
    poe(t, "01", "B");
    QString codigo;
    Resultado r = pessoal::departamentos().gravaComCodigoNovo(t.ctx, 3, "Nova", {}, &codigo);
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(r.status.code(), int(DbCode::DuplicateKey));
    QCOMPARE(codigo, QString());
    QCOMPARE(quantos(t), 2);
}

void TstDepartamento::formaECampos()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.form->windowTitle(), QString("Cadastro de Departamentos"));
    QCOMPARE(tela.codigo->maxLength(), 3);
    QCOMPARE(tela.descricao->maxLength(), 25);
    QCOMPARE(rotulo(tela.form.get(), "LblUf")->text(), QString("Código.....:"));
    QCOMPARE(rotulo(tela.form.get(), "LblDescricao")->text(), QString("Descrição..:"));
    QVERIFY(botao(tela.form.get(), "CmdPesquisa"));
    // The first entry into the code box proposes the first code.
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QTest::mouseMove(tela.form->CmdPesquisa);
    QCOMPARE(tela.form->mensagem()->text(), QString("Abre uma janela de consulta de departamentos cadastrados."));
}

void TstDepartamento::caixaDoCodigo()
{
    TestContext t;
    poe(t, "001", "Vendas");
    poe(t, "003", "Compras");
    Tela tela(t);
    QVERIFY(tela.form);
    RegisterFormA *f = tela.form.get();
    QCOMPARE(tela.codigo->text(), QString("004"));
    QCOMPARE(f->CodigoNovo(), 4);

    // A text that is no number empties the box.
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "a");
    QCOMPARE(tela.codigo->text(), QString());
    // Enter in the empty box: the proposal, new mode, on to the description.
    enter(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("004"));
    QCOMPARE(botoes(f), QString("1001"));
    QVERIFY(tela.descricao->hasFocus());

    // Entering the box again proposes afresh and empties the description.
    digita(tela.descricao, "abc");
    foca(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("004"));
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(f), QString("0000"));

    // A stored code with Enter: shown, existing mode.
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "3");
    enter(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("003"));
    QCOMPARE(tela.descricao->text(), QString("Compras"));
    QCOMPARE(botoes(f), QString("0111"));

    // A free code below the proposal: new mode, the description kept.
    foca(tela.codigo);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "2");
    digita(tela.descricao, ""); // nothing
    enter(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("002"));
    QCOMPARE(botoes(f), QString("1001"));

    // Leaving with a code above the proposal brings the proposal back.
    foca(tela.codigo);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "50");
    foca(tela.descricao);
    QCOMPARE(tela.codigo->text(), QString("004"));
    QCOMPARE(botoes(f), QString("1001"));
    // Leaving with a stored code shows it.
    foca(tela.codigo);
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "1");
    foca(tela.descricao);
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(tela.descricao->text(), QString("Vendas"));
    QCOMPARE(botoes(f), QString("0111"));

    // A click in the box leaves both boxes empty.
    clicaNaCaixa(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString());
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(f), QString("0000"));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstDepartamento::gravaOCodigoGerado()
{
    TestContext t;
    poe(t, "001", "Vendas");
    poe(t, "003", "Compras");
    Tela tela(t);
    QVERIFY(tela.form);
    // Typing the free 002: the save still stores the next code.
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "2");
    enter(tela.codigo);
    digita(tela.descricao, "recursos humanos");
    QCOMPARE(tela.descricao->text(), QString("Recursos Humanos"));
    clica(tela.form->CmdGravar);
    QCOMPARE(descricaoDe(t, "004"), QString("Recursos Humanos"));
    QCOMPARE(descricaoDe(t, "002"), QString("<nenhum>"));
    QCOMPARE(t.ctx.st.CodDepartamento, QString("004"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("005")); // the box proposes the next one
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstDepartamento::gravaRecusaDescricaoRepetida()
{
    TestContext t;
    poe(t, "001", "Vendas");
    Tela tela(t);
    QVERIFY(tela.form);
    enter(tela.codigo);
    digita(tela.descricao, "VENDAS");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastText(), kOutroCodigo);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(quantos(t), 1);
    QCOMPARE(t.ctx.st.CodDepartamento, QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstDepartamento::codigosEsgotadosNaoDevolvemCodigo()
{
    TestContext t;
    poe(t, "999", "Ultimo");
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.codigo->text(), QString()); // nothing left to propose
    QTest::keyClicks(tela.codigo, "5");
    enter(tela.codigo);
    digita(tela.descricao, "Nova");
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QVERIFY(t.msgs->lastText().contains("Todos os códigos de 001 a 999 já foram usados."));
    QCOMPARE(quantos(t), 1);
    QCOMPARE(t.ctx.st.CodDepartamento, QString());
    QCOMPARE(tela.descricao->text(), QString("Nova")); // the screen keeps what was typed
}

void TstDepartamento::mensagensDeCamposVazios()
{
    struct Caso {
        bool grava;
        QString codigo, descricao, texto;
        const char *foco;
    };
    const Caso casos[] = {
        {true, "", "Vendas", "O campo do código do departamento não deve ficar vazio.", "TxtCodigo"},
        {true, "001", "", "O campo de descricao do departamento não deve ficar vazio.", "TxtDescricao"},
        {false, "", "Vendas", "O campo do código do Depart não deve ficar vazio.", "TxtCodigo"},
        {false, "001", "", "O campo de descrição do Depart não deve ficar vazio.", "TxtDescricao"},
    };
    for (const Caso &c : casos) {
        TestContext t;
        Tela tela(t);
        QVERIFY(tela.form);
        tela.codigo->setText(c.codigo);
        tela.descricao->setText(c.descricao);
        confereCampoVazio(t, tela.form.get(), c.grava, c.texto, c.foco);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(quantos(t), 0);
    }
}

void TstDepartamento::altera()
{
    TestContext t;
    poe(t, "002", "Vendas");
    poe(t, "003", "Compras");
    Tela tela(t);
    QVERIFY(tela.form);
    // Renaming 002.
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "2");
    enter(tela.codigo);
    tela.descricao->selectAll();
    digita(tela.descricao, "vendas externas");
    clica(tela.form->CmdAlterar);
    QCOMPARE(descricaoDe(t, "002"), QString("Vendas Externas"));
    QCOMPARE(t.ctx.st.CodDepartamento, QString("002"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QCOMPARE(tela.codigo->text(), QString("004"));

    // The description of 003: refused with a beep.
    t.ctx.st.CodDepartamento.clear();
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "2");
    enter(tela.codigo);
    tela.descricao->selectAll();
    digita(tela.descricao, "compras");
    t.msgs->answer(Resp::Ok);
    clica(tela.form->CmdAlterar);
    QCOMPARE(t.msgs->lastText(), kOutroCodigo);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(descricaoDe(t, "002"), QString("Vendas Externas"));
    QCOMPARE(t.ctx.st.CodDepartamento, QString());

    // Neither code nor description stored: the illegal operation, nothing written.
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "2");
    enter(tela.codigo);
    tela.descricao->selectAll();
    digita(tela.descricao, "outro");
    tela.codigo->setFocus();
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "9");
    t.msgs->answer(Resp::Ok);
    tela.form->CmdAlterar->click(); // Alt+A: the focus stays in the code box
    QCOMPARE(t.msgs->lastText(), QString("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo e tentar fazer "
                                         "modificações ou exclusão no mesmo registro."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(quantos(t), 2);
    QCOMPARE(descricaoDe(t, "002"), QString("Vendas Externas"));
}

void TstDepartamento::exclui()
{
    TestContext t;
    poe(t, "001", "Vendas");
    poe(t, "002", "Compras");
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.codigo->text(), QString("003"));
    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "2");
    enter(tela.codigo);
    t.msgs->answer(Resp::No);
    clica(tela.form->CmdExcluir);
    QCOMPARE(t.msgs->lastText(), QString("Elimina o registro atual?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(quantos(t), 2);
    QCOMPARE(botoes(tela.form.get()), QString("0000"));

    tela.codigo->selectAll();
    QTest::keyClicks(tela.codigo, "2");
    enter(tela.codigo);
    t.msgs->answer(Resp::Yes);
    clica(tela.form->CmdExcluir);
    QCOMPARE(descricaoDe(t, "002"), QString("<nenhum>"));
    QCOMPARE(tela.form->CodigoNovo(), 2); // computed again after the delete
    QCOMPARE(tela.codigo->text(), QString("002"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstDepartamento::pesquisa()
{
    TestContext t;
    poe(t, "001", "Vendas");
    poe(t, "002", "Compras");
    Tela tela(t);
    QVERIFY(tela.form);
    QString antes = "x";
    t.nav->onOpen["PesquisaDepartamento"] = [&] {
        antes = t.ctx.st.CodDepartamento;
        t.ctx.st.CodDepartamento = "002";
        return 1;
    };
    t.ctx.st.CodDepartamento = "009";
    enter(tela.codigo);
    enter(tela.descricao); // Enter in the empty description opens the lookup
    QCOMPARE(t.nav->opened, QStringList{"PesquisaDepartamento"});
    QCOMPARE(antes, QString());
    QCOMPARE(tela.codigo->text(), QString("002"));
    QCOMPARE(tela.descricao->text(), QString("Compras"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.descricao->hasFocus());
    QCOMPARE(t.ctx.st.CodDepartamento, QString("002")); // kept for the opener

    // The button, nothing chosen: the code box proposes again.
    t.nav->onOpen["PesquisaDepartamento"] = [] { return 0; };
    clica(tela.form->CmdPesquisa);
    QVERIFY(tela.codigo->hasFocus());
    QCOMPARE(tela.codigo->text(), QString("003"));
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
    QCOMPARE(t.ctx.st.CodDepartamento, QString());

    // A stored description with Enter: its code, existing mode, focus to Altera.
    enter(tela.codigo);
    digita(tela.descricao, "vendas");
    enter(tela.descricao);
    QCOMPARE(tela.codigo->text(), QString("001"));
    QCOMPARE(botoes(tela.form.get()), QString("0111"));
    QVERIFY(tela.form->CmdAlterar->hasFocus());
}

void TstDepartamento::listaDaPesquisa()
{
    TestContext t;
    poe(t, "001", "Vendas");
    poe(t, "002", "Compras");
    poe(t, "010", "Um Departamento De Nome Longo");
    auto d = abreForm<LookupDialog>(t, "PesquisaDepartamento");
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    QListWidget *l = d->lista()->lista();
    QCOMPARE(d->lista()->objectName(), QString("CmbDepart"));
    QCOMPARE(l->count(), 3);
    QCOMPARE(l->item(0)->text(), QString("Compras                   - 002"));
    QCOMPARE(l->item(1)->text(), QString("Um Departamento De Nome L - 010"));
    QCOMPARE(l->item(2)->text(), QString("Vendas                    - 001"));
    d->lista()->setCurrentIndex(1);
    QCOMPARE(t.ctx.st.CodDepartamento, QString("010"));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodDepartamento, QString("010"));
}

QTEST_MAIN(TstDepartamento)
#include "tst_departamento.moc"
