#include "core/Adiamento.h"
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace kelmo {

namespace {

// How long each look at the answer waits, between two turns of the loop.
constexpr int VoltaMs = 10;

struct Guardado {
    QPointer<QObject> dono;
    std::function<void()> passo;
};

// Held while a wait is under way: the deletions Qt would do in its loop (those asked
// for before the program's outermost loop began), kept to be asked for again after.
class RetemApagamentos : public QObject {
public:
    QList<QPointer<QObject>> retidos;

protected:
    bool eventFilter(QObject *alvo, QEvent *ev) override
    {
        if (ev->type() != QEvent::DeferredDelete)
            return false;
        retidos.append(alvo);
        return true;
    }
};

// What the user gives the screen by hand, eaten when dropped; a key's or a button's
// release goes through (what it let go of stays as it was).
class ComeEntrada : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TabletPress:
            return true;
        default:
            return false;
        }
    }
};

struct Estado {
    int esperas = 0;
    int pendentes = 0; // steps posted for the next turn, not yet come due
    bool descartando = false;
    std::deque<Guardado> passos;
    RetemApagamentos *apagamentos = nullptr;
    bool entradaPendente = false;
    quint64 fimDeEspera = 0; // which wait's end left it
};

Estado &estado()
{
    static Estado e;
    return e;
}

// Each turn of the loop looks at the answer once, waiting a little for it; the next
// look is posted, so the loop never sleeps past it.
class Volta : public QObject {
public:
    Volta(const std::function<bool(int)> &chegou, QEventLoop &laco) : chegou_(chegou), laco_(laco) {}
    void proxima() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    void customEvent(QEvent *) override
    {
        if (chegou_(VoltaMs))
            laco_.exit();
        else
            proxima();
    }

private:
    const std::function<bool(int)> &chegou_;
    QEventLoop &laco_;
};

void corre(QObject *dono, std::function<void()> passo)
{
    if (EsperaSemPassos::ativa()) {
        estado().passos.push_back({dono, std::move(passo)});
        return;
    }
    passo();
}

} // namespace

// Counts a step posted for the next turn until it came due or was dropped with its
// object (its call goes with the token).
struct Pendente {
    Pendente() { ++estado().pendentes; }
    ~Pendente() { --estado().pendentes; }
};

void adia(QObject *dono, std::function<void()> passo, int ms)
{
    if (ms > 0) {
        QTimer::singleShot(ms, dono, [dono, passo = std::move(passo)]() mutable { corre(dono, std::move(passo)); });
        return;
    }
    auto marca = std::make_shared<Pendente>();
    QMetaObject::invokeMethod(
        dono,
        [dono, passo = std::move(passo), marca]() mutable {
            marca.reset();
            corre(dono, std::move(passo));
        },
        Qt::QueuedConnection);
}

int passosPendentes() { return estado().pendentes; }

bool descartandoEntrada() { return estado().descartando; }

void adiaNaEspera(QObject *dono, std::function<void()> passo)
{
    QMetaObject::invokeMethod(dono, std::move(passo), Qt::QueuedConnection);
}

EsperaSemPassos::EsperaSemPassos()
{
    Estado &e = estado();
    if (e.esperas++ == 0 && QCoreApplication::instance()) {
        e.apagamentos = new RetemApagamentos;
        QCoreApplication::instance()->installEventFilter(e.apagamentos);
    }
}

EsperaSemPassos::~EsperaSemPassos()
{
    Estado &e = estado();
    if (--e.esperas > 0)
        return;
    QList<QPointer<QObject>> apagar;
    if (e.apagamentos) {
        apagar = std::move(e.apagamentos->retidos);
        delete e.apagamentos;
        e.apagamentos = nullptr;
    }
    // The kept steps go back to the event loop, in the order they came due, after what
    // it holds already.
    std::deque<Guardado> passos;
    passos.swap(e.passos);
    for (Guardado &g : passos)
        if (g.dono)
            adia(g.dono, std::move(g.passo));
    for (const QPointer<QObject> &o : apagar)
        if (o)
            o->deleteLater();
}

bool EsperaSemPassos::ativa() { return estado().esperas > 0; }

void giraAte(const std::function<bool(int)> &chegou, QEventLoop::ProcessEventsFlags flags)
{
    const EsperaSemPassos semPassos;
    if (chegou(0))
        return;
    // A loop of its own: Qt deletes nothing inside it that was asked for in the loop
    // that called (a deletion asked for before any loop ran is held above).
    QEventLoop laco;
    Volta volta(chegou, laco);
    volta.proxima();
    laco.exec(flags);
}

void esperaSemEntrada(const std::function<bool(int)> &chegou)
{
    giraAte(chegou, QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    // Queued until the next turn of the event loop takes it (the screen below goes on,
    // and the loop comes next): whatever shows before that turn comes at the wait's end.
    Estado &e = estado();
    e.entradaPendente = true;
    const quint64 esta = ++e.fimDeEspera;
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [esta] {
                if (estado().fimDeEspera == esta)
                    estado().entradaPendente = false;
            },
            Qt::QueuedConnection);
}

bool entradaDaEsperaPendente() { return estado().entradaPendente; }

void descartaEntradaDaEspera()
{
    Estado &e = estado();
    if (!e.entradaPendente || !QCoreApplication::instance())
        return;
    e.entradaPendente = false;
    // A few turns take in all that is queued (the window system's own queue first),
    // and eat it.
    ComeEntrada come;
    QCoreApplication::instance()->installEventFilter(&come);
    e.descartando = true;
    int voltas = 0;
    giraAte([&voltas](int) { return ++voltas > 3; }, QEventLoop::X11ExcludeTimers);
    e.descartando = false;
    QCoreApplication::instance()->removeEventFilter(&come);
}

} // namespace kelmo
