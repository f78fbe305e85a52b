// The entry-description lookup: descriptions in order, the code handed back in CodHistorico.
#include "core/Codigo.h"
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

// The whole lookup is its spec(); nothing of LookupDialog is overridden, so a change of table,
// order or columns is made there.
class PesquisaHistorico : public LookupDialog {
public:
    PesquisaHistorico(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaHistorico");
        s.lista = QStringLiteral("CmbHistorico");
        s.tabela = QStringLiteral("Historico");
        s.indice = QStringLiteral("historico2");
        // The description gets 30 characters and the code 3. The formatter uses the same 3, so
        // both numbers have to change together.
        colunasComChave(s, QStringLiteral("descricao"), 30,
                        QStringLiteral("codigo"), 3,
                        [](const QString &codigo) { return formataCodigo(codigo, 3); });
        s.devolucao = &AppState::CodHistorico;
        s.dicaForm = QStringLiteral("Tela de consulta de historicos cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos historicos cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaHistorico);

} // namespace kelmo
