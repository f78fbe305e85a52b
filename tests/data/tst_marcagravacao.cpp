// A save whose COMMIT answer was lost is settled by the mark its transaction stored:
// found, it was stored; not found once its session's server process is gone, it was
// not. The mark is this connection's own row, gone once settled, and another
// workstation's marks are left as they are. The answer holds after a server that
// stopped at once and started again, and after one brought back from an earlier copy
// of its files, where a transaction id may be given again; and the workstation goes
// on working.
#include "data/Database.h"
#include "data/Schema.h"
#include "support/IntermediarioMudo.h"
#include "support/Revezamento.h"
#include "support/ServidorDeTeste.h"
#include "support/TestContext.h"
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <sys/types.h>

using namespace kelmo;
using namespace kelmo::test;

KELMO_SCHEMA(marcaTestTables)
{
    cat.addTable({QStringLiteral("MarcaTeste"), {text("Nome", 30)}, {}});
}

namespace {

std::unique_ptr<Database> abre(const QString &spec)
{
    auto r = Database::open(spec);
    if (!r.ok())
        qWarning("%s", qPrintable(r.status.text()));
    return std::move(r.value);
}

// The rows stored under `nome` (-1: not read).
int linhas(Database &db, const QString &nome)
{
    auto r = db.selectOne(QStringLiteral("SELECT count(*) AS n FROM MarcaTeste WHERE Nome = ?"), {Value(nome)},
                          {{"n", ColType::Long}});
    return r.ok() && r.value ? int(r.value->integer("n")) : -1;
}

// Every mark stored, each as it stands ("?" when not read).
QStringList marcas(Database &db)
{
    auto r = db.select(QStringLiteral("SELECT Estacao || '|' || Marca || '|' || CAST(Quando AS text) AS m "
                                      "FROM GravacaoMarca ORDER BY 1"),
                       {}, {{"m", ColType::Text}});
    if (!r.ok())
        return {QStringLiteral("?")};
    QStringList out;
    for (const Row &row : std::as_const(r.value))
        out << row.text("m");
    return out;
}

// One save: a transaction that stores `nome`.
DbStatus grava(Database &db, const QString &nome)
{
    if (DbStatus st = db.begin(); !st.ok())
        return st;
    if (auto r = db.exec(QStringLiteral("INSERT INTO MarcaTeste (Nome) VALUES (?)"), {Value(nome)}); !r.ok()) {
        db.rollback();
        return r.status;
    }
    return db.commit();
}

qint64 pidDe(Database &db)
{
    auto r = db.selectOne(QStringLiteral("SELECT pg_backend_pid() AS pid"), {}, {{"pid", ColType::Long}});
    return r.ok() && r.value ? r.value->integer("pid") : -1;
}

// Whether the server still has the process `pid`, looked at until it is gone, two
// minutes at most (each look waits a moment on the server while it is there): a
// busy machine may take seconds to end it.
bool processoFica(Database &db, qint64 pid)
{
    QElapsedTimer espera;
    espera.start();
    while (espera.elapsed() < 120000) {
        auto r = db.selectOne(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = "
                                             "CAST(? AS integer)) THEN (SELECT true FROM pg_sleep(0.02)) ELSE false END "
                                             "AS viva"),
                              {Value(pid)}, {{"viva", ColType::YesNo}});
        if (r.ok() && r.value && !r.value->yes("viva"))
            return false;
    }
    return true;
}

// A server of the test's own, started, its schema made; `direta` reaches it directly.
bool servidorComEsquema(ServidorDeTeste &s, std::unique_ptr<Database> &direta, QString &erro)
{
    if (!s.inicia()) {
        erro = QStringLiteral("the server did not start: ") + s.motivo();
        return false;
    }
    direta = abre(s.endereco());
    if (!direta) {
        erro = QStringLiteral("no connection to the server");
        return false;
    }
    const DbStatus st = direta->migrate();
    erro = st.text();
    return st.ok();
}

} // namespace

class TstMarcaGravacao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cortadaNoCommit_data();
    void cortadaNoCommit();
    void processoAntigoAindaVivo();
    void semTabelaDeMarcas();
    void servidorParadoDeImediato_data();
    void servidorParadoDeImediato();
    void servidorDeUmaCopiaAnterior_data();
    void servidorDeUmaCopiaAnterior();
};

void TstMarcaGravacao::initTestCase()
{
    if (!onPostgres())
        QSKIP("a commit's answer and its mark are a server's");
}

