#include "support/FormDriver.h"
#include "tools/backup/CopiaSeguranca.h"
#include "tools/backup/FrmBackUp2.h"
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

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

void preenche(Database &db, int n, int desde = 1)
{
    Transaction tx(db);
    for (int i = desde; i < desde + n; ++i)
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

// The working files and folders of backups and restores in `pasta`.
QStringList temporarios(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(".kelmo-");
}

// An archive whose one entry says it holds `declarado` bytes but holds `conteudo`
// (stored as it is): a zip bomb costs nothing to make this way.
void criaZipComTamanhoDeclarado(const QString &caminho, const QByteArray &conteudo, quint64 declarado)
{
    QuaZip z(caminho);
    z.setZip64Enabled(true);
    QVERIFY(z.open(QuaZip::mdCreate));
    QuaZipFile f(&z);
    QuaZipNewInfo info("kelmo-test.db");
    info.uncompressedSize = declarado;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(conteudo.constData()), uInt(conteudo.size())));
    QVERIFY(f.open(QIODevice::WriteOnly, info, nullptr, crc, 0, 0, true));
    QCOMPARE(f.write(conteudo), conteudo.size());
    f.close();
    QCOMPARE(f.getZipError(), ZIP_OK);
    z.close();
}

// Group and others may neither read nor enter.
bool soDoDono(const QString &caminho)
{
    const QFile::Permissions p = QFileInfo(caminho).permissions();
    const QFile::Permissions alheias = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    return (p & QFile::ReadOwner) && !(p & alheias);
}

// What a backup or restore killed midway leaves: its folder, the copy inside, and
// the lock file that no process holds any more.
QString sobraDeProcessoMorto(const QString &pasta, const QString &nome, bool comTrava)
{
    const QString p = QDir(pasta).filePath(nome);
    QDir().mkpath(p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile copia(QDir(p).filePath("kelmo-test.db"));
    if (copia.open(QIODevice::WriteOnly))
        copia.write("SQLite format 3\0 dados de todos os alunos");
    if (comTrava) {
        QFile trava(QDir(p).filePath(".kelmo-trava"));
        if (trava.open(QIODevice::WriteOnly))
            trava.close();
    }
    return p;
}

} // namespace

class TstRestauracao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void recusaArquivoInadequado_data();
    void recusaArquivoInadequado();
    void recusaBancoIncompleto_data();
    void recusaBancoIncompleto();
    void extracaoContadaAoCorrer();
    void restauraBackupMaiorQueOBancoVivo();
    void trocaNuncaDeixaSemBanco_data();
    void trocaNuncaDeixaSemBanco();
    void pastasDeTrabalhoSoDoDono();
    void limpaSobrasSoDeProcessosMortos();
    void backupERestauracaoLimpamSobras_data();
    void backupERestauracaoLimpamSobras();
    void nadaEhEscritoForaDaPasta();
    void recusaQuandoOutroTerminalUsa();
    void formListaEPergunta();
    void formRestauraEEncerra();
    void formMostraRecusa();

private:
    QTemporaryDir temporaria_; // the system's temporary folder for this program
};

void TstRestauracao::initTestCase()
{
    // PostgreSQL copies are made in the temporary folder: one of our own, so that
    // what is left there can be seen.
    QVERIFY(temporaria_.isValid());
    qputenv("TMPDIR", QFile::encodeName(temporaria_.path()));
    QCOMPARE(QDir::tempPath(), QDir(temporaria_.path()).canonicalPath());
}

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
    QTest::newRow("declared size beyond the free space") << "bomba" << "Não há espaço livre suficiente";
    QTest::newRow("declared size beyond the free space, not a database") << "bombaalheia"
                                                                         << "Não há espaço livre suficiente";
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
    } else if (caso == u"bomba" || caso == u"bombaalheia") {
        // 4 KB that say they are 1 EB: refused before a byte is written.
        const QByteArray inicio = caso == u"bomba" ? (onPostgres() ? QByteArray("PGDMP") : QByteArray("SQLite format 3\0", 16))
                                                   : QByteArray("texto");
        criaZipComTamanhoDeclarado(zip, inicio + QByteArray(4096, '\0'), quint64(1) << 60);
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
    QCOMPARE(temporarios(QDir::tempPath()), QStringList{});
}

