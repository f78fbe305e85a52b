#pragma once
#include "platform/MessageService.h"

class QWidget;

namespace kelmo {

// After a modal window of its own closed (a message box, the wait for a save), the
// window that was below takes the keyboard back at once, its focused box with it: the
// window system would tell that later (without a window manager, to no window), and a
// box the program enters meanwhile would not be entered (its code not proposed).
void devolveTeclado(QWidget *dona);

// The Qt message box.
class GuiMessageService : public MessageService {
public:
    int show(const QString &text, int style, const QString &title) override;
    void beep() override;
};

} // namespace kelmo
