// The city lookup: city names in name order, the name handed back in NomeCidade.
#include "core/Navigator.h"
#include "registers/endereco/PesquisaEndereco.h"

namespace kelmo {

// Describes the city list as data on top of the layout from pesquisaDeEndereco and leaves showing
// it and handing back the choice to LookupDialog.
class PesquisaCidade : public LookupDialog {
public:
    PesquisaCidade(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s = endereco::pesquisaDeEndereco(QStringLiteral("PesquisaCidade"), QStringLiteral("CmbCidade"),
                                                    QStringLiteral("Cidade"), QStringLiteral("Cidade2"));
        s.colunas = {QStringLiteral("municipio")};
        s.linha = [](const Row &r) { return r.textAt(0); };
        // The line shows the name and nothing else, so it is the key as it stands; a second column
        // would need a cut here, as PesquisaBairro does.
        s.chave = [](const QString &linha) { return linha; };
        s.devolucao = &AppState::NomeCidade;
        s.inicializa = true;
        s.dicaForm = QStringLiteral("Tela de consulta de cidades cadastradas.");
        s.dicaLista = QStringLiteral("Listagem das cidades cadastradas.");
        return s;
    }
};

KELMO_FORM(PesquisaCidade);

} // namespace kelmo
