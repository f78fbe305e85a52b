#include "ui/JanelaGravacao.h"
#include "core/Compasso.h"
#include "core/Mensagens.h"
#include "ui/GuiMessageService.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelmo {

JanelaGravacao::JanelaGravacao(EsperaGravacao &espera, std::shared_ptr<Compasso> compasso, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), espera_(espera),
      compasso_(std::move(compasso))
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
    compasso_->inicia(EsperaGravacao::IntervaloMs, [this] { passo(); });
}

JanelaGravacao::~JanelaGravacao() { compasso_->para(); }

void JanelaGravacao::passo()
{
    // The next question starts an interval after this one ends, however long it took.
    compasso_->para();
    if (espera_.passo() != Database::Apurada::Incerta) {
        done(Accepted);
        return;
    }
    mostra();
    if (!saindo_ && isVisible())
        compasso_->inicia(EsperaGravacao::IntervaloMs, [this] { passo(); });
}

void JanelaGravacao::mostra()
{
    LblMensagem->setText(espera_.mensagem());
    LblPergunta->setText(espera_.ultimaPergunta());
}

// Esc: the wait goes on.
void JanelaGravacao::reject()
{
    if (saindo_ || espera_.estado() != Database::Apurada::Incerta)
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

AguardaGravacaoComJanela::AguardaGravacaoComJanela(std::function<std::shared_ptr<Compasso>()> fabrica)
    : fabrica_(std::move(fabrica))
{
}

bool AguardaGravacaoComJanela::aguarda(EsperaGravacao &espera, QObject *form)
{
    if (espera.estado() != Database::Apurada::Incerta)
        return true;
    QWidget *pai = QApplication::activeModalWidget();
    if (!pai && form && form->isWidgetType())
        pai = static_cast<QWidget *>(form)->window();
    std::shared_ptr<Compasso> compasso = fabrica_ ? fabrica_() : std::make_shared<CompassoQt>();
    JanelaGravacao janela(espera, std::move(compasso), pai);
    janela.setFocus();
    const QPointer<QWidget> abaixo(pai);
    const bool sabida = janela.exec() == QDialog::Accepted;
    // The form goes on under a window that has the keyboard, as after any save.
    devolveTeclado(abaixo);
    return sabida;
}

void AguardaGravacaoComJanela::fecha(QObject *form, std::function<void()> feito)
{
    const QPointer<QObject> alvo(form);
    // From the event loop, once the save that was held has unwound; the application
    // object keeps the call whatever becomes of the form.
    QTimer::singleShot(0, qApp, [alvo, feito = std::move(feito)] {
        if (alvo && alvo->isWidgetType()) {
            const QPointer<QWidget> janela = static_cast<QWidget *>(alvo.data())->window();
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
        }
        feito();
    });
}

} // namespace kelmo
