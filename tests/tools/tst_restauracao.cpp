#include "support/FormDriver.h"
#include "support/ColunaDeTexto.h"
#include "support/ObjetosEsquema.h"
#include "support/ServidorDeTeste.h"
#include "core/Inicializacao.h"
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
#include <QScopeGuard>
#include <QStandardPaths>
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
    // The function of falhaNoMeioNaoMudaNada's index, one of the program's objects.
    cat.addObject({"function", "nome_conferido"});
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
    void restauraVersaoAnterior_data();
    void restauraVersaoAnterior();
    void versaoAnteriorRecusaEsteBackup();
    void falhaNoMeioNaoMudaNada();
    void restauraSoOQueEhDoPrograma();
    void recusaQuandoAlheioDepende_data();
    void recusaQuandoAlheioDepende();
    void direitosPossiveis_data();
    void direitosPossiveis();
    void direitosAUsuarioQueFalta();
    void estacoesSaoSoClientes_data();
    void estacoesSaoSoClientes();
    void cadeiaLeTudoAoCorrer_data();
    void cadeiaLeTudoAoCorrer();
    void desfechoEhODoBanco_data();
    void desfechoEhODoBanco();
    void desfechoPelaMarcaDaRestauracao_data();
    void desfechoPelaMarcaDaRestauracao();
    void servidorDeUmaCopiaAnteriorNaoRestaurou();
    void naoPrendeOsOutrosEsquemas();
    void estacaoDeOutroUsuarioImpede_data();
    void estacaoDeOutroUsuarioImpede();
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

// ---------------------------------------------------------------- older versions

namespace {

void sql(Database &db, const QString &comando, const Params &p = {})
{
    auto r = db.exec(comando, p);
    QVERIFY2(r.ok(), qPrintable(comando + ": " + r.status.text()));
}

// What each schema version added to the one before it, as the statements that take
// it away again: a database taken back through them, from the newest, has the
// layout of the version before. Empty for a version this test does not know.
QStringList desfazVersao(int versao)
{
    const bool pg = onPostgres();
    switch (versao) {
    case 2: { // the overdue blocking's change mark: its triggers and tables
        QStringList s;
        if (pg) {
            s << "DROP FUNCTION move_inadimplencia() CASCADE";
        } else {
            for (const char *t : {"aluno", "mensalidade"})
                for (const char *a : {"insere", "apaga", "altera"})
                    s << QString("DROP TRIGGER inadimplencia_%1_%2").arg(t, a);
        }
        return s << "DROP TABLE AlteracaoInadimplencia" << "DROP TABLE UltimoBloqueio";
    }
    case 3: // search keys of cities and districts
        return {"DROP INDEX ix_cidade_cidadechave", "DROP INDEX ix_cidade_cidadeacento", "DROP INDEX ix_bairro_bairrochave",
                "ALTER TABLE Cidade DROP COLUMN ChaveMunicipio", "ALTER TABLE Cidade DROP COLUMN AcentoMunicipio",
                "ALTER TABLE Bairro DROP COLUMN ChaveCidade", "ALTER TABLE Bairro DROP COLUMN ChaveDescricao"};
    case 4: // search key of authorisers
        return {"DROP INDEX ix_autorizacao_autorizacaochave", "ALTER TABLE Autorizacao DROP COLUMN ChaveNome"};
    case 5: // search keys of the receipt names
        return {"DROP INDEX ix_aluno_alunochavenome", "DROP INDEX ix_fornecedores_fornecedorchavefantasia",
                "DROP INDEX ix_recibo_recibochavenome", "DROP INDEX ix_recibo_recibochavenome2",
                "ALTER TABLE Aluno DROP COLUMN ChaveNome", "ALTER TABLE Fornecedores DROP COLUMN ChaveFantasia",
                "ALTER TABLE Recibo DROP COLUMN ChaveNome", "ALTER TABLE Recibo DROP COLUMN ChaveNome2"};
    case 6: // the saved query CPC
        return {"DROP VIEW CPC"};
    case 7: // indexes of the bank statements
        return {"DROP INDEX ix_lanccontacorrente_lancamento3", "DROP INDEX ix_lanccontacorrente_lancamento4",
                "DROP INDEX ix_lanccontacorrente_lancamento11"};
    case 8: // the issued cheques' key
        return {"DROP INDEX ix_cheque_cheque1", "CREATE INDEX ix_cheque_cheque1 ON Cheque (Banco, Agencia, Conta, Cheque)"};
    case 9: { // one fold on both engines: no object added; PostgreSQL's fold as it was
        QStringList s{"UPDATE VersaoEsquema SET Versao = 8"};
        if (pg)
            s << "CREATE OR REPLACE FUNCTION ptbr_fold(text) RETURNS text AS $$ SELECT lower(translate($1, "
                 "'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ', "
                 "'AAAAAEEEEIIIIOOOOOUUUUCNaaaaaeeeeiiiiooooouuuucn')) $$ LANGUAGE sql IMMUTABLE";
        return s;
    }
    case 10: { // phones of nine digits (no width on either engine); PostgreSQL's fold in one function
        QStringList s{"UPDATE VersaoEsquema SET Versao = 9"};
        if (pg)
            s << "CREATE OR REPLACE FUNCTION ptbr_fold(text) RETURNS text AS $$ SELECT lower($1 COLLATE \"und-x-icu\") "
                 "$$ LANGUAGE sql IMMUTABLE PARALLEL SAFE"
              << "DROP FUNCTION ptbr_fold_completo(text)";
        return s;
    }
    default:
        return {};
    }
}

// Takes the database back to the layout of schema version `versao`, as a program
// of that version left it: what later versions added is dropped, this test's own
// table too (a table the older version lacked), and the version set back. A
// version-1 database also lacks the views later starts make and the fingerprint.
void voltaParaVersao(Database &db, int versao)
{
    for (int v = Catalogue::instance().schemaVersion(); v > versao; --v) {
        const QStringList passos = desfazVersao(v);
        if (passos.isEmpty())
            QFAIL(qPrintable(QString("the layout before version %1 is unknown to this test: add what it adds").arg(v)));
        for (const QString &p : passos)
            sql(db, p);
    }
    sql(db, "DROP TABLE RestauraTeste");
    if (versao == 1) {
        for (const ViewDef &v : Catalogue::instance().views())
            sql(db, "DROP VIEW IF EXISTS " + v.name);
        sql(db, "DROP TABLE AssinaturaEsquema");
    } else {
        sql(db, "UPDATE AssinaturaEsquema SET Assinatura = 'versão anterior'");
    }
    sql(db, "UPDATE VersaoEsquema SET Versao = ?", {Value(qint64(versao))});
}

QStringList objetos(Database &db) { return objetosDoEsquema(db); }

std::unique_ptr<Database> abre(const QString &spec)
{
    auto r = Database::open(spec);
    if (!r.ok())
        qFatal("open failed: %s", qPrintable(r.status.text()));
    return std::move(r.value);
}

// Objects the live schema has and an older backup does not, none of them the
// program's: a table with a view over it, and a trigger on the members with its
// function. On PostgreSQL a restore leaves the table, the view and the function as
// they are; the trigger is a part of the members' table and goes with it.
void objetosSoDoVivo(Database &db)
{
    sql(db, "CREATE TABLE SoNoVivo (Id INTEGER)");
    sql(db, "INSERT INTO SoNoVivo (Id) VALUES (7)");
    sql(db, "CREATE VIEW VisaoViva AS SELECT Id FROM SoNoVivo");
    if (db.isSQLite()) {
        sql(db, "CREATE TRIGGER gatilho_vivo AFTER INSERT ON Aluno BEGIN SELECT 1; END");
    } else {
        sql(db, "CREATE FUNCTION funcao_viva() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$");
        sql(db, "CREATE TRIGGER gatilho_vivo BEFORE INSERT ON Aluno FOR EACH ROW EXECUTE FUNCTION funcao_viva()");
    }
}

} // namespace

