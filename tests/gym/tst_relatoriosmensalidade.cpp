// The seven fee reports: the fees each design selects for a period, a modality or
// an attendance count (run on the real engine, values bound), the pre-check of the
// period forms, the AlunoSituacao view with the days counted from the program's
// clock, and the forms' checks and the requests they hand to the viewer.
#include "tst_listagensaluno_dados.h"
#include "support/FormDriver.h"
#include "core/Inicializacao.h"
#include "gym/mensalidades/RelatoriosMensalidadeRegras.h"
#include "ui/patterns/DateBox.h"
#include <QCheckBox>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::mensalidades;
using namespace kelmo::report;
using namespace kelmo::test;

namespace {

// The amount is in whole reais, not cents. `baixado` and `pagamento` are independent, so a fee can
// carry a payment date and still be unpaid, and an invalid QDate is stored as null, not as an
// empty date.
void mensalidade(TestContext &t, const char *codigo, const char *aluno, QDate vencimento, bool baixado,
                 QDate pagamento, qint64 reais)
{
    Row r{{"Codigo", codigo}, {"Aluno", aluno}, {"Vencimento", vencimento}, {"Valor", Money::fromUnits(reais)},
          {"Baixado", baixado}, {"Responsavel", ""}, {"Usuario", ""}};
    r.set("Pagamento", pagamento.isValid() ? Value(pagamento) : Value::null());
    QVERIFY(t.db().table("Mensalidade").insert(r).ok());
}

void frequencia(TestContext &t, const char *aluno, QDateTime quando)
{
    QVERIFY(t.db().table("Frequencia").insert(Row{{"Aluno", aluno}, {"Data", quando}, {"PorLiberacao", false},
                                                   {"Usuario", "Ana"}}).ok());
}

// Today is 05/03/2024. Ana came yesterday, Bruno 30 days ago, Davi 64 days ago,
// Carla never. Fee 000016 has a payment date but is not paid.
void dados(TestContext &t)
{
    Table alunos = t.db().table("Aluno");
    // The third column is the modality. Davi has none, so his fees fall under "Sem modalidade" in
    // the reports grouped by modality and are left out once a modality is chosen.
    const char *const membros[][3] = {
        {"000001", "Ana", "001"}, {"000002", "Bruno", "002"}, {"000003", "Carla", "001"}, {"000004", "Davi", ""}};
    for (const auto &m : membros)
        QVERIFY(alunos.insert(Row{{"Codigo", m[0]}, {"Nome", m[1]}, {"Situacao", "N"}, {"Bloqueio", ""},
                                  {"Classificacao", m[2]}}).ok());
    Table cla = t.db().table("Classificacao");
    QVERIFY(cla.insert(Row{{"Codigo", "001"}, {"Descricao", "Musculação"}}).ok());
    QVERIFY(cla.insert(Row{{"Codigo", "002"}, {"Descricao", "Natação"}}).ok());
    // Ana's older attendance is there to be ignored. Counted from it she would be 63 days away and
    // would turn up under "a mais de 30"; her last one, on 04/03, makes it 1 day.
    frequencia(t, "000001", QDateTime(QDate(2024, 1, 2), QTime(8, 0)));
    // Late in the evening on purpose: by 05/03 fewer than 24 hours may have passed, yet the
    // reports must show 1 day, so calendar days are counted and not elapsed hours.
    frequencia(t, "000001", QDateTime(QDate(2024, 3, 4), QTime(22, 30)));
    frequencia(t, "000002", QDateTime(QDate(2024, 2, 4), QTime(7, 0)));
    frequencia(t, "000004", QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    // The fees sit on the edges of the period. 000010 and 000011 fall due on the first and last
    // day of March, 000013 is due in February but paid in March, and 000015 is due in April,
    // outside the period but not outside the attendance report.
    mensalidade(t, "000010", "000001", QDate(2024, 3, 1), true, QDate(2024, 3, 2), 100);
    mensalidade(t, "000011", "000001", QDate(2024, 3, 31), false, QDate(), 100);
    mensalidade(t, "000012", "000002", QDate(2024, 3, 5), false, QDate(), 80);
    mensalidade(t, "000013", "000002", QDate(2024, 2, 28), true, QDate(2024, 3, 10), 80);
    mensalidade(t, "000014", "000003", QDate(2024, 3, 15), false, QDate(), 50);
    mensalidade(t, "000015", "000004", QDate(2024, 4, 10), false, QDate(), 70);
    mensalidade(t, "000016", "000004", QDate(2024, 3, 20), false, QDate(2024, 3, 3), 70);
}

// The fee codes of a report's detail lines, in order.
QStringList mensalidadesDasLinhas(const QStringList &linhas)
{
    // Period reports: fee, member, ...; the attendance report: fee, due date, amount.
    static const QRegularExpression re(QStringLiteral("^(\\d{6}) (?:\\d{6} |\\d\\d/\\d\\d/\\d{4} [\\d.,]+$)"));
    // A line counts as a fee when its six-digit code is followed by another six-digit code, or by
    // a date and an amount that end the line. A member line of the attendance report, such as
    // "000004 Davi 01/01/2024 64", has a name after the code and is passed over.
    QStringList c;
    for (const QString &l : linhas)
        if (auto m = re.match(l); m.hasMatch())
            c << m.captured(1);
    return c;
}

// Runs one report on the engine and returns its fee codes in printed order; `linhas`, when given,
// receives the full text lines. A run that fails writes the engine's message as a warning and
// gives the single line "<falhou>", in which no fee code is found.
QStringList roda(TestContext &t, const QString &arquivo, const QList<NamedValue> &formulas, const ExprPtr &selecao,
                 QStringList *linhas = nullptr)
{
    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + arquivo;
    r.selection = selecao;
    // Each formula goes in twice, as text and as a typed value. Titulo has only its text, so the
    // engine has to read that one itself.
    for (const NamedValue &f : formulas)
        r.formulas << FormulaInput{formulaText(f), f};
    r.formulas << FormulaInput{"Titulo = 'Academia'", std::nullopt};
    ReportResult res = runReport(t.ctx, r);
    if (!res.ok())
        qWarning("%s", qPrintable(res.errorText));
    const QStringList l = res.ok() ? res.document->allTextLines() : QStringList{"<falhou>"};
    if (linhas)
        *linhas = l;
    return mensalidadesDasLinhas(l);
}

QList<NamedValue> periodo(QDate a, QDate b)
{
    return {formulaData("DataInicial", a), formulaData("DataFinal", b)};
}

QStringList textos(const ReportRequest &p)
{
    QStringList out;
    for (const FormulaInput &f : p.formulas)
        out << f.text;
    return out;
}

} // namespace

// The tests that need data each fill a TestContext of their own, and a slot with a _data partner
// does so again for every row, so a clock moved or a form left open in one has no effect on the
// next.
class TstRelatoriosMensalidade : public QObject {
    Q_OBJECT
private slots:
    void formulasDeData();
    void preChecagem_data();
    void preChecagem();
    void relatoriosPorPeriodo_data();
    void relatoriosPorPeriodo();
    void porFrequencia_data();
    void porFrequencia();
    void diasPeloRelogio();
    void visaoAlunoSituacao();
    void diasAoSairDaCaixa_data();
    void diasAoSairDaCaixa();
    void formulariosRegistrados();