void TstRestauracao::recusaBancoIncompleto_data()
{
    QTest::addColumn<QStringList>("comandos"); // run on a copy of ours before its backup
    const QString visaoVersao = QString("CREATE VIEW VersaoEsquema AS SELECT %1 AS Versao")
                                    .arg(Catalogue::instance().schemaVersion());
    const QString cascata = onPostgres() ? " CASCADE" : "";
    QStringList soVersao; // the version table and nothing else
    for (const ViewDef &v : Catalogue::instance().views())
        soVersao << "DROP VIEW IF EXISTS " + v.name;
    for (const TableDef &tab : Catalogue::instance().tables())
        soVersao << "DROP TABLE IF EXISTS " + tab.name + cascata;
    QTest::newRow("the version table alone") << soVersao;
    QTest::newRow("no user table") << QStringList{"DROP TABLE Usuario" + cascata};
    QTest::newRow("no parameter table") << QStringList{"DROP TABLE Parametros" + cascata};
    QTest::newRow("users without their password") << QStringList{"DROP INDEX ix_usuario_usuario2",
                                                                 "ALTER TABLE Usuario DROP COLUMN Senha"};
    QTest::newRow("users without their name") << QStringList{"DROP INDEX ix_usuario_usuario1",
                                                             "DROP INDEX ix_usuario_usuario2",
                                                             "ALTER TABLE Usuario DROP COLUMN Nome"};
    QTest::newRow("parameters without their title") << QStringList{"DROP INDEX ix_parametros_parametros1",
                                                                   "ALTER TABLE Parametros DROP COLUMN Titulo"};
    if (!onPostgres()) // a dump without the version table is no backup of ours at all
        QTest::newRow("the version in a view") << QStringList{"DROP TABLE VersaoEsquema", visaoVersao};
}

void TstRestauracao::recusaBancoIncompleto()
{
    QFETCH(QStringList, comandos);
    TestContext t;
    preenche(t.db(), 3);
    // The copy of a database that holds the version but not all that every version
    // of the program has had; on PostgreSQL only a dump of the same schema is ours.
    TestContext incompleto;
    Database &copiado = onPostgres() ? t.db() : incompleto.db();
    for (const QString &c : comandos)
        QVERIFY2(copiado.exec(c).ok(), qPrintable(c));
    QTemporaryDir d;
    const QString zip = d.filePath("incompleto.zip");
    ResultadoCopia c = gravaBackup(copiado, zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    if (onPostgres()) {
        // The live schema is put back as it was; only the archive lacks the tables.
        t.ctx.db.reset();
        dropSchema(QUrlQuery(QUrl(t.dbSpec)).queryItemValue("schema"));
        auto novo = Database::open(t.dbSpec);
        QVERIFY(novo.ok());
        QVERIFY(novo.value->migrate().ok());
        t.ctx.db = std::move(novo.value);
        preenche(t.db(), 3);
    }
    const QString vivo = t.db().name();
    ResultadoRestauracao r = restauraBackup(t.ctx, zip);
    QCOMPARE(int(r.estado), int(EstadoRestauracao::Recusado));
    QVERIFY2(r.erro.contains("não contém um banco de dados do sistema"), qPrintable(r.erro));
    QVERIFY(t.ctx.db);
    QCOMPARE(contagem(t.db()), 3);
    if (t.db().isSQLite()) {
        QVERIFY(!QFile::exists(nomeAntesDaRestauracao(vivo)));
        QCOMPARE(temporarios(t.dir()), QStringList{});
    }
    QCOMPARE(temporarios(QDir::tempPath()), QStringList{});
}

void TstRestauracao::extracaoContadaAoCorrer()
{
    // An entry that holds more than it declared: the bytes are counted as they
    // come, and none past the limit is written.
    const QByteArray dados(3 * (1 << 20) + 17, 'x');
    struct Caso { qint64 limite; Extracao esperada; qint64 escritos; };
    for (const Caso &c : {Caso{dados.size(), Extracao::Completa, dados.size()},
                          Caso{dados.size() - 1, Extracao::PassouDoLimite, 3 << 20},
                          Caso{(1 << 20) - 1, Extracao::PassouDoLimite, 0},
                          Caso{0, Extracao::PassouDoLimite, 0}}) {
        QBuffer origem;
        origem.setData(dados);
        QVERIFY(origem.open(QIODevice::ReadOnly));
        QBuffer destino;
        QVERIFY(destino.open(QIODevice::WriteOnly));
        qint64 copiados = -1;
        QCOMPARE(int(copiaLimitada(origem, destino, c.limite, &copiados)), int(c.esperada));
        QCOMPARE(qint64(destino.data().size()), c.escritos);
        QVERIFY(copiados <= c.limite + (1 << 20));
    }
    // A write that fails is no success.
    QBuffer origem;
    origem.setData(dados);
    QVERIFY(origem.open(QIODevice::ReadOnly));
    QBuffer fechado;
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): device not open");
    QCOMPARE(int(copiaLimitada(origem, fechado, dados.size())), int(Extracao::Falhou));
}

