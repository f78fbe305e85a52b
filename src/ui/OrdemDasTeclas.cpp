#include "ui/OrdemDasTeclas.h"
#include "core/Adiamento.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace kelmo {

namespace {

class OrdemDasTeclas : public QObject {
protected:
    bool eventFilter(QObject *alvo, QEvent *ev) override
    {
        if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease)
            return false;
        auto *janela = qobject_cast<QWindow *>(alvo);
        if (!janela)
            return false;
        const Retida r = retidas_.take(ev);
        const bool retida = r.janela != nullptr;
        // Those held for a window gone went with it.
        retidas_.removeIf([](const auto &k) { return !k.value().janela; });
        if (!retida && retidas_.isEmpty() && passosPendentes() == 0)
            return false;
        if (retida && (descartandoEntrada() || bloqueada(janela)))
            return true;
        // Steps that keep posting others never hold a key for long.
        const bool esperando = EsperaSemPassos::ativa();
        if (retida && !esperando && (passosPendentes() == 0 || r.vezes > MaisVezes))
            return false;
        // After the steps already posted, and the keys held before it.
        QEvent *copia = ev->clone();
        retidas_.insert(copia, {janela, r.vezes + (esperando ? 0 : 1)});
        QCoreApplication::postEvent(janela, copia);
        return true;
    }

private:
    // A modal window other than it, or than one it stands over, is up.
    static bool bloqueada(QWindow *janela)
    {
        const QWindow *modal = QGuiApplication::modalWindow();
        for (const QWindow *w = janela; w; w = w->transientParent())
            if (w == modal)
                return false;
        return modal != nullptr;
    }

    struct Retida {
        QPointer<QWindow> janela;
        int vezes = 0;
    };
    // Turns of the loop a key waits for steps at most, outside a wait.
    static constexpr int MaisVezes = 1000;
    QHash<const QEvent *, Retida> retidas_;
};

} // namespace

void instalaOrdemDasTeclas()
{
    static OrdemDasTeclas *filtro = nullptr;
    if (filtro || !QCoreApplication::instance())
        return;
    filtro = new OrdemDasTeclas;
    filtro->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtro);
}

TeclasRetidas::TeclasRetidas(QWidget *janela, std::function<bool(const QKeyEvent *)> passa)
    : janela_(janela), passa_(std::move(passa))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

TeclasRetidas::~TeclasRetidas()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    QWindow *janela = janela_ ? janela_->window()->windowHandle() : nullptr;
    for (std::unique_ptr<QEvent> &t : teclas_)
        if (janela)
            QCoreApplication::postEvent(janela, t.release());
}

bool TeclasRetidas::eventFilter(QObject *alvo, QEvent *ev)
{
    // What the keyboard gives the window (a key sent to a box by the program itself
    // is not the clerk's typing).
    if ((ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease) || !janela_
        || alvo != janela_->window()->windowHandle())
        return false;
    if (passa_ && passa_(static_cast<const QKeyEvent *>(ev)))
        return false;
    teclas_.emplace_back(ev->clone());
    return true;
}

} // namespace kelmo
