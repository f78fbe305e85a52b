#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include <QDir>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

class TstInicializacao : public QObject {
    Q_OBJECT
private slots:
    void defaultsWithoutConfigIni();
    void readsConfigIniTrimmedAndWithoutCase();
    void titleFromParametros();
    void loggedInNameSurvivesLaterRuns();
    void reusesTheOneConnection();
    void missingServidorIniUsesDefaultFile();
    void unopenableDatabaseFails();
    void startRefusesWhatItCannotTrust_data();
    void startRefusesWhatItCannotTrust();
    void defaultLookups();
    void databaseFolderAndExtension();
};

void TstInicializacao::defaultsWithoutConfigIni()
{
    TestContext t;
    QCOMPARE(t.ctx.st.NomeEmpresa, QString("Palvo"));
    QCOMPARE(t.ctx.st.ArquivoFundo, QString("fundo.bmp"));
    QCOMPARE(t.ctx.st.ArquivoLogo3, QString("logo3.bmp"));
    QCOMPARE(t.ctx.st.DiretorioFotos, QString());
    QCOMPARE(t.ctx.st.NomeUsuario, QString());
    QCOMPARE(t.ctx.st.NivelUsuario, QString());
    QCOMPARE(t.ctx.st.MsgTitulo, QString("Vantro Durodezi"));
    QCOMPARE(t.ctx.st.TaxaJuros, QString("0"));
}

void TstInicializacao::readsConfigIniTrimmedAndWithoutCase()
{
    TestContext t(false);
    // Windows-1252 bytes, as the old files were written: "Diretórios" with 0xF3.
    t.writeFile("config.INI", QByteArray("[DIRET\xD3RIOS]\r\nfotos =   /srv/fotos   \r\n"
                                         "[empresa]\r\nNOME= Academia Forma \r\nFundo=\r\n"
                                         "[Login]\r\nNome=recepcao\r\n"));
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.DiretorioFotos, QString("/srv/fotos"));
    QCOMPARE(t.ctx.st.NomeEmpresa, QString("Academia Forma"));
    QCOMPARE(t.ctx.st.ArquivoFundo, QString()); // present but empty: not the default
    QCOMPARE(t.ctx.st.NomeUsuario, QString("recepcao"));
    // Values are cut to 79 characters.
    t.writeFile("config.INI", "[Empresa]\nNome=" + QByteArray(100, 'x') + "\n");
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.NomeEmpresa.size(), 79);
}

void TstInicializacao::titleFromParametros()
{
    TestContext t;
    Table par = t.db().table("Parametros");
    QVERIFY(par.insert(Row{{"Titulo", ""}, {"Juros", "2,5"}}).ok());
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.MsgTitulo, QString()); // an empty title stays empty...
    QCOMPARE(t.ctx.st.TaxaJuros, QString("2,50"));
    t.msgs->answer(Resp::Ok);
    QVERIFY(TrataErro(t.ctx, DbCode::DuplicateKey)); // ...until a database error sets the default
    QCOMPARE(t.msgs->shown.last().title, QString("Vantro Durodezi"));
    QVERIFY(par.update(par.first("Parametros1").value->regId(), Row{{"Titulo", "Academia"}}).ok());
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.MsgTitulo, QString("Academia"));
}

void TstInicializacao::loggedInNameSurvivesLaterRuns()
{
    TestContext t(false);
    t.writeFile("Config.ini", "[Login]\nNome=Preset\n");
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.NomeUsuario, QString("Preset"));
    t.ctx.st.NomeUsuario = "Ana";
    t.ctx.st.logado = true;
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.NomeUsuario, QString("Ana"));
}

void TstInicializacao::reusesTheOneConnection()
{
    TestContext t;
    Database *first = t.ctx.db.get();
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.db.get(), first);
}

void TstInicializacao::missingServidorIniUsesDefaultFile()
{
    if (onPostgres())
        QSKIP("the default database is a file");
    TestContext t(false);
    QFile::remove(QDir(t.dir()).filePath("Servidor.ini"));
    QVERIFY(InicializaSistema(t.ctx).ok());
    QVERIFY(QFile::exists(QDir(t.dir()).filePath("ArqXXX.mdb")));
    QCOMPARE(BuscaDiretorioBanco(t.ctx), QDir(t.dir()).absolutePath() + "/");
}

