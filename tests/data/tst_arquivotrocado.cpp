// The SQLite database file removed, moved or replaced while the program runs: every
// write is refused before it touches any file (the file the connection holds, the
// one now at the path, the write-ahead log), with a plain message; reads go on; and
// the next start opens whatever the path names, whole.
#include "support/FormDriver.h"
#include "data/Database.h"
#include "data/IdentidadeArquivo.h"
#include "data/Transaction.h"
#include "platform/MessageService.h"
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>

using namespace kelmo;
using namespace kelmo::test;

namespace {

enum class Troca { Apagado, Movido, CopiaPorCima, MovidoEOutroNoLugar };

// The contents of the files a write could reach, by name; a missing file as null.
QHash<QString, QByteArray> retrato(const QStringList &arquivos)
{
    QHash<QString, QByteArray> r;
    for (const QString &a : arquivos) {
        QFile f(a);
        r.insert(a, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return r;
}

bool renomeia(const QString &de, const QString &para)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

// Does to the file at `caminho` what a user would: `outro` is another database.
bool troca(Troca t, const QString &caminho, const QString &movido, const QString &outro)
{
    switch (t) {
    case Troca::Apagado:
        return QFile::remove(caminho);
    case Troca::Movido:
        return renomeia(caminho, movido);
    case Troca::CopiaPorCima:
        // Copied beside it and put over its name, as a file manager replaces a file.
        return QFile::copy(outro, caminho + ".copia") && renomeia(caminho + ".copia", caminho);
    case Troca::MovidoEOutroNoLugar:
        return renomeia(caminho, movido) && QFile::copy(outro, caminho);
    }
    return false;
}

void insereEstados(Database &db, int de, int ate)
{
    Table e = db.table("Estado");
    for (int i = de; i < ate; ++i) {
        auto r = e.insert(Row{{"uf", QString("E%1").arg(i)}, {"descricao", QString("Estado %1").arg(i)}});
        QVERIFY2(r.ok(), qPrintable(r.status.text()));
    }
}

// What a new start finds in the file at `arquivo`: its states (-1 when the file is
// not there) and whether it is whole.
int estadosNoArquivo(const QString &arquivo, bool &inteiro)
{
    inteiro = false;
    if (!QFile::exists(arquivo))
        return -1;
    auto aberto = Database::open(arquivo);
    if (!aberto.ok())
        return -2;
    auto ok = aberto.value->selectOne("PRAGMA integrity_check");
    inteiro = ok.ok() && ok.value && ok.value->values().value(0).toText() == u"ok";
    auto n = aberto.value->selectOne("SELECT count(*) AS n FROM Estado", {}, {{"n", ColType::Long}});
    auto recusado = aberto.value->selectOne("SELECT count(*) AS n FROM Estado WHERE uf = 'ZZ'", {},
                                            {{"n", ColType::Long}});
    if (!n.ok() || !recusado.ok() || recusado.value->integer("n") != 0)
        return -3;
    return int(n.value->integer("n"));
}

} // namespace

class TstArquivoTrocado : public QObject {
    Q_OBJECT
private slots:
    void escritasRecusadas_data();
    void escritasRecusadas();
    void formularioMostraARecusa();
};

void TstArquivoTrocado::escritasRecusadas_data()
{
    QTest::addColumn<int>("troca");
    // The states a new start finds at the path and at the place the file was moved
    // to (-1: no file there).
    QTest::addColumn<int>("noCaminho");
    QTest::addColumn<int>("noMovido");
    QTest::newRow("apagado") << int(Troca::Apagado) << -1 << -1;
    QTest::newRow("movido") << int(Troca::Movido) << -1 << 20;
    QTest::newRow("copia por cima") << int(Troca::CopiaPorCima) << 5 << -1;
    QTest::newRow("movido e outro no lugar") << int(Troca::MovidoEOutroNoLugar) << 5 << 20;
}

void TstArquivoTrocado::escritasRecusadas()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    QFETCH(int, troca);
    QFETCH(int, noCaminho);
    QFETCH(int, noMovido);

    auto t = std::make_unique<TestContext>();
    const QString caminho = t->dbSpec;
    const QString movido = QDir(t->dir()).filePath("movido.db");
    const QString outro = QDir(t->dir()).filePath("outro.db");
    Database &db = t->db();
    // The other database holds 5 states, this one 20.
    insereEstados(db, 0, 5);
    QVERIFY(db.exec("VACUUM INTO ?", {Value(outro)}).ok());
    insereEstados(db, 5, 20);
    if (QTest::currentTestFailed())
        return;
    // A transaction open across the change: its commit is refused too.
    QVERIFY(db.begin().ok());
    QVERIFY(db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}}).ok());

    QVERIFY(::troca(Troca(troca), caminho, movido, outro));
    const QStringList arquivos = {caminho, caminho + "-wal", movido, movido + "-wal", outro};
    const QHash<QString, QByteArray> antes = retrato(arquivos);
    const QString recusa = IdentidadeArquivo::textoTrocado(caminho);

    DbStatus fim = db.commit();
    QCOMPARE(fim.text(), recusa);
    QCOMPARE(db.transactionDepth(), 0);
    QCOMPARE(db.table("Estado").insert(Row{{"uf", "ZZ"}, {"descricao", "Recusado"}}).status.text(), recusa);
    QCOMPARE(db.exec("UPDATE Estado SET descricao = ? WHERE uf = ?", {Value("Recusado"), Value("E1")}).status.text(),
             recusa);
    QCOMPARE(db.exec("DELETE FROM Estado").status.text(), recusa);
    QCOMPARE(db.begin().text(), recusa);
    QCOMPARE(db.transactionDepth(), 0);
    {
        Transaction tx(db);
        QCOMPARE(tx.status().text(), recusa);
    }
    // Reads go on, on the file the connection holds.
    auto n = db.selectOne("SELECT count(*) AS n FROM Estado", {}, {{"n", ColType::Long}});
    QVERIFY2(n.ok(), qPrintable(n.status.text()));
    QCOMPARE(n.value->integer("n"), qint64(20));
    // Nothing written anywhere.
    const QHash<QString, QByteArray> depois = retrato(arquivos);
    for (const QString &a : arquivos)
        QVERIFY2(depois.value(a) == antes.value(a), qPrintable(a));

    // The next start opens what the path names now, whole.
    t->ctx.db.reset();
    bool inteiro = false;
    QCOMPARE(estadosNoArquivo(caminho, inteiro), noCaminho);
    QVERIFY(noCaminho < 0 || inteiro);
    QCOMPARE(estadosNoArquivo(movido, inteiro), noMovido);
    QVERIFY(noMovido < 0 || inteiro);
}

