// A function key opens its window once: pressed in the main window, in a register or
// in any other window, the key opens exactly one window, and none opens again after it
// closed (by Esc, by its close box or by its own button). The windows really open
// modally, with the event loop running inside them as in the program, and each one
// that opens is itself a form that watches the keys of its own window.
#include "support/CadaJanela.h"
#include "support/FormDriver.h"
#include "gym/tst_mensalsuporte.h"
#include "core/Navigator.h"
#include "ui/patterns/FormBase.h"
#include <QAbstractButton>
#include <QDialog>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// How the user closes a window that a key opened.
enum class Fecho { Esc, CaixaDeFechar, BotaoProprio };

// The tools of the function keys; F12's printer setup is the system's dialog, which
// stands in here as a plain form.
struct Tecla {
    const char *nome;
    Qt::Key tecla;
    const char *janela;
};
const Tecla kTeclas[] = {{"F1", Qt::Key_F1, "FrmAtalhos"}, {"F2", Qt::Key_F2, "FrmCalen"},
                         {"F3", Qt::Key_F3, "FrmCalc"},    {"F4", Qt::Key_F4, "ConsultaAluno"},
                         {"F5", Qt::Key_F5, "FrmPontoEntrada"}, {"F12", Qt::Key_F12, "FrmImpressora"}};

// The own close button of the tools that have one.
const char *botaoProprio(const QString &janela)
{
    if (janela == u"ConsultaAluno")
        return "CmdVoltar";
    if (janela == u"FrmPontoEntrada")
        return "cmdFechar";
    return nullptr;
}

// A window standing for a tool: a form like any other, with nothing in it.
class Ferramenta : public FormBase {
public:
    Ferramenta(AppContext &ctx, const QString &nome) : FormBase(ctx, nullptr, nome, nome) { setSizeTwips(3000, 2000); }
};

// Plays the windows the navigator opens: each is built (the tool itself, or a stand-in)
// and run modally; once it is up, the user's script for it runs from its event loop.
class Janelas {
public:
    explicit Janelas(TestContext &t, bool ferramentasReais) : t_(t)
    {
        t.nav->ctx = &t.ctx;
        t.nav->onOpen.clear();
        if (!ferramentasReais)
            for (const Tecla &k : kTeclas)
                t.nav->onOpen[k.janela] = [this, nome = QString::fromLatin1(k.janela)] {
                    t_.nav->visible.append(nome);
                    Ferramenta f(t_.ctx, nome);
                    const int r = roda(nome, &f);
                    t_.nav->visible.removeOne(nome);
                    return r;
                };
        else
            t.nav->onOpen["FrmImpressora"] = [this] {
                Ferramenta f(t_.ctx, "FrmImpressora");
                return roda("FrmImpressora", &f);
            };
        t.nav->driver = [this](const QString &nome, QWidget *w) { return roda(nome, w); };
    }
    ~Janelas()
    {
        t_.nav->driver = nullptr;
        t_.nav->onOpen.clear();
    }

    // What the user does in the window of that name once it is up (default: closes it).
    QHash<QString, std::function<void(QWidget *)>> roteiro;
    Fecho fecho = Fecho::Esc;
    // Windows that did not close the way the user closed them (closed by the test).
    QStringList naoFecharam;

private:
    int roda(const QString &nome, QWidget *w)
    {
        auto *d = qobject_cast<QDialog *>(w);
        if (!d)
            return 0;
        QPointer<QDialog> g(d);
        QTimer::singleShot(0, d, [this, nome, g] {
            if (!g || !QTest::qWaitForWindowExposed(g))
                return;
            rodaLaco();
            if (auto it = roteiro.constFind(nome); it != roteiro.cend())
                it.value()(g);
            else
                fecha(g);
            if (g && g->isVisible()) {
                naoFecharam << nome;
                g->reject();
            }
        });
        return d->exec();
    }

public:
    // Esc clears the calculator instead of closing it: after Esc, its close box.
    void escDaCalculadora()
    {
        if (fecho != Fecho::Esc)
            return;
        roteiro["FrmCalc"] = [this](QWidget *w) {
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
            fecho = Fecho::CaixaDeFechar;
            fecha(w);
        };
    }

    // Closes the window the way chosen.
    void fecha(QWidget *w)
    {
        switch (fecho) {
        case Fecho::Esc: {
            QWidget *foco = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(foco, Qt::Key_Escape);
            break;
        }
        case Fecho::CaixaDeFechar:
            w->close();
            break;
        case Fecho::BotaoProprio:
            if (const char *b = botaoProprio(w->objectName())) {
                auto *botao = w->findChild<QAbstractButton *>(QString::fromLatin1(b));
                QVERIFY(botao);
                QTest::mouseClick(botao, Qt::LeftButton);
            } else {
                w->close();
            }
            break;
        }
        rodaLaco();
    }

private:
    TestContext &t_;
};

// The key pressed where the focus is (or on the window), as the user presses it,
// with the event loop run after it.
void pressionaEm(QWidget *janela, Qt::Key k)
{
    QWidget *foco = QApplication::focusWidget();
    QTest::keyClick(foco && foco->window() == janela ? foco : janela, k);
    rodaLaco();
}

} // namespace

class TstAtalhoUmaVez : public QObject {
    Q_OBJECT
private slots:
    void doMenuPrincipal_data();
    void doMenuPrincipal();
    void doCadastro_data();
    void doCadastro();
    void consultaMensalidadesEsc();
    void deCadaJanela_data();
    void deCadaJanela();
};

