// The attendance reports: what their forms hand to the viewer, the month box, and
// the three designs run on data.
#include "support/FormDriver.h"
#include "core/Inicializacao.h"
#include "gym/entrada/EntradaRegras.h"
#include "gym/entrada/RelatoriosEntradaRegras.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/VisRelatorio.h"
#include "ui/patterns/VisaoPagina.h"
#include <QCheckBox>

using namespace kelmo;
using namespace kelmo::entrada;
using namespace kelmo::report;
using namespace kelmo::test;

namespace {

// Each row goes through the context's own table layer, and a refused insert names the table and
// the status text. QVERIFY2 leaves only this helper, not its caller, so after a failed insert the
// test function goes on, already marked as failed.
void insere(TestContext &t, const QString &tabela, const Row &row)
{
    auto r = t.db().table(tabela).insert(row);
    QVERIFY2(r.ok(), qPrintable(tabela + ": " + r.status.text()));
}

// Two modalities, three members, two instructors, visits and punches of March 2024.
void dados(TestContext &t)
{
    // The order is modalities, then members that name them by code, then visits and punches that
    // name members and instructors. Ana and Carla share modality 001 and Bruno is alone in 002, so
    // a filter on 002 must leave just one member.
    insere(t, "Classificacao", Row{{"Codigo", "001"}, {"Descricao", "Musculação"}});
    insere(t, "Classificacao", Row{{"Codigo", "002"}, {"Descricao", "Natação"}});
    insere(t, "Aluno", Row{{"Codigo", "000010"}, {"Nome", "Ana"}, {"Classificacao", "001"}, {"Situacao", "N"}});
    insere(t, "Aluno", Row{{"Codigo", "000011"}, {"Nome", "Bruno"}, {"Classificacao", "002"}, {"Situacao", "N"}});
    insere(t, "Aluno", Row{{"Codigo", "000012"}, {"Nome", "Carla"}, {"Classificacao", "001"}, {"Situacao", "N"}});
    // The flag lib marks a visit let in by release, and usuario is who released it. Visits made
    // with lib false leave usuario at its default null string.
    auto visita = [&](const QString &aluno, const QDateTime &d, bool lib, const QString &usuario = QString()) {
        insere(t, "Frequencia", Row{{"Aluno", aluno}, {"Data", d}, {"PorLiberacao", lib}, {"Usuario", usuario}});
    };
    // The visits sit on the edges of March. Those of 1 March 08:00 and 31 March 23:59:59 are
    // inside, while Carla's of 29 February 23:00 and 1 April 00:00 are just outside. Carla must
    // therefore be absent from every March report, and a change to these times alters the totals
    // expected in designs_data.
    visita("000010", QDateTime(QDate(2024, 3, 1), QTime(8, 0)), false);
    visita("000010", QDateTime(QDate(2024, 3, 4), QTime(9, 0)), true, "Maria");
    visita("000011", QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), true, "João");
    visita("000012", QDateTime(QDate(2024, 2, 29), QTime(23, 0)), true, "Maria");
    visita("000012", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), false);
    insere(t, "Instrutor", Row{{"Codigo", "0001"}, {"Nome", "Davi"}});
    insere(t, "Instrutor", Row{{"Codigo", "0002"}, {"Nome", "Eva"}});
    // The exit is a Value and not a QTime because one shift is left open, with a null HoraSaida.
    auto ponto = [&](const QString &i, const QDate &d, QTime e, const Value &s) {
        insere(t, "Ponto", Row{{"Instrutor", i}, {"Data", d}, {"HoraEntrada", e}, {"HoraSaida", s}});
    };
    // Davi's shifts give 240 minutes (08:00 to 12:00) and 210 minutes (22:00 to 01:30 of the next
    // day: 120 + 90). Eva has one open shift in March and one in April, whose 09:00:00 exit is
    // used to prove that April stays out.
    ponto("0001", QDate(2024, 3, 4), QTime(8, 0), QTime(12, 0));
    ponto("0001", QDate(2024, 3, 5), QTime(22, 0), QTime(1, 30));
    ponto("0002", QDate(2024, 3, 4), QTime(14, 0), Value::null());
    ponto("0002", QDate(2024, 4, 1), QTime(8, 0), QTime(9, 0));
}

