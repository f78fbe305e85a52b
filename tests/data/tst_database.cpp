/*
 * Exercises the database layer through one small table, Pessoa, which is added to the catalogue
 * before the tests use it. Each test makes its own TestContext, takes a Table from its database,
 * writes a few rows and reads them back by index seek, select or selectEach. No rows are shared
 * between tests, so the exact counts and keys expected below hold in whatever order the tests run.
 * Expected failures are checked by their DbCode in the returned status, not by message text.
 */
#include "support/TestContext.h"
#include "data/Database.h"
#include "data/TextCompare.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(testTables)
{
    // Pessoa1 is the unique index, which the duplicate key test relies on, so every other test
    // must give its rows distinct codes. Pessoa2 allows repeated names, and Pessoa3 is there for a
    // seek with two key values.
    cat.addTable({QStringLiteral("Pessoa"),
                  {text("Codigo", 6), text("Nome", 40), money("Saldo"), date("Nascimento"), yesno("Ativo"),
                   timeOfDay("Hora"), integer("Idade")},
                  {index("Pessoa1", {"Codigo"}, true), index("Pessoa2", {"Nome"}),
                   index("Pessoa3", {"Nome", "Codigo"})}});
}

// Qt Test runs each private slot as a test. As Q_OBJECT stands in a .cpp file, the .moc include at
// the end is needed for the class to link.
class TstDatabase : public QObject {
    Q_OBJECT
private slots:
    void roundTripsEveryType();
    void textKeysIgnoreCaseAndSortAsPortuguese();
    void seekComparisonsAndIndexOrder();
    void duplicateKeyGives3022();
    void updateOfVanishedRowGives3167();
    void missingTableGives3078();
    void nestedTransactionsAreSavepoints();
    void typedTextIsNeverSql();
    void prefixSearchIgnoresCaseAndAccents();
    void migrateIsIdempotentAndRecordsVersion();
    void selectEachHandsTheRowsOverInOrder();
};

void TstDatabase::roundTripsEveryType()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    auto ins = p.insert(Row{{"Codigo", "000001"}, {"Nome", "Ana"}, {"Saldo", Money::parse("1.234,5678").value()},
                            {"Nascimento", QDate(1990, 2, 28)}, {"Ativo", true}, {"Hora", QTime(8, 30)},
                            {"Idade", 34}});
    QVERIFY2(ins.ok(), qPrintable(ins.status.text()));
    QVERIFY(ins.value.regId() > 0);
    auto r = p.seek("Pessoa1", {"000001"});
    QVERIFY(r.ok() && r.value);
    // Money counts in ten-thousandths: 1.234,5678 is 1234.5678 × 10000, raw 12345678. Comparing
    // raw values shows that no digit was lost to rounding.
    QCOMPARE(r.value->money("Saldo"), Money::fromRaw(12345678));
    QCOMPARE(r.value->date("Nascimento"), QDate(1990, 2, 28));
    QCOMPARE(r.value->yes("Ativo"), true);
    QCOMPARE(r.value->value("Hora").toTime(), QTime(8, 30));
    QCOMPARE(r.value->integer("Idade"), 34);
    QCOMPARE(r.value->regId(), ins.value.regId());
    // Aggregates read back exactly through a type hint.
    auto sum = t.db().selectOne("SELECT SUM(Saldo) AS Total FROM Pessoa", {}, {{"total", ColType::Money}});
    QVERIFY(sum.ok());
    // Only one row exists so far, so the sum must equal its Saldo. The hint is keyed "total" while
    // the column is read as "Total": case does not matter between them.
    QCOMPARE(sum.value->money("Total"), Money::fromRaw(12345678));
    // Null stays Null.
    QVERIFY(p.insert(Row{{"Codigo", "000002"}, {"Nome", Value::null()}}).ok());
    auto r2 = p.seek("Pessoa1", {"000002"});
    QVERIFY(r2.value->value("Nome").isNull());
    // Saldo was not named in the insert at all; a field left out reads back as Null, just like
    // Nome, which was set to Null.
    QVERIFY(r2.value->value("Saldo").isNull());
}

void TstDatabase::textKeysIgnoreCaseAndSortAsPortuguese()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    const QStringList names = {"Bruno", "José", "Álvaro", "zélia", "Ana", "Édson"};
    int i = 1;
    for (const QString &n : names)
        QVERIFY(p.insert(Row{{"Codigo", QString::number(i++)}, {"Nome", n}}).ok());
    auto j = p.seek("Pessoa2", {"JOSÉ"});
    QVERIFY(j.ok() && j.value);
    QCOMPARE(j.value->text("Nome"), QString("José"));
    QVERIFY(p.seek("Pessoa2", {"josé"}).value.has_value());
    QVERIFY(!p.seek("Pessoa2", {"Jose"}).value.has_value()); // accents still count for equality
    auto all = p.rows("Pessoa2");
    QStringList order;
    for (const Row &r : all.value)
        order << r.text("Nome");
    // Accented letters sort with their base letter and case is ignored. By code point the order
    // would be Ana, Bruno, José, zélia, Álvaro, Édson.
    QCOMPARE(order, (QStringList{"Álvaro", "Ana", "Bruno", "Édson", "José", "zélia"}));
    // The program's own comparison has to agree with the order and equality the engine has just
    // shown, or lists sorted in memory would differ from those read by index.
    QVERIFY(compareText(u"Álvaro", u"Bruno") < 0);
    QCOMPARE(compareText(u"JOSÉ", u"josé"), 0);
}

