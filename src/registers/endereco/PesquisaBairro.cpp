// The district lookup: the districts of the city in NomeCidade, the name handed
// back in NomeBairro.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "ui/patterns/FieldKit.h"
#include "registers/endereco/PesquisaEndereco.h"

namespace kelmo {

class PesquisaBairro : public LookupDialog {
public:
    PesquisaBairro(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s = endereco::pesquisaDeEndereco(QStringLiteral("PesquisaBairro"), QStringLiteral("CmbBairro"),
                                                    QStringLiteral("Bairro"), QStringLiteral("Bairro2"));
        // The districts of one city (the index compares without regard to case), by name.
        s.filtro = [](AppContext &ctx) { return Params{ctx.st.NomeCidade}; };
        s.colunas = {QStringLiteral("Descricao"), QStringLiteral("cep")};
        s.linha = [](const Row &r) { return linhaComChave(r.textAt(0), 30, r.textAt(1)); };
        s.chave = [](const QString &linha) { return corta(linha, 1, 30).trimmed(); };
        s.devolucao = &AppState::NomeBairro;
        s.moveComCtrl = true;
        s.deslocamento = -200;
        s.dicaForm = QStringLiteral("Tela de consulta de bairros já cadastrados.");
        s.dicaLista = QStringLiteral("Listagem dos bairros já cadastrados.");
        return s;
    }
};

KELMO_FORM(PesquisaBairro);

} // namespace kelmo
