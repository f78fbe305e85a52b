#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace kelmo {

// Keys typed ahead reach the screen one at a time, each after the deferred steps the
// one before it began (a box's entry and exit rules, its selection): what is typed
// while the program is busy lands as it would have typed slowly. A key taken while a
// step posted for the loop's next turn has not come due, or while keys held before it
// wait, is held and taken again after them, in order; one held for a window that a
// modal window has come over meanwhile (a message) is dropped, as Qt drops what is
// typed at a window it blocks; while an answer is late (EsperaSemPassos) the held keys
// wait. Installed once, for the program's run.
void instalaOrdemDasTeclas();

// While it lives, the keys typed at `janela` (a window whose boxes are not up yet, as
// the login's opening picture) are kept, as a program busy meanwhile would keep them;
// when it goes they are given to the window, in order, as typed now.
// A key `passa` says yes to goes through at once (the window answers it meanwhile).
class TeclasRetidas : public QObject {
public:
    explicit TeclasRetidas(QWidget *janela, std::function<bool(const QKeyEvent *)> passa = {});
    ~TeclasRetidas() override;

protected:
    bool eventFilter(QObject *alvo, QEvent *ev) override;

private:
    QPointer<QWidget> janela_;
    std::function<bool(const QKeyEvent *)> passa_;
    std::vector<std::unique_ptr<QEvent>> teclas_;
};

} // namespace kelmo
