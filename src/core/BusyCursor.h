#pragma once

namespace kelmo {

struct AppContext;

// The screen's mouse pointer. The screen side implements it (ui/PonteiroTela) and
// the program's start hands it to the context; a context without a screen has none,
// and the busy pointer is then nothing.
class Ponteiro {
public:
    // The hourglass, or the arrow with the hourglass.
    enum class Forma { Ampulheta, SetaAmpulheta };
    virtual ~Ponteiro() = default;
    // Shows the busy pointer until `solta` is called with the mark returned.
    virtual unsigned ocupa(Forma forma) = 0;
    // Ends a busy period. A period during which the arrow was put back leaves
    // the pointer alone: it may belong to someone else by now.
    virtual void solta(unsigned marca) = 0;
    // The default arrow at once, whatever busy periods are open.
    virtual void padrao() = 0;
};

// The busy pointer for the lifetime of the guard. The pointer is one setting for
// the whole screen: ponteiroPadrao() puts the arrow back at once (a form does it
// when it comes up), and guards that were active then leave it alone when they end.
class BusyCursor {
public:
    explicit BusyCursor(AppContext &ctx, Ponteiro::Forma forma = Ponteiro::Forma::Ampulheta);
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    Ponteiro *ponteiro_;
    unsigned marca_ = 0;
};

// The default arrow, whatever guards are active.
void ponteiroPadrao(AppContext &ctx);

} // namespace kelmo
