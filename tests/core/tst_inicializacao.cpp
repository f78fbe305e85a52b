/*
 * Checks the program's start-up, InicializaSistema, against real databases: a SQLite file, or a
 * PostgreSQL server when onPostgres() says so. A test prepares a temporary program folder through
 * TestContext, writes Config.ini or Servidor.ini or changes records, runs the start, then reads
 * the outcome from t.ctx.st, t.ctx.db and the messages recorded in t.msgs. Another group hands the
 * start a connection opened earlier on a second thread, through t.ctx.aberturaAdiantada, and
 * checks that it is used, refused or closed. The ini files must be in place before the start runs,
 * and t.ctx.db must be emptied before a start that has to open the database again.
 */
#include "support/TestContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "data/AberturaAdiantada.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

// Qt Test runs the private slots as test functions, in the order declared. A slot whose name ends
// in _data is not a test itself: it fills the table of rows that the slot of the same name is then
// run over, once per row. The tests share no members, since each builds its own TestContext.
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
    void databaseAddressReadWhole_data();
    void databaseAddressReadWhole();
    void settingsKeptWithinTheirLimit_data();
    void settingsKeptWithinTheirLimit();
    void defaultLookups();
    void databaseFolderAndExtension();
};

// There is no call to InicializaSistema here: a TestContext built with its default argument has
// already filled t.ctx.st. Tests that need to write files before the first start pass false and
// call it themselves.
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
    // The file name, section and key differ in letter case from the forms used elsewhere, and the
    // values carry blanks on both sides, so this start passes only if matching ignores case and
    // trimming works.
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.DiretorioFotos, QString("/srv/fotos"));
    QCOMPARE(t.ctx.st.NomeEmpresa, QString("Academia Forma"));
    QCOMPARE(t.ctx.st.ArquivoFundo, QString()); // present but empty: not the default
    QCOMPARE(t.ctx.st.NomeUsuario, QString("recepcao"));
    // Values are read whole.
    t.writeFile("config.INI", "[Empresa]\nNome=" + QByteArray(100, 'x') + "\n");
    // The same context is started a second time with a rewritten file, so the settings have to be
    // read again on every start, not only on the first.
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.NomeEmpresa, QString(100, 'x'));
}

void TstInicializacao::titleFromParametros()
{
    TestContext t;
    Table par = t.db().table("Parametros");
    // An empty Titulo is a stored value, unlike a missing record, which gives the default title
    // seen in defaultsWithoutConfigIni. Juros is normalised to two decimals when read: "2,5"
    // becomes "2,50".
    QVERIFY(par.insert(Row{{"Titulo", ""}, {"Juros", "2,5"}}).ok());
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.MsgTitulo, QString()); // an empty title stays empty...
    QCOMPARE(t.ctx.st.TaxaJuros, QString("2,50"));
    // The reply has to be queued before TrataErro runs, because the message is shown and answered
    // inside that call.
    t.msgs->answer(Resp::Ok);
    QVERIFY(TrataErro(t.ctx, DbCode::DuplicateKey)); // ...until a database error sets the default
    QCOMPARE(t.msgs->shown.last().title, QString("Vantro Durodezi"));
    // The table holds a single record at this point, so first() returns the one inserted above,
    // and its regId() names the record to update.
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
    // Imitates a login after the first start. Config.ini still says Preset, so a start that copied
    // the preset again would replace the name of the logged-in user.
    t.ctx.st.NomeUsuario = "Ana";
    t.ctx.st.logado = true;
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.NomeUsuario, QString("Ana"));
}

void TstInicializacao::reusesTheOneConnection()
{
    TestContext t;
    // The pointer is only compared, never used to reach the database; t.ctx.db keeps ownership. An
    // equal address means the second start kept the Database object.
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
    // The start compares this address with the one it works out itself;
    // connectionOpenedAheadForAnotherDatabaseIsClosed covers the case where they differ.
    QCOMPARE(t.ctx.aberturaAdiantada->spec(), caminhoBanco(t.ctx));
    QVERIFY(InicializaSistema(t.ctx).ok());
    // Taking the connection also empties the slot, so a later start finds t.ctx.db set and nothing
    // left over to take.
    QVERIFY(!t.ctx.aberturaAdiantada);
    QVERIFY(t.ctx.db);
    // A Qt SQL driver is a QObject and belongs to one thread. The connection was made on the
    // opening thread, so it has to belong to this one before it can be used here.
    QCOMPARE(t.ctx.db->handle().driver()->thread(), QThread::currentThread());
    {
        // A write inside a transaction shows that the connection handed over does real work, not
        // just that it exists. The inner block ends the Transaction object before the next start
        // reads the record back.
        Transaction tx(t.db());
        QVERIFY(tx.ok());
        QVERIFY(t.db().table("Parametros").insert(Row{{"Titulo", "Adiantada"}}).ok());
        QVERIFY(tx.commit().ok());
    }
    QVERIFY(InicializaSistema(t.ctx).ok());
    QCOMPARE(t.ctx.st.MsgTitulo, QString("Adiantada"));
}

