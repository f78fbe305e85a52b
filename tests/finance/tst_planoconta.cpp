// The chart-of-accounts register and its lookup on the screen: the proposed code,
// a save with its hand-back, the parent box copying the parent's type, a refused
// parent, the subtree delete with its second question, the lookup's two orders.
#include "support/FormDriver.h"
#include "finance/contabil/PlanoContaRegras.h"
#include "ui/patterns/LookupDialog.h"
#include <QListWidget>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::test;

class TstPlanoConta : public QObject {
    Q_OBJECT
private slots:
    void gravaArvoreEExclui();
    void pesquisaNasDuasOrdens();
};

void TstPlanoConta::gravaArvoreEExclui()
{
    TestContext t;
    auto f = abreForm<RegisterForm>(t, "FrmPlanoConta");
    QVERIFY(f);
    QLineEdit *codigo = caixa(f.get(), "TxtCodigo"), *descricao = caixa(f.get(), "TxtDescricao"),
              *pai = caixa(f.get(), "TxtPai");
    auto *debito = f->findChild<QRadioButton *>("OptDebito");
    auto *credito = f->findChild<QRadioButton *>("OptCredito");
    QCOMPARE(codigo->text(), QString("0001"));
    digita(descricao, "despesas");
    debito->setChecked(true);
    clica(f->CmdGravar);
    QCOMPARE(t.ctx.st.CodPlanoConta, QString("0001"));
    QCOMPARE(codigo->text(), QString("0002"));
    QVERIFY(t.msgs->shown.isEmpty());

    // The parent box copies the parent's type.
    digita(descricao, "aluguel");
    foca(pai);
    QTest::keyClicks(pai, "1");
    foca(descricao);
    QCOMPARE(pai->text(), QString("0001"));
    QVERIFY(debito->isChecked());
    QCOMPARE(rotulo(f.get(), "LblDescPai")->text(), QString("Despesas"));
    clica(f->CmdGravar);
    QCOMPARE(t.ctx.st.CodPlanoConta, QString("0002"));
    auto c = contabil::buscaConta(t.db(), "0002");
    QCOMPARE(c.value->text("Contabil"), QString("1.1"));
    QCOMPARE(c.value->text("Tipo"), QString("D"));
    QCOMPARE(c.value->value("Nivel").toInt(), 2);

    // The account under its own child: refused, nothing changes.
    foca(codigo);
    codigo->selectAll();
    QTest::keyClicks(codigo, "1");
    foca(descricao);
    QCOMPARE(botoes(f.get()), QString("0111"));
    pai->setText("0002");
    t.msgs->answer(Resp::Ok);
    clica(f->CmdAlterar);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(contabil::buscaConta(t.db(), "0001").value->text("Pai"), QString());
    Q_UNUSED(credito);

    // Deleting the parent: the second question, then the subtree goes.
    clica(f->CmdLimpar);
    foca(codigo);
    codigo->selectAll();
    QTest::keyClicks(codigo, "1");
    foca(descricao);
    respostas(t, {Resp::Yes, Resp::Yes});
    clica(f->CmdExcluir);
    QCOMPARE(t.msgs->lastStyle(), 308);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta conta possui filhos que também serão excluídos. Deseja "
                                         "excluir mesmo assim?"));
    QCOMPARE(t.db().table("PlanoConta").count().value, 0);
}

void TstPlanoConta::pesquisaNasDuasOrdens()
{
    TestContext t;
    for (const auto &[c, d, p] : {std::tuple{"0001", "Receitas", ""}, {"0002", "Despesas", ""}, {"0003", "Aluguel", "0002"}})
        QVERIFY(contabil::gravaConta(t.db(), {c, d, p, "C"}, true, {}).resultado.feito());
    auto d = abreForm<LookupDialog>(t, "PesquisaPlanoConta");
    QVERIFY(d);
    QListWidget *l = d->lista()->lista();
    auto linhas = [&] {
        QStringList s;
        for (int i = 0; i < l->count(); ++i)
            s << l->item(i)->text().left(60).trimmed();
        return s;
    };
    QCOMPARE(linhas(), (QStringList{"Aluguel", "Despesas", "Receitas"}));
    d->findChild<QRadioButton *>("OptCO")->click();
    QCOMPARE(linhas(), (QStringList{"Despesas", "Aluguel", "Receitas"}));
    QCOMPARE(l->item(1)->text().size(), 67);
    // A selection alone hands nothing back; Enter does, and closes.
    d->lista()->setCurrentIndex(1);
    QCOMPARE(t.ctx.st.CodPlanoConta, QString());
    enter(d->lista()->edicao());
    QCOMPARE(t.ctx.st.CodPlanoConta, QString("0003"));
    QVERIFY(!d->isVisible());
}

QTEST_MAIN(TstPlanoConta)
#include "tst_planoconta.moc"