// Runs a request without any form: the request's file name, formulas and selection are copied into
// a ReportRequest and the resulting document comes back as its text lines. A failed run comes back
// as one line starting with <falhou>, so the caller's search for expected lines fails and prints
// the error text.
QStringList roda(TestContext &t, const PedidoRelatorio &p)
{
    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + p.arquivo;
    r.formulas << FormulaInput{"Titulo = 'Academia'", std::nullopt};
    // Each formula goes over twice, as the text built by formulaText and as the named value
    // itself.
    for (const NamedValue &f : p.formulas)
        r.formulas << FormulaInput{formulaText(f), f};
    r.selection = p.selecao;
    ReportResult res = runReport(t.ctx, r);
    if (!res.ok())
        return {"<falhou> " + res.errorText};
    return res.document->allTextLines();
}

// Records what the report forms ask for and what the viewer shows, while still running the real
// report. The two lambdas hold references to the context and to this object, so it must stay where
// it was built and outlive the form that triggers the runs; the tests declare it after the context
// and before the form.
struct Visualizacoes {
    explicit Visualizacoes(TestContext &t) : cap(t.ctx)
    {
        cap.resposta = [&t](const ReportRequest &r) { return runReport(t.ctx, r); };
        // The driver is called in place of a user when a window opens. Windows other than the
        // report viewer are answered with 0 and leave no trace in the lists.
        t.nav->driver = [this](const QString &nome, QWidget *w) {
            auto *j = qobject_cast<JanelaRelatorio *>(w);
            if (nome != QLatin1String("VisRelatorio") || !j)
                return 0;
            // The load step is called by hand, so the caption and the document can be read at once
            // without waiting for a timer.
            j->tmrLoad();
            legendas << j->windowTitle();
            // A viewer without a document adds an empty list, which keeps paginas in step with
            // legendas: index 1 is the second viewer in both.
            paginas << (j->visao()->documento() ? j->visao()->documento()->allTextLines() : QStringList());
            return 0;
        };
    }
    CapturaRelatorios cap;
    QStringList legendas;
    QList<QStringList> paginas;
    int size() const { return int(cap.execucoes.size()); }
    // Reads the last execution, so there must have been one; the tests compare size() with the
    // expected count before they call this.
    const ReportRequest &pedido() const { return cap.execucoes.last().pedido; }
    QStringList formulas() const
    {
        QStringList l;
        for (const FormulaInput &f : pedido().formulas)
            l << f.text;
        return l;
    }
};

} // namespace

// The first two pairs of slots after pedidos repeat the pattern it sets: a _data slot fills the
// table and its partner runs once per row. These check the rules with plain values, designs adds a
// database, and the NaTela slots drive the forms from typing to the viewed page.
class TstRelatoriosEntrada : public QObject {
    Q_OBJECT
private slots:
    void pedidos_data();
    void pedidos();
    void verificaMes_data();
    void verificaMes();
    void passoMes_data();
    void passoMes();
    void designs_data();
    void designs();
    void liberacaoNaTela();
    void pontoNaTela();
    void pontoDaNoite();
    void frequenciaNaTela();
};

