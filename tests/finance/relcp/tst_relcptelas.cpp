// The ten payables report forms on the screen: what each hands to the viewer on
// both outputs (title, file, formulas, selection set, empty or never sent), the
// pre-check paths, the filter box and its messages, the date checks V and L, the
// function keys with or without Shift, the calendar hand-back policies, Ctrl+Enter,
// the clearing after a run and a database error that leaves the form usable.
#include "RelCPFixture.h"
#include "support/FormDriver.h"
#include "core/Inicializacao.h"
#include "platform/report/ReportEngine.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormularioRelatorio.h"
#include "ui/patterns/VisRelatorio.h"
#include <QRadioButton>
#include <QRegularExpression>

using namespace kelmo;
using namespace kelmo::report;
using namespace kelmo::test;

namespace {

// Every report the forms hand over runs on the real engine; its lines are kept.
struct Relatorios {
    // Both hooks capture by reference: the first holds this object and the context, so the object
    // must stay where it was built and the context must outlive it. The tests declare the context,
    // then this, then the form, and C++ destroys them in the reverse order.
    explicit Relatorios(TestContext &t) : cap(t.ctx)
    {
        // Each request is run for real and its result goes back to the caller, so a form sees a
        // failing report as a failure and not as a canned success.
        cap.resposta = [this, &t](const ReportRequest &r) {
            ReportResult res = runReport(t.ctx, r);
            if (!res.ok())
                qWarning("%s", qPrintable(res.errorText));
            // A failed run adds an entry too, so the last entry belongs to the last run. Its
            // "<falhou>" line matches no title number, and titulos() then gives an empty list.
            linhas << (res.ok() ? res.document->allTextLines() : QStringList{"<falhou>"});
            return res;
        };
        // Takes the place of whoever would sit in front of an opened window. For the viewer it
        // calls tmrLoad directly, so the report is loaded before the click returns to the test;
        // other windows just get 0.
        t.nav->driver = [](const QString &nome, QWidget *w) {
            if (auto *j = qobject_cast<JanelaRelatorio *>(w); j && nome == QLatin1String("VisRelatorio"))
                j->tmrLoad();
            return 0;
        };
    }
    CapturaRelatorios cap;
    QList<QStringList> linhas;
    int size() const { return int(cap.execucoes.size()); }
    // Needs at least one captured run, since last() on an empty list is invalid. That is why most
    // tests compare size() before they look at the first run.
    const CapturaRelatorios::Execucao &ultima() const { return cap.execucoes.last(); }
    // Keeps the order in which the form added the formulas, so comparing with a list checks the
    // order as well as the text.
    QStringList formulas() const
    {
        QStringList out;
        for (const FormulaInput &f : ultima().pedido.formulas)
            out << f.text;
        return out;
    }
    // The typed expression wins over the plain text. An empty string can mean that nothing was
    // sent at all, so tests that care about this also look at the selection pointer and the text
    // themselves.
    QString selecao() const
    {
        const ReportRequest &p = ultima().pedido;
        return p.selection ? toText(p.selection) : p.selectionText;
    }
    // Reads the title numbers off the printed lines of the last run: five digits at the start
    // followed by " NF", so "00005 NF..." gives "00005". Print order and repeats are kept, which
    // lets the tests check sorting and grouping too.
    QStringList titulos() const
    {
        static const QRegularExpression re(QStringLiteral("^(\\d{5}) NF"));
        QStringList out;
        for (const QString &l : linhas.last())
            if (auto m = re.match(l); m.hasMatch())
                out << m.captured(1);
        return out;
    }
};

// findChild gives null when the form has no child of that name and type; callers here use the
// result unchecked unless they test it first.
DateBox *data(QWidget *f, const char *nome) { return f->findChild<DateBox *>(QString::fromLatin1(nome)); }
// Null for a missing button is relied on: semFiltro uses it to prove that a form has no "OptTudo".
QRadioButton *opcao(QWidget *f, const char *nome) { return f->findChild<QRadioButton *>(QString::fromLatin1(nome)); }

// Writes straight into the boxes without typing or moving the focus, so the rule that one box
// waits for another does not get in the way. Needed again after each run that clears the form.
void periodo(QWidget *f, const QString &a, const QString &b)
{
    data(f, "TxtDataInicial")->setTexto(a);
    data(f, "TxtDataFinal")->setTexto(b);
}

// The formulas expected for 01/03/2024 to 31/03/2024, in the order sent. Day and month keep two
// digits, and Titulo is sent even though it is empty.
const QStringList Marco{"DataInicial = Date(2024, 03, 01)", "DataFinal = Date(2024, 03, 31)", "Titulo = ''"};

} // namespace

