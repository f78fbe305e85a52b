/*
 * Repeats an attempt until it succeeds or its time runs out, one try for each call of `passo`. The
 * attempt returns the reason it must still wait, which selects the text of `mensagem`, or nothing
 * once it is done.
 */
#include "core/EsperaEstacao.h"
#include <algorithm>

namespace kelmo {

EsperaEstacao::EsperaEstacao(const Clock &relogio, MotivoEspera motivo, Tentativa tenta, int limiteSegundos)
    : relogio_(relogio), inicio_(relogio.now()), motivo_(motivo), tenta_(std::move(tenta)), limite_(limiteSegundos)
{
}

int EsperaEstacao::segundosRestantes() const
{
    // A clock set back meanwhile never lengthens the wait past its limit.
    const qint64 restam = qint64(limite_) * 1000 - std::max<qint64>(inicio_.msecsTo(relogio_.now()), 0);
    // Rounded up: 1 ms left counts as 1 second, so 0 means the limit is reached.
    return restam <= 0 ? 0 : int((restam + 999) / 1000);
}

EstadoEspera EsperaEstacao::passo()
{
    if (estado_ != EstadoEspera::Aguardando)
        return estado_;
    // The try comes before the clock is read, so one made after the limit can still succeed.
    // Without a `tenta_` the wait ends at once as Concluida.
    const std::optional<MotivoEspera> ainda = tenta_ ? tenta_() : std::nullopt;
    if (!ainda)
        return estado_ = EstadoEspera::Concluida;
    motivo_ = *ainda;
    if (segundosRestantes() == 0)
        estado_ = EstadoEspera::Esgotada;
    return estado_;
}

QString EsperaEstacao::mensagem() const
{
    return motivo_ == MotivoEspera::Atualizacao
        ? QStringLiteral("Aguardando outra estação terminar a atualização do banco de dados.")
        : QStringLiteral("Aguardando outra estação terminar de gravar no banco de dados.");
}

QString EsperaEstacao::tempoRestante() const
{
    const int s = segundosRestantes();
    return s == 1 ? QStringLiteral("Tempo restante: 1 segundo.") : QStringLiteral("Tempo restante: %1 segundos.").arg(s);
}

} // namespace kelmo
