// The payment authoriser register: a generated code, a unique name and a job title
// whose description is copied into the record.
#include "core/Codigo.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "registers/pessoal/PessoalRegras.h"
#include "ui/patterns/RegisterFormA.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

// Adds a job title to the code and name that RegisterFormA handles. A title found through cargo_
// is shown by mostraCargo(); before a save, detalhesPreenchidos() seeks the code once more, and
// detalhes() takes code and description from the screen. The description is a stored copy, so a
// title renamed in Cargo keeps its old text in the record until the record is saved again.
class FrmAutorizadores : public RegisterFormA {
public:
    FrmAutorizadores(AppContext &ctx, QWidget *parent);
    static RegisterSpec spec();

    QLineEdit *TxtCodCargo = nullptr;
    QToolButton *CmdPesquisa1 = nullptr;
    QLabel *LblDescricao = nullptr;

protected:
    void limpaDados() override
    {
        RegisterFormA::limpaDados();
        escreve(TxtCodCargo, QString());
        LblDescricao->clear();
    }
    // The stored copy of the job title, not a new reading of the job titles.
    void mostraDetalhes(const Row &r) override
    {
        escreve(TxtCodCargo, r.text(QStringLiteral("codcargo")));
        LblDescricao->setText(r.text(QStringLiteral("desccargo")));
    }
    // The job title as the screen shows it.
    Row detalhes() const override
    {
        // The label is the source of the stored description, which is why cargoConfirmado() must
        // refresh it from Cargo first.
        return Row{{QStringLiteral("codcargo"), TxtCodCargo->text()}, {QStringLiteral("desccargo"), LblDescricao->text()}};
    }
    bool detalhesPreenchidos() override
    {
        // The empty box is refused first, so that cargoConfirmado() has a code to format and seek.
        if (TxtCodCargo->text().isEmpty()) {
            aviso(QStringLiteral("O campo de codigo do cargo não deve ficar vazio."), TxtCodCargo);
            return false;
        }
        return cargoConfirmado();
    }
    void depoisDaDescricao() override { TxtCodCargo->setFocus(); }

private:
    bool cargoAlcancavel();
    bool cargoConfirmado();
    void mostraCargo(const Row &cargo);
    // Built in the constructor once TxtCodCargo exists, since it works on that box.
    ForeignCodeField *cargo_ = nullptr;
};

RegisterSpec FrmAutorizadores::spec()
{
    RegisterSpec s;
    s.nome = QStringLiteral("FrmAutorizadores");
    s.titulo = QStringLiteral("Cadastro de Autorizadores");
    s.largura = 5775;
    s.alturaMoldura = 1440;
    s.altura = 3075;
    s.cadastro = pessoal::autorizadores();
    s.tabelas = {QStringLiteral("Autorizacao"), QStringLiteral("Cargo")};
    s.codigoGerado = 3;
    s.limpaDevolucaoAposPesquisa = false;
    s.novoComDescricaoNova = true;
    // These limits follow the Autorizacao columns, codigo with 3 characters and nome with 30;
    // change them together with the schema.
    s.tamanhoChave = 3;
    s.tamanhoDescricao = 30;
    s.caixaChave = QStringLiteral("TxtCodigo");
    s.caixaDescricao = QStringLiteral("TxtNome");
    s.textoChave = QStringLiteral("Código..:");
    s.textoDescricao = QStringLiteral("Nome....:");
    s.rotuloDescricao = QStringLiteral("label2");
    s.devolucao = &AppState::CodAutorizador;
    s.pesquisa = QStringLiteral("PesquisaAutorizador");
    // One text serves both the save and the alteration, here and for the empty name below.
    s.textos.chaveVazia = s.textos.chaveVaziaAltera = QStringLiteral("O campo do código do autorizador não deve ficar vazio.");
    s.textos.descricaoVazia = s.textos.descricaoVaziaAltera =
        QStringLiteral("O campo de nome do autorizador não deve ficar vazio.");
    s.textos.nomeDeOutraChave = QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um autorizador já "
                                               "cadastrado no sistema com outro código. VERIFIQUE!!!");
    s.textos.precisaChave = QStringLiteral("Atenção!!! Você deve preencher o codigo do autorizador de um registro novo.");
    textosOperacaoIlegal(s, QStringLiteral("o codigo"));
    s.dicas.form = QStringLiteral("Tela para cadastramento de autorizadores.");
    s.dicas.chave = QStringLiteral("Digite aqui o código do autorizador.");
    s.dicas.descricao = QStringLiteral("Digite aqui o nome do autorizador.");
    s.dicas.pesquisa = QStringLiteral("Abre uma janela de consulta de autorizadores cadastrados.");
    return s;
}

