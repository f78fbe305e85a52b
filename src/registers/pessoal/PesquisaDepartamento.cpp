// The department lookup: departments by description, the code handed back in CodDepartamento.
#include "core/Codigo.h"
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

// Describes the department lookup for LookupDialog, which does the listing and the choosing. No
// list rectangle is set, so the default of LookupSpec applies, unlike in the authoriser lookup.
class PesquisaDepartamento : public LookupDialog {
public:
    PesquisaDepartamento(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaDepartamento");
        s.lista = QStringLiteral("CmbDepart");
        s.tabela = QStringLiteral("Departamento");
        // The index on descricao, so departments are listed by description and not by code.
        s.indice = QStringLiteral("Departamento2");
        // The widths repeat those of the Departamento table, and codes are shown with three
        // digits.
        colunasComChave(s, QStringLiteral("descricao"), 25, QStringLiteral("codigo"), 3,
                        [](const QString &codigo) { return formataCodigo(codigo, 3); });
        s.devolucao = &AppState::CodDepartamento;
        s.dicaForm = QStringLiteral("Tela de consulta de departamentos cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos departamentos cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaDepartamento);

} // namespace kelmo