    void periodoNaTela_data();
    void periodoNaTela();
    void periodoCaixasDeData();
    void modalidadeNaTela_data();
    void modalidadeNaTela();
    void frequenciaNaTela();
};

// These texts are what the forms hand to the viewer, so they are fixed to the character: month and
// day always with two digits, the day count in quotes in the formula but bare in the selection.
// `true` means "a mais de", which gives '-' and >=; `false` means "nos últimos", which gives '+'
// and <=. Both limits are included.
void TstRelatoriosMensalidade::formulasDeData()
{
    QCOMPARE(formulaText(formulaData("DataInicial", QDate(2024, 3, 5))), QString("DataInicial = Date(2024, 03, 05)"));
    QCOMPARE(formulaText(formulaData("DataFinal", QDate(2024, 12, 31))), QString("DataFinal = Date(2024, 12, 31)"));
    QCOMPARE(formulaText(formulaDias("30")), QString("Dias = '30'"));
    QCOMPARE(formulaText(formulaFreqTipo(true)), QString("FreqTipo = '-'"));
    QCOMPARE(formulaText(formulaFreqTipo(false)), QString("FreqTipo = '+'"));
    QCOMPARE(toText(selecaoFrequencia(true, 30)), QString("{AlunoSituacao.Dias} >= 30"));
    QCOMPARE(toText(selecaoFrequencia(false, 5)), QString("{AlunoSituacao.Dias} <= 5"));
    QCOMPARE(toText(selecaoModalidade("001")), QString("{Aluno.Classificacao} = '001'"));
    const RelatorioMensal *a = relatorioMensal("RelMensalA");
    QVERIFY(a);
    QCOMPARE(tituloPeriodo(*a, "01/03/2024", "31/03/2024"),
             QString("Relatório de Mensalidades a Pagar por Vencimento. De 01/03/2024 a 31/03/2024."));
}

// The coverage decides both which fees count and which date is compared. Todas and Abertas look at
// the due date, Baixadas at the payment date: fee 000013, due on 28/02 and paid on 10/03, is found
// in February by Todas and on 10/03 by Baixadas. The value travels as an int and is cast back in
// the test.
void TstRelatoriosMensalidade::preChecagem_data()
{
    QTest::addColumn<int>("cobertura");
    QTest::addColumn<QDate>("inicial");
    QTest::addColumn<QDate>("final");
    QTest::addColumn<bool>("existe");
    const QDate mar1(2024, 3, 1), mar31(2024, 3, 31), mar5(2024, 3, 5), fev1(2024, 2, 1), fev29(2024, 2, 29);
    QTest::newRow("all fees of March") << int(Cobertura::Todas) << mar1 << mar31 << true;
    QTest::newRow("one day: the fee due that day counts") << int(Cobertura::Abertas) << mar5 << mar5 << true;
    QTest::newRow("February: every fee paid, all listed") << int(Cobertura::Todas) << fev1 << fev29 << true;
    QTest::newRow("February: every fee paid, none open") << int(Cobertura::Abertas) << fev1 << fev29 << false;
    QTest::newRow("paid by payment date") << int(Cobertura::Baixadas) << QDate(2024, 3, 10) << QDate(2024, 3, 10) << true;
    QTest::newRow("a payment date without the fee paid is not paid")
        << int(Cobertura::Baixadas) << QDate(2024, 3, 3) << QDate(2024, 3, 3) << false;
    QTest::newRow("nothing in June") << int(Cobertura::Todas) << QDate(2024, 6, 1) << QDate(2024, 6, 30) << false;
}

void TstRelatoriosMensalidade::preChecagem()
{
    QFETCH(int, cobertura);
    QFETCH(QDate, inicial);
    QFETCH(QDate, final);
    QFETCH(bool, existe);
    TestContext t;
    dados(t);
    const DbResult<bool> r = existemMensalidades(t.ctx, Cobertura(cobertura), inicial, final);
    QVERIFY(r.ok());
    QCOMPARE(r.value, existe);
}

void TstRelatoriosMensalidade::relatoriosPorPeriodo_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QDate>("inicial");
    QTest::addColumn<QDate>("final");
    QTest::addColumn<QString>("modalidade");
    QTest::addColumn<QStringList>("mensalidades");
    QTest::addColumn<QStringList>("linhas"); // lines the report must hold
    const QDate mar1(2024, 3, 1), mar31(2024, 3, 31), mar5(2024, 3, 5);
    // Ordered by due date, which is why 000011, due on the 31st, comes last. The sums are 100 + 80
    // + 50 + 70 + 100 = 400. Fee 000016 counts among the 300 still to receive, in spite of its
    // payment date, because it is not marked as paid.
    QTest::newRow("G: all due in March")
        << "RMensG.rpt" << mar1 << mar31 << "" << QStringList{"000010", "000012", "000014", "000016", "000011"}
        << QStringList{"Período: 01/03/2024 a 31/03/2024", "000010 000001 Ana 01/03/2024 100,00 02/03/2024",
                       "Total de mensalidades: 5 400,00", "Recebidas: 100,00", "A receber: 300,00"};
    QTest::newRow("G: one day") << "RMensG.rpt" << mar5 << mar5 << "" << QStringList{"000012"}
                                << QStringList{"Total de mensalidades: 1 80,00"};
    // 000013 is in this list although it fell due in February, since the payment date of 10/03
    // decides. 000016 is missing: it has a payment date in March but is not paid.
    QTest::newRow("B: paid in March, by payment date")
        << "RMensB.rpt" << mar1 << mar31 << "" << QStringList{"000010", "000013"}
        << QStringList{"000013 000002 Bruno 28/02/2024 80,00 10/03/2024", "Total de mensalidades: 2 180,00"};
    QTest::newRow("A: unpaid due in March") << "RMensA.rpt" << mar1 << mar31 << ""
                                            << QStringList{"000012", "000014", "000016", "000011"}
                                            << QStringList{"Total de mensalidades: 4 300,00"};
    // Sorted by modality first and by due date within each one, with the members without a
    // modality at the top. Modality 001 adds Ana's two fees and Carla's one: 100 + 100 + 50 = 250.
    QTest::newRow("GM: every modality") << "RMensGM.rpt" << mar1 << mar31 << ""
                                        << QStringList{"000016", "000010", "000014", "000011", "000012"}
                                        << QStringList{"Modalidade: Sem modalidade", "Modalidade: 001 - Musculação",
                                                       "Mensalidades nesta modalidade: 3 250,00",
                                                       "Modalidade: 002 - Natação"};
    QTest::newRow("GM: modality 001") << "RMensGM.rpt" << mar1 << mar31 << "001"
                                      << QStringList{"000010", "000014", "000011"}
                                      << QStringList{"Total de mensalidades: 3 250,00"};
    QTest::newRow("BM: modality 002") << "RMensBM.rpt" << mar1 << mar31 << "002" << QStringList{"000013"}
                                      << QStringList{"Modalidade: 002 - Natação"};
    QTest::newRow("AM: every modality") << "RMensAM.rpt" << mar1 << mar31 << ""
                                        << QStringList{"000016", "000014", "000011", "000012"} << QStringList{};
    // A report that selects nothing still runs and prints its total line with zeros, so the
    // expected list is empty while the expected line is not.
    QTest::newRow("AM: a modality without fees") << "RMensAM.rpt" << mar1 << mar31 << "009" << QStringList{}
                                                 << QStringList{"Total de mensalidades: 0 0,00"};
}

