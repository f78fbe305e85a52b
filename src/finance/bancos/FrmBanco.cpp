// The bank register: a number the user types (always zero-filled to three digits
// before it is sought or stored), a unique name and a required abbreviation.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/BancoRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterFormA.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

class FrmBanco : public RegisterFormA {
public:
    FrmBanco(AppContext &ctx, QWidget *parent);
    static RegisterSpec spec();

    QLineEdit *TxtAbreviacao = nullptr;

    // Enter on a name not stored while the number box is empty: a new bank, on to
    // the abbreviation (the number is asked for by the save). True when it took the key.
    bool nomeSemNumero();

protected:
    void limpaDados() override
    {
        RegisterFormA::limpaDados();
        escreve(TxtAbreviacao, QString());
    }
    void mostraDetalhes(const Row &r) override { escreve(TxtAbreviacao, r.text(QStringLiteral("abreviacao"))); }
    Row detalhes() const override { return Row{{QStringLiteral("abreviacao"), TxtAbreviacao->text()}}; }
    bool detalhesPreenchidos() override
    {
        if (TxtAbreviacao->text().isEmpty()) {
            aviso(QStringLiteral("O campo de abreviação do banco não deve ficar vazio."), TxtAbreviacao);
            return false;
        }
        return true;
    }
    void depoisDaDescricao() override { TxtAbreviacao->setFocus(); }
    // The number is zero-filled before every save, alteration and delete.
    void grava() override
    {
        preencheNumero();
        RegisterFormA::grava();
    }
    void altera() override
    {
        preencheNumero();
        RegisterFormA::altera();
    }
    void exclui() override
    {
        preencheNumero();
        RegisterFormA::exclui();
    }

private:
    void preencheNumero()
    {
        if (!chave()->text().isEmpty())
            escreve(chave(), bancos::numeroBanco(chave()->text()));
    }
};

namespace {

bool ehEnter(const QKeyEvent *ev)
{
    return ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
}

// The number box: digits only; zero-filled by Enter, before the form seeks it (the
// box left otherwise seeks nothing). Runs before the register's own handlers of the box.
void caixaDoNumero(QLineEdit *box)
{
    codigoNumerico(box);
    aoTeclar(box, [box](QKeyEvent *ev) {
        if (ehEnter(ev) && !box->text().isEmpty())
            escreve(box, bancos::numeroBanco(box->text()));
        return false;
    });
    // The name box is built before the number box's rules.
    if (auto *nome = box->window()->findChild<QLineEdit *>(QStringLiteral("TxtBanco")))
        aoTeclar(nome, [nome](QKeyEvent *ev) {
            if (!ehEnter(ev) || nome->text().isEmpty())
                return false;
            auto *f = dynamic_cast<FrmBanco *>(nome->window());
            return f && f->nomeSemNumero();
        });
}

} // namespace

RegisterSpec FrmBanco::spec()
{
    RegisterSpec s;
    s.nome = QStringLiteral("FrmBanco");
    s.titulo = QStringLiteral("Cadastro de Bancos");
    s.altura = 3075;
    s.alturaMoldura = 1440;
    s.cadastro = bancos::bancos();
    s.tamanhoChave = 3;
    s.tamanhoDescricao = 30;
    s.caixaChave = QStringLiteral("TxtCodigo");
    s.caixaDescricao = QStringLiteral("TxtBanco");
    s.textoChave = QStringLiteral("Código.....:");
    s.textoDescricao = QStringLiteral("Banco......:");
    s.configuraChave = caixaDoNumero;
    s.limpaDevolucaoAposPesquisa = false;
    s.novoComDescricaoNova = true;
    // Leaving the number box seeks nothing; the alteration's refusal of another
    // bank's name is silent; a bank found by the lookup from the empty name box
    // goes on to the abbreviation.
    s.buscaAoSair = false;
    s.bipeAlteraOutraChave = false;
    s.pesquisaDaDescricaoSegue = true;
    s.devolucao = &AppState::CodBanco;
    s.pesquisa = QStringLiteral("PesquisaBanco");
    s.textos.chaveVazia = s.textos.chaveVaziaAltera =
        QStringLiteral("O campo do código do banco não deve ficar vazio.");
    s.textos.descricaoVazia = s.textos.descricaoVaziaAltera =
        QStringLiteral("O campo de nome do banco não deve ficar vazio.");
    s.textos.nomeDeOutraChave = QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um banco já cadastrado "
                                               "no sistema com outro código. VERIFIQUE!!!");
    textosOperacaoIlegal(s, QStringLiteral("o codigo"));
    s.dicas.form = QStringLiteral("Tela para cadastramento de bancos.");
    s.dicas.chave = QStringLiteral("Digite aqui o código do banco.");
    s.dicas.descricao = QStringLiteral("Digite aqui o nome do banco.");
    s.dicas.pesquisa = QStringLiteral("Abre uma janela de consulta de bancos cadastrados.");
    return s;
}

FrmBanco::FrmBanco(AppContext &ctx, QWidget *parent) : RegisterFormA(ctx, parent, spec())
{
    rotulo(QStringLiteral("Label1"), QStringLiteral("Abreviação.:"), 240, 1140, 1335);
    TxtAbreviacao = caixa(QStringLiteral("TxtAbreviacao"), 15, 1620, 1095, 1935);
    setTabOrder(descricao(), TxtAbreviacao);
    setTabOrder(TxtAbreviacao, CmdGravar);
    setDica(TxtAbreviacao, QStringLiteral("Digite aqui uma abreviação p/ o banco."));
    maiusculasAoDigitar(TxtAbreviacao);
    semBrancoInicial(TxtAbreviacao);
    aoEnter(TxtAbreviacao, [this] { focaGravaOuAltera(); });
    // An emptied number empties the abbreviation with the name.
    aoMudar(chave(), [this](const QString &t) {
        if (t.isEmpty())
            escreve(TxtAbreviacao, QString());
    });
}

bool FrmBanco::nomeSemNumero()
{
    if (!chave()->text().isEmpty())
        return false;
    auto r = bancos::bancos().buscaDescricao(ctx(), descricao()->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return true;
    }
    if (r.value)
        return false;
    setModo(Modo::Novo);
    TxtAbreviacao->setFocus();
    return true;
}

KELMO_FORM(FrmBanco);

} // namespace kelmo
