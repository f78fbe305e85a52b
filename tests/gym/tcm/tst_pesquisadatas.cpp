// The two lookups of one member's dates: load tests and physical assessments,
// newest first, each line the date in ten characters; the load-test lookup hands a
// selected line back at once, the assessment lookup only on a double click or Enter.
#include "support/FormDriver.h"
#include <QListWidget>

using namespace kelmo;
using namespace kelmo::test;

namespace {

struct Caso {
    const char *pesquisa, *tabela;
    QString AppState::*devolucao;
    bool escreveAoSelecionar;
};

const Caso kCasos[] = {
    {"PesquisaTCM", "TCM", &AppState::DataTCM, true},
    {"PesquisaAntropometria", "Antropometria", &AppState::DataAntropometria, false},
};

void datas(TestContext &t, const QString &tabela)
{
    for (const QDate &d : {QDate(2024, 3, 5), QDate(2023, 11, 20), QDate(2024, 7, 1)})
        QVERIFY(t.db().table(tabela).insert(Row{{"Aluno", "000001"}, {"Data", d}, {"Instrutor", "0001"}}).ok());
    QVERIFY(t.db().table(tabela).insert(Row{{"Aluno", "000002"}, {"Data", QDate(2025, 1, 1)}, {"Instrutor", "0001"}}).ok());
}

} // namespace

class TstPesquisaDatas : public QObject {
    Q_OBJECT
private slots:
    void listaEDevolve_data();
    void listaEDevolve();
};

void TstPesquisaDatas::listaEDevolve_data()
{
    QTest::addColumn<int>("caso");
    QTest::newRow("TCM") << 0;
    QTest::newRow("Antropometria") << 1;
}

void TstPesquisaDatas::listaEDevolve()
{
    QFETCH(int, caso);
    const Caso &c = kCasos[caso];
    TestContext t;
    datas(t, c.tabela);
    t.ctx.st.CodAluno = "000001";
    auto f = abreForm<LookupDialog>(t, c.pesquisa);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Tela de Consulta"));
    ListaLinhas *l = f->lista()->lista();
    QStringList linhas;
    for (int i = 0; i < l->count(); ++i)
        linhas << l->linha(i);
    QCOMPARE(linhas, (QStringList{"01/07/2024", "05/03/2024", "20/11/2023"}));
    // A selection, then Esc: only the load-test lookup has handed the date back.
    f->lista()->setCurrentIndex(1);
    QCOMPARE((t.ctx.st.*c.devolucao), c.escreveAoSelecionar ? QString("05/03/2024") : QString());
    QTest::keyClick(f->lista()->edicao(), Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QCOMPARE((t.ctx.st.*c.devolucao), c.escreveAoSelecionar ? QString("05/03/2024") : QString());
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));

    // Enter hands the chosen line back and closes.
    t.ctx.st.*c.devolucao = QString();
    auto g = abreForm<LookupDialog>(t, c.pesquisa);
    g->lista()->setCurrentIndex(2);
    QTest::keyClick(g->lista()->edicao(), Qt::Key_Return);
    QCOMPARE((t.ctx.st.*c.devolucao), QString("20/11/2023"));
    QVERIFY(!g->isVisible());

    // A member with none lists nothing; with the edit line empty the back button
    // sends the focus back to the list.
    t.ctx.st.CodAluno = "000009";
    t.ctx.st.*c.devolucao = QString();
    auto h = abreForm<LookupDialog>(t, c.pesquisa);
    QCOMPARE(h->lista()->count(), 0);
    h->CmdVoltar->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(!h->CmdVoltar->hasFocus());
    QTest::keyClick(h->lista()->edicao(), Qt::Key_Return);
    QVERIFY((t.ctx.st.*c.devolucao).isEmpty());
}

QTEST_MAIN(TstPesquisaDatas)
#include "tst_pesquisadatas.moc"
