/*
 * Looks up the step registered for a save's follow-up and either runs it or words what is left to
 * do. Both halves of a step are optional, so each function tests the one it needs before calling
 * it.
 */
#include "core/Seguimento.h"
#include "core/AppContext.h"

namespace kelmo {

PassosSeguintes &PassosSeguintes::instance()
{
    static PassosSeguintes r;
    return r;
}

const PassoSeguinte *PassosSeguintes::find(const QString &tipo) const
{
    const auto it = passos_.constFind(tipo);
    return it == passos_.constEnd() ? nullptr : &it.value();
}

bool seguimentoPodeRodar(const AppContext &ctx, const Seguimento &s)
{
    // The two counters must both be back at zero; either one above it holds the step.
    if (s.vazio() || ctx.semSeguimento > 0 || ctx.silencio > 0)
        return false;
    const PassoSeguinte *p = PassosSeguintes::instance().find(s.tipo);
    return p && p->roda;
}

void rodaSeguimento(AppContext &ctx, const Seguimento &s)
{
    if (s.vazio())
        return;
    // An unregistered name or a step without `roda` ends here silently.
    if (const PassoSeguinte *p = PassosSeguintes::instance().find(s.tipo); p && p->roda)
        p->roda(ctx, s.dados);
}

QString faltaDoSeguimento(const Seguimento &s)
{
    if (s.vazio())
        return QString();
    if (const PassoSeguinte *p = PassosSeguintes::instance().find(s.tipo); p && p->falta)
        return p->falta(s.dados);
    return QString();
}

} // namespace kelmo
