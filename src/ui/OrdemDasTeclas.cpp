#include "ui/OrdemDasTeclas.h"
#include "core/Adiamento.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHash>
#include <QPointer>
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
        const bool retida = retidas_.remove(ev);
        // Those held for a window gone went with it.
        retidas_.removeIf([](const auto &r) { return !r.value(); });
        if (!retida && retidas_.isEmpty() && passosPendentes() == 0)
            return false;
        if (retida && (descartandoEntrada() || bloqueada(janela)))
            return true;
        if (retida && passosPendentes() == 0 && !EsperaSemPassos::ativa())
            return false;
        // After the steps already posted, and the keys held before it.
        QEvent *copia = ev->clone();
        retidas_.insert(copia, janela);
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

    QHash<const QEvent *, QPointer<QWindow>> retidas_;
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

} // namespace kelmo
