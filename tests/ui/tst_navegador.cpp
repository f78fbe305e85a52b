#include "support/TestContext.h"
#include "ui/QtNavigator.h"
#include <QApplication>
#include <QDialog>
#include <QTest>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// The window of that name among the program's windows.
QWidget *janela(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nome)
            return w;
    return nullptr;
}
} // namespace

class TstNavegador : public QObject {
    Q_OBJECT
private slots:
    void janelaPrincipalQueSai();
    void janelaQueSobreviveAoNavegador();
};

// A main window closed (it deletes itself) is no longer open for the navigator.
void TstNavegador::janelaPrincipalQueSai()
{
    TestContext t;
    QtNavigator nav(t.ctx);
    nav.showMain("FrmNaoFeito");
    QWidget *w = janela("FrmNaoFeito");
    QVERIFY(w);
    QVERIFY(nav.isVisible("frmnaofeito"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!janela("FrmNaoFeito"));
    QVERIFY(!nav.isVisible("FrmNaoFeito"));
}

// At the program's end the navigator goes before the windows it showed: their
// going reaches nothing of it.
void TstNavegador::janelaQueSobreviveAoNavegador()
{
    TestContext t;
    auto nav = std::make_unique<QtNavigator>(t.ctx);
    nav->showMain("FrmNaoFeito");
    QWidget *w = janela("FrmNaoFeito");
    QVERIFY(w);
    nav.reset();
    // The next navigator (made where the first one was, as memory goes) shows a
    // window of the same name; the first window going leaves it open.
    auto outro = std::make_unique<QtNavigator>(t.ctx);
    outro->showMain("FrmNaoFeito");
    QVERIFY(outro->isVisible("FrmNaoFeito"));
    delete w;
    QVERIFY(outro->isVisible("FrmNaoFeito"));
    delete janela("FrmNaoFeito");
    QVERIFY(!outro->isVisible("FrmNaoFeito"));
}

QTEST_MAIN(TstNavegador)
#include "tst_navegador.moc"
