// The member lookup: filled after it comes up while a bar counts the lines, the
// code of the line selected last handed back in CodAluno, and a close in the middle
// of the fill.
#include "support/FormDriver.h"
#include <QProgressBar>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void poe(TestContext &t, const QString &codigo, const Value &nome)
{
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", codigo}, {"Nome", nome}}).ok());
}

std::unique_ptr<LookupDialog> abrePesquisa(TestContext &t)
{
    return abreForm<LookupDialog>(t, "PesquisaAluno");
}

// Waits (without a clock) until the fill is over.
bool preenchida(LookupDialog &d)
{
    for (int i = 0; i < 1000 && !d.preenchido(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return d.preenchido();
}

QStringList linhas(LookupDialog &d)
{
    QStringList l;
    for (int i = 0; i < d.lista()->count(); ++i)
        l << d.lista()->lista()->linha(i);
    return l;
}

void clicaLinha(LookupDialog &d, int linha, bool duplo = false)
{
    ListaLinhas *l = d.lista()->lista();
    const QPoint p = l->retanguloDaLinha(linha).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
    if (duplo)
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
}

} // namespace

class TstPesquisaAluno : public QObject {
    Q_OBJECT
private slots:
    void preencheDepoisDeAparecer();
    void tabelaVazia();
    void devolveOCodigoDaUltimaLinha();
    void enterEDuploCliqueFecham();
    void ctrlHomeEEndSemTeclasDeFuncao();
    void fecharNoMeioParaOPreenchimento();
};

void TstPesquisaAluno::preencheDepoisDeAparecer()
{
    TestContext t;
    poe(t, "000002", "bruno");
    poe(t, "000010", "Maria Aparecida Dos Santos Figueiredo Nogueira");
    poe(t, "000001", "Álvaro");
    poe(t, "000003", Value::null());
    auto d = abrePesquisa(t);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString("Tela de Consulta"));
    QVERIFY(d->Progress);
    QVERIFY(preenchida(*d));
    QCOMPARE(linhas(*d), (QStringList{QString(40, u' ') + " | 000003",
                                      "Álvaro" + QString(34, u' ') + " | 000001",
                                      "bruno" + QString(35, u' ') + " | 000002",
                                      "Maria Aparecida Dos Santos Figueiredo No | 000010"}));
    QCOMPARE(d->Progress->maximum(), 4);
    QCOMPARE(d->Progress->value(), 4);
    QVERIFY(!d->Progress->isVisible());
    QCOMPARE(d->height(), FormBase::tw(4965)); // the strip of the bar is cut off
    QCOMPARE(d->lista()->font().family(), fonteFixa().family());
    QCOMPARE(rotulo(d.get(), "LblUf")->text(), QString("Nome"));
    QCOMPARE(rotulo(d.get(), "Label2")->text(), QString("Código"));
    QTest::mouseMove(d->CmdVoltar);
    QCOMPARE(d->mensagem()->text(), QString("Volta a tela anterior."));
}

void TstPesquisaAluno::tabelaVazia()
{
    TestContext t;
    auto d = abrePesquisa(t);
    QVERIFY(d);
    QVERIFY(preenchida(*d));
    QCOMPARE(d->lista()->count(), 0);
    QVERIFY(!d->Progress->isVisible());
    QCOMPARE(d->height(), FormBase::tw(4965));
    // Enter with nothing chosen closes with CodAluno empty.
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Return);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodAluno, QString());
}

void TstPesquisaAluno::devolveOCodigoDaUltimaLinha()
{
    TestContext t;
    poe(t, "000001", "Ana");
    poe(t, "000002", "Bia");
    auto d = abrePesquisa(t);
    QVERIFY(d);
    QVERIFY(preenchida(*d));
    clicaLinha(*d, 1);
    QCOMPARE(t.ctx.st.CodAluno, QString("000002"));
    QVERIFY(d->isVisible());
    // Arrow keys select too; Esc keeps the line selected last as chosen.
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Up);
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));

    // The return button closes the same way, and takes the focus only with a line chosen.
    t.ctx.st.CodAluno.clear();
    auto e = abrePesquisa(t);
    QVERIFY(e);
    QVERIFY(preenchida(*e));
    foca(e->CmdVoltar);
    QVERIFY(e->lista()->edicao()->hasFocus());
    clicaLinha(*e, 0);
    e->CmdVoltar->click();
    QVERIFY(!e->isVisible());
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));
}

void TstPesquisaAluno::enterEDuploCliqueFecham()
{
    TestContext t;
    poe(t, "000001", "Ana");
    poe(t, "000002", "Bia");
    {
        auto d = abrePesquisa(t);
        QVERIFY(d);
        QVERIFY(preenchida(*d));
        clicaLinha(*d, 1, true);
        QVERIFY(!d->isVisible());
        QCOMPARE(t.ctx.st.CodAluno, QString("000002"));
    }
    {
        // Typed text: what stands at 44..49 of it, nothing for a short text.
        t.ctx.st.CodAluno = "000002";
        auto d = abrePesquisa(t);
        QVERIFY(d);
        QVERIFY(preenchida(*d));
        QTest::keyClicks(d->lista()->edicao(), "An");
        QTest::keyClick(d->lista()->edicao(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
        QCOMPARE(t.ctx.st.CodAluno, QString());
    }
}

void TstPesquisaAluno::ctrlHomeEEndSemTeclasDeFuncao()
{
    TestContext t;
    poe(t, "000001", "Ana");
    poe(t, "000002", "Bia");
    poe(t, "000003", "Caio");
    auto d = abrePesquisa(t);
    QVERIFY(d);
    QVERIFY(preenchida(*d));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(t.ctx.st.CodAluno, QString("000003"));
    QTest::keyClick(d->lista()->edicao(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F4, Qt::Key_F12})
        QTest::keyClick(d->lista()->edicao(), k);
    QVERIFY(t.nav->opened.isEmpty());
    QVERIFY(d->isVisible());
}

void TstPesquisaAluno::fecharNoMeioParaOPreenchimento()
{
    // A double click on the first line while the list is still filling hands its code
    // back, closes, and stops the fill: the dialog is not touched again. (The first
    // screen comes at once, then one line at a time.)
    TestContext t;
    const int n = 60;
    for (int i = 1; i <= n; ++i)
        poe(t, QString("%1").arg(i, 6, 10, QChar('0')), QString("Aluno %1").arg(i, 2, 10, QChar('0')));
    const FormFactory *f = FormRegistry::instance().find("PesquisaAluno");
    QVERIFY(f);
    std::unique_ptr<LookupDialog> d(qobject_cast<LookupDialog *>((*f)(t.ctx, nullptr)));
    QVERIFY(d);
    d->listaLinhas()->setPrimeiroLote(1);
    d->listaLinhas()->setLote(1);
    int acrescentadas = 0;
    QObject::connect(d->lista()->lista()->model(), &QAbstractItemModel::rowsInserted, d.get(), [&] {
        if (++acrescentadas == 2)
            QMetaObject::invokeMethod(
                d.get(), [&] { emit d->lista()->lista()->linhaDuploClique(0); },
                Qt::QueuedConnection);
    });
    d->show();
    for (int i = 0; i < 1000 && d->isVisible(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QVERIFY(!d->isVisible());
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));
    QVERIFY(d->lista()->count() < n);
    QVERIFY(!d->preenchido());
    QVERIFY(d->Progress->value() < n);
    QCOMPARE(d->Progress->maximum(), n);
    QVERIFY(d->height() != FormBase::tw(4965));
}

QTEST_MAIN(TstPesquisaAluno)
#include "tst_pesquisaaluno.moc"
