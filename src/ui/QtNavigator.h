#pragma once
#include "core/Navigator.h"
#include <QHash>
#include <QPointer>

namespace kelmo {

// The navigator of the screen: builds the registered form of a name (or a
// placeholder for a form this build does not have) and runs it.
class QtNavigator : public Navigator {
public:
    explicit QtNavigator(AppContext &ctx) : ctx_(ctx) {}
    int showModal(const QString &form, const std::function<void(QWidget *)> &preset = {}) override;
    bool isVisible(const QString &form) const override;
    void showMain(const QString &form) override;
    void quit() override;
private:
    AppContext &ctx_;
    // The windows open by name; a window that goes reads as none.
    QHash<QString, QPointer<QWidget>> open_;
};

} // namespace kelmo
