// The department register: a generated code and a unique description.
#include "core/Navigator.h"
#include "registers/pessoal/PessoalRegras.h"
#include "ui/patterns/RegisterFormA.h"

namespace kelmo {

// Supplies only the description of the register; with no fields of its own, the form leaves all
// its behaviour to RegisterFormA. The spec joins the table rules of departamentos(), the lookup to
// open, the AppState field for the chosen code and the texts shown to the user. What it does not
// set, such as the frame sizes FrmAutorizadores gives, keeps the default of RegisterSpec.
class FrmDepartamento : public RegisterFormA {
public:
    FrmDepartamento(AppContext &ctx, QWidget *parent) : RegisterFormA(ctx, parent, spec()) {}

    // Static, because the constructor needs the result for the base before the object exists.
    static RegisterSpec spec()
    {
        RegisterSpec s;
        s.nome = QStringLiteral("FrmDepartamento");
        s.titulo = QStringLiteral("Cadastro de Departamentos");
        s.cadastro = pessoal::departamentos();
        s.codigoGerado = 3;
        s.limpaDevolucaoAposPesquisa = false;
        // The same sizes as the columns codigo and descricao of Departamento; a change belongs in
        // both places.
        s.tamanhoChave = 3;
        s.tamanhoDescricao = 25;
        s.caixaChave = QStringLiteral("TxtCodigo");
        s.textoChave = QStringLiteral("Código.....:");
        s.textoDescricao = QStringLiteral("Descrição..:");
        // A pointer to a member: it names the field, not a particular AppState object.
        s.devolucao = &AppState::CodDepartamento;
        s.pesquisa = QStringLiteral("PesquisaDepartamento");
        s.textos.chaveVazia = QStringLiteral("O campo do código do departamento não deve ficar vazio.");
        s.textos.descricaoVazia = QStringLiteral("O campo de descricao do departamento não deve ficar vazio.");
        // The alteration has its own wording here, so a change to the two texts above does not
        // reach it.
        s.textos.chaveVaziaAltera = QStringLiteral("O campo do código do Depart não deve ficar vazio.");
        s.textos.descricaoVaziaAltera = QStringLiteral("O campo de descrição do Depart não deve ficar vazio.");
        s.textos.nomeDeOutraChave = QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um departamento já "
                                                   "cadastrado no sistema com outro código. VERIFIQUE!!!");
        s.textos.precisaChave =
            QStringLiteral("Atenção!!! Você deve preencher o codigo do departamento de um registro novo.");
        textosOperacaoIlegal(s, QStringLiteral("o codigo"));
        s.dicas.form = QStringLiteral("Tela para cadastramento de departamentos.");
        s.dicas.chave = QStringLiteral("Digite aqui o código do departamento.");
        s.dicas.descricao = QStringLiteral("Digite aqui a descrição do departamento.");
        s.dicas.pesquisa = QStringLiteral("Abre uma janela de consulta de departamentos cadastrados.");
        return s;
    }
};

KELMO_FORM(FrmDepartamento);

} // namespace kelmo
