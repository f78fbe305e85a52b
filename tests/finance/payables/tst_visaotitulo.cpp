/*
 * Checks what mostraTitulo reports for a payable title that is open, partly paid or fully paid.
 * Each run fills a new TestContext through cenario, so no state passes between runs. The paid
 * cases first put two payments through efetuaBaixa, then read the view back and compare its
 * formatted texts and its command flags. Those flags then go into comandosEntrandoPagamento, while
 * comandosLimpos builds its set without any view.
 */
#include "PagarFixture.h"
#include "finance/payables/ExtornoRegras.h"
#include "finance/payables/VisaoTitulo.h"

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

class TstVisaoTitulo : public QObject {
    Q_OBJECT
private slots:
    void aberto()
    {
        TestContext t;
        cenario(t);
        // A code with no title gives an empty value, not a view with blank fields. The short code
        // "1" used next must find the title kept as 00001.
        QVERIFY(!mostraTitulo(t.db(), "00002").value);
        auto v = mostraTitulo(t.db(), "1");
        QVERIFY(v.ok() && v.value);
        QCOMPARE(int(v.value->estado), int(Estado::Aberto));
        QCOMPARE(v.value->controle, QString("00001"));
        QCOMPARE(v.value->valor, QString("500,00"));
        QCOMPARE(v.value->valorAtual, QString("500,00"));
        QCOMPARE(v.value->vencimento, QString("01/04/2024"));
        QCOMPARE(v.value->parcela, QString("01"));
        const Comandos &c = v.value->comandos;
        QVERIFY(c.baixar && c.alterar && c.alterarVisivel && c.excluir);
        QVERIFY(!c.extornar && !c.mudarGrupo && !c.gravar && !c.gravarVisivel && !c.parcelaHabilitada);
        QVERIFY(!c.painelVisivel && c.cabecalhoHabilitado);
        QVERIFY(v.value->codigoUltimaBaixa.isEmpty());
        // A value still due that holds nothing shows the title's value.
        QVERIFY(t.db().exec("UPDATE ContaPagar SET ValorAtual = NULL").ok());
        QCOMPARE(mostraTitulo(t.db(), "1").value->valorAtual, QString("500,00"));
    }

    // Qt Test runs this first, then calls parcialEPago once per row.
    void parcialEPago_data()
    {
        QTest::addColumn<qint64>("segundo");
        QTest::addColumn<int>("estado");
        // The first payment is 200,00 in both rows. Here the second is 90,00 + 10,00, so 300,00 of
        // the 510,00 due is covered and the title stays partial.
        QTest::newRow("parcial") << 10000LL << int(Estado::Parcial);
        QTest::newRow("pago") << 30000LL << int(Estado::Pago);
    }
    void parcialEPago()
    {
        QFETCH(qint64, segundo);
        QFETCH(int, estado);
        TestContext t;
        cenario(t);
        // These rows supply the descriptions checked below: the bank must appear by its
        // abreviacao, BB, and not by its nome.
        QVERIFY(t.db().table("Banco").insert({{"codigo", "001"}, {"nome", "Banco do Brasil"}, {"abreviacao", "BB"}}).ok());
        QVERIFY(t.db().table("Autorizacao").insert({{"codigo", "004"}, {"nome", "ANA"}}).ok());
        Pagamento p = pagamento();
        p.emDinheiro = Money::fromCents(20000);
        p.juros = Money::fromCents(1000);
        QVERIFY(efetuaBaixa(t.ctx, p).pago());
        p = pagamento();
        p.data = QDate(2024, 4, 9);
        // With no cash in the second payment, emDinheiro must come back as empty text, not as
        // 0,00.
        p.emDinheiro.reset();
        comBanco(p, segundo - 1000, "002", "S");
        p.emOutros = Money::fromCents(1000);
        if (estado == int(Estado::Pago))
            p.emOutros = Money::fromCents(2000); // 300,00 + 10,00 of interest
        QVERIFY(efetuaBaixa(t.ctx, p).pago());
        auto v = mostraTitulo(t.db(), "00001");
        QVERIFY(v.ok() && v.value);
        const VisaoTitulo &x = *v.value;
        QCOMPARE(int(x.estado), estado);
        QCOMPARE(x.codigoUltimaBaixa, QString("000002"));
        QCOMPARE(x.codigoUltimaBaixa, ultimaBaixa(t.db(), "1").value->text("Codigo"));
        QCOMPARE(x.pagamento, QString("09/04/2024"));
        // The test sets interest only on the first payment, yet the view showing the second must
        // still carry it: 500,00 + 10,00 gives the 510,00 below.
        QCOMPARE(x.juros, QString("10,00"));
        QCOMPARE(x.valorTotal, QString("510,00"));
        QCOMPARE(x.emDinheiro, QString());
        QCOMPARE(x.emOutros, estado == int(Estado::Pago) ? QString("20,00") : QString("10,00"));
        QCOMPARE(x.banco, QString("001"));
        QCOMPARE(x.descbanco, QString("BB"));
        QCOMPARE(x.descconta, QString("ACADEMIA KELMO"));
        QCOMPARE(x.deschistorico, QString("DEBITO"));
        QCOMPARE(x.conciliar, QString("S"));
        QCOMPARE(x.autorizaP, QString("004"));
        QCOMPARE(x.descautorizaP, QString("ANA"));
        QCOMPARE(x.legendaValorPago, QString("Valor Pago....:"));
        QVERIFY(!x.emNotaVisivel);
        const Comandos &c = x.comandos;
        QCOMPARE(c.baixar, estado == int(Estado::Parcial));
        QCOMPARE(c.foco, estado == int(Estado::Parcial) ? QString("CmdBaixar") : QString("CmdLimpar"));
        QVERIFY(c.extornar && c.mudarGrupo && !c.alterar && !c.alterarVisivel && !c.excluir && !c.gravar);
        // The payment panel is shown but locked; comandosEntrandoPagamento is what enables it.
        QVERIFY(c.painelVisivel && !c.painelHabilitado && !c.cabecalhoHabilitado);
        if (estado == int(Estado::Pago))
            QCOMPARE(x.valorRestante, QString("0,00"));
        // A payment through notes shows its box.
        QVERIFY(t.db().exec("UPDATE ContaPagarBaixa SET EmNota = 5").ok());
        QVERIFY(mostraTitulo(t.db(), "1").value->emNotaVisivel);
        const Comandos e = comandosEntrandoPagamento(c);
        QVERIFY(e.painelHabilitado && !e.alterar && !e.excluir && !e.cabecalhoHabilitado);
        // On a cleared screen alterar is visible but disabled, and gravar is the command
        // available.
        const Comandos l = comandosLimpos();
        QVERIFY(l.gravar && l.gravarVisivel && !l.alterar && l.alterarVisivel && !l.baixar && !l.extornar);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below or
// the test won't link.
QTEST_MAIN(TstVisaoTitulo)
#include "tst_visaotitulo.moc"
