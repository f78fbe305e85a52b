// The phone and fax columns hold a number of nine digits after the area code whole
// ("(11)98765-4321", fourteen characters): the catalogue declares them that wide,
// the engine sets them no width of its own, and a database of the version before
// (schema version 9), brought up to date by the schema work in one transaction,
// keeps its numbers as they were stored and takes the longer ones whole.
#include "support/TestContext.h"
#include "data/Database.h"
#include "data/Schema.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {

struct Coluna {
    const char *tabela, *coluna;
    const char *antiga; // as the version before stored it
};

const Coluna kColunas[] = {
    {"Aluno", "Telefone", "(11)3333-4444"},        {"Aluno", "Celular", "(11)9876-5432"},
    {"Instrutor", "Telefone", "(19)3232-4545"},    {"Instrutor", "Celular", "(__)____-____"},
    {"Empresa", "telefone", "(19)3232-0001"},      {"Empresa", "fax", "3232-0002"},
    {"agencia", "telefone", "(19)3232-0003"},      {"agencia", "telefone1", "(19)3232-0004"},
    {"agencia", "telefone2", "(__)____-____"},      {"agencia", "telefone3", "(19)323_-____"},
    {"agencia", "fax", "____-____"},               {"Fornecedores", "telefone", "(11)2222-3333"},
    {"Fornecedores", "fax", "2222-3334"},          {"Fornecedores", "telefoneT1", "(11)2222-3335"},
    {"Fornecedores", "telefonet2", "(__)____-____"}, {"Fornecedores", "telefonet3", "(11)2222-3336"},
};

QStringList tabelas()
{
    QStringList t;
    for (const Coluna &c : kColunas)
        if (!t.contains(QString::fromLatin1(c.tabela)))
            t << QString::fromLatin1(c.tabela);
    return t;
}

QString le(Database &db, const Coluna &c)
{
    auto r = db.selectOne(QStringLiteral("SELECT %1 AS v FROM %2").arg(db.ident(c.coluna), c.tabela), {},
                          {{"v", ColType::Text}});
    if (!r.ok() || !r.value)
        return QStringLiteral("<não lido>");
    return r.value->text(QStringLiteral("v"));
}

} // namespace

class TstColunasTelefone : public QObject {
    Q_OBJECT
private slots:
    void larguraDeclarada();
    void bancoDaVersaoAnterior_data();
    void bancoDaVersaoAnterior();
    void falhaNoMeioNaoMudaNada();
};

void TstColunasTelefone::larguraDeclarada()
{
    for (const Coluna &c : kColunas)
        QVERIFY2(Catalogue::instance().textSize(c.tabela, c.coluna) >= 14,
                 qPrintable(QString("%1.%2").arg(c.tabela, c.coluna)));
}

namespace {

// The version before this one's.
constexpr int kAnterior = 9;

// Takes the database back to schema version 9 as a program of that version left it:
// on PostgreSQL its one fold function (without the one the fold now calls for texts
// beyond the first 256 code points), an older fingerprint and the version; with
// `estreitas`, the phone columns declared as wide as that version cut them, as
// another program could have made them (the views, which a change of a column's
// type needs out of the way, are made again by the schema work).
void voltaParaVersaoAnterior(Database &db, bool estreitas)
{
    QStringList passos{QStringLiteral("UPDATE VersaoEsquema SET Versao = %1").arg(kAnterior),
                       QStringLiteral("UPDATE AssinaturaEsquema SET Assinatura = 'versão anterior'")};
    if (!db.isSQLite()) {
        passos << QStringLiteral("CREATE OR REPLACE FUNCTION ptbr_fold(text) RETURNS text AS $$ SELECT lower($1 "
                                 "COLLATE \"und-x-icu\") $$ LANGUAGE sql IMMUTABLE PARALLEL SAFE")
               << QStringLiteral("DROP FUNCTION ptbr_fold_completo(text)");
        if (estreitas) {
            for (const ViewDef &v : Catalogue::instance().views())
                passos << QStringLiteral("DROP VIEW IF EXISTS %1").arg(v.name);
            for (const Coluna &c : kColunas)
                passos << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(%3)")
                              .arg(c.tabela, db.ident(c.coluna))
                              .arg(QString::fromLatin1(c.coluna).startsWith(u"fax", Qt::CaseInsensitive) ? 9 : 13);
        }
    }
    for (const QString &p : std::as_const(passos)) {
        auto r = db.exec(p);
        QVERIFY2(r.ok(), qPrintable(p + QStringLiteral(": ") + r.status.text()));
    }
}

// One row per table, its phones as the version before stored them.
void gravaAntigas(Database &db)
{
    for (const QString &tabela : tabelas()) {
        Row r;
        for (const Coluna &c : kColunas)
            if (tabela == QLatin1String(c.tabela))
                r.set(QString::fromLatin1(c.coluna), QString::fromLatin1(c.antiga));
        QVERIFY2(db.table(tabela).insert(r).ok(), qPrintable(tabela));
    }
}

bool temFuncao(Database &db, const QString &nome)
{
    auto r = db.selectOne(QStringLiteral("SELECT count(*) AS n FROM pg_proc p JOIN pg_namespace n ON n.oid = "
                                         "p.pronamespace WHERE n.nspname = current_schema() AND p.proname = ?"),
                          {nome}, {{"n", ColType::Long}});
    return r.ok() && r.value && r.value->integer(QStringLiteral("n")) == 1;
}

// The width the engine declares for the column; 0 for none.
int larguraNoBanco(Database &db, const Coluna &c)
{
    if (db.isSQLite())
        return 0; // SQLite holds any text in any text column
    auto r = db.selectOne(QStringLiteral("SELECT data_type AS t, character_maximum_length AS n "
                                         "FROM information_schema.columns WHERE table_schema = "
                                         "current_schema() AND table_name = ? AND column_name = ?"),
                          {QString::fromLatin1(c.tabela).toLower(), QString::fromLatin1(c.coluna).toLower()},
                          {{"t", ColType::Text}, {"n", ColType::Long}});
    if (!r.ok() || !r.value)
        return -1;
    return r.value->value(QStringLiteral("n")).isNullOrEmpty() ? 0 : int(r.value->integer(QStringLiteral("n")));
}

} // namespace

