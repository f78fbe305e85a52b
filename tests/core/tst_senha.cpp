// The cost of new password hashes: production's strength by default, the minimum
// under the test support, and stored hashes of either strength still verified.
#include "support/TestContext.h"
#include "core/Senha.h"
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

// Lets QTest carry the enum in data columns and QFETCH read it back.
Q_DECLARE_METATYPE(kelmo::CustoSenha)

class TstSenha : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each test function and data row. The test of the program's default
    // must therefore stay the first slot: once cleanup has run, the strength is Minimo.
    void cleanup() { defineCustoSenha(CustoSenha::Minimo); }

    void programaUsaForcaInterativa()
    {
        // Before any test context: what the program runs with.
        QCOMPARE(custoSenha(), CustoSenha::Interativo);
        const QString h = hashSenha("Segredo");
        QVERIFY2(h.startsWith("$argon2id$v=19$m=65536,t=2,"), qPrintable(h));
    }

    void contextoDeTesteBaixaOCusto()
    {
        // cleanup left Minimo behind, so the strength is raised first; otherwise the check below
        // would pass even if TestContext changed nothing.
        defineCustoSenha(CustoSenha::Interativo);
        TestContext t(false);
        QCOMPARE(custoSenha(), CustoSenha::Minimo);
        const QString h = hashSenha("Segredo");
        QVERIFY2(h.startsWith("$argon2id$v=19$m=8,t=1,"), qPrintable(h));
    }

    void confereHashDeQualquerForca_data()
    {
        QTest::addColumn<CustoSenha>("gravadoCom");
        QTest::addColumn<CustoSenha>("conferidoCom");
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<bool>("confere");
        const struct { const char *nome; CustoSenha g, c; } pares[] = {
            {"interativo/interativo", CustoSenha::Interativo, CustoSenha::Interativo},
            {"interativo/minimo", CustoSenha::Interativo, CustoSenha::Minimo},
            {"minimo/interativo", CustoSenha::Minimo, CustoSenha::Interativo},
            {"minimo/minimo", CustoSenha::Minimo, CustoSenha::Minimo},
        };
        // Four pairs with four typed texts give sixteen rows. Case is ignored, accented letters
        // included, but accents count: "aÇÃO9" matches "Ação9" and "Acao9" does not.
        for (const auto &p : pares) {
            QTest::addRow("%s igual", p.nome) << p.g << p.c << QString("Ação9") << true;
            QTest::addRow("%s outra caixa", p.nome) << p.g << p.c << QString("aÇÃO9") << true;
            QTest::addRow("%s errada", p.nome) << p.g << p.c << QString("Acao9") << false;
            QTest::addRow("%s vazia", p.nome) << p.g << p.c << QString() << false;
        }
    }
    void confereHashDeQualquerForca()
    {
        QFETCH(CustoSenha, gravadoCom);
        QFETCH(CustoSenha, conferidoCom);
        QFETCH(QString, digitada);
        QFETCH(bool, confere);
        defineCustoSenha(gravadoCom);
        const QString h = hashSenha("Ação9");
        QVERIFY(!h.isEmpty());
        // The strength changes between hashing and checking. An argon2 text carries its own m and
        // t, so the check must follow the stored text, not the current setting.
        defineCustoSenha(conferidoCom);
        QCOMPARE(confereSenha(h, digitada), confere);
    }

    void hashVazioNuncaConfere()
    {
        // An account without a stored hash must not open with an empty password.
        QVERIFY(!confereSenha(QString(), QString()));
        QVERIFY(!confereSenha("não é um hash", "x"));
    }
};

QTEST_GUILESS_MAIN(TstSenha)
#include "tst_senha.moc"
