#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "data/AberturaAdiantada.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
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
    void takesTheConnectionOpenedAhead();
    void connectionOpenedAheadForAnotherDatabaseIsClosed();
    void openingAheadIsTakenOnce_data();
    void openingAheadIsTakenOnce();
    void failureOnTheOpeningThreadIsTheStartsFailure();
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
    // With more than one record, the first in title order, not the first stored.
    QVERIFY(par.insert(Row{{"Titulo", "Abc"}, {"Juros", "1"}}).ok());
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.MsgTitulo, QString("Abc"));
    QCOMPARE(t.ctx.st.TaxaJuros, QString("1,00"));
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

// The program's start opens its database on another thread while it builds the
// login form; the start-up takes that connection and works on it as on its own.
void TstInicializacao::takesTheConnectionOpenedAhead()
{
    TestContext t(false);
    abreBancoAdiantado(t.ctx);
    QVERIFY(t.ctx.aberturaAdiantada);
    QCOMPARE(t.ctx.aberturaAdiantada->spec(), caminhoBanco(t.ctx));
    QVERIFY(InicializaSistema(t.ctx).ok());
    QVERIFY(!t.ctx.aberturaAdiantada);
    QVERIFY(t.ctx.db);
    QCOMPARE(t.ctx.db->handle().driver()->thread(), QThread::currentThread());
    {
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        QVERIFY(t.db().table("Parametros").insert(Row{{"Titulo", "Adiantada"}}).ok());
        QVERIFY(tx.commit().ok());
    }
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.MsgTitulo, QString("Adiantada"));
}

void TstInicializacao::connectionOpenedAheadForAnotherDatabaseIsClosed()
{
    TestContext t(false);
    const int antes = QSqlDatabase::connectionNames().size();
    const QString outra = onPostgres() ? caminhoBanco(t.ctx) + "&connect_timeout=3" : QDir(t.dir()).filePath("outra.db");
    t.ctx.aberturaAdiantada = std::make_unique<AberturaAdiantada>(outra);
    QVERIFY(InicializaSistema(t.ctx).ok());
    QVERIFY(!t.ctx.aberturaAdiantada);
    QCOMPARE(t.ctx.db->spec(), caminhoBanco(t.ctx));
    QCOMPARE(QSqlDatabase::connectionNames().size(), antes + 1);
}

// The opening ahead is a one-shot future: the first take hands over what the
// thread made or threw; a later take is an error, never an empty connection that
// looks sound; one never taken is closed, whatever its thread threw.
void TstInicializacao::openingAheadIsTakenOnce_data()
{
    QTest::addColumn<bool>("lanca"); // the opening's thread throws
    QTest::addColumn<int>("tomadas");
    QTest::newRow("opened, never taken") << false << 0;
    QTest::newRow("opened, taken") << false << 1;
    QTest::newRow("opened, taken twice") << false << 2;
    QTest::newRow("thrown, never taken") << true << 0;
    QTest::newRow("thrown, taken") << true << 1;
    QTest::newRow("thrown, taken twice") << true << 2;
}

void TstInicializacao::openingAheadIsTakenOnce()
{
    QFETCH(bool, lanca);
    QFETCH(int, tomadas);
    TestContext t(false);
    const int conexoes = QSqlDatabase::connectionNames().size();
    {
        AberturaAdiantada a(caminhoBanco(t.ctx), [lanca](const QString &spec) {
            if (lanca)
                throw std::runtime_error("o fio da abertura falhou");
            return AberturaAdiantada::abre(spec);
        });
        QVERIFY(a.tomavel());
        for (int i = 1; i <= tomadas; ++i) {
            if (i > 1) {
                QVERIFY(!a.tomavel());
                QVERIFY_THROWS_EXCEPTION(std::future_error, a.toma());
            } else if (lanca) {
                QVERIFY_THROWS_EXCEPTION(std::runtime_error, a.toma());
            } else {
                AberturaAdiantada::Aberta aberta = a.toma();
                QVERIFY(aberta.banco.ok());
                QVERIFY(aberta.esquema.ok());
                QVERIFY(aberta.banco.value);
                QVERIFY(aberta.banco.value->selectOne("SELECT 1 AS um").ok());
                QCOMPARE(aberta.banco.value->handle().driver()->thread(), QThread::currentThread());
            }
        }
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), conexoes);
}