void TstRestauracao::restauraVersaoAnterior_data()
{
    QTest::addColumn<int>("versao");
    QTest::addColumn<bool>("vivoVazio"); // the live database was just started empty
    const int anterior = Catalogue::instance().schemaVersion() - 1;
    QTest::newRow("version 1 into a populated database") << 1 << false;
    QTest::newRow("version 1 into a database just started empty") << 1 << true;
    QTest::newRow("the version before the current into a populated database") << anterior << false;
    QTest::newRow("the version before the current into a database just started empty") << anterior << true;
}

// A backup an older version of the program made is put back whatever the live
// schema holds: the schema ends as the backup holds it, and the next start brings
// it up to date. Tables the older version lacked end empty.
void TstRestauracao::restauraVersaoAnterior()
{
    QFETCH(int, versao);
    QFETCH(bool, vivoVazio);
    QStringList alheios; // what is not the program's: untouched by a restore on PostgreSQL
    TestContext t;
    // The gym as the older version kept it, stored through the current layout first.
    Database &db = t.db();
    for (const auto &[codigo, nome] : {std::pair{"000001", "José Antônio"}, std::pair{"000002", "Ana Júlia"}})
        QVERIFY(db.table("Aluno").insert(Row{{"Codigo", codigo}, {"Nome", nome}, {"Situacao", "N"}, {"Bloqueio", ""}}).ok());
    QVERIFY(db.table("Cidade").insert(Row{{"municipio", "São Paulo"}, {"estado", "SP"}}).ok());
    QVERIFY(db.table("Autorizacao").insert(Row{{"codigo", "001"}, {"nome", "Mário Souza"}}).ok());
    QVERIFY(db.table("Fornecedores").insert(Row{{"codigo", "00001"}, {"fornecedor", "Sol Ltda"}, {"fantasia", "Óticas Sol"}}).ok());
    QVERIFY(db.table("ContaPagar").insert(Row{{"Controle", "00001"}, {"Fornecedor", "00001"}, {"Baixado", "S"},
                                              {"ValorPago", Money::fromUnits(150)}, {"DataPagamento", QDate(2024, 2, 1)}}).ok());
    const Row cheque{{"Banco", "001"}, {"Agencia", "1234"}, {"Conta", "5678"}, {"Cheque", "000100"}};
    QVERIFY(db.table("Cheque").insert(cheque).ok());
    voltaParaVersao(db, versao);
    if (QTest::currentTestFailed())
        return;
    const QStringList doBackup = objetos(db);
    QTemporaryDir d;
    const QString zip = d.filePath("antigo.zip");
    ResultadoCopia c = gravaBackup(db, zip);
    QVERIFY2(c.ok, qPrintable(c.erro));

    // The live database: brought up to date by a start, empty or with rows and
    // objects of its own.
    t.ctx.db.reset();
    if (vivoVazio) {
        if (onPostgres()) {
            dropSchema(QUrlQuery(QUrl(t.dbSpec)).queryItemValue("schema"));
        } else {
            for (const char *sufixo : {"", "-wal", "-shm"})
                QFile::remove(t.dbSpec + sufixo);
            abre(t.dbSpec); // a new, empty file
        }
    }
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.db().storedSchemaVersion(), Catalogue::instance().schemaVersion());
    if (!vivoVazio) {
        QVERIFY(t.db().table("Aluno").insert(Row{{"Codigo", "000003"}, {"Nome", "Vivo Só"}}).ok());
        preenche(t.db(), 3);
        objetosSoDoVivo(t.db());
        QVERIFY(objetos(t.db()) != doBackup);
        if (onPostgres()) {
            for (const QString &o : objetos(t.db()))
                if (o.contains("sonovivo") || o.contains("visaoviva") || o.contains("funcao_viva"))
                    alheios << o;
            QCOMPARE(alheios.size(), 5);
        }
    }

    // The restore: on PostgreSQL straight into the schema (the shared test server
    // always has other sessions, which the exclusive use refuses).
    if (onPostgres()) {
        QTemporaryDir trabalho;
        QString dump;
        ResultadoCopia confere = confereBackup(t.db(), zip, trabalho.path(), &dump);
        QVERIFY2(confere.ok, qPrintable(confere.erro));
        ResultadoCopia a = aplicaDump(t.db(), dump);
        QVERIFY2(a.ok, qPrintable(a.erro));
        t.ctx.db.reset(); // the program ends after a restore
    } else {
        ResultadoRestauracao r = restauraBackup(t.ctx, zip);
        QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));
        QVERIFY(!t.ctx.db);
    }
    QStringList esperados = doBackup + alheios;
    esperados.sort();
    QCOMPARE(objetos(*abre(t.dbSpec)), esperados);
    if (onPostgres() && !vivoVazio)
        QCOMPARE(coluna(*abre(t.dbSpec), "SELECT CAST(Id AS TEXT) AS v FROM VisaoViva"), QStringList{"7"});

    // The next start brings it up to date.
    QVERIFY(InicializaSistema(t.ctx).ok());
    Database &novo = t.db();
    QCOMPARE(novo.storedSchemaVersion(), Catalogue::instance().schemaVersion());
    QCOMPARE(novo.storedSchemaFingerprint(), novo.schemaFingerprint());
    QCOMPARE(coluna(novo, "SELECT Nome AS v FROM Aluno ORDER BY Codigo"), (QStringList{"José Antônio", "Ana Júlia"}));
    // The search keys the older version lacked are there, computed from the names.
    for (const auto &[tabela, chave, origem, tipo] :
         {std::tuple{"Aluno", "ChaveNome", "Nome", KeyKind::Folded}, std::tuple{"Cidade", "ChaveMunicipio", "municipio", KeyKind::Folded},
          std::tuple{"Cidade", "AcentoMunicipio", "municipio", KeyKind::Accented},
          std::tuple{"Autorizacao", "ChaveNome", "nome", KeyKind::Folded},
          std::tuple{"Fornecedores", "ChaveFantasia", "fantasia", KeyKind::Folded}}) {
        auto linhas = novo.select(QString("SELECT %1 AS k, %2 AS n FROM %3").arg(chave, origem, tabela), {},
                                  {{"k", ColType::Text}, {"n", ColType::Text}});
        QVERIFY2(linhas.ok() && !linhas.value.isEmpty(), tabela);
        for (const Row &l : linhas.value)
            QCOMPARE(l.text("k"), searchKey(tipo, l.text("n")));
    }
    // The views of the current version, over the restored rows.
    QCOMPARE(coluna(novo, "SELECT Nome AS v FROM NomesRecibo ORDER BY Nome"),
             (QStringList{"Ana Júlia", "José Antônio", "Óticas Sol"}));
    QCOMPARE(coluna(novo, "SELECT Fornecedor AS v FROM CPC"), QStringList{"00001"});
    // The cheque key is the current one.
    QCOMPARE(novo.table("Cheque").insert(cheque).status.code(), DbCode::DuplicateKey);
    // A table the older version lacked is there, empty, whatever the live one held.
    QCOMPARE(contagem(novo), 0);
    QCOMPARE(coluna(novo, "SELECT CAST(Marca AS TEXT) AS v FROM AlteracaoInadimplencia"),
             versao < 2 ? QStringList{"0"} : coluna(*abre(t.dbSpec), "SELECT CAST(Marca AS TEXT) AS v FROM AlteracaoInadimplencia"));
}

