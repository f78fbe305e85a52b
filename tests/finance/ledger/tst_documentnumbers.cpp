// The document-number counter: the next value, the number formed from the day and
// the month, the end of the values, proposing without storing, failures, nesting in
// a posting's transaction and two workstations drawing at once.
#include "finance/ledger/LedgerFixture.h"
#include <QSet>
#include <QTest>
#include <latch>
#include <thread>

using namespace kelmo;
using namespace kelmo::test;
using Result = DocumentNumbers::Outcome::Result;

namespace {

// Writes the text exactly as given, without going through DocumentNumbers, so a test can seed rows
// that codeFor would not form, such as "99" or " 12 ". A failed QVERIFY2 returns from this helper
// only; the calling test carries on.
void guarda(TestContext &t, const QString &codigo)
{
    auto ins = t.db().table("GeraCodigo").insert({{"codigo", codigo}});
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
}

// Reads the stored codes back through geracodigo1. Callers compare whole lists and take last(), so
// they depend on the order in which the rows arrive.
QStringList guardados(TestContext &t)
{
    QStringList out;
    auto rows = t.db().table("GeraCodigo").rows("geracodigo1");
    // QVERIFY cannot be used here: it expands to a plain return, which does not compile in a
    // function that returns a value.
    if (!rows.ok())
        qFatal("GeraCodigo not readable: %s", qPrintable(rows.status.text()));
    for (const Row &r : std::as_const(rows.value))
        out << r.text("codigo");
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name, which then runs once per row.
class TstDocumentNumbers : public QObject {
    Q_OBJECT
private slots:
    void proximoValor_data();
    void proximoValor();
    void numeroDoDocumento_data();
    void numeroDoDocumento();
    void alemDoUltimo();
    void propostaSemGuardar();
    void falhaNaoEntregaValor();
    void dentroDoLancamento();
    void duasEstacoesAoMesmoTempo();
};

void TstDocumentNumbers::proximoValor_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<qint64>("proximo");
    QTest::newRow("empty table") << QStringList{} << qint64(1);
    QTest::newRow("after 000041") << QStringList{"000001", "000041"} << qint64(42);
    // The numeric maximum: a value written with other leading zeros or without them.
    QTest::newRow("unpadded value") << QStringList{"000041", "99"} << qint64(100);
    QTest::newRow("other zeros") << QStringList{"0000000050", "000041"} << qint64(51);
    // "ABC" is skipped and " 12 " counts as 12 despite its spaces, so the maximum of 7 and 12
    // gives 13.
    QTest::newRow("text among numbers") << QStringList{"000007", "ABC", " 12 "} << qint64(13);
    // With no numeric row the count starts at 1, as for an empty table.
    QTest::newRow("only text") << QStringList{"X1"} << qint64(1);
    QTest::newRow("last value") << QStringList{"999998"} << qint64(999999);
}

void TstDocumentNumbers::proximoValor()
{
    QFETCH(QStringList, linhas);
    QFETCH(qint64, proximo);
    TestContext t;
    for (const QString &l : linhas)
        guarda(t, l);
    DocumentNumbers d(t.db(), *t.clock);
    // next() only looks: the issue() below must still draw the same value.
    auto n = d.next();
    QVERIFY(n.ok());
    QCOMPARE(n.value, proximo);
    const auto o = d.issue();
    QVERIFY(o.ok());
    QCOMPARE(o.number.value, proximo);
    QCOMPARE(o.number.code, DocumentNumbers::codeFor(proximo));
    QVERIFY(guardados(t).contains(o.number.code));
    // One issue adds exactly one row and leaves the seeded ones in place.
    QCOMPARE(guardados(t).size(), linhas.size() + 1);
    // The value grows by one per issue.
    if (proximo < DocumentNumbers::Highest)
        QCOMPARE(d.issue().number.value, proximo + 1);
}

void TstDocumentNumbers::numeroDoDocumento_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<qint64>("valor");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("documento");
    // Two digits of day, two of month, then the value without padding: 05, 03 and 42 give 050342.
    // Only the code is padded, to six digits.
    QTest::newRow("5 March, 42") << QDate(2024, 3, 5) << qint64(42) << "000042" << "050342";
    QTest::newRow("5 March, 7") << QDate(2024, 3, 5) << qint64(7) << "000007" << "05037";
    QTest::newRow("first value") << QDate(2024, 3, 5) << qint64(1) << "000001" << "05031";
    QTest::newRow("25 December") << QDate(2023, 12, 25) << qint64(1234) << "001234" << "25121234";
    QTest::newRow("last value") << QDate(2024, 10, 31) << qint64(999999) << "999999" << "3110999999";
}