void TstRestauracao::restauraBackupMaiorQueOBancoVivo()
{
    if (onPostgres())
        QSKIP("the shared test server always has other sessions");
    // A new, empty installation takes the backup of a full one: filled until it is
    // more than three times the size of the empty one, whatever the schema holds.
    TestContext origem;
    TestContext t;
    auto paginas = [](Database &db) { return db.select("PRAGMA page_count").value.first().values().value(0).plainText().toInt(); };
    int linhas = 0;
    while (linhas < 200000 && paginas(origem.db()) <= 3 * paginas(t.db())) {
        preenche(origem.db(), 10000, linhas + 1);
        linhas += 10000;
    }
    QTemporaryDir d;
    const QString zip = d.filePath("cheio.zip");
    QVERIFY(gravaBackup(origem.db(), zip).ok);
    const QString vivo = t.db().name();
    QVERIFY(paginas(origem.db()) > 3 * paginas(t.db()));
    ResultadoRestauracao r = restauraBackup(t.ctx, zip);
    QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));
    auto reaberto = Database::open(vivo);
    QCOMPARE(contagem(*reaberto.value), linhas);
}

void TstRestauracao::trocaNuncaDeixaSemBanco_data()
{
    QTest::addColumn<int>("paradaApos"); // the step after which the process dies; 0: none
    QTest::newRow("killed after the old file got its second name") << 1;
    QTest::newRow("killed after the old file took its kept name") << 2;
    QTest::newRow("killed after the new file took the live name") << 3;
    QTest::newRow("not killed") << 0;
}