// Each slot that opens a form builds its own context, so slots can run alone or in any order.
// Within a slot the steps build on each other, above all in the counts of runs and calendar
// openings.
class TstRelCPTelas : public QObject {
    Q_OBJECT
private slots:
    void registrados();
    void empresaNasDuasSaidas();
    void filtroPorFornecedor();
    void semFiltro_data();
    void semFiltro();
    void verificacoes_data();
    void verificacoes();
    void teclasECalendario();
    void contaNasDuasSaidas();
    void maisPagosNaTela();
    void erroDoBanco();
};

void TstRelCPTelas::registrados()
{
    // The name is passed as the failure message, so a form that is not registered is named in the
    // test output.
    for (const char *f : {"RelCPEA", "RelCPEB", "RelCPFA", "RelCPFB", "RelCPPA", "RelCPPB", "RelCPVA", "RelCPPCA",
                          "RelCPPCB", "RelCPFmP"})
        QVERIFY2(FormRegistry::instance().has(QString::fromLatin1(f)), f);
}

// One form is taken through its whole life without being reopened. The run count goes 0, 1, 2 and
// then stays at 2, so a step added in the middle shifts the later checks.
void TstRelCPTelas::empresaNasDuasSaidas()
{
    TestContext t;
    cenarioCP(t);
    Relatorios rel(t);
    auto f = abreForm<FormularioRelatorio>(t, "RelCPEA");
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relatório de Contas a Pagar"));
    QCOMPARE(rotulo(f.get(), "LblTitulo")->text(), QString("Títulos em Aberto por Empresa"));
    QRadioButton *tudo = opcao(f.get(), "OptTudo"), *sel = opcao(f.get(), "OptSel");
    QLineEdit *empresa = caixa(f.get(), "TxtEmpresa");
    DateBox *ini = data(f.get(), "TxtDataInicial"), *fim = data(f.get(), "TxtDataFinal");
    QVERIFY(tudo && sel && empresa && ini && fim);
    QCOMPARE(QApplication::focusWidget(), tudo);
    QVERIFY(tudo->isChecked() && !empresa->isVisible());

    // The checks, in order, each with the focus on the box at fault.
    t.msgs->answer(Resp::Ok);
    // An answer is queued before each click that should raise a message. Both dates are blank
    // here, and the start date is the one reported first.
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Você deve preencher a data inicial de vencimento."));
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(QApplication::focusWidget(), ini);
    ini->setTexto("31/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Você deve preencher a data final de vencimento."));
    // One day past the limit is not needed: 01/03 against a start of 31/03 is plainly reversed.
    // Only the end date is emptied; the start stays, so the user has one box to retype.
    fim->setTexto("01/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(botao(f.get(), "CmdImpressora"));
    QCOMPARE(t.msgs->lastText(), QString("A data final não deve ser menor que a data inicial."));
    QCOMPARE(ini->texto(), QString("31/03/2024"));
    QVERIFY(fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), fim);
    // None of the three refusals, from either output button, may reach the viewer.
    QCOMPARE(rel.size(), 0);

    // All companies to the screen: the selection handed over, empty.
    periodo(f.get(), "01/03/2024", "31/03/2024");
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(rel.size(), 1);
    // Destination 0 is the screen and 1 the printer, as the two buttons show here and further
    // down.
    QCOMPARE(rel.ultima().destino, 0);
    QCOMPARE(rel.ultima().legenda, QString("Relatório de Contas a Pagar por Empresa. De 01/03/2024 a 31/03/2024."));
    QCOMPARE(rel.ultima().pedido.fileName, BuscaDiretorioBanco(t.ctx) + "RelCPEA.rpt");
    QCOMPARE(rel.formulas(), Marco);
    QCOMPARE(rel.selecao(), QString());
    // Titles of both companies appear: 00005 is the one that remains when company 002 is chosen
    // below.
    QCOMPARE(rel.titulos(), (QStringList{"00001", "00002", "00005"}));
    // A finished run clears the form, so each later run has to fill in the period again.
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), tudo);

    // "Selecionar" with no company.
    foca(sel);
    QVERIFY(sel->isChecked() && empresa->isVisible());
    t.msgs->answer(Resp::Ok);
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Você deve selecionar uma empresa."));
    QCOMPARE(QApplication::focusWidget(), empresa);
    // The start date waits for the company.
    foca(ini);
    QCOMPARE(QApplication::focusWidget(), empresa);
    // A company not stored: beep, message, emptied.
    digita(empresa, "9");
    t.msgs->answer(Resp::Ok);
    // The count is taken just before Enter, so the check sees one beep for this message and is not
    // upset by earlier ones.
    const int bipes = t.msgs->beeps;
    enter(empresa);
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Esta empresa não está cadastrada."));
    QCOMPARE(t.msgs->beeps, bipes + 1);
    QCOMPARE(empresa->text(), QString());
    // 2 and Enter: company 002, its short name, on to the start date.
    digita(empresa, "2");
    enter(empresa);
    // The typed 2 is padded to the three digits of a stored code, and the padded form is what
    // later appears in the selection.
    QCOMPARE(empresa->text(), QString("002"));
    QCOMPARE(rotulo(f.get(), "LblDescEmpresa")->text(), QString("FILIAL"));
    QCOMPARE(QApplication::focusWidget(), ini);
    periodo(f.get(), "01/03/2024", "31/03/2024");
    // Entering the company box again starts a new period.
    foca(empresa);
    // The period set just before is lost on purpose, which is why it is filled in again before
    // printing.
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    periodo(f.get(), "01/03/2024", "31/03/2024");
    clica(botao(f.get(), "CmdImpressora"));
    QCOMPARE(rel.size(), 2);
    QCOMPARE(rel.ultima().destino, 1);
    // The selection carries the padded code, '002' and not the typed 2.
    QCOMPARE(rel.selecao(), QString("{ContaPagar.Empresa} = '002'"));
    QVERIFY(rel.ultima().pedido.selection); // typed, the code bound
    QCOMPARE(rel.titulos(), QStringList{"00005"});
    QVERIFY(empresa->text().isEmpty() && !empresa->isVisible());
    QCOMPARE(QApplication::focusWidget(), tudo);

    // The other company's titles only: no report, the form cleared.
    foca(sel);
    digita(empresa, "1");
    enter(empresa);
    // A period of a single day is valid, because the end is not before the start. The refusal
    // below therefore comes from the search for titles, which must take the chosen company into
    // account as well as the dates.
    periodo(f.get(), "25/03/2024", "25/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(t.msgs->lastText(), QString("Não existe registros para este intervalo de datas."));
    QCOMPARE(rel.size(), 2);
    QVERIFY(empresa->text().isEmpty() && ini->estaVazio());
    QCOMPARE(QApplication::focusWidget(), tudo);

    // The lookup button empties the dates; a code handed back fills the box.
    periodo(f.get(), "01/03/2024", "31/03/2024");
    foca(sel);
    // The lookup hands its choice back through the shared state, not through a return value. The
    // form must empty the field once it has taken the code, as checked below; the budget account
    // form keeps its own.
    t.nav->onOpen["PesquisaEmpresa"] = [&t] { t.ctx.st.CodEmpresa = "001"; return 0; };
    clica(botao(f.get(), "CmdEmpresa"));
    QCOMPARE(empresa->text(), QString("001"));
    QCOMPARE(rotulo(f.get(), "LblDescEmpresa")->text(), QString("MATRIZ"));
    QVERIFY(t.ctx.st.CodEmpresa.isEmpty());
    QVERIFY(ini->estaVazio() && fim->estaVazio());
    QCOMPARE(QApplication::focusWidget(), ini);
    // Limpar.
    clica(botao(f.get(), "CmdLimpar"));
    QVERIFY(empresa->text().isEmpty() && rotulo(f.get(), "LblDescEmpresa")->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), tudo);
    // Fechar acts only on a mouse release; Esc closes the form from any box.
    QToolButton *fechar = botao(f.get(), "CmdFechar");
    // Focus is set directly and Enter sent to the button, to show that the keyboard leaves this
    // form open. The forms without a filter behave differently, see the end of semFiltro.
    fechar->setFocus();
    enter(fechar);
    QVERIFY(f->isVisible());
    foca(ini);
    QTest::keyClick(ini, Qt::Key_Escape);
    // Lets pending events run, so that a close that was only queued has taken effect before
    // visibility is checked.
    QCoreApplication::processEvents();
    QVERIFY(!f->isVisible());
}