// An opening made for a different address must not be used: the start drops it and opens its own
// database.
void TstInicializacao::connectionOpenedAheadForAnotherDatabaseIsClosed()
{
    TestContext t(false);
    const int antes = QSqlDatabase::connectionNames().size();
    // On PostgreSQL an extra parameter is enough to make the address text differ while it still
    // leads to a reachable server; on SQLite a second file in the test folder does it.
    const QString outra = onPostgres() ? caminhoBanco(t.ctx) + "&connect_timeout=3" : QDir(t.dir()).filePath("outra.db");
    t.ctx.aberturaAdiantada = std::make_unique<AberturaAdiantada>(outra);
    QVERIFY(InicializaSistema(t.ctx).ok());
    QVERIFY(!t.ctx.aberturaAdiantada);
    QCOMPARE(t.ctx.db->spec(), caminhoBanco(t.ctx));
    // Exactly one connection more than before: the start's own. A count of antes + 2 would mean
    // that the unused opening was left registered with Qt.
    QCOMPARE(QSqlDatabase::connectionNames().size(), antes + 1);
}

// The opening ahead is a one-shot future: the first take hands over what the
// thread made or threw; a later take is an error, never an empty connection that
// looks sound; one never taken is closed, whatever its thread threw.
void TstInicializacao::openingAheadIsTakenOnce_data()
{
    QTest::addColumn<bool>("lanca"); // the opening's thread throws
    QTest::addColumn<int>("tomadas");
    // The rows cover both outcomes of the thread with zero, one and two takes, six cases in all.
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
        // The second argument replaces the work done on the opening thread. When it does not throw
        // it passes on to AberturaAdiantada::abre, so those rows open a real connection.
        AberturaAdiantada a(caminhoBanco(t.ctx), [lanca](const QString &spec) {
            if (lanca)
                throw std::runtime_error("o fio da abertura falhou");
            return AberturaAdiantada::abre(spec);
        });
        // True for the throwing rows as well: an exception waiting to be collected still counts as
        // something to take.
        QVERIFY(a.tomavel());
        for (int i = 1; i <= tomadas; ++i) {
            // The repeated take is tested before lanca because its result does not depend on what
            // the thread did. With lanca true and tomadas 2, the first pass expects the thread's
            // runtime_error and the second a future_error.
            if (i > 1) {
                QVERIFY(!a.tomavel());
                QVERIFY_THROWS_EXCEPTION(std::future_error, a.toma());
            } else if (lanca) {
                QVERIFY_THROWS_EXCEPTION(std::runtime_error, a.toma());
            } else {
                // The result owns the connection and lives only to the end of this branch, so the
                // connection is gone before the count after the outer block.
                AberturaAdiantada::Aberta aberta = a.toma();
                QVERIFY(aberta.banco.ok());
                QVERIFY(aberta.esquema.ok());
                QVERIFY(aberta.banco.value);
                QVERIFY(aberta.banco.value->selectOne("SELECT 1 AS um").ok());
                QCOMPARE(aberta.banco.value->handle().driver()->thread(), QThread::currentThread());
            }
        }
    }
    // Both the opening and anything taken from it are destroyed by now, so the number of
    // connections must be back where it began, including in the rows where nothing was taken.
    QCOMPARE(QSqlDatabase::connectionNames().size(), conexoes);
}

