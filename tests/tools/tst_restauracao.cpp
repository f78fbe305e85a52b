#include "support/FormDriver.h"
#include "tools/backup/CopiaSeguranca.h"
#include "tools/backup/FrmBackUp2.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(tabelaDeRestauracao)
{
    cat.addTable({QStringLiteral("RestauraTeste"), {text("Codigo", 6), text("Nome", 40)},
                  {index("RestauraTeste1", {"Codigo"}, true), index("RestauraTeste2", {"Nome"})}});
}

namespace {

using Entradas = QList<QPair<QString, QByteArray>>;

void criaZip(const QString &caminho, const Entradas &entradas)
{
    QuaZip z(caminho);
    QVERIFY(z.open(QuaZip::mdCreate));
    for (const auto &e : entradas) {
        QuaZipFile f(&z);
        QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)));
        f.write(e.second);
        f.close();
    }
    z.close();
}

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void preenche(Database &db, int n)
{
    Transaction tx(db);
    for (int i = 1; i <= n; ++i)
        QVERIFY(db.table("RestauraTeste").insert(Row{{"Codigo", QString::number(i).rightJustified(6, u'0')},
                                                     {"Nome", QString("Aluno %1 com um nome comprido").arg(i)}}).ok());
    QVERIFY(tx.commit().ok());
}

int contagem(Database &db)
{
    auto r = db.selectOne("SELECT count(*) AS n FROM RestauraTeste", {}, {{"n", ColType::Long}});
    return r.ok() && r.value ? int(r.value->integer("n")) : -1;
}

// The database file of another program, and variants of a copy of ours.
QByteArray bancoSqlite(const QString &pasta, const std::function<void(Database &)> &prepara)
{
    const QString arq = QDir(pasta).filePath("outro.db");
    {
        auto db = Database::open(arq);
        if (!db.ok())
            return {};
        prepara(*db.value);
    }
    QByteArray b = le(arq);
    QFile::remove(arq);
    return b;
}

QStringList temporarios(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden).filter(".kelmo-");
}

} // namespace

class TstRestauracao : public QObject {
    Q_OBJECT
private slots:
    void recusaArquivoInadequado_data();
    void recusaArquivoInadequado();
    void nadaEhEscritoForaDaPasta();
    void recusaQuandoOutroTerminalUsa();
    void formListaEPergunta();
    void formRestauraEEncerra();
    void formMostraRecusa();
};

void TstRestauracao::recusaArquivoInadequado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("trecho"); // part of the refusal's description
    QTest::newRow("two entries") << "dois" << "único banco de dados";
    QTest::newRow("no entry") << "vazio" << "não é um arquivo de BackUp válido";
    QTest::newRow("parent folder") << "pai" << "nome de arquivo inválido";
    QTest::newRow("folder in the name") << "pasta" << "nome de arquivo inválido";
    QTest::newRow("absolute path") << "absoluto" << "nome de arquivo inválido";
    QTest::newRow("text file") << "texto" << "não contém um banco de dados do sistema";
    QTest::newRow("another program's database") << "alheio" << "não contém um banco de dados do sistema";
    QTest::newRow("newer version") << "nova" << (onPostgres() ? "não contém" : "versão mais nova");
    QTest::newRow("damaged database") << "danificado" << (onPostgres() ? "não contém" : "banco de dados");
    QTest::newRow("not a zip") << "naozip" << "não é um arquivo de BackUp válido";
}