// A restore that fails midway (here: an index of the backup that cannot be built,
// made after the data) leaves the live schema and its rows as they were.
// A backup of this version put back by a program of schema version 9 (its catalogue
// knows no later version), which would cut the phones of nine digits: refused by
// name, the live database untouched; this version takes the same backup.
void TstRestauracao::versaoAnteriorRecusaEsteBackup()
{
    const int atual = Catalogue::instance().schemaVersion();
    TestContext t;
    preenche(t.db(), 3);
    QTemporaryDir d;
    const QString zip = d.filePath("atual.zip");
    ResultadoCopia c = gravaBackup(t.db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    preenche(t.db(), 2, 4);
    const QStringList antes = objetos(t.db());
    {
        const Catalogue::AsVersion anterior(9);
        ResultadoRestauracao r = restauraBackup(t.ctx, zip);
        QCOMPARE(int(r.estado), int(EstadoRestauracao::Recusado));
        QVERIFY2(r.erro.contains("O BackUp 'atual.zip' foi feito por uma versão mais nova do sistema."), qPrintable(r.erro));
    }
    QVERIFY(t.ctx.db);
    QCOMPARE(contagem(t.db()), 5);
    QCOMPARE(objetos(t.db()), antes);
    QCOMPARE(t.db().storedSchemaVersion(), atual);
    QCOMPARE(temporarios(d.path()), QStringList{});
    QTemporaryDir trabalho;
    QString extraido;
    ResultadoCopia aceito = confereBackup(t.db(), zip, trabalho.path(), &extraido);
    QVERIFY2(aceito.ok, qPrintable(aceito.erro));
}

void TstRestauracao::falhaNoMeioNaoMudaNada()
{
    if (!onPostgres())
        QSKIP("an SQLite restore swaps whole files: trocaNuncaDeixaSemBanco");
    TestContext t;
    preenche(t.db(), 3);
    sql(t.db(), "CREATE FUNCTION nome_conferido(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN "
                "IF current_setting('kelmo.teste', true) IS DISTINCT FROM 'sim' THEN "
                "RAISE EXCEPTION 'índice que não se refaz'; END IF; RETURN t; END $$");
    sql(t.db(), "SET kelmo.teste = 'sim'");
    sql(t.db(), "CREATE INDEX ix_conferido ON RestauraTeste (nome_conferido(Nome))");
    QTemporaryDir d;
    const QString zip = d.filePath("impossivel.zip");
    ResultadoCopia c = gravaBackup(t.db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    sql(t.db(), "DROP INDEX ix_conferido");
    sql(t.db(), "DROP FUNCTION nome_conferido(text)");
    sql(t.db(), "RESET kelmo.teste");
    // The live schema moves on.
    preenche(t.db(), 2, 10);
    objetosSoDoVivo(t.db());
    const QStringList vivo = objetos(t.db());

    QTemporaryDir trabalho;
    QString dump;
    ResultadoCopia confere = confereBackup(t.db(), zip, trabalho.path(), &dump);
    QVERIFY2(confere.ok, qPrintable(confere.erro));
    ResultadoCopia a = aplicaDump(t.db(), dump);
    QVERIFY(!a.ok);
    QVERIFY2(a.erro.contains("índice que não se refaz"), qPrintable(a.erro));
    auto depois = abre(t.dbSpec);
    QCOMPARE(objetos(*depois), vivo);
    QCOMPARE(contagem(*depois), 5);
    QCOMPARE(coluna(*depois, "SELECT CAST(Id AS TEXT) AS v FROM VisaoViva"), QStringList{"7"});
}


// ---------------------------------------------------------------- only the program's objects

namespace {

// A backup of the schema of `t`, checked and extracted into `trabalho`: the dump.
QString dumpDe(TestContext &t, const QTemporaryDir &trabalho, const QString &nome = "copia.zip")
{
    const QString zip = QDir(trabalho.path()).filePath(nome);
    ResultadoCopia c = gravaBackup(t.db(), zip);
    if (!c.ok)
        qFatal("backup failed: %s", qPrintable(c.erro));
    QString dump;
    ResultadoCopia confere = confereBackup(t.db(), zip, trabalho.path(), &dump);
    if (!confere.ok)
        qFatal("check failed: %s", qPrintable(confere.erro));
    return dump;
}

// A name of this run, for what the server shares between schemas (schemas, roles).
QString nomeDaRodada(const QString &prefixo)
{
    static int n = 0;
    return QString("%1_%2_%3").arg(prefixo).arg(QCoreApplication::applicationPid()).arg(++n);
}

} // namespace

// Another application's table in the program's schema, there when the backup was
// made and written since, and its function: the restore leaves both as they are and
// puts the program's tables back.
void TstRestauracao::restauraSoOQueEhDoPrograma()
{
    if (!onPostgres())
        QSKIP("an SQLite database file is the program's alone");
    TestContext t;
    preenche(t.db(), 3);
    sql(t.db(), "CREATE TABLE OutraApp (Id INTEGER PRIMARY KEY, Texto TEXT)");
    sql(t.db(), "INSERT INTO OutraApp VALUES (1, 'antes')");
    QTemporaryDir trabalho;
    const QString dump = dumpDe(t, trabalho);
    sql(t.db(), "INSERT INTO OutraApp VALUES (2, 'depois')");
    sql(t.db(), "CREATE FUNCTION outra_funcao() RETURNS int LANGUAGE sql AS 'SELECT 1'");
    preenche(t.db(), 2, 10);
    ResultadoCopia a = aplicaDump(t.db(), dump);
    QVERIFY2(a.ok, qPrintable(a.erro));
    QVERIFY(a.aviso.isEmpty());
    auto depois = abre(t.dbSpec);
    QCOMPARE(contagem(*depois), 3);
    QCOMPARE(coluna(*depois, "SELECT Texto AS v FROM OutraApp ORDER BY Id"), (QStringList{"antes", "depois"}));
    QCOMPARE(coluna(*depois, "SELECT CAST(outra_funcao() AS TEXT) AS v"), QStringList{"1"});
    // The tables' numbering goes on from the backup's.
    preenche(*depois, 1, 20);
    QCOMPARE(contagem(*depois), 4);
}

void TstRestauracao::recusaQuandoAlheioDepende_data()
{
    QTest::addColumn<QStringList>("cria");   // %1: another schema, made for the case
    QTest::addColumn<QString>("nome");       // as the message names it
    QTest::newRow("a view of another schema over the members")
        << QStringList{"CREATE VIEW %1.visao_alunos AS SELECT Nome FROM Aluno"} << "a visão \"%1.visao_alunos\"";
    QTest::newRow("a view of another application in the program's schema")
        << QStringList{"CREATE VIEW visao_alheia AS SELECT Codigo FROM RestauraTeste"} << "visao_alheia\"";
    QTest::newRow("a key of another application's table")
        << QStringList{"CREATE TABLE %1.fichas (Codigo VARCHAR(6) REFERENCES RestauraTeste (Codigo))"}
        << "a tabela \"%1.fichas\"";
    QTest::newRow("a function of another schema over the members' rows")
        << QStringList{"CREATE FUNCTION %1.nome_de(a Aluno) RETURNS text LANGUAGE sql AS 'SELECT a.Nome'"}
        << "a função \"%1.nome_de(";
}

// An object that is not the program's and depends on the program's objects refuses
// the restore before anything changes, by name.
void TstRestauracao::recusaQuandoAlheioDepende()
{
    if (!onPostgres())
        QSKIP("an SQLite database file is the program's alone");
    QFETCH(QStringList, cria);
    QFETCH(QString, nome);
    TestContext t;
    const QString outro = nomeDaRodada("alheio");
    const auto some = qScopeGuard([&] { dropSchema(outro); });
    sql(t.db(), "CREATE SCHEMA " + outro);
    preenche(t.db(), 3);
    QTemporaryDir trabalho;
    const QString dump = dumpDe(t, trabalho);
    preenche(t.db(), 2, 10);
    const auto comOutro = [&outro](const QString &texto) { return texto.contains("%1") ? texto.arg(outro) : texto; };
    for (const QString &c : cria)
        sql(t.db(), comOutro(c));
    const QStringList antes = objetos(t.db());
    ResultadoCopia a = aplicaDump(t.db(), dump);
    QVERIFY(!a.ok);
    QVERIFY2(a.erro.startsWith("A restauração foi recusada e nada foi alterado: "), qPrintable(a.erro));
    QVERIFY2(a.erro.contains(comOutro(nome)), qPrintable(a.erro));
    auto depois = abre(t.dbSpec);
    QCOMPARE(objetos(*depois), antes);
    QCOMPARE(contagem(*depois), 5);
}

void TstRestauracao::direitosPossiveis_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QStringList>("deixados");
    QTest::newRow("rights to roles there and to all")
        << "SET statement_timeout = 0;\nGRANT SELECT ON TABLE s.aluno TO leitor;\nREVOKE ALL ON TABLE s.aluno FROM PUBLIC;\n"
        << "GRANT SELECT ON TABLE s.aluno TO leitor;\nREVOKE ALL ON TABLE s.aluno FROM PUBLIC;\n" << QStringList{};
    QTest::newRow("a right to a role the server lacks")
        << "GRANT SELECT ON TABLE s.aluno TO sumido;\nGRANT ALL ON TABLE s.aluno TO leitor WITH GRANT OPTION;\n"
        << "GRANT ALL ON TABLE s.aluno TO leitor WITH GRANT OPTION;\n" << QStringList{"sumido"};
    QTest::newRow("quoted names")
        << "GRANT SELECT ON TABLE s.\"Aluno TO x\" TO \"Caixa \"\"Dois\"\"\";\nGRANT SELECT ON TABLE s.aluno TO \"Leitor\";\n"
        << "GRANT SELECT ON TABLE s.aluno TO \"Leitor\";\n" << QStringList{"Caixa \"Dois\""};
    QTest::newRow("rights given by a role the server lacks")
        << "SET SESSION AUTHORIZATION sumido;\nGRANT SELECT ON TABLE s.aluno TO leitor;\nRESET SESSION AUTHORIZATION;\n"
           "GRANT SELECT ON TABLE s.aluno TO sumido;\n"
        << "" << QStringList{"sumido"};
    QTest::newRow("rights given by a role that is there")
        << "SET SESSION AUTHORIZATION leitor;\nGRANT SELECT ON TABLE s.aluno TO \"Leitor\";\nRESET SESSION AUTHORIZATION;\n"
        << "SET SESSION AUTHORIZATION leitor;\nGRANT SELECT ON TABLE s.aluno TO \"Leitor\";\nRESET SESSION AUTHORIZATION;\n"
        << QStringList{};
}

void TstRestauracao::direitosPossiveis()
{
    QFETCH(QString, roteiro);
    QFETCH(QString, esperado);
    QFETCH(QStringList, deixados);
    QStringList deixadosDe;
    QCOMPARE(QString::fromUtf8(kelmo::direitosPossiveis(roteiro.toUtf8(), {"leitor", "Leitor"}, &deixadosDe)), esperado);
    QCOMPARE(deixadosDe, deixados);
}

// A backup that grants rights to a role the server lacks (a new server after a
// crash) is restored with the other rights, and the message says which were left out.
void TstRestauracao::direitosAUsuarioQueFalta()
{
    if (!onPostgres())
        QSKIP("SQLite has no rights");
    TestContext t;
    const QString sumido = nomeDaRodada("sumido"), leitor = nomeDaRodada("leitor");
    const auto limpa = qScopeGuard([&] {
        auto db = abre(t.dbSpec);
        for (const QString &r : {sumido, leitor}) {
            db->exec("DROP OWNED BY " + r);
            db->exec("DROP ROLE IF EXISTS " + r);
        }
    });
    sql(t.db(), "CREATE ROLE " + sumido);
    sql(t.db(), "CREATE ROLE " + leitor);
    sql(t.db(), "GRANT SELECT ON RestauraTeste TO " + sumido);
    sql(t.db(), "GRANT SELECT, INSERT ON RestauraTeste TO " + leitor);
    preenche(t.db(), 3);
    QTemporaryDir trabalho;
    const QString dump = dumpDe(t, trabalho);
    sql(t.db(), "DROP OWNED BY " + sumido);
    sql(t.db(), "DROP ROLE " + sumido);
    sql(t.db(), "REVOKE ALL ON RestauraTeste FROM " + leitor);
    preenche(t.db(), 2, 10);
    ResultadoCopia a = aplicaDump(t.db(), dump);
    QVERIFY2(a.ok, qPrintable(a.erro));
    QCOMPARE(a.aviso, QString("Os direitos dados a usuários que este servidor não tem foram deixados de fora: %1.").arg(sumido));
    auto depois = abre(t.dbSpec);
    QCOMPARE(contagem(*depois), 3);
    QCOMPARE(coluna(*depois, QString("SELECT CAST(has_table_privilege('%1', 'RestauraTeste', 'INSERT') AS TEXT) AS v")
                                 .arg(leitor)),
             QStringList{"true"});
}

void TstRestauracao::estacoesSaoSoClientes_data()
{
    QTest::addColumn<QString>("tipo"); // "": hidden from this login
    QTest::addColumn<bool>("esteBanco");
    QTest::addColumn<bool>("comUsuario"); // the session has a login
    QTest::addColumn<int>("contadas");
    QTest::newRow("another workstation") << "client backend" << true << true << 1;
    QTest::newRow("a workstation on another database") << "client backend" << false << true << 0;
    QTest::newRow("autovacuum") << "autovacuum worker" << true << false << 0;
    QTest::newRow("a background worker") << "background worker" << true << true << 0;
    QTest::newRow("replication") << "walsender" << true << true << 0;
    QTest::newRow("another login's workstation, its kind hidden") << "" << true << true << 1;
    QTest::newRow("another login's workstation on another database, its kind hidden") << "" << false << true << 0;
    QTest::newRow("a worker of the server, its kind hidden") << "" << true << false << 0;
}

// The in-use check counts other workstations, not the server's own workers: its
// rule over rows as pg_stat_activity shows them (the session itself never counts).
// The kind of another login's session is hidden from a login that may not read every
// session's statistics: such a session with a login counts.
void TstRestauracao::estacoesSaoSoClientes()
{
    if (!onPostgres())
        QSKIP("SQLite has no server");
    QFETCH(QString, tipo);
    QFETCH(bool, esteBanco);
    QFETCH(bool, comUsuario);
    QFETCH(int, contadas);
    TestContext t;
    sql(t.db(), "DROP TABLE IF EXISTS pg_temp.atividades");
    sql(t.db(), "CREATE TEMP TABLE atividades (datname name, pid integer, usesysid oid, backend_type text)");
    sql(t.db(), "INSERT INTO atividades VALUES (current_database(), pg_backend_pid(), 10, 'client backend')");
    sql(t.db(), "INSERT INTO atividades VALUES (?, pg_backend_pid() + 1, CAST(? AS oid), ?)",
        {Value(esteBanco ? ConexaoPg::de(t.dbSpec).banco : QString("outro")),
         comUsuario ? Value(qint64(16384)) : Value(), tipo.isEmpty() ? Value() : Value(tipo)});
    auto n = t.db().selectOne(consultaOutrasEstacoes("pg_temp.atividades"), {}, {{"n", ColType::Long}});
    QVERIFY(n.ok() && n.value);
    QCOMPARE(int(n.value->integer("n")), contadas);
    // On the server itself another connection of this program counts.
    auto outra = abre(t.dbSpec);
    auto vivas = t.db().selectOne(consultaOutrasEstacoes(), {}, {{"n", ColType::Long}});
    QVERIFY(vivas.ok() && vivas.value && vivas.value->integer("n") >= 1);
}

// ---------------------------------------------------------------- the restore's programs

void TstRestauracao::cadeiaLeTudoAoCorrer_data()
{
    QTest::addColumn<QString>("escritor");
    QTest::addColumn<QString>("leitor");
    QTest::addColumn<bool>("escritorOk");
    QTest::addColumn<QByteArray>("lido"); // what the reader got, "<fim>" standing for the end's bytes
    // 10 MB through the pipe, far past what waits in memory; 200 KB of warnings from
    // each program, far past what a pipe holds.
    const QString avisos = "head -c 200000 /dev/zero | tr '\\0' w >&2; ";
    QTest::newRow("warnings from both, a long script, then the end")
        << avisos + "head -c 10000000 /dev/zero | tr '\\0' s" << avisos + "wc -c" << true << QByteArray("10000005\n");
    QTest::newRow("a writer that fails gets no end")
        << avisos + "printf 'parte;'; exit 3" << avisos + "cat" << false << QByteArray("parte;");
    QTest::newRow("a reader that stops reading ends the writer")
        << avisos + "head -c 10000000 /dev/zero" << avisos + "head -c 10 >/dev/null; echo parou" << false
        << QByteArray("parou\n");
}

// pg_restore into psql: both programs' outputs are read as they come, so that
// neither blocks on a full pipe, and the end follows only a whole script.
void TstRestauracao::cadeiaLeTudoAoCorrer()
{
    QFETCH(QString, escritor);
    QFETCH(QString, leitor);
    QFETCH(bool, escritorOk);
    QFETCH(QByteArray, lido);
    const QString sh = QStandardPaths::findExecutable("sh");
    QVERIFY(QDir::setCurrent(temporaria_.path())); // a folder that is there: the shell says so otherwise
    const ResultadoCadeia r = encadeia({sh, {"-c", escritor}}, {sh, {"-c", leitor}}, "<fim>");
    QCOMPARE(r.escritor.ok(), escritorOk);
    QVERIFY(r.leitor.ok());
    QCOMPARE(r.leitor.saida, lido);
    QCOMPARE(r.escritor.erros.size(), 200000);
    QCOMPARE(r.leitor.erros.size(), 200000);
}

void TstRestauracao::desfechoEhODoBanco_data()
{
    QTest::addColumn<bool>("confirma"); // whether the run ends with the COMMIT
    QTest::newRow("psql killed at its commit: the data committed") << true;
    QTest::newRow("psql killed before its commit: nothing changed") << false;
}

// psql reported killed: the restore is what the database holds.
void TstRestauracao::desfechoEhODoBanco()
{
    if (!onPostgres())
        QSKIP("an SQLite restore swaps whole files");
    QFETCH(bool, confirma);
    TestContext t;
    preenche(t.db(), 3);
    QTemporaryDir trabalho;
    const QString dump = dumpDe(t, trabalho);
    preenche(t.db(), 2, 10);
    const Cadeia morto = [confirma](const Programa &e, const Programa &l, const QByteArray &fim) {
        ResultadoCadeia r = encadeia(e, l, confirma ? fim : QByteArray());
        r.leitor.normal = false; // as a signal would have ended it
        return r;
    };
    ResultadoCopia a = aplicaDump(t.db(), dump, morto);
    QCOMPARE(a.ok, confirma);
    if (!confirma)
        QVERIFY2(a.erro.contains("psql foi interrompido"), qPrintable(a.erro));
    QCOMPARE(contagem(*abre(t.dbSpec)), confirma ? 3 : 5);
}

void TstRestauracao::desfechoPelaMarcaDaRestauracao_data()
{
    QTest::addColumn<bool>("confirma"); // whether the run ends with the COMMIT
    QTest::addColumn<bool>("dumpComMarcas"); // the dump has the marks table (one of an older version has not)
    QTest::newRow("committed, dump with marks") << true << true;
    QTest::newRow("committed, dump of a version without marks") << true << false;
    QTest::newRow("not committed, dump of a version without marks") << false << false;
}

// psql reported killed: the outcome is read from the mark the restore's transaction
// stores. A dump of a version without the marks table gets the table as the program
// makes it, in the same transaction; the mark itself is gone once read, and nothing
// else of the restore's is left in the table.
void TstRestauracao::desfechoPelaMarcaDaRestauracao()
{
    if (!onPostgres())
        QSKIP("an SQLite restore swaps whole files");
    QFETCH(bool, confirma);
    QFETCH(bool, dumpComMarcas);
    TestContext t;
    preenche(t.db(), 3);
    if (!dumpComMarcas)
        sql(t.db(), "DROP TABLE GravacaoMarca");
    QTemporaryDir trabalho;
    const QString dump = dumpDe(t, trabalho);
    if (!dumpComMarcas) {
        // The live schema is the program's again: its schema work makes the table anew.
        sql(t.db(), "UPDATE AssinaturaEsquema SET Assinatura = ''");
        QVERIFY(t.db().migrate().ok());
        QCOMPARE(coluna(t.db(), "SELECT CAST(to_regclass('gravacaomarca') IS NOT NULL AS text) AS v"),
                 QStringList{"true"});
    }
    preenche(t.db(), 2, 10);
    const Cadeia morto = [confirma](const Programa &e, const Programa &l, const QByteArray &fim) {
        ResultadoCadeia r = encadeia(e, l, confirma ? fim : QByteArray());
        r.leitor.normal = false; // as a signal would have ended it
        return r;
    };
    ResultadoCopia a = aplicaDump(t.db(), dump, morto);
    QCOMPARE(a.ok, confirma);
    if (!confirma)
        QVERIFY2(a.erro.contains("psql foi interrompido"), qPrintable(a.erro));
    auto depois = abre(t.dbSpec);
    QCOMPARE(contagem(*depois), confirma ? 3 : 5);
    QCOMPARE(coluna(*depois, "SELECT Marca AS v FROM GravacaoMarca WHERE Marca = 'restauracao'"), QStringList());
    // The table is the program's: a save stores its mark in it, and its columns are
    // those the program makes.
    preenche(*depois, 1, 20);
    QCOMPARE(contagem(*depois), confirma ? 4 : 6);
    QCOMPARE(coluna(*depois, "SELECT string_agg(column_name::text || ' ' || data_type::text || ' ' || "
                             "coalesce(collation_name::text, ''), ', ' ORDER BY column_name) AS v "
                             "FROM information_schema.columns WHERE table_schema = current_schema() "
                             "AND table_name = 'gravacaomarca'"),
             QStringList{"estacao text ptbr, marca text ptbr, quando timestamp without time zone , regid bigint "});
}

// The server brought back from a copy of its files made before the restore (a standby
// taken over, a server put back), right after the restore's transaction ended with
// psql reported killed: the restore is not on it, and it is said not done. The old
// question about the restore's transaction id got "in the future" from that server
// (its ids had not got that far), and the restore was said not known.
void TstRestauracao::servidorDeUmaCopiaAnteriorNaoRestaurou()
{
    if (!onPostgres())
        QSKIP("an SQLite restore swaps whole files");
    // A folder that is there (an earlier context's program folder is gone): psql says so otherwise.
    QVERIFY(QDir::setCurrent(temporaria_.path()));
    ServidorDeTeste s(false); // its stops are clean: what is on disk is what was committed
    if (!s.pronto())
        QSKIP(qPrintable("no server of the test's own: " + s.motivo()));
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));
    auto db = abre(s.endereco());
    QVERIFY(db->migrate().ok());
    preenche(*db, 3);
    QTemporaryDir trabalho;
    const QString zip = QDir(trabalho.path()).filePath("copia.zip");
    const ResultadoCopia c = gravaBackup(*db, zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QString dump;
    const ResultadoCopia confere = confereBackup(*db, zip, trabalho.path(), &dump);
    QVERIFY2(confere.ok, qPrintable(confere.erro));
    preenche(*db, 2, 10);
    QVERIFY2(s.para(), qPrintable(s.motivo()));
    QVERIFY2(s.copia(), qPrintable(s.motivo()));
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));
    int restaurados = -1;
    const Cadeia voltaACopia = [&](const Programa &e, const Programa &l, const QByteArray &fim) {
        ResultadoCadeia r = encadeia(e, l, fim);
        r.leitor.normal = false; // as a signal would have ended it, after its COMMIT
        if (auto visto = Database::open(s.endereco()); visto.ok())
            restaurados = contagem(*visto.value);
        if (!s.para() || !s.voltaACopia() || !s.inicia())
            qWarning("the copy was not put back: %s", qPrintable(s.motivo()));
        return r;
    };
    const ResultadoCopia a = aplicaDump(*db, dump, voltaACopia);
    QCOMPARE(restaurados, 3); // the restore had committed on the server the copy replaced
    QVERIFY(!a.ok);
    QVERIFY2(a.erro.contains("psql foi interrompido"), qPrintable(a.erro));
    auto depois = abre(s.endereco());
    QCOMPARE(contagem(*depois), 5);
    // The connection goes on.
    preenche(*db, 1, 20);
    QCOMPARE(contagem(*depois), 6);
}

