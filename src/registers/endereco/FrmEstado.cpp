// The state register.
#include "core/Navigator.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/RegisterFormA.h"

namespace kelmo {

// Describes the state register as data, from sizes and texts to the place the abbreviation is
// handed back, and leaves building and running the form to RegisterFormA.
class FrmEstado : public RegisterFormA {
public:
    FrmEstado(AppContext &ctx, QWidget *parent) : RegisterFormA(ctx, parent, spec()) {}

    // Static because the constructor calls it to make the base class's argument, before this
    // object exists.
    static RegisterSpec spec()
    {
        RegisterSpec s;
        s.nome = QStringLiteral("FrmEstado");
        s.titulo = QStringLiteral("Cadastro de Estados");
        s.largura = 5415;
        s.altura = 2655;
        s.cadastro = endereco::estados();
        // The state box of FrmCidade and the key column of PesquisaEstado use 2 as well; a longer
        // key here would have to be matched there.
        s.tamanhoChave = 2;
        s.tamanhoDescricao = 30;
        s.textoChave = QStringLiteral("Sigla......:");
        s.textoDescricao = QStringLiteral("Descrição..:");
        // The state box of FrmCidade names this member as its return place too, so the two change
        // together.
        s.devolucao = &AppState::SiglaEstado;
        s.pesquisa = QStringLiteral("PesquisaEstado");
        // One text serves an empty key on saving and on altering, while the empty description has
        // a text for each.
        s.textos.chaveVazia = s.textos.chaveVaziaAltera = QStringLiteral("O campo da sigla do estado não deve ficar vazio.");
        s.textos.descricaoVazia = QStringLiteral("O campo de descrição da sigla não deve ficar vazio.");
        s.textos.descricaoVaziaAltera = QStringLiteral("O campo de descricao da sigla banco não deve ficar vazio.");
        s.textos.nomeDeOutraChave = QStringLiteral(
            "Atenção!!! Você esta tentando gravar o nome de um estado já cadastrado no sistema com outra sigla. VERIFIQUE!!!");
        s.textos.precisaChave = QStringLiteral("Atenção!!! Você deve preencher a sigla do estado de um registro novo.");
        textosOperacaoIlegal(s, QStringLiteral("a sigla"));
        s.dicas.form = QStringLiteral("Tela para cadastramento de estados.");
        s.dicas.chave = QStringLiteral("Digite aqui a sigla do estado.");
        s.dicas.descricao = QStringLiteral("Digite aqui a descrição da sigla do estado.");
        s.dicas.pesquisa = QStringLiteral("Abre uma janela de consulta de estados cadastrados.");
        return s;
    }
};

KELMO_FORM(FrmEstado);

} // namespace kelmo
