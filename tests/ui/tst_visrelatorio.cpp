/*
 * Runs VisRelatorio, the component that prints or previews a report, in two ways: against
 * CapturaRelatorios, which records the requests and can script the engine's answer, and against
 * the real engine with small designs and a printer that writes PDF files. A test sets properties,
 * then calls Imprimir or Visualizar, and checks the requests, the message boxes, the preview
 * window or the files written. Answers to messages and the navigator's driver must be in place
 * before the call, because both are used inside it. A report clears the properties when it ends,
 * so the file name is set again before each one.
 */
#include "support/TestContext.h"
#include "support/TextoPdf.h"
#include "platform/GravacaoArquivo.h"
#include "ui/patterns/VisRelatorio.h"
#include "ui/patterns/VisaoPagina.h"
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <cerrno>

using namespace kelmo;
using namespace kelmo::report;
using namespace kelmo::test;

// The six characters of Codigo fit the zero-padded keys made by linhas(). Conta and Dias are left
// unset by the rows inserted there.
KELMO_SCHEMA(visTesteTables)
{
    cat.addTable({QStringLiteral("RelTeste"),
                  {text("Codigo", 6), text("Nome", 40), text("Classe", 3), date("Data"), money("Valor"),
                   text("Conta", 12), integer("Dias")},
                  {index("RelTeste1", {"Codigo"}, true)}});
}

// An absolute path built from the source directory at compile time, so the design is found
// whatever the working directory is.
static const QString kDesign = QStringLiteral(KELMO_SOURCE_DIR "/tests/platform/reports/Teste.rpt");

// Makes `nome` the default company: EmpresaPadrao holds the Codigo of the row added to Empresa.
// Parametros is emptied first so that the new row is its only one. The report's title formula
// takes its text from here.
static void empresa(TestContext &t, const QString &nome)
{
    QVERIFY(t.db().exec("DELETE FROM Parametros").ok());
    QVERIFY(t.db().table("Parametros").insert(Row{{"Titulo", "Academia"}, {"EmpresaPadrao", "001"}}).ok());
    QVERIFY(t.db().table("Empresa").insert(Row{{"Codigo", "001"}, {"Empresa", nome}}).ok());
}

// Inserts rows whose contents follow from i, so totals can be worked out by hand. Row 1 is 000001,
// Aluno 1, class A, 02/03/2024, 10,01. Odd rows are class A and even ones B.
static void linhas(TestContext &t, int n)
{
    Table tab = t.db().table("RelTeste");
    // i % 28 runs from 0 to 27, which keeps the day between 1 and 28 and the date valid for any n.
    for (int i = 1; i <= n; ++i)
        QVERIFY(tab.insert(Row{{"Codigo", QString("%1").arg(i, 6, 10, QChar('0'))}, {"Nome", QString("Aluno %1").arg(i)},
                               {"Classe", i % 2 ? "A" : "B"}, {"Data", QDate(2024, 3, 1 + i % 28)},
                               {"Valor", Money::fromCents(1000 + i)}}).ok());
}

// The application's printer writes into a PDF file of the test folder.
static QString pdfPrinter(TestContext &t, const QString &name = "saida.pdf")
{
    const QString pdf = QDir(t.dir()).filePath(name);
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(pdf);
    // The context owns the printer from here on; callers get only the path to look for.
    t.ctx.setPrinter(std::move(p));
    return pdf;
}

// Writes a design that has no Titulo formula, so the real engine refuses the title that
// VisRelatorio adds. The file is closed when f goes out of scope at the return, before a caller
// can hand the path to a report.
static QString semTitulo(TestContext &t)
{
    const QString path = QDir(t.dir()).filePath("SemTitulo.rpt");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[query]\nSELECT Codigo, Nome FROM RelTeste\n[columns]\nCodigo = text {RelTeste.Codigo}\n"
            "Nome = text\n[order]\nCodigo\n[detail]\nline 0 \"{Codigo}\" 1200 \"{Nome}\"\n");
    return path;
}

