// The window a new message, question, dialog or form stands over: never one the
// program closes by itself, whose end would take the new one with it.
#include "support/CompassoManual.h"
#include "support/FormDriver.h"
#include "support/RespondeCaixas.h"
#include "support/TestContext.h"
#include "core/EsperaEstacao.h"
#include "core/EsperaGravacao.h"
#include "ui/GuiMessageService.h"
#include "ui/JanelaDeCima.h"
#include "ui/JanelaEspera.h"
#include "ui/JanelaGravacao.h"
#include "ui/QtNavigator.h"
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <memory>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// What a window the program closes by itself needs to be made, kept while it lives.
struct Esperas {
    FixedClock relogio;
    EsperaGravacao gravacao{relogio, [] { return Database::Apurada::Incerta; }, "aluno 000001",
                            TipoGravacao::Gravacao};
    EsperaEstacao estacao{relogio, MotivoEspera::Atualizacao, [] { return std::optional(MotivoEspera::Atualizacao); }};
};

using Fabrica = std::function<QWidget *(Esperas &, QWidget *pai)>;

// Every window the program closes by itself, made over `pai`.
const QList<std::pair<const char *, Fabrica>> &janelasQueSeFecham()
{
    static const QList<std::pair<const char *, Fabrica>> lista{
        {"the plain window of a late answer",
         [](Esperas &, QWidget *pai) -> QWidget * {
             return new JanelaResposta(EsperaGravacao::textoLeitura(), pai);
         }},
        {"the hold of a save not known",
         [](Esperas &e, QWidget *pai) -> QWidget * {
             return new JanelaGravacao(e.gravacao, std::make_shared<CompassoManual>(), pai);
         }},
        {"the start's wait for another workstation",
         [](Esperas &e, QWidget *pai) -> QWidget * {
             return new JanelaEspera(e.estacao, std::make_shared<CompassoManual>(), pai);
         }},
    };
    return lista;
}

} // namespace

class TstJanelaDeCima : public QObject {
    Q_OBJECT
private slots:
    void nuncaSobreQuemSeFecha_data();
    void nuncaSobreQuemSeFecha();
    void abaixoDaCadeia();
};

void TstJanelaDeCima::nuncaSobreQuemSeFecha_data()
{
    QTest::addColumn<int>("janela");
    QTest::addColumn<bool>("comPai");
    QTest::addColumn<bool>("form");
    const auto &lista = janelasQueSeFecham();
    for (int i = 0; i < lista.size(); ++i)
        for (const bool comPai : {true, false})
            for (const bool form : {false, true})
                QTest::addRow("%s, %s, %s", lista[i].first, comPai ? "over a form" : "of no window",
                              form ? "then a form" : "then a message")
                    << i << comPai << form;
}

// Each window the program closes by itself is marked so; while it is up, a message
// (GuiMessageService) or a form (QtNavigator) stands over the window below it, or over
// none, and it going (deleted from the new window's own event loop, as a wait's window
// goes) takes nothing with it: the message is answered, the form closed, the program
// goes on.
void TstJanelaDeCima::nuncaSobreQuemSeFecha()
{
    QFETCH(int, janela);
    QFETCH(bool, comPai);
    QFETCH(bool, form);
    TestContext t;
    QDialog abaixo;
    abaixo.setObjectName("Abaixo");
    QVERIFY(abre(&abaixo));
    Esperas esperas;
    QPointer<QWidget> w = janelasQueSeFecham()[janela].second(esperas, comPai ? &abaixo : nullptr);
    // A failed row takes its window with it: the next rows start with none up.
    const auto limpa = qScopeGuard([w] { delete w.data(); });
    QVERIFY(fechadaPeloPrograma(w));
    w->setWindowModality(Qt::ApplicationModal);
    // Shown, not made active: the plain window never takes the keyboard.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    rodaLaco();
    QCOMPARE(QApplication::activeModalWidget(), w.data());
    QWidget *const esperada = comPai ? &abaixo : nullptr;
    QCOMPARE(janelaParaNova(), esperada);
    // A form given makes no difference while a modal window is up.
    QCOMPARE(janelaParaNova(&abaixo), esperada);

    RespondeCaixas caixas;
    caixas.responde("Não");
    const auto vaiEmbora = [w] {
        if (w)
            w->deleteLater();
    };
    caixas.aoMostrar = [&](QMessageBox *) { vaiEmbora(); };
    QString paiDoForm = "?";
    bool foiAntes = false;
    caixas.aoAbrir["FrmNaoFeito"] = [&](QDialog *d) {
        paiDoForm = d->parentWidget() ? d->parentWidget()->objectName() : QString();
        vaiEmbora();
        rodaLaco();
        foiAntes = !w;
    };
    if (form) {
        QtNavigator nav(t.ctx);
        nav.showModal("FrmNaoFeito");
        QCOMPARE(paiDoForm, comPai ? QString("Abaixo") : QString());
        QVERIFY(foiAntes);
    } else {
        GuiMessageService msgs;
        QCOMPARE(msgs.show("Deseja cadastrar?", 36, "Academia"), int(Resp::No));
        QCOMPARE(caixas.textos(), QStringList{"Deseja cadastrar?"});
        QCOMPARE(caixas.caixas.first().sobre, comPai ? QString("Abaixo") : QString());
    }
    rodaLaco();
    QVERIFY(!w);
    QVERIFY(abaixo.isVisible());
}

// Down the chain: a window standing on one that closes by itself goes with it, so the
// window below that one is taken; a popup, a hidden window or none lead down too.
void TstJanelaDeCima::abaixoDaCadeia()
{
    QDialog abaixo;
    QVERIFY(abre(&abaixo));
    QCOMPARE(janelaParaNova(), &abaixo);
    auto *seFecha = new QDialog(&abaixo);
    marcaFechadaPeloPrograma(seFecha);
    auto *sobre = new QDialog(seFecha);
    sobre->setWindowModality(Qt::ApplicationModal);
    QVERIFY(abre(sobre));
    QCOMPARE(janelaParaNova(), &abaixo);
    sobre->hide();
    rodaLaco();
    // With no modal window, the form given, else the active window.
    QDialog outra;
    QVERIFY(abre(&outra));
    QCOMPARE(janelaParaNova(), &outra);
    QCOMPARE(janelaParaNova(&abaixo), &abaixo);
    QCOMPARE(janelaParaNova(sobre), &abaixo);
    // A popup is Qt's own self-closing window.
    QMenu menu(&abaixo);
    QVERIFY(fechadaPeloPrograma(&menu));
    QVERIFY(!fechadaPeloPrograma(&abaixo));
    abaixo.hide();
    QCOMPARE(janelaParaNova(&abaixo), nullptr);
    delete seFecha;
}

QTEST_MAIN(TstJanelaDeCima)
#include "tst_janeladecima.moc"