void TstMarcaGravacao::cortadaNoCommit_data()
{
    linhasDoCorteNoCommit();
}

// The link cut at a save's COMMIT, on a server that keeps running. While the server
// cannot be reached the outcome is not known and nothing else is stored; once it
// answers, the mark tells: stored when the COMMIT got there, not stored when it did
// not. The mark is gone once settled, and gone with the connection after the next
// save; another workstation's mark is left exactly as it was. (On a server that keeps
// running the old question about the transaction's id gave these answers too: what
// this guards is the marks' own housekeeping, which nothing else checks.)
void TstMarcaGravacao::cortadaNoCommit()
{
    QFETCH(bool, feita);
    TestContext t;
    std::unique_ptr<Database> direta = abre(t.dbSpec), outra = abre(t.dbSpec);
    QVERIFY(direta && outra);
    QVERIFY(grava(*outra, "da outra").ok());
    const QStringList antes = marcas(*direta);
    QVERIFY2(!antes.isEmpty() && antes.first() != "?", qPrintable(antes.join(", ")));
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> db = abre(pelaRevezamento(t.dbSpec, relay));
    QVERIFY(db);
    // A save before: this connection's mark is there from its commit.
    QVERIFY(grava(*db, "antes").ok());
    QCOMPARE(marcas(*direta).size(), antes.size() + 1);

    QVERIFY(db->begin().ok());
    QVERIFY(db->exec("INSERT INTO MarcaTeste (Nome) VALUES (?)", {Value("X")}).ok());
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    const DbStatus st = db->commit();
    QVERIFY(relay.cortou());
    QVERIFY2(gravacaoIncerta(st), qPrintable(st.text()));
    const quint64 n = db->gravacaoPendente();
    QVERIFY(n != 0);
    QCOMPARE(linhas(*direta, "X"), feita ? 1 : 0);
    // The mark went with the commit: there when it was stored, the one before otherwise.
    QCOMPARE(marcas(*direta).size(), antes.size() + 1);

    // Out of reach: not known, and nothing else stored meanwhile.
    QCOMPARE(db->apuraGravacao(n), Database::Apurada::Incerta);
    const DbStatus outro = grava(*db, "Y");
    QVERIFY2(gravacaoIncerta(outro), qPrintable(outro.text()));
    QCOMPARE(linhas(*direta, "Y"), 0);

    relay.recusaDepoisDe(0);
    QCOMPARE(db->apuraGravacao(n), feita ? Database::Apurada::Gravada : Database::Apurada::NaoGravada);
    QCOMPARE(db->gravacaoPendente(), quint64(0));
    QCOMPARE(db->commitsConfirmados(), feita ? 1 : 0);
    QCOMPARE(linhas(*direta, "X"), feita ? 1 : 0);
    // Settled, this connection's mark is gone, whichever it held.
    QCOMPARE(marcas(*direta), antes);
    // Asked again, the same answer (it is not asked of the server again).
    QCOMPARE(db->apuraGravacao(n), feita ? Database::Apurada::Gravada : Database::Apurada::NaoGravada);

    // The workstation goes on: the next save is stored; its mark goes with the connection.
    QVERIFY(grava(*db, "Y").ok());
    QCOMPARE(linhas(*direta, "Y"), 1);
    db.reset();
    QCOMPARE(marcas(*direta), antes);
}