// The column qual selects the call made in pedidos(), so a new row needs a new branch there too.
// The other columns are the viewer caption, the formula texts in their order, and the selection as
// text, empty when there is none.
void TstRelatoriosEntrada::pedidos_data()
{
    QTest::addColumn<int>("qual");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("formulas");
    QTest::addColumn<QString>("selecao");
    QTest::newRow("releases") << 0 << "Relatório de Liberações. De 01/03/2009 a 31/03/2009."
                              << QStringList{"DataInicial = Date(2009, 03, 01)", "DataFinal = Date(2009, 03, 31)"} << "";
    // Rows 1 and 2 pass the same code 0007 and differ only in the tick. Without the tick the code
    // must not reach the selection.
    QTest::newRow("time clock, everyone") << 1 << "Relatório de Ponto de Funcionários. De 01/10/2006 a 31/10/2006."
                                          << QStringList{"DataInicial = Date(2006, 10, 01)", "DataFinal = Date(2006, 10, 31)"}
                                          << "";
    QTest::newRow("time clock, one") << 2 << "Relatório de Ponto de Funcionários. De 01/10/2006 a 31/10/2006."
                                     << QStringList{"DataInicial = Date(2006, 10, 01)", "DataFinal = Date(2006, 10, 31)"}
                                     << "{Ponto.Instrutor} = '0007'";
    // The tick alone decides whether there is a selection: ticked with an empty code, the filter
    // is still built and compares with an empty string.
    QTest::newRow("time clock, ticked without a code") << 3 << "Relatório de Ponto de Funcionários. De 01/10/2006 a 31/10/2006."
                                     << QStringList{"DataInicial = Date(2006, 10, 01)", "DataFinal = Date(2006, 10, 31)"}
                                     << "{Ponto.Instrutor} = ''";
    // The month 10/2006 travels as a date, its first day. Row 4 passes modality 002 unticked and
    // expects no selection; row 5 ticks it and expects the filter.
    QTest::newRow("attendance") << 4 << "Relatório de Mensalidades a Receber por Modalidade. Em 10/2006."
                                << QStringList{"Mes = Date(2006, 10, 01)"} << "";
    QTest::newRow("attendance, one modality") << 5 << "Relatório de Mensalidades a Receber por Modalidade. Em 10/2006."
                                              << QStringList{"Mes = Date(2006, 10, 01)"} << "{Aluno.Classificacao} = '002'";
}

void TstRelatoriosEntrada::pedidos()
{
    QFETCH(int, qual);
    QFETCH(QString, titulo);
    QFETCH(QStringList, formulas);
    QFETCH(QString, selecao);
    // The chain mirrors the qual column, and its last branch takes the remaining value, 5.
    const PedidoRelatorio p = qual == 0 ? pedidoLiberacao("01/03/2009", "31/03/2009")
                              : qual == 1 ? pedidoPonto("01/10/2006", "31/10/2006", false, "0007")
                              : qual == 2 ? pedidoPonto("01/10/2006", "31/10/2006", true, "0007")
                              : qual == 3 ? pedidoPonto("01/10/2006", "31/10/2006", true, "")
                              : qual == 4 ? pedidoFrequenciaM("10/2006", false, "002")
                                          : pedidoFrequenciaM("10/2006", true, "002");
    QCOMPARE(p.titulo, titulo);
    QStringList f;
    for (const NamedValue &n : p.formulas)
        f << formulaText(n);
    QCOMPARE(f, formulas);
    // A request without a selection is read as an empty string here, so one text column covers
    // both cases.
    QCOMPARE(p.selecao ? toText(p.selecao) : QString(), selecao);
}

// The texts are what the masked box holds, with underscores for positions not typed. The expected
// state is kept as an int and both sides are cast for the comparison. An invalid text expects an
// empty result.
void TstRelatoriosEntrada::verificaMes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("resultado");
    using E = MesVerificado::Estado;
    // A month alone takes the year of the reference date, 2024. Two-digit years are widened to the
    // century that suits them: 06 gives 2006 and 95 gives 1995.
    QTest::newRow("month alone") << "10/____" << int(E::Valido) << "10/2024";
    QTest::newRow("two-digit year") << "10/06__" << int(E::Valido) << "10/2006";
    QTest::newRow("two-digit year, last century") << "10/95__" << int(E::Valido) << "10/1995";
    QTest::newRow("whole") << "10/2006" << int(E::Valido) << "10/2006";
    // A half-typed month and a three-digit year give the same state as month 13. The year state is
    // kept for complete years out of range, such as 1989.
    QTest::newRow("month 13") << "13/2006" << int(E::MesInvalido) << "";
    QTest::newRow("half a month") << "1_/____" << int(E::MesInvalido) << "";
    QTest::newRow("three-digit year") << "10/200_" << int(E::MesInvalido) << "";
    QTest::newRow("1989") << "05/1989" << int(E::AnoInvalido) << "";
    QTest::newRow("2101") << "05/2101" << int(E::AnoInvalido) << "";
    // Both ends of the range 1990 to 2100 are valid, while 1989 and 2101 just above are not.
    QTest::newRow("1990") << "01/1990" << int(E::Valido) << "01/1990";
    QTest::newRow("2100") << "12/2100" << int(E::Valido) << "12/2100";
}

