// A hint is written where the window shows its status strip: every registered
// window is opened offscreen on a small database and the mouse is moved over each
// of its visible controls; a strip that then shows must be one the window placed
// (as wide as a third of the window at least), never one made on the spot that
// sits unplaced in the window's corner.
#include "support/CadaJanela.h"
#include "support/FormDriver.h"
#include <QLabel>

using namespace kelmo;
using namespace kelmo::test;

class TstFaixaDicas : public QObject {
    Q_OBJECT
private slots:
    void cadaJanela_data() { linhaPorJanela(); }
    void cadaJanela()
    {
        QFETCH(QString, form);
        TestContext t;
        t.msgs->lenient = true;
        fichas(t);
        auto w = abreJanela(t, form);
        if (!w)
            QSKIP("the window does not open bare");
        QList<QPointer<QWidget>> controles;
        for (QWidget *c : w->findChildren<QWidget *>())
            if (c->window() == w.get() && c->isVisible())
                controles << c;
        QTest::mouseMove(w.get(), QPoint(3, 3));
        for (const QPointer<QWidget> &c : controles) {
            if (!c || !c->isVisible() || !w->isVisible())
                continue;
            QTest::mouseMove(c, QPoint(c->width() / 2, c->height() / 2));
            for (QLabel *l : w->findChildren<QLabel *>(QStringLiteral("Mensagem")))
                QVERIFY2(!l->isVisible() || l->width() * 3 >= w->width(),
                         qPrintable(QStringLiteral("a strip %1x%2 at %3,%4 after the mouse over %5")
                                        .arg(l->width()).arg(l->height()).arg(l->x()).arg(l->y())
                                        .arg(c->objectName())));
        }
    }
};

QTEST_MAIN(TstFaixaDicas)
#include "tst_faixadicas.moc"
