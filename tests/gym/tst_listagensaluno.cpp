/*
 * Tests the member listings by birthday, by situation and by classification at two levels. The
 * rule tests build a typed selection, compare its text form and run it through the report engine
 * on rows put in by poeAlunos, with data tables giving the expected formula and the member codes
 * in printed order. The form tests open the forms by name, drive focus, keys and clicks, and read
 * the requests gathered by Visualizacoes. Tests that need a database or messages make their own
 * TestContext, so rows and queued answers do not pass between them. An answer is queued before the
 * action that raises its message.
 */
#include "tst_listagensaluno_dados.h"
#include "support/FormDriver.h"
#include "core/Inicializacao.h"
#include "gym/alunos/ListagensAlunoRegras.h"
#include "ui/patterns/MaskedEdit.h"
#include <QComboBox>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::alunos;
using namespace kelmo::report;
using namespace kelmo::test;

namespace {

// A listing run straight through the engine, as the viewer would run it.
QStringList roda(TestContext &t, const QString &arquivo, const ExprPtr &selecao, QStringList *linhas = nullptr)
{
    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + arquivo;
    r.selection = selecao;
    // The title set here is the first line of text that selecaoDeAniversario expects.
    r.formulas << FormulaInput{"Titulo = 'Academia'", std::nullopt};
    ReportResult res = runReport(t.ctx, r);
    if (!res.ok())
        qWarning("%s", qPrintable(res.errorText));
    // The document is read only after a successful run; a failed one gives a single marker line
    // instead, and the warning above carries the reason.
    const QStringList l = res.ok() ? res.document->allTextLines() : QStringList{"<falhou>"};
    if (linhas)
        *linhas = l;
    return codigosDasLinhas(l);
}

// The SQL of a selection on a design binds every value the selection holds.
void soValoresLigados(TestContext &t, const QString &arquivo, const ExprPtr &selecao, const QList<Value> &valores)
{
    // The design is compiled but not run, as only the SQL text and its parameters matter here. A
    // failing QVERIFY returns from this helper alone: the calling test is marked failed but goes
    // on.
    QString err;
    auto d = ReportDesign::load(findDesign(t.ctx, BuscaDiretorioBanco(t.ctx) + arquivo), &err);
    QVERIFY2(d, qPrintable(err));
    int code = 0;
    auto q = compileQuery(*d, t.ctx, {}, selecao, &code, &err);
    QVERIFY2(q, qPrintable(err));
    for (const Value &v : valores) {
        // The value must be absent from the SQL text and present among the parameters. Either
        // check alone would not do: a value could be both written into the text and bound, or be
        // missing from both.
        QVERIFY2(!q->sql.contains(v.plainText()), qPrintable(q->sql));
        QVERIFY(q->params.contains(v));
    }
}

} // namespace

// Qt Test pairs each _data slot with the slot of the same name and runs the test once per row, so
// the two names must change together.
class TstListagensAluno : public QObject {
    Q_OBJECT
private slots:
    void diaEMesDaCaixa_data();
    void diaEMesDaCaixa();
    void selecaoDeAniversario_data();
    void selecaoDeAniversario();
    void selecaoPorSituacao_data();
    void selecaoPorSituacao();
    void selecaoPorClassificacao_data();
    void selecaoPorClassificacao();
    void formulariosRegistrados();
    void telefonesInteiros_data();
    void telefonesInteiros();

    void aniversariantesNaTela();
    void aniversariantesCaixasDeDiaEMes();
    void situacaoNaTela();
    void classificacaoNaTela();
    void classificacaoCaixaECodigo();
};

// ---------------------------------------------------------------- rules

