#pragma once
#include <QString>

namespace kelmo {

// Message box styles: buttons (0 OK, 1 OK/Cancel, 4 Yes/No) + icon (16 stop,
// 32 question, 48 warning, 64 information) + 256 when No is the default.
// Answers: 1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No.
namespace Resp {
constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a modal box; lines are separated by CR alone (or CR LF). Returns the answer.
    virtual int show(const QString &text, int style, const QString &title) = 0;
    virtual void beep() {}
};

} // namespace kelmo
