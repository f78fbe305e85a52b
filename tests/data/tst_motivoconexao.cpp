// What the clerk reads of a connection's failure carries no English of the client
// library or the server: the reasons it knows are said in Portuguese, any other is
// left out of the text (the program's log keeps it).
#include "data/Database.h"
#include "data/VigiaResposta.h"
#include "support/TestContext.h"
#include <QRegularExpression>
#include <QUrl>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

class TstMotivoConexao : public QObject {
    Q_OBJECT
private slots:
    void semIngles_data();
    void semIngles();
    void aberturaRecusada();
};

void TstMotivoConexao::semIngles_data()
{
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("dito"); // what the text says of it in brackets (empty: no brackets)
    QTest::newRow("closed unexpectedly")
        << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n"
           "\tbefore or while processing the request."
        << "o servidor encerrou a conexão inesperadamente";
    QTest::newRow("timeout") << "timeout expired" << "o prazo de espera se esgotou";
    QTest::newRow("refused")
        << "could not connect to server: Connection refused\n\tIs the server running on host \"127.0.0.1\"?"
        << "a conexão foi recusada";
    QTest::newRow("administrator")
        << "FATAL:  terminating connection due to administrator command" << "um administrador encerrou a conexão";
    QTest::newRow("shutting down") << "FATAL:  the database system is shutting down"
                                   << "o servidor está sendo desligado";
    QTest::newRow("reset") << "could not receive data from server: Connection reset by peer"
                           << "a conexão foi interrompida";
    QTest::newRow("unknown") << "SSL SYSCALL error: Something unheard of" << QString();
    QTest::newRow("none") << QString() << QString();
}

void TstMotivoConexao::semIngles()
{
    QFETCH(QString, motivo);
    QFETCH(QString, dito);
    const QStringList textos{Database::textoSemServidor(motivo), Database::textoSessaoEncerrada(motivo),
                             Database::textoGravacaoIncerta(motivo), Database::textoGravacaoNaoFeita(motivo),
                             Database::textoSessaoPresa(motivo)};
    const QRegularExpression ingles(QStringLiteral(
        R"(\b(server|connection|closed|unexpectedly|timeout|expired|refused|terminating|administrator|command|)"
        R"(database system|shutting|reset|peer|could not|receive|SSL|SYSCALL|error|unheard)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &t : textos) {
        QVERIFY2(!ingles.match(t).hasMatch(), qPrintable(t));
        if (dito.isEmpty())
            QVERIFY2(!t.contains(u'('), qPrintable(t));
        else
            QVERIFY2(t.contains(QStringLiteral("(%1)").arg(dito)), qPrintable(t));
    }
    QVERIFY(!ingles.match(VigiaResposta::textoServidorMudo()).hasMatch());
}

// A connection the server refuses for its database: said in Portuguese, without the
// server's or the library's words.
void TstMotivoConexao::aberturaRecusada()
{
    if (!onPostgres())
        QSKIP("a server's refusal");
    QUrl url(qEnvironmentVariable("KELMO_TEST_PG"));
    url.setPath(QStringLiteral("/kelmo_banco_que_nao_existe"));
    auto r = Database::open(url.toString());
    QVERIFY(!r.ok());
    QCOMPARE(r.status.text(), QString("O banco de dados indicado não existe no servidor."));
}

QTEST_GUILESS_MAIN(TstMotivoConexao)
#include "tst_motivoconexao.moc"