void TstListagensAluno::diaEMesDaCaixa_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado"); // "" refused
    // The same typed day is judged by the month of hoje: March has 31 days, April 30 and February
    // 2023 has 28.
    const QDate marco(2024, 3, 5), abril(2024, 4, 10), fev(2023, 2, 1);
    QTest::newRow("empty box passes") << marco << "__/__" << "__/__";
    QTest::newRow("full date") << marco << "15/12" << "15/12";
    QTest::newRow("day alone takes the month") << marco << "07/__" << "07/03";
    QTest::newRow("31 in March") << marco << "31/__" << "31/03";
    QTest::newRow("31 in April refused") << abril << "31/__" << "";
    QTest::newRow("29/02 passes") << marco << "29/02" << "29/02";
    // A full 29/02 is a day of any year, so it passes even with 2023 as the current year. In the
    // next row the day alone is completed from that same February 2023, which has no 29th, and is
    // refused.
    QTest::newRow("29/02 passes in a common year") << fev << "29/02" << "29/02";
    QTest::newRow("29 alone in a common February refused") << fev << "29/__" << "";
    QTest::newRow("30/02 refused") << marco << "30/02" << "";
    QTest::newRow("day 00 refused") << marco << "00/05" << "";
    QTest::newRow("month 13 refused") << marco << "15/13" << "";
    // A half-filled part is refused rather than padded: 7_ is not read as 07. Only a wholly empty
    // month is completed, and a month without a day is refused too.
    QTest::newRow("one digit of the day") << marco << "7_/__" << "";
    QTest::newRow("one digit of the month") << marco << "15/1_" << "";
    QTest::newRow("month without day") << marco << "__/03" << "";
}

void TstListagensAluno::diaEMesDaCaixa()
{
    QFETCH(QDate, hoje);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // A refusal comes back without a value and becomes a null QString, which Qt compares equal to
    // the "" of the row. The untouched mask is a value, not a refusal; that both bounds are filled
    // in is asked only when the listing is run.
    QCOMPARE(validaDiaMes(texto, hoje).value_or(QString()), esperado);
}

void TstListagensAluno::selecaoDeAniversario_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("alunos");
    // The bounds are turned from day/month to month/day so that comparing them as text follows the
    // calendar: '03/05' lies between '03/01' and '03/31'. Both ends are included.
    QTest::newRow("March") << "01/03" << "31/03"
                           << "{Aluno.Situacao} = 'N' And {@DataNasc} >= '03/01' And {@DataNasc} <= '03/31'"
                           << QStringList{"000012", "000167"}; // Bruno is blocked
    // The first bound is later in the year than the last, so the two comparisons are joined by Or.
    // With And nothing could match, as no text is both at least '12/15' and at most '01/15'. A
    // birthday on 16 January gives '01/16', which fails both parts.
    QTest::newRow("across the new year")
        << "15/12" << "15/01" << "{Aluno.Situacao} = 'N' And ({@DataNasc} >= '12/15' Or {@DataNasc} <= '01/15')"
        << QStringList{"000090", "000200", "000189", "000078"}; // Hugo is blocked, Fábio born the 16th
    QTest::newRow("one day, any year") << "05/03" << "05/03"
                                       << "{Aluno.Situacao} = 'N' And {@DataNasc} >= '03/05' And {@DataNasc} <= '03/05'"
                                       << QStringList{"000012", "000167"};
    // The comparison works on month and day text without a year, so 29 February needs no leap year
    // to be matched.
    QTest::newRow("29 February") << "29/02" << "29/02"
                                 << "{Aluno.Situacao} = 'N' And {@DataNasc} >= '02/29' And {@DataNasc} <= '02/29'"
                                 << QStringList{"000056"};
    // Eight of the nine normal members are expected; 000123 is the one left out for lack of a
    // birth date.
    QTest::newRow("the whole year") << "01/01" << "31/12"
                                    << "{Aluno.Situacao} = 'N' And {@DataNasc} >= '01/01' And {@DataNasc} <= '12/31'"
                                    << QStringList{"000090", "000200", "000101", "000056", "000012", "000167",
                                                   "000189", "000078"}; // no birth date: never listed
    // An empty result is still a full report: the test also reads the title, a total of 0 and the
    // print date for this row.
    QTest::newRow("no birthday in the range") << "01/06" << "30/06"
                                              << "{Aluno.Situacao} = 'N' And {@DataNasc} >= '06/01' And {@DataNasc} <= '06/30'"
                                              << QStringList{};
}

