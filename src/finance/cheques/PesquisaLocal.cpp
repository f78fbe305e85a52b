// The place lookup: the places by name, the name handed back in CodLocal (a text
// typed into the edit line is handed back as typed).
#include "core/Navigator.h"
#include "finance/cheques/LocalRegras.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaLocal : public LookupDialog {
public:
    PesquisaLocal(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaLocal");
        s.lista = QStringLiteral("CmbLocal");
        dimensiona(s, 6000);
        s.tabela = QStringLiteral("LocalEC");
        s.indice = QStringLiteral("Local2");
        s.colunas = {QStringLiteral("descricao"), QStringLiteral("codigo")};
        s.linha = [](const Row &r) { return cheques::linhaLocal(r.textAt(0), r.textAt(1)); };
        s.chave = cheques::localDaLinha;
        s.devolucao = &AppState::CodLocal;
        s.dicaForm = QStringLiteral("Tela de consulta de Locais cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos Locais cadastrados.");
        s.dicaVoltar = QStringLiteral("Voltar a tela anterior.");
        return s;
    }
};

KELMO_FORM(PesquisaLocal);

} // namespace kelmo
