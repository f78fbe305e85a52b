// The register of the places settled cheques go to: a generated three-digit code
// and a unique name. A place stored or altered is handed back by its name in
// CodLocal, as the place lookup hands one back.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/cheques/LocalRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include <QToolButton>

namespace kelmo {

// RegisterFormA runs the form; this class gives it the table, sizes and texts through the spec,
// and stops a save whose new code no longer fits in the digits allowed.
class FrmLocal : public RegisterFormA {
public:
    // spec() runs as an argument of the base constructor, before this object exists, so it is
    // static and can touch no member. The hint waits for the body because CmdFechar comes from the
    // base.
    FrmLocal(AppContext &ctx, QWidget *parent) : RegisterFormA(ctx, parent, spec())
    {
        setDica(CmdFechar, QStringLiteral("Fechar a janela atual."));
    }

protected:
    // Past code 999 no new place can be stored: said plainly, and nothing is stored
    // or handed back.
    void grava() override
    {
        // This call stays ahead of the limit test, which reads CodigoNovo.
        BuscaCodigo();
        const GeradorCodigo g = spec_.cadastro.gerador(spec_.codigoGerado);
        // A CodigoNovo of zero or less skips the limit and goes on to the base save. With three
        // digits 999 fits and 1000 does not, and the return then leaves RegisterFormA::grava
        // uncalled.
        if (CodigoNovo() > 0 && !g.cabe(CodigoNovo())) {
            msg(ctx(), 16, g.esgotados().text(), true);
            return;
        }
        RegisterFormA::grava();
    }

public:
    static RegisterSpec spec()
    {
        RegisterSpec s;
        s.nome = QStringLiteral("FrmLocal");
        s.titulo = QStringLiteral("Cadastro de Local de Destino/Origem");
        s.cadastro = cheques::locais();
        // grava hands this digit count to the generator, so it sets the highest code. linhaLocal
        // formats codes with the same 3.
        s.codigoGerado = 3;
        s.tamanhoChave = 3;
        // linhaLocal and localDaLinha cut a name at 40 characters; a larger limit here would let
        // the lookup hand back a shortened name.
        s.tamanhoDescricao = 40;
        s.caixaChave = QStringLiteral("TxtCodigo");
        s.textoChave = QStringLiteral("Código.....:");
        s.textoDescricao = QStringLiteral("Descrição..:");
        // PesquisaLocal writes a name to this same field, so CodLocal holds the same kind of value
        // whichever of the two filled it.
        s.devolucao = &AppState::CodLocal;
        s.devolveDescricao = true;
        s.limpaDevolucaoAposPesquisa = false;
        s.pesquisa = QStringLiteral("PesquisaLocal");
        s.textos.chaveVazia = s.textos.chaveVaziaAltera =
            QStringLiteral("O campo do código do Local não deve ficar vazio.");
        s.textos.descricaoVazia = s.textos.descricaoVaziaAltera =
            QStringLiteral("O campo de descrição do Local não deve ficar vazio.");
        s.textos.nomeDeOutraChave = QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um Local já "
                                                   "cadastrado no sistema com outro código. VERIFIQUE!!!");
        s.textos.precisaChave =
            QStringLiteral("Atenção!!! Você deve preencher o codigo do Local de um registro novo.");
        s.textos.alteraIlegal = QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo e tentar "
                                               "fazer modificações ou exclusão no mesmo registro.");
        s.textos.excluiIlegal = QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o codigo e tentar fazer "
                                               "modificações ou exclusão no mesmo registro.");
        s.textos.perguntaExclusao = QStringLiteral("Deseja excluir o registro atual?");
        s.dicas.form = QStringLiteral("Tela para cadastramento de Locais.");
        s.dicas.chave = QStringLiteral("Digite aqui o código do Local.");
        s.dicas.descricao = QStringLiteral("Digite aqui a descrição do Local.");
        s.dicas.pesquisa = QStringLiteral("Abre uma janela de consulta de Locais cadastrados.");
        return s;
    }
};

KELMO_FORM(FrmLocal);

} // namespace kelmo