// A restore takes no lock on the database's catalogue of collations: a start in
// another schema of the database, which makes its own collation there, would wait
// for it until the restore ends. The schema's collation stays the one it had, and
// the restored rows compare with it.
void TstRestauracao::naoPrendeOsOutrosEsquemas()
{
    if (!onPostgres())
        QSKIP("schemas and collations are PostgreSQL's");
    TestContext t;
    preenche(t.db(), 3);
    QTemporaryDir trabalho;
    const QString dump = dumpDe(t, trabalho);
    preenche(t.db(), 2, 10);
    const auto ordenacao = [&t] {
        return coluna(*abre(t.dbSpec), "SELECT CAST(oid AS TEXT) AS v FROM pg_collation WHERE collname = 'ptbr' "
                                       "AND collnamespace = CAST(current_schema() AS regnamespace)");
    };
    const QStringList antes = ordenacao();
    QCOMPARE(antes.size(), 1);
    // Before its commit, what the restore's transaction holds on that catalogue
    // beyond a read.
    QByteArray saida;
    const Cadeia olha = [&saida](const Programa &e, const Programa &l, const QByteArray &fim) {
        const ResultadoCadeia r = encadeia(e, l,
            "SELECT 'travas:' || coalesce(string_agg(mode, ',' ORDER BY mode), '') || ':' AS travas "
            "FROM pg_catalog.pg_locks WHERE pid = pg_catalog.pg_backend_pid() AND locktype = 'relation' "
            "AND relation = 'pg_catalog.pg_collation'::pg_catalog.regclass AND mode <> 'AccessShareLock';\n" + fim);
        saida = r.leitor.saida;
        return r;
    };
    const ResultadoCopia a = aplicaDump(t.db(), dump, olha);
    QVERIFY2(a.ok, qPrintable(a.erro));
    const qsizetype marca = saida.indexOf(" travas:");
    QVERIFY2(marca >= 0, saida.right(2000).constData());
    QCOMPARE(saida.mid(marca + 1, saida.indexOf('\n', marca) - marca - 1), QByteArray("travas::"));
    auto depois = abre(t.dbSpec);
    QCOMPARE(contagem(*depois), 3);
    QCOMPARE(ordenacao(), antes);
    QCOMPARE(coluna(*depois, "SELECT Codigo AS v FROM RestauraTeste WHERE Nome = 'ALUNO 2 COM UM NOME COMPRIDO'"),
             QStringList{"000002"});
}

