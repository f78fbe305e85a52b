#include "PagarFixture.h"
#include "finance/payables/FrmParcelasCP.h"
#include "support/FormDriver.h"
#include <QLineEdit>
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::pagar;
using namespace kelmo::test;

namespace {
PedidoParcelas pedido(int n, const QString &dias = "30")
{
    PedidoParcelas p;
    p.cabecalho = tituloPadrao(30000);
    p.cabecalho.documento = "NF12345678";
    p.cabecalho.vencimento = QDate(2010, 1, 10);
    p.cabecalho.quantidadeParcelas = QString::number(n).rightJustified(2, u'0');
    p.numero = n;
    p.dias = dias;
    return p;
}
} // namespace

class TstFrmParcelasCP : public QObject {
    Q_OBJECT
private slots:
    void linhasEGravacao()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(3));
        QVERIFY(abre(&f));
        QCOMPARE(f.PicParcela.size(), 24);
        QVERIFY(f.PicParcela[2]->isVisible());
        QVERIFY(!f.PicParcela[3]->isVisible());
        QCOMPARE(f.TxtVencimento[1]->text(), QString("09/02/2010"));
        QCOMPARE(f.TxtValor[2]->text(), QString("300,00"));
        QVERIFY(f.TxtValor[0]->hasFocus());
        f.TxtValor[2]->setText("100,00");
        f.CmdFinalizar->click();
        QCOMPARE(f.Retorno, QString("Finalizado"));
        QVERIFY(!f.isVisible());
        auto rows = linhas(t, "ContaPagar", "ContaPagar1");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2].money("Valor"), Money::fromCents(10000));
        QCOMPARE(rows[2].text("Documento"), QString("NF12345/3"));
        QCOMPARE(linhas(t, "LancFornecedor", "LancFornecedor6").size(), 0);
    }

    void linhaRecusadaFicaAberto()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(2));
        QVERIFY(abre(&f));
        f.TxtVencimento[1]->setText("31/02/2010");
        t.msgs->answer(0);
        f.CmdFinalizar->click();
        QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve digitar uma data válida para a 2ª parcela."));
        QVERIFY(f.Retorno.isEmpty());
        QVERIFY(f.isVisible());
        // Closing: Yes tries to finish, stops at the row and stays open.
        t.msgs->answer(6);
        t.msgs->answer(0);
        f.close();
        QVERIFY(f.isVisible());
        QVERIFY(f.Retorno.isEmpty());
        QCOMPARE(t.db().table("ContaPagar").count().value, 0);
        // No: declined, nothing stored.
        t.msgs->answer(7);
        f.close();
        QCOMPARE(f.Retorno, QString("Cancelado"));
        QVERIFY(!f.isVisible());
        QCOMPARE(t.db().table("ContaPagar").count().value, 0);
    }

    void valorZeroRecusadoAoSair()
    {
        TestContext t;
        FrmParcelasCP f(t.ctx, pedido(2));
        QVERIFY(abre(&f));
        f.TxtValor[0]->setFocus();
        f.TxtValor[0]->setText("0,00");
        t.msgs->lenient = true;
        f.TxtVencimento[0]->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(t.msgs->lastText(),
                 QString("Atenção!!! Esta valor não é válido. Digite um valor diferente de vazio e maior que zero."));
        QCOMPARE(f.TxtValor[0]->text(), QString());
        t.msgs->answer(7);
        f.close();
    }

    void semDiasRecusadoAntes()
    {
        TestContext t;
        t.msgs->answer(0);
        QCOMPARE(abreParcelas(t.ctx, pedido(3, "")), QString());
        QCOMPARE(t.msgs->lastText(), QString(TextoSemDias));
        QCOMPARE(t.msgs->lastStyle(), 64);
    }
};

QTEST_MAIN(TstFrmParcelasCP)
#include "tst_frmparcelascp.moc"
