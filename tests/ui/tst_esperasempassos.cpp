// While the answer to a statement is late nothing of the program's own runs (its
// deferred steps, timers and deletions wait for the answer, in order), and what the
// clerk types meanwhile waits for the screen below: it reaches the form after the
// answer, or is dropped when a message or a hold comes at the end of the wait.
#include "support/AoVerEspera.h"
#include "support/CompassoManual.h"
#include "support/EntradaNaFila.h"
#include "core/Adiamento.h"
#include "core/EsperaGravacao.h"
#include "platform/Clock.h"
#include "ui/GuiMessageService.h"
#include "ui/JanelaGravacao.h"
#include "ui/OrdemDasTeclas.h"
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A form whose box has the keyboard.
struct Tela {
    QDialog form;
    QLineEdit *caixa = new QLineEdit(&form);
    bool mostra()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return false;
        form.activateWindow();
        caixa->setFocus();
        return QTest::qWaitForWindowActive(&form);
    }
};

// What ends the wait, and what comes after it.
enum class Depois { Nada, Mensagem, Retencao };

// Counts the keys and clicks a window takes.
class ContaEntrada : public QObject {
public:
    int n = 0;

protected:
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::MouseButtonPress)
            ++n;
        return false;
    }
};

// Runs `passo` after a few turns of whatever event loop runs then.
void aposVoltas(QObject *alvo, std::function<void()> passo, int voltas = 6)
{
    QMetaObject::invokeMethod(
        alvo,
        [alvo, passo = std::move(passo), voltas]() mutable {
            if (voltas <= 0)
                passo();
            else
                aposVoltas(alvo, std::move(passo), voltas - 1);
        },
        Qt::QueuedConnection);
}

} // namespace

class TstEsperaSemPassos : public QObject {
    Q_OBJECT
private slots:
    void passosDepoisDaResposta();
    void entradaDepoisDaResposta_data();
    void entradaDepoisDaResposta();
    void teclasRetidas();
    void nenhumPassoDireto();
};

// Steps deferred before the wait or during it, a timer due meanwhile and deletions
// asked for before it: none runs while the answer is late; after it they run, the
// steps in the order they came due; a step whose object went meanwhile never runs.
void TstEsperaSemPassos::passosDepoisDaResposta()
{
    QObject dono;
    auto *vai = new QObject;
    QStringList rodou;
    adia(&dono, [&] { rodou << "antes"; });
    adia(vai, [&] { rodou << "do que foi"; });
    adia(&dono, [&] { rodou << "um milésimo"; }, 1);
    QTimer relogio;
    relogio.setSingleShot(true);
    QObject::connect(&relogio, &QTimer::timeout, &dono, [&] { rodou << "relógio"; });
    relogio.start(0);
    // Asked for outside any event loop (as a program's start does before its first).
    auto *apagado = new QObject;
    const QPointer<QObject> vivo(apagado);
    apagado->deleteLater();
    int olhadas = 0;
    QStringList durante;
    bool vivoDurante = false;
    esperaSemEntrada([&](int) {
        ++olhadas;
        if (olhadas == 2) {
            adia(&dono, [&] { rodou << "durante"; });
            delete vai;
        }
        if (olhadas < 8)
            return false;
        durante = rodou;
        vivoDurante = vivo;
        return true;
    });
    QCOMPARE(durante, QStringList());
    QVERIFY(vivoDurante);
    QTRY_COMPARE(rodou.size(), 4);
    QCOMPARE(rodou.mid(0, 2), (QStringList{"antes", "durante"}));
    QVERIFY(rodou.contains("um milésimo"));
    QVERIFY(rodou.contains("relógio"));
    QTRY_VERIFY(!vivo);
}

void TstEsperaSemPassos::entradaDepoisDaResposta_data()
{
    QTest::addColumn<int>("depois");
    QTest::newRow("the form goes on: it takes what was typed") << int(Depois::Nada);
    QTest::newRow("a message: what was typed never answers it") << int(Depois::Mensagem);
    QTest::newRow("a hold: what was typed never reaches it") << int(Depois::Retencao);
}