void TstRelatoriosEntrada::verificaMes()
{
    QFETCH(QString, texto);
    QFETCH(int, estado);
    QFETCH(QString, resultado);
    // The namespace is spelled out because inside this slot the bare name would find the slot
    // itself. The fixed date of 5 March 2024 keeps the rows without a year from depending on the
    // day the test runs.
    const MesVerificado v = entrada::verificaMes(texto, QDate(2024, 3, 5));
    QCOMPARE(int(v.estado), estado);
    QCOMPARE(v.texto, resultado);
}

// The steps are in months, 1 for a plain key and 12 with Ctrl. Years run in a ring from 1990 to
// 2100 and the month survives the wrap: 06/2100 plus 12 gives 06/1990, and 01/1990 minus 1 gives
// 12/2100.
void TstRelatoriosEntrada::passoMes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("meses");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("up across the year") << "12/2006" << 1 << "01/2007";
    QTest::newRow("ctrl down") << "03/2006" << -12 << "03/2005";
    QTest::newRow("up past 2100") << "12/2100" << 1 << "01/1990";
    QTest::newRow("ctrl up past 2100") << "06/2100" << 12 << "06/1990";
    QTest::newRow("down before 1990") << "01/1990" << -1 << "12/2100";
    QTest::newRow("empty") << "__/____" << 1 << "";
    QTest::newRow("incomplete") << "10/____" << -1 << "";
}

void TstRelatoriosEntrada::passoMes()
{
    QFETCH(QString, texto);
    QFETCH(int, meses);
    QFETCH(QString, resultado);
    // No value and an empty text are the same here: the rows with an empty or incomplete month
    // expect no step at all, which value_or turns into an empty string.
    QCOMPARE(entrada::passoMes(texto, meses).value_or(QString()), resultado);
}

// The strings in contem must each equal a whole line of the report, while those in ausentes must
// not occur even inside a line.
void TstRelatoriosEntrada::designs_data()
{
    QTest::addColumn<int>("qual");
    QTest::addColumn<QStringList>("contem");
    QTest::addColumn<QStringList>("ausentes");
    // Ana's visit of 1 March is not a release, so only hers of 4 March and Bruno's of 31 March
    // count. His at 23:59:59 shows that the final date covers its whole day.
    QTest::newRow("releases of March") << 0
        << QStringList{"04/03/2024 09:00:00 000010 Ana Maria", "31/03/2024 23:59:59 000011 Bruno João",
                       "Total de liberações: 2"}
        << QStringList{"Carla"};
    QTest::newRow("releases of one day") << 1 << QStringList{"Total de liberações: 1", "29/02/2024 23:00:00 000012 Carla Maria"}
                                         << QStringList{"Ana", "Bruno"};
    // Davi's 240 and 210 minutes add up to 450. Eva's open shift prints neither exit nor minutes
    // but still counts, which makes 3 shifts in all.
    QTest::newRow("time clock of March") << 2
        << QStringList{"Instrutor: 0001 - Davi", "04/03/2024 08:00:00 12:00:00 240", "05/03/2024 22:00:00 01:30:00 210",
                       "Turnos: 2 450", "Instrutor: 0002 - Eva", "04/03/2024 14:00:00", "Total de turnos: 3"}
        << QStringList{"09:00:00"};
    QTest::newRow("time clock of one instructor") << 3 << QStringList{"Instrutor: 0002 - Eva", "Total de turnos: 1"}
                                                  << QStringList{"Davi"};
    QTest::newRow("attendance of March") << 4
        << QStringList{"Modalidade: 001 - Musculação", "000010 Ana 2 1", "Alunos: 1 2", "Modalidade: 002 - Natação",
                       "000011 Bruno 1 1", "Total de alunos: 2 3"}
        << QStringList{"Carla"};
    QTest::newRow("attendance of one modality") << 5 << QStringList{"000011 Bruno 1 1", "Total de alunos: 1 1"}
                                                << QStringList{"Ana", "Carla"};
}