void TstRestauracao::recusaArquivoInadequado()
{
    QFETCH(QString, caso);
    QFETCH(QString, trecho);
    TestContext t;
    preenche(t.db(), 3);
    QTemporaryDir d;
    const QString zip = d.filePath("backup.zip");
    const QByteArray ok = "SQLite format 3";
    const int atual = Catalogue::instance().schemaVersion();
    if (caso == u"dois")
        criaZip(zip, {{"kelmo-test.db", ok}, {"leiame.txt", "x"}});
    else if (caso == u"vazio")
        criaZip(zip, {});
    else if (caso == u"pai")
        criaZip(zip, {{"../kelmo-test.db", ok}});
    else if (caso == u"pasta")
        criaZip(zip, {{"dados/kelmo-test.db", ok}});
    else if (caso == u"absoluto")
        criaZip(zip, {{"/tmp/kelmo-test.db", ok}});
    else if (caso == u"texto")
        criaZip(zip, {{"notas.txt", "Reunião às 10h"}});
    else if (caso == u"alheio")
        criaZip(zip, {{"kelmo-test.db", bancoSqlite(d.path(), [](Database &db) {
                           db.exec("CREATE TABLE Clientes (Id INTEGER, Nome TEXT)");
                       })}});
    else if (caso == u"nova")
        criaZip(zip, {{"kelmo-test.db", bancoSqlite(d.path(), [atual](Database &db) {
                           QVERIFY(db.migrate().ok());
                           db.exec("UPDATE VersaoEsquema SET Versao = ?", {Value(qint64(atual + 1))});
                       })}});
    else if (caso == u"danificado") {
        QByteArray b = bancoSqlite(d.path(), [](Database &db) {
            QVERIFY(db.migrate().ok());
            preenche(db, 400);
        });
        QVERIFY(b.size() > 5 * 4096);
        for (int i = 2 * 4096 + 100; i < 4 * 4096; ++i)
            b[i] = char(i * 7);
        criaZip(zip, {{"kelmo-test.db", b}});
    } else if (caso == u"naozip") {
        QFile f(zip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK isto não é um zip");
    }

    const QString vivo = t.db().name();
    const QByteArray antes = t.db().isSQLite() ? le(vivo) : QByteArray();
    ResultadoRestauracao r = restauraBackup(t.ctx, zip);
    QCOMPARE(int(r.estado), int(EstadoRestauracao::Recusado));
    QVERIFY2(r.erro.contains(trecho), qPrintable(r.erro));
    // The database stays as it was, open and working; no temporary is left.
    QVERIFY(t.ctx.db);
    QCOMPARE(contagem(t.db()), 3);
    if (t.db().isSQLite()) {
        QVERIFY(!QFile::exists(nomeAntesDaRestauracao(vivo)));
        QCOMPARE(temporarios(t.dir()), QStringList{});
    }
    QCOMPARE(temporarios(d.path()), QStringList{});
}

void TstRestauracao::nadaEhEscritoForaDaPasta()
{
    TestContext t;
    QTemporaryDir d;
    QDir(d.path()).mkpath("a/b");
    const QString zip = d.filePath("a/b/x.zip");
    criaZip(zip, {{"../../fora.txt", "conteúdo"}});
    ResultadoRestauracao r = restauraBackup(t.ctx, zip);
    QCOMPARE(int(r.estado), int(EstadoRestauracao::Recusado));
    QVERIFY(!QFile::exists(d.filePath("fora.txt")));
    QVERIFY(!QFile::exists(QDir(t.dir()).filePath("../fora.txt")));
}

void TstRestauracao::recusaQuandoOutroTerminalUsa()
{
    TestContext origem;
    preenche(origem.db(), 5);
    TestContext t;
    // On PostgreSQL a dump is restored only into its own schema.
    Database &copiado = onPostgres() ? t.db() : origem.db();
    QTemporaryDir d;
    const QString zip = d.filePath("copia.zip");
    ResultadoCopia c = gravaBackup(copiado, zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    preenche(t.db(), 2);
    auto outro = Database::open(t.dbSpec); // another workstation
    QVERIFY(outro.ok());
    QCOMPARE(contagem(*outro.value), 2);
    const QString vivo = t.db().name();
    ResultadoRestauracao r = restauraBackup(t.ctx, zip);
    QCOMPARE(int(r.estado), int(EstadoRestauracao::EmUso));
    QVERIFY(t.ctx.db);
    QCOMPARE(contagem(t.db()), 2);
    QCOMPARE(contagem(*outro.value), 2);
    if (onPostgres())
        return; // the shared test server always has other sessions
    auto modo = t.db().select("PRAGMA journal_mode");
    QCOMPARE(modo.value.first().values().value(0).plainText(), QString("wal"));
    QCOMPARE(temporarios(t.dir()), QStringList{});
    QVERIFY(!QFile::exists(nomeAntesDaRestauracao(vivo)));
    // Once the other workstation is gone the restore goes through; the restored
    // file keeps the old one's permissions.
    outro.value.reset();
    const QFile::Permissions permissoes = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    QVERIFY(QFile::setPermissions(vivo, permissoes));
    r = restauraBackup(t.ctx, zip);
    QCOMPARE(int(r.estado), int(EstadoRestauracao::Restaurado));
    QCOMPARE(QFile::Permissions(QFileInfo(vivo).permissions().toInt() & ~0x0f00), permissoes); // less the "user" bits
    auto reaberto = Database::open(vivo);
    QCOMPARE(contagem(*reaberto.value), 5);
}

// ---------------------------------------------------------------- form

namespace {
template <typename T> T *filho(QWidget *f, const char *nome) { return f->findChild<T *>(nome); }
QStringList itens(QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
}

void TstRestauracao::formListaEPergunta()
{
    TestContext t;
    const QString pasta = IncluiBarra(t.dir()) + "BackUp/";
    QVERIFY(!QDir(pasta).exists());
    {
        FrmBackUp2 f(t.ctx, nullptr);
        QVERIFY(abre(&f));
        QVERIFY(QDir(pasta).exists()); // created at the first opening
        QCOMPARE(filho<QLineEdit>(&f, "TxtOrigem")->text(), pasta);
        QCOMPARE(filho<QLineEdit>(&f, "TxtDestino")->text(), IncluiBarra(t.dir()));
        t.msgs->answer(Resp::Ok);
        QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
        QCOMPARE(t.msgs->shown.last().text, QString("Você deve selecionar algum BackUp na lista ao lado."));
        QCOMPARE(t.msgs->shown.last().style, 16);
        QCOMPARE(t.msgs->shown.last().title, QString("Atenção!!!"));
        QCOMPARE(QApplication::focusWidget(), filho<QListWidget>(&f, "LstBackUp"));
    }
    for (const char *n : {"b.zip", "A.ZIP", "notas.txt", ".oculto.zip"}) {
        QFile arq(pasta + n);
        QVERIFY(arq.open(QIODevice::WriteOnly));
    }
    QDir(pasta).mkdir("pasta.zip");
    FrmBackUp2 f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QListWidget *lista = filho<QListWidget>(&f, "LstBackUp");
    QCOMPARE(itens(lista), (QStringList{"A.ZIP", "b.zip"}));
    lista->setCurrentRow(1);
    t.msgs->answer(Resp::No); // first question: the form stays
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    QCOMPARE(t.msgs->shown.last().text, QString("Você tem certeza que deseja fazer a RESTAURAÇÃO DO BACKUP?"));
    QCOMPARE(t.msgs->shown.last().style, 52);
    QVERIFY(f.isVisible());
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::No); // second question: the form closes, the program goes on
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    QCOMPARE(t.msgs->shown.last().text, FormBackUpBase::textoTerminais());
    QVERIFY(!f.isVisible());
    QCOMPARE(t.nav->quits, 0);
    QVERIFY(t.ctx.db);
}

void TstRestauracao::formRestauraEEncerra()
{
    if (onPostgres())
        QSKIP("the shared test server always has other sessions");
    TestContext origem;
    preenche(origem.db(), 7);
    TestContext t;
    const QString pasta = IncluiBarra(t.dir()) + "BackUp/";
    QDir().mkpath(pasta);
    QVERIFY(gravaBackup(origem.db(), pasta + "05-03-2024.zip").ok);
    const QString vivo = t.db().name();
    FrmBackUp2 f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QListWidget *lista = filho<QListWidget>(&f, "LstBackUp");
    lista->setFocus();
    lista->setCurrentRow(0);
    QTest::keyClick(lista, Qt::Key_Return); // on to "Iniciar"
    QCOMPARE(QApplication::focusWidget(), filho<QPushButton>(&f, "CmdIniciar"));
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(t.msgs->shown.last().style, 64);
    QCOMPARE(t.nav->quits, 1);
    QVERIFY(!t.ctx.db);
    auto reaberto = Database::open(vivo);
    QCOMPARE(contagem(*reaberto.value), 7);
}

void TstRestauracao::formMostraRecusa()
{
    TestContext t;
    const QString pasta = IncluiBarra(t.dir()) + "BackUp/";
    QDir().mkpath(pasta);
    criaZip(pasta + "dois.zip", {{"a.db", "1"}, {"b.db", "2"}});
    FrmBackUp2 f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    filho<QListWidget>(&f, "LstBackUp")->setCurrentRow(0);
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Ok);
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    QVERIFY(t.msgs->shown.last().text.startsWith("Ocorreu um erro inesperado neste proccedimento.\r\n"));
    QCOMPARE(t.msgs->shown.last().style, 48);
    QCOMPARE(t.msgs->shown.last().title, QString("Vantro Durodezi"));
    QVERIFY(f.isVisible());
    QCOMPARE(t.nav->quits, 0);
}

QTEST_MAIN(TstRestauracao)
#include "tst_restauracao.moc"