void TstRelCPTelas::filtroPorFornecedor()
{
    TestContext t;
    cenarioCP(t);
    Relatorios rel(t);
    auto f = abreForm<FormularioRelatorio>(t, "RelCPFB");
    QVERIFY(f);
    QCOMPARE(rotulo(f.get(), "LblTitulo")->text(), QString("Títulos Baixados por Fornecedor"));
    QCOMPARE(opcao(f.get(), "OptTudo")->text(), QString("&Todos os Fornecedores"));
    QLineEdit *forn = caixa(f.get(), "TxtFornecedor");
    foca(opcao(f.get(), "OptSel"));
    // The limit equals the length of a stored supplier code, so a full code such as 00020 fits and
    // 12 is padded to 00012.
    QCOMPARE(limiteDigitacao(forn), 5);
    // Letters upper-cased; 12 and Enter seeks 00012.
    digita(forn, "12");
    enter(forn);
    QCOMPARE(forn->text(), QString("00012"));
    QCOMPARE(rotulo(f.get(), "LblDescFornecedor")->text(), QString("LOJA DOZE"));
    // The partly paid title's payment alone: nothing; its fully paid one: the report.
    periodo(f.get(), "15/03/2024", "15/03/2024");
    // The day does have a payment, yet the pre-check finds nothing, because a title counts as
    // settled only when it is fully paid.
    t.msgs->answer(Resp::Ok);
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(t.msgs->lastText(), QString("Não existe registros para este intervalo de datas."));
    // The refused run cleared the form, so "Selecionar" must be chosen again before a code can be
    // typed.
    foca(opcao(f.get(), "OptSel"));
    digita(forn, "00020");
    enter(forn);
    QCOMPARE(rotulo(f.get(), "LblDescFornecedor")->text(), QString()); // no trade name
    foca(opcao(f.get(), "OptTudo"));
    // "Todos": the code typed before is not handed over.
    periodo(f.get(), "01/03/2024", "31/03/2024");
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(rel.size(), 1);
    QCOMPARE(rel.selecao(), QString());
    QCOMPARE(rel.ultima().pedido.fileName, BuscaDiretorioBanco(t.ctx) + "RelCPFB.rpt");
    // Order matters: this report prints 00004 before 00003, while the one by payment lists the
    // same three titles as 00003, 00004, 00008.
    QCOMPARE(rel.titulos(), (QStringList{"00004", "00003", "00008"}));
    // Letters typed are upper-cased, and a code that is no number is sought as typed.
    foca(opcao(f.get(), "OptSel"));
    digita(forn, "ab");
    QCOMPARE(forn->text(), QString("AB"));
    t.msgs->answer(Resp::Ok);
    enter(forn);
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Este fornecedor não está cadastrado."));
}