void TstRelatoriosEntrada::designs()
{
    QFETCH(int, qual);
    QFETCH(QStringList, contem);
    QFETCH(QStringList, ausentes);
    // Each row gets a fresh context and fresh data, so no design sees what another row left.
    TestContext t;
    dados(t);
    const PedidoRelatorio p = qual == 0 ? pedidoLiberacao("01/03/2024", "31/03/2024")
                              : qual == 1 ? pedidoLiberacao("29/02/2024", "29/02/2024")
                              : qual == 2 ? pedidoPonto("01/03/2024", "31/03/2024", false, "")
                              : qual == 3 ? pedidoPonto("01/03/2024", "31/03/2024", true, "0002")
                              : qual == 4 ? pedidoFrequenciaM("03/2024", false, "")
                                          : pedidoFrequenciaM("03/2024", true, "002");
    const QStringList linhas = roda(t, p);
    const QString todas = linhas.join('\n');
    // On failure the message carries the missing line and then the whole report, which is enough
    // to see whether the run failed or a line changed.
    for (const QString &c : contem)
        QVERIFY2(linhas.contains(c), qPrintable(c + "\n--\n" + todas));
    for (const QString &a : ausentes)
        QVERIFY2(!todas.contains(a), qPrintable(a + "\n--\n" + todas));
    QCOMPARE(linhas.value(0), QString("Academia"));
}

// Walks the refusals in the order the form checks them (no initial date, no final date, period
// backwards) and then a run that succeeds. Answers are queued before the click that raises the
// message.
void TstRelatoriosEntrada::liberacaoNaTela()
{
    TestContext t;
    dados(t);
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, "RelLiberacao");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relatório de Liberações"));
    auto *ini = f->findChild<DateBox *>("TxtDataInicial");
    auto *fim = f->findChild<DateBox *>("TxtDataFinal");
    auto *video = botao(f.get(), "CmdVideo");
    auto *calFim = botao(f.get(), "CmdDataFinal");
    QVERIFY(ini && fim && video && calFim);
    QCOMPARE(QApplication::focusWidget(), ini);

    // Both empty: only the first message.
    respostas(t, {Resp::Ok});
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher a data inicial."));
    // Exactly one message: with both dates empty, the check stops at the initial date.
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(QApplication::focusWidget(), ini);
    // The final date's calendar with no initial date: back to the initial date.
    clica(calFim);
    QCOMPARE(QApplication::focusWidget(), ini);
    QVERIFY(!t.nav->opened.contains("FrmCalen"));
    // Enter on an empty box gives today and moves on; on a filled one only moves on.
    foca(ini);
    enter(ini);
    // Today in this context is 5 March 2024, which the other screen tests rely on as well.
    QCOMPARE(ini->texto(), QString("05/03/2024"));
    QCOMPARE(QApplication::focusWidget(), fim);
    respostas(t, {Resp::Ok});
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher a data final."));
    // A period backwards.
    ini->setTexto("31/03/2024");
    fim->setTexto("01/03/2024");
    respostas(t, {Resp::Ok});
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("A data final não deve ser menor que a data inicial."));
    // After a period typed backwards, the final date is the one emptied and focused.
    QVERIFY(fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), fim);
    // None of the refused attempts reached the report.
    QCOMPARE(vis.size(), 0);
    // A one-day period runs.
    ini->setTexto("04/03/2024");
    fim->setTexto("04/03/2024");
    clica(video);
    QCOMPARE(vis.size(), 1);
    QCOMPARE(vis.legendas.value(0), QString("Relatório de Liberações. De 04/03/2024 a 04/03/2024."));
    QCOMPARE(vis.pedido().fileName, BuscaDiretorioBanco(t.ctx) + "RLiberacao.rpt");
    QVERIFY(vis.formulas().contains("DataInicial = Date(2024, 03, 04)"));
    QVERIFY(vis.formulas().contains("DataFinal = Date(2024, 03, 04)"));
    // The period goes to the design through the two formulas, so neither form of the selection is
    // filled.
    QVERIFY(vis.pedido().selectionText.isEmpty() && !vis.pedido().selection);
    QVERIFY(vis.paginas.value(0).contains("04/03/2024 09:00:00 000010 Ana Maria"));
    // Cleared after the run.
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), ini);
}