// The link cut as the COMMIT was sent, the server not noticing (its session waits on,
// its transaction open), and that session's server process kept from ending (stopped):
// while it is there the transaction may still commit, so the outcome stays not known
// and nothing else is stored, however often it is asked. Once the process is gone,
// the mark is not there: not stored, and the workstation goes on.
void TstMarcaGravacao::processoAntigoAindaVivo()
{
    TestContext t;
    std::unique_ptr<Database> direta = abre(t.dbSpec);
    QVERIFY(direta);
    const QUrl servidor(t.dbSpec);
    IntermediarioMudo relay(servidor.host(), servidor.port(), -1);
    QVERIFY(relay.ok());
    // The old session's process is stopped as the COMMIT is sent (that never reaches it).
    qint64 pid = -1;
    bool parado = false;
    Database::setStatementLog([&](const QString &sql) {
        if (pid > 0 && !parado && sql.trimmed().startsWith("COMMIT", Qt::CaseInsensitive))
            parado = ::kill(pid_t(pid), SIGSTOP) == 0;
    });
    const auto solta = qScopeGuard([&] {
        Database::setStatementLog({});
        if (parado)
            ::kill(pid_t(pid), SIGCONT);
    });
    std::unique_ptr<Database> db = abre(relay.atraves(t.dbSpec));
    QVERIFY(db);
    QVERIFY(grava(*db, "antes").ok());
    pid = pidDe(*db);
    QVERIFY(pid > 0);
    relay.armaAntesDe("COMMIT", IntermediarioMudo::Falha::CortaPrograma);
    QVERIFY(db->begin().ok());
    QVERIFY(db->exec("INSERT INTO MarcaTeste (Nome) VALUES (?)", {Value("X")}).ok());
    const DbStatus st = db->commit();
    QVERIFY(relay.falhou());
    if (!parado)
        QSKIP("the server's process cannot be stopped by this test (not its user, nor root)");
    QVERIFY2(gravacaoIncerta(st), qPrintable(st.text()));
    const quint64 n = db->gravacaoPendente();
    QVERIFY(n != 0);
    for (int vez = 0; vez < 2; ++vez) {
        QCOMPARE(db->apuraGravacao(n), Database::Apurada::Incerta);
        const DbStatus outro = grava(*db, "Y");
        QVERIFY2(gravacaoIncerta(outro), qPrintable(outro.text()));
    }
    QCOMPARE(linhas(*direta, "Y"), 0);

    // Let go, it ends (it was told to): the transaction is undone.
    QVERIFY(::kill(pid_t(pid), SIGCONT) == 0);
    parado = false;
    QVERIFY(!processoFica(*direta, pid));
    QCOMPARE(db->apuraGravacao(n), Database::Apurada::NaoGravada);
    QCOMPARE(linhas(*direta, "X"), 0);
    QVERIFY(grava(*db, "Y").ok());
    QCOMPARE(linhas(*direta, "Y"), 1);
}

// A database the schema work has not brought up to the marks table yet: its writes
// go without a mark, and one whose COMMIT answer is lost after the COMMIT got there
// is said not known (never "not stored": it is), kept for nothing to settle; the
// next save is stored.
void TstMarcaGravacao::semTabelaDeMarcas()
{
    TestContext t;
    std::unique_ptr<Database> direta = abre(t.dbSpec);
    QVERIFY(direta);
    QVERIFY(direta->exec("DROP TABLE GravacaoMarca").ok());
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> db = abre(pelaRevezamento(t.dbSpec, relay));
    QVERIFY(db);
    QVERIFY(db->begin().ok());
    QVERIFY(db->exec("INSERT INTO MarcaTeste (Nome) VALUES (?)", {Value("X")}).ok());
    relay.arma(Revezamento::Corte::DepoisDaResposta, false);
    const DbStatus st = db->commit();
    QVERIFY(relay.cortou());
    QVERIFY2(gravacaoIncerta(st), qPrintable(st.text()));
    QVERIFY2(!st.text().contains("não foi gravado"), qPrintable(st.text()));
    QCOMPARE(db->gravacaoPendente(), quint64(0));
    QCOMPARE(linhas(*direta, "X"), 1);
    const DbStatus depois = grava(*db, "Y");
    QVERIFY2(depois.ok(), qPrintable(depois.text()));
    QCOMPARE(linhas(*direta, "Y"), 1);
}

void TstMarcaGravacao::servidorParadoDeImediato_data()
{
    linhasDoCorteNoCommit();
}

