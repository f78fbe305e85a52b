#include "ui/JanelaGravacao.h"
#include "core/Adiamento.h"
#include "core/Compasso.h"
#include "core/Mensagens.h"
#include "ui/GuiMessageService.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmo {

JanelaGravacao::JanelaGravacao(EsperaGravacao &espera, std::shared_ptr<Compasso> compasso, QWidget *parent,
                               bool umaVez)
    : JanelaDoPrograma(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), espera_(espera),
      compasso_(std::move(compasso)), umaVez_(umaVez)
{
    setObjectName(QStringLiteral("JanelaGravacao"));
    setWindowTitle(QString::fromUtf8(TituloPadrao));
    setWindowModality(Qt::ApplicationModal);
    LblMensagem = new QLabel(this);
    LblMensagem->setObjectName(QStringLiteral("LblMensagem"));
    LblMensagem->setWordWrap(true);
    LblPergunta = new QLabel(this);
    LblPergunta->setObjectName(QStringLiteral("LblPergunta"));
    QFont negrito = LblPergunta->font();
    negrito.setBold(true);
    LblPergunta->setFont(negrito);
    LblSaida = new QLabel(EsperaGravacao::textoSaida(), this);
    LblSaida->setObjectName(QStringLiteral("LblSaida"));
    LblSaida->setWordWrap(true);
    CmdFechar = new QPushButton(EsperaGravacao::textoFechar(), this);
    CmdFechar->setObjectName(QStringLiteral("CmdFechar"));
    // Only a click presses it: no focus (Space), never the default button (Enter).
    CmdFechar->setFocusPolicy(Qt::NoFocus);
    CmdFechar->setAutoDefault(false);
    CmdFechar->setDefault(false);
    connect(CmdFechar, &QPushButton::clicked, this, [this] {
        // A question under way is left to end by itself: its answer is not waited for.
        saindo_ = true;
        compasso_->para();
        done(Rejected);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    layout->addWidget(LblMensagem);
    layout->addWidget(LblPergunta);
    layout->addWidget(LblSaida);
    layout->addWidget(CmdFechar, 0, Qt::AlignRight);
    setFixedWidth(460);
    // The keys typed while it is up come to it, and stop here.
    setFocusPolicy(Qt::StrongFocus);
    mostra();
    // A question asked apart starts at once: the window shows meanwhile.
    if (espera_.aparte())
        pergunta();
    else
        compasso_->inicia(EsperaGravacao::IntervaloMs, [this] { pergunta(); });
}

JanelaGravacao::~JanelaGravacao() { compasso_->para(); }

void JanelaGravacao::pergunta()
{
    compasso_->para();
    espera_.pergunta();
    confere();
}

// Takes in the answer once it came; meanwhile looks again shortly. The next question
// starts an interval after this one ended, however long it took.
void JanelaGravacao::confere()
{
    compasso_->para();
    if (espera_.colhe() != Database::Apurada::Incerta) {
        done(Accepted);
        return;
    }
    mostra();
    if (saindo_)
        return;
    if (espera_.perguntando()) {
        compasso_->inicia(EsperaGravacao::ColheitaMs, [this] { confere(); });
        return;
    }
    if (umaVez_) {
        done(Rejected);
        return;
    }
    compasso_->inicia(EsperaGravacao::IntervaloMs, [this] { pergunta(); });
}

void JanelaGravacao::mostra()
{
    LblMensagem->setText(espera_.mensagem());
    LblPergunta->setText(espera_.ultimaPergunta());
    LblSaida->setText(espera_.saida());
}

// Esc: the wait goes on.
void JanelaGravacao::reject()
{
    if (saindo_ || espera_.estado() != Database::Apurada::Incerta || umaVez_)
        QDialog::reject();
}

void JanelaGravacao::closeEvent(QCloseEvent *ev)
{
    if (saindo_ || espera_.estado() != Database::Apurada::Incerta)
        QDialog::closeEvent(ev);
    else
        ev->ignore();
}

void JanelaGravacao::keyPressEvent(QKeyEvent *ev) { ev->accept(); }

void JanelaGravacao::keyReleaseEvent(QKeyEvent *ev) { ev->accept(); }

namespace {

// A window manager that draws a minimise button anyway: the window comes back at once,
// and with it the program it would have taken away.
void naoMinimiza(QWidget *janela, QEvent *ev)
{
    if (ev->type() != QEvent::WindowStateChange || !(janela->windowState() & Qt::WindowMinimized))
        return;
    const QPointer<QWidget> j(janela);
    adiaNaEspera(janela, [j] {
        if (!j || !j->isVisible() || !(j->windowState() & Qt::WindowMinimized))
            return;
        j->setWindowState(j->windowState() & ~Qt::WindowMinimized);
        j->show();
        j->raise();
        j->activateWindow();
    });
}

} // namespace

void JanelaGravacao::changeEvent(QEvent *ev)
{
    QDialog::changeEvent(ev);
    naoMinimiza(this, ev);
}

JanelaResposta::JanelaResposta(const QString &mensagem, QWidget *parent)
    // A window no platform gives the keyboard to, nor a window manager frames: over the
    // screen, it holds no window and takes nothing from the one below (its focus, its
    // activation), so nothing changes there and what is typed meanwhile stays queued
    // for it. Its own border stands for the frame.
    : JanelaDoPrograma(parent, Qt::ToolTip | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("JanelaResposta"));
    setWindowTitle(QString::fromUtf8(TituloPadrao));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowModality(Qt::NonModal);
    setStyleSheet(QStringLiteral("#JanelaResposta { border: 1px solid palette(dark); }"));
    LblMensagem = new QLabel(mensagem, this);
    LblMensagem->setObjectName(QStringLiteral("LblMensagem"));
    LblMensagem->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addWidget(LblMensagem);
    setFixedWidth(460);
    setFocusPolicy(Qt::NoFocus);
}

void JanelaResposta::reject()
{
    if (livre_)
        QDialog::reject();
}

void JanelaResposta::closeEvent(QCloseEvent *ev)
{
    if (livre_)
        QDialog::closeEvent(ev);
    else
        ev->ignore();
}

void JanelaResposta::keyPressEvent(QKeyEvent *ev) { ev->accept(); }

void JanelaResposta::keyReleaseEvent(QKeyEvent *ev) { ev->accept(); }

void JanelaResposta::changeEvent(QEvent *ev)
{
    QDialog::changeEvent(ev);
    naoMinimiza(this, ev);
}

SemCliquesPendentes::SemCliquesPendentes(const QWidget *janela, QObject *pai) : QObject(pai), janela_(janela)
{
    qApp->installEventFilter(this);
}

SemCliquesPendentes::~SemCliquesPendentes() { qApp->removeEventFilter(this); }

bool SemCliquesPendentes::eventFilter(QObject *alvo, QEvent *ev)
{
    // A button's delayed click (an access key's) and its repeat come by its timers.
    if (ev->type() != QEvent::Timer)
        return false;
    auto *botao = qobject_cast<QAbstractButton *>(alvo);
    if (!botao || (janela_ && (botao == janela_ || janela_->isAncestorOf(botao))))
        return false;
    // A window over the hold (a message it shows) works as usual.
    if (const QWidget *topo = QApplication::activeModalWidget(); topo && botao->window() == topo)
        return false;
    // Delivered with its signals blocked: the button is let go (its timer stopped), and
    // nothing it was to run runs; a check box or option keeps the state it had.
    const bool marcado = botao->isChecked();
    const bool bloqueado = botao->blockSignals(true);
    static_cast<QObject *>(botao)->event(ev);
    if (botao->isCheckable() && botao->isChecked() != marcado)
        botao->setChecked(marcado);
    botao->blockSignals(bloqueado);
    return true;
}

AguardaGravacaoComJanela::AguardaGravacaoComJanela(std::function<std::shared_ptr<Compasso>()> fabrica)
    : fabrica_(std::move(fabrica))
{
}

namespace {

// The window a wait's window stands over: the topmost modal one, or the form's; never
// one that closes by itself (the plain window of a late answer, about to go).
QWidget *paiDaEspera(QObject *form) { return janelaParaNova(form); }

} // namespace

bool AguardaGravacaoComJanela::aguarda(EsperaGravacao &espera, QObject *form)
{
    if (espera.estado() != Database::Apurada::Incerta)
        return true;
    // Keys typed while the save's answer was late are not the hold's.
    descartaEntradaDaEspera();
    QWidget *pai = paiDaEspera(form);
    std::shared_ptr<Compasso> compasso = fabrica_ ? fabrica_() : std::make_shared<CompassoQt>();
    JanelaGravacao janela(espera, std::move(compasso), pai);
    const SemCliquesPendentes semCliques(&janela);
    janela.setFocus();
    const QPointer<QWidget> abaixo(pai);
    const bool sabida = espera.estado() != Database::Apurada::Incerta || janela.exec() == QDialog::Accepted;
    // The form goes on under a window that has the keyboard, as after any save.
    devolveTeclado(abaixo);
    return sabida;
}

void AguardaGravacaoComJanela::primeiraPergunta(EsperaGravacao &espera, bool calado)
{
    if (!espera.aparte()) {
        AguardaGravacao::primeiraPergunta(espera, calado);
        return;
    }
    // Apart: the window, if it must show, shows within a moment whatever the server
    // does, and takes the question over. A server known silent is not waited for.
    espera.pergunta();
    if (!calado)
        espera.aguardaResposta(EsperaGravacao::AntesDaJanelaMs);
    espera.colhe();
}

Database::Apurada AguardaGravacaoComJanela::pergunta(EsperaGravacao &espera)
{
    if (espera.estado() != Database::Apurada::Incerta)
        return espera.estado();
    descartaEntradaDaEspera();
    QWidget *pai = paiDaEspera(nullptr);
    std::shared_ptr<Compasso> compasso = fabrica_ ? fabrica_() : std::make_shared<CompassoQt>();
    JanelaGravacao janela(espera, std::move(compasso), pai, true);
    const SemCliquesPendentes semCliques(&janela);
    janela.setFocus();
    const QPointer<QWidget> abaixo(pai);
    if (espera.perguntando())
        janela.exec();
    devolveTeclado(abaixo);
    return espera.estado();
}

void AguardaGravacaoComJanela::esperaResposta(const std::function<bool(int)> &chegou, QObject *form,
                                              const QString &mensagem)
{
    if (chegou(0))
        return;
    // The window says what is waited for, over the screen; the loop turns for it to
    // paint, with no input and none of the program's own work (its timers, deferred
    // steps and deletions wait until the answer is in). It is gone before the wait
    // returns: nothing shown after it is ever its child.
    JanelaResposta janela(mensagem, paiDaEspera(form));
    janela.show();
    esperaSemEntrada(chegou);
    janela.libera();
    janela.close();
}

namespace {

// The window the keyboard goes back to once a form closed: the window the form was
// opened over, or the topmost modal one left, or the program's main window.
QWidget *janelaAbaixo(const QPointer<QWidget> &pai)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (pai && pai->isVisible())
        return pai;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !w->isModal() && w->windowType() != Qt::Popup
            && w->windowType() != Qt::ToolTip)
            return w;
    return nullptr;
}

} // namespace

void AguardaGravacaoComJanela::fecha(QObject *form, std::function<void()> feito)
{
    const QPointer<QObject> alvo(form);
    // From the event loop, once the save that was held has unwound; the application
    // object keeps the call whatever becomes of the form.
    adia(qApp, [alvo, feito = std::move(feito)] {
        QPointer<QWidget> pai;
        if (alvo && alvo->isWidgetType()) {
            const QPointer<QWidget> janela = static_cast<QWidget *>(alvo.data())->window();
            if (janela && janela->parentWidget())
                pai = janela->parentWidget()->window();
            // The windows above it first, from the top down: those of the modal stack
            // over it, when it is in that stack.
            if (janela && janela->isModal() && janela->isVisible()) {
                for (int n = 0; n < 64; ++n) {
                    QWidget *topo = QApplication::activeModalWidget();
                    if (!topo || topo == janela)
                        break;
                    topo->close();
                    if (topo->isVisible())
                        break; // it refused: the form stays below it
                }
            }
            if (janela)
                janela->close();
            // The window below takes the keyboard back, as after a message box.
            if (!janela || !janela->isVisible())
                devolveTeclado(janelaAbaixo(pai));
        }
        feito();
    });
}

} // namespace kelmo
