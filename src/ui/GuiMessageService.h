#pragma once
#include "platform/MessageService.h"

namespace kelmo {

// The Qt message box.
class GuiMessageService : public MessageService {
public:
    int show(const QString &text, int style, const QString &title) override;
    void beep() override;
};

} // namespace kelmo