void TstListagensAluno::selecaoDeAniversario()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, formula);
    QFETCH(QStringList, alunos);
    TestContext t;
    poeAlunos(t);
    const ExprPtr s = selecaoAniversario(inicial, final);
    QCOMPARE(toText(s), formula);
    QStringList linhas;
    QCOMPARE(roda(t, ArquivoAniversario, s, &linhas), alunos);
    // The bound values are looked for in the form limiteAniversario gives them, not as typed in
    // the boxes.
    soValoresLigados(t, ArquivoAniversario, s, {Value(limiteAniversario(inicial)), Value(limiteAniversario(final))});
    // The same text, read by the engine, selects the same members.
    QCOMPARE(roda(t, ArquivoAniversario, parseSelection(formula)), alunos);
    QCOMPARE(linhas.value(0), QString("Academia"));
    // The print time comes from the clock of the test context, not the machine's, so the line can
    // be compared whole.
    QCOMPARE(linhas.last(), QString("Impresso em 05/03/2024 10:00:00"));
    QVERIFY(linhas.contains(QString("Total de alunos: %1").arg(alunos.size())));
    // One full line is checked where 000012 is sure to be listed. It prints dates day first,
    // although the selection compares them month first.
    if (inicial == "05/03")
        QVERIFY(linhas.contains("05/03 000012 Ana 05/03/1990 (11)5555-0000"));
}

void TstListagensAluno::selecaoPorSituacao_data()
{
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("alunos");
    QTest::addColumn<QStringList>("linhas"); // lines the report must hold
    // The position is the index in the form's list: 0 sets no filter, 1 takes 'N' and 2 takes 'B'.
    // The normal group prints before the blocked one, so 000034 and 000145 come last, and the
    // group counts 9 and 2 add up to the total of 11.
    QTest::newRow("everyone") << 0 << ""
                              << QStringList{"000012", "000056", "000078", "000090", "000101", "000123", "000167",
                                             "000189", "000200", "000034", "000145"}
                              << QStringList{"Alunos normais", "Alunos nesta situação: 9", "Alunos bloqueados",
                                             "000034 Bruno Automático (11)5555-0000", "000145 Hugo Manual (11)5555-0000",
                                             "Alunos nesta situação: 2", "Total de alunos: 11"};
    // The name with an apostrophe has to print unchanged.
    QTest::newRow("normal") << 1 << "{Aluno.Situacao} = 'N'"
                            << QStringList{"000012", "000056", "000078", "000090", "000101", "000123", "000167",
                                           "000189", "000200"}
                            << QStringList{"Alunos normais", "000189 Joana D'Arc (11)5555-0000", "Total de alunos: 9"};
    QTest::newRow("blocked") << 2 << "{Aluno.Situacao} = 'B'" << QStringList{"000034", "000145"}
                             << QStringList{"Alunos bloqueados", "Total de alunos: 2"};
}

void TstListagensAluno::selecaoPorSituacao()
{
    QFETCH(int, posicao);
    QFETCH(QString, formula);
    QFETCH(QStringList, alunos);
    QFETCH(QStringList, linhas);
    TestContext t;
    // Asked before any member exists, so even position 0, which has no filter, must find none.
    QCOMPARE(existemAlunosNaSituacao(t.ctx, posicao).value, false);
    poeAlunos(t);
    const ExprPtr s = selecaoSituacao(posicao);
    QCOMPARE(toText(s), formula);
    QStringList texto;
    QCOMPARE(roda(t, ArquivoSituacao, s, &texto), alunos);
    // Each expected text must equal a whole line of the report, not just a part of one; their
    // order is not checked here.
    for (const QString &l : linhas)
        QVERIFY2(texto.contains(l), qPrintable(l));
    const DbResult<bool> existe = existemAlunosNaSituacao(t.ctx, posicao);
    QVERIFY(existe.ok());
    QVERIFY(existe.value);
    // With nobody blocked, the blocked members' pre-check finds none.
    QVERIFY(t.db().exec("UPDATE Aluno SET Situacao = 'N'").ok());
    // The update turns the two blocked members into normal ones, so positions 0 and 1 still find
    // members and only 2 finds none.
    QCOMPARE(existemAlunosNaSituacao(t.ctx, posicao).value, posicao != 2);
}

