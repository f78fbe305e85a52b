#pragma once
#include "ui/JanelaGravacao.h"
#include <QApplication>
#include <QEvent>
#include <functional>

namespace kelmo::test {

// While it lives, `aoVer` runs each time the plain window of a late answer shows, as
// it shows (the wait turns no timer: a test acts there).
class AoVerEspera : public QObject {
public:
    explicit AoVerEspera(std::function<void(JanelaResposta *)> aoVer) : aoVer_(std::move(aoVer))
    {
        qApp->installEventFilter(this);
    }
    ~AoVerEspera() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *alvo, QEvent *ev) override
    {
        if (ev->type() == QEvent::Show)
            if (auto *j = qobject_cast<JanelaResposta *>(alvo))
                aoVer_(j);
        return false;
    }

private:
    std::function<void(JanelaResposta *)> aoVer_;
};

} // namespace kelmo::test
