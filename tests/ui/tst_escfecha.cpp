// Esc closes a form from whichever control holds the focus: every registered form
// is opened offscreen on a small database and asked first, with no control in
// between, whether its Esc closes it; if so, each control that takes the focus
// (a register's code box that takes digits only, a date box, an amount box, a
// list, a button) is given the focus in a fresh copy of the form, Esc is pressed
// there, and the form must close. The catalogue registers are also closed from
// their code box after a save, where the focus stands then.
#include "support/CadaJanela.h"
#include "support/FormDriver.h"
#include "gym/tst_mensalsuporte.h"
#include "core/Navigator.h"
#include "ui/patterns/RegisterFormB.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>

using namespace kelmo;
using namespace kelmo::test;
using namespace kelmo::test::mensal;

namespace {

QString nome(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The controls of the window a user can put the focus in, as a path of object
// names (the n-th control of that name when several share it).
QStringList controles(QWidget *janela)
{
    QStringList out;
    QHash<QString, int> vistos;
    for (QWidget *c : janela->findChildren<QWidget *>()) {
        if (c->window() != janela || !c->isVisible() || !c->isEnabled() || c->focusProxy()
            || !(c->focusPolicy() & Qt::TabFocus))
            continue;
        // A list's own parts belong to the list.
        if (auto *p = c->parentWidget(); p && p != janela && qobject_cast<QAbstractScrollArea *>(p->parentWidget()))
            continue;
        const QString n = nome(c);
        out << n + u'#' + QString::number(vistos[n]++);
    }
    return out;
}

QWidget *controle(QWidget *janela, const QString &chave)
{
    const QString n = chave.section(u'#', 0, 0);
    const int i = chave.section(u'#', 1).toInt();
    int k = 0;
    for (QWidget *c : janela->findChildren<QWidget *>())
        if (c->window() == janela && c->isVisible() && c->isEnabled() && !c->focusProxy()
            && (c->focusPolicy() & Qt::TabFocus) && nome(c) == n && k++ == i)
            return c;
    return nullptr;
}

// Esc, as the keyboard sends it, to the control that holds the focus.
void esc()
{
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, Qt::Key_Escape);
    QCoreApplication::processEvents();
}

} // namespace

class TstEscFecha : public QObject {
    Q_OBJECT
private slots:
    void cadaControle_data();
    void cadaControle();
    void cadastroDepoisDeGravar_data();
    void cadastroDepoisDeGravar();
};

void TstEscFecha::cadaControle_data() { linhaPorJanela(); }

void TstEscFecha::cadaControle()
{
    QFETCH(QString, form);
    TestContext t;
    t.msgs->lenient = true;
    fichas(t);
    QStringList caixas;
    {
        auto w = abreJanela(t, form);
        if (!w || !w->isVisible())
            QSKIP("the window does not stay open without a caller");
        caixas = controles(w.get());
        // The form's own Esc, with no control in between.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &release);
        QCoreApplication::processEvents();
        if (w->isVisible())
            QSKIP("Esc does not close this form");
    }
    if (caixas.isEmpty())
        QSKIP("no control takes the focus");
    QStringList ficaram;
    for (const QString &chave : std::as_const(caixas)) {
        auto w = abreJanela(t, form);
        QVERIFY2(w && w->isVisible(), qPrintable(chave));
        QWidget *c = controle(w.get(), chave);
        if (!c)
            continue; // a control the form shows only in another state
        foca(c);
        const QString comFoco = QApplication::focusWidget() ? nome(QApplication::focusWidget()) : QString();
        esc();
        if (w->isVisible())
            ficaram << chave + (comFoco == nome(c) ? QString() : u'>' + comFoco);
    }
    QVERIFY2(ficaram.isEmpty(), qPrintable(form + " stays open on Esc in: " + ficaram.join(", ")));
}

// The catalogue registers keep the focus in their code box after a save: Esc closes
// them from there too, also when they were opened to register a code on the fly.
void TstEscFecha::cadastroDepoisDeGravar_data()
{
    QTest::addColumn<QString>("form");
    for (const char *f : {"FrmAparelho", "FrmObjetivo", "FrmPlano", "FrmClassificacao", "FrmCategoria",
                          "FrmMedidaCorporal", "FrmCargo"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TstEscFecha::cadastroDepoisDeGravar()
{
    QFETCH(QString, form);
    TestContext t;
    t.msgs->lenient = true;
    auto f = abreForm<RegisterFormB>(t, form);
    QVERIFY(f);
    QCOMPARE(QApplication::focusWidget(), f->TxtCodigo);
    esc();
    QVERIFY(!f->isVisible());
    QVERIFY(abre(f.get()));
    foca(f->descricao());
    digita(f->descricao(), "Primeiro");
    if (f->extra()) {
        foca(f->extra());
        digita(f->extra(), "cm");
    }
    clica(f->CmdGravar);
    QCOMPARE(QApplication::focusWidget(), f->TxtCodigo);
    digita(f->TxtCodigo, "1");
    esc();
    QVERIFY(!f->isVisible());
}

QTEST_MAIN(TstEscFecha)
#include "tst_escfecha.moc"
