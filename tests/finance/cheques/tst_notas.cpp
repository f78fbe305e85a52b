// The receivable-note lookups: the two fixed-width lines, the open notes of a
// customer (less those already selected), all of its notes with their count and
// totals, and the selection list with its running totals; a table Nota that cannot
// be read is said.
#include "ChequeFixture.h"
#include "support/FormDriver.h"
#include "support/ValorVisivel.h"
#include "finance/cheques/NotaRegras.h"
#include "finance/cheques/PesquisaNota.h"
#include "finance/cheques/PesquisaNotaM.h"
#include "finance/cheques/PesquisaNotaSelecionada.h"
#include <QLabel>
#include <QListWidget>
#include <functional>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::cheques;
namespace nt = kelmo::notas;

namespace {

// Checks how notes travel from table Nota into fixed-width lines, and from there into the totals
// shown by three dialogs. Rows built here go straight to the line functions or are stored with
// poe, and the two search dialogs then load those of ctx.st.CodCliente. The selection dialog is
// filled note by note through InsereNota, and PesquisaNota can consult it to leave out notes
// already taken. Rows and customer must be set before a dialog loads. The choice comes back in
// ctx.st.NotaSelecionada.
Row nota(const QString &codigo, const QString &cliente, const QString &venda, const QDate &vencimento,
         const Value &valor, const Value &juros, const Value &pago, const QString &baixado = "N")
{
    return Row{{"Codigo", codigo},       {"Cliente", cliente},         {"CodigoVenda", venda},
               {"Processamento", Value(QDate(2024, 1, 5))}, {"Vencimento", Value(vencimento)},
               {"Valor", valor},         {"Juros", juros},             {"ValorPago", pago},
               {"Baixado", baixado}};
}

// Takes whole cents, so reais(15000) is 150,00 and no rounding enters the expected sums.
Value reais(qint64 centavos)
{
    return Value(Money::fromCents(centavos));
}

// Customer 000001: two open notes and a settled one; customer 000002: one open note.
void poeNotas(TestContext &t)
{
    // Open amount 150,00 - 50,00 = 100,00, and with 2,50 interest 102,50; many expected totals
    // below rest on these numbers.
    poe(t, "Nota", nota("000012", "000001", "000034", QDate(2024, 3, 10), reais(15000), reais(250), reais(5000)));
    // Null interest and payment must count as zero, leaving 200,00 open.
    poe(t, "Nota", nota("000011", "000001", "000033", QDate(2024, 4, 10), reais(20000), Value::null(),
                        Value::null()));
    // Shares sale 000033 with note 000011 but falls due earlier, which lets the sale-then-date
    // order be seen.
    poe(t, "Nota", nota("000010", "000001", "000033", QDate(2024, 2, 10), reais(9900), reais(0), reais(9900), "S"));
    poe(t, "Nota", nota("000020", "000002", "000040", QDate(2024, 3, 1), reais(100), reais(0), reais(0)));
}

QStringList linhas(QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Dropping the table makes every later read of it fail. A failed QVERIFY2 returns only from this
// helper, so the calling test would run on, though marked as failed.
void falhaNota(TestContext &t)
{
    QSqlQuery q(t.db().handle());
    QVERIFY2(q.exec("DROP TABLE Nota"), qPrintable(q.lastError().text()));
}

} // namespace

// The slots share no state: each test that needs a database builds its own TestContext, so the
// table dropped in notaIlegivel is there again for totaisInteiros.
class TstNotas : public QObject {
    Q_OBJECT
private slots:
    void linhaAberta();
    void linhaTodas();
    void valorLargoSomaOQueAparece();
    void textoDasNotas_data();
    void textoDasNotas();
    void notasEmAberto();
    void notasEmAbertoSemNotas();
    void notasEmAbertoMenosSelecionadas();
    void todasAsNotas_data();
    void todasAsNotas();
    void selecao();
    void retirarNota();
    void fecharComLinhasSoEsconde();
    void notaIlegivel();
    void totaisInteiros_data();
    void totaisInteiros();
};

// The first amount is what is still owed, 150,00 - 50,00 = 100,00, and the third adds the
// interest: 102,50. Codes are padded to six digits. The positions matter beyond looks, since
// totals are summed from the line's text.
void TstNotas::linhaAberta()
{
    const QString l = nt::linhaAberta(
        nota("12", "000001", "34", QDate(2024, 3, 10), reais(15000), reais(250), reais(5000)));
    QCOMPARE(l, QString("000012  10/03/2024         100,00        2,50         102,50    000034"));
    QCOMPARE(l.size(), 70);
    // Amounts with no value show as zero.
    const QString vazia =
        nt::linhaAberta(nota("1", "000001", "2", QDate(2024, 3, 10), Value::null(), Value::null(), Value::null()));
    // Position 20 with width 13 is the open amount; position 35 with width 10 is the interest.
    QCOMPARE(vazia.mid(20, 13), QString("         0,00"));
    QCOMPARE(vazia.mid(35, 10), QString("      0,00"));
}

// Here the value stays at its full 150,00, with the 50,00 paid in a column of its own; the current
// amount is 150,00 + 2,50 - 50,00 = 102,50. The last column shows whether the note is settled.
void TstNotas::linhaTodas()
{
    const QString l =
        nt::linhaTodas(nota("12", "000001", "34", QDate(2024, 3, 10), reais(15000), reais(250), reais(5000), "S"));
    QCOMPARE(l, QString("000012 000034 05/01/2024 10/03/2024        150,00       2,50         50,00        102,50   S"));
    QCOMPARE(l.size(), 92);
}

void TstNotas::valorLargoSomaOQueAparece()
{
    // 123.456.789,00 is 14 characters: the 13-character column shows its first 13.
    const QString l = nt::linhaAberta(
        nota("1", "000001", "2", QDate(2024, 3, 10), reais(12345678900), reais(0), reais(0)));
    QCOMPARE(l.mid(20, 13), QString("123.456.789,0"));
    nt::Totais t;
    // The sum gets only the line's text. The digit cut off is a zero, so "123.456.789,0" still
    // reads as the whole amount.
    t.somaAberta(l);
    QCOMPARE(t.valor, Money::fromCents(12345678900));
    // A sign of -1 takes the same line out again; adding and removing read the same text, so the
    // total returns exactly to zero.
    t.somaAberta(l, -1);
    QCOMPARE(t.valor, Money());
}

// Covers the wording for none, the singular, the plural and the dot that groups thousands.
void TstNotas::textoDasNotas_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("texto");
    QTest::newRow("0") << 0 << "nenhuma nota";
    QTest::newRow("1") << 1 << "1 nota";
    QTest::newRow("2") << 2 << "2 notas";
    QTest::newRow("1234") << 1234 << "1.234 notas";
}