// Shows the preview as the navigator would, waits until the report is in it, runs `play`.
static void aoAbrir(TestContext &t, std::function<void(JanelaRelatorio *)> play)
{
    // `play` is captured by value because the driver outlives this call: it stays installed until
    // another one replaces it. The lambdas passed in often hold references to a test's locals, so
    // those must still be alive when the form opens.
    t.nav->driver = [play](const QString &name, QWidget *w) {
        auto *j = qobject_cast<JanelaRelatorio *>(w);
        if (name != "VisRelatorio" || !j) {
            qWarning("unexpected form %s", qPrintable(name));
            return 0;
        }
        j->show();
        // A report that fails closes its own window without ever having a page. The second
        // condition ends the wait at once in that case, instead of after the full five seconds
        // with a warning.
        if (!QTest::qWaitFor([j] { return j->visao()->paginas() > 0 || !j->isVisible(); }, 5000))
            qWarning("the preview did not come up");
        // `play` also runs after a failed report, with the window already hidden. The result is
        // read afterwards, since it is `play` that normally closes the window.
        play(j);
        return j->result();
    };
}

// Qt Test runs the private slots in the order declared here. Each builds its own TestContext, so
// the tests share no database rows, messages or printer.
class TstVisRelatorio : public QObject {
    Q_OBJECT
private slots:
    void propertiesAndTheirResetAfterEachReport();
    void titleFormulaCarriesTheCompanyTyped();
    void retriesOnceWithoutTitleOn20510();
    void twice20510ShowsTheFailureMessages();
    void otherErrorsFailAtOnce();
    void previewKeys();
    void previewFillsTheScreen();
    void connectionTextIsDropped();
    void aReportNotWrittenIsSaidSo();
    void failedPrintThenPdfThenAnother();
};

// Every property must reach the request, and none may leak into the next report. The engine is
// replaced by the capture, so the paths need not exist.
void TstVisRelatorio::propertiesAndTheirResetAfterEachReport()
{
    TestContext t;
    CapturaRelatorios cap(t.ctx);
    VisRelatorio v(t.ctx);
    v.setTitle("Relatório de Teste.");
    v.setFileName("/db/RMensA.rpt");
    v.setDataFile("/db/banco.db");
    v.setFormulas(0, "DataInicial = Date(2024, 03, 01)");
    v.setFormulas(1, "DataFinal = Date(2024, 03, 31)");
    v.setSelectionFormula("{Aluno.Classificacao} = '001'");
    v.CR().Parametros[0] = "2024-03-01";
    QCOMPARE(v.Title(), QString("Relatório de Teste."));
    QCOMPARE(v.FileName(), QString("/db/RMensA.rpt"));
    QCOMPARE(v.DataFile(), QString("/db/banco.db"));
    // DataFiles(0) and DataFile() read the same value.
    QCOMPARE(v.DataFiles(0), QString("/db/banco.db"));
    QCOMPARE(v.Formulas(1), QString("DataFinal = Date(2024, 03, 31)"));
    QCOMPARE(v.SelectionFormula(), QString("{Aluno.Classificacao} = '001'"));
    v.Imprimir();
    QCOMPARE(cap.execucoes.size(), 1);
    const auto &e = cap.execucoes[0];
    // Imprimir is recorded as destination 1, and Visualizar further down as 0.
    QCOMPARE(e.destino, 1);
    QCOMPARE(e.legenda, QString("Relatório de Teste."));
    QCOMPARE(e.pedido.fileName, QString("/db/RMensA.rpt"));
    // The two formulas set above plus Titulo, which VisRelatorio appends last. No company was
    // entered in this test, so its text is empty.
    QCOMPARE(e.pedido.formulas.size(), 3);
    QCOMPARE(e.pedido.formulas[0].text, QString("DataInicial = Date(2024, 03, 01)"));
    QCOMPARE(e.pedido.formulas[2].text, QString("Titulo = ''"));
    QCOMPARE(e.pedido.selectionText, QString("{Aluno.Classificacao} = '001'"));
    QCOMPARE(e.pedido.parameters.value(0), QString("2024-03-01"));
    // Unloaded: nothing carries over to the next report.
    QVERIFY(v.Title().isEmpty() && v.FileName().isEmpty() && v.DataFile().isEmpty());
    // Slot 20 was never set; reading it gives an empty string rather than an error.
    QVERIFY(v.Formulas(0).isEmpty() && v.Formulas(20).isEmpty() && v.SelectionFormula().isEmpty());
    QVERIFY(v.CR().Parametros.isEmpty());

    aoAbrir(t, [](JanelaRelatorio *j) { QCOMPARE(j->windowTitle(), QString("Outro")); j->reject(); });
    v.setTitle("Outro");
    v.setFileName("/db/RMensB.rpt");
    v.setFormulas(0, "DataInicial = Date(2024, 04, 01)");
    v.Visualizar();
    QCOMPARE(t.nav->opened, QStringList{"VisRelatorio"});
    QCOMPARE(cap.execucoes.size(), 2);
    const auto &p = cap.execucoes[1];
    QCOMPARE(p.destino, 0);
    QCOMPARE(p.legenda, QString("Outro"));
    // One formula from the caller plus Titulo. A third would mean that DataFinal had survived from
    // the first report.
    QCOMPARE(p.pedido.formulas.size(), 2);
    // A selection can travel as text or as a typed condition, so both must be empty.
    QVERIFY(p.pedido.selectionText.isEmpty() && !p.pedido.selection);
    QVERIFY(p.pedido.parameters.isEmpty());
    QVERIFY(v.Title().isEmpty() && v.Formulas(0).isEmpty());
}