void TstDatabase::seekComparisonsAndIndexOrder()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    for (const char *c : {"000010", "000020", "000030"})
        QVERIFY(p.insert(Row{{"Codigo", c}, {"Nome", QString("N") + c}}).ok());
    QCOMPARE(p.seek("Pessoa1", {"000015"}, ">=").value->text("Codigo"), QString("000020"));
    QCOMPARE(p.seek("Pessoa1", {"000020"}, ">").value->text("Codigo"), QString("000030"));
    // With "<=" the row found is the nearest one at or below the key, 000020, and not the first
    // match in ascending order, which would be 000010.
    QCOMPARE(p.seek("Pessoa1", {"000025"}, "<=").value->text("Codigo"), QString("000020"));
    // A seek past the last key yields an empty value, not the closest row.
    QVERIFY(!p.seek("Pessoa1", {"000031"}, ">=").value.has_value());
    QCOMPARE(p.first("Pessoa1").value->text("Codigo"), QString("000010"));
    QCOMPARE(p.last("Pessoa1").value->text("Codigo"), QString("000030"));
    // Key values go in the order of the index's fields: Nome first, then Codigo.
    QCOMPARE(p.seek("Pessoa3", {"N000020", "000020"}).value->text("Codigo"), QString("000020"));
    QCOMPARE(p.count().value, 3);
}

void TstDatabase::duplicateKeyGives3022()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    QVERIFY(p.insert(Row{{"Codigo", "ABC"}}).ok());
    // Differs from the stored key only in case, and text keys compare without case, so the unique
    // index must refuse it.
    auto dup = p.insert(Row{{"Codigo", "abc"}});
    QVERIFY(!dup.ok());
    QCOMPARE(dup.status.code(), DbCode::DuplicateKey);
    QVERIFY(!dup.status.text().isEmpty());
}

void TstDatabase::updateOfVanishedRowGives3167()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    auto ins = p.insert(Row{{"Codigo", "1"}});
    QVERIFY(p.remove(ins.value.regId()).ok());
    // The row is already gone, so the statement would touch nothing; that has to come back as
    // RecordDeleted and not pass for a success.
    QCOMPARE(p.update(ins.value.regId(), Row{{"Nome", "x"}}).code(), DbCode::RecordDeleted);
    QCOMPARE(p.remove(ins.value.regId()).code(), DbCode::RecordDeleted);
}

void TstDatabase::missingTableGives3078()
{
    TestContext t;
    auto r = t.db().select("SELECT * FROM TabelaQueNaoExiste");
    QCOMPARE(r.status.code(), DbCode::TableMissing);
    QCOMPARE(t.db().table("Nada").first("Nada1").status.code(), DbCode::TableMissing);
}

void TstDatabase::nestedTransactionsAreSavepoints()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    {
        Transaction outer(t.db());
        QVERIFY(outer.ok());
        QVERIFY(p.insert(Row{{"Codigo", "1"}}).ok());
        {
            Transaction inner(t.db());
            QVERIFY(inner.ok());
            QVERIFY(p.insert(Row{{"Codigo", "2"}}).ok());
            QCOMPARE(p.count().value, 2); // reads see the writes
        } // inner rolled back
        // Only "2" is undone: leaving the scope without a commit rolls back the inner transaction
        // and keeps the outer one's "1".
        QCOMPARE(p.count().value, 1);
        {
            Transaction inner(t.db());
            QVERIFY(p.insert(Row{{"Codigo", "3"}}).ok());
            QVERIFY(inner.commit().ok());
        }
        QVERIFY(outer.commit().ok());
    }
    // Rows "1" and "3" remain: the inner commit kept "3" as part of the outer transaction, whose
    // own commit then stored both.
    QCOMPARE(p.count().value, 2);
    {
        Transaction tx(t.db());
        QVERIFY(p.insert(Row{{"Codigo", "4"}}).ok());
    }
    QCOMPARE(p.count().value, 2);
    // Each Transaction must have closed the level it opened, whether it committed or rolled back.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void TstDatabase::typedTextIsNeverSql()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    // Pasted into a statement, the quote would close the string and the DROP TABLE would run as a
    // second statement.
    const QString evil = "x'); DROP TABLE Pessoa; --";
    QVERIFY(p.insert(Row{{"Codigo", "1"}, {"Nome", evil}}).ok());
    auto r = p.seek("Pessoa2", {evil});
    QVERIFY(r.ok() && r.value);
    QCOMPARE(r.value->text("Nome"), evil);
    // The count also shows that the table still exists.
    QCOMPARE(p.count().value, 1);
}

