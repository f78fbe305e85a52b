#pragma once

namespace kelmo {

// The hourglass pointer for the lifetime of the guard. The pointer is one setting
// for the whole screen: ponteiroPadrao() puts the arrow back at once (a form does it
// when it comes up), and guards that were active then leave it alone when they end.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    unsigned geracao_;
};

// The default arrow, whatever guards are active.
void ponteiroPadrao();

} // namespace kelmo