// What the opening's thread throws ends the start with its text, as any failure to
// open does: the program goes on to show it.
void TstInicializacao::failureOnTheOpeningThreadIsTheStartsFailure()
{
    TestContext t(false);
    // The return type has to be written out: the body only throws, so the compiler would otherwise
    // deduce void, which does not fit a function that must yield an Aberta.
    t.ctx.aberturaAdiantada = std::make_unique<AberturaAdiantada>(caminhoBanco(t.ctx), [](const QString &) -> AberturaAdiantada::Aberta {
        throw std::runtime_error("o fio da abertura falhou");
    });
    DbStatus st = InicializaSistema(t.ctx);
    QVERIFY(!st.ok());
    QCOMPARE(st.text(), QString("o fio da abertura falhou"));
    QVERIFY(!t.ctx.db);
    // The failed opening is used up along with the failure. If it stayed in the slot, the next
    // start would meet it again instead of opening the database.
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
    // Without Servidor.ini the start falls back to ArqXXX.mdb in the program folder and, this
    // being a first start, creates it. The folder is returned with a closing slash.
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
            // Of the four combinations only the PostgreSQL address with adiantada set reaches this
            // call with an opening in progress; in the other three the start meets the failure
            // itself.
            DbStatus st = InicializaSistema(t.ctx);
            QVERIFY(!st.ok());
            QCOMPARE(st.code(), DbCode::FileNotFound);
            QVERIFY(!t.ctx.db);
            QVERIFY(!t.ctx.aberturaAdiantada);
        }
}

// Four situations, each run with and without an opening ahead, since the refusal must be the same
// on both paths. An empty servidor marks the row where the files stay as they are and the
// database's version is raised instead.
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
        // One above the version this program's catalogue knows is the smallest value that counts
        // as newer.
        const int versao = Catalogue::instance().schemaVersion() + 1;
        QVERIFY(t.db().exec("UPDATE VersaoEsquema SET Versao = ?", {versao}).ok());
    } else {
        // arg() puts the test folder in place of %1; rows that have no %1 come through unchanged.
        t.writeFile("Servidor.ini", servidor.arg(t.dir()).toUtf8());
    }
    // This must follow the UPDATE above, which needs the connection. Without it the start would
    // keep the open database, as reusesTheOneConnection shows, and never look at the changed
    // address or version.
    t.ctx.db.reset(); // the next start opens the database again
    if (adiantada)
        abreBancoAdiantado(t.ctx);
    DbStatus st = InicializaSistema(t.ctx);
    QVERIFY(!st.ok());
    QCOMPARE(st.code(), codigo);
    QVERIFY2(st.text().contains(texto), qPrintable(st.text()));
    QVERIFY(!t.ctx.db);
    // The trailing * also catches the side files SQLite puts next to a database, such as a
    // journal. A refused start must leave none of them behind.
    const QStringList criados = QDir(t.dir()).entryList({"sumiu.db*", "ArqXXX.mdb*", "x.db*"}, QDir::Files);
    QCOMPARE(criados, QStringList());
}

// A PathName of 79, 80 and 200 characters is read whole: the start opens the file it
// names, or the schema the address ends with. A PostgreSQL name longer than the server
// keeps (it would cut it and open another schema) is refused by name, before any
// connection is opened, ahead or not.
void TstInicializacao::databaseAddressReadWhole_data()
{
    QTest::addColumn<QString>("valor");    // the PathName
    QTest::addColumn<QString>("esquema");  // the schema opened; "" when refused
    QTest::addColumn<bool>("adiantada");
    if (!onPostgres()) {
        for (int n : {79, 80, 200}) {
            // The text before the cut has 15 + 12 × 19 = 243 characters, enough for the longest
            // case. Cutting at n - 3 and adding ".db" gives exactly n: 197 + 3 = 200.
            const QString caminho = ("dados/academia/" + QString("copia-de-seguranca-").repeated(12)).left(n - 3) + ".db";
            QTest::addRow("path of %d", n) << caminho << QString() << false;
            QTest::addRow("path of %d, opened ahead", n) << caminho << QString() << true;
        }
        return;
    }
    const QString base = qEnvironmentVariable("KELMO_TEST_PG");
    const QString sep = base.contains(u'?') ? "&" : "?";
    // The process number keeps test programs running at the same time apart on one server, and
    // lets the test body recognise the schemas made by its own run.
    const QString prefixo = QString("endereco_%1_").arg(QCoreApplication::applicationPid());
    // Pads the prefix with x to the length asked for, so tamanho must not be smaller than the
    // prefix.
    const auto esquema = [&prefixo](int tamanho) { return prefixo + QString(tamanho - prefixo.size(), 'x'); };
    for (int n : {79, 80}) {
        const QString inicio = base + sep + "schema=";
        // The schema name takes whatever the base address leaves free. If inicio has 45
        // characters, n = 79 leaves 34 for the name; a base too long to leave room for the prefix
        // stops here.
        QVERIFY(n - inicio.size() > prefixo.size());
        QTest::addRow("address of %d", n) << inicio + esquema(n - inicio.size()) << esquema(n - inicio.size()) << false;
    }
    // The schema comes after a long setting that the connection does not use.
    const QString antes = base + sep + "application_name=", depois = "&schema=" + esquema(30);
    QTest::addRow("address of 200, schema at its end")
        << antes + QString(200 - antes.size() - depois.size(), 'k') + depois << esquema(30) << false;
    const QString inicio = base + sep + "schema=";
    for (bool adiantada : {false, true})
        QTest::addRow("address of 200, schema name past the limit%s", adiantada ? ", opened ahead" : "")
            << inicio + esquema(200 - inicio.size()) << QString() << adiantada;
}

