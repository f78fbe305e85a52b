// The agency lookup: the agencies of the bank in CodBanco, the number handed back
// in CodAgencia.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaAgencia : public LookupDialog {
public:
    // spec() is static because it runs before the base class is constructed, when no member may be
    // used yet.
    PesquisaAgencia(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaAgencia");
        s.lista = QStringLiteral("CmbAgencia");
        dimensiona(s, 5190);
        s.tabela = QStringLiteral("agencia");
        s.indice = QStringLiteral("agencia3");
        // The bank is read from the state when this function runs, not when the spec is built, so
        // CodBanco must already hold the wanted bank by then. It captures nothing and uses the
        // context passed to it.
        s.registros = [](AppContext &ctx) { return bancos::agenciasDoBanco(ctx, ctx.st.CodBanco); };
        s.linha = bancos::linhaAgencia;
        s.chave = bancos::agenciaDaLinha;
        s.devolucao = &AppState::CodAgencia;
        s.dicaForm = QStringLiteral("Tela de consulta de agencias cadastrados.");
        s.dicaLista = QStringLiteral("Listagem das agencias cadastradas.");
        return s;
    }
};

KELMO_FORM(PesquisaAgencia);

} // namespace kelmo
