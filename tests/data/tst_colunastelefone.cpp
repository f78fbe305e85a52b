// The phone and fax columns hold a number of nine digits after the area code whole
// ("(11)98765-4321", fourteen characters): the catalogue declares them that wide,
// the engine sets them no width of its own, and a database of the version before,
// brought up to date by the schema work, keeps its numbers as they were stored and
// takes the longer ones whole.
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
    void bancoDaVersaoAnterior();
};

void TstColunasTelefone::larguraDeclarada()
{
    for (const Coluna &c : kColunas)
        QVERIFY2(Catalogue::instance().textSize(c.tabela, c.coluna) >= 14,
                 qPrintable(QString("%1.%2").arg(c.tabela, c.coluna)));
}

void TstColunasTelefone::bancoDaVersaoAnterior()
{
    TestContext t;
    // One row per table, its phones as the version before stored them.
    for (const QString &tabela : tabelas()) {
        Row r;
        for (const Coluna &c : kColunas)
            if (tabela == QLatin1String(c.tabela))
                r.set(QString::fromLatin1(c.coluna), QString::fromLatin1(c.antiga));
        QVERIFY2(t.db().table(tabela).insert(r).ok(), qPrintable(tabela));
    }
    // Another workstation of this version starts on it and the schema work runs.
    QVERIFY(t.db().exec("DELETE FROM AssinaturaEsquema").ok());
    auto aberto = Database::open(t.dbSpec);
    QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
    Database &db = *aberto.value;
    const DbStatus st = db.migrate();
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QCOMPARE(db.storedSchemaFingerprint(), db.schemaFingerprint());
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
            auto largura = db.selectOne(QStringLiteral("SELECT data_type AS t, character_maximum_length AS n "
                                                       "FROM information_schema.columns WHERE table_schema = "
                                                       "current_schema() AND table_name = ? AND column_name = ?"),
                                        {QString::fromLatin1(c.tabela).toLower(), QString::fromLatin1(c.coluna).toLower()},
                                        {{"t", ColType::Text}, {"n", ColType::Long}});
            QVERIFY(largura.ok() && largura.value);
            QCOMPARE(largura.value->text("t"), QString("text"));
            QVERIFY(largura.value->value("n").isNullOrEmpty());
        }
        // A number of nine digits is stored and read back whole.
        QVERIFY(db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(c.tabela, db.ident(c.coluna)),
                        {QStringLiteral("(11)98765-4321")})
                    .ok());
        QCOMPARE(le(db, c), QString("(11)98765-4321"));
    }
}

QTEST_GUILESS_MAIN(TstColunasTelefone)
#include "tst_colunastelefone.moc"
