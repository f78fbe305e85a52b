/*
 * Tests the printing of member cards in two ways: two tests call the rule functions on list lines
 * and print options directly, and the others drive the form "LstCarteira" through its widgets.
 * Tela opens the form and finds its widgets, pesquisaDevolve scripts what the member lookup picks,
 * and t.msgs and Visualizacoes record the messages and reports that come out. A list line such as
 * "000012 - Ana" carries the data all the way: the code is read back from it, turned into a
 * selection, and bound into the report's query. Steps within a test build on the list, focus and
 * message count left by earlier ones, so their order matters.
 */
#include "tst_listagensaluno_dados.h"
#include "support/FormDriver.h"
#include "core/Inicializacao.h"
#include "gym/alunos/ListagensAlunoRegras.h"
#include <QListWidget>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::alunos;
using namespace kelmo::report;
using namespace kelmo::test;

namespace {

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<FormBase>(t, "LstCarteira"))
    {
        // A failed opening leaves the pointers at their null defaults. A QVERIFY here would return
        // from the constructor alone, so the test itself has to check ok().
        if (!form)
            return;
        tudo = form->findChild<QRadioButton *>("OptTudo");
        sel = form->findChild<QRadioButton *>("OptSel");
        nsel = form->findChild<QRadioButton *>("OptNSel");
        lista = form->findChild<QListWidget *>("LstAluno");
        adicionar = botao(form.get(), "CmdAdicionar");
        remover = botao(form.get(), "CmdRemover");
        limpar = botao(form.get(), "CmdLimpar");
        impressora = botao(form.get(), "CmdImpressora");
    }
    // Must hold before a test touches a widget: they are found by name at run time, so a renamed
    // one shows up here as a null pointer, not as a build error.
    bool ok() const { return form && tudo && sel && nsel && lista && adicionar && remover && limpar && impressora; }
    QStringList linhas() const
    {
        QStringList l;
        for (int i = 0; i < lista->count(); ++i)
            l << lista->item(i)->text();
        return l;
    }
    // Owns the form; the raw pointers below point into it and die with it. The tests declare the
    // TestContext first, so that the form is destroyed before the context it was opened on.
    std::unique_ptr<FormBase> form;
    QRadioButton *tudo = nullptr, *sel = nullptr, *nsel = nullptr;
    QListWidget *lista = nullptr;
    QToolButton *adicionar = nullptr, *remover = nullptr, *limpar = nullptr, *impressora = nullptr;
};

// The member lookup hands back each code of the list in turn ("" = closed without a choice).
void pesquisaDevolve(TestContext &t, QStringList codigos)
{
    // Shared because the handler outlives this function, and so that copies of it would draw from
    // the same queue.
    auto fila = std::make_shared<QStringList>(std::move(codigos));
    t.nav->onOpen["PesquisaAluno"] = [&t, fila] {
        // A warning and not QVERIFY, whose bare return does not fit a lambda that returns int.
        if (!t.ctx.st.CodAluno.isEmpty())
            qWarning("CodAluno was not emptied before the lookup");
        // Once the queue runs out CodAluno is left alone, which looks like a lookup closed without
        // a choice.
        if (!fila->isEmpty())
            t.ctx.st.CodAluno = fila->takeFirst();
        return 0;
    };
}

} // namespace

class TstCarteira : public QObject {
    Q_OBJECT
private slots:
    void linhasDaLista();
    // Qt Test runs this one first and then calls selecaoDasCarteiras once for each row it adds.
    void selecaoDasCarteiras_data();
    void selecaoDasCarteiras();
    void abreEmTodosOsAlunos();
    void adicionaPelaPesquisa();
    void removeESeleciona();
    void limpaVoltaATodos();
    void imprimeConformeAOpcao();
    void teclaEnterNasOpcoes();
};

void TstCarteira::linhasDaLista()
{
    QCOMPARE(linhaCarteira("000012", "Ana"), QString("000012 - Ana"));
    // A short code is padded to six digits, and a null name still leaves the separator.
    QCOMPARE(linhaCarteira("12", QString()), QString("000012 - "));
    const QStringList l{"000012 - Ana", "000034 - Bruno"};
    QCOMPARE(codigoDaLinha(l[1]), QString("000034"));
    QVERIFY(alunoEstaInserido(l, "000034"));
    // "00003" is the start of "000034": a match on part of a code must not count as inserted.
    QVERIFY(!alunoEstaInserido(l, "00003"));
    QVERIFY(!alunoEstaInserido(l, "000056"));
    QVERIFY(!alunoEstaInserido({}, "000012"));
}