// Checks each report in three ways: run with typed dates, run again with nothing but the formula
// texts, and compiled to see how the values reach the database. The first two must select the same
// fees in the same order.
void TstRelatoriosMensalidade::relatoriosPorPeriodo()
{
    QFETCH(QString, arquivo);
    QFETCH(QDate, inicial);
    QFETCH(QDate, final);
    QFETCH(QString, modalidade);
    QFETCH(QStringList, mensalidades);
    QFETCH(QStringList, linhas);
    TestContext t;
    dados(t);
    QStringList texto;
    // No modality means a null selection, not a comparison with an empty code, which would be a
    // different filter.
    const ExprPtr s = modalidade.isEmpty() ? nullptr : selecaoModalidade(modalidade);
    QCOMPARE(roda(t, arquivo, periodo(inicial, final), s, &texto), mensalidades);
    for (const QString &l : linhas)
        QVERIFY2(texto.contains(l), qPrintable(l + " in\n" + texto.join('\n')));
    QCOMPARE(texto.value(0), QString("Academia"));
    // The same formula texts, read by the engine, select the same fees.
    ReportRequest r;
    r.fileName = BuscaDiretorioBanco(t.ctx) + arquivo;
    // Without the typed value the engine has to read the date out of text such as "Date(2024, 03,
    // 01)", and the selection likewise arrives as text.
    for (const NamedValue &f : periodo(inicial, final))
        r.formulas << FormulaInput{formulaText(f), std::nullopt};
    r.selectionText = s ? toText(s) : QString();
    const ReportResult res = runReport(t.ctx, r);
    QVERIFY2(res.ok(), qPrintable(res.errorText));
    QCOMPARE(mensalidadesDasLinhas(res.document->allTextLines()), mensalidades);
    // Every value reaches the query bound.
    QString err;
    auto d = ReportDesign::load(findDesign(t.ctx, r.fileName), &err);
    QVERIFY2(d, qPrintable(err));
    int code = 0;
    // The formula names are given to the compiler in lower case, unlike in the formula texts.
    QHash<QString, Value> valores{{"datainicial", Value(inicial)}, {"datafinal", Value(final)}};
    auto q = compileQuery(*d, t.ctx, valores, s, &code, &err);
    QVERIFY2(q, qPrintable(err));
    // Each date in the rows lies in 2024, so the year turning up in the SQL would mean that a date
    // had been pasted into it. The modality code is checked in the same way and must also appear
    // among the parameters.
    QVERIFY(!q->sql.contains("2024"));
    if (s) {
        QVERIFY(!q->sql.contains(modalidade));
        QVERIFY(q->params.contains(Value(modalidade)));
    }
}

