// A hint is written where the window shows its status strip: every registered
// window is opened offscreen on a small database and the mouse is moved over each
// of its visible controls; a strip that then shows must be one the window placed
// (as wide as a third of the window at least), never one made on the spot that
// sits unplaced in the window's corner.
#include "support/CadaJanela.h"
#include "support/FormDriver.h"
#include "ui/patterns/FormBase.h"
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

using namespace kelmo;
using namespace kelmo::test;

namespace {
// The mouse moved onto the control's middle, its move sent to the control itself
// (the platform's pointer left where it is).
void passaMouse(QWidget *w)
{
    const QPoint local(w->width() / 2, w->height() / 2);
    QMouseEvent ev(QEvent::MouseMove, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}
} // namespace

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

    // A dialog that writes into its opener's strip hands it back when it closes,
    // however it closes: the strip shows what the opener says, the sentence of the
    // control under the pointer, else of its focused control, else its own.
    void faixaEmprestadaDevolvida_data()
    {
        QTest::addColumn<int>("fecho");
        QTest::addColumn<int>("ponteiro"); // 0 away, 1 over a control with a sentence, 2 over one without
        for (int p : {0, 1, 2}) {
            QTest::addRow("Esc %d", p) << 0 << p;
            QTest::addRow("fechado %d", p) << 1 << p;
            QTest::addRow("destruido %d", p) << 2 << p;
        }
    }
    void faixaEmprestadaDevolvida()
    {
        QFETCH(int, fecho);
        QFETCH(int, ponteiro);
        TestContext t;
        Dono dono(t.ctx);
        QVERIFY(abre(&dono));
        foca(dono.focada);
        QCursor::setPos(dono.mapToGlobal(QPoint(-400, -400)));
        auto *d = new Emprestimo(t.ctx, &dono);
        QPointer<Emprestimo> vivo(d);
        QVERIFY(abre(d));
        passaMouse(d->botao);
        QCOMPARE(dono.mensagem()->text(), QString("Sentença do diálogo."));
        QWidget *sob = ponteiro == 1 ? static_cast<QWidget *>(dono.outra) : dono.semDica;
        if (ponteiro)
            QCursor::setPos(sob->mapToGlobal(QPoint(3, 3)));
        switch (fecho) {
        case 0: QTest::keyClick(d, Qt::Key_Escape); break;
        case 1: d->close(); break;
        default: delete d; break;
        }
        rodaLaco();
        const QString esperado = ponteiro == 1 ? QString("Sentença da outra.") : QString("Sentença da focada.");
        QCOMPARE(dono.mensagem()->text(), esperado);
        delete vivo.data();
        rodaLaco();
        QCOMPARE(dono.mensagem()->text(), esperado);
    }

    // A panel closing whose control's sentence the strip shows: the strip says what
    // the window says now (its focused control's sentence).
    void painelFechado()
    {
        TestContext t;
        Dono dono(t.ctx);
        QVERIFY(abre(&dono));
        QCursor::setPos(dono.mapToGlobal(QPoint(-400, -400)));
        foca(dono.focada);
        passaMouse(dono.noPainel);
        QCOMPARE(dono.mensagem()->text(), QString("Sentença do painel."));
        dono.painel->hide();
        rodaLaco();
        QCOMPARE(dono.mensagem()->text(), QString("Sentença da focada."));
        // A control of the window hidden that the strip does not speak of leaves it.
        passaMouse(dono.outra);
        dono.semDica->hide();
        rodaLaco();
        QCOMPARE(dono.mensagem()->text(), QString("Sentença da outra."));
    }

private:
    // A window with a strip, boxes with and without a sentence and a panel.
    class Dono : public FormBase {
    public:
        explicit Dono(AppContext &ctx) : FormBase(ctx, nullptr, QStringLiteral("Dono"))
        {
            setSizeTwips(6000, 3000);
            setMensagemGeometry(0, 2600, 6000, 300);
            focada = new QLineEdit(this);
            place(focada, 120, 120, 1500, 315);
            outra = new QLineEdit(this);
            place(outra, 1800, 120, 1500, 315);
            semDica = new QLineEdit(this);
            place(semDica, 3600, 120, 1500, 315);
            painel = new QWidget(this);
            place(painel, 120, 900, 4000, 900);
            noPainel = new QLineEdit(painel);
            place(noPainel, 120, 120, 1500, 315);
            setDica(this, QStringLiteral("Sentença da janela."));
            setDica(focada, QStringLiteral("Sentença da focada."));
            setDica(outra, QStringLiteral("Sentença da outra."));
            setDica(noPainel, QStringLiteral("Sentença do painel."));
        }
        QLineEdit *focada, *outra, *semDica, *noPainel;
        QWidget *painel;
    };
    // A dialog with no strip of its own, writing into its opener's.
    class Emprestimo : public FormBase {
    public:
        Emprestimo(AppContext &ctx, QWidget *dono) : FormBase(ctx, dono, QStringLiteral("Emprestimo"))
        {
            setSizeTwips(3000, 1500);
            usaMensagemDe(dono);
            botao = new QPushButton(QStringLiteral("Ok"), this);
            place(botao, 120, 120, 1200, 400);
            setDica(botao, QStringLiteral("Sentença do diálogo."));
        }
        QPushButton *botao;
    };
};

QTEST_MAIN(TstFaixaDicas)
#include "tst_faixadicas.moc"