void TstListagensAluno::selecaoPorClassificacao_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("alunos");
    QTest::addColumn<QStringList>("linhas");
    // Members without a classification form the first group, then the codes follow in order: 2 + 5
    // + 3 + 1 = 11. Code 003 has no description to print, yet its member 000101 is still listed.
    // Blocked members such as 000034 and 000145 appear too, since this listing does not filter by
    // situation.
    QTest::newRow("all") << "" << ""
                         << QStringList{"000078", "000200", "000012", "000056", "000123", "000145", "000189",
                                        "000034", "000090", "000167", "000101"}
                         << QStringList{"Classificação: Sem classificação", "Classificação: 001 - Musculação",
                                        "000145 Hugo Bloqueado (11)5555-0000", "Alunos nesta classificação: 5",
                                        "Classificação: 002 - Natação", "Classificação: 003 - ",
                                        "Total de alunos: 11"};
    QTest::newRow("typed 1") << "1" << "{Aluno.Classificacao} = '001'"
                             << QStringList{"000012", "000056", "000123", "000145", "000189"}
                             << QStringList{"Classificação: 001 - Musculação", "000012 Ana Normal (11)5555-0000",
                                            "Total de alunos: 5"};
    QTest::newRow("002") << "002" << "{Aluno.Classificacao} = '002'" << QStringList{"000034", "000090", "000167"}
                         << QStringList{"Classificação: 002 - Natação"};
    // The code is padded and the selection built even though no member has it; the pre-check is
    // what reports that there is nothing to list.
    QTest::newRow("no members") << "9" << "{Aluno.Classificacao} = '009'" << QStringList{} << QStringList{};
}

void TstListagensAluno::selecaoPorClassificacao()
{
    QFETCH(QString, digitado);
    QFETCH(QString, formula);
    QFETCH(QStringList, alunos);
    QFETCH(QStringList, linhas);
    TestContext t;
    poeAlunos(t);
    // Empty text stands for all classifications and is kept away from codigoClassificacao, which
    // pads typed digits to three places: 1 becomes 001.
    const QString codigo = digitado.isEmpty() ? QString() : codigoClassificacao(digitado);
    const ExprPtr s = selecaoClassificacao(codigo);
    QCOMPARE(toText(s), formula);
    QStringList texto;
    QCOMPARE(roda(t, ArquivoClassificacao, s, &texto), alunos);
    for (const QString &l : linhas)
        QVERIFY2(texto.contains(l), qPrintable(l));
    // With an empty code the pre-check asks for members of any classification, so it must agree
    // with the list from the report in both cases.
    QCOMPARE(existemAlunosNaClassificacao(t.ctx, codigo).value, !alunos.isEmpty());
    // Without a code the selection holds no value that could be bound.
    if (!codigo.isEmpty())
        soValoresLigados(t, ArquivoClassificacao, s, {Value(codigo)});
}

void TstListagensAluno::formulariosRegistrados()
{
    // The menu items open these forms by name.
    for (const char *f : {"LstAlunoAn", "LstAlunoSit", "LstAlunoCla", "LstCarteira"})
        QVERIFY2(FormRegistry::instance().has(QString::fromLatin1(f)), f);
}

// A phone of nine digits after the area code prints whole in every listing that
// prints phones: on its line no other text runs into it, and it ends within the
// right margin.
void TstListagensAluno::telefonesInteiros_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("telefones");
    // The birthday listing is expected to print both the Telefone and the Celular of the member;
    // the other two are checked for Telefone alone.
    QTest::newRow("aniversariantes") << QString(ArquivoAniversario) << QStringList{"(11)98765-4321", "(21)99876-5432"};
    QTest::newRow("situacao") << QString(ArquivoSituacao) << QStringList{"(11)98765-4321"};
    QTest::newRow("classificacao") << QString(ArquivoClassificacao) << QStringList{"(11)98765-4321"};
}

