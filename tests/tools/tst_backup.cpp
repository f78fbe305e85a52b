/*
 * Exercises the backup and restore code at two levels: name rules, command arguments, archive
 * writing, checking and restoring are called directly, then the form is driven by keys and clicks.
 * Each test that needs a database builds its own context, whose folder, clock, queued answers and
 * recorded messages it alone uses. Answers must be queued before the click or key that raises the
 * message, in the order the messages come, because the scripted service replies from inside that
 * call. Ending the program is seen as a count in the recording navigator. The tests tied to one
 * engine skip themselves on the other.
 */
#include "support/FormDriver.h"
#include "tools/backup/CopiaSeguranca.h"
#include "tools/backup/FormBackUpBase.h"
#include "tools/backup/FrmBackUp.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <quazip.h>

using namespace kelmo;
using namespace kelmo::test;

// The tests insert into this table without creating it, so it must be in the catalogue before a
// context builds its schema. Text, money and date columns make the row comparison after a restore
// cover more than plain strings.
KELMO_SCHEMA(tabelaDeCopia)
{
    cat.addTable({QStringLiteral("CopiaTeste"), {text("Codigo", 6), text("Nome", 40), money("Saldo"), date("Dia")},
                  {index("CopiaTeste1", {"Codigo"}, true)}});
}

// Qt Test runs the private slots in declaration order and pairs a slot with its _data slot by
// name, so those two must be renamed together. No slot relies on what an earlier one left behind.
class TstBackup : public QObject {
    Q_OBJECT
private slots:
    void incluiBarra();
    void nomesDoDia();
    void nomeAceitoOuRecusado_data();
    void nomeAceitoOuRecusado();
    void arquivoExistenteIgnoraCaixa();
    void argumentosDoPostgres();
    void backupERestauracaoDasMesmasLinhas();
    void backupNaoDeixaRestosQuandoFalha();
    void backupDoPostgres();
    void formPropoeNomeERecusaCaracteres();
    void formFazBackupEEncerra();
    void formPintaENaoFechaDuranteACopia();
    void formPerguntaAntesDeSubstituir();
    void formSemDisqueteDesabilitaOpcao();
    void listaDePastasComEspaco();
};

// A slash or a backslash at the end counts as already closed, so nothing is added after either. An
// empty path becomes "/", not an empty string. The name for the file kept aside takes its suffix
// before the extension, or at the very end when there is none.
void TstBackup::incluiBarra()
{
    QCOMPARE(IncluiBarra("/dados/banco"), QString("/dados/banco/"));
    QCOMPARE(IncluiBarra("/dados/banco/"), QString("/dados/banco/"));
    QCOMPARE(IncluiBarra("C:\\Dados\\"), QString("C:\\Dados\\"));
    QCOMPARE(IncluiBarra(""), QString("/"));
    QCOMPARE(nomeAntesDaRestauracao("/x/kelmo.db"), QString("/x/kelmo-antes-da-restauracao.db"));
    QCOMPARE(nomeAntesDaRestauracao("/x/banco"), QString("/x/banco-antes-da-restauracao"));
}

void TstBackup::nomesDoDia()
{
    const QDate hoje(2024, 3, 5);
    QCOMPARE(nomeBackupDoDia(hoje, 1), QString("05-03-2024"));
    QCOMPARE(nomeBackupDoDia(hoje, 2), QString("05-03-2024-2"));
    QStringList existentes{"05-03-2024.zip", "05-03-2024-2.ZIP"};
    // contains() matches whole entries, so the proposer has to ask with ".zip" included. With the
    // bare name and "-2" taken, the third try is free and the result is "-3". The ".ZIP" entry is
    // found only because case is ignored here.
    auto existe = [&](const QString &n) { return existentes.contains(n, Qt::CaseInsensitive); };
    QCOMPARE(propoeNomeBackup(hoje, existe), QString("05-03-2024-3"));
    // Never "-1".
    existentes = {"05-03-2024.zip"};
    // The lambda holds the list by reference, so reassigning it changes the answers. The
    // unnumbered name counts as the first of the day, which makes the next one "-2".
    QCOMPARE(propoeNomeBackup(hoje, existe), QString("05-03-2024-2"));
    existentes.clear();
    QCOMPARE(propoeNomeBackup(hoje, existe), QString("05-03-2024"));
    // All taken: "-100" all the same.
    QCOMPARE(propoeNomeBackup(hoje, [](const QString &) { return true; }), QString("05-03-2024-100"));
}

