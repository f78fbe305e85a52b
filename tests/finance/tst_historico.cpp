// The entry-description and document-type registers on the screen, in what they do
// beyond the catalogue registers: the type box refusing anything but "C" or "D", the
// description box checking the code against the proposal on entry, no code handed
// back after a store that failed, and the document type numbered at the save.
#include "support/FormDriver.h"
#include "ui/patterns/FieldKit.h"
#include <QSqlError>
#include <QSqlQuery>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QString recusaTipo = QStringLiteral("Atenção!!! Você deve preencher este campo com 'C' ou 'D'.");

// A trigger that fails every insert into `tabela` with the message "disco cheio".
void falhaNaInclusao(TestContext &t, const QString &tabela)
{
    QSqlQuery q(t.db().handle());
    if (t.db().isSQLite()) {
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco cheio'); "
                                "END")
                            .arg(tabela)),
                 qPrintable(q.lastError().text()));
    } else {
        QVERIFY2(q.exec("CREATE FUNCTION falha_teste() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco cheio'; "
                        "END $$ LANGUAGE plpgsql"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QString("CREATE TRIGGER falha BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION falha_teste()")
                            .arg(tabela)),
                 qPrintable(q.lastError().text()));
    }
}

void poe(TestContext &t, const QString &tabela, const Row &r)
{
    QVERIFY(t.db().table(tabela).insert(r).ok());
}

} // namespace

class TstHistorico : public QObject {
    Q_OBJECT
private slots:
    void tipoRecusado_data();
    void tipoRecusado();
    void entradaNaDescricao_data();
    void entradaNaDescricao();
    void falhaRespondidaNaoNaoDevolve_data();
    void falhaRespondidaNaoNaoDevolve();
    void tipoDocumentoNumeradoAoGravar();
};

void TstHistorico::tipoRecusado_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("porEnter");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<QString>("fica");
    QTest::newRow("x by Enter") << "x" << true << true << "";
    QTest::newRow("x by leaving") << "x" << false << true << "";
    QTest::newRow("digit by Enter") << "5" << true << true << "";
    QTest::newRow("c by Enter") << "c" << true << false << "C";
    QTest::newRow("d by leaving") << "d" << false << false << "D";
    QTest::newRow("empty by Enter") << "" << true << false << "";
    QTest::newRow("empty by leaving") << "" << false << false << "";
}

void TstHistorico::tipoRecusado()
{
    QFETCH(QString, digitado);
    QFETCH(bool, porEnter);
    QFETCH(bool, recusado);
    QFETCH(QString, fica);
    TestContext t;
    auto f = abreForm(t, "FrmHistorico");
    QVERIFY(f);
    QLineEdit *codigo = caixa(f.get(), "TxtCodigo"), *descricao = caixa(f.get(), "TxtDescricao"),
              *tipo = caixa(f.get(), "TxtTipo");
    enter(codigo); // the proposal, a new record
    digita(descricao, "Deposito");
    foca(tipo);
    QCOMPARE(limiteDigitacao(tipo), 1);
    digita(tipo, digitado);
    QCOMPARE(tipo->text(), digitado.toUpper()); // typed letters become capitals
    if (recusado)
        t.msgs->answer(Resp::Ok);
    if (porEnter)
        enter(tipo);
    else
        foca(descricao);
    QCOMPARE(tipo->text(), fica);
    if (recusado) {
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(t.msgs->lastText(), recusaTipo);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY(tipo->hasFocus()); // the focus taken back
    } else {
        QVERIFY(t.msgs->shown.isEmpty());
        if (porEnter && !fica.isEmpty())
            QVERIFY(f->CmdGravar->hasFocus());
        else if (porEnter)
            QVERIFY(tipo->hasFocus()); // Enter on the empty box does nothing
        else
            QVERIFY(descricao->hasFocus()); // leaving is allowed
    }
}

void TstHistorico::entradaNaDescricao_data()
{
    // Codes stored meanwhile by another user, after the form proposed "001". Leaving
    // the key box for the lookup button works the proposal out again, so the record
    // the lookup hands back is below it and shown as stored.
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("escolhido");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("botoes");
    // Equal to the first proposal.
    QTest::newRow("equal") << "001" << "001" << "001" << "0111";
    // Above the first proposal.
    QTest::newRow("above") << "005" << "005" << "005" << "0111";
    // Below (a free code typed into an emptied box, then Enter): the buttons stay.
    QTest::newRow("below") << "" << "" << "" << "0000";
}

