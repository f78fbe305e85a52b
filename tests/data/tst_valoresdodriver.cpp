// PostgreSQL's statements go through the client library, not the Qt driver: what they
// read, what they bind and how they fail must be what the driver gave. Each case is run
// both ways on one session and the two compared.
#include "data/DireitosEsquema.h"
#include "data/LibPq.h"
#include "data/ResultadoLeitura.h"
#include "support/TestContext.h"
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <cmath>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(valoresDoDriverTables)
{
    cat.addTable({QStringLiteral("ChaveUnica"), {text("Codigo", 3)}, {index("ChaveUnica1", {"Codigo"}, true)}});
}

namespace {

void *conexaoPq(Database &db)
{
    const QVariant h = db.handle().driver()->handle();
    return *static_cast<void *const *>(h.constData());
}

// The first result of `sql` sent through the client library (the caller clears it).
void *resultado(Database &db, const QByteArray &sql)
{
    const LibPq &pq = libPq();
    void *conn = conexaoPq(db);
    if (pq.sendQuery(conn, sql.constData()) != 1)
        return nullptr;
    void *primeiro = nullptr;
    while (void *r = pq.getResult(conn)) {
        if (!primeiro)
            primeiro = r;
        else
            pq.clear(r);
    }
    return primeiro;
}

// The driver's values of the one row of `sql`, read as the program read them before.
QVariantList peloDriver(Database &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QVariantList r;
    if (!q.exec(sql) || !q.next())
        return r;
    for (int i = 0; i < q.record().count(); ++i)
        r << q.value(i);
    return r;
}

QString descreve(const QVariant &v)
{
    QString s = QString::fromLatin1(v.metaType().name()) + (v.isNull() ? QStringLiteral(" null ") : QStringLiteral(" "));
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return s + dt.toString(Qt::ISODateWithMs) + QStringLiteral(" spec %1 offset %2").arg(int(dt.timeSpec())).arg(dt.offsetFromUtc());
    }
    if (v.typeId() == QMetaType::QByteArray)
        return s + QString::fromLatin1(v.toByteArray().toHex());
    if (v.typeId() == QMetaType::Double && std::isnan(v.toDouble()))
        return s + QStringLiteral("nan");
    return s + v.toString();
}

// An error's text with the names of prepared statements (the driver's and the
// program's differ) and the marker under a quoted statement left out.
QString semNomes(QString s)
{
    static const QRegularExpression nomes(QStringLiteral("qpsqlpstmt_[0-9a-f]+|kelmo_[0-9]+"));
    static const QRegularExpression marca(QStringLiteral("\\n *\\^"));
    return s.replace(nomes, QStringLiteral("P")).replace(marca, QStringLiteral("\n^"));
}

} // namespace

class TstValoresDoDriver : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lidos_data();
    void lidos();
    void ligados_data();
    void ligados();
    void falhas_data();
    void falhas();
};

void TstValoresDoDriver::init()
{
    if (!onPostgres())
        QSKIP("the client library is PostgreSQL's; SQLite reads through the driver as before");
}