void TstNotas::textoDasNotas()
{
    QFETCH(int, n);
    QFETCH(QString, texto);
    QCOMPARE(nt::textoNotas(n), texto);
}

void TstNotas::notasEmAberto()
{
    TestContext t;
    poeNotas(t);
    // The dialog takes its customer from the shared state, so this is set before it is built and
    // opened.
    t.ctx.st.CodCliente = "000001";
    PesquisaNota d(t.ctx, nullptr);
    QVERIFY(abre(&d));
    QCOMPARE(d.windowTitle(), QString("Tela de Consulta"));
    // By due date: 000012 (March) before 000011 (April); the settled note is left out.
    QCOMPARE(linhas(d.LstDados).size(), 2);
    QVERIFY(d.LstDados->item(0)->text().startsWith("000012"));
    QVERIFY(d.LstDados->item(1)->text().startsWith("000011"));
    // The first line is selected on opening, so Enter works at once without an arrow key.
    QVERIFY(d.LstDados->item(0)->isSelected());
    // 100,00 + 200,00 open, plus 2,50 interest, gives 302,50.
    QCOMPARE(d.LblTotalValor->text(), QString("300,00"));
    QCOMPARE(d.LblTotalJuros->text(), QString("2,50"));
    QCOMPARE(d.LblTotalGeral->text(), QString("302,50"));
    QVERIFY(d.Descarrega);
    QVERIFY(!d.VerificaSelecao);
    enter(d.LstDados);
    // This lookup hands back a fixed marker, where PesquisaNotaM hands back the note's code.
    QCOMPARE(t.ctx.st.NotaSelecionada, QString("Selecionou"));
    QVERIFY(!d.isVisible());
}

