/*
 * Drives the cheque report forms and their viewer with simulated typing, clicks and focus changes
 * against a small seeded database. Each test builds its own TestContext, fills it through fixture
 * and opens a form; where a viewer is expected, gravaViewers is installed first, and its driver
 * records the viewer and closes it so that the click which opened it can return. The reply to a
 * message is prepared with answer before the action that raises it, and the text is read back
 * afterwards. The expected dates depend on a current date of 05/03/2024.
 */
#include "support/FormDriver.h"
#include "finance/relcheques/RelChequeSelecao.h"
#include "finance/relcheques/RelChequeV.h"
#include "platform/MessageService.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

using namespace kelmo;
using namespace kelmo::relcheques;
using namespace kelmo::test;

// QtTest keeps data columns as QVariant, so the enum has to be a known meta-type before addColumn
// and QFETCH can use it. The macro must stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(kelmo::relcheques::Relatorio)

namespace {

// The text of a blank date box is its mask, so an emptied box is compared with this and not with
// an empty string.
const QString kVazia = "__/__/____";

// A failed QVERIFY2 returns from this helper only: the test is marked as failed, but the caller
// goes on with the row missing.
void insere(TestContext &t, const QString &tabela, const Row &r)
{
    auto i = t.db().table(tabela).insert(r);
    QVERIFY2(i.ok(), qPrintable(i.status.text()));
}

// Open and settled cheques of March 2024 of two members; two places.
void fixture(TestContext &t)
{
    // Client codes are stored with six digits and place codes with three; the forms have to fill
    // typed codes up to these widths to find the rows.
    insere(t, "Aluno", Row{{"Codigo", "000012"}, {"Nome", "MARIA SILVA"}});
    insere(t, "Aluno", Row{{"Codigo", "000007"}, {"Nome", "ANA COSTA"}});
    insere(t, "LocalEC", Row{{"codigo", "005"}, {"descricao", "Banco do Brasil"}});
    insere(t, "LocalEC", Row{{"codigo", "006"}, {"descricao", "Casa D'Ávila"}});
    // An invalid payment date or a null destination leaves its column out of the row, so open
    // cheques carry neither. The holder and the client get the same name.
    const auto cheque = [&](const char *n, const char *cli, const char *nome, const QDate &venc, const char *baixado,
                            const QDate &pag, const char *destino) {
        Row r{{"codigo", "001"},  {"Agencia", "1234"},    {"conta", "555"},     {"cheque", n},
              {"correntista", nome}, {"codigocliente", cli}, {"cliente", nome}, {"valor", Value(Money::fromUnits(100))},
              {"vencimento", venc}, {"baixado", baixado}};
        if (pag.isValid())
            r.set("Pagamento", pag);
        if (destino)
            r.set("Destino", QString::fromUtf8(destino));
        insere(t, "ChequeC", r);
    };
    cheque("1", "000012", "MARIA SILVA", {2024, 3, 5}, "N", {}, nullptr);
    cheque("2", "000007", "ANA COSTA", {2024, 3, 6}, "N", {}, nullptr);
    cheque("3", "000012", "MARIA SILVA", {2024, 3, 2}, "S", {2024, 3, 6}, "Banco do Brasil");
    cheque("4", "000007", "ANA COSTA", {2024, 3, 3}, "S", {2024, 3, 7}, "Casa D'Ávila");
}

// Shows the viewers the forms open and keeps what they listed.
struct Viewer {
    // The three lists grow together, one entry for each viewer shown: entry i of each belongs to
    // the same window.
    QStringList nomes, legendas;
    QList<QStringList> linhas;
};
// The driver keeps a reference to v, so v must still exist whenever a form opens a window.
void gravaViewers(TestContext &t, Viewer &v)
{
    t.nav->ctx = &t.ctx;
    t.nav->driver = [&v](const QString &nome, QWidget *w) {
        auto *f = qobject_cast<RelChequeV *>(w);
        // Other windows, and a viewer that does not come up, are passed over without a record. An
        // empty nomes therefore means that no viewer was shown, not that nothing was opened.
        if (!f || !abre(f))
            return 0;
        v.nomes << nome;
        v.legendas << f->windowTitle();
        v.linhas << f->linhas();
        // The caption and the lines are copied before this; closing here lets the test go on
        // without a user.
        f->close();
        return 0;
    };
}

// Takes the text as the mask shows it, such as 01/03/2024, or kVazia to blank the box; digita is
// given bare digits instead.
void escreveData(DateBox *b, const QString &t)
{
    escreve(b, t);
}

} // namespace