// What the opening's thread throws ends the start with its text, as any failure to
// open does: the program goes on to show it.
void TstInicializacao::failureOnTheOpeningThreadIsTheStartsFailure()
{
    TestContext t(false);
    t.ctx.aberturaAdiantada = std::make_unique<AberturaAdiantada>(caminhoBanco(t.ctx), [](const QString &) -> AberturaAdiantada::Aberta {
        throw std::runtime_error("o fio da abertura falhou");
    });
    DbStatus st = InicializaSistema(t.ctx);
    QVERIFY(!st.ok());
    QCOMPARE(st.text(), QString("o fio da abertura falhou"));
    QVERIFY(!t.ctx.db);
    QVERIFY(!t.ctx.aberturaAdiantada);
    // The next start opens the database itself.
    QVERIFY(InicializaSistema(t.ctx).ok());
    QVERIFY(t.ctx.db);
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
    // A failed opening ahead is the start's failure, as the start's own opening is.
    const QStringList enderecos{"/nonexistent/dir/base.db", "postgresql://127.0.0.1:1/kelmo?connect_timeout=3"};
    for (bool adiantada : {false, true})
        for (const QString &endereco : enderecos) {
            TestContext t(false);
            t.writeFile("Servidor.ini", ("[DataBase]\nPathName=" + endereco + "\n").toUtf8());
            if (adiantada)
                abreBancoAdiantado(t.ctx);
            // A SQLite file that is not there is left to the start.
            QCOMPARE(bool(t.ctx.aberturaAdiantada), adiantada && endereco.startsWith("postgresql:"));
            DbStatus st = InicializaSistema(t.ctx);
            QVERIFY(!st.ok());
            QCOMPARE(st.code(), DbCode::FileNotFound);
            QVERIFY(!t.ctx.db);
            QVERIFY(!t.ctx.aberturaAdiantada);
        }
}

void TstInicializacao::startRefusesWhatItCannotTrust_data()
{
    QTest::addColumn<QString>("servidor"); // Servidor.ini; %1 = the program folder
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("adiantada"); // the program's start: the database opened ahead
    const QString ausente = QStringLiteral("Não foi possível encontrar o arquivo");
    for (bool adiantada : {false, true}) {
        const char *nome = adiantada ? "ahead" : "at the start";
        // Only a first start without Servidor.ini creates its file.
        QTest::addRow("%s: named file missing", nome)
            << "[DataBase]\nPathName=%1/sumiu.db\n" << int(DbCode::FileNotFound) << ausente << adiantada;
        QTest::addRow("%s: named file missing, relative", nome)
            << "[DataBase]\nPathName=sumiu.db\n" << int(DbCode::FileNotFound) << ausente << adiantada;
        QTest::addRow("%s: Servidor.ini without the key, default file missing", nome)
            << "[Outra]\nPathName=x.db\n" << int(DbCode::FileNotFound) << ausente << adiantada;
        QTest::addRow("%s: database of a newer version", nome)
            << QString() << int(DbCode::Other) << QStringLiteral("é de uma versão mais nova do sistema") << adiantada;
    }
}

void TstInicializacao::startRefusesWhatItCannotTrust()
{
    QFETCH(QString, servidor);
    QFETCH(int, codigo);
    QFETCH(QString, texto);
    QFETCH(bool, adiantada);
    TestContext t;
    if (servidor.isEmpty()) {
        const int versao = Catalogue::instance().schemaVersion() + 1;
        QVERIFY(t.db().exec("UPDATE VersaoEsquema SET Versao = ?", {versao}).ok());
    } else {
        t.writeFile("Servidor.ini", servidor.arg(t.dir()).toUtf8());
    }
    t.ctx.db.reset(); // the next start opens the database again
    if (adiantada)
        abreBancoAdiantado(t.ctx);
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
