#include "core/LinhasCompactas.h"
#include <QTest>

using namespace kelmo;

class TstLinhasCompactas : public QObject {
    Q_OBJECT
private slots:
    void devolveAsMesmasLinhas();
    void comecaComoStartsWith();
};

namespace {
// Plain, accented, empty, outside the basic plane, a lone surrogate, and lines that
// cross from one block into the next (one longer than a block).
QStringList variadas()
{
    QStringList l{QStringLiteral("Supino Reto                    - 002"), QStringLiteral("Ábaco ÇÃO ß é"), QString(),
                  QStringLiteral("emoji \U0001F600 fim"), QString(QChar(0xD800)) + QStringLiteral("x"),
                  QString(70000, u'é') + QStringLiteral("!")};
    for (int i = 0; i < 3000; ++i)
        l << QStringLiteral("%1 | Proveniente.: José da Silva %2").arg(i, 10).arg(QString(i % 40, u'-'));
    return l;
}
} // namespace

void TstLinhasCompactas::devolveAsMesmasLinhas()
{
    const QStringList l = variadas();
    LinhasCompactas c;
    for (const QString &s : l)
        c.acrescenta(s);
    QCOMPARE(c.size(), l.size());
    QStringList esperado = l;
    // A lone surrogate (no text read from a database holds one) cannot be written as
    // UTF-8: it comes back as the replacement character.
    esperado[4] = QString(QChar::ReplacementCharacter) + QStringLiteral("x");
    QCOMPARE(c.todas(), esperado);
    QCOMPARE(c.at(-1), QString());
    QCOMPARE(c.at(c.size()), QString());
    c.clear();
    QVERIFY(c.isEmpty());
    c.acrescenta(u"de novo");
    QCOMPARE(c.todas(), QStringList{"de novo"});
}

void TstLinhasCompactas::comecaComoStartsWith()
{
    const QStringList l = variadas();
    LinhasCompactas c;
    for (const QString &s : l)
        c.acrescenta(s);
    const QStringList prefixos{QString(), "s", "SUPINO R", "supino reto    x", "á", "ÁBACO ç", "ábaco çãO SS", "ABACO",
                               "e", "emoji \U0001F600", "EMOJI \U0001F600 FIMX", "é", "ÉÉÉ", "         1 | p",
                               "        12 | proveniente.: josé", "        12 | proveniente.: jose", "x"};
    for (qsizetype i = 0; i < c.size(); ++i)
        for (const QString &p : prefixos)
            if (i != 4)
                QVERIFY2(c.comeca(i, p) == l[i].startsWith(p, Qt::CaseInsensitive),
                         qPrintable(QStringLiteral("line %1, prefix \"%2\"").arg(i).arg(p)));
    QVERIFY(!c.comeca(-1, QString()));
    QVERIFY(!c.comeca(c.size(), QString()));
}

QTEST_MAIN(TstLinhasCompactas)
#include "tst_linhascompactas.moc"