void TstListagensAluno::telefonesInteiros()
{
    QFETCH(QString, arquivo);
    QFETCH(QStringList, telefones);
    TestContext t;
    // This is the only member in the table, so its code marks a single line to look for and the
    // request below needs no selection.
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000777"}, {"Nome", "Lia Prado"}, {"Situacao", "N"},
                                             {"Bloqueio", ""}, {"DataNasc", QDate(1990, 6, 7)},
                                             {"Classificacao", "001"}, {"Telefone", "(11)98765-4321"},
                                             {"Celular", "(21)99876-5432"}}).ok());
    QVERIFY(t.db().table("Classificacao").insert(Row{{"Codigo", "001"}, {"Descricao", "Musculação"}}).ok());
    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + arquivo;
    r.formulas << FormulaInput{"Titulo = 'Academia'", std::nullopt};
    ReportResult res = runReport(t.ctx, r);
    QVERIFY2(res.ok(), qPrintable(res.errorText));
    const Document &d = *res.document;
    QList<TextItem> linha;
    // The item holding the code gives the height of the line. Texts on the same page whose y
    // differs from it by less than 1 are gathered as that line, the code itself among them.
    for (const DocPage &p : d.pages) {
        for (const DocItem &i : p.items)
            if (auto *ti = std::get_if<TextItem>(&i); ti && ti->text == u"000777")
                for (const DocItem &j : p.items)
                    if (auto *tj = std::get_if<TextItem>(&j); tj && qAbs(tj->pos.y() - ti->pos.y()) < 1)
                        linha << *tj;
    }
    QVERIFY(!linha.isEmpty());
    // The limit is in the same units as the item positions, so it can be compared with x1
    // directly.
    const double margem = d.pageSize.width() - 720;
    for (const QString &fone : telefones) {
        // The item's text must equal the number exactly, so a number cut short or joined to other
        // text is not found and fails here.
        auto it = std::find_if(linha.begin(), linha.end(), [&](const TextItem &i) { return i.text == fone; });
        QVERIFY2(it != linha.end(), qPrintable(fone));
        // The end is measured from the drawn text in the item's own font, not from the width of
        // its field, so a number wider than its field is noticed.
        const double x0 = it->pos.x(), x1 = x0 + it->font.textWidth(fone);
        QVERIFY2(x1 <= margem, qPrintable(QString("%1 ends at %2, past %3").arg(fone).arg(x1).arg(margem)));
        for (const TextItem &o : linha) {
            if (o.text == fone)
                continue;
            const double o0 = o.pos.x(), o1 = o0 + o.font.textWidth(o.text);
            // Two texts are apart when one ends at or before the start of the other. For a phone
            // from 100 to 180, a text from 180 to 200 passes because touching is allowed, while
            // one from 179 to 200 overlaps.
            QVERIFY2(o1 <= x0 || x1 <= o0, qPrintable(QString("%1 and %2 overlap").arg(fone, o.text)));
        }
    }
}

// ---------------------------------------------------------------- forms

void TstListagensAluno::aniversariantesNaTela()
{
    TestContext t;
    poeAlunos(t);
    // Made before the first click so that each request the form sends to be viewed is counted.
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, "LstAlunoAn");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Listagem de Alunos"));
    auto *ini = f->findChild<MaskedEdit *>("TxtDataInicial");
    auto *fim = f->findChild<MaskedEdit *>("TxtDataFinal");
    auto *video = botao(f.get(), "CmdImprimir");
    QVERIFY(ini && fim && video);
    QCOMPARE(video->text(), QString("&Vídeo"));
    QCOMPARE(ini->texto(), QString("__/__"));

    // Both bounds are required, the first one first.
    t.msgs->answer(Resp::Ok);
    clica(video);
    // Message texts are compared letter for letter, so a change of wording in the form has to be
    // made here as well.
    QCOMPARE(t.msgs->lastText(), QString("O campo referente a data inicial de anivesário do aluno não deve ficar vazio."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(QApplication::focusWidget(), ini);
    ini->setTexto("15/12");
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("O campo referente a data final de anivesário do aluno não deve ficar vazio."));
    QCOMPARE(QApplication::focusWidget(), fim);
    // Neither refused click may have sent a report.
    QCOMPARE(vis.size(), 0);

    // Across the new year: both parts listed.
    fim->setTexto("15/01");
    // No answer is queued for this click because no message is expected; the count of 2 further
    // down confirms it.
    clica(video);
    QCOMPARE(vis.size(), 1);
    QCOMPARE(vis.legendas.value(0), QString("Listagem de Aluno Aniversariantes"));
    const ReportRequest &p = vis.pedido();
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + "LAlunoAn.rpt");
    QVERIFY(p.selection); // typed, not a text to parse
    QCOMPARE(p.selectionText, QString("{Aluno.Situacao} = 'N' And ({@DataNasc} >= '12/15' Or {@DataNasc} <= '01/15')"));
    QCOMPARE(vis.codigos(), (QStringList{"000090", "000200", "000189", "000078"}));
    QCOMPARE(t.msgs->shown.size(), 2);
    // The inputs stay for the next run.
    QCOMPARE(ini->texto(), QString("15/12"));
    QCOMPARE(fim->texto(), QString("15/01"));
}