// One row per form that has only a period. The titulo column stops after "De ", and the test
// appends the dates, giving for example "... por Vencimento. De 01/03/2024 a 31/03/2024."
void TstRelCPTelas::semFiltro_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("cabecalho");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("titulos");
    QTest::newRow("PA") << "RelCPPA" << "Entradas do Dia" << "Relatório de Contas a Pagar por Processamento. De "
                        << "RelCPPA.rpt" << QStringList{"00001", "00002", "00005"};
    // Paid titles only: none of these three appears in the two rows of open titles.
    QTest::newRow("PB") << "RelCPPB" << "Por Pagamento" << "Relatório de Contas Pagas por Pagamento. De "
                        << "RelCPPB.rpt" << QStringList{"00003", "00004", "00008"};
    QTest::newRow("VA") << "RelCPVA" << "Por Vencimento" << "Relatório de Contas a Pagar por Vencimento. De "
                        << "RelCPVA.rpt" << QStringList{"00001", "00002", "00005"};
}

void TstRelCPTelas::semFiltro()
{
    QFETCH(QString, form);
    QFETCH(QString, cabecalho);
    QFETCH(QString, titulo);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, titulos);
    TestContext t;
    cenarioCP(t);
    Relatorios rel(t);
    auto f = abreForm<FormularioRelatorio>(t, form);
    QVERIFY(f);
    QCOMPARE(rotulo(f.get(), "LblTitulo")->text(), cabecalho);
    // The helpers return null for these names, which shows that the controls do not exist on the
    // form, not merely that they are hidden.
    QVERIFY(!opcao(f.get(), "OptTudo") && !botao(f.get(), "CmdLimpar"));
    QCOMPARE(rotulo(f.get(), "LblDataInicial")->text(), QString("Data Inicial.:"));
    DateBox *ini = data(f.get(), "TxtDataInicial"), *fim = data(f.get(), "TxtDataFinal");
    QCOMPARE(QApplication::focusWidget(), ini);
    // The end date waits for the start; so does its calendar button.
    foca(fim);
    QCOMPARE(QApplication::focusWidget(), ini);
    clica(botao(f.get(), "CmdDataFinal"));
    QCOMPARE(QApplication::focusWidget(), ini);
    QVERIFY(!t.nav->opened.contains("FrmCalen"));
    // Enter: today in each box, then on to Vídeo.
    enter(ini);
    // The expected day is a fixed text and not read from the clock, so it holds only while the
    // context's today is 05/03/2024.
    QCOMPARE(ini->texto(), QString("05/03/2024"));
    QCOMPARE(QApplication::focusWidget(), fim);
    enter(fim);
    QCOMPARE(fim->texto(), QString("05/03/2024"));
    QCOMPARE(QApplication::focusWidget(), botao(f.get(), "CmdVideo"));
    periodo(f.get(), "01/03/2024", "31/03/2024");
    for (bool tela : {true, false}) {
        // The first pass uses the period set before the loop. The run then clears the boxes, so
        // the second pass has to fill them again or it would stop at the blank start date.
        if (!tela)
            periodo(f.get(), "01/03/2024", "31/03/2024");
        clica(botao(f.get(), tela ? "CmdVideo" : "CmdImpressora"));
        QCOMPARE(rel.ultima().destino, tela ? 0 : 1);
        QCOMPARE(rel.ultima().legenda, titulo + "01/03/2024 a 31/03/2024.");
        QCOMPARE(rel.ultima().pedido.fileName, BuscaDiretorioBanco(t.ctx) + arquivo);
        QCOMPARE(rel.formulas(), Marco);
        // Never sent: the design selects the titles itself.
        QVERIFY(!rel.ultima().pedido.selection && rel.ultima().pedido.selectionText.isEmpty());
        // The same titles are expected on both outputs, so screen and printer cannot drift apart.
        QCOMPARE(rel.titulos(), titulos);
        QVERIFY(ini->estaVazio() && fim->estaVazio());
        QCOMPARE(QApplication::focusWidget(), ini);
    }
    // Fechar also from the keyboard.
    botao(f.get(), "CmdFechar")->setFocus();
    enter(botao(f.get(), "CmdFechar"));
    QVERIFY(!f->isVisible());
}

