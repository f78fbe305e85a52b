// The city lookup: city names in name order, the name handed back in NomeCidade.
#include "core/Navigator.h"
#include "ui/patterns/LookupDialog.h"

namespace kelmo {

class PesquisaCidade : public LookupDialog {
public:
    PesquisaCidade(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec()) {}

    static LookupSpec spec()
    {
        LookupSpec s;
        s.nome = QStringLiteral("PesquisaCidade");
        s.largura = 5895;
        s.altura = 4230;
        s.lista = QStringLiteral("CmbCidade");
        s.listaRect = {180, 180, 5535, 2760};
        s.label1Rect = {60, 60, 5775, 3000};
        s.mensagemRect = {0, 3120, 5895, 255};
        s.voltarRect = {2520, 3480, 855, 615};
        s.tabela = QStringLiteral("Cidade");
        s.indice = QStringLiteral("Cidade2");
        s.colunas = {QStringLiteral("municipio")};
        s.linha = [](const Row &r) { return r.textAt(0); };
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