void TstDocumentNumbers::numeroDoDocumento()
{
    QFETCH(QDate, dia);
    QFETCH(qint64, valor);
    QFETCH(QString, codigo);
    QFETCH(QString, documento);
    QCOMPARE(DocumentNumbers::codeFor(valor), codigo);
    QCOMPARE(DocumentNumbers::documentFor(dia, valor), documento);
    // The longest case is 2 + 2 + 6 = 10 characters, reached with 999999.
    QVERIFY(documento.size() <= 10);
    // Day and month come from the clock.
    TestContext t;
    t.clock->setDate(dia);
    // Seeding the value just below makes issue() draw valor itself. For 1 the table stays empty,
    // since that already yields 1.
    if (valor > 1)
        guarda(t, DocumentNumbers::codeFor(valor - 1));
    DocumentNumbers d(t.db(), *t.clock);
    const auto o = d.issue();
    QVERIFY(o.ok());
    QCOMPARE(o.number.document, documento);
    QCOMPARE(o.number.code, codigo);
}

void TstDocumentNumbers::alemDoUltimo()
{
    // Past 999999 nothing is issued or proposed: the refusal says so.
    for (const QString &ultimo : {QStringLiteral("999999"), QStringLiteral("1000000")}) {
        TestContext t;
        guarda(t, ultimo);
        DocumentNumbers d(t.db(), *t.clock);
        const auto o = d.issue();
        QCOMPARE(o.result, Result::Exhausted);
        // A refused outcome carries no usable number: the value is 0 and the document empty.
        QCOMPARE(o.number.value, qint64(0));
        QVERIFY(o.number.document.isEmpty());
        QVERIFY(o.message().contains("999999"));
        QCOMPARE(d.propose().result, Result::Exhausted);
        // store() checks the range as well, so a caller cannot get past the end by bringing its
        // own value.
        QCOMPARE(d.store(1000000).result, Result::Exhausted);
        QCOMPARE(guardados(t), QStringList{ultimo});
        QCOMPARE(t.db().transactionDepth(), 0);
    }
}

void TstDocumentNumbers::propostaSemGuardar()
{
    // A payable's title shows the next value with nothing stored, and stores its row
    // in the title's save, or never does for a title split into installments.
    TestContext t;
    guarda(t, "000009");
    DocumentNumbers d(t.db(), *t.clock);
    const auto p = d.propose();
    QVERIFY(p.ok());
    QCOMPARE(p.number.value, qint64(10));
    QCOMPARE(p.number.document, QString("050310"));
    // Proposing again gives the same 10, because the first proposal reserved nothing.
    QCOMPARE(d.propose().number.value, qint64(10));
    QCOMPARE(guardados(t), QStringList{"000009"});
    {
        Transaction salva(t.db()); // the title's save, given up
        QVERIFY(d.store(p.number.value).ok());
        // store() works inside the caller's transaction and leaves it open at depth 1, so the
        // title's save still decides whether the row stays.
        QCOMPARE(t.db().transactionDepth(), 1);
    }
    // The block ended without a commit, so the row for 10 was rolled back with the transaction.
    QCOMPARE(guardados(t), QStringList{"000009"});
    {
        Transaction salva(t.db());
        const auto s = d.store(p.number.value);
        QVERIFY(s.ok());
        QCOMPARE(s.number.code, QString("000010"));
        QVERIFY(salva.commit().ok());
    }
    QCOMPARE(guardados(t), (QStringList{"000009", "000010"}));
    // Stored meanwhile by another workstation: the title is told, nothing moves.
    const auto outra = d.store(p.number.value);
    QCOMPARE(outra.result, Result::Taken);
    QVERIFY(!outra.message().isEmpty());
    QCOMPARE(guardados(t), (QStringList{"000009", "000010"}));
    QCOMPARE(d.issue().number.value, qint64(11));
}