// QtTest runs the private slots as tests in the order declared, and a slot ending in _data
// supplies the rows for its namesake. No test depends on another, since each one creates its own
// context.
class TstRelChequesTelas : public QObject {
    Q_OBJECT
private slots:
    void periodo_data();
    void periodo();
    void atalhosECalendario_data();
    void atalhosECalendario();
    void impressora();
    void filtroCliente();
    void filtroDestino();
    void viewerImprime();
};

void TstRelChequesTelas::periodo_data()
{
    QTest::addColumn<Relatorio>("r");
    // The word that ends the two missing-date messages; it differs between the due-date reports
    // and the one by settlement.
    QTest::addColumn<QString>("campo");
    QTest::newRow("A") << Relatorio::A << "vencimento";
    QTest::newRow("B") << Relatorio::B << "vencimento";
    QTest::newRow("PB") << Relatorio::PB << "baixa";
}

// One form instance goes through refusals, an empty period and a successful run, so each step
// starts from what the step before left in the boxes.
void TstRelChequesTelas::periodo()
{
    QFETCH(Relatorio, r);
    QFETCH(QString, campo);
    TestContext t;
    fixture(t);
    Viewer v;
    gravaViewers(t, v);
    auto f = abreForm<RelChequePeriodo>(t, nomeSelecao(r));
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Relatório de Cheques"));
    QVERIFY(f->TxtDataInicial->hasFocus());
    // A date that is none is refused when the box is left: emptied, and the focus back in it.
    digita(f->TxtDataInicial, "31022024");
    // The message comes up during the focus change, so its reply has to be ready before foca is
    // called.
    t.msgs->answer(Resp::Ok);
    // Only the focus moves to the button, without a click: it is leaving the box that triggers the
    // date check.
    foca(f->CmdVideo);
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QCOMPARE(f->TxtDataInicial->texto(), kVazia);
    QVERIFY(f->TxtDataInicial->hasFocus());
    // A date typed without its year takes the current one.
    digita(f->TxtDataInicial, "0803");
    foca(f->TxtDataFinal);
    QCOMPARE(f->TxtDataInicial->texto(), QString("08/03/2024"));
    struct Caso {
        // ini and fim are what is entered; fimDepois is what the last date must read after the
        // refusal. The first date has no such field because it must stay as entered.
        QString ini, fim, mensagem;
        // Points at a box owned by the form and names where the focus must land.
        QWidget *foco;
        QString fimDepois;
    };
    // Only the reversed period changes a box: with 10/03 and 09/03 the last date is emptied and
    // takes the focus, while 10/03 stays in the first.
    const QList<Caso> casos{
        {kVazia, kVazia, "Você deve preencher a data inicial de " + campo + ".", f->TxtDataInicial, kVazia},
        {"01/03/2024", kVazia, "Você deve preencher a data final de " + campo + ".", f->TxtDataFinal, kVazia},
        {"10/03/2024", "09/03/2024", "A data final não deve ser menor que a data inicial.", f->TxtDataFinal, kVazia},
    };
    for (const Caso &c : casos) {
        // Both boxes are written in each round, so nothing left by the case before can decide the
        // outcome.
        escreveData(f->TxtDataInicial, c.ini);
        escreveData(f->TxtDataFinal, c.fim);
        t.msgs->answer(Resp::Ok);
        clica(f->CmdVideo);
        QCOMPARE(t.msgs->lastText(), c.mensagem);
        QCOMPARE(t.msgs->lastStyle(), 16);
        QVERIFY(c.foco->hasFocus());
        QCOMPARE(f->TxtDataFinal->texto(), c.fimDepois);
        QCOMPARE(f->TxtDataInicial->texto(), c.ini);
    }
    // The record spans the whole loop, so this covers all three refusals at once.
    QVERIFY(v.nomes.isEmpty());
    // A period without cheques: the message, no viewer, both dates emptied.
    escreveData(f->TxtDataInicial, "01/01/2024");
    // All seeded cheques are due and settled in March, so January is empty for each of the three
    // reports.
    escreveData(f->TxtDataFinal, "31/01/2024");
    t.msgs->answer(Resp::Ok);
    clica(f->CmdVideo);
    QCOMPARE(t.msgs->lastText(), QString("Não existe registros para este intervalo de datas."));
    QVERIFY(v.nomes.isEmpty());
    QCOMPARE(f->TxtDataInicial->texto(), kVazia);
    QCOMPARE(f->TxtDataFinal->texto(), kVazia);
    // A one-day period: the viewer lists it, then the form is ready for another.
    const QString dia = r == Relatorio::A ? "05/03/2024" : r == Relatorio::B ? "02/03/2024" : "06/03/2024";
    // The chosen day holds exactly one cheque per report: A finds number 1, due on 05/03; B finds
    // number 3, settled and due on 02/03; PB finds number 3 by its payment on 06/03, although the
    // open number 2 is due that same day.
    escreveData(f->TxtDataInicial, dia);
    escreveData(f->TxtDataFinal, dia);
    // Drops the earlier refusals, so that the check for no messages covers this click alone.
    t.msgs->shown.clear();
    clica(f->CmdVideo);
    QVERIFY(t.msgs->shown.isEmpty());
    // Also guards the calls to first below: a failed comparison leaves the test before an empty
    // list is read.
    QCOMPARE(v.nomes, QStringList{nomeViewer(r)});
    QCOMPARE(v.legendas.first(), titulo(r) + " Período de " + dia + " à " + dia + ".");
    // Exactly one line may hold this text, and the spaces before the 1 are part of what is
    // compared.
    QCOMPARE(v.linhas.first().filter("Total Geral >>>> Cheques:          1").size(), 1);
    QCOMPARE(f->TxtDataInicial->texto(), kVazia);
    QCOMPARE(f->TxtDataFinal->texto(), kVazia);
    // Showing the same instance again must put the focus back on the first date, wherever the last
    // run left it.
    QVERIFY(abre(f.get()));
    QVERIFY(f->TxtDataInicial->hasFocus());
}

