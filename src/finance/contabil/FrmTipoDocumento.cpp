// The document-type register: a unique description, numbered at the save with a
// fresh code whatever the code box shows.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "data/TextCompare.h"
#include "finance/contabil/ContabilRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include <QLineEdit>

namespace kelmo {

// The form is described by spec(), and RegisterFormA is built from it. The one behaviour changed
// here is altera, which decides what remains in CodTipoDocumento afterwards.
class FrmTipoDocumento : public RegisterFormA {
public:
    FrmTipoDocumento(AppContext &ctx, QWidget *parent) : RegisterFormA(ctx, parent, spec()) {}

    static RegisterSpec spec()
    {
        RegisterSpec s;
        s.nome = QStringLiteral("FrmTipoDocumento");
        s.titulo = QStringLiteral("Cadastro de Tipos de Documentos");
        s.cadastro = contabil::tiposDocumento();
        // The width of 3 appears again in tamanhoChave and in PesquisaTipoDocumento, which formats
        // its codes to 3 characters; a change of width has to reach them all.
        s.codigoGerado = 3;
        s.saiComoDigitado = true;
        s.limpaDevolucaoAposPesquisa = false;
        s.tamanhoChave = 3;
        s.tamanhoDescricao = 30;
        s.caixaChave = QStringLiteral("TxtCodigo");
        s.textoChave = QStringLiteral("Código.....:");
        s.textoDescricao = QStringLiteral("Descrição..:");
        // The same field of the shared state that PesquisaTipoDocumento writes, so the form and
        // its lookup exchange the code through it.
        s.devolucao = &AppState::CodTipoDocumento;
        s.pesquisa = QStringLiteral("PesquisaTipoDocumento");
        s.textos.chaveVazia = s.textos.chaveVaziaAltera =
            QStringLiteral("O campo do código do tipo do documento não deve ficar vazio.");
        s.textos.descricaoVazia = QStringLiteral("O campo de descricao do tipo de documento não deve ficar vazio.");
        s.textos.descricaoVaziaAltera =
            QStringLiteral("O campo de descrição do tipo do documento não deve ficar vazio.");
        s.textos.nomeDeOutraChave = QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um documento já "
                                                   "cadastrado no sistema com outro código. VERIFIQUE!!!");
        s.textos.precisaChave =
            QStringLiteral("Atenção!!! Você deve preencher o codigo do tipo de documento de um registro novo.");
        textosOperacaoIlegal(s, QStringLiteral("o codigo"));
        s.dicas.form = QStringLiteral("Tela para cadastramento de tipo de documentos.");
        s.dicas.chave = QStringLiteral("Digite aqui o código do tipo de documento.");
        s.dicas.descricao = QStringLiteral("Digite aqui a descrição do tipo de documento.");
        s.dicas.pesquisa = QStringLiteral("Abre uma janela de consulta de tipo de documentos cadastrados.");
        return s;
    }

protected:
    // An alteration hands its code back only when it kept the record's description.
    void altera() override
    {
        // Taken before the base class runs, since its altera may overwrite the field.
        const QString antes = ctx().st.CodTipoDocumento;
        // This search must come before the alteration. Afterwards the new description would
        // already be stored under this code and would look as if it had been kept.
        auto r = spec_.cadastro.buscaDescricao(ctx(), descricao()->text());
        // True when the typed description already belongs to the code on the screen. A failed read
        // or a description not found counts as changed, and the earlier value is then put back.
        const bool mesma = r.ok() && r.value && sameText(r.value->text(QStringLiteral("codigo")), chave()->text());
        RegisterFormA::altera();
        if (!mesma)
            ctx().st.CodTipoDocumento = antes;
    }
};

KELMO_FORM(FrmTipoDocumento);

} // namespace kelmo
