// A start that cannot reach or trust its database ends the program with the
// message of the failure before the login shows: never a hang, never a silent
// empty database.
#include "support/ServidorMudo.h"
#include "support/TestContext.h"
#include "core/Mensagens.h"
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
};

void TstArranque::failedStartShowsItsMessageAndEnds_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("texto");
    QTest::newRow("named database file missing") << "ausente" << "Não foi possível encontrar o arquivo";
    QTest::newRow("server that never answers") << "mudo" << "timeout expired";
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

QTEST_MAIN(TstArranque)
#include "tst_arranque.moc"
