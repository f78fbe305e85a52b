/*
 * Keeps the busy pointer shown from construction to destruction by holding the mark `ocupa`
 * returns and giving it back to `solta`.
 */
#include "core/BusyCursor.h"
#include "core/AppContext.h"

namespace kelmo {

BusyCursor::BusyCursor(AppContext &ctx, Ponteiro::Forma forma) : ponteiro_(ctx.ponteiro.get())
{
    if (ponteiro_)
        marca_ = ponteiro_->ocupa(forma);
}

BusyCursor::~BusyCursor()
{
    if (ponteiro_)
        ponteiro_->solta(marca_);
}

void ponteiroPadrao(AppContext &ctx)
{
    if (ctx.ponteiro)
        ctx.ponteiro->padrao();
}

} // namespace kelmo
