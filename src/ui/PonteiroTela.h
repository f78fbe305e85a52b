#pragma once
#include "core/BusyCursor.h"

namespace kelmo {

// The pointer of the screen: Qt's override cursor. Without a screen (a program
// that runs only the rules) it does nothing.
class PonteiroTela : public Ponteiro {
public:
    unsigned ocupa(Forma forma) override;
    void solta(unsigned marca) override;
    void padrao() override;

private:
    // Counts the resets to the arrow; a busy period restores only within its own.
    unsigned geracao_ = 0;
};

} // namespace kelmo