// The expected results are stored as int, a type Qt Test can already keep in a column and print
// when a comparison fails.
void TstBackup::nomeAceitoOuRecusado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("resultado");
    const int ok = int(ConferenciaNome::Ok), vazio = int(ConferenciaNome::Vazio), inv = int(ConferenciaNome::Invalido);
    QTest::newRow("date") << "05-03-2024-2" << ok;
    QTest::newRow("words, accents, blanks") << " Cópia de março_1.final " << ok;
    QTest::newRow("empty") << "" << vazio;
    // Nothing but blanks is judged empty, not invalid, while blanks around or between words are
    // accepted. The form shows a different message for each of the two refusals.
    QTest::newRow("blanks") << "   " << vazio;
    QTest::newRow("slash") << "a/b" << inv;
    QTest::newRow("backslash") << "a\\b" << inv;
    QTest::newRow("bar") << "a|b" << inv;
    QTest::newRow("colon") << "c:x" << inv;
    QTest::newRow("asterisk") << "x*" << inv;
    QTest::newRow("quote") << "x\"y" << inv;
    QTest::newRow("dollar") << "$HOME" << inv;
    QTest::newRow("semicolon") << "a;rm" << inv;
    QTest::newRow("tab") << "a\tb" << inv;
}

void TstBackup::nomeAceitoOuRecusado()
{
    QFETCH(QString, nome);
    QFETCH(int, resultado);
    QCOMPARE(int(confereNomeBackup(nome)), resultado);
}

