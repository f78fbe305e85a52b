#pragma once
#include <QEventLoop>
#include <QObject>
#include <functional>

namespace kelmo {

// The program's deferred steps, all of them: `passo` runs from the event loop at its
// next turn (`ms` later when given), while `dono` lives. A step that comes due while
// the program waits for a server's answer (EsperaSemPassos) is kept, and runs once
// the wait is over, in the order the kept ones came due: nothing the program does of
// its own runs in the middle of a statement and sends another beside it.
void adia(QObject *dono, std::function<void()> passo, int ms = 0);

// A step of a waiting window itself (coming back from being minimised): it runs at the
// next turn of the loop, during a wait too.
void adiaNaEspera(QObject *dono, std::function<void()> passo);

// A member of `dono` run as a deferred step.
template <class O, class T, class R>
void adia(O *dono, R (T::*membro)())
{
    T *alvo = dono;
    adia(dono, [alvo, membro] { (alvo->*membro)(); });
}

// While one lives the program waits for an answer: the deferred steps that come due
// are kept, and so are the objects' deletions (deleteLater) the event loop would do,
// until the last one ends.
class EsperaSemPassos {
public:
    EsperaSemPassos();
    ~EsperaSemPassos();
    EsperaSemPassos(const EsperaSemPassos &) = delete;
    EsperaSemPassos &operator=(const EsperaSemPassos &) = delete;
    static bool ativa();
};

// Turns an event loop of its own, with `flags` (a turn never runs the program's timers
// nor, with ExcludeUserInputEvents, what is typed: it stays queued), between looks at
// `chegou`, which waits a short while each time and says whether the answer is in.
// Nothing of the program's own runs meanwhile (EsperaSemPassos).
void giraAte(const std::function<bool(int ms)> &chegou, QEventLoop::ProcessEventsFlags flags);

// The plain wait: the loop turned without input nor timers until the answer is in.
// What was typed or clicked meanwhile stays queued for the screen below, which takes
// it after the wait as a program that was blocked would.
void esperaSemEntrada(const std::function<bool(int ms)> &chegou);

// Drops what was typed or clicked while an answer was late and is still queued (a
// wait ended, and no turn of the event loop has taken it since): a message or a hold
// shown at the end of the wait is never answered by keys meant for the screen below.
// Nothing is dropped otherwise.
void descartaEntradaDaEspera();
// Whether such input may still be queued.
bool entradaDaEsperaPendente();
// Whether that input is being dropped now.
bool descartandoEntrada();

// The deferred steps posted for the next turn of the loop that have not yet come due:
// a key taken meanwhile waits for them (ui/OrdemDasTeclas.h).
int passosPendentes();

} // namespace kelmo
