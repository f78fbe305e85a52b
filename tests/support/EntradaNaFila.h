#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QPointF>
#include <QString>
#include <QWindow>

// Qt's entry for what the platform reads from the keyboard and the mouse (QtGui exports
// it): what is put on its queue is taken as typed input is, at the next turn of an
// event loop that takes user input, and stays queued through turns that do not.
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleKeyEvent(QWindow *window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString &text = QString(), bool autorep = false, ushort count = 1);
    template <typename Delivery>
    static bool handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                 Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                 Qt::KeyboardModifiers mods, Qt::MouseEventSource source);
};

namespace kelmo::test {

// A key pressed and let go at `janela`, queued as the platform queues it.
inline void teclaNaFila(QWindow *janela, int tecla, const QString &texto = QString(),
                        Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    using W = QWindowSystemInterface;
    W::handleKeyEvent<W::AsynchronousDelivery>(janela, QEvent::KeyPress, tecla, mod, texto);
    W::handleKeyEvent<W::AsynchronousDelivery>(janela, QEvent::KeyRelease, tecla, mod, texto);
}

// Letters, digits and spaces typed at `janela`, queued.
inline void digitaNaFila(QWindow *janela, const QString &texto)
{
    for (const QChar c : texto)
        teclaNaFila(janela, c.toUpper().unicode(), QString(c));
}

// A click of the left button at `ponto` of `janela`, queued.
inline void cliqueNaFila(QWindow *janela, const QPointF &ponto)
{
    using W = QWindowSystemInterface;
    const QPointF global = janela->mapToGlobal(ponto.toPoint());
    W::handleMouseEvent<W::AsynchronousDelivery>(janela, ponto, global, Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
    W::handleMouseEvent<W::AsynchronousDelivery>(janela, ponto, global, Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
}

} // namespace kelmo::test