FrmAutorizadores::FrmAutorizadores(AppContext &ctx, QWidget *parent) : RegisterFormA(ctx, parent, spec())
{
    rotulo(QStringLiteral("Label1"), QStringLiteral("Cargo...:"), 240, 1140, 1335);
    TxtCodCargo = caixa(QStringLiteral("TxtCodCargo"), 3, 1620, 1095, 540);
    CmdPesquisa1 = botaoPesquisa(QStringLiteral("CmdPesquisa1"), 2190, 1095, 540, 315);
    LblDescricao = rotulo(QStringLiteral("LblDescricao"), QString(), 2790, 1125, 2745);
    // Qt's default tab order is the order of creation, which would put the widgets made here after
    // those of the base. The title box is moved behind the name, and its search button behind the
    // register's own.
    setTabOrder(descricao(), TxtCodCargo);
    setTabOrder(CmdPesquisa, CmdPesquisa1);
    setDica(TxtCodCargo, QStringLiteral("Digite aqui o codigo do cargo."));
    setDica(CmdPesquisa1, QStringLiteral("Abre uma janela de consulta de cargos cadastrados."));

    maiusculasAoDigitar(TxtCodCargo);
    codigoNumerico(TxtCodCargo);
    // Only an emptied box clears the description here. After a change to another code the old text
    // stays until that code is sought, at the latest in cargoConfirmado().
    aoMudar(TxtCodCargo, [this](const QString &t) {
        if (t.isEmpty())
            LblDescricao->clear();
    });
    // The result is not needed: when the code or name is missing, the check has already moved the
    // focus back to that box.
    aoEntrar(TxtCodCargo, [this] { cargoAlcancavel(); });
    // Enter on a code: written "000" before it is sought.
    aoTeclar(TxtCodCargo, [this](QKeyEvent *ev) {
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
        // A typed 7 becomes "007"; an empty box is left empty.
        if ((ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) && !TxtCodCargo->text().isEmpty())
            escreve(TxtCodCargo, formataCodigo(TxtCodCargo->text(), 3));
        return false;
    });

    ForeignCodeSpec fk;
    fk.tabela = QStringLiteral("Cargo");
    fk.indice = QStringLiteral("Cargo1");
    fk.largura = 3;
    fk.pergunta = QStringLiteral("Atenção!!! Este cargo não está cadastro. Deseja cadastrar?");
    fk.cadastro = QStringLiteral("FrmCargo");
    fk.pesquisa = QStringLiteral("PesquisaCargo");
    fk.devolucao = &AppState::CodCargo;
    cargo_ = new ForeignCodeField(this, TxtCodCargo, fk);
    // The Origem is ignored: however the title was found, it is shown the same way.
    cargo_->aoEncontrar = [this](const Row &c, ForeignCodeField::Origem) { mostraCargo(c); };
    // A refused code is taken out of the box, so that no code without a title stays on the screen.
    cargo_->aoRecusar = [this] {
        escreve(TxtCodCargo, QString());
        TxtCodCargo->setFocus();
    };
    connect(CmdPesquisa1, &QToolButton::clicked, this, [this] {
        if (!cargoAlcancavel())
            return;
        // The old description goes before the window opens, so it cannot stand beside a different
        // title picked there.
        LblDescricao->clear();
        cargo_->pesquisa();
    });
}

// The job title is reached only with a code and a name on the screen.
bool FrmAutorizadores::cargoAlcancavel()
{
    // The code is checked before the name, and the focus goes to the first of the two that is
    // empty.
    if (chave()->text().isEmpty()) {
        chave()->setFocus();
        return false;
    }
    if (descricao()->text().isEmpty()) {
        descricao()->setFocus();
        bool numero = false;
        // With a code but no name, a code equal to CodigoNovo() puts the form in new-record mode.
        // toInt() gives 0 for text that is not a number, so numero keeps such text from matching;
        // it is read after the comparison because toInt() sets it there.
        if (chave()->text().toInt(&numero) == CodigoNovo() && numero)
            setModo(Modo::Novo);
        return false;
    }
    return true;
}

// Before a save or an alteration stores the job title, its code goes through the
// check of Enter, typed with Enter or not: written "000" and sought. Found, its
// description is shown and stored with it; not found, the question whether to
// register it, and nothing is stored.
bool FrmAutorizadores::cargoConfirmado()
{
    escreve(TxtCodCargo, formataCodigo(TxtCodCargo->text(), 3));
    auto r = cargo_->busca(TxtCodCargo->text());
    // A failed read is reported as an error and kept apart from a code that is not found, which
    // would raise the question of registering a title that may well exist.
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value) {
        // The result is false whatever the answer to the question, so the user has to start the
        // save again once the title is registered.
        cargo_->confirma();
        return false;
    }
    // Sets the label directly instead of calling mostraCargo(), which would also move the focus in
    // the middle of a save.
    LblDescricao->setText(r.value->text(QStringLiteral("Descricao")));
    return true;
}

// Runs when cargo_ has found a title. With it the last field is filled, so the focus goes on to
// the save or alter button.
void FrmAutorizadores::mostraCargo(const Row &cargo)
{
    LblDescricao->setText(cargo.text(QStringLiteral("Descricao")));
    focaGravaOuAltera();
}

KELMO_FORM(FrmAutorizadores);

} // namespace kelmo