void TstListagensAluno::aniversariantesCaixasDeDiaEMes()
{
    TestContext t;
    // The date is set before the form opens. April has 30 days, which the case of 31 below depends
    // on.
    t.clock->setDate(QDate(2024, 4, 10));
    auto f = abreForm<FormBase>(t, "LstAlunoAn");
    QVERIFY(f);
    auto *ini = f->findChild<MaskedEdit *>("TxtDataInicial");
    auto *fim = f->findChild<MaskedEdit *>("TxtDataFinal");
    auto *video = botao(f.get(), "CmdImprimir");
    foca(ini);
    QCOMPARE(QApplication::focusWidget(), ini);

    // Enter in an empty box: today, and on to the next box.
    enter(ini);
    QCOMPARE(ini->texto(), QString("10/04"));
    QCOMPARE(QApplication::focusWidget(), fim);
    enter(fim);
    QCOMPARE(fim->texto(), QString("10/04"));
    QCOMPARE(QApplication::focusWidget(), video);

    // Entering the first box again empties the second.
    foca(ini);
    // This clearing also happens on each later return to the first box, so the second has to be
    // filled in again after it.
    QCOMPARE(fim->texto(), QString("__/__"));

    // A day alone takes the current month; 31 does not exist in April.
    ini->setTexto("07/__");
    // The box is checked when it loses the focus, so moving on is what completes 07/__ to 07/04.
    foca(fim);
    QCOMPARE(ini->texto(), QString("07/04"));
    QCOMPARE(QApplication::focusWidget(), fim);
    fim->setTexto("31/__");
    t.msgs->answer(Resp::Ok);
    // Leaving with 31/__ would give 31/04, so the box is emptied and the focus is pulled back from
    // the button.
    foca(video);
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite como no formato 'dd/mm'."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(fim->texto(), QString("__/__"));
    QCOMPARE(QApplication::focusWidget(), fim);

    // An invalid first bound is reset and keeps the focus.
    foca(ini);
    ini->setTexto("30/02");
    t.msgs->answer(Resp::Ok);
    foca(fim);
    QCOMPARE(ini->texto(), QString("__/__"));
    QCOMPARE(QApplication::focusWidget(), ini);
    QCOMPARE(t.msgs->shown.size(), 2);

    // The second box sends the focus back while the first is empty.
    foca(fim);
    // This return is silent: no answer is queued, and the message count is still 2 at the end.
    QCOMPARE(QApplication::focusWidget(), ini);
    // 29/02 is a bound.
    ini->setTexto("29/02");
    foca(fim);
    QCOMPARE(QApplication::focusWidget(), fim);
    QCOMPARE(ini->texto(), QString("29/02"));
    QCOMPARE(t.msgs->shown.size(), 2);
}

