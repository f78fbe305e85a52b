#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

using namespace kelmo;

class TstIni : public QObject {
    Q_OBJECT
private slots:
    void sectionsAndKeysIgnoreCase();
    void missingGivesDefault();
    void readsWindows1252AndUtf8();
    void findsFileWithoutCase();
    void cp1252Encoding();
};

void TstIni::sectionsAndKeysIgnoreCase()
{
    IniFile ini;
    ini.loadText("; comment\n[DataBase]\nPathName =  dados\\base.mdb  \n[Diretórios]\nFotos=c:\\fotos\n");
    QCOMPARE(ini.value("database", "PATHNAME"), QString("dados\\base.mdb"));
    QCOMPARE(ini.value("DIRETÓRIOS", "fotos"), QString("c:\\fotos"));
}

void TstIni::missingGivesDefault()
{
    IniFile ini("/nonexistent/Servidor.ini");
    QVERIFY(!ini.exists());
    QCOMPARE(ini.value("DataBase", "PathName", "ArqXXX.mdb"), QString("ArqXXX.mdb"));
    IniFile ini2;
    ini2.loadText("[A]\nx=1\n");
    QCOMPARE(ini2.value("A", "y", "d"), QString("d"));
    QCOMPARE(ini2.value("B", "x", "d"), QString("d"));
}

void TstIni::readsWindows1252AndUtf8()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("a.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Empresa]\r\nNome=Ac\xE1" "demia S\xE3o Jo\xE3o\r\n");
    f.close();
    QCOMPARE(IniFile(f.fileName()).value("Empresa", "Nome"), QString("Acádemia São João"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QString("[Empresa]\nNome=São João\n").toUtf8());
    f.close();
    QCOMPARE(IniFile(f.fileName()).value("Empresa", "Nome"), QString("São João"));
}

void TstIni::findsFileWithoutCase()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("SERVIDOR.INI"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(IniFile::findFile(dir.path(), "Servidor.ini"), dir.filePath("SERVIDOR.INI"));
}

void TstIni::cp1252Encoding()
{
    QCOMPARE(cp1252::encode("Ação €"), QByteArray("A\xE7\xE3o \x80"));
    QCOMPARE(cp1252::encode("a\u4E2Db"), QByteArray("a?b"));
    QCOMPARE(cp1252::encode("\x1B" "E"), QByteArray("\x1B" "E")); // control codes pass untouched
    QCOMPARE(cp1252::decode("\x80\xE7"), QString("€ç"));
}

QTEST_GUILESS_MAIN(TstIni)
#include "tst_ini.moc"
