// The company lookup: companies by trade name, the code handed back in CodEmpresa.
#include "core/Navigator.h"
#include "finance/empresas/EmpresaRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaEmpresa : public LookupDialog {
public:
    PesquisaEmpresa(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaEmpresa");
        s.lista = QStringLiteral("CmbEmpresa");
        s.tabela = QStringLiteral("Empresa");
        s.indice = QStringLiteral("empresa3");
        // The trade name in 25 characters, " - ", the code: cut from character 29.
        colunasComChave(s, QStringLiteral("abreviacao"), 25, QStringLiteral("Codigo"), 3,
                        [](const QString &codigo) { return empresas::codigos().formata(codigo); });
        s.devolucao = &AppState::CodEmpresa;
        s.dicaForm = QStringLiteral("Tela de consulta de empresas cadastrados.");
        s.dicaLista = QStringLiteral("Listagem das empresas cadastradas.");
        return s;
    }
};

KELMO_FORM(PesquisaEmpresa);

} // namespace kelmo