void TstRestauracao::estacaoDeOutroUsuarioImpede_data()
{
    QTest::addColumn<QString>("direitos"); // the role the owner grants the program's tables to
    QTest::addColumn<QString>("usuario");  // the other session's login
    QTest::addColumn<QString>("esquema");  // the schema it opens
    QTest::newRow("a login granted the rights") << "caixa" << "caixa" << "academia";
    QTest::newRow("a member of the clerks' group") << "balcao" << "caixa" << "academia";
    QTest::newRow("another login, on another schema of the database") << "balcao" << "caixa" << "outro";
    QTest::newRow("the owner's own login") << "" << "dono" << "academia";
}

// A restore by the owner's login, not a superuser, while a session of another login
// works on the database (a workstation of the clerks, their group's or their own
// rights, or anything else connected there): refused before anything changes,
// although the server hides that session's kind from the owner. Once it has closed
// the restore goes through, and a workstation that starts while it runs is refused
// at its opening, in Portuguese; after it, the workstation opens and reads what was
// restored.
void TstRestauracao::estacaoDeOutroUsuarioImpede()
{
    if (!onPostgres())
        QSKIP("logins and sessions are PostgreSQL's");
    QFETCH(QString, direitos);
    QFETCH(QString, usuario);
    QFETCH(QString, esquema);
    QVERIFY(QDir::setCurrent(temporaria_.path()));
    ServidorDeTeste s(false);
    if (!s.pronto())
        QSKIP(qPrintable("no server of the test's own: " + s.motivo()));
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));
    {
        auto admin = abre(s.endereco()); // the superuser, on another database
        sql(*admin, "CREATE ROLE dono LOGIN");
        sql(*admin, "CREATE ROLE caixa LOGIN");
        sql(*admin, "CREATE ROLE balcao NOLOGIN");
        sql(*admin, "GRANT balcao TO caixa");
        sql(*admin, "CREATE DATABASE academia");
        sql(*admin, "GRANT CREATE ON DATABASE academia TO dono");
    }
    const auto endereco = [&s](const QString &login, const QString &schema) {
        return QString("postgresql://127.0.0.1:%1/academia?user=%2&schema=%3&connect_timeout=5")
            .arg(s.porta())
            .arg(login, schema);
    };
    TestContext t;
    t.ctx.db = abre(endereco("dono", "academia"));
    QVERIFY(t.db().migrate().ok());
    if (!direitos.isEmpty()) {
        sql(t.db(), "GRANT USAGE ON SCHEMA academia TO " + direitos);
        sql(t.db(), "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA academia TO " + direitos);
        sql(t.db(), "GRANT USAGE ON ALL SEQUENCES IN SCHEMA academia TO " + direitos);
    }
    preenche(t.db(), 3);
    QTemporaryDir trabalho;
    const QString zip = QDir(trabalho.path()).filePath("copia.zip");
    const ResultadoCopia c = gravaBackup(t.db(), zip);
    QVERIFY2(c.ok, qPrintable(c.erro));
    preenche(t.db(), 2, 10);

    auto outra = abre(endereco(usuario, esquema));
    if (esquema == u"academia")
        QCOMPARE(contagem(*outra), 5);
    ResultadoRestauracao r = restauraBackup(t.ctx, zip);
    QCOMPARE(int(r.estado), int(EstadoRestauracao::EmUso));
    QCOMPARE(contagem(t.db()), 5);
    outra.reset();

    // Closed: the restore goes through; a workstation that starts meanwhile is refused.
    QString aoRestaurar;
    const Cadeia comEstacaoNova = [&](const Programa &e, const Programa &l, const QByteArray &fim) {
        auto nova = Database::open(endereco(usuario, "academia"));
        aoRestaurar = nova.ok() ? QString("aberta") : nova.status.text();
        return encadeia(e, l, fim);
    };
    r = restauraBackup(t.ctx, zip, comEstacaoNova);
    QVERIFY2(r.estado == EstadoRestauracao::Restaurado, qPrintable(r.erro));
    QCOMPARE(aoRestaurar, QString("Outra estação está restaurando um BackUp do banco de dados. Tente novamente quando "
                                  "a restauração terminar."));
    QCOMPARE(contagem(t.db()), 3);
    auto depois = Database::open(endereco(usuario, "academia"));
    QVERIFY2(depois.ok(), qPrintable(depois.status.text()));
    QCOMPARE(contagem(*depois.value), 3);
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
