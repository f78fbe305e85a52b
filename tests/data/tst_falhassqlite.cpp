// SQLite's common failures as the messages show them: the cause in Portuguese, the
// engine's own text after it.
#include "support/TestContext.h"
#include "data/Database.h"
#include "data/ReservaIndiceWal.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace kelmo;
using namespace kelmo::test;

// Provokes SQLite failures and checks that each message starts with the Portuguese cause and ends
// with the engine's own text. One data-driven test uses real situations: a connection refusing
// writes, unusable files and a held lock. The other replaces the page allocation with a function
// returning the row's error number, then opens a new database file. The file-level answer and the
// installed function must both be in place before that opening, and the normal allocation is put
// back afterwards.
class TstFalhasSqlite : public QObject {
    Q_OBJECT
private slots:
    void causaAntesDoTextoDoMotor_data();
    void causaAntesDoTextoDoMotor();
    void respostasDaAlocacaoDoIndice_data();
    void respostasDaAlocacaoDoIndice();
};

namespace {

// The answer the allocation of the log index's pages gives in a test.
int respostaSimulada = 0;
// Ignores its arguments and hands back the row's error number as its return value, 0 meaning the
// pages were allocated.
int alocacaoSimulada(void *, std::size_t) { return respostaSimulada; }

// A database file whose table `t` has its first page damaged.
QString bancoDanificado(const QString &pasta)
{
    const QString arquivo = QDir(pasta).filePath("danificado.db");
    qint64 raiz = 0;
    {
        // This scope closes the connection before the file is written to directly; in WAL mode,
        // closing the last connection also moves the logged pages into the main file.
        auto aberto = Database::open(arquivo);
        if (!aberto.ok())
            return QString();
        Database &db = *aberto.value;
        if (!db.exec("CREATE TABLE t (x TEXT)").ok())
            return QString();
        for (int i = 0; i < 50; ++i)
            db.exec("INSERT INTO t VALUES (?)", {Value(QString(100, QChar(u'a' + i % 26)))});
        auto r = db.selectOne("SELECT rootpage AS n FROM sqlite_master WHERE name = 't'", {}, {{"n", ColType::Long}});
        auto tamanho = db.selectOne("PRAGMA page_size", {}, {});
        if (!r.ok() || !r.value || !tamanho.ok() || !tamanho.value)
            return QString();
        // SQLite numbers pages from 1, so root page 2 with 4096-byte pages starts at byte (2 - 1)
        // * 4096 = 4096. Page 1, with the file header and the schema, stays intact, which is why
        // the file still opens.
        raiz = (r.value->integer("n") - 1) * tamanho.value->values().value(0).toText().toLongLong();
    }
    QFile f(arquivo);
    // ReadWrite keeps the existing content. The 16 bytes cover the start of the page's b-tree
    // header, whose first byte gives the page type; 0xff is no valid type.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(raiz) || f.write(QByteArray(16, '\xff')) != 16)
        return QString();
    // Returning destroys f, which flushes and closes it before the caller opens the path. An empty
    // result means the file could not be prepared.
    return arquivo;
}

} // namespace

void TstFalhasSqlite::causaAntesDoTextoDoMotor_data()
{
    // caso selects the branch that provokes the failure; "bloqueado" is the one left to the final
    // else.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("causa");
    QTest::addColumn<QString>("motor");
    QTest::newRow("somente leitura") << "leitura" << "O arquivo do banco de dados ou a sua pasta não permite gravação"
                                     << "attempt to write a readonly database";
    QTest::newRow("não abre") << "abre" << "Não foi possível abrir o arquivo do banco de dados"
                              << "unable to open database file";
    QTest::newRow("bloqueado") << "bloqueado" << "O banco de dados está bloqueado por outro programa ou estação"
                               << "database is locked";
    QTest::newRow("não é um banco de dados") << "naoebanco"
                                             << "O arquivo aberto como banco de dados não é um banco de dados"
                                             << "file is not a database";
    QTest::newRow("danificado") << "danificado" << "O arquivo do banco de dados está danificado"
                                << "database disk image is malformed";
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
    // Kept outside the branches so that a second connection lasts until the checks are done;
    // declared after t, it closes before t is destroyed.
    std::unique_ptr<Database> outra;
    if (caso == u"leitura") {
        // query_only makes this connection refuse writes with the read-only error, without
        // depending on file permissions.
        QVERIFY(t.db().exec("PRAGMA query_only = 1").ok());
        st = t.db().table("Estado").insert(Row{{"uf", "SP"}, {"descricao", "São Paulo"}}).status;
    } else if (caso == u"abre") {
        // A folder where the file should be.
        st = Database::open(t.dir()).status;
    } else if (caso == u"naoebanco") {
        const QString arquivo = QDir(t.dir()).filePath("texto.db");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Lista de alunos, que não é um banco de dados.\n").repeated(200));
        f.close();
        st = Database::open(arquivo).status;
    } else if (caso == u"danificado") {
        const QString arquivo = bancoDanificado(t.dir());
        QVERIFY(!arquivo.isEmpty());
        auto aberto = Database::open(arquivo);
        // Opening has to succeed here: the damage shows only when the table's root page is read.
        QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
        outra = std::move(aberto.value);
        st = outra->select("SELECT x FROM t").status;
    } else {
        // Another program holds the file's write lock.
        auto aberta = Database::open(t.dbSpec);
        QVERIFY2(aberta.ok(), qPrintable(aberta.status.text()));
        outra = std::move(aberta.value);
        QVERIFY(outra->begin().ok());
        // Without a wait, the refusal comes at once instead of after the connection's busy
        // timeout.
        QVERIFY(t.db().exec("PRAGMA busy_timeout = 0").ok());
        // The lock is refused at begin itself, because the transaction asks for the write lock at
        // its start and not at its first write.
        st = t.db().begin();
    }
    QVERIFY(!st.ok());
    QVERIFY2(st.text().startsWith(causa) && st.text().endsWith(motor), qPrintable(st.text()));
}