// No period applies here, so 000015, due in April, is listed. Paid fees are left out, which is why
// Bruno shows 000012 and not 000013. Members come with the longest absence first: Davi with 64
// days and 70 + 70 = 140,00, then Bruno with 30 days and 80,00, which makes 220,00.
void TstRelatoriosMensalidade::porFrequencia_data()
{
    QTest::addColumn<bool>("aMaisDe");
    QTest::addColumn<int>("dias");
    QTest::addColumn<QStringList>("mensalidades");
    QTest::addColumn<QStringList>("linhas");
    QTest::newRow("a mais de 30: exactly 30 days included")
        << true << 30 << QStringList{"000016", "000015", "000012"}
        << QStringList{"Filtro: -30 dias ('-' a mais de, '+' nos últimos)", "000004 Davi 01/01/2024 64",
                       "000002 Bruno 04/02/2024 30", "Mensalidades do aluno: 2 140,00", "Total de mensalidades: 3 220,00"};
    QTest::newRow("nos últimos 5") << false << 5 << QStringList{"000011"}
                                   << QStringList{"Filtro: +5 dias ('-' a mais de, '+' nos últimos)",
                                                  "000001 Ana 04/03/2024 1"};
    // Bruno, at exactly 30 days, is in this row and in the first one too, because >= 30 and <= 30
    // both take in the limit.
    QTest::newRow("nos últimos 30") << false << 30 << QStringList{"000012", "000011"} << QStringList{};
    QTest::newRow("a mais de 65: none") << true << 65 << QStringList{}
                                        << QStringList{"Total de mensalidades: 0 0,00"};
}

void TstRelatoriosMensalidade::porFrequencia()
{
    QFETCH(bool, aMaisDe);
    QFETCH(int, dias);
    QFETCH(QStringList, mensalidades);
    QFETCH(QStringList, linhas);
    TestContext t;
    dados(t);
    QStringList texto;
    const QString n = QString::number(dias);
    // The day count goes in twice and must agree: Dias and FreqTipo carry it for the line "Filtro:
    // -30 dias", and the selection holds the condition on AlunoSituacao.Dias.
    QCOMPARE(roda(t, ArquivoFrequencia, {formulaDias(n), formulaFreqTipo(aMaisDe)}, selecaoFrequencia(aMaisDe, dias),
                  &texto),
             mensalidades);
    for (const QString &l : linhas)
        QVERIFY2(texto.contains(l), qPrintable(l + " in\n" + texto.join('\n')));
    // A member who never came (Carla, 000014) is in neither list.
    QVERIFY(!mensalidades.contains("000014"));
}

