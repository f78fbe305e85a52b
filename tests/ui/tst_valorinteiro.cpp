// An amount the program writes into a box is drawn whole: a number wider than the
// box is drawn in a narrower face of the box's font and the box takes its own font
// back as soon as its text fits; what fits, and any text that is not a number, is
// drawn as always.
#include "support/FormDriver.h"
#include "support/ValorVisivel.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ValorInteiro.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QTest>
#include <QWidget>
#include <functional>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Every character drawn: the text's width in the box's font and the caret within
// the text area.
bool inteiro(const QLineEdit *b)
{
    return QFontMetrics(b->font()).horizontalAdvance(b->text()) + 2 <= areaDoTexto(b).width();
}

// Whether the label would show the text whole in its own font.
bool cabeSemPadrao(const QLabel *l, const QFont &fonte, const QString &texto)
{
    const QRect area = areaDoTexto(l);
    const QFontMetrics fm(fonte);
    if (!l->wordWrap())
        return fm.horizontalAdvance(texto) <= area.width();
    const QRect usado = fm.boundingRect(area, Qt::TextWordWrap | l->alignment(), texto);
    return usado.width() <= area.width() && usado.height() <= area.height();
}

} // namespace

class TstValorInteiro : public QObject {
    Q_OBJECT
private slots:
    void caixa_data();
    void caixa();
    void digitado();
    void rotulo_data();
    void rotulo();
    void coluna_data();
    void coluna();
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

// The amount labels of the screens, as they are built: a balance or a total on one
// line (right-aligned, in the window's font, the list's fixed font or a large bold
// one; with or without a frame), and an amount in words that wraps.
void TstValorInteiro::rotulo_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("altura");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<int>("pontos");
    QTest::addColumn<bool>("moldura");
    QTest::addColumn<bool>("quebra");
    QTest::addColumn<QString>("comum");
    QTest::addColumn<QStringList>("grandes");
    const QStringList valores{QStringLiteral("9.999.999.999,00"), QStringLiteral("-100.000.000,00")};
    QTest::newRow("balance, window font, framed") << 76 << 19 << QString() << 0 << true << false
                                                  << QStringLiteral("1.234,56") << valores;
    QTest::newRow("note total, fixed font") << 87 << 17 << QStringLiteral("Courier New") << 9 << false << false
                                            << QStringLiteral("12.345,67") << valores;
    QTest::newRow("interest total, fixed font") << 60 << 17 << QStringLiteral("Courier New") << 9 << false << false
                                                << QStringLiteral("123,45") << valores;
    QTest::newRow("supplier balance, large bold") << 129 << 25 << QStringLiteral("Courier New") << 12 << false
                                                  << false << QStringLiteral("1.500,00") << valores;
    QTest::newRow("amount in words") << 180 << 41 << QString() << 0 << false << true
                                     << QStringLiteral("mil e quinhentos reais")
                                     << QStringList{QStringLiteral(
                                            "nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa "
                                            "e nove mil, novecentos e noventa e nove reais e noventa e nove centavos")};
}