// Follows the instructor filter from its closed state through a refused code, an accepted one, a
// filtered run, an unfiltered run and the lookup. The order matters, as each part starts from the
// state that the one before left.
void TstRelatoriosEntrada::pontoNaTela()
{
    TestContext t;
    dados(t);
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, "RelPonto");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relatório de Ponto"));
    auto *chk = f->findChild<QCheckBox *>("ChkSelecionar");
    auto *box = caixa(f.get(), "TxtInstrutor");
    auto *nome = rotulo(f.get(), "LblDescInstrutor");
    auto *ini = f->findChild<DateBox *>("TxtDataInicial");
    auto *fim = f->findChild<DateBox *>("TxtDataFinal");
    auto *video = botao(f.get(), "CmdVideo");
    QVERIFY(chk && box && nome && ini && fim && video);
    QCOMPARE(QApplication::focusWidget(), chk);
    QVERIFY(!box->isEnabled());
    enter(chk);
    // With the filter unticked the code box is disabled, so Enter goes past it to the initial
    // date.
    QCOMPARE(QApplication::focusWidget(), ini);

    chk->setChecked(true);
    QVERIFY(box->isEnabled() && nome->isEnabled());
    // The date is set first so that there is something to lose when the focus enters the code box.
    ini->setTexto("01/03/2024");
    foca(box);
    QVERIFY(ini->estaVazio()); // entering the code box empties the period
    digita(box, "x");
    QVERIFY(box->text().isEmpty());
    digita(box, "9");
    respostas(t, {Resp::Ok});
    enter(box);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este instrutor não está cadastrado."));
    QVERIFY(box->text().isEmpty());
    // An unknown code empties the box and holds the focus there, so the next code can be typed at
    // once.
    QCOMPARE(QApplication::focusWidget(), box);
    digita(box, "2");
    enter(box);
    // The typed 2 is filled with zeros to the stored width, 0002, and then found.
    QCOMPARE(box->text(), QString("0002"));
    QCOMPARE(nome->text(), QString("Eva"));
    QCOMPARE(QApplication::focusWidget(), ini);

    ini->setTexto("01/03/2024");
    fim->setTexto("31/03/2024");
    respostas(t, {});
    clica(video);
    QCOMPARE(vis.size(), 1);
    QCOMPARE(vis.legendas.value(0), QString("Relatório de Ponto de Funcionários. De 01/03/2024 a 31/03/2024."));
    QCOMPARE(vis.pedido().fileName, BuscaDiretorioBanco(t.ctx) + "RPonto.rpt");
    QCOMPARE(vis.pedido().selectionText, QString("{Ponto.Instrutor} = '0002'"));
    // Just Eva's open shift of 4 March: her other one is in April and Davi's are filtered out.
    QVERIFY(vis.paginas.value(0).contains("Total de turnos: 1"));
    // The opening state again.
    QVERIFY(!chk->isChecked() && box->text().isEmpty() && !box->isEnabled() && ini->estaVazio());
    QCOMPARE(QApplication::focusWidget(), chk);

    // Unticked: a code left in the box is ignored. Without dates: the messages.
    respostas(t, {Resp::Ok, Resp::Ok});
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher a data inicial de vencimento."));
    ini->setTexto("01/03/2024");
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher a data final de vencimento."));
    fim->setTexto("31/03/2024");
    clica(video);
    QCOMPARE(vis.size(), 2);
    QVERIFY(!vis.pedido().selection);
    // The second run is index 1. It counts all three March shifts, Davi's two and Eva's one, so
    // the earlier filter did not linger.
    QVERIFY(vis.paginas.value(1).contains("Total de turnos: 3"));

    // The lookup hands an instructor back.
    t.nav->onOpen["PesquisaInstrutor"] = [&t] {
        // The handler plays the lookup by leaving the chosen code in the shared state. The form
        // must take it from there, fill code and name, and empty the shared field, as the checks
        // below require.
        t.ctx.st.CodInstrutor = "0001";
        return 0;
    };
    chk->setChecked(true);
    clica(botao(f.get(), "CmdInstrutor"));
    QCOMPARE(box->text(), QString("0001"));
    QCOMPARE(nome->text(), QString("Davi"));
    QVERIFY(t.ctx.st.CodInstrutor.isEmpty());
    QCOMPARE(QApplication::focusWidget(), ini);
}