void TstCarteira::selecaoDasCarteiras_data()
{
    QTest::addColumn<int>("opcao");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QString>("formula"); // "-": refused
    QTest::addColumn<QStringList>("cartoes");
    // The cards expected when nothing is restricted, in the order printed; keep it in step with
    // the members poeAlunos stores.
    const QStringList todos{"000012", "000034", "000056", "000078", "000090", "000101", "000123", "000145", "000167",
                            "000189", "000200"};
    QTest::newRow("everyone, the list ignored") << int(OpcaoCarteira::Todos) << QStringList{"000012"} << "" << todos;
    // The formula keeps the order of the list (189, 12), while the cards come out by code (12,
    // 189).
    QTest::newRow("picked") << int(OpcaoCarteira::Selecionados) << QStringList{"000189", "000012"}
                            << "({Aluno.Codigo} in ['000189', '000012'])" << QStringList{"000012", "000189"};
    // mid(2, 8) skips 000012 and 000034 and stops before 000200: the 11 members less the 3 picked.
    QTest::newRow("all but the picked") << int(OpcaoCarteira::NaoSelecionados)
                                        << QStringList{"000200", "000012", "000034"}
                                        << "not ({Aluno.Codigo} in ['000200', '000012', '000034'])"
                                        << todos.mid(2, 8);
    QTest::newRow("picked, empty list") << int(OpcaoCarteira::Selecionados) << QStringList{} << "-" << QStringList{};
    // Excluding nobody is a valid request and prints everyone, whereas picking nobody is refused
    // in the row above.
    QTest::newRow("all but an empty list") << int(OpcaoCarteira::NaoSelecionados) << QStringList{}
                                           << "not ({Aluno.Codigo} in [])" << todos;
}

// Checks one row at three depths: the text of the selection, the cards the report engine prints
// with it, and the SQL compiled from it.
void TstCarteira::selecaoDasCarteiras()
{
    QFETCH(int, opcao);
    QFETCH(QStringList, codigos);
    QFETCH(QString, formula);
    QFETCH(QStringList, cartoes);
    QStringList linhas;
    for (const QString &c : codigos)
        linhas << c + " - Nome";
    // An empty optional means refused. One that holds a value may still restrict nothing, as in
    // the row for everyone, whose text is empty.
    const std::optional<ExprPtr> s = selecaoCarteira(OpcaoCarteira(opcao), linhas);
    if (formula == "-") {
        QVERIFY(!s);
        return;
    }
    QVERIFY(s);
    QCOMPARE(toText(*s), formula);
    // The card design, through the engine: one card per member chosen, the codes bound.
    TestContext t;
    poeAlunos(t);
    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + ArquivoCarteira;
    r.selection = *s;
    r.formulas << FormulaInput{"Titulo = 'Academia'", std::nullopt};
    ReportResult res = runReport(t.ctx, r);
    QVERIFY2(res.ok(), qPrintable(res.errorText));
    QCOMPARE(codigosDasLinhas(res.document->allTextLines()), cartoes);
    // The title is printed once per card, so counting it also catches a card printed twice.
    QCOMPARE(res.document->allTextLines().count("Academia"), cartoes.size());
    if (cartoes.contains("000189"))
        QVERIFY(res.document->allTextLines().contains("Joana D'Arc"));
    QString err;
    auto d = ReportDesign::load(findDesign(t.ctx, r.fileName), &err);
    QVERIFY2(d, qPrintable(err));
    int code = 0;
    // Compiled apart from the run above, to look at the SQL and its parameters.
    auto q = compileQuery(*d, t.ctx, {}, *s, &code, &err);
    QVERIFY2(q, qPrintable(err));
    // A code written into the SQL as a literal would bring its quotes along; the codes have to be
    // among the parameters instead.
    QVERIFY2(!q->sql.contains(u'\''), qPrintable(q->sql));
    if (OpcaoCarteira(opcao) != OpcaoCarteira::Todos)
        for (const QString &c : codigos)
            QVERIFY(q->params.contains(Value(c)));
}

