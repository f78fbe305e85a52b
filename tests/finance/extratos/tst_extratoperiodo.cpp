// The reconciled and general statements without a screen: the rows one bound query
// reads, the balance brought forward, totals and closing balance, the printed lines
// of the selection forms and of the viewers with their page breaks, and the lists.
#include "ExtratoFixture.h"

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::extratos;

namespace {

// An entry reconciled on `em`.
Entrada reconciliada(const QString &hist, const QString &doc, const QDate &em, qint64 valor)
{
    // Due three days and processed five days before the reconciliation date, so the three dates of
    // an entry differ and a test can tell which one a statement selects by or shows. For `em`
    // 02/03/2024 that gives 28/02 and 26/02, both in the month before because 2024 is a leap year.
    Entrada e = dia(hist, doc, em.addDays(-3), valor);
    // `dia` has just set the processing date equal to the due date, so it is moved here
    // afterwards.
    e.processamento = em.addDays(-5);
    return conciliadaEm(e, em);
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in `_data`. Each run builds its own TestContext and scenario, so the tests can be read
// and changed one by one.
class TstExtratoPeriodo : public QObject {
    Q_OBJECT
private slots:
    void saldos_data();
    void saldos();
    void contaPorRegraA();
    void leituraEmUmaConsulta();
    void impressao_data();
    void impressao();
    void impressaoVideo();
    void quebras_data();
    void quebras();
    void lista_data();
    void lista();
    void ordemNoDia_data();
    void ordemNoDia();
};

// The amounts are in cents. `anterior` is the balance before 01/03/2024, `documentos` the entries
// expected in order, and `final_` must equal `anterior` plus `creditos` less `debitos`, which
// `saldos` checks again on the result.
void TstExtratoPeriodo::saldos_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QList<Entrada>>("entradas");
    QTest::addColumn<qint64>("anterior");
    QTest::addColumn<QStringList>("documentos");
    QTest::addColumn<qint64>("debitos");
    QTest::addColumn<qint64>("creditos");
    QTest::addColumn<qint64>("final_");

    // `dia` already leaves the flag at "N"; the wrapper spells out in the row that the entry is
    // unreconciled.
    auto nao = [](Entrada e) {
        e.conciliacao = "N";
        return e;
    };
    // The reconciled statement takes the flag "S" exactly: document 9 has a reconciliation date
    // inside March but the flag "s", and is expected neither in the list nor in the totals.
    auto minuscula = [](Entrada e) {
        e.conciliacao = "s";
        return e;
    };
    // History 999 is not among those `cenarioExtrato` stores (005 to 008), so the entry has
    // neither a credit nor a debit sign. It is still listed, but moves no balance and no total.
    auto semSinal = [](Entrada e) {
        e.historico = "999";
        return e;
    };
    // An entry whose `controle` is "99999" counts as a debit whatever its history says: document 6
    // has the credit history 005, yet its 300 is expected under the debits.
    auto controle = [](Entrada e) {
        e.controle = "99999";
        return e;
    };
    // Brought forward: 10000 - 2500 = 7500, the 900 without a sign left out. In the period,
    // document 4 adds 1000, document 5 is listed without counting and document 6 takes 300 off, so
    // the closing balance is 7500 + 1000 - 300 = 8200. Documents 4 and 6 lie on the first and last
    // day, so both ends of the period are included.
    QTest::newRow("reconciled: before, in, after, unreconciled, without a sign")
        << int(Extrato::Conciliado)
        << QList<Entrada>{reconciliada("005", "1", d(20, 2), 10000), reconciliada("006", "2", d(28, 2), 2500),
                          semSinal(reconciliada("005", "3", d(29, 2), 900)), reconciliada("005", "4", d(1, 3), 1000),
                          semSinal(reconciliada("005", "5", d(10, 3), 700)), controle(reconciliada("005", "6", d(31, 3), 300)),
                          reconciliada("005", "7", d(1, 4), 5000), nao(dia("005", "8", d(10, 3), 8000)),
                          minuscula(reconciliada("005", "9", d(11, 3), 4000))}
        << qint64(7500) << QStringList{"4", "5", "6"} << qint64(300) << qint64(1000) << qint64(8200);
    // Reconciled or not, entries count here by due date. Document 4, reconciled on 20/03, falls
    // due on 17/03. The result is 10000 - (2000 + 100) + 500 = 8400; document 2 has no sign and
    // document 6 falls due a day too late.
    QTest::newRow("general: every entry of the period by due date")
        << int(Extrato::Geral)
        << QList<Entrada>{dia("005", "1", d(29, 2), 10000), semSinal(dia("005", "2", d(28, 2), 400)),
                          nao(dia("006", "3", d(1, 3), 2000)), reconciliada("005", "4", d(20, 3), 500),
                          dia("006", "5", d(31, 3), 100), dia("005", "6", d(1, 4), 7000)}
        << qint64(10000) << QStringList{"3", "4", "5"} << qint64(2100) << qint64(500) << qint64(8400);
    // The entry is due on 28/02 and processed on 26/02, both before the period, but its
    // reconciliation date of 02/03 decides. It is therefore listed and not brought forward, and
    // the balance goes below zero.
    QTest::newRow("all inside: nothing brought forward")
        << int(Extrato::Conciliado) << QList<Entrada>{reconciliada("006", "1", d(2, 3), 1000)} << qint64(0)
        << QStringList{"1"} << qint64(1000) << qint64(0) << qint64(-1000);
    // With no entry in the period the closing balance is the balance brought forward, and
    // `comLancamentos()` must be false.
    QTest::newRow("nothing in the period") << int(Extrato::Geral) << QList<Entrada>{dia("005", "1", d(2, 2), 1000)}
                                           << qint64(1000) << QStringList{} << qint64(0) << qint64(0) << qint64(1000);
}

void TstExtratoPeriodo::saldos()
{
    QFETCH(int, tipo);
    QFETCH(QList<Entrada>, entradas);
    QFETCH(qint64, anterior);
    QFETCH(QStringList, documentos);
    QFETCH(qint64, debitos);
    QFETCH(qint64, creditos);
    QFETCH(qint64, final_);
    TestContext t;
    // The account's stored balance is set to an amount found in no expected column: these two
    // statements build their balances from the entries alone, and a use of `saldocatual` would
    // show at once.
    cenarioCom(t, entradas, centavos(555555));
    auto r = extratoPeriodo(t.db(), selecaoMarco(), Extrato(tipo));
    QVERIFY2(r.ok(), qPrintable(r.status.text()));
    const ExtratoPeriodo &e = r.value;
    QCOMPARE(e.saldoAnterior, centavos(anterior));
    QStringList docs;
    for (const Item &i : e.itens)
        docs << i.lancamento.documento;
    // Comparing the lists whole checks the order as well as the choice of entries.
    QCOMPARE(docs, documentos);
    QCOMPARE(e.debitos, centavos(debitos));
    QCOMPARE(e.creditos, centavos(creditos));
    QCOMPARE(e.saldoFinal, centavos(final_));
    // The closing balance is the balance brought forward plus the credits less the debits.
    QCOMPARE(e.saldoFinal, e.saldoAnterior + e.creditos - e.debitos);
    QCOMPARE(e.comLancamentos(), !documentos.isEmpty());
}

// Rule A for both statements: an unpadded bank and another letter case are taken,
// another agency is not.
void TstExtratoPeriodo::contaPorRegraA()
{
    TestContext t;
    // All three entries are reconciled from 12/03 to 14/03 and due from 09/03 to 11/03, so both
    // statements have them in the period and the account alone decides which are taken.
    cenarioCom(t, entradasRegraA([](const QString &doc, int n, qint64 valor) {
                   return reconciliada("005", doc, d(12 + n, 3), valor);
               }));
    for (Extrato tipo : {Extrato::Conciliado, Extrato::Geral}) {
        auto a = extratoPeriodo(t.db(), selecaoMarco("001"), tipo);
        QVERIFY(a.ok());
        // Bank "001" must find the entry stored under "1", worth 100. A total of 500 would mean
        // that the 400 of agency 0456 had come in too.
        QCOMPARE(a.value.itens.size(), 1);
        QCOMPARE(a.value.creditos, centavos(100));
        // The reverse case: the selection has the short bank "1" and the account in capitals,
        // while the entry is stored under "001" and "abc-1". The 200 shows that this entry was
        // found.
        Selecao s = selecaoMarco("1");
        s.conta = "ABC-1";
        auto b = extratoPeriodo(t.db(), s, tipo);
        QVERIFY(b.ok());
        QCOMPARE(b.value.itens.size(), 1);
        QCOMPARE(b.value.creditos, centavos(200));
    }
}

void TstExtratoPeriodo::leituraEmUmaConsulta()
{
    TestContext t;
    cenarioExtrato(t);
    // Reconciled from 05/03 to 14/03, the entries fall due from 02/03 to 11/03, so the same ten
    // belong to both statements.
    for (int i = 0; i < 10; ++i)
        guarda(t, reconciliada("005", QString::number(i), d(5 + i, 3), 100));
    for (Extrato tipo : {Extrato::Conciliado, Extrato::Geral}) {
        // The count is taken after the inserts and again for each statement, so the difference
        // covers the one read. A query per entry would make it grow with the ten items.
        const qint64 antes = t.db().statementCounts().executed;
        auto e = extratoPeriodo(t.db(), selecaoMarco(), tipo);
        QVERIFY(e.ok());
        QCOMPARE(e.value.itens.size(), 10);
        QCOMPARE(t.db().statementCounts().executed - antes, qint64(1));
    }
}

void TstExtratoPeriodo::impressao_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("data"); // the date an entry's line begins with
    QTest::newRow("reconciled, by processing date") << int(Extrato::Conciliado) << "26/02/2024";
    QTest::newRow("general, by due date") << int(Extrato::Geral) << "28/02/2024";
}

