// The entry-description register: a proposed code that the save stores as the box
// shows it, a unique description and the type "C" or "D".
#include "core/Navigator.h"
#include "finance/contabil/ContabilRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterFormA.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

class FrmHistorico : public RegisterFormA {
public:
    FrmHistorico(AppContext &ctx, QWidget *parent);
    static RegisterSpec spec();

    QLineEdit *TxtTipo = nullptr;

protected:
    void limpaDados() override
    {
        RegisterFormA::limpaDados();
        escreve(TxtTipo, QString());
    }
    void mostraDetalhes(const Row &r) override { escreve(TxtTipo, r.text(QStringLiteral("tipo"))); }
    Row detalhes() const override { return Row{{QStringLiteral("tipo"), TxtTipo->text()}}; }
    bool detalhesPreenchidos() override
    {
        if (!TxtTipo->text().isEmpty())
            return true;
        // The save and the alteration word it differently.
        aviso(alterando_ ? QStringLiteral("O campo de tipo do historico não deve ficar vazio.")
                         : QStringLiteral("O campo de tipo de historico não deve ficar vazio."),
              TxtTipo);
        return false;
    }
    void depoisDaDescricao() override { TxtTipo->setFocus(); }
    void grava() override
    {
        alterando_ = false;
        RegisterFormA::grava();
    }
    void altera() override
    {
        alterando_ = true;
        RegisterFormA::altera();
        alterando_ = false;
    }

private:
    void entraDescricao();
    void recusaTipo();
    bool alterando_ = false;
};

RegisterSpec FrmHistorico::spec()
{
    RegisterSpec s;
    s.nome = QStringLiteral("FrmHistorico");
    s.titulo = QStringLiteral("Cadastro de Históricos");
    s.alturaMoldura = 1440;
    s.altura = 3075;
    s.cadastro = contabil::historicos();
    s.codigoGerado = 3;
    s.gravaCodigoDaCaixa = true;
    s.limpaDevolucaoAposPesquisa = false;
    s.tamanhoChave = 3;
    s.tamanhoDescricao = 30;
    s.caixaChave = QStringLiteral("TxtCodigo");
    s.textoChave = QStringLiteral("Código....:");
    s.textoDescricao = QStringLiteral("Descrição.:");
    s.devolucao = &AppState::CodHistorico;
    s.pesquisa = QStringLiteral("PesquisaHistorico");
    s.textos.chaveVazia = s.textos.chaveVaziaAltera =
        QStringLiteral("O campo do código do historico não deve ficar vazio.");
    s.textos.descricaoVazia = QStringLiteral("O campo de descricao do historico não deve ficar vazio.");
    s.textos.descricaoVaziaAltera = QStringLiteral("O campo de descrição do historico não deve ficar vazio.");
    s.textos.nomeDeOutraChave = QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um historico já "
                                               "cadastrado no sistema com outro código. VERIFIQUE!!!");
    s.textos.precisaChave =
        QStringLiteral("Atenção!!! Você deve preencher o codigo do historico de um registro novo.");
    textosOperacaoIlegal(s, QStringLiteral("o codigo"));
    s.dicas.form = QStringLiteral("Tela para cadastramento de historicos.");
    s.dicas.chave = QStringLiteral("Digite aqui o código do historico.");
    s.dicas.descricao = QStringLiteral("Digite aqui a descrição do historico.");
    s.dicas.pesquisa = QStringLiteral("Abre uma janela de consulta de historicos cadastrados.");
    return s;
}

FrmHistorico::FrmHistorico(AppContext &ctx, QWidget *parent) : RegisterFormA(ctx, parent, spec())
{
    rotulo(QStringLiteral("Label3"), QStringLiteral("Tipo......:"), 240, 1140, 1335);
    TxtTipo = caixa(QStringLiteral("TxtTipo"), 1, 1620, 1095, 300);
    rotulo(QStringLiteral("Label4"), QStringLiteral("(C)rédito  /  (D)ébito"), 2040, 1140, 2500);
    setTabOrder(descricao(), TxtTipo);
    setTabOrder(TxtTipo, CmdGravar);
    setDica(TxtTipo, QStringLiteral("Digite aqui o tipo do histórico."));
    maiusculasAoDigitar(TxtTipo);

    aoEntrar(descricao(), [this] { entraDescricao(); });

    // Enter: "C" or "D" moves on to Grava or Altera; anything else is refused.
    aoEnter(TxtTipo, [this] {
        if (TxtTipo->text().isEmpty())
            return;
        if (contabil::tipoValido(TxtTipo->text()))
            focaGravaOuAltera();
        else
            recusaTipo();
    });
    // An empty box may be left; another character is refused and the focus taken back.
    aoSair(TxtTipo, [this] {
        if (!TxtTipo->text().isEmpty() && !contabil::tipoValido(TxtTipo->text()))
            recusaTipo();
    });
}

// Entering the description: the proposed code starts a new record, a code above it
// (compared as text) gives way to it, a free code below it keeps the buttons as they are.
void FrmHistorico::entraDescricao()
{
    const QString p = proposta();
    if (p.isEmpty())
        return; // the codes are used up: the save says why
    const QString codigo = chave()->text();
    if (codigo == p) {
        setModo(Modo::Novo);
    } else if (codigo > p) {
        escreve(chave(), p);
        setModo(Modo::Novo);
    }
}

void FrmHistorico::recusaTipo()
{
    recusa(QStringLiteral("Atenção!!! Você deve preencher este campo com 'C' ou 'D'."));
    escreve(TxtTipo, QString());
    TxtTipo->setFocus();
}

KELMO_FORM(FrmHistorico);

} // namespace kelmo
