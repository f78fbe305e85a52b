// The state register's own behaviour: a key typed as letters, and the index that
// refuses a key taken meanwhile. What it shares with the other registers of a key
// and a description is in tst_cadastrosimples.
#include "support/FormDriver.h"
#include "core/Mensagens.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/RegisterFormA.h"

using namespace kelmo;
using namespace kelmo::test;

namespace {
void poeEstado(TestContext &t, const QString &uf, const QString &descricao)
{
    QVERIFY(t.db().table("Estado").insert(Row{{"uf", uf}, {"descricao", descricao}}).ok());
}

QString descricaoDe(TestContext &t, const QString &uf)
{
    auto r = t.db().table("Estado").seek("Estado1", {uf});
    return r.value ? r.value->text("descricao") : QStringLiteral("<nenhum>");
}

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<RegisterFormA>(t, "FrmEstado"))
    {
        if (form) {
            sigla = caixa(form.get(), "TxtSigla");
            descricao = caixa(form.get(), "TxtDescricao");
        }
    }
    std::unique_ptr<RegisterFormA> form;
    QLineEdit *sigla = nullptr, *descricao = nullptr;
};

} // namespace

class TstEstado : public QObject {
    Q_OBJECT
private slots:
    void caixaDaSigla();
    void gravacaoRecusadaPeloIndiceNaoDevolveASigla();
    void buscaSemDiferencaDeMaiusculas();
};

void TstEstado::caixaDaSigla()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QTest::keyClicks(tela.sigla, "sp");
    QCOMPARE(tela.sigla->text(), QString("SP"));
    tela.sigla->clear();
    QTest::keyClicks(tela.sigla, "1");
    QCOMPARE(tela.sigla->text(), QString());
    QTest::keyClicks(tela.sigla, " a1");
    QCOMPARE(tela.sigla->text(), QString("A1"));
    // Emptying the key empties the description and switches everything off.
    poeEstado(t, "A1", "Teste");
    enter(tela.sigla);
    QCOMPARE(tela.descricao->text(), QString("Teste"));
    tela.sigla->setFocus();
    tela.sigla->clear();
    QCOMPARE(tela.descricao->text(), QString());
    QCOMPARE(botoes(tela.form.get()), QString("0000"));
}

void TstEstado::gravacaoRecusadaPeloIndiceNaoDevolveASigla()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    Tela tela(t);
    QVERIFY(tela.form);
    // New mode on MG; the key then changed to SP and saved before leaving the box.
    QTest::keyClicks(tela.sigla, "mg");
    enter(tela.sigla);
    QTest::keyClicks(tela.descricao, "Minas");
    tela.sigla->setFocus();
    tela.sigla->selectAll();
    QTest::keyClicks(tela.sigla, "sp");
    t.msgs->answer(Resp::Ok);
    tela.form->CmdGravar->click(); // Alt+G: the focus stays in the key box
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Não foi possivel executar esta operação. Verifique!!!"));
    QCOMPARE(t.msgs->lastStyle(), 48);
    QCOMPARE(descricaoDe(t, "SP"), QString("São Paulo"));
    QCOMPARE(t.db().table("Estado").count().value, 1);
    QCOMPARE(t.ctx.st.SiglaEstado, QString());
    // What was typed stays on the screen.
    QCOMPARE(tela.sigla->text(), QString("SP"));
    QCOMPARE(tela.descricao->text(), QString("Minas"));
}

void TstEstado::buscaSemDiferencaDeMaiusculas()
{
    TestContext t;
    poeEstado(t, "SP", "São Paulo");
    const CadastroSimples &e = endereco::estados();
    for (const QString &nome : {QString("SÃO PAULO"), QString("são paulo"), QString("São Paulo")}) {
        auto r = e.buscaDescricao(t.ctx, nome);
        QVERIFY(r.ok() && r.value);
        QCOMPARE(r.value->text("uf"), QString("SP"));
    }
    QVERIFY(e.buscaChave(t.ctx, "sp").value.has_value());
    // The description stays unique whatever its letter case.
    QCOMPARE(e.grava(t.ctx, "XX", "SÃO PAULO").desfecho, Desfecho::Recusado);
    Resultado r = e.grava(t.ctx, "sp", "Outro");
    QCOMPARE(r.desfecho, Desfecho::Falhou);
    QCOMPARE(r.status.code(), int(DbCode::DuplicateKey));
}

QTEST_MAIN(TstEstado)
#include "tst_estado.moc"