void TstListagensAluno::situacaoNaTela()
{
    TestContext t;
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, "LstAlunoSit");
    QVERIFY(f);
    auto *cmb = f->findChild<QComboBox *>("CmbSituacao");
    auto *video = botao(f.get(), "CmdVideo");
    QVERIFY(cmb && video);
    QCOMPARE(cmb->currentIndex(), 0);
    QCOMPARE(cmb->count(), 3);
    QCOMPARE(cmb->itemText(2), QString("Alunos bloqueados"));

    // An empty member table: said, no report, back to the list.
    t.msgs->answer(Resp::Ok);
    // The members are looked for at the click, not when the form opens, which is why rows added
    // below with the form still open are found.
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Nenhum registro foi encontrado."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(vis.size(), 0);
    QCOMPARE(QApplication::focusWidget(), cmb);

    poeAlunos(t);
    cmb->setCurrentIndex(2);
    enter(cmb);
    QCOMPARE(QApplication::focusWidget(), video);
    clica(video);
    QCOMPARE(vis.size(), 1);
    QCOMPARE(vis.legendas.value(0), QString("Listagem de Alunos por Situação."));
    QCOMPARE(vis.pedido().fileName, BuscaDiretorioBanco(t.ctx) + "LAlunoSit.rpt");
    QCOMPARE(vis.pedido().selectionText, QString("{Aluno.Situacao} = 'B'"));
    QVERIFY(vis.pedido().selection);
    QCOMPARE(vis.codigos(), (QStringList{"000034", "000145"}));
    // After a run the focus goes back to the list and the choice is kept, unlike the
    // classification form, which resets itself.
    QCOMPARE(QApplication::focusWidget(), cmb);
    QCOMPARE(cmb->currentIndex(), 2); // kept for the next run

    cmb->setCurrentIndex(0);
    clica(video);
    QCOMPARE(vis.size(), 2);
    // Position 0 sends neither a text nor a typed selection, so the report covers the whole table.
    QVERIFY(vis.pedido().selectionText.isEmpty() && !vis.pedido().selection);
    QCOMPARE(vis.codigos().size(), 11);

    QVERIFY(t.db().exec("UPDATE Aluno SET Situacao = 'N'").ok());
    cmb->setCurrentIndex(2);
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Nenhum registro foi encontrado."));
    // The pre-check stops the run before a report is requested, so the count stays at 2.
    QCOMPARE(vis.size(), 2);

    // No position chosen.
    cmb->setCurrentIndex(-1);
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve selecionar uma situação."));
    QCOMPARE(QApplication::focusWidget(), cmb);
}

void TstListagensAluno::classificacaoNaTela()
{
    TestContext t;
    poeAlunos(t);
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, "LstAlunoCla");
    QVERIFY(f);
    auto *tudo = f->findChild<QRadioButton *>("OptTudo");
    auto *uma = f->findChild<QRadioButton *>("OptSel");
    auto *box = caixa(f.get(), "TxtClassificacao");
    auto *desc = rotulo(f.get(), "LblDescClassificacao");
    auto *video = botao(f.get(), "CmdVideo");
    QVERIFY(tudo && uma && box && desc && video);
    QVERIFY(tudo->isChecked());
    QCOMPARE(QApplication::focusWidget(), tudo);
    QVERIFY(!box->isVisible());

    // All classifications.
    enter(tudo);
    // With all classifications chosen the code box is hidden, so Enter skips it and goes straight
    // to the button.
    QCOMPARE(QApplication::focusWidget(), video);
    clica(video);
    QCOMPARE(vis.size(), 1);
    QCOMPARE(vis.legendas.value(0), QString("Listagem de Alunos por Classificação."));
    QCOMPARE(vis.pedido().fileName, BuscaDiretorioBanco(t.ctx) + "LAlunoCla.rpt");
    QVERIFY(vis.pedido().selectionText.isEmpty());
    QCOMPARE(vis.codigos().size(), 11);

    // One classification: required, then typed and found.
    foca(uma);
    // Receiving the focus is enough to choose the option, and choosing it is what shows the box
    // and its description.
    QVERIFY(uma->isChecked());
    QVERIFY(box->isVisible() && desc->isVisible());
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve selecionar um classificação."));
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(vis.size(), 1);
    digita(box, "2");
    enter(box);
    // Enter pads the typed digit to three places before looking it up, so 2 is found as 002.
    QCOMPARE(box->text(), QString("002"));
    QCOMPARE(desc->text(), QString("Natação"));
    QCOMPARE(QApplication::focusWidget(), video);
    clica(video);
    QCOMPARE(vis.size(), 2);
    QCOMPARE(vis.pedido().selectionText, QString("{Aluno.Classificacao} = '002'"));
    QVERIFY(vis.pedido().selection);
    QCOMPARE(vis.codigos(), (QStringList{"000034", "000090", "000167"}));
    // After every run: all classifications, an empty box.
    QVERIFY(tudo->isChecked());
    QVERIFY(box->text().isEmpty() && desc->text().isEmpty());
    QVERIFY(!box->isVisible());
    QCOMPARE(QApplication::focusWidget(), tudo);

    // A classification without members: said, and back to all classifications.
    QVERIFY(t.db().table("Classificacao").insert(Row{{"Codigo", "004"}, {"Descricao", "Dança"}}).ok());
    foca(uma);
    digita(box, "4");
    enter(box);
    QCOMPARE(desc->text(), QString("Dança"));
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Nenhum registro foi encontrado."));
    QCOMPARE(vis.size(), 2);
    QVERIFY(tudo->isChecked() && box->text().isEmpty());
}