// The selection form's printout: brought forward, the entry lines (one without a
// sign one column shorter), closing balance, totals, rule.
void TstExtratoPeriodo::impressao()
{
    QFETCH(int, tipo);
    QFETCH(QString, data);
    TestContext t;
    cenarioExtrato(t);
    // This debit of 50,25 is reconciled and due on 01/01, so both statements bring forward -50,25.
    Entrada antes = reconciliada("006", "1", d(1, 1), 5025);
    antes.data = d(1, 1);
    guarda(t, antes);
    // Reconciled on 02/03 and processed on 26/02: the reconciled statement selects it
    // by the first and shows the second; the general one selects and shows 02/03.
    Entrada e = reconciliada("005", "123", d(2, 3), 123456);
    e.processamento = d(26, 2);
    // The general statement needs a due date inside March to select the entry. For the reconciled
    // one it stays in February, so a selection by due date would lose the entry and fail the test.
    e.data = tipo == int(Extrato::Geral) ? d(2, 3) : d(28, 2);
    e.deschistorico = "DEPOSITO EM DINHEIRO";
    e.observacao = "Nota muito comprida";
    guarda(t, e);
    // Without a sign, the entry prints its 7,00 but repeats the balance of the line above and
    // stays out of the totals. Its due date is moved into March so that the general statement
    // selects it too.
    Entrada s = reconciliada("999", "7", d(3, 3), 700);
    s.processamento = d(26, 2);
    s.data = d(3, 3);
    guarda(t, s);
    auto r = extratoPeriodo(t.db(), selecaoMarco(), Extrato(tipo));
    QVERIFY(r.ok());
    ImpressaoPagina p;
    PaginaExtrato pg(p, tipo == int(Extrato::Geral) ? Variante::Geral : Variante::Conciliado, dados());
    imprimePeriodo(pg, r.value);
    QVERIFY(p.fimDocumento());
    const QStringList l = pagina(p, 1);
    const QString primeira = tipo == int(Extrato::Geral) ? QStringLiteral("02/03/2024") : data;
    // The first nine lines are the page header and are skipped. The balance runs -50,25 + 1.234,56
    // = 1.184,31. The history is cut to "DEPOSITO" and the note to its first 15 characters; an
    // entry without a note leaves that space blank, so the amounts stay aligned.
    QCOMPARE(l.mid(9), (QStringList{
                           QString(13, u' ') + QStringLiteral("S A L D O  A N T E R I O R").leftJustified(48) +
                               QStringLiteral("-50,25").rightJustified(13),
                           QString(),
                           primeira + QStringLiteral(" DEPOSITO ") + QStringLiteral("123").rightJustified(10) +
                               QStringLiteral(" Nota muito comp ") + QStringLiteral("1.234,56").rightJustified(13) +
                               QStringLiteral("+ ") + QStringLiteral("1.184,31").rightJustified(13),
                           (tipo == int(Extrato::Geral) ? QStringLiteral("03/03/2024") : QStringLiteral("26/02/2024")) +
                               QStringLiteral(" HIST 999 ") + QStringLiteral("7").rightJustified(10) + QString(17, u' ') +
                               QStringLiteral("7,00").rightJustified(13) + u' ' + QStringLiteral("1.184,31").rightJustified(13),
                           QString(13, u' ') + QStringLiteral("S A L D O  A T U A L").leftJustified(48) +
                               QStringLiteral("1.184,31").rightJustified(13),
                           QString(),
                           QStringLiteral("TOTAL DÉBITO...: ") + QStringLiteral("0,00").rightJustified(13) +
                               QString(25, u' ') + QStringLiteral("TOTAL CRÉDITO..: ") +
                               QStringLiteral("1.234,56").rightJustified(13),
                           QString(86, u'-')}));
}