void TstNotas::notasEmAbertoSemNotas()
{
    TestContext t;
    poeNotas(t);
    t.ctx.st.CodCliente = "D'X"; // bound: a quote is just a character
    // A leftover value makes it visible that Enter on an empty list clears the state instead of
    // leaving it alone.
    t.ctx.st.NotaSelecionada = "antes";
    PesquisaNota d(t.ctx, nullptr);
    QVERIFY(abre(&d));
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(d.LstDados->count(), 0);
    QCOMPARE(d.LblTotalGeral->text(), QString("0,00"));
    enter(d.LstDados);
    QCOMPARE(t.ctx.st.NotaSelecionada, QString());
}

void TstNotas::notasEmAbertoMenosSelecionadas()
{
    TestContext t;
    poeNotas(t);
    // Declared before the lookup that points to it, so it is destroyed after it.
    PesquisaNotaSelecionada sel(t.ctx, nullptr);
    sel.InsereNota("000012");
    t.ctx.st.CodCliente = "000001";
    PesquisaNota d(t.ctx, nullptr);
    // Both fields must be set before Carrega. The load turns VerificaSelecao off again, so the
    // filter holds for one load and has to be asked for each time.
    d.VerificaSelecao = true;
    d.Selecao = &sel;
    d.Carrega();
    QCOMPARE(d.LstDados->count(), 1);
    QVERIFY(d.LstDados->item(0)->text().startsWith("000011"));
    QCOMPARE(d.LblTotalValor->text(), QString("200,00"));
    QVERIFY(!d.VerificaSelecao);
}

void TstNotas::todasAsNotas_data()
{
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("contagem");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QStringList>("totais"); // valor, juros, pago, atual
    // Settled notes count too: value 150,00 + 200,00 + 99,00 = 449,00, paid 50,00 + 99,00 =
    // 149,00, current 102,50 + 200,00 + 0,00 = 302,50. Sale 000033 puts 000010 and 000011 ahead of
    // 000012.
    QTest::newRow("três") << "000001" << "3 notas" << QStringList{"000010", "000011", "000012"}
                          << QStringList{"449,00", "2,50", "149,00", "302,50"};
    QTest::newRow("uma") << "000002" << "1 nota" << QStringList{"000020"}
                         << QStringList{"1,00", "0,00", "0,00", "1,00"};
    // An empty customer code matches no note; it does not mean all customers.
    QTest::newRow("nenhuma") << "" << "nenhuma nota" << QStringList{} << QStringList{"0,00", "0,00", "0,00", "0,00"};
}

void TstNotas::todasAsNotas()
{
    QFETCH(QString, cliente);
    QFETCH(QString, contagem);
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, totais);
    TestContext t;
    poeNotas(t);
    t.ctx.st.CodCliente = cliente;
    PesquisaNotaM d(t.ctx, nullptr);
    QVERIFY(abre(&d));
    QStringList lidos;
    for (const QString &l : linhas(d.LstDados))
        lidos << l.left(6);
    // By sale, then due date.
    QCOMPARE(lidos, codigos);
    QCOMPARE(d.LblNotas->text(), contagem);
    QCOMPARE(QStringList({d.LblTotalValor->text(), d.LblTotalJuros->text(), d.LblTotalPago->text(),
                          d.LblTotalAtual->text()}),
             totais);
    // Nothing is selected on opening, unlike in PesquisaNota, so the test picks the last row
    // itself before pressing Enter.
    QVERIFY(d.LstDados->selectedItems().isEmpty());
    t.ctx.st.NotaSelecionada = "antes";
    if (!codigos.isEmpty()) {
        d.LstDados->setCurrentRow(codigos.size() - 1);
        enter(d.LstDados);
        QCOMPARE(t.ctx.st.NotaSelecionada, codigos.last());
    } else {
        enter(d.LstDados);
        QCOMPARE(t.ctx.st.NotaSelecionada, QString());
    }
    QVERIFY(!d.isVisible());
}