void TstValoresDoDriver::lidos_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("fuso"); // the session's time zone
    const char *const casos[] = {
        "true", "false", "CAST(NULL AS boolean)", "CAST(7 AS smallint)", "CAST(-2147483648 AS integer)",
        "CAST(NULL AS integer)", "CAST(9223372036854775807 AS bigint)", "CAST(-5 AS bigint)", "CAST(0 AS bigint)",
        "CAST(NULL AS bigint)", "CAST(12345678901234.56 AS numeric(16,2))", "CAST(-0.10 AS numeric)",
        "CAST(NULL AS numeric)", "CAST(0.1 AS double precision)", "CAST(1.5 AS real)", "CAST('NaN' AS float8)",
        "CAST('-Infinity' AS float8)", "CAST(1e300 AS float8)", "CAST(NULL AS float8)", "CAST('2024-02-29' AS date)",
        "CAST('infinity' AS date)", "CAST(NULL AS date)", "CAST('23:59:58.5' AS time)", "CAST('10:00+02' AS timetz)",
        "CAST(NULL AS time)", "CAST('2024-01-02 03:04:05.678' AS timestamp)", "CAST('2024-07-01 00:00' AS timestamp)",
        "CAST('2024-01-02 03:04:05+00' AS timestamptz)", "CAST('2024-07-02 23:30-03' AS timestamptz)",
        "CAST('infinity' AS timestamp)", "CAST(NULL AS timestamp)", "CAST(NULL AS timestamptz)",
        "CAST(E'\\\\x00ff10' AS bytea)", "CAST('' AS bytea)", "CAST(NULL AS bytea)", "'Conceição'", "''",
        "CAST(NULL AS text)", "CAST('ab ' AS char(4))", "CAST('x' AS varchar(3))", "CAST('nome' AS name)",
        "CAST(12 AS oid)", "ARRAY[1,2]", "CAST('{\"a\": 1}' AS json)", "CAST(NULL AS json)",
        "CAST('00000000-0000-0000-0000-000000000001' AS uuid)", "CAST('1 day' AS interval)"};
    for (const char *fuso : {"UTC", "America/Sao_Paulo"})
        for (const char *c : casos)
            QTest::newRow(qPrintable(QStringLiteral("%1 (%2)").arg(QLatin1String(c), QLatin1String(fuso))))
                << QString::fromUtf8(c) << QString::fromLatin1(fuso);
}

// Each value as the driver gave it: its type, its value, null or not.
void TstValoresDoDriver::lidos()
{
    QFETCH(QString, expressao);
    QFETCH(QString, fuso);
    TestContext t;
    Database &db = t.db();
    QVERIFY(db.exec(QStringLiteral("SET TIME ZONE '%1'").arg(fuso)).ok());
    const QString sql = QStringLiteral("SELECT %1 AS v").arg(expressao);
    const QVariantList driver = peloDriver(db, sql);
    QCOMPARE(driver.size(), 1);
    void *res = resultado(db, sql.toUtf8());
    QVERIFY(res);
    const QVariant nosso = LeituraPq::valorDoDriver(res, 0, 0);
    libPq().clear(res);
    QCOMPARE(descreve(nosso), descreve(driver.first()));
    QCOMPARE(nosso.isNull(), driver.first().isNull());
    // And as the program makes them values, with no type said and with the catalogue's.
    const auto lido = db.select(sql);
    QVERIFY2(lido.ok(), qPrintable(lido.status.text()));
    QCOMPARE(lido.value.first().value("v").plainText(), db.fromDb(driver.first(), std::nullopt).plainText());
    QCOMPARE(int(lido.value.first().value("v").kind()), int(db.fromDb(driver.first(), std::nullopt).kind()));
}

void TstValoresDoDriver::ligados_data()
{
    QTest::addColumn<QString>("tipo"); // the column's
    QTest::addColumn<QVariant>("valor");
    const QDateTime instante(QDate(2024, 1, 2), QTime(3, 4, 5, 678));
    const struct {
        const char *tipo;
        QVariant valor;
    } casos[] = {
        {"text", QString("Conceição 'x' \\ \"y\"")}, {"text", QString("")}, {"text", QVariant(QString())},
        {"text", qlonglong(42)}, {"text", true}, {"text", QDate(2024, 2, 29)},
        {"integer", qlonglong(-7)}, {"integer", int(2147483647)}, {"bigint", qulonglong(9223372036854775807ull)},
        {"bigint", qlonglong(-9223372036854775807ll)}, {"integer", QVariant()},
        {"double precision", 0.1}, {"double precision", 1.0 / 3}, {"double precision", 1e-7},
        {"double precision", 1.5e20}, {"double precision", -2.5e-300}, {"double precision", std::nan("")},
        {"double precision", -HUGE_VAL}, {"numeric(14,2)", QString("1234.56")}, {"numeric(14,2)", QString("-0.05")},
        {"numeric", 0.1}, {"numeric", 123.0}, {"date", QDate(2024, 2, 29)}, {"date", QDate()},
        {"date", QString("2024-03-01")}, {"time", QTime(23, 59, 58, 5)}, {"time", QString("08:30:00")},
        {"time", QTime()}, {"timestamp", QString("2024-01-02 03:04:05")}, {"timestamptz", instante},
        {"timestamptz", instante.toUTC()}, {"timestamp", QDateTime()}, {"boolean", true}, {"boolean", false},
        {"boolean", QVariant(QMetaType::fromType<bool>())}, {"bytea", QByteArray("\x00\xff\x10'\\", 5)},
        {"bytea", QByteArray("")}, {"bytea", QByteArray()},
    };
    for (const auto &c : casos)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(c.tipo), descreve(c.valor))))
            << QString::fromLatin1(c.tipo) << c.valor;
}

