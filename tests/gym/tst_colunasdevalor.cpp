// The lists with a column of amounts: the member's fees and the member browser.
// The largest amounts are shown whole in the column, never elided; with ordinary
// amounts the column keeps its width, as always.
#include "tst_mensalsuporte.h"
#include "support/ValorVisivel.h"
#include "gym/alunos/ConsultaAluno.h"
#include "gym/alunos/ConsultaAlunoRegras.h"
#include "gym/mensalidades/FrmMensalidades.h"
#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;

// Puts two screens through the same checks, with three amounts each: two too long for an ordinary
// column and one common.
class TstColunasDeValor : public QObject {
    Q_OBJECT
private slots:
    void colunas_data();
    void colunas();
};

void TstColunasDeValor::colunas_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("mostrado");
    for (const char *tela : {"FrmMensalidades", "ConsultaAluno"}) {
        QTest::addRow("%s bilhões", tela) << tela << qint64(999999999900) << "9.999.999.999,00";
        QTest::addRow("%s menos cem milhões", tela) << tela << qint64(-10000000000) << "-100.000.000,00";
        QTest::addRow("%s comum", tela) << tela << qint64(15000) << "150,00";
    }
}

void TstColunasDeValor::colunas()
{
    QFETCH(QString, tela);
    QFETCH(qint64, centavos);
    QFETCH(QString, mostrado);
    TestContext t;
    // Two members and their fees: one amount as the row asks, the others ordinary.
    membro(t, {.codigo = "000002", .valor = reais(centavos), .dia = 10});
    membro(t, {.codigo = "000003", .valor = reais(7000), .dia = 10});
    mensalidade(t, "000001", "000002", QDate(2024, 1, 10), true, reais(12345));
    // The row's amount is stored both as the member's own value and as this fee, so that either
    // screen has it to show.
    mensalidade(t, "000002", "000002", QDate(2024, 2, 10), false, reais(centavos));
    mensalidade(t, "000003", "000002", QDate(2024, 3, 10));
    t.ctx.st.CodAluno = "000002";

    // Keeps the form alive after its branch ends, since view and h point into it.
    std::unique_ptr<QWidget> f;
    QAbstractItemView *view = nullptr;
    QHeaderView *h = nullptr;
    int coluna = 0, padrao = 0;
    if (tela == "FrmMensalidades") {
        auto m = abreForm<FrmMensalidades>(t, tela);
        QVERIFY(m);
        view = m->ListView1;
        h = m->ListView1->header();
        coluna = 2;
        padrao = FormBase::tw(1500);
        f = std::move(m);
    } else {
        auto c = abreForm<ConsultaAluno>(t, tela);
        QVERIFY(c);
        // The browser fills while events are processed. The wait is capped at 1000 rounds of up to
        // 10 ms, about ten seconds, and a list still unfilled then fails the test.
        for (int i = 0; i < 1000 && !c->preenchido(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QVERIFY(c->preenchido());
        view = c->ListView1;
        h = c->ListView1->horizontalHeader();
        coluna = alunos::ColValor;
        padrao = FormBase::tw(alunos::larguraColuna(alunos::ColValor));
        f = std::move(c);
    }
    QStringList valores;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        valores << view->model()->index(r, coluna).data().toString();
    // Comes before the width check, which would prove nothing if the amount were not in the
    // column.
    QVERIFY2(valores.contains(mostrado), qPrintable(valores.join('|')));
    QVERIFY2(colunaInteira(view, h, coluna), qPrintable(valores.join('|')));
    // 15000 is the ordinary amount in colunas_data, so change both together. The long amounts may
    // widen the column but must not narrow it.
    if (centavos == 15000)
        QCOMPARE(h->sectionSize(coluna), padrao);
    else
        QVERIFY(h->sectionSize(coluna) >= padrao);
}

QTEST_MAIN(TstColunasDeValor)
#include "tst_colunasdevalor.moc"