// The viewer's print: two lines and an empty one per entry, the reconciliation date
// at the end of the first (nothing when the entry has none).
void TstExtratoPeriodo::impressaoVideo()
{
    TestContext t;
    cenarioExtrato(t);
    Entrada e = dia("006", "45", d(2, 3), 5000);
    e.observacao = "Tarifa";
    guarda(t, e);
    guarda(t, reconciliada("005", "46", d(9, 3), 1000));
    auto r = extratoPeriodo(t.db(), selecaoMarco(), Extrato::Geral);
    QVERIFY(r.ok());
    ImpressaoPagina p;
    PaginaExtrato pg(p, Variante::GeralVideo, dados());
    imprimePeriodoVideo(pg, r.value);
    const QStringList l = pagina(p, 1);
    // Nine header lines, two for the balance brought forward, three for each of the two entries
    // and four to close, 21 in all. The first entry therefore starts at index 11 and the second at
    // 14.
    QCOMPARE(l.size(), 9 + 2 + 6 + 2 + 2);
    QCOMPARE(l[11], QStringLiteral("02/03/2024   ") + QStringLiteral("HIST 006").leftJustified(30) + QStringLiteral("  ") +
                        QStringLiteral("50,00").rightJustified(13) + QStringLiteral("-  ") +
                        QStringLiteral("-50,00").rightJustified(13) + QStringLiteral("  "));
    QCOMPARE(l[12], QStringLiteral("        45   Tarifa"));
    QCOMPARE(l[13], QString());
    // Reconciled on 09/03, the entry is due on 06/03, the date the general statement begins the
    // line with. The balance goes from -50,00 to -40,00.
    QCOMPARE(l[14], QStringLiteral("06/03/2024   ") + QStringLiteral("HIST 005").leftJustified(30) + QStringLiteral("  ") +
                        QStringLiteral("10,00").rightJustified(13) + QStringLiteral("+  ") +
                        QStringLiteral("-40,00").rightJustified(13) + QStringLiteral("  09/03/2024"));
    // The document is set right in ten columns, and without a note nothing follows it, not even
    // spaces.
    QCOMPARE(l[15], QStringLiteral("        46"));
    // The page's own line counter ends at 19 while 21 lines are printed, so the two numbers are
    // not interchangeable.
    QCOMPARE(pg.Linhas, 8 + 2 + 6 + 2 + 1);
}

