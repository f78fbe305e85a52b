#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

// The overdue-member blocking: status moves between normal and blocked-by-routine.
class TstBloqueio : public QObject {
    Q_OBJECT
private slots:
    void statusTransitions_data();
    void statusTransitions();
    void dueTodayIsNotOverdue();
    void settlingUnblocksAtTheCallersCommit();
    void rollsBackWithTheCaller();
};

static void member(TestContext &t, const QString &code, const QString &sit, const QString &blq)
{
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", code}, {"Situacao", sit}, {"Bloqueio", blq}}).ok());
}

static void fee(TestContext &t, const QString &code, const QDate &due, bool paid)
{
    QVERIFY(t.db().table("Mensalidade").insert(Row{{"Aluno", code}, {"Vencimento", due}, {"Baixado", paid}}).ok());
}

static QString status(TestContext &t, const QString &code)
{
    auto r = t.db().table("Aluno").seek("Aluno1", {code});
    return r.value ? r.value->text("Situacao") + "/" + r.value->text("Bloqueio") : QString("?");
}

void TstBloqueio::statusTransitions_data()
{
    QTest::addColumn<QString>("sit");
    QTest::addColumn<QString>("blq");
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal, overdue") << "N" << "" << true << "B/A";
    QTest::newRow("normal, nothing due") << "N" << "" << false << "N/";
    QTest::newRow("by routine, paid up") << "B" << "A" << false << "N/";
    QTest::newRow("by routine, still overdue") << "B" << "A" << true << "B/A";
    QTest::newRow("by hand, paid up") << "B" << "M" << false << "B/M";
    QTest::newRow("by hand, overdue") << "B" << "M" << true << "B/A";
    QTest::newRow("inconsistent N/M, overdue") << "N" << "M" << true << "B/A";
}

void TstBloqueio::statusTransitions()
{
    QFETCH(QString, sit);
    QFETCH(QString, blq);
    QFETCH(bool, overdue);
    QFETCH(QString, expected);
    TestContext t;
    member(t, "000001", sit, blq);
    fee(t, "000001", t.ctx.today().addDays(-40), true);
    if (overdue)
        fee(t, "000001", t.ctx.today().addDays(-1), false);
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(status(t, "000001"), expected);
}

void TstBloqueio::dueTodayIsNotOverdue()
{
    TestContext t;
    member(t, "000042", "N", "");
    fee(t, "42", t.ctx.today(), false); // stored without its leading zeros
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(status(t, "000042"), QString("N/"));
    t.clock->setDate(t.ctx.today().addDays(1));
    QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
    QCOMPARE(status(t, "000042"), QString("B/A"));
}

void TstBloqueio::settlingUnblocksAtTheCallersCommit()
{
    TestContext t;
    member(t, "000001", "B", "A");
    fee(t, "000001", t.ctx.today().addDays(-5), false);
    Table m = t.db().table("Mensalidade");
    qint64 id = m.first("MensalidadeAberta").value->regId();
    {
        Transaction tx(t.db());
        QVERIFY(m.update(id, Row{{"Baixado", true}}).ok());
        QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
        QCOMPARE(status(t, "000001"), QString("N/")); // visible inside the caller's transaction
        QVERIFY(tx.commit().ok());
    }
    QCOMPARE(status(t, "000001"), QString("N/"));
}

void TstBloqueio::rollsBackWithTheCaller()
{
    TestContext t;
    member(t, "000001", "N", "");
    fee(t, "000001", t.ctx.today().addDays(-5), false);
    {
        Transaction tx(t.db());
        QVERIFY(BloqueiaInadimplentes(t.ctx).ok());
        QCOMPARE(status(t, "000001"), QString("B/A"));
    } // the caller gave up
    QCOMPARE(status(t, "000001"), QString("N/"));
}

QTEST_GUILESS_MAIN(TstBloqueio)
#include "tst_bloqueio.moc"