void TstColunasTelefone::bancoDaVersaoAnterior_data()
{
    QTest::addColumn<bool>("estreitas");
    QTest::newRow("as version 9 left it") << false;
    if (onPostgres())
        QTest::newRow("phone columns declared narrow") << true;
}

void TstColunasTelefone::bancoDaVersaoAnterior()
{
    QFETCH(bool, estreitas);
    QVERIFY(Catalogue::instance().schemaVersion() > kAnterior);
    TestContext t;
    gravaAntigas(t.db());
    QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000009"}, {"Nome", "José Ávila"}}).ok());
    voltaParaVersaoAnterior(t.db(), estreitas);
    if (QTest::currentTestFailed())
        return;
    if (estreitas) // a number of nine digits does not fit yet
        QVERIFY(!t.db().exec(QStringLiteral("UPDATE Aluno SET Celular = '(11)98765-4321'")).ok());
    // A workstation of this version starts on it and the schema work runs.
    auto aberto = Database::open(t.dbSpec);
    QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
    Database &db = *aberto.value;
    const DbStatus st = db.migrate();
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QCOMPARE(db.storedSchemaVersion(), Catalogue::instance().schemaVersion());
    QCOMPARE(db.storedSchemaFingerprint(), db.schemaFingerprint());
    // The fold as this version makes it, on both engines.
    if (!db.isSQLite())
        QVERIFY(temFuncao(db, QStringLiteral("ptbr_fold_completo")));
    auto dobra = db.select(QStringLiteral("SELECT Codigo FROM Aluno WHERE %1").arg(db.startsWithExpr(QStringLiteral("Nome"))),
                           {Database::likePrefix(QStringLiteral("jose avi"))});
    QVERIFY(dobra.ok());
    QCOMPARE(dobra.value.size(), 1);
    for (const Coluna &c : kColunas) {
        // The numbers stored stay as they are.
        QCOMPARE(le(db, c), QString::fromLatin1(c.antiga));
        // The engine sets the column no width that would cut a longer number.
        if (db.isSQLite()) {
            auto tipo = db.selectOne(QStringLiteral("SELECT type AS t FROM pragma_table_info(?) WHERE lower(name) = ?"),
                                     {QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna).toLower()},
                                     {{"t", ColType::Text}});
            QVERIFY(tipo.ok() && tipo.value);
            QVERIFY2(tipo.value->text("t").startsWith("TEXT"), qPrintable(tipo.value->text("t")));
        } else {
            QCOMPARE(larguraNoBanco(db, c), 0);
        }
        // A number of nine digits is stored and read back whole.
        QVERIFY(db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(c.tabela, db.ident(c.coluna)),
                        {QStringLiteral("(11)98765-4321")})
                    .ok());
        QCOMPARE(le(db, c), QString("(11)98765-4321"));
    }
    // The views made again stand.
    for (const ViewDef &v : Catalogue::instance().views())
        QVERIFY2(db.select(QStringLiteral("SELECT * FROM %1").arg(v.name)).ok(), qPrintable(v.name));
}

// The upgrade from version 9 fails midway (a column it must widen is read by a view
// that is not the program's): nothing of it stays, the database is still of version 9
// with its numbers, columns and fold function.
void TstColunasTelefone::falhaNoMeioNaoMudaNada()
{
    if (!onPostgres())
        QSKIP("SQLite: the upgrade changes nothing stored, it has no midway");
    TestContext t;
    gravaAntigas(t.db());
    voltaParaVersaoAnterior(t.db(), true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(t.db().exec(QStringLiteral("CREATE VIEW CelularAlheio AS SELECT Celular FROM Aluno")).ok());
    auto aberto = Database::open(t.dbSpec);
    QVERIFY(aberto.ok());
    const DbStatus st = aberto.value->migrate();
    QVERIFY(!st.ok());
    aberto.value.reset();
    Database &db = t.db();
    QCOMPARE(db.storedSchemaVersion(), kAnterior);
    QCOMPARE(db.storedSchemaFingerprint(), QString("versão anterior"));
    QVERIFY(!temFuncao(db, QStringLiteral("ptbr_fold_completo")));
    for (const Coluna &c : kColunas) {
        QCOMPARE(le(db, c), QString::fromLatin1(c.antiga));
        QVERIFY(larguraNoBanco(db, c) > 0);
    }
}

QTEST_GUILESS_MAIN(TstColunasTelefone)
#include "tst_colunastelefone.moc"