// A and B open RelChequePeriodo and DB opens RelChequeFiltro, so the same steps check both form
// classes.
void TstRelChequesTelas::atalhosECalendario_data()
{
    QTest::addColumn<Relatorio>("r");
    QTest::newRow("A") << Relatorio::A;
    QTest::newRow("B") << Relatorio::B;
    QTest::newRow("DB") << Relatorio::DB;
}

void TstRelChequesTelas::atalhosECalendario()
{
    QFETCH(Relatorio, r);
    TestContext t;
    fixture(t);
    // Owns whichever form class the row opens. The plain pointers below refer to children of that
    // form and are valid only while it lives.
    std::unique_ptr<FormBase> form;
    DateBox *ini = nullptr, *fim = nullptr;
    QAbstractButton *calIni = nullptr, *calFim = nullptr, *video = nullptr;
    if (r == Relatorio::DB) {
        auto f = abreForm<RelChequeFiltro>(t, nomeSelecao(r));
        QVERIFY(f);
        ini = f->TxtDataInicial, fim = f->TxtDataFinal, calIni = f->CmdDataInicial, calFim = f->CmdDataFinal;
        video = f->CmdVideo;
        // Moving the pointer hands over ownership without moving the form itself, so the child
        // pointers taken above stay valid.
        form = std::move(f);
    } else {
        auto f = abreForm<RelChequePeriodo>(t, nomeSelecao(r));
        QVERIFY(f);
        ini = f->TxtDataInicial, fim = f->TxtDataFinal, calIni = f->CmdDataInicial, calFim = f->CmdDataFinal;
        video = f->CmdVideo;
        form = std::move(f);
    }
    // The last date takes no focus while the first is empty.
    foca(fim);
    QVERIFY(ini->hasFocus());
    // Ctrl+Enter: the whole current month.
    foca(ini);
    QTest::keyClick(ini, Qt::Key_Return, Qt::ControlModifier);
    // Lets work queued by the key press run before the box and the focus are read.
    QCoreApplication::processEvents();
    QCOMPARE(ini->texto(), QString("01/03/2024"));
    // The next stop differs by report: A goes on to the calendar button of the last date, B and DB
    // to the last date itself.
    QVERIFY(r == Relatorio::A ? calFim->hasFocus() : fim->hasFocus());
    foca(fim);
    QTest::keyClick(fim, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(fim->texto(), QString("31/03/2024"));
    QVERIFY(video->hasFocus());
    // The calendar hands its date back; closed without a pick it leaves the box.
    t.nav->onOpen["FrmCalen"] = [&t] { t.ctx.st.DataCalendario = "10/03/2024"; return 0; };
    // The replaced calendar returns its pick through the shared DataCalendario; the form must copy
    // it into the box and move on to the last date.
    clica(calIni);
    QCOMPARE(ini->texto(), QString("10/03/2024"));
    QVERIFY(fim->hasFocus());
    // This calendar sets nothing. If the pick of the first opening were still used, the last date
    // would turn into 10/03/2024 instead of keeping 31/03/2024.
    t.nav->onOpen["FrmCalen"] = [] { return 0; };
    clica(calFim);
    QCOMPARE(fim->texto(), QString("31/03/2024"));
    QVERIFY(fim->hasFocus());
    // Enter in an empty box gives today.
    escreve(ini, kVazia);
    escreve(fim, kVazia);
    foca(ini);
    enter(ini);
    QCOMPARE(ini->texto(), QString("05/03/2024"));
    QVERIFY(fim->hasFocus());
    // The first date's calendar button with the first date empty opens no calendar for the last.
    escreve(ini, kVazia);
    // The list already holds what was opened before, so the count is taken just ahead of the click
    // and compared after it.
    const int abertos = t.nav->opened.size();
    clica(calFim);
    QCOMPARE(t.nav->opened.size(), abertos);
    QVERIFY(ini->hasFocus());
}

void TstRelChequesTelas::impressora()
{
    TestContext t;
    fixture(t);
    const QString pdf = QDir(t.dir()).filePath("cheques.pdf");
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    // The context takes over the printer, so the format and the file name have to be set before
    // this call.
    t.ctx.setPrinter(std::move(printer));
    auto f = abreForm<RelChequePeriodo>(t, "RelChequeA");
    QVERIFY(f);
    escreveData(f->TxtDataInicial, "01/03/2024");
    escreveData(f->TxtDataFinal, "31/03/2024");
    // A successful print shows a message as well, so it needs a reply like a refusal does.
    t.msgs->answer(Resp::Ok);
    clica(f->CmdImpressora);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    QVERIFY(QFile::exists(pdf));
    QVERIFY(t.nav->opened.isEmpty()); // no window
    QCOMPARE(f->TxtDataInicial->texto(), kVazia);
    // A printer that fails: reported, and the entries stay for another try.
    auto ruim = std::make_unique<QPrinter>();
    ruim->setOutputFormat(QPrinter::PdfFormat);
    // Nothing creates the folders sem/pasta in the test directory, so the output file cannot be
    // opened and the print fails.
    ruim->setOutputFileName(QDir(t.dir()).filePath("sem/pasta/cheques.pdf"));
    t.ctx.setPrinter(std::move(ruim));
    escreveData(f->TxtDataInicial, "01/03/2024");
    escreveData(f->TxtDataFinal, "31/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(f->CmdImpressora);
    // A failed print is reported with style 48, where the refused dates in periodo carry 16.
    QCOMPARE(t.msgs->lastStyle(), 48);
    QVERIFY(t.msgs->lastText().startsWith("Não foi possível imprimir."));
    QCOMPARE(f->TxtDataInicial->texto(), QString("01/03/2024"));
    QCOMPARE(f->TxtDataFinal->texto(), QString("31/03/2024"));
    QVERIFY(f->isVisible());
}

// Both client reports run in one loop with a fresh context each. A failed check returns from the
// whole test, so a failure for CA means CB is not run.
void TstRelChequesTelas::filtroCliente()
{
    for (Relatorio r : {Relatorio::CA, Relatorio::CB}) {
        TestContext t;
        fixture(t);
        Viewer v;
        gravaViewers(t, v);
        auto f = abreForm<RelChequeFiltro>(t, nomeSelecao(r));
        QVERIFY(f);
        // One form class serves clients and places; the object name of the shared code box tells
        // which of them it was set up for.
        QCOMPARE(f->TxtCodigo->objectName(), QString("TxtCliente"));
        QVERIFY(f->OptTudo->isChecked());
        QVERIFY(!f->TxtCodigo->isVisible());
        // Focus alone must select the option, without a click, and selecting it is what brings up
        // the code box.
        foca(f->OptSel);
        QVERIFY(f->OptSel->isChecked());
        QVERIFY(f->TxtCodigo->isVisible());
        // The dates come after the client.
        foca(f->TxtDataInicial);
        QVERIFY(f->TxtCodigo->hasFocus());
        t.msgs->answer(Resp::Ok);
        clica(f->CmdVideo);
        QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Você deve selecionar um cliente."));
        QVERIFY(f->TxtCodigo->hasFocus());
        // A letter empties the box; an unknown code is refused; a known one is filled with zeros.
        digita(f->TxtCodigo, "a");
        QCOMPARE(f->TxtCodigo->text(), QString());
        digita(f->TxtCodigo, "99");
        t.msgs->answer(Resp::Ok);
        enter(f->TxtCodigo);
        QCOMPARE(t.msgs->lastText(), QString("ATENÇÃO!!! Este cliente não está cadastrado."));
        QCOMPARE(f->TxtCodigo->text(), QString());
        QVERIFY(f->TxtCodigo->hasFocus());
        digita(f->TxtCodigo, "12");
        enter(f->TxtCodigo);
        QCOMPARE(f->TxtCodigo->text(), QString("000012"));
        QCOMPARE(f->LblDescricao->text(), QString("MARIA SILVA"));
        QVERIFY(f->TxtDataInicial->hasFocus());
        // The client's own date check: a two-digit year is widened.
        digita(f->TxtDataInicial, "010324");
        foca(f->TxtDataFinal);
        // The digits 010324 fill the mask with a two-digit year, and leaving the box turns 24 into
        // 2024.
        QCOMPARE(f->TxtDataInicial->texto(), QString("01/03/2024"));
        digita(f->TxtDataFinal, "31032024");
        t.msgs->shown.clear();
        clica(f->CmdVideo);
        QVERIFY(t.msgs->shown.isEmpty());
        QCOMPARE(v.nomes, QStringList{nomeViewer(r)});
        // ANA COSTA has cheques in the same period, so a single client heading shows that the code
        // really limits the list.
        QCOMPARE(v.linhas.first().filter("Cliente >>> ").size(), 1);
        QCOMPARE(v.linhas.first().first(), QString("Cliente >>> 000012 - MARIA SILVA"));
        // Back at all clients with everything empty.
        QVERIFY(abre(f.get()));
        QVERIFY(f->OptTudo->isChecked());
        QVERIFY(!f->TxtCodigo->isVisible());
        QCOMPARE(f->TxtDataInicial->texto(), kVazia);
        // The member lookup hands a code back.
        foca(f->OptSel);
        t.nav->onOpen["PesquisaAluno"] = [&t] { t.ctx.st.CodAluno = "000007"; return 0; };
        foca(f->TxtCodigo);
        // Enter in an empty code box opens the member lookup; with digits in it, as above, Enter
        // checks the code instead.
        enter(f->TxtCodigo);
        QCOMPARE(f->TxtCodigo->text(), QString("000007"));
        QCOMPARE(f->LblDescricao->text(), QString("ANA COSTA"));
        // The form must clear the shared code after reading it, or a later lookup closed without a
        // pick could seem to return this one.
        QCOMPARE(t.ctx.st.CodAluno, QString());
        QVERIFY(f->TxtDataInicial->hasFocus());
        // A period without the client's cheques.
        escreve(f->TxtDataInicial, "01/01/2024");
        escreve(f->TxtDataFinal, "02/01/2024");
        t.msgs->answer(Resp::Ok);
        // The check for an empty period is made on the way to the printer too, and afterwards the
        // form goes back to all clients.
        clica(f->CmdImpressora);
        QCOMPARE(t.msgs->lastText(), QString("Não existe registros para este cliente neste intervalo de datas."));
        QVERIFY(f->OptTudo->isChecked());
        QCOMPARE(v.nomes.size(), 1);
    }
}

void TstRelChequesTelas::filtroDestino()
{
    TestContext t;
    fixture(t);
    Viewer v;
    gravaViewers(t, v);
    auto f = abreForm<RelChequeFiltro>(t, "RelChequeDB");
    QVERIFY(f);
    QCOMPARE(f->TxtCodigo->objectName(), QString("TxtDestino"));
    // Matches the width of the place codes, such as 005.
    QCOMPARE(limiteDigitacao(f->TxtCodigo), 3);
    foca(f->OptSel);
    escreve(f->TxtDataInicial, "01/03/2024");
    escreve(f->TxtDataFinal, "31/03/2024");
    t.msgs->answer(Resp::Ok);
    clica(f->CmdVideo);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve selecionar um destino."));
    t.msgs->answer(Resp::Ok);
    clica(f->CmdImpressora);
    // The two outputs word the same refusal differently: the screen asks for a destino, the
    // printer for a local de destino.
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Você deve selecionar um local de destino."));
    // The refusal moves the focus into the place box, and that entry is what blanks the dates
    // written before the clicks.
    QVERIFY(f->TxtCodigo->hasFocus());
    // Entering the place box empties the dates.
    QCOMPARE(f->TxtDataInicial->texto(), kVazia);
    digita(f->TxtCodigo, "999");
    t.msgs->answer(Resp::Ok);
    enter(f->TxtCodigo);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este local não está cadastrado."));
    QCOMPARE(f->TxtCodigo->text(), QString());
    digita(f->TxtCodigo, "5");
    enter(f->TxtCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("005"));
    QCOMPARE(f->LblDescricao->text(), QString("Banco do Brasil"));
    QVERIFY(f->TxtDataInicial->hasFocus());
    // The place lookup hands a description back, with a quote in it.
    t.nav->onOpen["PesquisaLocal"] = [&t] { t.ctx.st.CodLocal = "Casa D'Ávila"; return 0; };
    // The lookup returns a description, not a code, so the form has to find 006 from the name. The
    // apostrophe in it must reach the search as plain data.
    clica(f->CmdCodigo);
    QCOMPARE(f->TxtCodigo->text(), QString("006"));
    QCOMPARE(f->LblDescricao->text(), QString("Casa D'Ávila"));
    // The dates are written only after the place is settled, because entering the place box would
    // empty them again.
    escreve(f->TxtDataInicial, "01/03/2024");
    escreve(f->TxtDataFinal, "31/03/2024");
    t.msgs->shown.clear();
    clica(f->CmdVideo);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(v.nomes, QStringList{"RelChequeDBV"});
    QCOMPARE(v.linhas.first().first(), QString("Local de Destino >>> Casa D'Ávila"));
    QCOMPARE(v.linhas.first().filter("Local de Destino").size(), 1);
    QVERIFY(abre(f.get()));
    QVERIFY(f->OptTudo->isChecked());
    // All places: both of them.
    escreve(f->TxtDataInicial, "01/03/2024");
    escreve(f->TxtDataFinal, "31/03/2024");
    clica(f->CmdVideo);
    // The second viewer is the last entry. Cheque 3 went to one place and cheque 4 to the other,
    // which gives one heading each.
    QCOMPARE(v.linhas.last().filter("Local de Destino").size(), 2);
}

void TstRelChequesTelas::viewerImprime()
{
    // The viewer's own print button prints what the list shows; the close button
    // closes on a mouse release only, Esc closes too.
    TestContext t;
    fixture(t);
    RelChequeV v(t.ctx, nullptr, Relatorio::PB);
    v.define({QString(), QDate(2024, 3, 1), QDate(2024, 3, 31)});
    QVERIFY(abre(&v));
    QCOMPARE(v.findChild<QLabel *>("Label1")->text(), QString("Vencimento"));
    QCOMPARE(v.LstDescricao->count(), v.linhas().size());
    // The comparison of counts above would also hold for two empty lists; this rules that out.
    QVERIFY(v.linhas().size() > 5);
    const QString pdf = QDir(t.dir()).filePath("viewer.pdf");
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    t.ctx.setPrinter(std::move(printer));
    // Copied before printing, to show that the print run leaves the displayed list as it was.
    const QStringList antes = v.linhas();
    t.msgs->answer(Resp::Ok);
    v.CmdImpressora->click();
    QCoreApplication::processEvents();
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(t.msgs->lastText(), "A impressão foi gravada no arquivo '" + pdf + "'.");
    QCOMPARE(v.linhas(), antes);
    QVERIFY(v.isVisible());
    v.CmdFechar->setFocus();
    // Space normally presses a focused Qt button, so the viewer staying open shows that the key is
    // held off.
    QTest::keyClick(v.CmdFechar, Qt::Key_Space);
    QCoreApplication::processEvents();
    QVERIFY(v.isVisible());
    QTest::keyClick(&v, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!v.isVisible());
}

// Supplies main with an application object, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstRelChequesTelas)
#include "tst_relchequestelas.moc"
