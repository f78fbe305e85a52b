// The bank lookup: banks by name, the number handed back in CodBanco.
#include "core/Navigator.h"
#include "finance/bancos/BancoRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaBanco : public LookupDialog {
public:
    PesquisaBanco(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaBanco");
        s.lista = QStringLiteral("CmbBanco");
        s.tabela = QStringLiteral("Banco");
        s.indice = QStringLiteral("Banco2");
        // The name column is 30 wide and the key 3. The key goes through numeroBanco, the same
        // zero-filling the bank register applies before it seeks or stores, so a code "7" becomes
        // "007" and matches.
        colunasComChave(s, QStringLiteral("nome"), 30, QStringLiteral("codigo"), 3,
                        [](const QString &codigo) { return bancos::numeroBanco(codigo); });
        // PesquisaAgencia filters by this same field, so the bank chosen here decides which
        // agencies it lists.
        s.devolucao = &AppState::CodBanco;
        s.dicaForm = QStringLiteral("Tela de consulta de bancos cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos bancos cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaBanco);

} // namespace kelmo
