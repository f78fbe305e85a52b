/*
 * Both functions empty the shared code before the modal register opens, so a register that writes
 * nothing there gives the caller an empty string, not an earlier code.
 */
#include "finance/contas/CadastroChave.h"
#include "core/AppContext.h"
#include "core/Navigator.h"

namespace kelmo::contas {

QString cadastraBanco(AppContext &ctx)
{
    ctx.st.CodBanco.clear();
    ctx.nav().showModal(QStringLiteral("FrmBanco"));
    return ctx.st.CodBanco;
}

QString cadastraAgencia(AppContext &ctx, const QString &banco)
{
    AppState &st = ctx.st;
    st.CodAgencia.clear();
    st.CodBanco = banco;
    ctx.nav().showModal(QStringLiteral("FrmAgencia"));
    st.CodBanco.clear();
    return st.CodAgencia;
}

} // namespace kelmo::contas
