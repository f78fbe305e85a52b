// An amount the program writes into a box is drawn whole: a number wider than the
// box is drawn in a narrower face of the box's font and the box takes its own font
// back as soon as its text fits; what fits, and any text that is not a number, is
// drawn as always.
#include "support/FormDriver.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ValorInteiro.h"
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Every character drawn: the text's width in the box's font and the caret within
// the text area.
bool inteiro(const QLineEdit *b)
{
    return QFontMetrics(b->font()).horizontalAdvance(b->text()) + 2 <= areaDoTexto(b).width();
}

} // namespace

class TstValorInteiro : public QObject {
    Q_OBJECT
private slots:
    void caixa_data();
    void caixa();
    void digitado();
};

void TstValorInteiro::caixa_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("fonte"); // the box's own font; empty: the window's
    QTest::newRow("window font") << 80 << QString();
    QTest::newRow("own font") << 80 << QStringLiteral("Courier New");
    QTest::newRow("narrow box") << 60 << QStringLiteral("Courier New");
}

// A box written by the program: an amount that fits, one that does not, one that
// fits again, and a long text that is not a number.
void TstValorInteiro::caixa()
{
    QFETCH(int, largura);
    QFETCH(QString, fonte);
    QWidget janela;
    janela.setFont(QFont(QStringLiteral("Arial"), 8));
    auto *b = new QLineEdit(&janela);
    b->setGeometry(0, 0, largura, 21);
    b->setAlignment(Qt::AlignRight);
    if (!fonte.isEmpty())
        b->setFont(QFont(fonte, 9));
    const QFont propria = b->font();
    const bool definida = b->testAttribute(Qt::WA_SetFont);

    escreve(b, QStringLiteral("1,00"));
    QCOMPARE(b->font(), propria);
    QVERIFY(inteiro(b));

    for (const char *grande : {"9.999.999.999,00", "-100.000.000,00", "1000000000000"}) {
        escreve(b, QString::fromLatin1(grande));
        QCOMPARE(b->text(), QString::fromLatin1(grande));
        QCOMPARE(b->cursorPosition(), 0);
        QVERIFY2(inteiro(b), grande);
        QVERIFY(textoCabe(b));
        QCOMPARE(fontePropria(b), propria);
        QCOMPARE(b->font().family(), propria.family());
        QVERIFY(b->font() != propria);
    }

    // Fits again: the box's own font, inherited again when it was the window's.
    escreve(b, QStringLiteral("12,50"));
    QCOMPARE(b->font(), propria);
    QCOMPARE(b->testAttribute(Qt::WA_SetFont), definida);
    janela.setFont(QFont(QStringLiteral("Arial"), 10));
    if (fonte.isEmpty())
        QCOMPARE(b->font().pointSize(), 10);

    // A text that is not a number scrolls as always.
    const QFont agora = b->font();
    escreve(b, QStringLiteral("Rua das Palmeiras Imperiais, 1234, apartamento 56"));
    QCOMPARE(b->font(), agora);
    QVERIFY(!inteiro(b));
}

// Once the box shows amounts, what is typed follows the same rule: a typed amount
// wider than the box is drawn whole, a shorter one in the box's own font.
void TstValorInteiro::digitado()
{
    QWidget janela;
    auto *b = new QLineEdit(&janela);
    b->setGeometry(0, 0, 90, 21);
    janela.show();
    const QFont propria = b->font();
    escreve(b, QStringLiteral("0,00"));
    QCOMPARE(b->font(), propria);
    foca(b);
    b->selectAll();
    digita(b, QStringLiteral("99999999999999"));
    QVERIFY(inteiro(b));
    QVERIFY(b->font() != propria);
    b->selectAll();
    digita(b, QStringLiteral("15"));
    QCOMPARE(b->font(), propria);
    // A box the program never wrote an amount into is left alone.
    auto *outra = new QLineEdit(&janela);
    outra->setGeometry(0, 30, 40, 21);
    foca(outra);
    digita(outra, QStringLiteral("99999999999999"));
    QCOMPARE(outra->font(), propria);
}

QTEST_MAIN(TstValorInteiro)
#include "tst_valorinteiro.moc"