void TstDocumentNumbers::falhaNaoEntregaValor()
{
    // A value is handed out only once its row is stored.
    TestContext t;
    DocumentNumbers d(t.db(), *t.clock);
    // From here each INSERT into GeraCodigo fails until retiraFalha lifts it.
    injeta(t.db(), "GeraCodigo", "INSERT");
    const auto o = d.issue();
    QCOMPARE(o.result, Result::Failed);
    QVERIFY2(o.status.text().contains("falha injetada"), qPrintable(o.status.text()));
    QCOMPARE(o.number.value, qint64(0));
    QVERIFY(o.number.document.isEmpty());
    QCOMPARE(d.store(5).result, Result::Failed);
    QCOMPARE(t.db().transactionDepth(), 0);
    retiraFalha(t.db(), "GeraCodigo");
    QVERIFY(guardados(t).isEmpty());
    // The failed attempts used nothing up: the first value is still 1.
    QCOMPARE(d.issue().number.value, qint64(1));
}

void TstDocumentNumbers::dentroDoLancamento()
{
    // A direct posting draws its number inside its posting transaction: the number
    // and the entry are stored together or not at all.
    for (const bool confirma : {true, false}) {
        TestContext t;
        const AccountKey k;
        conta(t, k, Money(), Money());
        historico(t, "010", "C");
        DocumentNumbers d(t.db(), *t.clock);
        BankLedger l(t.db(), *t.clock);
        {
            // Without a commit the end of this block rolls back, so the checks on stored data must
            // come after it.
            Transaction tx(t.db());
            const auto n = d.issue();
            QVERIFY(n.ok());
            QCOMPARE(t.db().transactionDepth(), 1);
            LedgerEntry e = lancamento(k, "010", n.number.document, reais(990));
            e.conciliacao = "S";
            e.dataconciliacao = e.data;
            QVERIFY(l.post(e).done());
            if (confirma)
                QVERIFY(tx.commit().ok());
        }
        // 05031 is 5 March with value 1, the first draw from an empty table.
        const auto e = guardado(t.db(), chave(k, "010", "05031"));
        QCOMPARE(e.has_value(), confirma);
        QCOMPARE(guardados(t), confirma ? QStringList{"000001"} : QStringList{});
        // The account starts at zero, so the balance is 990 after the commit and zero again after
        // the rollback.
        QCOMPARE(saldos(t.db(), k).saldocatual, confirma ? reais(990) : Money());
    }
}

void TstDocumentNumbers::duasEstacoesAoMesmoTempo()
{
    // Two workstations drawing at the same moment never get one value twice.
    TestContext t;
    const int porEstacao = 25;
    std::latch largada(2);
    // Each thread writes only to its own slot, and the test reads them after both joins, so no
    // lock is needed.
    QList<qint64> valores[2];
    QString erros[2];
    auto estacao = [&](int n) {
        // Each station opens its own connection to the same database, so the draws compete there
        // and not within one Database object.
        auto aberta = Database::open(t.dbSpec);
        if (!aberta.ok()) {
            erros[n] = aberta.status.text();
            // Counts down even on failure; otherwise the other thread would wait at the latch
            // forever.
            largada.count_down();
            return;
        }
        DocumentNumbers d(*aberta.value, *t.clock);
        largada.arrive_and_wait();
        for (int i = 0; i < porEstacao; ++i) {
            const auto o = d.issue();
            if (!o.ok()) {
                erros[n] = o.status.text();
                return;
            }
            valores[n] << o.number.value;
        }
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    // Checked only after the joins: a failed QVERIFY2 returns, and destroying a thread that is
    // still joinable ends the program.
    QVERIFY2(erros[0].isEmpty() && erros[1].isEmpty(), qPrintable(erros[0] + erros[1]));
    QSet<qint64> todos;
    for (const auto &v : valores)
        for (qint64 x : v)
            todos.insert(x);
    // The set drops duplicates, so a size of 50 means that all 50 draws differ.
    QCOMPARE(todos.size(), 2 * porEstacao);
    QCOMPARE(guardados(t).size(), 2 * porEstacao);
    // Fifty rows ending in 000050 also show that no value was skipped.
    QCOMPARE(guardados(t).last(), DocumentNumbers::codeFor(2 * porEstacao));
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// here.
QTEST_MAIN(TstDocumentNumbers)
#include "tst_documentnumbers.moc"