// A value bound to a statement is stored as the driver stored it.
void TstValoresDoDriver::ligados()
{
    QFETCH(QString, tipo);
    QFETCH(QVariant, valor);
    TestContext t;
    Database &db = t.db();
    QVERIFY(db.exec(QStringLiteral("CREATE TEMP TABLE Ligado (Id integer, V %1)").arg(tipo)).ok());
    QSqlQuery q(db.handle());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO Ligado (Id, V) VALUES (1, ?)")));
    q.bindValue(0, valor);
    const bool driverGravou = q.exec();
    const QString falhaDoDriver = q.lastError().nativeErrorCode();
    q.finish();
    // The text the program sends for it, to the same statement prepared by the server.
    QByteArray texto;
    const bool temValor = LeituraPq::textoDoValor(valor, texto);
    const LibPq &pq = libPq();
    void *conn = conexaoPq(db);
    void *p = resultado(db, "PREPARE ligado AS INSERT INTO Ligado (Id, V) VALUES (2, $1)");
    QVERIFY(p);
    pq.clear(p);
    const char *valores[] = {temValor ? texto.constData() : nullptr};
    QCOMPARE(pq.sendQueryPrepared(conn, "ligado", 1, valores, nullptr, nullptr, 0), 1);
    QString nossaFalha;
    bool nosso = true;
    while (void *r = pq.getResult(conn)) {
        if (pq.resultStatus(r) == 7) {
            nosso = false;
            nossaFalha = QString::fromLatin1(pq.resultErrorField(r, 'C'));
        }
        pq.clear(r);
    }
    QCOMPARE(nosso, driverGravou);
    QCOMPARE(nossaFalha, falhaDoDriver);
    const QVariantList um = peloDriver(db, "SELECT CAST(V AS text) || '|' || (V IS NULL) FROM Ligado WHERE Id = 1");
    const QVariantList dois = peloDriver(db, "SELECT CAST(V AS text) || '|' || (V IS NULL) FROM Ligado WHERE Id = 2");
    QCOMPARE(dois, um);
    // And through the program's own statements, as its values bind them.
    if (valor.typeId() != QMetaType::QByteArray && valor.typeId() != QMetaType::QDateTime) {
        const Value v = db.fromDb(valor, std::nullopt);
        const auto w = db.exec(QStringLiteral("INSERT INTO Ligado (Id, V) VALUES (3, ?)"), {v});
        QSqlQuery d(db.handle());
        QVERIFY(d.prepare(QStringLiteral("INSERT INTO Ligado (Id, V) VALUES (4, ?)")));
        d.bindValue(0, db.toDb(v));
        QCOMPARE(w.ok(), d.exec());
        QCOMPARE(peloDriver(db, "SELECT CAST(V AS text) || '|' || (V IS NULL) FROM Ligado WHERE Id = 3"),
                 peloDriver(db, "SELECT CAST(V AS text) || '|' || (V IS NULL) FROM Ligado WHERE Id = 4"));
    }
}

