// The state lookup: states by name, the abbreviation handed back in SiglaEstado.
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

// Describes the state list as data, ordered by the index Estado2, and leaves the window and the
// choice to LookupDialog.
class PesquisaEstado : public LookupDialog {
public:
    PesquisaEstado(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaEstado");
        s.lista = QStringLiteral("CmbEstado");
        s.tabela = QStringLiteral("Estado");
        s.indice = QStringLiteral("Estado2");
        // The line joins a description of 30 and a key of 2; the key is what goes back, though the
        // description is what the user reads.
        colunasComChave(s, QStringLiteral("descricao"), 30, QStringLiteral("uf"), 2);
        s.devolucao = &AppState::SiglaEstado;
        s.dicaForm = QStringLiteral("Tela de consulta de estados cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos estados cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaEstado);

} // namespace kelmo