void TstRelatoriosMensalidade::diasPeloRelogio()
{
    TestContext t;
    dados(t);
    // The same report is run three times over the same rows and only the clock moves between runs,
    // so a different result can come only from the days being counted afresh each time.
    const auto nosUltimos5 = [&t] {
        return roda(t, ArquivoFrequencia, {formulaDias("5"), formulaFreqTipo(false)}, selecaoFrequencia(false, 5));
    };
    QCOMPARE(nosUltimos5(), QStringList{"000011"});
    // Five days later Ana's last attendance is six days old.
    t.clock->setDate(QDate(2024, 3, 10));
    QCOMPARE(nosUltimos5(), QStringList{});
    // On 09/03 the attendance of 04/03 is exactly 5 days old and is back in the list; on 10/03 it
    // was 6 and fell out.
    t.clock->setDate(QDate(2024, 3, 9));
    QCOMPARE(nosUltimos5(), QStringList{"000011"});
}

// The view gives one row per member, with the latest attendance and its time. Ana's row shows
// 04/03 22:30 and not 02/01, and a member without attendances has no row at all, which keeps such
// members out of both directions of the attendance report.
void TstRelatoriosMensalidade::visaoAlunoSituacao()
{
    TestContext t;
    dados(t);
    const auto rows = t.db().select("SELECT Aluno, UltimaFrequencia FROM AlunoSituacao ORDER BY Aluno", {},
                                    {{"ultimafrequencia", ColType::DateTime}});
    QVERIFY2(rows.ok(), qPrintable(rows.status.text()));
    QStringList out;
    for (const Row &r : rows.value)
        out << r.text("Aluno") + ' '
                + (r.value("UltimaFrequencia").isNullOrEmpty()
                       ? QString("-")
                       : r.value("UltimaFrequencia").toDateTime().toString("dd/MM/yyyy HH:mm"));
    // Carla (000003) never came: no row.
    QCOMPARE(out, (QStringList{"000001 04/03/2024 22:30", "000002 04/02/2024 07:00", "000004 01/01/2024 09:00"}));
    // The blocking's index of the same name on Aluno is still there.
    QVERIFY(Catalogue::instance().table("Aluno")->index("AlunoSituacao"));
}

// The value left in the box depends on the chosen direction only when the box is empty: 15 for "a
// mais de", 5 for "nos últimos". Zeros alone become "0" and are not treated as empty.
void TstRelatoriosMensalidade::diasAoSairDaCaixa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aMaisDe");
    QTest::addColumn<QString>("fica");
    QTest::newRow("leading zeros dropped") << "007" << false << "7";
    QTest::newRow("zero") << "000" << true << "0";
    QTest::newRow("empty, a mais de") << "" << true << "15";
    QTest::newRow("empty, nos últimos") << "" << false << "5";
    QTest::newRow("kept") << "30" << true << "30";
}

void TstRelatoriosMensalidade::diasAoSairDaCaixa()
{
    QFETCH(QString, texto);
    QFETCH(bool, aMaisDe);
    QFETCH(QString, fica);
    QCOMPARE(diasAoSair(texto, aMaisDe), fica);
}

void TstRelatoriosMensalidade::formulariosRegistrados()
{
    for (const char *f : {"RelMensalA", "RelMensalAM", "RelMensalAF", "RelMensalB", "RelMensalBM", "RelMensalG",
                          "RelMensalGM"})
        QVERIFY2(FormRegistry::instance().has(QString::fromLatin1(f)), f);
    // One fewer than the forms checked above.
    QCOMPARE(relatoriosMensais().size(), 6);
}

// ---------------------------------------------------------------- forms

void TstRelatoriosMensalidade::periodoNaTela_data()
{
    // `titulo` stops at "De ", because the test adds the two dates itself. The messages name the
    // date that each form filters by, payment for B and due date for G and A.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("cabecalho");
    QTest::addColumn<QString>("faltaInicial");
    QTest::addColumn<QString>("faltaFinal");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("mensalidades"); // of March
    QTest::newRow("G") << "RelMensalG" << "Geral por Vencimento"
                       << "Atenção!!! Você deve preencher a data inicial de vencimento."
                       << "Atenção!!! Você deve preencher a data final de vencimento."
                       << "Relatório de Mensalidades Geral por Vencimento. De " << "RMensG.rpt"
                       << QStringList{"000010", "000012", "000014", "000016", "000011"};
    QTest::newRow("B") << "RelMensalB" << "Pagas por Data de Pagamento"
                       << "Atenção!!! Você deve preencher a data inicial de pagamento."
                       << "Atenção!!! Você deve preencher a data final de pagamento."
                       << "Relatório de Mensalidades Pagas por Data de Pagamento. De " << "RMensB.rpt"
                       << QStringList{"000010", "000013"};
    QTest::newRow("A") << "RelMensalA" << "a Pagar por Vencimento"
                       << "Atenção!!! Você deve preencher a data inicial de vencimento."
                       << "Atenção!!! Você deve preencher a data final de vencimento."
                       << "Relatório de Mensalidades a Pagar por Vencimento. De " << "RMensA.rpt"
                       << QStringList{"000012", "000014", "000016", "000011"};
}