// Runs one start per row with the long PathName in Servidor.ini. An empty esquema means a refusal
// on PostgreSQL, but on SQLite it is simply unused and the start must succeed.
void TstInicializacao::databaseAddressReadWhole()
{
    QFETCH(QString, valor);
    QFETCH(QString, esquema);
    QFETCH(bool, adiantada);
    QVERIFY(valor.size() == 79 || valor.size() == 80 || valor.size() == 200);
    TestContext t;
    t.ctx.db.reset(); // the next start opens the database again
    const QString prefixo = QString("endereco_%1_").arg(QCoreApplication::applicationPid());
    // Asks the server itself, over a separate connection to the base address, so the answer does
    // not depend on the start having succeeded.
    const auto esquemasCriados = [&prefixo] {
        auto db = Database::open(qEnvironmentVariable("KELMO_TEST_PG"));
        auto r = db.ok() ? db.value->select("SELECT nspname FROM pg_namespace WHERE nspname LIKE ? ORDER BY 1",
                                            {Value(prefixo + "%")})
                         : DbResult<QList<Row>>{{}, db.status};
        QStringList nomes;
        for (const Row &row : r.value)
            nomes << row.at(0).plainText();
        return nomes;
    };
    // Schemas left under the same prefix would be counted as made by this start, so they go first.
    // On SQLite a named file has to exist already, so the context's database is copied to the long
    // path, after its folders are made.
    if (onPostgres()) {
        for (const QString &e : esquemasCriados())
            dropSchema(e);
    } else {
        QVERIFY(QDir(t.dir()).mkpath(QFileInfo(valor).path()));
        QVERIFY(QFile::copy(t.dbSpec, QDir(t.dir()).filePath(valor)));
    }
    t.writeFile("Servidor.ini", ("[DataBase]\r\nPathName=" + valor + "\r\n").toUtf8());
    if (adiantada)
        abreBancoAdiantado(t.ctx);
    const DbStatus st = InicializaSistema(t.ctx);
    // Listed and dropped before any check, because a failing QVERIFY or QCOMPARE returns from the
    // function at once and would leave the schemas on the server.
    const QStringList criados = onPostgres() ? esquemasCriados() : QStringList();
    for (const QString &e : criados)
        dropSchema(e);
    if (onPostgres() && esquema.isEmpty()) {
        QVERIFY(!st.ok());
        QCOMPARE(st.text(), QString("O nome do esquema no valor de PathName na seção [DataBase] do arquivo %1 passa do "
                                    "limite de 63 bytes do PostgreSQL. Corrija o arquivo.")
                                .arg(QDir(t.dir()).filePath("Servidor.ini")));
        QVERIFY(!t.ctx.db);
        QVERIFY(!t.ctx.aberturaAdiantada);
        QCOMPARE(criados, QStringList()); // no schema of a cut name
        return;
    }
    QVERIFY2(st.ok(), qPrintable(st.text()));
    QVERIFY(t.ctx.db);
    if (onPostgres()) {
        QCOMPARE(t.ctx.db->schemaName(), esquema);
        QCOMPARE(criados, QStringList{esquema});
    } else {
        // A relative PathName is resolved against the program folder, not the working directory.
        QCOMPARE(t.ctx.db->name(), QDir::cleanPath(QDir(t.dir()).filePath(valor)));
        QVERIFY(t.ctx.db->table("Parametros").count().ok()); // the copied database, its tables there
    }
}