// The link cut at a save's COMMIT, then the server stopped at once (as a crash would)
// and started again, and another workstation stores 200 transactions before the
// answer is asked: a commit that reached the server (made durable before it was
// answered) is found stored, one that did not is found not stored, and the
// workstation goes on. The transaction id the old way kept could be handed again
// after such a restart when the server had not written it out before the stop: then
// the other's transactions took it, and the save was said stored with nothing of it
// on the server (or, before that, "in the future" kept the workstation from working).
void TstMarcaGravacao::servidorParadoDeImediato()
{
    QFETCH(bool, feita);
    ServidorDeTeste s(true);
    if (!s.pronto())
        QSKIP(qPrintable("no server of the test's own: " + s.motivo()));
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(servidorComEsquema(s, direta, erro), qPrintable(erro));
    Revezamento relay{QUrl(s.endereco())};
    std::unique_ptr<Database> db = abre(pelaRevezamento(s.endereco(), relay));
    QVERIFY(db);
    QVERIFY(grava(*db, "antes").ok());

    QVERIFY(db->begin().ok());
    QVERIFY(db->exec("INSERT INTO MarcaTeste (Nome) VALUES (?)", {Value("X")}).ok());
    relay.recusaDepoisDe(1);
    relay.arma(feita ? Revezamento::Corte::DepoisDaResposta : Revezamento::Corte::AntesDeEnviar, false);
    const DbStatus st = db->commit();
    QVERIFY(relay.cortou());
    QVERIFY2(gravacaoIncerta(st), qPrintable(st.text()));
    const quint64 n = db->gravacaoPendente();
    QVERIFY(n != 0);
    QCOMPARE(linhas(*direta, "X"), feita ? 1 : 0);

    QVERIFY2(s.paraJa(), qPrintable(s.motivo()));
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));
    for (int i = 0; i < 200; ++i) {
        const DbStatus outra = grava(*direta, "da outra");
        QVERIFY2(outra.ok(), qPrintable(outra.text()));
    }
    relay.recusaDepoisDe(0);
    QCOMPARE(db->apuraGravacao(n), feita ? Database::Apurada::Gravada : Database::Apurada::NaoGravada);
    QCOMPARE(linhas(*direta, "X"), feita ? 1 : 0);
    QCOMPARE(linhas(*direta, "antes"), 1);
    QVERIFY(grava(*db, "Y").ok());
    QCOMPARE(db->gravacaoPendente(), quint64(0));
    QCOMPARE(linhas(*direta, "Y"), 1);
}

void TstMarcaGravacao::servidorDeUmaCopiaAnterior_data()
{
    QTest::addColumn<int>("daOutra"); // transactions another workstation stores before the answer is asked
    QTest::newRow("asked at once") << 0;
    QTest::newRow("after 200 of another workstation") << 200;
}

// The server brought back from a copy of its data folder made before the save (a
// restore, a standby taken over): the save cut after its COMMIT got there is not on
// it, and is found not stored; the workstation goes on. Its transaction id, kept the
// old way, lies ahead of what the copy has handed out: asked at once the server said
// "in the future", which kept the workstation from storing anything; after the
// other workstation's transactions it had been given again, and said "committed".
void TstMarcaGravacao::servidorDeUmaCopiaAnterior()
{
    QFETCH(int, daOutra);
    ServidorDeTeste s(false); // its stops are clean: what is on disk is what was committed
    if (!s.pronto())
        QSKIP(qPrintable("no server of the test's own: " + s.motivo()));
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(servidorComEsquema(s, direta, erro), qPrintable(erro));
    QVERIFY(grava(*direta, "na copia").ok());
    QVERIFY2(s.para(), qPrintable(s.motivo()));
    QVERIFY2(s.copia(), qPrintable(s.motivo()));
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));

    Revezamento relay{QUrl(s.endereco())};
    std::unique_ptr<Database> db = abre(pelaRevezamento(s.endereco(), relay));
    QVERIFY(db);
    QVERIFY(grava(*db, "depois da copia").ok());
    QVERIFY(db->begin().ok());
    QVERIFY(db->exec("INSERT INTO MarcaTeste (Nome) VALUES (?)", {Value("X")}).ok());
    relay.recusaDepoisDe(1);
    relay.arma(Revezamento::Corte::DepoisDaResposta, false);
    const DbStatus st = db->commit();
    QVERIFY(relay.cortou());
    QVERIFY2(gravacaoIncerta(st), qPrintable(st.text()));
    const quint64 n = db->gravacaoPendente();
    QVERIFY(n != 0);
    QCOMPARE(linhas(*direta, "X"), 1);

    QVERIFY2(s.para(), qPrintable(s.motivo()));
    QVERIFY2(s.voltaACopia(), qPrintable(s.motivo()));
    QVERIFY2(s.inicia(), qPrintable(s.motivo()));
    for (int i = 0; i < daOutra; ++i) {
        const DbStatus outra = grava(*direta, "da outra");
        QVERIFY2(outra.ok(), qPrintable(outra.text()));
    }
    relay.recusaDepoisDe(0);
    QCOMPARE(db->apuraGravacao(n), Database::Apurada::NaoGravada);
    QCOMPARE(db->gravacaoPendente(), quint64(0));
    QCOMPARE(linhas(*direta, "X"), 0);
    QCOMPARE(linhas(*direta, "na copia"), 1);
    QCOMPARE(linhas(*direta, "depois da copia"), 0);
    const DbStatus depois = grava(*db, "Y");
    QVERIFY2(depois.ok(), qPrintable(depois.text()));
    QCOMPARE(linhas(*direta, "Y"), 1);
}

QTEST_MAIN(TstMarcaGravacao)
#include "tst_marcagravacao.moc"