void TstListagensAluno::classificacaoCaixaECodigo()
{
    TestContext t;
    poeAlunos(t);
    auto f = abreForm<FormBase>(t, "LstAlunoCla");
    QVERIFY(f);
    auto *tudo = f->findChild<QRadioButton *>("OptTudo");
    auto *uma = f->findChild<QRadioButton *>("OptSel");
    auto *box = caixa(f.get(), "TxtClassificacao");
    auto *desc = rotulo(f.get(), "LblDescClassificacao");
    auto *lupa = botao(f.get(), "CmdClassificacao");
    auto *video = botao(f.get(), "CmdVideo");
    foca(uma);
    enter(uma);
    QCOMPARE(QApplication::focusWidget(), box);

    // A letter wipes what was typed; a fourth character cannot be typed.
    digita(box, "1a");
    // After the wipe the box is empty, so the next typing starts afresh and 0011 stops at 001.
    QVERIFY(box->text().isEmpty());
    digita(box, "0011");
    QCOMPARE(box->text(), QString("001"));

    // Not registered: said, emptied, the focus stays (Enter) or comes back (leaving).
    box->setText("7");
    t.msgs->answer(Resp::Ok);
    enter(box);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta classificação não está cadastrada."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY(box->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), box);
    box->setText("8");
    t.msgs->answer(Resp::Ok);
    // Leaving the box follows a different path from Enter and has its own wording, foi in place of
    // está, so both are checked.
    foca(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Esta classificação não foi cadastrada."));
    QVERIFY(box->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), box);

    // Leaving with a registered code shows its description.
    box->setText("1");
    foca(video);
    QCOMPARE(box->text(), QString("001"));
    QCOMPARE(desc->text(), QString("Musculação"));

    // Enter in the empty box opens the lookup; the code it hands back is shown.
    foca(box);
    box->clear();
    QVERIFY(desc->text().isEmpty());
    // A stale code is left in the shared state on purpose. The lookup hook hands back 002 only if
    // the form cleared the state before opening it, and otherwise a code that makes the checks
    // below fail.
    t.ctx.st.CodClassificacao = "lixo";
    t.nav->onOpen["PesquisaClassificacao"] = [&t] {
        const bool limpo = t.ctx.st.CodClassificacao.isEmpty();
        t.ctx.st.CodClassificacao = limpo ? "002" : "erro";
        return 0;
    };
    enter(box);
    QCOMPARE(t.nav->opened.last(), QString("PesquisaClassificacao"));
    QCOMPARE(box->text(), QString("002"));
    QCOMPARE(desc->text(), QString("Natação"));
    QCOMPARE(QApplication::focusWidget(), video);
    // The form empties the shared code once it has taken it, so the next lookup cannot pick up the
    // old 002.
    QVERIFY(t.ctx.st.CodClassificacao.isEmpty());

    // The lookup button: nothing handed back leaves the box and focuses it.
    t.nav->onOpen["PesquisaClassificacao"] = [] { return 0; };
    clica(lupa);
    QCOMPARE(box->text(), QString("002"));
    QCOMPARE(QApplication::focusWidget(), box);

    // Clear: all classifications, empty box and description.
    clica(botao(f.get(), "CmdLimpar"));
    QVERIFY(tudo->isChecked());
    QVERIFY(box->text().isEmpty() && desc->text().isEmpty());
    QVERIFY(!box->isVisible());
    QCOMPARE(QApplication::focusWidget(), tudo);
    // Only the two unregistered codes, 7 and 8, raised a message; the wiped letter, the lookups
    // and the clearing raised none.
    QCOMPARE(t.msgs->shown.size(), 2);
}

// The class is declared in this source file, so the moc output included after this line is needed
// for its Q_OBJECT code to be compiled in.
QTEST_MAIN(TstListagensAluno)
#include "tst_listagensaluno.moc"