// Inserting is harmless to repeat: a second 000012 and an unknown code change neither list nor
// totals. The totals use the open amount, so 000012 brings 100,00 and not 150,00.
void TstNotas::selecao()
{
    TestContext t;
    poeNotas(t);
    PesquisaNotaSelecionada d(t.ctx, nullptr);
    QCOMPARE(d.LblTotalGeral->text(), QString("0,00"));
    QVERIFY(!d.Descarrega);
    d.InsereNota("000012");
    d.InsereNota("000012");
    d.InsereNota("999999"); // not a note: nothing
    QCOMPARE(d.LstDados->count(), 1);
    QCOMPARE(d.TotalValor, Money::fromCents(10000));
    QCOMPARE(d.TotalJuros, Money::fromCents(250));
    QCOMPARE(d.TotalGeral, Money::fromCents(10250));
    d.InsereNota("000011");
    QCOMPARE(d.LblTotalValor->text(), QString("300,00"));
    QCOMPARE(d.LblTotalGeral->text(), QString("302,50"));
    QVERIFY(d.NotaEstaInserida("000011"));
    // Codes are compared whole: "00001" is the start of both codes in the list and still does not
    // match.
    QVERIFY(!d.NotaEstaInserida("00001"));
    // Taking a note out brings the totals back.
    d.RetiraNota("000011");
    // Removing a note that is not in the list must not subtract anything.
    d.RetiraNota("000099");
    QCOMPARE(d.LstDados->count(), 1);
    QCOMPARE(d.TotalGeral, Money::fromCents(10250));
    QCOMPARE(d.LblTotalValor->text(), QString("100,00"));
}

void TstNotas::retirarNota()
{
    TestContext t;
    poeNotas(t);
    PesquisaNotaSelecionada d(t.ctx, nullptr);
    QVERIFY(abre(&d));
    d.InsereNota("000012");
    d.InsereNota("000011");
    // Both calls are needed, because clearing the selection of a QListWidget leaves its current
    // row in place.
    d.LstDados->clearSelection();
    d.LstDados->setCurrentRow(-1);
    // Nothing selected.
    t.msgs->answer(Resp::Ok);
    clica(d.CmdRetirarNota);
    QCOMPARE(t.msgs->lastText(), QString("Por favor, selecine uma nota na listagem acima."));
    QCOMPARE(t.msgs->lastStyle(), 64);
    QCOMPARE(t.msgs->beeps, 1);
    // No: unchanged.
    d.LstDados->setCurrentRow(1);
    // The answer is queued first, as the click does not return until the question is answered.
    t.msgs->answer(Resp::No);
    clica(d.CmdRetirarNota);
    QCOMPARE(t.msgs->lastText(), QString("Deseja retirar a nota nº 000011 da baixa de notas?"));
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(d.LstDados->count(), 2);
    // After No the focus is back on the list, so the user can go on with the keyboard.
    QVERIFY(d.LstDados->hasFocus());
    // The Delete key does the same; Yes takes it out.
    d.LstDados->setCurrentRow(1);
    t.msgs->answer(Resp::Yes);
    QTest::keyClick(d.LstDados, Qt::Key_Delete);
    QCOMPARE(d.LstDados->count(), 1);
    // Only 000012 is left, with its 100,00 + 2,50.
    QCOMPARE(d.LblTotalGeral->text(), QString("102,50"));
}

