// The lookup of every account of the final balance: bank, agency and account handed
// back at once in CodBanco, CodAgencia and CodConta, blanks included.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/contas/ContaCorrenteRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaContaCorrente : public LookupDialog {
public:
    PesquisaContaCorrente(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaContaCorrente");
        s.lista = QStringLiteral("CmbConta");
        dimensiona(s, 7590);
        s.tabela = QStringLiteral("ContaCorrente");
        s.indice = QStringLiteral("ContaCorrente2");
        s.registros = [](AppContext &ctx) { return contas::contasDoBalanco(ctx); };
        s.linha = contas::linhaContaCorrente;
        s.devolveLinha = [](AppState &st, const QString &linha) {
            const contas::ChaveConta k = contas::chaveDaLinha(linha);
            st.CodBanco = k.banco;
            st.CodAgencia = k.agencia;
            st.CodConta = k.conta;
        };
        s.voltarImagem = true;
        s.dicaForm = QStringLiteral("Tela de consulta de contas correntes cadastradas.");
        s.dicaLista = QStringLiteral("Listagem das contas correntes cadastradas.");
        return s;
    }
};

KELMO_FORM(PesquisaContaCorrente);

} // namespace kelmo