void TstVisRelatorio::titleFormulaCarriesTheCompanyTyped()
{
    TestContext t;
    // The apostrophe is also the quote mark of the formula text, so this name cannot be read back
    // from that text unharmed. Only the typed value next to it carries the name whole.
    empresa(t, "Academia D'Ávila");
    linhas(t, 3);
    {
        // The capture lasts for this block only; the reports after it go to the real engine.
        CapturaRelatorios cap(t.ctx);
        VisRelatorio v(t.ctx);
        v.setFileName(kDesign);
        v.Imprimir();
        const FormulaInput &f = cap.execucoes[0].pedido.formulas.last();
        QCOMPARE(f.text, QString("Titulo = 'Academia D'Ávila'")); // three quotes, as the text always read
        QVERIFY(f.typed);
        QCOMPARE(f.typed->value, Value("Academia D'Ávila"));
    }
    // The real report takes the name whole, and nothing is said.
    const QString pdf = pdfPrinter(t);
    VisRelatorio v(t.ctx);
    v.setTitle("Teste");
    v.setFileName(kDesign);
    // A condition built from typed parts can still be read back as formula text.
    v.setSelectionFormula(sel::compara(sel::campo("RelTeste.Classe"), "=", Value("A")));
    QCOMPARE(v.SelectionFormula(), QString("{RelTeste.Classe} = 'A'"));
    QStringList vistas;
    aoAbrir(t, [&](JanelaRelatorio *j) {
        // The lines are copied out while the window and its document still exist.
        vistas = j->visao()->documento()->textLines(0);
        QTest::keyClick(j, Qt::Key_Escape);
    });
    v.Visualizar();
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(vistas.value(0), QString("Academia D'Ávila"));
    // Of the three rows only 1 and 3 are class A: 10,01 + 10,03 = 20,04.
    QVERIFY(vistas.contains("Total geral: 2 20,04"));
    v.setFileName(kDesign);
    t.msgs->answer(Resp::Ok);
    v.Imprimir();
    QCOMPARE(t.msgs->shown.size(), 1); // where the file went, nothing else
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    QVERIFY(QFileInfo(pdf).size() > 0);
}