// The plain wait of the program's windows over a form: the window neither holds the
// form nor takes its keyboard, and is gone when the wait returns; keys and a click
// typed meanwhile reach the form after the answer, in order, or, when a message or a
// hold follows, are dropped: the message is answered by the clerk alone (here its
// second button, where Enter would press the first), the hold takes nothing.
void TstEsperaSemPassos::entradaDepoisDaResposta()
{
    QFETCH(int, depois);
    const auto caso = Depois(depois);
    Tela tela;
    QVERIFY(tela.mostra());
    auto compasso = std::make_shared<CompassoManual>();
    AguardaGravacaoComJanela aguarda([compasso] { return compasso; });
    QPointer<JanelaResposta> janela;
    bool prende = true;
    const AoVerEspera vista([&](JanelaResposta *j) {
        janela = j;
        prende = j->windowModality() != Qt::NonModal;
        digitaNaFila(tela.form.windowHandle(), "12");
        cliqueNaFila(tela.form.windowHandle(), tela.caixa->geometry().center());
        digitaNaFila(tela.form.windowHandle(), "3");
        teclaNaFila(tela.form.windowHandle(), Qt::Key_Return);
    });
    int olhadas = 0;
    QString durante = "?";
    bool teclado = false;
    aguarda.esperaResposta(
        [&](int) {
            if (++olhadas < 6)
                return false;
            durante = tela.caixa->text();
            teclado = QApplication::activeWindow() == &tela.form && tela.caixa->hasFocus();
            return true;
        },
        &tela.form, EsperaGravacao::textoLeitura());
    QVERIFY(!prende);
    QVERIFY(teclado);
    QCOMPARE(durante, QString());
    QVERIFY(!janela);

    switch (caso) {
    case Depois::Nada:
        QTRY_COMPARE(tela.caixa->text(), QString("123"));
        break;
    case Depois::Mensagem: {
        // The clerk answers after a few turns of the box's loop, where queued keys
        // would have come first.
        bool achou = false;
        aposVoltas(&tela.form, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                    for (QAbstractButton *botao : b->buttons())
                        if (botao->text() == "&Não") {
                            achou = true;
                            botao->click();
                        }
        });
        GuiMessageService mensagens;
        QCOMPARE(mensagens.show("Deseja cadastrar?", 4 + 32, "Kelmo"), int(Resp::No));
        QVERIFY(achou);
        QCoreApplication::processEvents();
        QCOMPARE(tela.caixa->text(), QString());
        break;
    }
    case Depois::Retencao: {
        FixedClock relogio;
        EsperaGravacao espera(relogio, [] { return Database::Apurada::Gravada; }, "aluno 000001",
                              TipoGravacao::Gravacao);
        ContaEntrada conta;
        qApp->installEventFilter(&conta);
        int tomadas = -1;
        // A few turns under the hold, then the server tells.
        aposVoltas(&tela.form, [&] {
            tomadas = conta.n;
            compasso->dispara();
        });
        QVERIFY(aguarda.aguarda(espera, &tela.form));
        qApp->removeEventFilter(&conta);
        QCOMPARE(tomadas, 0);
        QCoreApplication::processEvents();
        QCOMPARE(tela.caixa->text(), QString());
        break;
    }
    }
    // What is typed from now on reaches the form as usual.
    tela.form.activateWindow();
    tela.caixa->setFocus();
    digitaNaFila(tela.form.windowHandle(), "9");
    QTRY_VERIFY(tela.caixa->text().endsWith("9"));
}

// Keys typed at a window whose boxes are not up yet (the login's opening picture) are
// kept, and reach it in order once the retention ends.
void TstEsperaSemPassos::teclasRetidas()
{
    Tela tela;
    QVERIFY(tela.mostra());
    auto retidas = std::make_unique<TeclasRetidas>(&tela.form);
    digitaNaFila(tela.form.windowHandle(), "ana");
    QCoreApplication::processEvents();
    QCOMPARE(tela.caixa->text(), QString());
    retidas.reset();
    QTRY_COMPARE(tela.caixa->text(), QString("ana"));
}

// Every deferred step of the program goes through the one helper that keeps it while
// an answer is late: no source file calls Qt's deferring calls itself.
void TstEsperaSemPassos::nenhumPassoDireto()
{
    const QString src = QStringLiteral(KELMO_SOURCE_DIR "/src");
    const QRegularExpression direto(
        R"(QTimer::singleShot|QMetaObject::invokeMethod|Qt::QueuedConnection|QCoreApplication::postEvent|QApplication::postEvent)");
    QStringList achados;
    int arquivos = 0;
    for (QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = it.next();
        // The helper itself; the keys held for the steps are posted back, no step.
        if (caminho.endsWith("/core/Adiamento.cpp") || caminho.endsWith("/ui/OrdemDasTeclas.cpp"))
            continue;
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++arquivos;
        int n = 0;
        for (const QByteArray &linha : f.readAll().split('\n')) {
            ++n;
            if (direto.match(QString::fromUtf8(linha)).hasMatch())
                achados << QString("%1:%2").arg(caminho.mid(src.size() + 1)).arg(n);
        }
    }
    QVERIFY(arquivos > 100);
    QVERIFY2(achados.isEmpty(), qPrintable(achados.join("\n")));
}

QTEST_MAIN(TstEsperaSemPassos)
#include "tst_esperasempassos.moc"