// `porPagina` counts entry lines, not printed lines. The printout holds 47 entries on the first
// page, but with 47 the closing lines no longer fit and move to a page without entries, hence {47,
// 0}; 46 is the most that closes on one page. The viewer's print uses three lines per entry and
// holds 17.
void TstExtratoPeriodo::quebras_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<int>("entradas");
    QTest::addColumn<QList<int>>("porPagina");
    QTest::newRow("printout, one page") << false << 46 << QList<int>{46};
    QTest::newRow("printout, closing lines on a new page") << false << 47 << QList<int>{47, 0};
    QTest::newRow("printout, two pages") << false << 50 << QList<int>{47, 3};
    QTest::newRow("viewer's print, two pages") << true << 20 << QList<int>{17, 3};
}

// The page test before each entry and once before the closing lines; the mark of
// 83 "-" and ">>>" ends a page; other accounts' rows change nothing.
void TstExtratoPeriodo::quebras()
{
    QFETCH(bool, video);
    QFETCH(int, entradas);
    QFETCH(QList<int>, porPagina);
    TestContext t;
    cenarioExtrato(t);
    guardaComOutraAgencia(t, entradas);
    auto e = extratoPeriodo(t.db(), selecaoMarco(), Extrato::Geral);
    QVERIFY(e.ok());
    ImpressaoPagina p;
    PaginaExtrato pg(p, video ? Variante::GeralVideo : Variante::Geral, dados());
    if (video)
        imprimePeriodoVideo(pg, e.value);
    else
        imprimePeriodo(pg, e.value);
    // An entry line is known by the date it begins with: a digit first and "/" as the third
    // character. In the viewer's print the second line of an entry begins with spaces, so each
    // entry is counted once.
    conferePaginas(
        p, porPagina, QString(83, u'-') + QStringLiteral(">>>"),
        [](const QString &s) { return !s.isEmpty() && s[0].isDigit() && s[2] == u'/'; }, false);
    // A failed check inside `conferePaginas` returns from that helper alone, so the test has to
    // stop itself before it looks at a last page that may not be there.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(pagina(p, porPagina.size()).join('\n').contains("TOTAL CRÉDITO..: "));
}