// Night shifts punched at the terminal across midnight (band 22:00-02:00 on
// Mondays): each listed on the day it was entered, with its entry, its exit and the
// minutes worked round midnight.
void TstRelatoriosEntrada::pontoDaNoite()
{
    TestContext t;
    // The schedule has a single band, on Mondays (SEG). 4 and 11 March 2024 are Mondays, so
    // punches after midnight fall on a Tuesday and still belong to the band begun the evening
    // before.
    insere(t, "HorarioItens", Row{{"Codigo", "000009"}, {"Item", 1}, {"HoraMin", QTime(22, 0)}, {"HoraMax", QTime(2, 0)},
                                  {"DOM", false}, {"SEG", true}, {"TER", false}, {"QUA", false}, {"QUI", false},
                                  {"SEX", false}, {"SAB", false}});
    insere(t, "Instrutor", Row{{"Codigo", "0001"}, {"Nome", "Davi"}, {"Horario", "000009"}});
    FixedClock relogio;
    // Six punches make three shifts, entry and exit in turn. The clock must be set before each
    // call because RegistraPonto takes the moment from it.
    for (const QDateTime &b : {QDateTime(QDate(2024, 3, 4), QTime(21, 30)), QDateTime(QDate(2024, 3, 5), QTime(0, 40)),
                               QDateTime(QDate(2024, 3, 5), QTime(0, 50, 30)), QDateTime(QDate(2024, 3, 5), QTime(3, 0)),
                               QDateTime(QDate(2024, 3, 11), QTime(23, 10, 30)),
                               QDateTime(QDate(2024, 3, 12), QTime(1, 50))}) {
        relogio.set(b);
        const DbResult<entrada::Batida> r = entrada::RegistraPonto(t.ctx, relogio, "0001");
        QVERIFY2(r.ok() && r.value.registrou(), qPrintable(r.status.text() + r.value.descricao));
    }
    const QStringList linhas = roda(t, pedidoPonto("01/03/2024", "31/03/2024", false, ""));
    // The header line is located first and the four lines after it are compared in order, so a
    // line too many or out of place fails as well.
    const int i = int(linhas.indexOf("Instrutor: 0001 - Davi"));
    QVERIFY2(i >= 0, qPrintable(linhas.join('\n')));
    // The 21:30 entry counts from the band's start, 22:00, to 00:40: 160 minutes. The 03:00 exit
    // is brought back to 02:00, and from 00:50:30 that is 69 and a half, listed as 69. From
    // 23:10:30 to 01:50:00 is 159 and a half, listed as 159. Together 388.
    QCOMPARE(linhas.mid(i + 1, 4), (QStringList{"04/03/2024 22:00:00 00:40:00 160", "05/03/2024 00:50:30 02:00:00 69",
                                                "11/03/2024 23:10:30 01:50:00 159", "Turnos: 3 388"}));
}