void TstDatabase::prefixSearchIgnoresCaseAndAccents()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    for (const char *n : {"São Paulo", "Santos", "Sao Carlos", "50% Off", "Rio"})
        QVERIFY(p.insert(Row{{"Codigo", n}, {"Nome", QString::fromUtf8(n)}}).ok());
    Database &db = t.db();
    // startsWithExpr gives the condition with one placeholder, and likePrefix turns the typed text
    // into the value for it; the two are used together.
    auto q = [&](const QString &typed) {
        auto r = db.select(QString("SELECT Nome FROM Pessoa WHERE %1 ORDER BY Nome").arg(db.startsWithExpr("Nome")),
                           {Database::likePrefix(typed)});
        QStringList out;
        for (const Row &row : r.value) out << row.text("Nome");
        return out;
    };
    QCOMPARE(q("são"), (QStringList{"Sao Carlos", "São Paulo"}));
    QCOMPARE(q("SAN"), (QStringList{"Santos"}));
    QCOMPARE(q("50%"), (QStringList{"50% Off"}));
    // As a LIKE wildcard the underscore would stand for the 0 and match "50% Off"; typed by a
    // user, it only matches itself.
    QCOMPARE(q("5_"), QStringList{});
}

void TstDatabase::migrateIsIdempotentAndRecordsVersion()
{
    TestContext t;
    // The context's database already has its schema, so this is a repeated run.
    QVERIFY(t.db().migrate().ok());
    QCOMPARE(t.db().storedSchemaVersion(), Catalogue::instance().schemaVersion());
}

// The rows one at a time: the same rows and values as select, in order, each row's
// values its own (nothing left over from the row before), a stop when asked, and
// the connection free for the next statement.
void TstDatabase::selectEachHandsTheRowsOverInOrder()
{
    TestContext t;
    Table p = t.db().table("Pessoa");
    // Inserted as 3, 1, 2, so that the order read back comes from ORDER BY. Sorted, the row of
    // Nulls falls between two filled rows, where a value kept from the row before would show.
    const QList<Row> pessoas{
        Row{{"Codigo", "000003"}, {"Nome", "Carla"}, {"Saldo", Money::parse("-0,0001").value()},
            {"Nascimento", QDate(2024, 2, 29)}, {"Idade", 7}},
        Row{{"Codigo", "000001"}, {"Nome", "Ana"}, {"Saldo", Money::parse("1.234,5678").value()},
            {"Nascimento", QDate(1990, 2, 28)}, {"Ativo", true}, {"Idade", 34}},
        Row{{"Codigo", "000002"}, {"Nome", Value::null()}, {"Saldo", Value::null()}, {"Nascimento", Value::null()},
            {"Idade", Value::null()}}};
    for (const Row &r : pessoas)
        QVERIFY(p.insert(r).ok());
    const QString sql = QStringLiteral("SELECT RegId, Codigo, Nome, Saldo, Nascimento, Idade FROM Pessoa "
                                       "WHERE Codigo >= ? ORDER BY Codigo");
    const auto todas = t.db().select(sql, {QStringLiteral("000001")});
    QVERIFY(todas.ok());
    QCOMPARE(todas.value.size(), 3);
    QList<Row> lidas;
    // Returning true asks for the next row. The rows are copied into the list and compared only
    // after the run has ended.
    DbStatus st = t.db().selectEach(sql, {QStringLiteral("000001")}, {}, [&lidas](const Row &r) {
        lidas << r;
        return true;
    });
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QCOMPARE(lidas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lidas[i].regId(), todas.value[i].regId());
        QCOMPARE(lidas[i].names(), todas.value[i].names());
        QCOMPARE(lidas[i].values(), todas.value[i].values());
    }
    QCOMPARE(lidas[0].text("Codigo"), QString("000001"));
    QCOMPARE(lidas[0].money("Saldo"), Money::parse("1.234,5678").value());
    QCOMPARE(lidas[1].value("Nome"), Value::null());
    QCOMPARE(lidas[1].value("Nascimento"), Value::null());
    QCOMPARE(lidas[2].date("Nascimento"), QDate(2024, 2, 29));
    // -0,0001 is the smallest negative amount, raw -1; its sign and last digit must both survive.
    QCOMPARE(lidas[2].money("Saldo"), Money::fromRaw(-1));

    QStringList codigos;
    st = t.db().selectEach(sql, {QStringLiteral("000001")}, {}, [&codigos](const Row &r) {
        codigos << r.text("Codigo");
        // False on the second row, when the list reaches two, so 000003 is not handed over.
        // Stopping early still counts as success.
        return codigos.size() < 2;
    });
    QVERIFY(st.ok());
    QCOMPARE(codigos, QStringList({"000001", "000002"}));
    auto depois = t.db().selectOne(QStringLiteral("SELECT Nome FROM Pessoa WHERE Codigo = ?"), {QStringLiteral("000003")});
    QVERIFY(depois.ok() && depois.value);
    QCOMPARE(depois.value->text("Nome"), QString("Carla"));

    st = t.db().selectEach(QStringLiteral("SELECT Nada FROM NenhumaTabela"), {}, {}, [](const Row &) { return true; });
    QCOMPARE(st.code(), DbCode::TableMissing);
}

QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