// Error 20510 is the engine refusing a formula name. A design may lack Titulo, so the report is
// run once more without that formula, and the user hears nothing of the first refusal.
void TstVisRelatorio::retriesOnceWithoutTitleOn20510()
{
    TestContext t;
    linhas(t, 2);
    {
        CapturaRelatorios cap(t.ctx);
        // Refuses any request that still carries the title, and accepts the rest.
        cap.resposta = [](const ReportRequest &r) {
            ReportResult res;
            for (const FormulaInput &f : r.formulas)
                if (f.text.startsWith("Titulo")) {
                    res.error = 20510;
                    res.errorText = "Nome de fórmula inválido: Titulo.";
                    return res;
                }
            res.document = std::make_shared<Document>();
            // One blank page is enough to end the wait in aoAbrir(), which looks for a page count
            // above zero.
            res.document->newPage();
            return res;
        };
        VisRelatorio v(t.ctx);
        v.setFileName("/db/RPonto.rpt");
        v.setFormulas(0, "DataInicial = Date(2006, 10, 01)");
        v.Imprimir();
        QCOMPARE(cap.execucoes.size(), 2);
        // Only Titulo is dropped for the second run; the caller's DataInicial stays.
        QCOMPARE(cap.execucoes[1].pedido.formulas.size(), 1);
        aoAbrir(t, [](JanelaRelatorio *j) { QVERIFY(j->isVisible()); j->reject(); });
        v.setFileName("/db/RPonto.rpt");
        v.Visualizar();
        // Two runs for each of the two reports. The last one had no formula of its own, so nothing
        // is left once the title is gone.
        QCOMPARE(cap.execucoes.size(), 4);
        QVERIFY(cap.execucoes[3].pedido.formulas.isEmpty());
        QVERIFY(t.msgs->shown.isEmpty());
    }
    // A real design without the title formula.
    const QString pdf = pdfPrinter(t);
    VisRelatorio v(t.ctx);
    v.setFileName(semTitulo(t));
    t.msgs->answer(Resp::Ok);
    v.Imprimir();
    QCOMPARE(t.msgs->shown.size(), 1); // where the file went, nothing else
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    t.msgs->clear();
    QStringList vistas;
    aoAbrir(t, [&](JanelaRelatorio *j) { vistas = j->visao()->documento()->allTextLines(); j->reject(); });
    v.setFileName(semTitulo(t));
    v.Visualizar();
    QVERIFY(t.msgs->shown.isEmpty());
    // Each detail line places two fields apart on the page, and they come back as one line of text
    // with a blank between them.
    QCOMPARE(vistas, (QStringList{"000001 Aluno 1", "000002 Aluno 2"}));
}

// When the run without the title is refused too, the fault lies in the caller's formula. There is
// no third run, and the second error is the one shown.
void TstVisRelatorio::twice20510ShowsTheFailureMessages()
{
    TestContext t;
    CapturaRelatorios cap(t.ctx);
    cap.resposta = [](const ReportRequest &) {
        ReportResult res;
        res.error = 20510;
        res.errorText = "Nome de fórmula inválido: Contabil.";
        return res;
    };
    t.ctx.st.MsgTitulo = "Academia";
    VisRelatorio v(t.ctx);
    v.setFileName("/db/RelCPPCAd.rpt");
    v.setFormulas(2, "Contabil = 'all'");
    t.msgs->answer(Resp::Ok);
    v.Imprimir();
    QCOMPARE(cap.execucoes.size(), 2);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->shown[0].title, QString("Academia - Falha no Relatório"));
    // Printing puts the number first and the text after a carriage return. The preview, further
    // down, names the file first and puts the number last.
    QCOMPARE(t.msgs->shown[0].text, QString("Error Number: 20510\rNome de fórmula inválido: Contabil."));
    QCOMPARE(t.msgs->shown[0].style, 48);
    // The message shown when printing also leaves its text, style and answer in the shared state.
    QCOMPARE(t.ctx.st.MsgTexto, t.msgs->shown[0].text);
    QCOMPARE(t.ctx.st.MsgBotoes, 48);
    QCOMPARE(t.ctx.st.MsgResposta, int(Resp::Ok));

    // A marker: the preview's message must leave MsgTexto alone, so this value has to be there at
    // the end.
    t.ctx.st.MsgTexto = "antes";
    t.msgs->answer(Resp::Ok);
    bool fechou = false;
    // The window has already closed itself when this runs, so there is nothing to dismiss.
    aoAbrir(t, [&](JanelaRelatorio *j) { fechou = !j->isVisible(); });
    v.setFileName("/db/RelCPPCAd.rpt");
    v.setFormulas(2, "Contabil = 'all'");
    v.Visualizar();
    QVERIFY(fechou);
    QCOMPARE(cap.execucoes.size(), 4);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->shown[1].title, QString("Academia"));
    QCOMPARE(t.msgs->shown[1].text,
             QString("Erro em: '/db/RelCPPCAd.rpt'.\rNome de fórmula inválido: Contabil.\rError Number: 20510"));
    QCOMPARE(t.msgs->shown[1].style, 48);
    QCOMPARE(t.ctx.st.MsgTexto, QString("antes"));
}