// Walks one form through each refusal and then a report that succeeds, without closing it in
// between. Every step starts from the boxes as the last one left them, so the order matters: the
// initial date typed for the missing final date also serves the reversed period.
void TstRelatoriosMensalidade::periodoNaTela()
{
    QFETCH(QString, form);
    QFETCH(QString, cabecalho);
    QFETCH(QString, faltaInicial);
    QFETCH(QString, faltaFinal);
    QFETCH(QString, titulo);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, mensalidades);
    TestContext t;
    dados(t);
    // Set up before the form opens, so that the requests meant for the viewer are collected here
    // along with their captions and the text lines of the pages.
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, form);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relatório de Mensalidades"));
    QCOMPARE(rotulo(f.get(), "LblTitulo")->text(), cabecalho);
    auto *ini = f->findChild<DateBox *>("TxtDataInicial");
    auto *fim = f->findChild<DateBox *>("TxtDataFinal");
    auto *video = botao(f.get(), "CmdVideo");
    QVERIFY(ini && fim && video);
    QCOMPARE(QApplication::focusWidget(), ini);

    // The answer is queued before the click because the message box comes up while the click is
    // still being handled. The same goes for the other boxes in these form tests.
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), faltaInicial);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(QApplication::focusWidget(), ini);
    // The last day of March is entered first, so that the 01/03 typed next as the final date makes
    // the period run backwards.
    ini->setTexto("31/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), faltaFinal);
    QCOMPARE(QApplication::focusWidget(), fim);

    // A reversed period: only the final date is emptied.
    fim->setTexto("01/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("A data final não deve ser menor que a data inicial."));
    QCOMPARE(ini->texto(), QString("31/03/2024"));
    QCOMPARE(fim->texto(), QString("__/__/____"));
    QCOMPARE(QApplication::focusWidget(), fim);
    QCOMPARE(vis.size(), 0);

    // A period without fees: said, cleared, no report.
    ini->setTexto("01/06/2024");
    fim->setTexto("30/06/2024");
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Nenhum registro foi encontrado."));
    QCOMPARE(vis.size(), 0);
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), ini);

    ini->setTexto("01/03/2024");
    fim->setTexto("31/03/2024");
    clica(video);
    QCOMPARE(vis.size(), 1);
    const ReportRequest &p = vis.pedido();
    QCOMPARE(vis.legendas.value(0), titulo + "01/03/2024 a 31/03/2024.");
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + arquivo);
    QCOMPARE(textos(p), (QStringList{"DataInicial = Date(2024, 03, 01)", "DataFinal = Date(2024, 03, 31)",
                                     "Titulo = ''"}));
    // The typed dates go along with the texts, so the engine need not read them back. A period
    // form sends no selection in either shape.
    QVERIFY(p.formulas[0].typed && p.formulas[1].typed);
    QVERIFY(!p.selection && p.selectionText.isEmpty());
    QCOMPARE(mensalidadesDasLinhas(vis.paginas.value(0)), mensalidades);
    // Cleared for the next report.
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), ini);
    // Four boxes in all: initial date missing, final date missing, reversed period, no fees found.
    // The report that worked showed none.
    QCOMPARE(t.msgs->shown.size(), 4);
}

// The behaviour of the date boxes themselves, on one of the period forms. No fees are loaded,
// since no report is asked for.
void TstRelatoriosMensalidade::periodoCaixasDeData()
{
    TestContext t;
    auto f = abreForm<FormBase>(t, "RelMensalA");
    QVERIFY(f);
    auto *ini = f->findChild<DateBox *>("TxtDataInicial");
    auto *fim = f->findChild<DateBox *>("TxtDataFinal");
    auto *video = botao(f.get(), "CmdVideo");
    // The final date waits for the initial one, box and calendar button alike.
    foca(fim);
    QCOMPARE(QApplication::focusWidget(), ini);
    clica(botao(f.get(), "CmdDataFinal"));
    QVERIFY(!t.nav->opened.contains("FrmCalen"));
    QCOMPARE(QApplication::focusWidget(), ini);
    // Enter in an empty box: today, and on.
    enter(ini);
    QCOMPARE(ini->texto(), QString("05/03/2024"));
    QCOMPARE(QApplication::focusWidget(), fim);
    // The calendar button: a pick fills the box and moves on; no pick keeps it.
    t.nav->onOpen["FrmCalen"] = [&t] {
        t.ctx.st.DataCalendario = "20/03/2024";
        return 0;
    };
    clica(botao(f.get(), "CmdDataFinal"));
    QCOMPARE(fim->texto(), QString("20/03/2024"));
    QCOMPARE(QApplication::focusWidget(), video);
    // This calendar closes without a pick. The initial date must stay 05/03, and the 20/03 picked
    // a moment ago for the other box must not turn up here.
    t.nav->onOpen["FrmCalen"] = [] { return 0; };
    clica(botao(f.get(), "CmdDataInicial"));
    QCOMPARE(ini->texto(), QString("05/03/2024"));
    QCOMPARE(QApplication::focusWidget(), ini);
    // A day and month alone take the current year on leaving.
    ini->setTexto("07/03/____");
    foca(fim);
    QCOMPARE(ini->texto(), QString("07/03/2024"));
    // Limpar empties both.
    clica(botao(f.get(), "CmdLimpar"));
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), ini);
    QVERIFY(t.msgs->shown.isEmpty());
    // Fecha answers only to the mouse; Esc closes.
    botao(f.get(), "CmdFechar")->click();
    QVERIFY(f->isVisible());
    QTest::keyClick(ini, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
}

