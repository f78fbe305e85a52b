// The account lookup: the accounts of the bank in CodBanco and the agency in
// CodAgencia, the account number handed back in CodConta.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaConta : public LookupDialog {
public:
    PesquisaConta(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaConta");
        s.lista = QStringLiteral("CmbConta");
        dimensiona(s, 7590);
        s.tabela = QStringLiteral("ContaCorrente");
        s.indice = QStringLiteral("ContaCorrente2");
        s.registros = [](AppContext &ctx) { return contas::contasDaAgencia(ctx, ctx.st.CodBanco, ctx.st.CodAgencia); };
        s.linha = contas::linhaConta;
        s.chave = contas::contaDaLinha;
        s.devolucao = &AppState::CodConta;
        s.dicaForm = QStringLiteral("Tela de consulta de contas correntes cadastradas.");
        s.dicaLista = QStringLiteral("Listagem das contas correntes cadastradas.");
        return s;
    }
};

KELMO_FORM(PesquisaConta);

} // namespace kelmo