// Errors other than 20510 go straight to the message, one for each report.
void TstVisRelatorio::otherErrorsFailAtOnce()
{
    TestContext t;
    t.ctx.st.MsgTitulo = "Academia";
    VisRelatorio v(t.ctx);
    // The real engine: a report file that is nowhere.
    t.msgs->answer(Resp::Ok);
    v.setFileName("/nowhere/Nada.rpt");
    v.Imprimir();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Error Number: 20507\rArquivo de relatório não encontrado."));
    t.msgs->answer(Resp::Ok);
    // Nothing to play, as the failed preview closes itself.
    aoAbrir(t, [](JanelaRelatorio *) {});
    v.setFileName("/nowhere/Nada.rpt");
    v.setSelectionFormula("{RelTeste.Codigo} = '1'");
    v.Visualizar();
    QCOMPARE(t.msgs->lastText(),
             QString("Erro em: '/nowhere/Nada.rpt'.\rArquivo de relatório não encontrado.\rError Number: 20507"));
    // A selection the design cannot take.
    t.msgs->answer(Resp::Ok);
    v.setFileName(kDesign);
    // The design reads RelTeste, so a field of Aluno cannot be resolved. Only the start of the
    // message is compared, which leaves the engine's wording free.
    v.setSelectionFormula("{Aluno.Codigo} = '1'");
    v.Imprimir();
    QVERIFY(t.msgs->lastText().startsWith("Error Number: 20515\r"));
    QCOMPARE(t.msgs->shown.size(), 3);
}

// Maximized before it comes up (nothing left for a window manager to place at a
// size of its own), and over the screen's whole free area once the report is in.
void TstVisRelatorio::previewFillsTheScreen()
{
    TestContext t;
    linhas(t, 3);
    VisRelatorio v(t.ctx);
    // The screen without the areas reserved by panels or docks, which is what a maximized window
    // may cover.
    const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
    // Placement depends on the timing of window events, so a single good round would prove little.
    for (int vez = 0; vez < 5; ++vez) {
        bool visto = false;
        bool cheia = false;
        // aoAbrir() shows the window before handing it over, too late for the first check here.
        // This driver refers to variables of the current round, so it may run only within this
        // round's Visualizar.
        t.nav->driver = [&](const QString &name, QWidget *w) {
            auto *j = qobject_cast<JanelaRelatorio *>(w);
            if (name != "VisRelatorio" || !j)
                return 0;
            visto = true;
            // An early return leaves `cheia` false, so a wrong state before showing fails the test
            // as well.
            if (!j->isHidden() || !(j->windowState() & Qt::WindowMaximized) || j->geometry() != livre) {
                qWarning() << "before showing:" << j->windowState() << j->geometry();
                return 0;
            }
            j->show();
            if (!QTest::qWaitFor([j] { return j->visao()->paginas() > 0; }, 120000))
                return 0;
            // Lets resize events still in the queue arrive before the window is measured.
            QCoreApplication::processEvents();
            cheia = (j->windowState() & Qt::WindowMaximized) && j->frameGeometry() == livre;
            if (!cheia)
                qWarning() << "shown:" << j->windowState() << j->frameGeometry() << j->geometry() << livre;
            j->accept();
            return 0;
        };
        v.setTitle("Relatório de Teste");
        v.setFileName(kDesign);
        v.Visualizar();
        QVERIFY(visto);
        QVERIFY(cheia);
    }
}