// A register's save goes through its usual failure path with the refusal: no
// success, nothing stored.
void TstArquivoTrocado::formularioMostraARecusa()
{
    if (onPostgres())
        QSKIP("a database file is SQLite's");
    TestContext t;
    auto f = abreForm<RegisterForm>(t, "FrmEstado");
    QVERIFY(f);
    caixa(f.get(), "TxtSigla")->setText("SP");
    caixa(f.get(), "TxtDescricao")->setText("São Paulo");
    QVERIFY(renomeia(t.dbSpec, QDir(t.dir()).filePath("movido.db")));

    t.msgs->clear();
    t.msgs->answer(Resp::No);
    f->CmdGravar->setEnabled(true);
    f->CmdGravar->click();
    QCoreApplication::processEvents();
    QCOMPARE(t.msgs->shown.size(), 1);
    QVERIFY2(t.msgs->lastText().contains(IdentidadeArquivo::textoTrocado(t.dbSpec)), qPrintable(t.msgs->lastText()));
    QCOMPARE(t.db().table("Estado").count().value, 0);
    QCOMPARE(t.db().transactionDepth(), 0);
    QCOMPARE(caixa(f.get(), "TxtDescricao")->text(), QString("São Paulo"));
}

QTEST_MAIN(TstArquivoTrocado)
#include "tst_arquivotrocado.moc"