void TstNotas::fecharComLinhasSoEsconde()
{
    TestContext t;
    poeNotas(t);
    PesquisaNotaSelecionada d(t.ctx, nullptr);
    QVERIFY(abre(&d));
    d.InsereNota("000012");
    // Escape with lines present and Descarrega off only hides the dialog: the same object keeps
    // its notes and totals for the next opening.
    QTest::keyClick(d.LstDados, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QVERIFY(!d.descarregou());
    QVERIFY(d.NotaEstaInserida("000012"));
    QCOMPARE(d.LblTotalGeral->text(), QString("102,50"));
    // With Descarrega set, closing unloads: the list starts empty again.
    QVERIFY(abre(&d));
    d.Descarrega = true;
    clica(d.CmdVoltar);
    QVERIFY(d.descarregou());
    QCOMPARE(d.LstDados->count(), 0);
    QCOMPARE(d.TotalGeral, Money());
}

void TstNotas::notaIlegivel()
{
    TestContext t;
    falhaNota(t);
    // No answer is queued for these messages; lenient is set instead, and set again after clear.
    t.msgs->lenient = true;
    {
        // This dialog reads the notes in its constructor, so the message is there before it is
        // opened.
        PesquisaNotaM d(t.ctx, nullptr);
        QCOMPARE(t.msgs->shown.size(), 1);
        QCOMPARE(d.LstDados->count(), 0);
    }
    {
        t.msgs->clear();
        t.msgs->lenient = true;
        PesquisaNota d(t.ctx, nullptr);
        d.Carrega();
        QCOMPARE(t.msgs->shown.size(), 1);
        // After a failed read the dialog does not count as loaded.
        QVERIFY(!d.carregado());
    }
    // The selection list asks whether to try again; No gives up.
    t.msgs->clear();
    // Answers are used in order: Yes makes a second attempt, which fails again and asks again, and
    // No ends it. That accounts for the two messages. Both must be queued before the constructor,
    // which does the reading.
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::No);
    PesquisaNotaSelecionada s(t.ctx, nullptr);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!!\r\rOcorreu um erro na abertura desta tela:\r'"));
    QVERIFY(t.msgs->lastText().endsWith("'.\r\rDeseja tentar novamente?"));
    QVERIFY(!s.carregou());
}

void TstNotas::totaisInteiros_data()
{
    valoresLargos("total", 15000, "150,00");
}

// The totals under the three note lists show the largest amounts whole; an ordinary
// one in the list's own font, as always.
void TstNotas::totaisInteiros()
{
    QFETCH(qint64, centavos);
    QFETCH(QString, total);
    TestContext t;
    // With no interest and nothing paid, the value and the grand total are the same amount, so one
    // expected text serves both labels.
    poe(t, "Nota", nota("000050", "000005", "000060", QDate(2024, 3, 10), reais(centavos), reais(0), reais(0)));
    t.ctx.st.CodCliente = "000005";
    const bool comum = total == "150,00";
    // Checks that each label shows its text whole. The font family must always be the list's, but
    // the complete font, size included, has to match only for the ordinary 150,00. The second list
    // leaves out interest and paid, which are zero here.
    const auto confere = [&](DialogoNotas &d, QList<QLabel *> totais, QList<QLabel *> valores) {
        for (QLabel *l : totais) {
            QVERIFY2(rotuloInteiro(l), qPrintable(l->objectName() + ": " + l->text()));
            QCOMPARE(l->font().family(), d.LstDados->font().family());
            if (comum)
                QCOMPARE(l->font(), d.LstDados->font());
        }
        for (QLabel *l : valores)
            QCOMPARE(l->text(), total);
    };
    {
        PesquisaNota d(t.ctx, nullptr);
        QVERIFY(abre(&d));
        confere(d, {d.LblTotalValor, d.LblTotalJuros, d.LblTotalGeral}, {d.LblTotalValor, d.LblTotalGeral});
    }
    {
        PesquisaNotaM d(t.ctx, nullptr);
        QVERIFY(abre(&d));
        confere(d, {d.LblTotalValor, d.LblTotalJuros, d.LblTotalPago, d.LblTotalAtual},
                {d.LblTotalValor, d.LblTotalAtual});
    }
    {
        PesquisaNotaSelecionada d(t.ctx, nullptr);
        // The selection list is not loaded from the customer, so the note is inserted by hand
        // before opening.
        d.InsereNota("000050");
        QVERIFY(abre(&d));
        confere(d, {d.LblTotalValor, d.LblTotalJuros, d.LblTotalGeral}, {d.LblTotalValor, d.LblTotalGeral});
    }
}

QTEST_MAIN(TstNotas)
#include "tst_notas.moc"