// A lookup in another case must return the spelling found on disk, which lets a replaced archive
// keep its name. A folder of that name and a search folder that does not exist both give an empty
// string.
void TstBackup::arquivoExistenteIgnoraCaixa()
{
    QTemporaryDir d;
    QFile f(d.filePath("Backup.ZIP"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QDir(d.path()).mkdir("pasta.zip");
    QCOMPARE(arquivoExistente(d.path(), "backup.zip"), QString("Backup.ZIP"));
    QCOMPARE(arquivoExistente(d.path(), "pasta.zip"), QString()); // a folder is no file
    QCOMPARE(arquivoExistente(d.path() + "/nada", "backup.zip"), QString());
}

void TstBackup::argumentosDoPostgres()
{
    // The schema is written in capitals on purpose: the arguments below expect it folded to
    // "t12_3".
    const ConexaoPg c = ConexaoPg::de("postgresql://127.0.0.1:54330/kelmo_test?user=kelmo&schema=T12_3");
    QCOMPARE(c.host, QString("127.0.0.1"));
    QCOMPARE(c.porta, QString("54330"));
    QCOMPARE(c.banco, QString("kelmo_test"));
    QCOMPARE(c.usuario, QString("kelmo"));
    // The tools wait no longer than the program's own connection: the same time
    // limits (a server gone silent, a link lost) and no GSSAPI unless asked for.
    const QString limites = "connect_timeout=10 keepalives=1 keepalives_idle=10 keepalives_interval=5 "
                            "keepalives_count=3 tcp_user_timeout=30000 gssencmode=disable";
    // pg_dump reads --schema as a pattern, so the inner double quotes are needed to make it match
    // that one name literally. The connection travels as a single --dbname string, which is why
    // its values carry their own quotes.
    QCOMPARE(argumentosPgDump(c, "/tmp/x/kelmo_test.dump"),
             (QStringList{"--format=custom", "--no-password", "--file=/tmp/x/kelmo_test.dump", "--schema=\"t12_3\"",
                          "--dbname=dbname='kelmo_test' host='127.0.0.1' port='54330' user='kelmo' " + limites}));
    // With --file=- pg_restore writes an SQL script to standard output instead of connecting to a
    // server, so no connection appears among its arguments.
    QCOMPARE(argumentosPgRestore("/tmp/x/kelmo_test.dump", "/tmp/x/lista"),
             (QStringList{"--no-owner", "--exit-on-error", "--use-list=/tmp/x/lista", "--file=-",
                          "/tmp/x/kelmo_test.dump"}));
    // psql runs its --file options in order: first the preparation script, then standard input,
    // given as "-". ON_ERROR_STOP makes it end with a failure status at the first error instead of
    // carrying on with the rest of the script.
    QCOMPARE(argumentosPsql(c, "/tmp/x/preparo.sql"),
             (QStringList{"--no-psqlrc", "--quiet", "--no-password", "--set=ON_ERROR_STOP=1", "--set=esquema=t12_3",
                          "--file=/tmp/x/preparo.sql", "--file=-",
                          "--dbname=dbname='kelmo_test' host='127.0.0.1' port='54330' user='kelmo' " + limites}));
    // Limits given in the spec replace the defaults: connect_timeout goes from 10 to 4, and a
    // reply_timeout of 7 seconds becomes 7000, since tcp_user_timeout counts milliseconds. Here
    // the sslmode asked for directly follows the time limits.
    const QString dado = argumentosPsql(ConexaoPg::de("postgresql://h/db?connect_timeout=4&reply_timeout=7&sslmode=require"),
                                        "/tmp/p").last();
    QVERIFY2(dado.endsWith("connect_timeout=4 keepalives=1 keepalives_idle=10 keepalives_interval=5 keepalives_count=3 "
                           "tcp_user_timeout=7000 sslmode='require'"),
             qPrintable(dado));
    // Values that look like options or connection settings stay values.
    ConexaoPg m = ConexaoPg::de("postgresql:///x?user=a' host=evil&host=/run/pg");
    m.banco = "--help host=x";
    const QStringList a = argumentosPgDump(m, "/tmp/y");
    // Four arguments, not five: this spec names no schema, so --schema is left out. The quote
    // inside the user comes out as \' and therefore cannot end the value and start a second host
    // setting. No port was given, so none is written.
    QCOMPARE(a.size(), 4);
    QCOMPARE(a.last(), "--dbname=dbname='--help host=x' host='/run/pg' user='a\\' host=evil' " + limites);
    QVERIFY(!argumentosPgDump(ConexaoPg::de("postgresql://h/db"), "/tmp/y").join(' ').contains("--schema"));
}

namespace {
// Turns each row into one line of text, ordered by Codigo, so that the contents of two databases
// can be compared as lists and a difference reads clearly in the failure output.
QStringList linhas(Database &db)
{
    auto r = db.select("SELECT Codigo, Nome, Saldo, Dia FROM CopiaTeste ORDER BY Codigo", {},
                       {{"saldo", ColType::Money}, {"dia", ColType::Date}});
    QStringList out;
    for (const Row &row : r.value)
        out << row.text("Codigo") + "|" + row.text("Nome") + "|" + row.money("Saldo").plainText() + "|"
                + row.date("Dia").toString(Qt::ISODate);
    return out;
}

// The rows hold accented names, a negative amount and dates in two centuries, values that a
// careless copy could alter. A QVERIFY that fails here returns from this helper only, though the
// running test is still marked as failed.
void preenche(Database &db)
{
    Table t = db.table("CopiaTeste");
    QVERIFY(t.insert(Row{{"Codigo", "000001"}, {"Nome", "Ana Júlia"}, {"Saldo", Money::fromRaw(1234500)},
                         {"Dia", QDate(2024, 3, 5)}}).ok());
    QVERIFY(t.insert(Row{{"Codigo", "000002"}, {"Nome", "José"}, {"Saldo", Money::fromRaw(-990000)},
                         {"Dia", QDate(1999, 12, 31)}}).ok());
}

// An archive that cannot be opened gives a marker entry instead of an empty list, so a comparison
// with the expected names fails and shows why.
QStringList entradas(const QString &zip)
{
    QuaZip z(zip);
    if (!z.open(QuaZip::mdUnzip))
        return {"<not a zip>"};
    return z.getFileNameList();
}

// Hidden entries are listed too, because temporary files with a leading dot would otherwise go
// unnoticed in the checks for leftovers.
QStringList visiveisEOcultos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

void TstBackup::backupERestauracaoDasMesmasLinhas()
{
    if (onPostgres())
        QSKIP("copies an SQLite file");
    TestContext origem;
    preenche(origem.db());
    // A write left open on another connection does not get into the copy.
    auto outra = Database::open(origem.dbSpec);
    QVERIFY(outra.ok());
    QVERIFY(outra.value->begin().ok());
    // This row must still be uncommitted while the backup runs, so the rollback comes only after
    // the archive has been checked. If it got into the copy, the restored database would hold
    // three rows instead of two.
    QVERIFY(outra.value->table("CopiaTeste").insert(Row{{"Codigo", "000009"}, {"Nome", "Pendente"}}).ok());

    QTemporaryDir destino;
    const QString zip = destino.filePath("05-03-2024.zip");
    ResultadoCopia r = gravaBackup(origem.db(), zip);
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(entradas(zip), QStringList{"kelmo-test.db"});
    QCOMPARE(visiveisEOcultos(destino.path()), QStringList{"05-03-2024.zip"}); // no temporary left
    // The database itself is called "kelmo-test.db", which does not contain ".kelmo", so the
    // filter catches only names where the dot comes first.
    QCOMPARE(visiveisEOcultos(origem.dir()).filter(".kelmo").size(), 0);
    outra.value->rollback();

    TestContext alvo;
    // The file name has to be read now: a successful restore leaves the context without a database
    // object to ask.
    const QString vivo = alvo.db().name();
    QVERIFY(linhas(alvo.db()).isEmpty());
    ResultadoRestauracao rr = restauraBackup(alvo.ctx, zip);
    QCOMPARE(int(rr.estado), int(EstadoRestauracao::Restaurado));
    QVERIFY(!alvo.ctx.db); // the old connection is closed
    QVERIFY(QFile::exists(nomeAntesDaRestauracao(vivo)));
    // SQLite looks for a write-ahead log by the name of the database file. One left from the old
    // database would sit beside the restored file and could be taken for its own.
    QVERIFY(!QFile::exists(vivo + "-wal"));
    QCOMPARE(QDir(alvo.dir()).entryList(QDir::Hidden | QDir::Files).filter(".kelmo-").size(), 0);

    auto reaberto = Database::open(vivo);
    QVERIFY(reaberto.ok());
    // The source still holds its two committed rows, so this compares the restored file with live
    // data, not with a fixed list. The size check after it rules out two empty lists being equal.
    QCOMPARE(linhas(*reaberto.value), linhas(origem.db()));
    QCOMPARE(linhas(*reaberto.value).size(), 2);
    // The file kept aside is the database as it was.
    auto antes = Database::open(nomeAntesDaRestauracao(vivo));
    QVERIFY(linhas(*antes.value).isEmpty());
}

void TstBackup::backupNaoDeixaRestosQuandoFalha()
{
    TestContext t;
    QTemporaryDir d;
    ResultadoCopia r = gravaBackup(t.db(), d.filePath("nao/existe/x.zip"));
    QVERIFY(!r.ok);
    QVERIFY(!r.erro.isEmpty());
    // The archive cannot take its final name (a folder holds it): nothing half-written stays.
    QDir(d.path()).mkpath("ocupado.zip/dentro");
    // The folder has a child, so it is not empty and cannot simply be overwritten by a file of the
    // same name. That makes the failure come when the archive takes its place, later than in the
    // missing-folder case above.
    r = gravaBackup(t.db(), d.filePath("ocupado.zip"));
    QVERIFY(!r.ok);
    QCOMPARE(visiveisEOcultos(d.path()), QStringList{"ocupado.zip"});
    QCOMPARE(visiveisEOcultos(t.dir()).filter(".kelmo").size(), 0);
}

void TstBackup::backupDoPostgres()
{
    if (!onPostgres())
        QSKIP("dumps a PostgreSQL database");
    TestContext t;
    preenche(t.db());
    QTemporaryDir d;
    const QString zip = d.filePath("05-03-2024.zip");
    ResultadoCopia r = gravaBackup(t.db(), zip);
    QVERIFY2(r.ok, qPrintable(r.erro));
    // The entry is named after the database, whatever the test server calls it.
    QCOMPARE(entradas(zip), QStringList{ConexaoPg::de(t.dbSpec).banco + ".dump"});
    // The archive passes the restore's checks: a dump of ours, of this schema and version.
    QString extraido;
    // Besides judging the archive, this unpacks the dump into the given folder and hands back its
    // path, which the step that applies it needs.
    ResultadoCopia c = confereBackup(t.db(), zip, d.path(), &extraido);
    QVERIFY2(c.ok, qPrintable(c.erro));
    QVERIFY(QFile::exists(extraido));
    // Changes after the backup are undone by putting the dump back.
    QVERIFY(t.db().exec("DELETE FROM CopiaTeste WHERE Codigo = ?", {Value("000001")}).ok());
    // One row is deleted and another added, so the table holds two rows both before and after the
    // dump is applied. The count further down cannot tell those states apart; the check on the
    // first row does, as 000001 must be back.
    QVERIFY(t.db().table("CopiaTeste").insert(Row{{"Codigo", "000003"}, {"Nome", "Depois"}}).ok());
    ResultadoCopia a = aplicaDump(t.db(), extraido);
    QVERIFY2(a.ok, qPrintable(a.erro));
    auto conferida = Database::open(t.dbSpec);
    QVERIFY(conferida.ok());
    QCOMPARE(linhas(*conferida.value).size(), 2);
    // Sixteen characters are the code (6), the bar (1) and the name "Ana Júlia" (9), which leaves
    // the amount and the date out of the comparison.
    QCOMPARE(linhas(*conferida.value).first().left(16), QString("000001|Ana Júlia"));
    QCOMPARE(conferida.value->storedSchemaVersion(), Catalogue::instance().schemaVersion());
    // A dump of another schema is not ours to restore here.
    TestContext outro;
    // The first context is still alive and keeps its schema, so this second one works in a
    // different schema, and the same archive must be refused there.
    QString nada;
    QVERIFY(!confereBackup(outro.db(), zip, d.path(), &nada).ok);
}

// ---------------------------------------------------------------- form

namespace {
// Finds a child at any depth by type and object name. It returns null when no child matches both,
// so a control renamed in the form has to be renamed in these tests too.
template <typename T> T *filho(QWidget *f, const char *nome) { return f->findChild<T *>(nome); }
}

void TstBackup::formPropoeNomeERecusaCaracteres()
{
    TestContext t;
    // The proposed name is built from the context's clock, so the date is fixed before the form is
    // used. With the two archives made below, the name expected is "05-03-2024-3".
    t.clock->setDate(QDate(2024, 3, 5));
    const QString pastaBackup = IncluiBarra(t.dir()) + "BackUp/";
    QDir().mkpath(pastaBackup);
    for (const char *n : {"05-03-2024.zip", "05-03-2024-2.zip"}) {
        QFile f(pastaBackup + n);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    FrmBackUp f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    if (!t.msgs->shown.isEmpty())
        QFAIL(qPrintable(t.msgs->lastText()));
    QCOMPARE(QApplication::focusWidget(), filho<QRadioButton>(&f, "OptSis"));
    QCOMPARE(filho<QLineEdit>(&f, "TxtDestino")->text(), pastaBackup);
    QCOMPARE(filho<QLineEdit>(&f, "TxtNome")->text(),
             onPostgres() ? ConexaoPg::de(t.dbSpec).banco : QString("kelmo-test.db"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // on to the name
    QLineEdit *nome = filho<QLineEdit>(&f, "TxtNomeBck");
    QCOMPARE(QApplication::focusWidget(), nome);
    // Return on an empty name fills in the proposal and moves on to the start button. On a name
    // already typed it must leave the text alone, which is tested next.
    QTest::keyClick(nome, Qt::Key_Return);
    QCOMPARE(nome->text(), QString("05-03-2024-3"));
    QCOMPARE(QApplication::focusWidget(), filho<QPushButton>(&f, "CmdIniciar"));
    // A name already there stays.
    nome->setText("meu");
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_Return);
    QCOMPARE(nome->text(), QString("meu"));

    nome->setText("a/b");
    t.msgs->answer(Resp::Ok);
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    QCOMPARE(t.msgs->shown.last().text, QString("Você digitou alguns caracteres inválidos."));
    QCOMPARE(t.msgs->shown.last().style, 16);
    QCOMPARE(t.msgs->shown.last().title, QString("Atenção!!!"));
    // After a refusal the focus is back on the name, ready to be corrected. The checks at the end
    // show that neither refused name wrote an archive or ended the program.
    QCOMPARE(QApplication::focusWidget(), nome);
    nome->setText("   ");
    t.msgs->answer(Resp::Ok);
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    QCOMPARE(t.msgs->shown.last().text, QString("Você deve digitar o nome do BackUp."));
    QCOMPARE(t.nav->quits, 0);
    QCOMPARE(QDir(pastaBackup).entryList(QDir::Files).size(), 2);
}

void TstBackup::formFazBackupEEncerra()
{
    TestContext t;
    t.clock->setDate(QDate(2024, 3, 5));
    preenche(t.db());
    FrmBackUp f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QLineEdit *nome = filho<QLineEdit>(&f, "TxtNomeBck");
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_Return);
    QCOMPARE(nome->text(), QString("05-03-2024"));
    t.msgs->answer(Resp::No); // "terminais" question: No closes the form
    // The click returns only after the question has been answered, so the form's state can be
    // checked straight away.
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCOMPARE(t.msgs->shown.last().style, 52);
    QCOMPARE(t.msgs->shown.last().text, QString("Atenção!!! Este processo requer que todos os terminais do sistema não "
                                                  "estejam processando.\r\nDeseja continuar?"));
    // The system backup folder is created before the last question.
    const QString pasta = IncluiBarra(t.dir()) + "BackUp/";
    QVERIFY(QDir(pasta).exists());
    QVERIFY(!QFile::exists(pasta + "05-03-2024.zip"));

    // Answering No closed the first form, so a second one is opened on the same context. The Yes
    // goes to the question about the terminals and the Ok to the closing message; swapped, the
    // backup would not be confirmed.
    FrmBackUp g(t.ctx, nullptr);
    QVERIFY(abre(&g));
    filho<QLineEdit>(&g, "TxtNomeBck")->setText("05-03-2024");
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Ok); // done
    QTest::mouseClick(filho<QPushButton>(&g, "CmdIniciar"), Qt::LeftButton);
    QCOMPARE(t.msgs->shown.last().style, 64);
    QVERIFY(QFile::exists(pasta + "05-03-2024.zip"));
    QCOMPARE(t.nav->quits, 1); // the program ends after a backup that succeeded
}

// While the copy runs the screen keeps being served (a timer of the screen fires
// meanwhile) and the form cannot be closed.
void TstBackup::formPintaENaoFechaDuranteACopia()
{
    TestContext t;
    preenche(t.db());
    FrmBackUp f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    filho<QLineEdit>(&f, "TxtNomeBck")->setText("copia");
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Ok);
    // Both flags start at the values that fail the test, so it cannot pass if the timer never
    // fires.
    bool duranteACopia = false, fechou = true;
    // A zero timer fires as soon as events are processed. Exactly one message shown, with the
    // question's style, places that moment after the Yes and before the closing message. Firing
    // earlier or later would leave the flag false.
    QTimer::singleShot(0, &f, [&] {
        duranteACopia = t.msgs->shown.size() == 1 && t.msgs->shown.last().style == 52; // asked, not yet done
        QCloseEvent fecha;
        // A new QCloseEvent starts out accepted, so the form has to ignore it actively for this to
        // count as refused. Sending it directly gives the answer at once, without going through
        // the window system.
        QApplication::sendEvent(&f, &fecha);
        fechou = fecha.isAccepted() || !f.isVisible();
    });
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    QVERIFY(duranteACopia);
    QVERIFY(!fechou);
    QCOMPARE(t.msgs->shown.last().style, 64);
    QVERIFY(QFile::exists(IncluiBarra(t.dir()) + "BackUp/copia.zip"));
}

void TstBackup::formPerguntaAntesDeSubstituir()
{
    TestContext t;
    t.clock->setDate(QDate(2024, 3, 5));
    const QString pasta = IncluiBarra(t.dir()) + "BackUp/";
    QDir().mkpath(pasta);
    QFile velho(pasta + "Semana.ZIP");
    QVERIFY(velho.open(QIODevice::WriteOnly));
    velho.write("velho");
    velho.close();
    FrmBackUp f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    // Typed in lower case against "Semana.ZIP" on disk: the question must appear even where the
    // file system tells the two names apart.
    filho<QLineEdit>(&f, "TxtNomeBck")->setText("semana");
    t.msgs->answer(Resp::No);
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    QCOMPARE(t.msgs->shown.last().style, 308);
    QCOMPARE(t.msgs->shown.last().text, QString("Já existe um BackUp com mesmo nome e local. Deseja atualizar o BackUp "
                                                  "existente?\r\n( Recomendável <<Não>> atualizar )"));
    QCOMPARE(QApplication::focusWidget(), filho<QLineEdit>(&f, "TxtNomeBck"));
    // Three messages follow this time: replace the archive, go on despite the terminals, and done.
    // The earlier No left the form open with the focus on the name, so the same form is used
    // again.
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Yes);
    t.msgs->answer(Resp::Ok);
    QTest::mouseClick(filho<QPushButton>(&f, "CmdIniciar"), Qt::LeftButton);
    // The archive that was there is replaced, under its own name.
    QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{"Semana.ZIP"});
    QCOMPARE(entradas(pasta + "Semana.ZIP").size(), 1);
    QCOMPARE(t.nav->quits, 1);
}