// Written through the pattern: an ordinary amount in the label's own font, exactly
// as before; the largest ones drawn whole within the label; an ordinary one again
// takes the own font back.
void TstValorInteiro::rotulo()
{
    QFETCH(int, largura);
    QFETCH(int, altura);
    QFETCH(QString, fonte);
    QFETCH(int, pontos);
    QFETCH(bool, moldura);
    QFETCH(bool, quebra);
    QFETCH(QString, comum);
    QFETCH(QStringList, grandes);
    QWidget janela;
    janela.setFont(QFont(QStringLiteral("Arial"), 8));
    auto *l = new QLabel(&janela);
    l->setGeometry(0, 0, largura, altura);
    if (!fonte.isEmpty()) {
        QFont f(fonte, pontos);
        f.setBold(pontos >= 12);
        l->setFont(f);
    }
    if (moldura)
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setWordWrap(quebra);
    l->setAlignment(quebra ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
    const QFont propria = l->font();
    const bool definida = l->testAttribute(Qt::WA_SetFont);
    const auto inteiro = [l] { return rotuloInteiro(l); };

    escreveValor(l, comum);
    QCOMPARE(l->text(), comum);
    QCOMPARE(l->font(), propria);
    QVERIFY(inteiro());
    for (const QString &grande : grandes) {
        // Without the pattern the amount is cut.
        QVERIFY2(!cabeSemPadrao(l, propria, grande), qPrintable(grande));
        escreveValor(l, grande);
        QCOMPARE(l->text(), grande);
        QVERIFY2(inteiro(), qPrintable(grande));
        QVERIFY(textoCabe(l));
        QCOMPARE(l->font().family(), propria.family());
        QCOMPARE(fontePropria(l), propria);
    }
    escreveValor(l, comum);
    QCOMPARE(l->font(), propria);
    QCOMPARE(l->testAttribute(Qt::WA_SetFont), definida);
}

// The views with a column of amounts, as they are built: a tree of fixed column
// widths filled item by item, and a table over a model that gains rows as the
// user scrolls and replaces them in place.
void TstValorInteiro::coluna_data()
{
    QTest::addColumn<bool>("tabela");
    QTest::newRow("tree, fee list") << false;
    QTest::newRow("table, member browser") << true;
}

void TstValorInteiro::coluna()
{
    QFETCH(bool, tabela);
    QWidget janela;
    janela.setFont(QFont(QStringLiteral("Arial"), 8));
    constexpr int padrao = 70, coluna = 1;
    QAbstractItemView *view = nullptr;
    QHeaderView *h = nullptr;
    std::function<void(const QStringList &)> acrescenta;
    std::function<void(int, const QString &)> altera;
    std::function<void()> limpa;
    QStandardItemModel modelo(0, 3);
    if (tabela) {
        auto *t = new QTableView(&janela);
        t->setModel(&modelo);
        view = t;
        h = t->horizontalHeader();
        h->resizeSection(coluna, padrao);
        acrescenta = [&modelo](const QStringList &valores) {
            for (const QString &v : valores)
                modelo.appendRow({new QStandardItem(QStringLiteral("x")), new QStandardItem(v),
                                  new QStandardItem(QStringLiteral("y"))});
        };
        altera = [&modelo](int r, const QString &v) { modelo.item(r, coluna)->setText(v); };
        limpa = [&modelo] { modelo.removeRows(0, modelo.rowCount()); };
    } else {
        auto *t = new QTreeWidget(&janela);
        t->setColumnCount(3);
        t->setColumnWidth(coluna, padrao);
        view = t;
        h = t->header();
        acrescenta = [t](const QStringList &valores) {
            for (const QString &v : valores) {
                auto *item = new QTreeWidgetItem(t, {QStringLiteral("x"), v, QStringLiteral("y")});
                item->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
            }
        };
        altera = [t](int r, const QString &v) { t->topLevelItem(r)->setText(coluna, v); };
        limpa = [t] { t->clear(); };
    }
    view->setGeometry(0, 0, 400, 200);
    colunaDeValorInteira(view, coluna, padrao);
    h->resizeSection(coluna, padrao);

    // Every amount drawn whole: the column holds the text and its margins.
    const int margem = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) +
                       (tabela ? 1 : 0);
    const auto inteiros = [&] {
        const QAbstractItemModel *m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString texto = m->index(r, coluna).data().toString();
            if (QFontMetrics(view->font()).horizontalAdvance(texto) > h->sectionSize(coluna) - margem)
                return false;
        }
        return true;
    };

    acrescenta({QStringLiteral("150,00"), QStringLiteral("1.234,56")});
    QCOMPARE(h->sectionSize(coluna), padrao);
    QVERIFY(inteiros());
    for (const char *grande : {"9.999.999.999,00", "-100.000.000,00"})
        QVERIFY(QFontMetrics(view->font()).horizontalAdvance(QString::fromLatin1(grande)) > padrao - margem);

    acrescenta({QStringLiteral("-100.000.000,00")});
    QVERIFY(h->sectionSize(coluna) > padrao);
    QVERIFY(inteiros());
    altera(0, QStringLiteral("9.999.999.999,00"));
    QVERIFY(inteiros());
    // The wide amounts gone, the column is its own width again.
    limpa();
    acrescenta({QStringLiteral("150,00")});
    QCOMPARE(h->sectionSize(coluna), padrao);
    acrescenta({QStringLiteral("9.999.999.999,00"), QStringLiteral("12,00")});
    QVERIFY(inteiros());
    QCOMPARE(h->sectionSize(0), h->defaultSectionSize());
}

QTEST_MAIN(TstValorInteiro)
#include "tst_valorinteiro.moc"