// The settings that go where the program keeps a limit (the user-name preset, a
// user's name) are refused by name past it and not used; the others are read whole.
void TstInicializacao::settingsKeptWithinTheirLimit_data()
{
    QTest::addColumn<QByteArray>("secao");
    QTest::addColumn<QByteArray>("chave");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("limite"); // 0: none
    // 30 and 31 lie on either side of the only limit, the one on Login/Nome: 30 is accepted, 31
    // and above refused. The other two keys take every length.
    for (int n : {30, 31, 79, 80, 200}) {
        QTest::addRow("Login/Nome of %d", n) << QByteArray("Login") << QByteArray("Nome") << n << 30;
        QTest::addRow("Diretórios/Fotos of %d", n) << QByteArray("Diretórios") << QByteArray("Fotos") << n << 0;
        QTest::addRow("Empresa/Fundo of %d", n) << QByteArray("Empresa") << QByteArray("Fundo") << n << 0;
    }
}

void TstInicializacao::settingsKeptWithinTheirLimit()
{
    QFETCH(QByteArray, secao);
    QFETCH(QByteArray, chave);
    QFETCH(int, tamanho);
    QFETCH(int, limite);
    TestContext t(false);
    // Eight repeats of 31 characters give 248, enough for the longest row. The final x keeps the
    // value from ending in a blank, which trimming would remove, making it shorter than tamanho.
    const QString valor = QString("/srv/academia/fotos dos alunos/").repeated(8).left(tamanho - 1) + "x";
    // The section name is written in UTF-8 here, while readsConfigIniTrimmedAndWithoutCase writes
    // it in Windows-1252, so the reader has to recognise the accented name in both encodings.
    t.writeFile("Config.ini", "[" + secao + "]\r\n" + chave + "=" + valor.toUtf8() + "\r\n");
    const bool recusado = limite > 0 && tamanho > limite;
    if (recusado)
        t.msgs->answer(Resp::Ok);
    // A setting over its limit does not fail the start: the user gets a message and the start goes
    // on.
    QVERIFY(InicializaSistema(t.ctx).ok());
    const QString lido = chave == "Fotos" ? t.ctx.st.DiretorioFotos
                       : chave == "Fundo" ? t.ctx.st.ArquivoFundo
                                          : t.ctx.st.NomeUsuario;
    if (!recusado) {
        QCOMPARE(lido, valor);
        QVERIFY(t.msgs->shown.isEmpty());
        return;
    }
    // The refused value is dropped whole, not shortened to its first 30 characters.
    QCOMPARE(lido, QString());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 48);
    // The first arg() call fills %1 to %3 together and the second fills the remaining %4.
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! O valor de %1 na seção [%2] do arquivo %3 passa do limite de %4 "
                                         "caracteres e não foi usado. Corrija o arquivo.")
                                     .arg(QString(chave), QString::fromUtf8(secao),
                                          QDir(t.dir()).filePath("Config.ini"))
                                     .arg(limite));
}

// With no Parametros record the lookups give empty text, not an error.
void TstInicializacao::defaultLookups()
{
    TestContext t;
    QCOMPARE(BuscaEmpresaPadrao(t.ctx), QString());
    QCOMPARE(BuscaHorarioPadrao(t.ctx), QString());
    QCOMPARE(BuscaNomeEmpresaPadrao(t.ctx), QString());
    QVERIFY(t.db().table("Parametros").insert(Row{{"EmpresaPadrao", "7"}, {"HorarioPadrao", "12"}}).ok());
    // The codes come back padded with zeros to a fixed width, three digits for the company and six
    // for the timetable, whatever was stored.
    QCOMPARE(BuscaEmpresaPadrao(t.ctx), QString("007"));
    QCOMPARE(BuscaHorarioPadrao(t.ctx), QString("000012"));
    QCOMPARE(BuscaNomeEmpresaPadrao(t.ctx), QString()); // no such company
    // The company is stored under the padded code, "007", while Parametros holds "7", so the name
    // is found only if the lookup uses the padded form. The apostrophe in the name must come back
    // intact.
    QVERIFY(t.db().table("Empresa").insert(Row{{"Codigo", "007"}, {"Empresa", "Forma D'Água Ltda"}}).ok());
    QCOMPARE(BuscaNomeEmpresaPadrao(t.ctx), QString("Forma D'Água Ltda"));
}

void TstInicializacao::databaseFolderAndExtension()
{
    // The extension starts at the last dot and keeps both the dot and the letter case; a name
    // without a dot has none.
    QCOMPARE(BuscaExtensao("foto.aluno.JPG"), QString(".JPG"));
    QCOMPARE(BuscaExtensao("semextensao"), QString());
    TestContext t;
    if (!onPostgres())
        QVERIFY(BuscaDiretorioBanco(t.ctx).endsWith('/'));
}

// Supplies a main() with a QCoreApplication and no GUI. The .moc file is included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstInicializacao)
#include "tst_inicializacao.moc"