void TstValoresDoDriver::falhas_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("comValor"); // run with a value bound (prepared) or as it is
    QTest::addColumn<int>("codigo");    // as the program maps it
    QTest::addColumn<QString>("nativo");
    QTest::newRow("duplicate key") << "INSERT INTO ChaveUnica (Codigo) VALUES (?)" << true << DbCode::DuplicateKey
                                   << "23505";
    QTest::newRow("duplicate key, no value") << "INSERT INTO ChaveUnica (Codigo) VALUES ('001')" << false
                                             << DbCode::DuplicateKey << "23505";
    QTest::newRow("row held by another session")
        << "SELECT * FROM ChaveUnica WHERE Codigo = ? FOR UPDATE NOWAIT" << true << DbCode::RecordLocked << "55P03";
    QTest::newRow("missing table") << "SELECT * FROM NaoHa WHERE x = ?" << true << DbCode::TableMissing << "42P01";
    QTest::newRow("missing table, no value") << "DELETE FROM NaoHa" << false << DbCode::TableMissing << "42P01";
    QTest::newRow("syntax") << "SELEC ?" << true << DbCode::Other << "42601";
    QTest::newRow("syntax, no value") << "UPDATE SET" << false << DbCode::Other << "42601";
    QTest::newRow("permission denied") << "SELECT * FROM %1.ChaveUnica WHERE Codigo = ?" << true << DbCode::Other
                                       << "42501";
    QTest::newRow("division by zero") << "SELECT 1 / (CAST(? AS integer) - 1)" << true << DbCode::Other << "22012";
}

// A failure's code, its native code and its text as the driver's failure mapped.
void TstValoresDoDriver::falhas()
{
    QFETCH(QString, sql);
    QFETCH(bool, comValor);
    QFETCH(int, codigo);
    QFETCH(QString, nativo);
    TestContext t;
    Database &db = t.db();
    QVERIFY(db.table("ChaveUnica").insert(Row{{"Codigo", "001"}}).ok());
    const QString valor = "001";
    if (sql.contains("%1")) // named in the session's schema
        sql = sql.arg(Database::quoteIdentifier(db.esquemaDaSessao()));
    std::unique_ptr<Database> outra;
    if (nativo == u"55P03") {
        auto o = Database::open(t.dbSpec);
        QVERIFY(o.ok());
        outra = std::move(o.value);
        QVERIFY(outra->begin().ok());
        QVERIFY(outra->select("SELECT * FROM ChaveUnica FOR UPDATE").ok());
    }
    if (nativo == u"42501") {
        db.exec("CREATE ROLE kelmo_sem_direito"); // there from an earlier run, or made now
        // The schema it may use, the table not: refused as the statement runs.
        QVERIFY(db.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO kelmo_sem_direito")
                            .arg(Database::quoteIdentifier(db.esquemaDaSessao())))
                    .ok());
        QVERIFY(db.exec("SET ROLE kelmo_sem_direito").ok());
    }
    // The driver's failure, as the program met it before.
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    bool ok;
    if (comValor) {
        ok = q.prepare(sql);
        if (ok) {
            q.bindValue(0, valor);
            ok = q.exec();
        }
    } else {
        ok = q.exec(sql);
    }
    QVERIFY(!ok);
    const QSqlError e = q.lastError();
    q.finish();
    DbError doDriver = db.mapError(e, true);
    // The program's.
    const DbStatus st = comValor ? db.select(sql, {Value(valor)}).status : db.exec(sql).status;
    if (nativo == u"42501") {
        // Said in Portuguese, as the program says the driver's.
        doDriver = semDireitoEmPortugues(db, sql, doDriver, db.handle().userName(), db.schemaName());
        QVERIFY(db.exec("RESET ROLE").ok());
    }
    QVERIFY(!st.ok());
    QCOMPARE(e.nativeErrorCode(), nativo);
    QCOMPARE(st.err()->native, doDriver.native);
    QCOMPARE(st.code(), doDriver.code);
    QCOMPARE(st.code(), codigo);
    // A statement's preparation quotes it under its own name.
    QCOMPARE(semNomes(st.text()), semNomes(doDriver.text));
}

QTEST_GUILESS_MAIN(TstValoresDoDriver)
#include "tst_valoresdodriver.moc"
