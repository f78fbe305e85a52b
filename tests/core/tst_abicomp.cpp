/*
 * Tests ConverteAbicomp twice over: on short texts with known bytes, and on all 256 byte values,
 * where 63 listed codes must map to 161 up to 223 and the rest stay as they are.
 */
#include "core/Abicomp.h"
#include <QSet>
#include <QTest>

using namespace kelmo;

static QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int x : b)
        out += char(x);
    return out;
}

class TstAbicomp : public QObject {
    Q_OBJECT
private slots:
    void casos_data();
    void casos();
    void tabelaCompleta();
};

void TstAbicomp::casos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("impresso");
    QTest::newRow("ascii") << "Treino A - 3x12 {ok}" << QByteArray("Treino A - 3x12 {ok}");
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("acai") << QString::fromUtf8("Açaí") << bytes({'A', 198, 'a', 204});
    // The two codes swap, 192 to 161 and 161 to 192, so a conversion made by successive
    // replacements would turn the first letter back.
    QTest::newRow("each once") << QString::fromUtf8("À¡") << bytes({161, 192});
    QTest::newRow("diaeresis") << QString::fromUtf8("Öö") << bytes({180, 212});
    QTest::newRow("ae and y diaeresis") << QString::fromUtf8("ÆæŸÿ") << bytes({181, 213, 186, 218});
    QTest::newRow("no row") << QString::fromUtf8("©¦") << bytes({169, 166});
    QTest::newRow("outside the code page") << QString::fromUtf8("a→b") << QByteArray("a?b");
}

void TstAbicomp::casos()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, impresso);
    QCOMPARE(ConverteAbicomp(texto), impresso);
}

void TstAbicomp::tabelaCompleta()
{
    // Row k of the table: Windows-1252 code -> 160 + k.
    const int origem[63] = {192, 193, 194, 195, 196, 199, 200, 201, 202, 203, 204, 205, 206, 207, 209, 210,
                            211, 212, 213, 214, 198, 217, 218, 219, 220, 159, 168, 163, 180, 167, 176, 161,
                            224, 225, 226, 227, 228, 231, 232, 233, 234, 235, 236, 237, 238, 239, 241, 242,
                            243, 244, 245, 246, 230, 249, 250, 251, 252, 255, 223, 170, 186, 191, 177};
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += char(b);
    const QByteArray conv = ConverteAbicomp(todos);
    // One byte out for each byte in is what lets conv be indexed by the source code below.
    QCOMPARE(conv.size(), 256);
    QSet<int> convertidos;
    for (int k = 0; k < 63; ++k) {
        // For example 231 stands at k = 37 and must give 198. The uchar cast keeps bytes above 127
        // from reading as negative where char is signed.
        QCOMPARE(int(uchar(conv[origem[k]])), 161 + k);
        convertidos.insert(origem[k]);
    }
    QCOMPARE(convertidos.size(), 63);
    // The other 193 codes must come through unchanged.
    for (int b = 0; b < 256; ++b)
        if (!convertidos.contains(b))
            QCOMPARE(int(uchar(conv[b])), b);
}

QTEST_GUILESS_MAIN(TstAbicomp)
#include "tst_abicomp.moc"