void TstBackup::formSemDisqueteDesabilitaOpcao()
{
    TestContext t;
    {
        // With no removable folder configured the option is already disabled after construction,
        // before the form is shown. The block destroys this form before the configuration is
        // written.
        FrmBackUp f(t.ctx, nullptr);
        QVERIFY(!filho<QRadioButton>(&f, "OptA")->isEnabled());
    }
    QTemporaryDir midia;
    t.writeFile("Config.ini", QStringLiteral("[Diretórios]\nDisquete=%1\n").arg(midia.path()).toUtf8());
    // The folder is written to Config.ini first and the form built afterwards, since the option's
    // state is settled in the constructor.
    FrmBackUp f(t.ctx, nullptr);
    QVERIFY(abre(&f));
    QRadioButton *a = filho<QRadioButton>(&f, "OptA");
    QVERIFY(a->isEnabled());
    // Giving the option the focus is enough to change the destination; no click is needed.
    a->setFocus();
    QCOMPARE(filho<QLineEdit>(&f, "TxtDestino")->text(), IncluiBarra(midia.path()));
    // A removable folder that is gone: the disk message, Cancel back to the system folder.
    QTemporaryDir outra;
    // The path is kept before the folder is deleted, because the configuration and the expected
    // message both need it.
    const QString sumiu = outra.path();
    outra.remove();
    t.writeFile("Config.ini", QStringLiteral("[Diretórios]\nDisquete=%1\n").arg(sumiu).toUtf8());
    FrmBackUp g(t.ctx, nullptr);
    QVERIFY(abre(&g));
    filho<QRadioButton>(&g, "OptA")->setFocus();
    QLineEdit *nome = filho<QLineEdit>(&g, "TxtNomeBck");
    nome->setFocus();
    t.msgs->answer(Resp::Cancel);
    // The missing folder is reported when Return is pressed in the name, as that is when the
    // destination has to be read. Cancel then selects the system option and resets the destination
    // with it.
    QTest::keyClick(nome, Qt::Key_Return);
    QCOMPARE(t.msgs->shown.last().text, "O disco '" + IncluiBarra(sumiu) + "' não pode ser lido.");
    QCOMPARE(t.msgs->shown.last().style, 21);
    QCOMPARE(QApplication::focusWidget(), filho<QRadioButton>(&g, "OptSis"));
    QCOMPARE(filho<QLineEdit>(&g, "TxtDestino")->text(), IncluiBarra(t.dir()) + "BackUp/");
}