// An underscore marks a position of the date mask left blank. The same input is given to forms of
// both kinds: "05/__/____" becomes 05/03/2024 in RelCPFA but is refused in RelCPFB.
void TstRelCPTelas::verificacoes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica"); // empty: refused
    // V completes from today (05/03/2024); L only widens a two-digit year.
    QTest::newRow("EA sem ano") << "RelCPEA" << "05/03/____" << "05/03/2024";
    // Only the day is typed; month and year come from today, so 07 becomes 07/03/2024.
    QTest::newRow("EA so dia") << "RelCPEA" << "07/__/____" << "07/03/2024";
    QTest::newRow("EA dois digitos") << "RelCPEA" << "05/03/24__" << "05/03/2024";
    // A complete date that does not exist is refused by both kinds of check; the last row repeats
    // it for a form of the other kind.
    QTest::newRow("EA 31 fev") << "RelCPEA" << "31/02/2024" << "";
    QTest::newRow("EB sem ano") << "RelCPEB" << "05/03/____" << "";
    QTest::newRow("EB dois digitos") << "RelCPEB" << "05/03/24__" << "05/03/2024";
    QTest::newRow("FB so dia") << "RelCPFB" << "05/__/____" << "";
    QTest::newRow("FA so dia") << "RelCPFA" << "05/__/____" << "05/03/2024";
    QTest::newRow("PA sem ano") << "RelCPPA" << "05/03/____" << "";
    QTest::newRow("PB dois digitos") << "RelCPPB" << "05/03/24__" << "05/03/2024";
    QTest::newRow("VA sem ano") << "RelCPVA" << "05/03/____" << "05/03/2024";
    QTest::newRow("PCA sem ano") << "RelCPPCA" << "05/03/____" << "05/03/2024";
    QTest::newRow("FmP sem ano") << "RelCPFmP" << "05/03/____" << "";
    QTest::newRow("FmP 31 fev") << "RelCPFmP" << "31/02/2024" << "";
}

void TstRelCPTelas::verificacoes()
{
    QFETCH(QString, form);
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    TestContext t;
    auto f = abreForm<FormularioRelatorio>(t, form);
    QVERIFY(f);
    DateBox *ini = data(f.get(), "TxtDataInicial"), *fim = data(f.get(), "TxtDataFinal");
    foca(ini);
    ini->setTexto(digitado);
    // Only rows that expect a refusal queue an answer; the other rows must show no message at all,
    // which the end of the test checks.
    if (fica.isEmpty())
        t.msgs->answer(Resp::Ok);
    const int bipes = t.msgs->beeps;
    // Moving to the end date is what sets off the check of the start date. On a refusal the focus
    // must come back, so pending events are run before looking at it.
    foca(fim);
    QCoreApplication::processEvents();
    if (fica.isEmpty()) {
        QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
        QCOMPARE(t.msgs->lastStyle(), 16);
        QCOMPARE(t.msgs->beeps, bipes + 1);
        QVERIFY(ini->estaVazio());
        QCOMPARE(QApplication::focusWidget(), ini);
    } else {
        QCOMPARE(ini->texto(), fica);
        QCOMPARE(t.msgs->shown.size(), 0);
    }
}

