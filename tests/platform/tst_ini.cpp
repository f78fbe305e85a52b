/*
 * Checks how settings are read from INI files: from text in memory, from files written into a
 * temporary folder, and through Config on top of them. The first tests cover spelling, encoding
 * and missing entries. The table-driven ones at the end pin down value lengths, where a plain read
 * must give the whole value and a limited read must fall back to the default and explain itself.
 */
#include "platform/Config.h"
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
    void valuesAreReadWhole_data();
    void valuesAreReadWhole();
    void valuePastItsLimitIsRefusedByName_data();
    void valuePastItsLimitIsRefusedByName();
};

void TstIni::sectionsAndKeysIgnoreCase()
{
    IniFile ini;
    // Blanks around the key and the value are dropped, and the section lookup also has to match
    // the accented "ó" with "Ó", which folding of plain ASCII letters would miss.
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
    // The literal is split after \xE1 because the "de" that follows are hex digits and would join
    // the escape. Neither 0xE1 nor 0xE3 is followed by a continuation byte here, so the text is
    // not valid UTF-8 and must be read as Windows-1252.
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

// A value of any length is given whole: a database path or address, a folder.
void TstIni::valuesAreReadWhole_data()
{
    QTest::addColumn<QString>("valor");
    // Both rows are built to be exactly n characters: the path is cut at n - 3 to make room for
    // ".db", and the address pads its 69 fixed characters, so n must not go below 69.
    for (int n : {79, 80, 200}) {
        QTest::addRow("path of %d", n) << ("/srv/kelmo/" + QString("dados-da-academia/").repeated(12)).left(n - 3) + ".db";
        const QString endereco = "postgresql://servidor.academia.local:5432/kelmo?user=recepcao&schema=";
        QTest::addRow("address of %d", n) << endereco + QString(n - endereco.size(), 'a');
    }
}

void TstIni::valuesAreReadWhole()
{
    QFETCH(QString, valor);
    QVERIFY(valor.size() == 79 || valor.size() == 80 || valor.size() == 200);
    QTemporaryDir dir;
    QFile f(dir.filePath("Servidor.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[DataBase]\r\nPathName=  " + valor.toUtf8() + "  \r\n");
    f.close();
    QCOMPARE(IniFile(f.fileName()).value("DataBase", "PathName", "ArqXXX.mdb"), valor);
    QCOMPARE(Config(dir.path()).lePathDataBase(), valor);
}

// A reader that keeps a value within a limit refuses a longer one by name and gives
// the default; one within the limit is given whole.
void TstIni::valuePastItsLimitIsRefusedByName_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("limite");
    for (int n : {79, 80, 200}) {
        QTest::addRow("%d, limit 30", n) << n << 30;
        QTest::addRow("%d, limit 80", n) << n << 80;
    }
}

void TstIni::valuePastItsLimitIsRefusedByName()
{
    QFETCH(int, tamanho);
    QFETCH(int, limite);
    QTemporaryDir dir;
    QFile f(dir.filePath("CONFIG.INI"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The limit counts characters, not bytes: at 80 this text takes 98 bytes in UTF-8, two for
    // each "ç" and "ã", and must still pass a limit of 80. The cut must not end in a blank, which
    // the reader would trim.
    const QString valor = QString("Recepção ").repeated(30).left(tamanho);
    f.write("[Login]\nNome=" + valor.toUtf8() + "\n");
    f.close();
    // Starts non-empty so that the accepted case proves the call clears it.
    QString recusa = "antes";
    const QString lido = Config(dir.path()).leConfig("Login", "Nome", "padrão", limite, recusa);
    if (tamanho <= limite) {
        QCOMPARE(lido, valor);
        QCOMPARE(recusa, QString());
        return;
    }
    QCOMPARE(lido, QString("padrão"));
    QCOMPARE(recusa, QString("Atenção!!! O valor de Nome na seção [Login] do arquivo %1 passa do limite de %2 "
                             "caracteres e não foi usado. Corrija o arquivo.")
                         .arg(f.fileName()).arg(limite));
}

QTEST_GUILESS_MAIN(TstIni)
#include "tst_ini.moc"