void TstHistorico::entradaNaDescricao()
{
    QFETCH(QString, guardado);
    QFETCH(QString, escolhido);
    QFETCH(QString, codigo);
    QFETCH(QString, botoes);
    TestContext t;
    auto f = abreForm(t, "FrmHistorico");
    QVERIFY(f);
    QLineEdit *chave = caixa(f.get(), "TxtCodigo"), *descricao = caixa(f.get(), "TxtDescricao");
    QCOMPARE(chave->text(), QString("001"));
    if (guardado.isEmpty()) {
        // An empty code box is below any proposal.
        chave->clear();
        descricao->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(chave->text(), QString("001")); // leaving the empty box brings the proposal back
        QCOMPARE(::botoes(f.get()), QString("1001"));
        // A loaded record below the proposal keeps its buttons.
        poe(t, "Historico", Row{{"codigo", "000"}, {"descricao", "Zero"}, {"tipo", "C"}});
        t.nav->onOpen["PesquisaHistorico"] = [&] {
            t.ctx.st.CodHistorico = "000";
            return 0;
        };
        clica(botao(f.get(), "CmdPesquisa"));
        QCOMPARE(chave->text(), QString("000"));
        QCOMPARE(descricao->text(), QString("Zero"));
        QVERIFY(descricao->hasFocus());
        QCOMPARE(::botoes(f.get()), QString("0111"));
        QVERIFY(t.msgs->shown.isEmpty());
        return;
    }
    poe(t, "Historico", Row{{"codigo", guardado}, {"descricao", "Tarifa"}, {"tipo", "D"}});
    // The lookup hands the stored code back and puts the focus in the description.
    t.nav->onOpen["PesquisaHistorico"] = [&] {
        t.ctx.st.CodHistorico = escolhido;
        return 0;
    };
    clica(botao(f.get(), "CmdPesquisa"));
    QVERIFY(descricao->hasFocus());
    QCOMPARE(chave->text(), codigo);
    QCOMPARE(::botoes(f.get()), botoes);
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstHistorico::falhaRespondidaNaoNaoDevolve_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("tabela");
    QTest::newRow("FrmHistorico") << "FrmHistorico" << "Historico";
    QTest::newRow("FrmTipoDocumento") << "FrmTipoDocumento" << "TipoDocumento";
}

void TstHistorico::falhaRespondidaNaoNaoDevolve()
{
    QFETCH(QString, form);
    QFETCH(QString, tabela);
    TestContext t;
    falhaNaInclusao(t, tabela);
    if (QTest::currentTestFailed())
        return;
    auto f = abreForm(t, form);
    QVERIFY(f);
    QLineEdit *chave = caixa(f.get(), "TxtCodigo"), *descricao = caixa(f.get(), "TxtDescricao");
    QString &devolucao = form == "FrmHistorico" ? t.ctx.st.CodHistorico : t.ctx.st.CodTipoDocumento;
    devolucao = "777"; // what a caller left there is not overwritten either
    enter(chave);
    digita(descricao, "Deposito");
    if (QLineEdit *tipo = caixa(f.get(), "TxtTipo"))
        digita(tipo, "c");
    t.msgs->answer(Resp::No);
    clica(f->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 20);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um erro na gravação deste registro.\r\n'"));
    QVERIFY(t.msgs->lastText().contains("disco cheio"));
    QVERIFY(t.msgs->lastText().endsWith("'\r\nDeseja tentar a gravação novamento?"));
    QCOMPARE(devolucao, QString("777"));
    QCOMPARE(t.db().table(tabela).count().value, 0);
    QCOMPARE(descricao->text(), QString("Deposito")); // the screen keeps what was typed
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstHistorico::tipoDocumentoNumeradoAoGravar()
{
    TestContext t;
    auto f = abreForm(t, "FrmTipoDocumento");
    QVERIFY(f);
    QLineEdit *chave = caixa(f.get(), "TxtCodigo"), *descricao = caixa(f.get(), "TxtDescricao");
    QCOMPARE(chave->text(), QString("001"));
    enter(chave);
    digita(descricao, "Boleto");
    // Another user takes the proposed code meanwhile: the save moves to the next one.
    poe(t, "TipoDocumento", Row{{"codigo", "001"}, {"descricao", "Duplicata"}});
    clica(f->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(t.ctx.st.CodTipoDocumento, QString("002"));
    auto r = t.db().table("TipoDocumento").seek("TipoDocumento1", {"002"});
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->text("descricao"), QString("Boleto"));
    QCOMPARE(chave->text(), QString("003")); // the code box entered again: the next proposal
    QCOMPARE(botoes(f.get()), QString("0000"));
}

QTEST_MAIN(TstHistorico)
#include "tst_historico.moc"