void TstRelCPTelas::teclasECalendario()
{
    TestContext t;
    QString escolha = "10/03/2024";
    // The hook reads escolha by reference at each opening, so the test can change the pick later.
    // An empty escolha leaves the shared date untouched, like a calendar closed without choosing.
    t.nav->onOpen["FrmCalen"] = [&] {
        if (!escolha.isEmpty())
            t.ctx.st.DataCalendario = escolha;
        return 0;
    };
    {
        // Keys whatever the Shift state; the hand-back never emptied by the form.
        auto f = abreForm<FormularioRelatorio>(t, "RelCPEA");
        QVERIFY(f);
        DateBox *ini = data(f.get(), "TxtDataInicial"), *fim = data(f.get(), "TxtDataFinal");
        foca(ini);
        QTest::keyClick(ini, Qt::Key_F2, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QCOMPARE(t.nav->opened.count("FrmCalen"), 1);
        // The picked date goes to the box that had the focus, which then passes the focus on as if
        // the date had been typed and accepted.
        QCOMPARE(ini->texto(), QString("10/03/2024"));
        QCOMPARE(QApplication::focusWidget(), fim);
        // A calendar closed without a pick: the earlier pick is taken again.
        escolha.clear();
        QTest::keyClick(fim, Qt::Key_F2);
        QCoreApplication::processEvents();
        QCOMPARE(t.nav->opened.count("FrmCalen"), 2);
        QCOMPARE(fim->texto(), QString("10/03/2024"));
        QCOMPARE(QApplication::focusWidget(), botao(f.get(), "CmdVideo"));
        // So does the button.
        fim->setTexto(QString());
        clica(botao(f.get(), "CmdDataFinal"));
        QCOMPARE(fim->texto(), QString("10/03/2024"));
        // F2 outside a date box: the calendar, and no box takes the date.
        t.ctx.st.DataCalendario = "20/03/2024";
        f->LimpaCampos();
        QCoreApplication::processEvents();
        QTest::keyClick(opcao(f.get(), "OptTudo"), Qt::Key_F2);
        // Two openings by F2 in the boxes, one by the button and this one make four. The calendar
        // opens here too, but the waiting 20/03/2024 must not land in either box.
        QCOMPARE(t.nav->opened.count("FrmCalen"), 4);
        QVERIFY(ini->estaVazio() && fim->estaVazio());
    }
    {
        // Keys only without Shift; the buttons empty the hand-back first; Ctrl+Enter.
        t.ctx.st.DataCalendario = "10/03/2024";
        // The context is shared with the block above, which already opened the calendar, so from
        // here on openings are counted from this starting value.
        const int antes = int(t.nav->opened.count("FrmCalen"));
        auto f = abreForm<FormularioRelatorio>(t, "RelCPPCA");
        QVERIFY(f);
        DateBox *ini = data(f.get(), "TxtDataInicial"), *fim = data(f.get(), "TxtDataFinal");
        QVERIFY(opcao(f.get(), "OptTodos")->isChecked());
        QVERIFY(!caixa(f.get(), "TxtGrupo")->isEnabled());
        foca(ini);
        QTest::keyClick(ini, Qt::Key_F2, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QCOMPARE(int(t.nav->opened.count("FrmCalen")), antes); // no calendar
        QCOMPARE(ini->texto(), QString("10/03/2024"));            // but the box's own F2 took the date
        QCOMPARE(QApplication::focusWidget(), fim);
        ini->setTexto(QString());
        clica(botao(f.get(), "CmdDataInicial"));
        // The calendar does open, but escolha is still empty and the form has wiped the earlier
        // 10/03/2024, so the box stays blank and keeps the focus.
        QCOMPARE(int(t.nav->opened.count("FrmCalen")), antes + 1);
        QVERIFY(ini->estaVazio()); // emptied before: nothing comes back
        QCOMPARE(QApplication::focusWidget(), ini);
        // In the start box Ctrl+Enter gives the first day of the current month: today is
        // 05/03/2024, so 01/03/2024.
        QTest::keyClick(ini, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(ini->texto(), QString("01/03/2024"));
        QCOMPARE(QApplication::focusWidget(), fim);
        // February is chosen to tell two rules apart: the end box takes the last day of the start
        // date's month, 29/02/2024 in a leap year, and not the last day of today's month, which
        // would be 31/03/2024.
        ini->setTexto("10/02/2024");
        QTest::keyClick(fim, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(fim->texto(), QString("29/02/2024"));
        QCOMPARE(QApplication::focusWidget(), botao(f.get(), "CmdVideo"));
    }
    {
        // Ctrl+Enter does nothing where the form has no month keys.
        auto f = abreForm<FormularioRelatorio>(t, "RelCPFmP");
        QVERIFY(f);
        DateBox *ini = data(f.get(), "TxtDataInicial");
        foca(ini);
        QTest::keyClick(ini, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(ini->estaVazio());
        const int antes = int(t.nav->opened.count("FrmCalen"));
        // Shift+F2 opens no calendar here either, as in RelCPPCA and unlike RelCPEA.
        QTest::keyClick(ini, Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(int(t.nav->opened.count("FrmCalen")), antes);
    }
}

void TstRelCPTelas::contaNasDuasSaidas()
{
    TestContext t;
    cenarioCP(t);
    Relatorios rel(t);
    auto f = abreForm<FormularioRelatorio>(t, "RelCPPCA");
    QVERIFY(f);
    QLineEdit *grupo = caixa(f.get(), "TxtGrupo");
    QRadioButton *todos = opcao(f.get(), "OptTodos"), *sel = opcao(f.get(), "OptSelecionar");
    // No pre-check: an empty period still reaches the viewer.
    periodo(f.get(), "01/01/2030", "31/01/2030");
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(rel.size(), 1);
    // The screen uses a design of its own, with a final "d" in the name, and the printer another.
    // They also filter differently: the screen through the Contabil formula, the printer through a
    // selection.
    QCOMPARE(rel.ultima().pedido.fileName, BuscaDiretorioBanco(t.ctx) + "RelCPPCAd.rpt");
    QCOMPARE(rel.ultima().legenda, QString("Relatório de Contas a Pagar por Conta Orçamentária."));
    // With every account wanted, the formula carries the word 'all' in place of an account number.
    QCOMPARE(rel.formulas(), (QStringList{"DataInicial = Date(2030, 01, 01)", "DataFinal = Date(2030, 01, 31)",
                                          "Contabil = 'all'", "Titulo = ''"}));
    QVERIFY(rel.titulos().isEmpty());
    QVERIFY(todos->isChecked() && !grupo->isEnabled());

    sel->click();
    QVERIFY(grupo->isEnabled());
    t.msgs->answer(Resp::Ok);
    clica(botao(f.get(), "CmdImpressora"));
    QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Você deve selecionar uma conta orçamentária."));
    QCOMPARE(QApplication::focusWidget(), grupo);
    // A letter empties the box; 2 and Enter seeks 0002.
    digita(grupo, "a");
    QCOMPARE(grupo->text(), QString());
    // The dates go in before the account on purpose: entering the account must leave them alone,
    // while in RelCPEA entering the company box empties them.
    periodo(f.get(), "01/03/2024", "31/03/2024");
    digita(grupo, "2");
    enter(grupo);
    QCOMPARE(grupo->text(), QString("0002"));
    QCOMPARE(rotulo(f.get(), "LblDescGrupo")->text(), QString("PESSOAL"));
    QCOMPARE(data(f.get(), "TxtDataInicial")->texto(), QString("01/03/2024")); // dates kept
    clica(botao(f.get(), "CmdImpressora"));
    QCOMPARE(rel.ultima().destino, 1);
    QCOMPARE(rel.ultima().pedido.fileName, BuscaDiretorioBanco(t.ctx) + "RelCPPCA.rpt");
    QCOMPARE(rel.formulas(), Marco);
    // Matches the account itself or anything below it. The fourth character must be a dot, so
    // '1.1.05' is taken by its start '1.1.', while '1.10' is left out.
    QCOMPARE(rel.selecao(), QString("{PlanoConta.Contabil} = '1.1' Or {PlanoConta.Contabil}[1 to 4] = '1.1.'"));
    QCOMPARE(rel.titulos(), (QStringList{"00001", "00002"}));
    QVERIFY(todos->isChecked() && !grupo->isEnabled() && grupo->text().isEmpty());

    // The screen: the Contabil formula, no selection.
    sel->click();
    digita(grupo, "2");
    enter(grupo);
    periodo(f.get(), "01/03/2024", "31/03/2024");
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(rel.formulas(), (QStringList{"DataInicial = Date(2024, 03, 01)", "DataFinal = Date(2024, 03, 31)",
                                          "Contabil = '1.1'", "Titulo = ''"}));
    QVERIFY(!rel.ultima().pedido.selection && rel.ultima().pedido.selectionText.isEmpty());
    QCOMPARE(rel.titulos(), (QStringList{"00001", "00002"}));

    // A code chosen, then "Todos" again: kept on show, ignored by the outputs.
    sel->click();
    digita(grupo, "4");
    enter(grupo);
    todos->click();
    QCOMPARE(grupo->text(), QString("0004"));
    periodo(f.get(), "01/03/2024", "31/03/2024");
    clica(botao(f.get(), "CmdImpressora"));
    // The printer is the output that would carry a selection, so an empty one here shows that the
    // code 0004 still on display is ignored.
    QCOMPARE(rel.selecao(), QString());

    // The lookup button empties the dates; the hand-back keeps its code.
    periodo(f.get(), "01/03/2024", "31/03/2024");
    sel->click();
    t.nav->onOpen["PesquisaPlanoConta"] = [&t] { t.ctx.st.CodPlanoConta = "0003"; return 0; };
    clica(botao(f.get(), "CmdGrupo"));
    QCOMPARE(grupo->text(), QString("0003"));
    // The code stays in the shared state after being taken, unlike the company code in RelCPEA.
    QCOMPARE(t.ctx.st.CodPlanoConta, QString("0003"));
    QVERIFY(data(f.get(), "TxtDataInicial")->estaVazio());

    // RelCPPCB: one design for both outputs.
    auto b = abreForm<FormularioRelatorio>(t, "RelCPPCB");
    // The first form is still open at this point. Both report to the same capture, so the last run
    // is the one of the form just clicked.
    QVERIFY(b);
    periodo(b.get(), "01/03/2024", "31/03/2024");
    clica(botao(b.get(), "CmdImpressora"));
    QCOMPARE(rel.ultima().pedido.fileName, BuscaDiretorioBanco(t.ctx) + "RelCPPCB.rpt");
    // The order follows this report's own grouping: 00008 comes first here and last in the report
    // by payment.
    QCOMPARE(rel.titulos(), (QStringList{"00008", "00003", "00004"}));
    periodo(b.get(), "01/03/2024", "31/03/2024");
    clica(botao(b.get(), "CmdVideo"));
    QCOMPARE(rel.ultima().pedido.fileName, BuscaDiretorioBanco(t.ctx) + "RelCPPCB.rpt");
    QCOMPARE(rel.ultima().legenda, QString("Relatório de Contas Pagas por Conta Orçamentária."));
}

void TstRelCPTelas::maisPagosNaTela()
{
    TestContext t;
    cenarioCP(t);
    Relatorios rel(t);
    auto f = abreForm<FormularioRelatorio>(t, "RelCPFmP");
    QVERIFY(f);
    QLineEdit *qtd = caixa(f.get(), "TxtQuantidade");
    QCOMPARE(QApplication::focusWidget(), qtd);
    QCOMPARE(rotulo(f.get(), "LblQuant")->text(), QString("fornecedores que mais pagamos."));
    // Only digits survive the typing: of "a1-b" the 1 remains.
    digita(qtd, "a1-b");
    QCOMPARE(qtd->text(), QString("1"));
    enter(qtd);
    QCOMPARE(QApplication::focusWidget(), data(f.get(), "TxtDataInicial"));
    t.msgs->answer(Resp::Ok);
    clica(botao(f.get(), "CmdVideo"));
    // Messages are compared letter by letter, and this form writes "Atenção" where the others use
    // capitals.
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve preencher a data inicial de pagamento."));
    periodo(f.get(), "01/03/2024", "31/03/2024");
    clica(botao(f.get(), "CmdImpressora"));
    QCOMPARE(rel.ultima().destino, 1);
    QCOMPARE(rel.ultima().legenda,
             QString("Relatório de Contas Pagas, Fornecedores que mais pagamos. De 01/03/2024 a 31/03/2024."));
    QCOMPARE(rel.ultima().pedido.fileName, BuscaDiretorioBanco(t.ctx) + "RCPFmP.rpt");
    QCOMPARE(rel.formulas(), Marco);
    // The quantity typed limits the number of suppliers through the selection, so 1 gives
    // "Registros <= 1".
    QCOMPARE(rel.selecao(), QString("Registros <= 1"));
    QVERIFY(qtd->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), qtd);
    // No quantity: no selection, every supplier.
    periodo(f.get(), "01/03/2024", "31/03/2024");
    clica(botao(f.get(), "CmdVideo"));
    QVERIFY(!rel.ultima().pedido.selection && rel.ultima().pedido.selectionText.isEmpty());
    // This line has a supplier code and no " NF" after it, so titulos() would not find it; the
    // printed text is searched instead.
    QVERIFY(rel.linhas.last().join('\n').contains("00012 LOJA DOZE"));
    // No fully paid title in the period.
    digita(qtd, "5");
    periodo(f.get(), "15/03/2024", "15/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(botao(f.get(), "CmdVideo"));
    QCOMPARE(t.msgs->lastText(), QString("Nenhum registro foi encontrado."));
    QVERIFY(qtd->text().isEmpty());
    // Still the two runs from above: the pre-check stopped this one before the viewer.
    QCOMPARE(rel.size(), 2);
}

void TstRelCPTelas::erroDoBanco()
{
    TestContext t;
    cenarioCP(t);
    Relatorios rel(t);
    auto f = abreForm<FormularioRelatorio>(t, "RelCPVA");
    QVERIFY(f);
    // Renaming the table makes the form's next query fail. It is done after the form is open, so
    // the error falls on the report and not on the opening.
    QVERIFY(t.db().exec("ALTER TABLE ContaPagar RENAME TO ContaPagarFora").ok());
    periodo(f.get(), "01/03/2024", "31/03/2024");
    t.msgs->lenient = true;
    clica(botao(f.get(), "CmdVideo"));
    // Reported, nothing for the viewer, the boxes kept for another try.
    QCOMPARE(t.msgs->shown.size(), 1); // the known error's own message
    QVERIFY(!t.msgs->lastText().isEmpty());
    QCOMPARE(rel.size(), 0);
    // Unlike a run that finds no titles, an error leaves the period in place, and the second click
    // below works without filling it in again.
    QCOMPARE(data(f.get(), "TxtDataInicial")->texto(), QString("01/03/2024"));
    QVERIFY(t.db().exec("ALTER TABLE ContaPagarFora RENAME TO ContaPagar").ok());
    clica(botao(f.get(), "CmdVideo"));
    // The same form, never reopened, now delivers its report, so the error left nothing behind
    // that blocks it.
    QCOMPARE(rel.size(), 1);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstRelCPTelas)
#include "tst_relcptelas.moc"