// The fees expected are those of Ana and Carla, the members in modality 001. The text for an
// unknown code is a column because GM says "não foi cadastrada" where BM and AM say "não está
// cadastrada".
void TstRelatoriosMensalidade::modalidadeNaTela_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("naoCadastrada");
    QTest::addColumn<QStringList>("mensalidades"); // of March, modality 001
    QTest::newRow("GM") << "RelMensalGM" << "Relatório de Mensalidades Recebidas e a Receber"
                        << "Relatório de Mensalidades Recebidas e a Receber por Modalidade. De " << "RMensGM.rpt"
                        << "Atenção!!! Esta classificação não foi cadastrada."
                        << QStringList{"000010", "000014", "000011"};
    QTest::newRow("BM") << "RelMensalBM" << "Relatório de Mensalidades Recebidas"
                        << "Relatório de Mensalidades Recebidas por Modalidade. De " << "RMensBM.rpt"
                        << "Atenção!!! Esta classificação não está cadastrada." << QStringList{"000010"};
    QTest::newRow("AM") << "RelMensalAM" << "Relatório de Mensalidades a Receber"
                        << "Relatório de Mensalidades a Receber por Modalidade. De " << "RMensAM.rpt"
                        << "Atenção!!! Esta classificação não está cadastrada." << QStringList{"000014", "000011"};
}

// Follows the filter through its states on one open form: off, on without a code, with an unknown
// code, with a valid code, and off again while a code is still shown.
void TstRelatoriosMensalidade::modalidadeNaTela()
{
    QFETCH(QString, form);
    QFETCH(QString, legenda);
    QFETCH(QString, titulo);
    QFETCH(QString, arquivo);
    QFETCH(QString, naoCadastrada);
    QFETCH(QStringList, mensalidades);
    TestContext t;
    dados(t);
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, form);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), legenda);
    QCOMPARE(rotulo(f.get(), "LblTitulo")->text(), QString("Por Modalidade"));
    auto *chk = f->findChild<QCheckBox *>("ChkSelecionar");
    auto *box = caixa(f.get(), "TxtClassificacao");
    auto *desc = rotulo(f.get(), "LblDescClassificacao");
    auto *ini = f->findChild<DateBox *>("TxtDataInicial");
    auto *fim = f->findChild<DateBox *>("TxtDataFinal");
    auto *video = botao(f.get(), "CmdVideo");
    QVERIFY(chk && box && desc && ini && fim && video);
    QCOMPARE(QApplication::focusWidget(), chk);
    QVERIFY(!chk->isChecked() && !box->isEnabled());
    // The filter off: Enter goes to the dates.
    enter(chk);
    QCOMPARE(QApplication::focusWidget(), ini);

    // Ticked without a code: refused, and the code box empties the dates.
    chk->setChecked(true);
    QVERIFY(box->isEnabled());
    // Both dates are filled in so that the missing code is the only thing left to refuse. They are
    // lost all the same, because the focus goes to the code box.
    ini->setTexto("01/03/2024");
    fim->setTexto("31/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(video);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve seleionar uma modalidade."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    // The initial date cannot be entered while the code is missing.
    foca(ini);
    QCOMPARE(QApplication::focusWidget(), box);

    // A letter empties the box; a code not registered is refused on leaving it.
    digita(box, "a");
    QVERIFY(box->text().isEmpty());
    // Set directly and not typed, so nothing is checked until the focus moves on. The refusal then
    // empties the box and brings the focus back, and the move to the final date does not take
    // place.
    box->setText("9");
    t.msgs->answer(Resp::Ok);
    foca(fim);
    QCOMPARE(t.msgs->lastText(), naoCadastrada);
    QVERIFY(box->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), box);
    // Typed "1" and Enter: sought as 001, on to the dates, described on leaving.
    digita(box, "1");
    enter(box);
    QCOMPARE(box->text(), QString("001"));
    QCOMPARE(QApplication::focusWidget(), ini);
    QCOMPARE(desc->text(), QString("Musculação"));

    ini->setTexto("01/03/2024");
    fim->setTexto("31/03/2024");
    clica(video);
    QCOMPARE(vis.size(), 1);
    const ReportRequest &p = vis.pedido();
    QCOMPARE(vis.legendas.value(0), titulo + "01/03/2024 a 31/03/2024.");
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + arquivo);
    QCOMPARE(textos(p), (QStringList{"DataInicial = Date(2024, 03, 01)", "DataFinal = Date(2024, 03, 31)",
                                     "Titulo = ''"}));
    QCOMPARE(p.selectionText, QString("{Aluno.Classificacao} = '001'"));
    QVERIFY(p.selection);
    QCOMPARE(mensalidadesDasLinhas(vis.paginas.value(0)), mensalidades);
    // Back to the opening state.
    QVERIFY(!chk->isChecked() && box->text().isEmpty() && !box->isEnabled());
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), chk);

    // The lookup from the empty box; then the filter cleared with the code shown:
    // no selection.
    chk->setChecked(true);
    foca(box);
    // Stands for the search form, which returns the chosen code through CodClassificacao. The form
    // has to empty that field after taking it, as checked below, or the same code could be picked
    // up again by a later lookup.
    t.nav->onOpen["PesquisaClassificacao"] = [&t] {
        t.ctx.st.CodClassificacao = "002";
        return 0;
    };
    enter(box);
    QCOMPARE(box->text(), QString("002"));
    QCOMPARE(QApplication::focusWidget(), ini);
    QVERIFY(t.ctx.st.CodClassificacao.isEmpty());
    // Unticking disables the box but leaves "002" in it. From here on the tick alone decides: the
    // request must carry no selection even though a code can still be read on the screen.
    chk->setChecked(false);
    QCOMPARE(box->text(), QString("002"));
    QVERIFY(!box->isEnabled());
    ini->setTexto("01/03/2024");
    // A single day on which BM and AM have nothing to list: the only fee due on 01/03 is 000010,
    // already paid, and paid on 02/03. The request is still made and no box appears, so these
    // forms do not stop at an empty period as the plain period forms do.
    fim->setTexto("01/03/2024");
    clica(video);
    QCOMPARE(vis.size(), 2);
    QVERIFY(!vis.pedido().selection && vis.pedido().selectionText.isEmpty());
    // Just the two refusals, the missing code and the unregistered one.
    QCOMPARE(t.msgs->shown.size(), 2);
}

