#pragma once
// What the start-up benchmark's two programs share: the process ends as soon as
// its first window has been painted, with 0 when that window is the one expected
// (by object name; any window when none is named) and 2 when another came first
// (a message, say). Nothing is torn down: the time measured ends at the window.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace kelmo::bench {

class PrimeiraJanela : public QObject {
public:
    explicit PrimeiraJanela(QString esperada) : esperada_(std::move(esperada)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || pintada_)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !w->isWindow())
            return false;
        pintada_ = true;
        const int saida = esperada_.isEmpty() || w->objectName() == esperada_ ? 0 : 2;
        if (saida)
            std::fprintf(stderr, "first window: %s (%s)\n", qPrintable(w->objectName()), w->metaObject()->className());
        // Once this paint has ended.
        QTimer::singleShot(0, [saida] {
            std::fflush(nullptr);
            std::_Exit(saida);
        });
        return false;
    }

private:
    QString esperada_;
    bool pintada_ = false;
};

} // namespace kelmo::bench
