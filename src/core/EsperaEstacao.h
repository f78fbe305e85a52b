#pragma once
#include "platform/Clock.h"
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace kelmo {

// What a start waits for: another workstation's schema work (the program being
// updated there), or another workstation's open write, which the schema work of
// this start must see end before it can change the tables.
enum class MotivoEspera { Atualizacao, Gravacao };

enum class EstadoEspera { Aguardando, Concluida, Esgotada };

// A start held up by another workstation, as its window shows it: why it waits,
// how long it may still wait, and what each interval does. Each interval tries the
// work again; the wait ends when a try is no longer held up (Concluida), or when a
// try that still is comes once the limit has passed since the wait began
// (Esgotada). Time comes from the context's clock.
class EsperaEstacao {
public:
    static constexpr int LimiteSegundos = 120;
    static constexpr int IntervaloMs = 1000;
    // One try of the work: what still holds it up, or nothing once nothing does.
    using Tentativa = std::function<std::optional<MotivoEspera>()>;

    EsperaEstacao(const Clock &relogio, MotivoEspera motivo, Tentativa tenta, int limiteSegundos = LimiteSegundos);

    EstadoEspera estado() const { return estado_; }
    MotivoEspera motivo() const { return motivo_; }
    // Whole seconds left before the limit, rounded up; 0 once it has passed.
    int segundosRestantes() const;
    // An interval has passed: the work is tried again, unless the wait is over.
    EstadoEspera passo();

    // What the window says: what it waits for, and the time left.
    QString mensagem() const;
    QString tempoRestante() const;

private:
    const Clock &relogio_;
    QDateTime inicio_;
    MotivoEspera motivo_;
    Tentativa tenta_;
    int limite_;
    EstadoEspera estado_ = EstadoEspera::Aguardando;
};

// Shows a wait for another workstation until it is over: the start's window on the
// screen, or a test's stand-in.
class AguardaEstacao {
public:
    virtual ~AguardaEstacao() = default;
    // Returns once the wait is no longer Aguardando.
    virtual void aguarda(EsperaEstacao &espera) = 0;
};

} // namespace kelmo