namespace {
void linhasTeclaFecho()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<int>("fecho");
    for (const Tecla &k : kTeclas) {
        const QString j = QString::fromLatin1(k.janela);
        QTest::newRow(qPrintable(QString::fromLatin1(k.nome) + " Esc")) << int(k.tecla) << j << int(Fecho::Esc);
        QTest::newRow(qPrintable(QString::fromLatin1(k.nome) + " caixa de fechar"))
            << int(k.tecla) << j << int(Fecho::CaixaDeFechar);
        if (botaoProprio(j))
            QTest::newRow(qPrintable(QString::fromLatin1(k.nome) + " botão próprio"))
                << int(k.tecla) << j << int(Fecho::BotaoProprio);
    }
}

// The key in the window `janela` opens `esperada` once, and nothing after it closed.
void confereUmaVez(TestContext &t, Janelas &j, QWidget *janela, Qt::Key tecla, const QString &esperada)
{
    t.nav->opened.clear();
    pressionaEm(janela, tecla);
    rodaLaco();
    QCOMPARE(t.nav->opened, QStringList{esperada});
    // The window that opened it comes back, and a key of its own opens nothing more.
    QVERIFY(abre(janela));
    rodaLaco();
    QCOMPARE(t.nav->opened, QStringList{esperada});
    QVERIFY2(j.naoFecharam.isEmpty(), qPrintable(j.naoFecharam.join(", ")));
}
} // namespace

void TstAtalhoUmaVez::doMenuPrincipal_data() { linhasTeclaFecho(); }

void TstAtalhoUmaVez::doMenuPrincipal()
{
    QFETCH(int, tecla);
    QFETCH(QString, janela);
    QFETCH(int, fecho);
    TestContext t;
    t.msgs->lenient = true;
    fichas(t);
    t.ctx.st.NomeUsuario = "Ana";
    Janelas j(t, true);
    j.fecho = Fecho(fecho);
    j.escDaCalculadora();
    auto menu = abreJanela(t, "FrmMenu");
    QVERIFY(menu);
    confereUmaVez(t, j, menu.get(), Qt::Key(tecla), janela);
}

void TstAtalhoUmaVez::doCadastro_data() { linhasTeclaFecho(); }

// From the member register's name box, as the issue saw it with the calculator.
void TstAtalhoUmaVez::doCadastro()
{
    QFETCH(int, tecla);
    QFETCH(QString, janela);
    QFETCH(int, fecho);
    TestContext t;
    t.msgs->lenient = true;
    fichas(t);
    Janelas j(t, true);
    j.fecho = Fecho(fecho);
    j.escDaCalculadora();
    auto f = abreJanela(t, "FrmAluno");
    QVERIFY(f);
    QLineEdit *nome = caixa(f.get(), "TxtNome");
    QVERIFY(nome);
    foca(nome);
    QCOMPARE(QApplication::focusWidget(), nome);
    confereUmaVez(t, j, f.get(), Qt::Key(tecla), janela);
    QVERIFY(f->isVisible());
}

// F4 in the main window: the member browser; "mar", Alt+M: the fee list; Esc closes
// the fee list, Esc the browser, and no fresh browser opens.
void TstAtalhoUmaVez::consultaMensalidadesEsc()
{
    TestContext t;
    t.msgs->lenient = true;
    mensal::membro(t, {.codigo = "000001", .valor = mensal::reais(15000), .dia = 10, .nome = "Maria"});
    mensal::mensalidade(t, "000001", "000001", QDate(2024, 1, 10), true, mensal::reais(15000));
    Janelas j(t, true);
    bool mensalidadesAbriu = false;
    j.roteiro["ConsultaAluno"] = [&](QWidget *w) {
        digita("mar");
        rodaLaco();
        auto *b = w->findChild<QAbstractButton *>("CmdMensalidades");
        QVERIFY(b);
        QVERIFY(atalho(b, Qt::Key_M));
        j.fecha(w); // Esc
    };
    j.roteiro["FrmMensalidades"] = [&](QWidget *w) {
        mensalidadesAbriu = true;
        j.fecha(w); // Esc
    };
    auto menu = abreJanela(t, "FrmMenu");
    QVERIFY(menu);
    pressionaEm(menu.get(), Qt::Key_F4);
    QVERIFY(abre(menu.get()));
    rodaLaco();
    QVERIFY(mensalidadesAbriu);
    QCOMPARE(t.nav->opened, (QStringList{"ConsultaAluno", "FrmMensalidades"}));
    QVERIFY2(j.naoFecharam.isEmpty(), qPrintable(j.naoFecharam.join(", ")));
}

void TstAtalhoUmaVez::deCadaJanela_data() { linhaPorJanela(); }

// Every window, each function key pressed where its focus stands: at most one window
// opens for the key, and none after it closed.
void TstAtalhoUmaVez::deCadaJanela()
{
    QFETCH(QString, form);
    TestContext t;
    t.msgs->lenient = true;
    fichas(t);
    Janelas j(t, false);
    auto w = abreJanela(t, form);
    if (!w || !w->isVisible())
        QSKIP("the window does not stay open without a caller");
    QStringList duas;
    for (const Tecla &k : kTeclas) {
        if (!w->isVisible() && !abre(w.get()))
            break; // the key closed the window (the shortcut help does)
        t.nav->opened.clear();
        pressionaEm(w.get(), k.tecla);
        rodaLaco();
        if (t.nav->opened.size() > 1)
            duas << QString::fromLatin1(k.nome) + u':' + t.nav->opened.join(u'+');
    }
    QVERIFY2(duas.isEmpty(), qPrintable(form + " opened twice: " + duas.join(", ")));
    QVERIFY2(j.naoFecharam.isEmpty(), qPrintable(j.naoFecharam.join(", ")));
}

QTEST_MAIN(TstAtalhoUmaVez)
#include "tst_atalhoumavez.moc"
