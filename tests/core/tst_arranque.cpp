// A start that cannot reach or trust its database ends the program with the
// message of the failure before the login shows: never a hang, never a silent
// empty database.
#include "support/IntermediarioMudo.h"
#include "support/ServidorMudo.h"
#include "support/TestContext.h"
#include "core/Mensagens.h"
#include "core/Inicializacao.h"
#include "data/AberturaAdiantada.h"
#include "sistema/FrmSenha.h"
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

class TstArranque : public QObject {
    Q_OBJECT
private slots:
    void failedStartShowsItsMessageAndEnds_data();
    void failedStartShowsItsMessageAndEnds();
    void startOnAServerFallenSilentEnds_data();
    void startOnAServerFallenSilentEnds();
};

void TstArranque::failedStartShowsItsMessageAndEnds_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("texto");
    QTest::newRow("named database file missing") << "ausente" << "Não foi possível encontrar o arquivo";
    QTest::newRow("server that never answers") << "mudo" << "O servidor do banco de dados não responde (";
    QTest::newRow("database of a newer version") << "nova" << "é de uma versão mais nova do sistema";
}

void TstArranque::failedStartShowsItsMessageAndEnds()
{
    QFETCH(QString, caso);
    QFETCH(QString, texto);
    if (caso == u"mudo" && !onPostgres())
        QSKIP("a server is PostgreSQL's");
    TestContext t(caso == u"nova");
    ServidorMudo mudo;
    if (caso == u"ausente") {
        t.writeFile("Servidor.ini", QString("[DataBase]\nPathName=%1/sumiu.db\n").arg(t.dir()).toUtf8());
    } else if (caso == u"mudo") {
        QVERIFY(mudo.ok());
        t.writeFile("Servidor.ini", QString("[DataBase]\nPathName=%1\n").arg(mudo.endereco()).toUtf8());
    } else {
        const int versao = Catalogue::instance().schemaVersion() + 1;
        QVERIFY(t.db().exec("UPDATE VersaoEsquema SET Versao = ?", {versao}).ok());
        t.ctx.db.reset(); // the program's start opens it afresh
    }
    t.msgs->answer(Resp::Ok);
    FrmSenha f(t.ctx, nullptr);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY2(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um erro no banco de dados:\r"), qPrintable(t.msgs->lastText()));
    QVERIFY2(t.msgs->lastText().contains(texto), qPrintable(t.msgs->lastText()));
    QCOMPARE(t.msgs->shown.last().title, QString("Vantro Durodezi"));
    QCOMPARE(t.nav->quits, 1);
    QVERIFY(f.encerrado());
    QVERIFY(!t.ctx.db);
    QVERIFY(!QFile::exists(QDir(t.dir()).filePath("sumiu.db")));
}

void TstArranque::startOnAServerFallenSilentEnds_data()
{
    // Where the server falls silent: after this many of its answers, counted from
    // those the opening takes (the connection with the driver's set-up and its own,
    // and the check of the schema).
    QTest::addColumn<int>("desdeAbertura"); // the answers after the opening's last (negative: before it)
    QTest::addColumn<bool>("primeira");     // or after the first answer, the connection just made
    QTest::addColumn<bool>("adiantada");    // the database opened ahead, as the program starts
    for (bool adiantada : {false, true}) {
        const char *como = adiantada ? "opened ahead" : "opened at the start";
        QTest::addRow("%s: once connected", como) << 0 << true << adiantada;
        QTest::addRow("%s: checking the schema", como) << -1 << false << adiantada;
        QTest::addRow("%s: reading the parameters", como) << 1 << false << adiantada;
    }
}

// A server that stops answering once the connection is made, whatever the start
// is waiting on then: the start ends with the silent server's message, as for a
// server that never answers, and the login never shows.
void TstArranque::startOnAServerFallenSilentEnds()
{
    QFETCH(int, desdeAbertura);
    QFETCH(bool, primeira);
    QFETCH(bool, adiantada);
    if (!onPostgres())
        QSKIP("a server is PostgreSQL's");
    const QUrl servidor(qEnvironmentVariable("KELMO_TEST_PG"));
    // How many answers the opening takes, on the schema the start opens: counted at the
    // second opening, as the first may leave what later ones find (the schema's rights
    // checked and noted), so that the count is that of the start's own opening.
    TestContext t(false);
    int abertura = 0;
    for (int vez = 0; vez < 2; ++vez) {
        IntermediarioMudo fiel(servidor.host(), servidor.port(), -1);
        QVERIFY(fiel.ok());
        AberturaAdiantada::Aberta a = AberturaAdiantada::abre(fiel.atraves(t.dbSpec));
        QVERIFY(a.banco.ok());
        QVERIFY(a.esquema.ok());
        abertura = fiel.respostas();
    }
    QVERIFY(abertura > 2);
    IntermediarioMudo mudo(servidor.host(), servidor.port(), primeira ? 1 : abertura + desdeAbertura);
    QVERIFY(mudo.ok());
    const QString endereco = mudo.atraves(t.dbSpec, {{"reply_timeout", "2"}});
    QVERIFY2(endereco.size() <= 79, qPrintable(endereco));
    t.writeFile("Servidor.ini", QString("[DataBase]\nPathName=%1\n").arg(endereco).toUtf8());
    if (adiantada)
        abreBancoAdiantado(t.ctx);
    t.msgs->answer(Resp::Ok);
    FrmSenha f(t.ctx, nullptr);
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QVERIFY2(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um erro no banco de dados:\r"), qPrintable(t.msgs->lastText()));
    QVERIFY2(t.msgs->lastText().contains("O servidor do banco de dados não responde ("), qPrintable(t.msgs->lastText()));
    // The client library's words are the log's; the clerk reads them in Portuguese.
    QVERIFY2(t.msgs->lastText().contains("(o prazo de espera se esgotou). Tente novamente quando ele voltar."),
             qPrintable(t.msgs->lastText()));
    QCOMPARE(t.nav->quits, 1);
    QVERIFY(f.encerrado());
    // A connection kept from before the silence tries a new session at its next
    // operation, which the silent server does not answer either: it says so.
    QCOMPARE(bool(t.ctx.db), desdeAbertura > 0);
    if (t.ctx.db) {
        auto r = t.db().selectOne("SELECT 1 AS um");
        QVERIFY(!r.ok());
        QVERIFY2(r.status.text().startsWith("O servidor do banco de dados não responde ("), qPrintable(r.status.text()));
        QVERIFY2(r.status.text().contains("(o prazo de espera se esgotou)"), qPrintable(r.status.text()));
        QVERIFY(t.db().sessaoEncerrada());
    }
}

QTEST_MAIN(TstArranque)
#include "tst_arranque.moc"