void TstCarteira::abreEmTodosOsAlunos()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok());
    QCOMPARE(tela.form->windowTitle(), QString("Impressão de Carteirinhas"));
    QCOMPARE(rotulo(tela.form.get(), "LblTitulo")->text(), QString("Carteirinhas para Alunos"));
    QCOMPARE(tela.tudo->text(), QString("&Todos os Alunos"));
    QCOMPARE(tela.sel->text(), QString("Alunos &Selecionados"));
    QCOMPARE(tela.nsel->text(), QString("Alunos não &Selecionados"));
    QVERIFY(tela.tudo->isChecked());
    QCOMPARE(QApplication::focusWidget(), tela.tudo);
    QVERIFY(!tela.lista->isVisible() && !tela.adicionar->isVisible() && !tela.remover->isVisible());
    // Choosing an option by giving it the focus shows or hides the list.
    foca(tela.nsel);
    QVERIFY(tela.nsel->isChecked());
    QVERIFY(tela.lista->isVisible() && tela.adicionar->isVisible() && tela.remover->isVisible());
    foca(tela.tudo);
    QVERIFY(tela.tudo->isChecked());
    QVERIFY(!tela.lista->isVisible());
    foca(tela.sel);
    QVERIFY(tela.sel->isChecked() && tela.lista->isVisible());
    // Esc closes.
    QTest::keyClick(tela.form.get(), Qt::Key_Escape);
    QVERIFY(!tela.form->isVisible());
}

void TstCarteira::adicionaPelaPesquisa()
{
    TestContext t;
    poeAlunos(t);
    Tela tela(t);
    QVERIFY(tela.ok());
    foca(tela.sel);
    // Found, a second time (skipped), gone from the table (skipped), nothing chosen.
    pesquisaDevolve(t, {"000189", "000012", "000189", "000999", ""});
    for (int i = 0; i < 5; ++i) {
        // Junk before each click: if the form did not empty CodAluno before the lookup, the
        // handler would warn. Afterwards it must be empty even when the member was skipped.
        t.ctx.st.CodAluno = "lixo";
        clica(tela.adicionar);
        QVERIFY(t.ctx.st.CodAluno.isEmpty());
    }
    QCOMPARE(t.nav->opened.count("PesquisaAluno"), 5);
    // Lines stay in the order they were added, not by code.
    QCOMPARE(tela.linhas(), (QStringList{"000189 - Joana D'Arc", "000012 - Ana"}));
    QVERIFY(t.msgs->shown.isEmpty());
}

