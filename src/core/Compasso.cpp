/*
 * Runs a step on a repeating timer, disconnecting the previous step first so that both never run.
 */
#include "core/Compasso.h"

namespace kelmo {

void CompassoQt::inicia(int intervaloMs, std::function<void()> passo)
{
    QObject::disconnect(ligacao_);
    ligacao_ = QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(passo));
    timer_.start(intervaloMs);
}

} // namespace kelmo