void TstBackup::listaDePastasComEspaco()
{
    QTemporaryDir d;
    for (const char *p : {"alfa/um", "alfa/dois", "beta", "gama/tres"})
        QDir(d.path()).mkpath(p);
    ListaPastas l(nullptr);
    l.setRaiz(d.path());
    QStringList vistas;
    // Records the last part of each path announced, so that the final entry can be compared with
    // the folder the list ended on.
    QObject::connect(&l, &ListaPastas::mudou, [&](const QString &p) { vistas << QFileInfo(p).fileName(); });
    l.setPasta(d.path());
    QCOMPARE(l.count(), 4); // the root, then alfa, beta, gama
    // Positions count from the open folder, which is -1. Its subfolders start at 0 and its
    // ancestors go down from -2, so with the root open alfa is 0, beta 1 and gama 2.
    QCOMPARE(l.posicao(), -1);
    l.destaca(2);
    l.navegaComEspaco(); // opens gama
    QCOMPARE(QFileInfo(l.pasta()).fileName(), QString("gama"));
    QCOMPARE(l.count(), 3); // root, gama, tres
    l.destaca(0);
    l.navegaComEspaco(); // opens tres
    QCOMPARE(QFileInfo(l.pasta()).fileName(), QString("tres"));
    // Opening tres left the highlight on tres itself, at -1, so Space now closes it. The list goes
    // back to gama with the folder just left highlighted, at 0.
    l.navegaComEspaco(); // on the open folder: closes it, highlighted in gama
    QCOMPARE(QFileInfo(l.pasta()).fileName(), QString("gama"));
    QCOMPARE(l.posicao(), 0);
    l.destaca(-1);
    l.navegaComEspaco(); // closes gama, highlighted in the root
    QCOMPARE(l.pasta(), QDir::cleanPath(d.path()));
    // gama was opened from position 2 of the root, and closing it puts the highlight back there.
    QCOMPARE(l.posicao(), 2);
    QCOMPARE(vistas.last(), QFileInfo(d.path()).fileName());
    // Space on the root goes to the root.
    l.setPasta(d.filePath("alfa/um"));
    // With alfa/um open, um is -1, alfa is -2 and the root is -3, so one Space jumps up two
    // levels.
    l.destaca(-3);
    l.navegaComEspaco();
    QCOMPARE(l.pasta(), QDir::cleanPath(d.path()));
    // A folder reached otherwise than by Space remembers nothing: its own entry stays highlighted.
    l.setPasta(d.filePath("alfa/um"));
    l.navegaComEspaco();
    QCOMPARE(QFileInfo(l.pasta()).fileName(), QString("alfa"));
    QCOMPARE(l.posicao(), -1);
}

// Supplies main() with the QApplication that the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