void TstInicializacao::unopenableDatabaseFails()
{
    TestContext t(false);
    t.writeFile("Servidor.ini", "[DataBase]\nPathName=/nonexistent/dir/base.db\n");
    DbStatus st = InicializaSistema(t.ctx);
    QVERIFY(!st.ok());
    QCOMPARE(st.code(), DbCode::FileNotFound);
    QVERIFY(!t.ctx.db);
}

void TstInicializacao::startRefusesWhatItCannotTrust_data()
{
    QTest::addColumn<QString>("servidor"); // Servidor.ini; %1 = the program folder
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("texto");
    const QString ausente = QStringLiteral("Não foi possível encontrar o arquivo");
    // Only a first start without Servidor.ini creates its file.
    QTest::newRow("named file missing") << "[DataBase]\nPathName=%1/sumiu.db\n" << DbCode::FileNotFound << ausente;
    QTest::newRow("named file missing, relative") << "[DataBase]\nPathName=sumiu.db\n" << DbCode::FileNotFound << ausente;
    QTest::newRow("Servidor.ini without the key, default file missing") << "[Outra]\nPathName=x.db\n"
                                                                        << DbCode::FileNotFound << ausente;
    QTest::newRow("database of a newer version") << QString() << DbCode::Other
                                                 << QStringLiteral("é de uma versão mais nova do sistema");
}

void TstInicializacao::startRefusesWhatItCannotTrust()
{
    QFETCH(QString, servidor);
    QFETCH(int, codigo);
    QFETCH(QString, texto);
    TestContext t;
    if (servidor.isEmpty()) {
        const int versao = Catalogue::instance().schemaVersion() + 1;
        QVERIFY(t.db().exec("UPDATE VersaoEsquema SET Versao = ?", {versao}).ok());
    } else {
        t.writeFile("Servidor.ini", servidor.arg(t.dir()).toUtf8());
    }
    t.ctx.db.reset(); // the next start opens the database again
    DbStatus st = InicializaSistema(t.ctx);
    QVERIFY(!st.ok());
    QCOMPARE(st.code(), codigo);
    QVERIFY2(st.text().contains(texto), qPrintable(st.text()));
    QVERIFY(!t.ctx.db);
    const QStringList criados = QDir(t.dir()).entryList({"sumiu.db*", "ArqXXX.mdb*", "x.db*"}, QDir::Files);
    QCOMPARE(criados, QStringList());
}

void TstInicializacao::defaultLookups()
{
    TestContext t;
    QCOMPARE(BuscaEmpresaPadrao(t.ctx), QString());
    QCOMPARE(BuscaHorarioPadrao(t.ctx), QString());
    QCOMPARE(BuscaNomeEmpresaPadrao(t.ctx), QString());
    QVERIFY(t.db().table("Parametros").insert(Row{{"EmpresaPadrao", "7"}, {"HorarioPadrao", "12"}}).ok());
    QCOMPARE(BuscaEmpresaPadrao(t.ctx), QString("007"));
    QCOMPARE(BuscaHorarioPadrao(t.ctx), QString("000012"));
    QCOMPARE(BuscaNomeEmpresaPadrao(t.ctx), QString()); // no such company
    QVERIFY(t.db().table("Empresa").insert(Row{{"Codigo", "007"}, {"Empresa", "Forma D'Água Ltda"}}).ok());
    QCOMPARE(BuscaNomeEmpresaPadrao(t.ctx), QString("Forma D'Água Ltda"));
}

void TstInicializacao::databaseFolderAndExtension()
{
    QCOMPARE(BuscaExtensao("foto.aluno.JPG"), QString(".JPG"));
    QCOMPARE(BuscaExtensao("semextensao"), QString());
    TestContext t;
    if (!onPostgres())
        QVERIFY(BuscaDiretorioBanco(t.ctx).endsWith('/'));
}

QTEST_GUILESS_MAIN(TstInicializacao)
#include "tst_inicializacao.moc"