void TstRelatoriosMensalidade::frequenciaNaTela()
{
    TestContext t;
    dados(t);
    Visualizacoes vis(t);
    auto f = abreForm<FormBase>(t, "RelMensalAF");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relatório de Mensalidades"));
    auto *minimo = f->findChild<QRadioButton *>("OptMinimo");
    auto *maximo = f->findChild<QRadioButton *>("OptMaximo");
    auto *dias = caixa(f.get(), "TxtDias");
    auto *video = botao(f.get(), "CmdVideo");
    QVERIFY(minimo && maximo && dias && video);
    // The form opens on "nos últimos" with 5 days, and it returns to this same state after each
    // report.
    QVERIFY(maximo->isChecked() && !minimo->isChecked());
    QCOMPARE(dias->text(), QString("5"));
    QCOMPARE(QApplication::focusWidget(), maximo);
    enter(maximo);
    QCOMPARE(QApplication::focusWidget(), dias);

    // Letters are ignored; leading zeros go on leaving.
    dias->clear();
    // While typing, only the letters are dropped, so the box holds "007". The zeros go when the
    // box is left, which Enter causes by moving on to the button.
    digita(dias, "0a0b7");
    QCOMPARE(dias->text(), QString("007"));
    enter(dias);
    QCOMPARE(QApplication::focusWidget(), video);
    QCOMPARE(dias->text(), QString("7"));
    // An emptied box takes 15 with "a mais de".
    minimo->setChecked(true);
    foca(dias);
    dias->clear();
    foca(video);
    QCOMPARE(dias->text(), QString("15"));

    foca(dias);
    // Clicking the button takes the focus out of the box, so the rule for leaving it runs on "30"
    // before the request is built, and it keeps the value.
    dias->setText("30");
    clica(video);
    QCOMPARE(vis.size(), 1);
    const ReportRequest &p = vis.pedido();
    QCOMPARE(vis.legendas.value(0), QString("Relatório de Mensalidades a Receber por Frequência."));
    QCOMPARE(p.fileName, BuscaDiretorioBanco(t.ctx) + "RMensAF.rpt");
    QCOMPARE(p.selectionText, QString("{AlunoSituacao.Dias} >= 30"));
    QVERIFY(p.selection);
    QCOMPARE(textos(p), (QStringList{"Dias = '30'", "FreqTipo = '-'", "Titulo = ''"}));
    QCOMPARE(mensalidadesDasLinhas(vis.paginas.value(0)), (QStringList{"000016", "000015", "000012"}));
    // Back to "nos últimos" 5.
    QVERIFY(maximo->isChecked());
    QCOMPARE(dias->text(), QString("5"));
    QCOMPARE(QApplication::focusWidget(), maximo);
    // Asks for a second report straight from the restored defaults. This proves that direction and
    // day count really went back together: <= 5 and '+', with only Ana's open fee 000011 selected.
    clica(video);
    QCOMPARE(vis.pedido().selectionText, QString("{AlunoSituacao.Dias} <= 5"));
    QCOMPARE(textos(vis.pedido()).value(1), QString("FreqTipo = '+'"));
    QCOMPARE(mensalidadesDasLinhas(vis.paginas.value(1)), QStringList{"000011"});
    QVERIFY(t.msgs->shown.isEmpty());
}

QTEST_MAIN(TstRelatoriosMensalidade)
#include "tst_relatoriosmensalidade.moc"
