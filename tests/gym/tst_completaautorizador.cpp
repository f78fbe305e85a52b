// The completion of an authoriser's name in the settlement seeks the folded key of
// the names. Its answers are compared with today's: the statement it ran before the
// key (every name folded by the database and matched by LIKE, the first match in
// name order), run on the same database, on both engines. And the key is filled
// for the authorisers stored before it.
#include "support/TestContext.h"
#include "data/Schema.h"
#include "gym/mensalidades/MensalidadeRegras.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;
using kelmo::mensalidades::completaAutorizador;

namespace {

std::optional<QString> antes(AppContext &ctx, const QString &digitado)
{
    if (digitado.trimmed().isEmpty())
        return std::nullopt;
    Database &db = ctx.database();
    auto r = db.selectOne(QStringLiteral("SELECT nome FROM Autorizacao WHERE %1 ORDER BY nome")
                              .arg(db.startsWithExpr(QStringLiteral("nome"))),
                          {Database::likePrefix(digitado.trimmed())});
    if (!r.ok() || !r.value)
        return std::nullopt;
    return r.value->text(QStringLiteral("nome"));
}

const QStringList &nomes()
{
    static const QStringList n{"Maria Souza", "Marcos Lima", "Álvaro Dias", "Alvaro Dias Filho", "Joana D'arc",
                               "Joana Darc", "Ana_Paula", "Ana-Paula", "Ana Paula", "Éder Melo", "Eder Mello", "Eder Melo",
                               "Zé Carlos", "100% Gerente", "Ângela", "Angela Maria", "ÂNGELO"};
    return n;
}

void poe(TestContext &t)
{
    int i = 0;
    for (const QString &n : nomes())
        QVERIFY(t.db().table("Autorizacao").insert(Row{{"codigo", QString("%1").arg(++i, 3, 10, QChar('0'))},
                                                       {"nome", n}}).ok());
}

} // namespace

class TstCompletaAutorizador : public QObject {
    Q_OBJECT
private slots:
    void comoAntes_data();
    void comoAntes();
    void chavesDeRegistrosAntigos();
};

void TstCompletaAutorizador::comoAntes_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("esperado"); // "-": none
    QTest::newRow("case") << "MARI" << "Maria Souza";
    QTest::newRow("name order") << "ma" << "Marcos Lima";
    QTest::newRow("accent not typed") << "alv" << "Álvaro Dias";
    QTest::newRow("accent typed") << "álvaro dias f" << "Alvaro Dias Filho";
    QTest::newRow("name order, not the accents") << "ed" << "Eder Mello";
    QTest::newRow("equal keys, the name's order") << "EDER MELO" << "Eder Melo";
    QTest::newRow("accent typed, equal keys") << "éder melo" << "Eder Melo";
    QTest::newRow("upper-case accent") << "ANGE" << "Ângela";
    QTest::newRow("quote") << "joana d'" << "Joana D'arc";
    QTest::newRow("wildcard %") << "%" << "-";
    QTest::newRow("percent as text") << "100%" << "100% Gerente";
    QTest::newRow("underscore as text") << "ana_" << "Ana_Paula";
    QTest::newRow("hyphen as text") << "ana-" << "Ana-Paula";
    QTest::newRow("blank, punctuation order") << "ana" << "Ana Paula";
    QTest::newRow("prefix past the last name") << "zz" << "-";
    QTest::newRow("last name") << "ze" << "Zé Carlos";
    QTest::newRow("blanks around") << "  mar  " << "Marcos Lima";
    QTest::newRow("blank") << "  " << "-";
    QTest::newRow("no match") << "x" << "-";
}

void TstCompletaAutorizador::comoAntes()
{
    QFETCH(QString, digitado);
    QFETCH(QString, esperado);
    TestContext t;
    poe(t);
    QCOMPARE(completaAutorizador(t.ctx, digitado).value_or("-"), esperado);
    QCOMPARE(completaAutorizador(t.ctx, digitado), antes(t.ctx, digitado));
}

void TstCompletaAutorizador::chavesDeRegistrosAntigos()
{
    // A database of the version before the key (3): the start adds the key column
    // and its index, and the migration fills it.
    TestContext t;
    poe(t);
    for (const char *sql : {"DROP INDEX ix_autorizacao_autorizacaochave", "ALTER TABLE Autorizacao DROP COLUMN ChaveNome",
                            "UPDATE VersaoEsquema SET Versao = 3", "DELETE FROM AssinaturaEsquema"}) {
        auto r = t.db().exec(QString::fromLatin1(sql));
        QVERIFY2(r.ok(), qPrintable(QString::fromLatin1(sql) + ": " + r.status.text()));
    }
    auto aberta = Database::open(t.dbSpec);
    QVERIFY(aberta.ok());
    QVERIFY(aberta.value->migrate().ok());
    QCOMPARE(aberta.value->storedSchemaVersion(), Catalogue::instance().schemaVersion());
    aberta.value.reset();
    auto reaberta = Database::open(t.dbSpec);
    QVERIFY(reaberta.ok());
    t.ctx.db = std::move(reaberta.value);
    auto r = t.db().select("SELECT nome, ChaveNome FROM Autorizacao");
    QVERIFY(r.ok());
    QCOMPARE(r.value.size(), nomes().size());
    for (const Row &row : std::as_const(r.value))
        QCOMPARE(row.text("ChaveNome"), searchKey(KeyKind::Folded, row.text("nome")));
    QCOMPARE(completaAutorizador(t.ctx, "alv").value_or("-"), QString("Álvaro Dias"));
}

QTEST_MAIN(TstCompletaAutorizador)
#include "tst_completaautorizador.moc"