// Tests the month box on its own first, then how it interacts with the modality box, and last a
// complete run. The month left over from one part is used as the starting point of the next.
void TstRelatoriosEntrada::frequenciaNaTela()
{
    TestContext t;
    dados(t);
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, "RelFrequenciaM");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relatório de Frenquência"));
    auto *chk = f->findChild<QCheckBox *>("ChkSelecionar");
    auto *box = caixa(f.get(), "TxtClassificacao");
    auto *desc = rotulo(f.get(), "LblDescClassificacao");
    auto *mes = f->findChild<MaskedEdit *>("TxtMes");
    auto *descMes = rotulo(f.get(), "LblDescMes");
    auto *video = botao(f.get(), "CmdVideo");
    QVERIFY(chk && box && desc && mes && descMes && video);

    // The month box: completed on leaving, stepped with Page Up and Down.
    foca(mes);
    digita(mes, "1006");
    foca(video);
    // Typing 1006 fills the month and two digits of the year; leaving the box widens the year to
    // 2006.
    QCOMPARE(mes->texto(), QString("10/2006"));
    QCOMPARE(descMes->text(), QString("Outubro de 2006"));
    foca(mes);
    QTest::keyClick(mes, Qt::Key_PageUp);
    QCOMPARE(mes->texto(), QString("11/2006"));
    QTest::keyClick(mes, Qt::Key_PageDown, Qt::ControlModifier);
    // Ctrl with Page Down takes off twelve months: from 11/2006 to 11/2005.
    QCOMPARE(mes->texto(), QString("11/2005"));
    mes->setTexto("05/1989");
    respostas(t, {Resp::Ok});
    foca(video);
    QCOMPARE(t.msgs->lastText(), QString("Por favor, digite um ano entre 1990 e 2100."));
    QVERIFY(mes->estaVazio());
    // A year out of range empties the box and takes the focus back from the button.
    QCOMPARE(QApplication::focusWidget(), mes);
    respostas(t, {Resp::Ok});
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher o mês para referência."));
    // Enter on the empty month gives this month and moves to the run.
    foca(mes);
    enter(mes);
    QCOMPARE(mes->texto(), QString("03/2024"));
    QCOMPARE(QApplication::focusWidget(), video);

    // Ticked without a modality: the month box sends the focus back, the run is refused.
    chk->setChecked(true);
    foca(mes);
    QCOMPARE(QApplication::focusWidget(), box);
    // Pending events are run before the month is checked. The box held 03/2024 from the step
    // above, so finding it empty shows that it was cleared.
    QCoreApplication::processEvents();
    QVERIFY(mes->estaVazio()); // entering the modality box empties the month
    respostas(t, {Resp::Ok});
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve seleionar uma modalidade."));
    digita(box, "2");
    enter(box);
    QCOMPARE(box->text(), QString("002"));
    QCOMPARE(QApplication::focusWidget(), mes);
    QCOMPARE(desc->text(), QString("Natação"));
    digita(mes, "03");
    enter(mes);
    QCOMPARE(QApplication::focusWidget(), video);
    // The month alone is completed with the context's year, 2024.
    QCOMPARE(mes->texto(), QString("03/2024"));
    clica(video);
    QCOMPARE(vis.size(), 1);
    QCOMPARE(vis.legendas.value(0), QString("Relatório de Mensalidades a Receber por Modalidade. Em 03/2024."));
    QCOMPARE(vis.pedido().fileName, BuscaDiretorioBanco(t.ctx) + "RFrequenciaM.rpt");
    QVERIFY(vis.formulas().contains("Mes = Date(2024, 03, 01)"));
    QCOMPARE(vis.pedido().selectionText, QString("{Aluno.Classificacao} = '002'"));
    QVERIFY(vis.paginas.value(0).contains("000011 Bruno 1 1"));
    // A run brings the form back to its opening state, with the filter off and the focus on its
    // tick box.
    QVERIFY(!chk->isChecked() && box->text().isEmpty() && mes->estaVazio());
    QCOMPARE(QApplication::focusWidget(), chk);
}

// The class is declared in this source, so the generated moc file must be included after it.
// QTEST_MAIN also creates the application object that the focus checks need.
QTEST_MAIN(TstRelatoriosEntrada)
#include "tst_relatoriosentrada.moc"
