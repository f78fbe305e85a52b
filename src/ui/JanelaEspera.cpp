/*
 * Keeps a modal window open while an EsperaEstacao is waiting, and closes it when the wait ends.
 * The Compasso calls passo() at a fixed interval; each call advances the wait and either refreshes
 * the texts or stops the beat and ends the dialog. AguardaComJanela runs all this as one blocking
 * call.
 */
#include "ui/JanelaEspera.h"
#include "core/Compasso.h"
#include "core/Mensagens.h"
#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kelmo {

JanelaEspera::JanelaEspera(EsperaEstacao &espera, std::shared_ptr<Compasso> compasso, QWidget *parent)
    : JanelaDoPrograma(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), espera_(espera),
      compasso_(std::move(compasso))
{
    setObjectName(QStringLiteral("JanelaEspera"));
    setWindowTitle(QString::fromUtf8(TituloPadrao));
    setModal(true);
    LblMensagem = new QLabel(this);
    LblMensagem->setObjectName(QStringLiteral("LblMensagem"));
    LblMensagem->setWordWrap(true);
    LblTempo = new QLabel(this);
    LblTempo->setObjectName(QStringLiteral("LblTempo"));
    QFont negrito = LblTempo->font();
    negrito.setBold(true);
    LblTempo->setFont(negrito);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    layout->addWidget(LblMensagem);
    layout->addWidget(LblTempo);
    setFixedWidth(420);
    mostra();
    compasso_->inicia(EsperaEstacao::IntervaloMs, [this] { passo(); });
}

// The beat holds a callback on this window and is shared, so it may outlive it; stopping it here
// prevents a call into a destroyed object.
JanelaEspera::~JanelaEspera() { compasso_->para(); }

void JanelaEspera::passo()
{
    switch (espera_.passo()) {
    case EstadoEspera::Aguardando:
        mostra();
        return;
    case EstadoEspera::Concluida:
        compasso_->para();
        done(Accepted);
        return;
    case EstadoEspera::Esgotada:
        compasso_->para();
        mostra();
        done(Rejected);
        return;
    }
}

void JanelaEspera::mostra()
{
    LblMensagem->setText(espera_.mensagem());
    LblTempo->setText(espera_.tempoRestante());
}

// Esc: the wait goes on.
void JanelaEspera::reject()
{
    // passo() ends the dialog through done(), not through here, so refusing Esc never blocks the
    // normal end.
    if (espera_.estado() != EstadoEspera::Aguardando)
        QDialog::reject();
}

void JanelaEspera::closeEvent(QCloseEvent *ev)
{
    if (espera_.estado() == EstadoEspera::Aguardando)
        ev->ignore();
    else
        QDialog::closeEvent(ev);
}

AguardaComJanela::AguardaComJanela(std::function<std::shared_ptr<Compasso>()> fabrica) : fabrica_(std::move(fabrica)) {}

void AguardaComJanela::aguarda(EsperaEstacao &espera)
{
    // A wait already over opens no window; the caller reads the outcome from espera.
    if (espera.estado() != EstadoEspera::Aguardando)
        return;
    std::shared_ptr<Compasso> compasso = fabrica_ ? fabrica_() : std::make_shared<CompassoQt>();
    JanelaEspera janela(espera, std::move(compasso));
    // Returns once passo() has seen the wait end; espera must live until then, as the window holds
    // only a reference.
    janela.exec();
}

} // namespace kelmo
