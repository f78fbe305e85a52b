// SQLite's common failures as the messages show them: the cause in Portuguese, the
// engine's own text after it.
#include "support/TestContext.h"
#include "data/Database.h"
#include <QDir>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

class TstFalhasSqlite : public QObject {
    Q_OBJECT
private slots:
    void causaAntesDoTextoDoMotor_data();
    void causaAntesDoTextoDoMotor();
};

void TstFalhasSqlite::causaAntesDoTextoDoMotor_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("causa");
    QTest::addColumn<QString>("motor");
    QTest::newRow("somente leitura") << "leitura" << "O arquivo do banco de dados ou a sua pasta não permite gravação"
                                     << "attempt to write a readonly database";
    QTest::newRow("não abre") << "abre" << "Não foi possível abrir o arquivo do banco de dados"
                              << "unable to open database file";
    QTest::newRow("bloqueado") << "bloqueado" << "O banco de dados está bloqueado por outro programa ou estação"
                               << "database is locked";
}

void TstFalhasSqlite::causaAntesDoTextoDoMotor()
{
    if (onPostgres())
        QSKIP("the texts are SQLite's");
    QFETCH(QString, caso);
    QFETCH(QString, causa);
    QFETCH(QString, motor);
    TestContext t;
    DbStatus st;
    std::unique_ptr<Database> outra;
    if (caso == u"leitura") {
        QVERIFY(t.db().exec("PRAGMA query_only = 1").ok());
        st = t.db().table("Estado").insert(Row{{"uf", "SP"}, {"descricao", "São Paulo"}}).status;
    } else if (caso == u"abre") {
        // A folder where the file should be.
        st = Database::open(t.dir()).status;
    } else {
        // Another program holds the file's write lock.
        auto aberta = Database::open(t.dbSpec);
        QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
        outra = std::move(aberta.value);
        QVERIFY(outra->begin().ok());
        QVERIFY(t.db().exec("PRAGMA busy_timeout = 0").ok());
        st = t.db().begin();
    }
    QVERIFY(!st.ok());
    QVERIFY2(st.text().startsWith(causa) && st.text().endsWith(motor), qPrintable(st.text()));
}

QTEST_MAIN(TstFalhasSqlite)
#include "tst_falhassqlite.moc"