void TstRestauracao::trocaNuncaDeixaSemBanco()
{
    QFETCH(int, paradaApos);
    if (onPostgres())
        QSKIP("swaps SQLite files");
    TestContext t;
    preenche(t.db(), 3);
    const QString vivo = QFileInfo(t.db().name()).absoluteFilePath();
    t.ctx.db.reset();
    // A restore's working folder beside the database, with the checked file in it.
    const QString pasta = QFileInfo(vivo).absolutePath();
    const QString trabalho = sobraDeProcessoMorto(pasta, ".kelmo-restauracao-Ab12Cd", false);
    const QString novo = QDir(trabalho).filePath("banco-Xy34Zw");
    {
        const QByteArray b = bancoSqlite(trabalho, [](Database &db) {
            QVERIFY(db.migrate().ok());
            preenche(db, 5);
        });
        QFile f(novo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    const QString antes = nomeAntesDaRestauracao(vivo);
    QStringList ausencias;
    ResultadoCopia r = trocaBanco(vivo, novo, antes, trabalho, [&](int passo) {
        if (!QFile::exists(vivo))
            ausencias << QString::number(passo);
        return passo != paradaApos;
    });
    QCOMPARE(r.ok, paradaApos == 0);
    QCOMPARE(ausencias, QStringList{}); // the live name never lacks a file
    // The next start: leftovers go, and the live name opens a whole database, the old
    // one until the new one has taken its place.
    limpaSobrasCopia(pasta);
    QCOMPARE(temporarios(pasta), QStringList{});
    auto aberto = Database::open(vivo);
    QVERIFY(aberto.ok());
    QCOMPARE(contagem(*aberto.value), paradaApos == 1 || paradaApos == 2 ? 3 : 5);
    QCOMPARE(QFile::exists(antes), paradaApos != 1);
    if (QFile::exists(antes)) {
        auto guardado = Database::open(antes);
        QCOMPARE(contagem(*guardado.value), 3);
    }
}

void TstRestauracao::pastasDeTrabalhoSoDoDono()
{
    TestContext t;
    PastaDeTrabalho p(t.dir(), PrefixoRestauracao);
    QVERIFY2(p.ok(), qPrintable(p.erro()));
    QVERIFY(QFileInfo(p.path()).fileName().startsWith(".kelmo-restauracao-"));
    QVERIFY(soDoDono(p.path()));
    QVERIFY(soDoDono(p.filePath(".kelmo-trava")));
    // The file a restore extracts is the owner's alone as well.
    TestContext origem;
    preenche(origem.db(), 2);
    Database &copiado = onPostgres() ? t.db() : origem.db();
    QTemporaryDir d;
    const QString zip = d.filePath("copia.zip");
    QVERIFY(gravaBackup(copiado, zip).ok);
    QString extraido;
    ResultadoCopia c = confereBackup(t.db(), zip, p.path(), &extraido);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QCOMPARE(QFileInfo(extraido).absolutePath(), QFileInfo(p.path()).absoluteFilePath());
    QVERIFY(soDoDono(extraido));
}

void TstRestauracao::limpaSobrasSoDeProcessosMortos()
{
    QTemporaryDir d;
    const QString pasta = d.path();
    // Left by processes that were killed: with their lock file, and without one.
    sobraDeProcessoMorto(pasta, ".kelmo-copia-a1B2c3", true);
    sobraDeProcessoMorto(pasta, ".kelmo-restauracao-Q9w8E7", false);
    // In use: a backup running in another workstation that shares the folder.
    auto emUso = std::make_unique<PastaDeTrabalho>(pasta, PrefixoCopia);
    QVERIFY(emUso->ok());
    {
        QFile copia(emUso->filePath("kelmo-test.db"));
        QVERIFY(copia.open(QIODevice::WriteOnly));
    }
    // Not ours: other names, a file, a link to a folder elsewhere.
    QDir(pasta).mkdir(".kelmo-copia-nome-comprido");
    QDir(pasta).mkdir(".kelmo-outra-coisa");
    QDir(pasta).mkdir("kelmo-copia-visivel");
    {
        QFile f(QDir(pasta).filePath(".kelmo-copia-f1l2e3"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir fora;
    const QString alvo = sobraDeProcessoMorto(fora.path(), "dados", true);
    QVERIFY(QFile::link(alvo, QDir(pasta).filePath(".kelmo-copia-L1n2K3")));

    limpaSobrasCopia(pasta);
    const QString vivo = QFileInfo(emUso->path()).fileName();
    QStringList ficaram = temporarios(pasta);
    ficaram.sort();
    QStringList esperadas{".kelmo-copia-L1n2K3", ".kelmo-copia-f1l2e3", ".kelmo-copia-nome-comprido", vivo,
                          ".kelmo-outra-coisa"};
    esperadas.sort();
    QCOMPARE(ficaram, esperadas);
    QVERIFY(QFile::exists(emUso->filePath("kelmo-test.db")));
    QVERIFY(QFile::exists(QDir(alvo).filePath("kelmo-test.db")));
    QVERIFY(QDir(pasta).exists("kelmo-copia-visivel"));
    // Once its run is over, it goes by itself; a folder that is already gone is no fault.
    emUso.reset();
    QVERIFY(!QDir(pasta).exists(vivo));
    limpaSobrasCopia(pasta);
    limpaSobrasCopia(d.filePath("nao-existe"));
    limpaSobrasCopia(QString());
    QCOMPARE(temporarios(pasta).size(), 4);
}

void TstRestauracao::backupERestauracaoLimpamSobras_data()
{
    QTest::addColumn<bool>("restauracao");
    QTest::newRow("backup") << false;
    QTest::newRow("restore") << true;
}

void TstRestauracao::backupERestauracaoLimpamSobras()
{
    QFETCH(bool, restauracao);
    TestContext t;
    preenche(t.db(), 2);
    QTemporaryDir d;
    const QString zip = d.filePath("copia.zip");
    QVERIFY(gravaBackup(t.db(), zip).ok);
    // Beside the database (the temporary folder for PostgreSQL) and, for the
    // archive being written, beside the archive.
    const QString pasta = pastaDasCopias(t.db().isSQLite() ? t.db().name() : t.db().spec());
    QCOMPARE(pasta, t.db().isSQLite() ? QDir(t.dir()).absolutePath() : QDir::tempPath());
    sobraDeProcessoMorto(pasta, ".kelmo-copia-Zz0Yy1", true);
    sobraDeProcessoMorto(pasta, ".kelmo-restauracao-Zz0Yy2", true);
    sobraDeProcessoMorto(d.path(), ".kelmo-copia-Zz0Yy3", true);
    PastaDeTrabalho emUso(pasta, PrefixoRestauracao);
    QVERIFY(emUso.ok());
    if (restauracao) {
        auto outro = Database::open(t.dbSpec); // keeps the restore from going through
        QVERIFY(outro.ok());
        ResultadoRestauracao r = restauraBackup(t.ctx, zip);
        QCOMPARE(int(r.estado), int(EstadoRestauracao::EmUso));
        QCOMPARE(temporarios(d.path()).size(), 1); // the restore writes nothing there
    } else {
        ResultadoCopia r = gravaBackup(t.db(), zip);
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(temporarios(d.path()), QStringList{});
    }
    QCOMPARE(temporarios(pasta), QStringList{QFileInfo(emUso.path()).fileName()});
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