void TstExtratoPeriodo::lista_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("reconciled") << int(Extrato::Conciliado);
    QTest::newRow("general") << int(Extrato::Geral);
}

// The viewer's list: brought forward, each signed entry in its column with its
// reconciliation date, the note row and an empty one, no rows for an entry without
// a sign, the closing balance, an empty row and the totals; bars at 12, 45, 62, 78, 94.
void TstExtratoPeriodo::lista()
{
    QFETCH(int, tipo);
    const bool geral = tipo == int(Extrato::Geral);
    TestContext t;
    cenarioExtrato(t);
    guarda(t, reconciliada("005", "1", d(10, 2), 10000));
    Entrada c = reconciliada("005", "2", d(2, 3), 123456);
    // The processing date stays at 26/02. Due on 01/03 the entry belongs to the general statement,
    // which shows that date; due on 27/02 it is taken by the reconciled one through its
    // reconciliation on 02/03.
    c.data = geral ? d(1, 3) : d(27, 2);
    c.observacao = "Nota";
    guarda(t, c);
    Entrada db = reconciliada("006", "3", d(5, 3), 5000);
    db.data = d(4, 3);
    guarda(t, db);
    // Unlike the printout, the list leaves this entry out altogether, so the balance stays at
    // 1.284,56 after it.
    Entrada x = reconciliada("999", "4", d(6, 3), 700);
    x.data = d(6, 3);
    guarda(t, x);
    auto e = extratoPeriodo(t.db(), selecaoMarco(), Extrato(tipo));
    QVERIFY(e.ok());
    const QStringList l = listaPeriodo(e.value);
    const QString data1 = geral ? QStringLiteral("01/03/2024") : QStringLiteral("26/02/2024");
    const QString data2 = geral ? QStringLiteral("04/03/2024") : QStringLiteral("29/02/2024");
    // The balance runs 100,00 + 1.234,56 = 1.334,56, then less 50,00 = 1.284,56. Debits stand in
    // the first amount column with a "-" before them, credits in the second, and the unused column
    // is filled with spaces to keep the bars in place.
    QCOMPARE(l, (QStringList{
                    QString(13, u' ') + QStringLiteral("S A L D O  A N T E R I O R") + QString(40, u' ') +
                        QStringLiteral("100,00").rightJustified(13),
                    QString(),
                    data1 + QStringLiteral(" | ") + QStringLiteral("HIST 005").leftJustified(30) +
                        QStringLiteral(" |                | ") + QStringLiteral("1.234,56").rightJustified(13) +
                        QStringLiteral(" | ") + QStringLiteral("1.334,56").rightJustified(13) + QStringLiteral(" | 02/03/2024"),
                    QStringLiteral("         2 | Nota"),
                    QString(),
                    data2 + QStringLiteral(" | ") + QStringLiteral("HIST 006").leftJustified(30) + QStringLiteral(" | -") +
                        QStringLiteral("50,00").rightJustified(13) + QStringLiteral(" |               | ") +
                        QStringLiteral("1.284,56").rightJustified(13) + QStringLiteral(" | 05/03/2024"),
                    QStringLiteral("         3 | "),
                    QString(),
                    QString(13, u' ') + QStringLiteral("S A L D O  A T U A L      ") + QString(40, u' ') +
                        QStringLiteral("1.284,56").rightJustified(13),
                    QString(),
                    QString(7, u' ') + QStringLiteral("TOTAL DÉBITO...: ") + QStringLiteral("50,00").rightJustified(13) +
                        QString(15, u' ') + QStringLiteral("TOTAL CRÉDITO..: ") +
                        QStringLiteral("1.234,56").rightJustified(13)}));
    // Rows 2 and 5 are the first rows of the credit and of the debit. The columns count from 1,
    // hence `col - 1`, and the width of 105 is the bar at 94, a space and the ten characters of
    // the date.
    for (int i : {2, 5}) {
        for (int col : {12, 45, 62, 78, 94})
            QCOMPARE(l[i].at(col - 1), u'|');
        QCOMPARE(l[i].size(), 105);
    }
    QCOMPARE(legendaPeriodoVideo(selecaoMarco(), Extrato(tipo)),
             (geral ? QStringLiteral("Extrato Geral.") : QStringLiteral("Extrato Conciliado.")) +
                 QStringLiteral(" Período de 01/03/2024 à 31/03/2024."));
}