void TstCarteira::removeESeleciona()
{
    TestContext t;
    poeAlunos(t);
    Tela tela(t);
    QVERIFY(tela.ok());
    foca(tela.sel);
    pesquisaDevolve(t, {"000012", "000034", "000056"});
    for (int i = 0; i < 3; ++i)
        clica(tela.adicionar);
    QCOMPARE(tela.linhas().size(), 3);

    // Nothing selected.
    tela.lista->setCurrentRow(-1);
    // Qt keeps the current row and the selection apart, so both are cleared.
    tela.lista->clearSelection();
    // Set before the click, because the message comes up while the click is being handled.
    t.msgs->answer(Resp::Ok);
    clica(tela.remover);
    QCOMPARE(t.msgs->lastText(), QString("Por favor, selecione o aluno a ser excluído."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(QApplication::focusWidget(), tela.lista);
    QCOMPARE(tela.linhas().size(), 3);

    // The middle line: the one that followed is selected.
    tela.lista->setCurrentRow(1);
    clica(tela.remover);
    QCOMPARE(tela.linhas(), (QStringList{"000012 - Ana", "000056 - Carla"}));
    // 000056 moved up from row 2 into the gap, so the current row is still 1 and the next click
    // removes it.
    QCOMPARE(tela.lista->currentRow(), 1);
    // The last line: the new last line is selected.
    clica(tela.remover);
    QCOMPARE(tela.linhas(), QStringList{"000012 - Ana"});
    QCOMPARE(tela.lista->currentRow(), 0);
    QVERIFY(tela.lista->item(0)->isSelected());
    // The only line: an empty list, nothing selected.
    clica(tela.remover);
    QVERIFY(tela.linhas().isEmpty());
    QCOMPARE(tela.lista->currentRow(), -1);
    // The one message is the early request to select a member; the three removals said nothing.
    QCOMPARE(t.msgs->shown.size(), 1);
}

void TstCarteira::limpaVoltaATodos()
{
    TestContext t;
    poeAlunos(t);
    Tela tela(t);
    QVERIFY(tela.ok());
    foca(tela.nsel);
    pesquisaDevolve(t, {"000012", "000034"});
    clica(tela.adicionar);
    clica(tela.adicionar);
    // Back to everyone: the list is hidden but keeps its lines.
    foca(tela.tudo);
    QVERIFY(!tela.lista->isVisible());
    QCOMPARE(tela.linhas().size(), 2);
    foca(tela.nsel);
    clica(tela.limpar);
    QVERIFY(tela.linhas().isEmpty());
    QVERIFY(tela.tudo->isChecked());
    QCOMPARE(QApplication::focusWidget(), tela.tudo);
    QVERIFY(!tela.lista->isVisible() && !tela.adicionar->isVisible());
}

// Runs the options over one list, first empty and then with three members; vis.size() grows by one
// for each report sent.
void TstCarteira::imprimeConformeAOpcao()
{
    TestContext t;
    poeAlunos(t);
    Visualizacoes vis(t);
    Tela tela(t);
    QVERIFY(tela.ok());

    // Picked members, with an empty list: said, nothing sent.
    foca(tela.sel);
    t.msgs->answer(Resp::Ok);
    clica(tela.impressora);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Nenhum aluno foi adicionado à lista."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(QApplication::focusWidget(), tela.adicionar);
    QCOMPARE(vis.size(), 0);

    // All but an empty list: every card.
    foca(tela.nsel);
    clica(tela.impressora);
    QCOMPARE(vis.size(), 1);
    QCOMPARE(vis.codigos().size(), 11);

    pesquisaDevolve(t, {"000167", "000012", "000145"});
    for (int i = 0; i < 3; ++i)
        clica(tela.adicionar);
    clica(tela.impressora);
    QCOMPARE(vis.size(), 2);
    QCOMPARE(vis.legendas.value(1), QString("Impressão de Carteirinhas"));
    // Read before the next click; later checks call vis.pedido() again for the newest request.
    const ReportRequest &p = vis.pedido();
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + "Carteira.rpt");
    QVERIFY(p.selection);
    QCOMPARE(p.selectionText, QString("not ({Aluno.Codigo} in ['000167', '000012', '000145'])"));
    // 11 members less the 3 on the list.
    QCOMPARE(vis.codigos().size(), 8);
    QVERIFY(!vis.codigos().contains("000167"));

    // Changing the option keeps the list, so the same three codes now select instead of exclude.
    foca(tela.sel);
    clica(tela.impressora);
    QCOMPARE(vis.pedido().selectionText, QString("({Aluno.Codigo} in ['000167', '000012', '000145'])"));
    QCOMPARE(vis.codigos(), (QStringList{"000012", "000145", "000167"}));

    // Everyone, though the list holds members: no selection.
    foca(tela.tudo);
    clica(tela.impressora);
    // Two runs with NSel, one with Sel and this one; the refused attempt does not count.
    QCOMPARE(vis.size(), 4);
    QVERIFY(vis.pedido().selectionText.isEmpty() && !vis.pedido().selection);
    QCOMPARE(vis.codigos().size(), 11);
    QCOMPARE(t.msgs->shown.size(), 1);
    // The form stays open for another run.
    QVERIFY(tela.form->isVisible());
}

void TstCarteira::teclaEnterNasOpcoes()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.ok());
    enter(tela.tudo);
    QCOMPARE(QApplication::focusWidget(), tela.impressora);
    foca(tela.sel);
    enter(tela.sel);
    QCOMPARE(QApplication::focusWidget(), tela.adicionar);
    foca(tela.nsel);
    enter(tela.nsel);
    QCOMPARE(QApplication::focusWidget(), tela.adicionar);
    foca(tela.lista);
    enter(tela.lista);
    QCOMPARE(QApplication::focusWidget(), tela.impressora);
}

QTEST_MAIN(TstCarteira)
#include "tst_carteira.moc"