// With Ctrl the keys move between pages, without it they scroll within one. The checks run as one
// sequence, each starting from the position left by the one before.
void TstVisRelatorio::previewKeys()
{
    TestContext t;
    linhas(t, 150);
    const QString pdf = pdfPrinter(t, "previa.pdf");
    VisRelatorio v(t.ctx);
    v.setTitle("Relatório de Teste");
    v.setFileName(kDesign);
    aoAbrir(t, [&](JanelaRelatorio *j) {
        VisaoPagina *p = j->visao();
        // With three pages or more, the page before the last is not the first, so Ctrl+PageUp and
        // Ctrl+Home give different results.
        QVERIFY(p->paginas() >= 3);
        QCOMPARE(j->windowTitle(), QString("Relatório de Teste"));
        const int ultima = p->paginas() - 1;
        QTest::keyClick(j, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(p->pagina(), 1);
        QTest::keyClick(j, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(p->pagina(), ultima);
        QTest::keyClick(j, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(p->pagina(), ultima - 1);
        QTest::keyClick(j, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(p->pagina(), 0);
        // Modifiers must match exactly: with Shift added, neither the page nor the scroll position
        // moves.
        QTest::keyClick(j, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p->pagina(), 0);
        QScrollBar *vs = p->verticalScrollBar();
        // Without room to scroll, the comparisons below would all hold at zero and prove nothing.
        QVERIFY(vs->maximum() > 0);
        QTest::keyClick(j, Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(vs->value(), 0);
        QTest::keyClick(j, Qt::Key_Down);
        QCOMPARE(vs->value(), vs->singleStep());
        QTest::keyClick(j, Qt::Key_PageDown);
        // Down has already moved one single step, so PageDown adds a page step to that, capped at
        // the end of the range.
        QCOMPARE(vs->value(), std::min(vs->maximum(), vs->singleStep() + vs->pageStep()));
        QTest::keyClick(j, Qt::Key_End);
        QCOMPARE(vs->value(), vs->maximum());
        QTest::keyClick(j, Qt::Key_Up);
        QCOMPARE(vs->value(), vs->maximum() - vs->singleStep());
        QTest::keyClick(j, Qt::Key_Home);
        QCOMPARE(vs->value(), 0);
        QTest::keyClick(j, Qt::Key_F2); // other function keys are not passed on
        QTest::keyClick(j, Qt::Key_F12);
        // Of the two keys only F12 opens a form. The driver from aoAbrir() does not know
        // FrmImpressora and answers it with 0.
        QCOMPARE(t.nav->opened, (QStringList{"VisRelatorio", "FrmImpressora"}));
        // Previewing and opening the printer setup write no file; only the print below does.
        QVERIFY(!QFile::exists(pdf));
        t.msgs->answer(Resp::Ok);
        QTest::keyClick(j, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
        QVERIFY(j->isVisible());
        if (qEnvironmentVariableIsSet("KELMO_HOLD_MS")) // a look at it by hand (xvfb-run + import)
            QTest::qWait(qEnvironmentVariableIntValue("KELMO_HOLD_MS"));
        // Escape closes the window even with Shift held, unlike the paging and scrolling keys.
        QTest::keyClick(j, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(!j->isVisible());
    });
    v.Visualizar();
    QCOMPARE(t.msgs->shown.size(), 1);
}

// The connection properties can be set, but they keep nothing and read back empty, and the report
// runs all the same.
void TstVisRelatorio::connectionTextIsDropped()
{
    TestContext t;
    CapturaRelatorios cap(t.ctx);
    VisRelatorio v(t.ctx);
    v.setConnect("DSN=;UID=Admin;PWD=xy;");
    v.setUserName("Admin");
    v.setPassword("xy");
    QVERIFY(v.Connect().isEmpty() && v.UserName().isEmpty() && v.Password().isEmpty());
    v.setFileName("/db/RelLancCaixa.rpt");
    v.Imprimir();
    QCOMPARE(cap.execucoes.size(), 1);
}

// Lines of text with their blanks folded, empty ones left out.
static QStringList dobradas(const QStringList &linhas)
{
    // Column gaps differ between the preview's document and text read from a PDF. With each run of
    // blanks reduced to one, the two lists can be compared line by line.
    QStringList out;
    for (const QString &l : linhas)
        if (!l.simplified().isEmpty())
            out << l.simplified();
    return out;
}

void TstVisRelatorio::aReportNotWrittenIsSaidSo()
{
    // A report printed over an earlier file on a disk that fills up, at once and from
    // the preview: the failure says the file was not written and why, and the earlier
    // file stays as it was, alone in its folder.
    TestContext t;
    t.ctx.st.MsgTitulo = "Academia";
    empresa(t, "Academia Boa Forma");
    linhas(t, 3);
    const QString pdf = pdfPrinter(t, "print.pdf");
    QFile anterior(pdf);
    QVERIFY(anterior.open(QIODevice::WriteOnly));
    anterior.write("%PDF-1.4 o relatório de ontem");
    anterior.close();
    // The file already exists, yet both prints below must aim at it: their failure texts name this
    // path, the second one after the first has failed.
    t.ctx.sobrescreveNaProxima(pdf);
    // The simulated failure belongs to no context and stays on through both prints. ENOSPC is the
    // system's code for a full disk, and the reason given in the message follows from it.
    simulaFalhaDeGravacao(4096, ENOSPC);
    const QString falha = "Error Number: 20520\rNão foi possível gravar o arquivo '" + pdf
        + "': não há espaço livre no disco.";
    VisRelatorio v(t.ctx);
    t.msgs->answer(Resp::Ok);
    v.setTitle("Relatório de Teste");
    v.setFileName(kDesign);
    v.Imprimir();
    aoAbrir(t, [&](JanelaRelatorio *j) {
        t.msgs->answer(Resp::Ok);
        QTest::keyClick(j, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(j, Qt::Key_Escape);
    });
    v.setTitle("Relatório de Teste");
    v.setFileName(kDesign);
    v.Visualizar();
    // Switched off before any further check, because a failed check leaves the test at once and
    // the tests after it would then be unable to write.
    simulaFalhaDeGravacao(0, 0);
    QCOMPARE(t.msgs->shown.size(), 2);
    for (const ScriptedMessages::Shown &m : t.msgs->shown) {
        QCOMPARE(m.text, falha);
        QCOMPARE(m.title, QString("Academia - Falha no Relatório"));
    }
    QVERIFY(anterior.open(QIODevice::ReadOnly));
    QCOMPARE(anterior.readAll(), QByteArray("%PDF-1.4 o relatório de ontem"));
    // Hidden files are listed too, so a partly written temporary file with the name in it would
    // show up here.
    QCOMPARE(QDir(t.dir()).entryList({"*print*"}, QDir::Files | QDir::Hidden), QStringList{"print.pdf"});
}

void TstVisRelatorio::failedPrintThenPdfThenAnother()
{
    // The printer cannot start a job: the preview's print fails and says so; then the
    // setup chooses a PDF file, and the same report prints there, then again to a
    // file of its own, in the preview and without it.
    TestContext t;
    t.ctx.st.MsgTitulo = "Academia";
    empresa(t, "Academia Boa Forma");
    linhas(t, 3);
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    // The context takes the printer over, but the test still has to change it later. The pointer
    // is valid as long as the context keeps this same printer.
    QPrinter *pr = p.get();
    t.ctx.setPrinter(std::move(p));
    // A printer in PDF format with no output file name cannot start a job, which gives this error.
    const QString falha = QStringLiteral("Error Number: 20520\rA impressora não pôde iniciar o trabalho de impressão.");

    VisRelatorio v(t.ctx);
    QStringList vistas;
    aoAbrir(t, [&](JanelaRelatorio *j) {
        // Kept as the reference: every PDF written later must contain these same lines.
        vistas = dobradas(j->visao()->documento()->allTextLines());
        t.msgs->answer(Resp::Ok);
        QTest::keyClick(j, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(j, Qt::Key_Escape);
    });
    v.setTitle("Relatório de Teste");
    v.setFileName(kDesign);
    v.Visualizar();
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), falha);
    QCOMPARE(t.msgs->shown[0].title, QString("Academia - Falha no Relatório"));
    QVERIFY(vistas.contains("000001 Aluno 1 02/03/2024 10,01"));
    // All three rows, as no selection is set: 10,01 + 10,02 + 10,03 = 30,06.
    QVERIFY(vistas.contains("Total geral: 3 30,06"));

    t.msgs->answer(Resp::Ok);
    v.setTitle("Relatório de Teste");
    v.setFileName(kDesign);
    v.Imprimir();
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastText(), falha);

    // The setup takes the PDF file, and the report is written there, its text whole.
    const QString pdf = QDir(t.dir()).filePath("print.pdf");
    // Changes the printer in place, without giving the context a new one.
    pr->setOutputFileName(pdf);
    // Qt ignores a new file name while a job is active, so this also shows that the failed prints
    // left none running.
    QCOMPARE(pr->outputFileName(), pdf);
    v.setTitle("Relatório de Teste");
    v.setFileName(kDesign);
    t.msgs->answer(Resp::Ok);
    v.Imprimir();
    QCOMPARE(t.msgs->shown.size(), 3);
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    QCOMPARE(dobradas(textoPdf(pdf).split(u'\n')), vistas);

    // The next print, and a print from the preview, each a file of their own.
    v.setTitle("Relatório de Teste");
    v.setFileName(kDesign);
    t.msgs->answer(Resp::Ok);
    v.Imprimir();
    // The printer was not touched since the last print, yet this one does not reuse print.pdf. It
    // gets a name made of the report's title and a date.
    const QString segundo = QDir(t.dir()).filePath("Relatório de Teste 2024-03-05.pdf");
    QCOMPARE(dobradas(textoPdf(segundo).split(u'\n')), vistas);
    aoAbrir(t, [&](JanelaRelatorio *j) {
        t.msgs->answer(Resp::Ok);
        QTest::keyClick(j, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(j, Qt::Key_Escape);
    });
    v.setTitle("Relatório de Teste");
    v.setFileName(kDesign);
    v.Visualizar();
    // Title and date are the same again, so a number is added rather than the second file being
    // replaced.
    const QString terceiro = QDir(t.dir()).filePath("Relatório de Teste 2024-03-05 (2).pdf");
    QCOMPARE(dobradas(textoPdf(terceiro).split(u'\n')), vistas);
    // The first file is read once more to show that the later prints left it as it was.
    QCOMPARE(dobradas(textoPdf(pdf).split(u'\n')), vistas);
    QCOMPARE(QDir(t.dir()).entryList({"*.pdf"}, QDir::Files).size(), 3);
    // Two failures, then one note for each of the three files written.
    QCOMPARE(t.msgs->shown.size(), 5);
    QCOMPARE(t.msgs->shown[3].text, "A impressão foi gravada no arquivo '" + segundo + "'.");
    QCOMPARE(t.msgs->shown[4].text, "A impressão foi gravada no arquivo '" + terceiro + "'.");
}

// Supplies main() with the application object that widgets need. The moc output is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstVisRelatorio)
#include "tst_visrelatorio.moc"