// Every statement lists the entries of one day in the order they were entered, on
// every engine, whatever was altered or reconciled since: six entries of 10/03
// (document n of n,00, odd ones credits, even ones debits), then 2 and 1 altered and
// 5 and 3 reconciled on 12/03, in that order.
void TstExtratoPeriodo::ordemNoDia_data()
{
    QTest::addColumn<int>("tipo"); // an Extrato, or -1 and -2 for the unreconciled by processing and due date
    QTest::addColumn<QStringList>("documentos");
    QTest::addColumn<qint64>("inicial");
    // The unreconciled statement starts from the account's reconciled balance, the 100000 that
    // `cenarioExtrato` stores by default. The other two start from zero, as no entry lies before
    // the period.
    QTest::newRow("unreconciled, by processing date") << -1 << QStringList{"1", "2", "4", "6"} << qint64(100000);
    QTest::newRow("unreconciled, by due date") << -2 << QStringList{"1", "2", "4", "6"} << qint64(100000);
    QTest::newRow("reconciled") << int(Extrato::Conciliado) << QStringList{"3", "5"} << qint64(0);
    QTest::newRow("general") << int(Extrato::Geral) << QStringList{"1", "2", "3", "4", "5", "6"} << qint64(0);
}

void TstExtratoPeriodo::ordemNoDia()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, documentos);
    QFETCH(qint64, inicial);
    TestContext t;
    cenarioExtrato(t);
    for (int n = 1; n <= 6; ++n)
        guarda(t, dia(n % 2 ? "005" : "006", QString::number(n), d(10, 3), 100 * n));
    // The values of the SET part are bound before the document because the placeholders are filled
    // in the order they appear. Exactly one row must change, so a document that matches none or
    // several fails here.
    auto altera = [&](const char *doc, const QString &sets, const Params &valores) {
        auto r = t.db().exec("UPDATE LancContaCorrente SET " + sets + " WHERE documento = ?", valores + Params{doc});
        QVERIFY2(r.ok() && r.value == 1, qPrintable(r.status.text()));
    };
    // The updates run against the order of entry on purpose. PostgreSQL writes a new version of an
    // updated row, so a read without a full ordering could return 4, 6, 2, 1, 5, 3.
    altera("2", "observacao = ?", {QString("alterado")});
    altera("1", "observacao = ?", {QString("alterado")});
    for (const char *doc : {"5", "3"})
        altera(doc, "conciliacao = ?, dataconciliacao = ?", {QString("S"), d(12, 3)});
    QList<Item> itens;
    if (tipo < 0) {
        auto r = extratoAConciliar(t.db(), selecaoMarco(), tipo == -1 ? DataSelecao::Processamento : DataSelecao::Vencimento);
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        itens = r.value.itens;
    } else {
        auto r = extratoPeriodo(t.db(), selecaoMarco(), Extrato(tipo));
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
        itens = r.value.itens;
    }
    // The documents in order, and the running balance line by line.
    QStringList docs, esperados;
    // The expected balance is worked out here, apart from the statement code. For the reconciled
    // rows, documents 3 and 5 give 3,00 and then 8,00; for the general ones the balance ends at 1
    // - 2 + 3 - 4 + 5 - 6 = -3,00.
    Money saldo = centavos(inicial);
    for (const QString &doc : documentos) {
        const int n = doc.toInt();
        saldo = n % 2 ? saldo + centavos(100 * n) : saldo - centavos(100 * n);
        esperados << doc + " " + valorExtrato(saldo);
    }
    for (const Item &i : itens)
        docs << i.lancamento.documento + " " + valorExtrato(i.saldo);
    // Document and balance are joined in one text, so entries in the right order with a balance
    // computed in another order still fail.
    QCOMPARE(docs, esperados);
}

// Supplies `main` for this test program. The moc output is included after it because the class
// with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstExtratoPeriodo)
#include "tst_extratoperiodo.moc"