void TstFalhasSqlite::respostasDaAlocacaoDoIndice_data()
{
    QTest::addColumn<int>("erro");
    // The cause the refused start names; "" when the start works.
    QTest::addColumn<QString>("causa");
    QTest::addColumn<QString>("motor");
    QTest::newRow("feita") << 0 << "" << "";
    // The kind of allocation not available: SQLite's own way goes on.
    QTest::newRow("EINVAL") << EINVAL << "" << "";
    QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << "" << "";
    QTest::newRow("ENOSYS") << ENOSYS << "" << "";
    QTest::newRow("EPERM") << EPERM << "" << "";
    QTest::newRow("EACCES") << EACCES << "" << "";
    const QString cheio = "Não há espaço livre no disco do banco de dados";
    QTest::newRow("ENOSPC") << ENOSPC << cheio << "database or disk is full";
    // EDQUOT and EFAULT are expected to give the same message as ENOSPC.
    QTest::newRow("EDQUOT") << EDQUOT << cheio << "database or disk is full";
    QTest::newRow("EFAULT") << EFAULT << cheio << "database or disk is full";
    QTest::newRow("ENOMEM") << ENOMEM << "Não há memória livre suficiente no computador para o banco de dados"
                            << "out of memory";
    QTest::newRow("EIO") << EIO << "Falha na leitura ou gravação do disco do banco de dados" << "disk I/O error";
}

// Each answer of the allocation of the log index's pages, at the start of a new
// database: only a full disk is said as one; an allocation not available here leaves
// the start working; the rest is said as what it is.
void TstFalhasSqlite::respostasDaAlocacaoDoIndice()
{
    if (onPostgres())
        QSKIP("the log index is SQLite's");
    QFETCH(int, erro);
    QFETCH(QString, causa);
    QFETCH(QString, motor);
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath("kelmo.db");
    respostaSimulada = erro;
    defineAlocacaoPaginas(alocacaoSimulada);
    // A failed QVERIFY returns from the test at once, so a destructor restores the normal
    // allocation; otherwise the simulated answer would carry over to later rows.
    struct Volta {
        ~Volta() { defineAlocacaoPaginas(nullptr); }
    } volta;

    auto aberto = Database::open(arquivo);
    if (causa.isEmpty()) {
        QVERIFY2(aberto.ok(), qPrintable(aberto.status.text()));
        Database &db = *aberto.value;
        // Opening alone is not enough: building the schema, writing a row and counting it must
        // work too after the allocation was declined.
        QVERIFY2(db.migrate().ok(), "migrate");
        QVERIFY(db.table("Estado").insert(Row{{"uf", "SP"}, {"descricao", "São Paulo"}}).ok());
        auto n = db.selectOne("SELECT count(*) AS n FROM Estado", {}, {{"n", ColType::Long}});
        QVERIFY(n.ok() && n.value);
        QCOMPARE(n.value->integer("n"), qint64(1));
        return;
    }
    QVERIFY(!aberto.ok());
    const QString texto = aberto.status.text();
    QVERIFY2(texto.startsWith(causa) && texto.endsWith(motor), qPrintable(texto));
    // Once the allocation works, the same file starts.
    defineAlocacaoPaginas(nullptr);
    // The refused opening must leave nothing behind in the folder that prevents a later start.
    auto depois = Database::open(arquivo);
    QVERIFY2(depois.ok(), qPrintable(depois.status.text()));
    QVERIFY(depois.value->migrate().ok());
}

QTEST_MAIN(TstFalhasSqlite)
#include "tst_falhassqlite.moc"
