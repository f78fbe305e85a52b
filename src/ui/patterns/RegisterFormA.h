#pragma once
#include "core/CadastroSimples.h"
#include "core/AppState.h"
#include "ui/patterns/RegisterForm.h"
#include <functional>

namespace kelmo {

// The key box of a register whose key the user types.
void chaveDigitada(QLineEdit *box);
// A box of a numeric code: a text that does not read as a number is emptied.
void codigoNumerico(QLineEdit *box);

// Everything that makes one register of this kind.
struct RegisterSpec {
    QString nome, titulo;
    int largura = 5415, altura = 2655; // client area, twips
    CadastroSimples cadastro;
    int tamanhoChave = 2, tamanhoDescricao = 30;
    QString caixaChave = QStringLiteral("TxtSigla"), caixaDescricao = QStringLiteral("TxtDescricao");
    QString textoChave, textoDescricao; // the captions of the two boxes, and their names
    QString rotuloChave = QStringLiteral("LblUf"), rotuloDescricao = QStringLiteral("LblDescricao");
    QString AppState::*devolucao = nullptr;
    QString pesquisa; // the lookup dialog
    // Behaviour of the key box; by default a typed key: upper case as typed, no
    // leading blank, never a number.
    std::function<void(QLineEdit *)> configuraChave;
    // A code the form generates, of this many digits (0: the key is typed). The
    // next code is proposed whenever the key box is entered and by Enter in the
    // empty box; leaving the box with no code, or one above the proposal, brings
    // the proposal back; a save always stores a fresh code. A read of the next code
    // that failed is made again by Enter in the empty box, by leaving it and by
    // entering it; the code then comes late, and entering the box keeps the screen as
    // typed (mantemTela).
    int codigoGerado = 0;
    // With a generated code: the save stores the code the box shows (a free code
    // below the proposal can be taken again), not a fresh one. With the box empty
    // and no code left to propose, the save says the codes are used up.
    bool gravaCodigoDaCaixa = false;
    // With a generated code: leaving the key box by Tab or the mouse compares and
    // seeks the text as typed, unpadded (only Enter zero-fills it).
    bool saiComoDigitado = false;
    // The hand-back variable carries the description, not the key (a place's name):
    // a save or an alteration that stored the record hands its description back, and
    // the register's lookup hands back a description, written into the description
    // box and sought on the description index.
    bool devolveDescricao = false;
    // Whether the register's own lookup clears the hand-back variable once read.
    bool limpaDevolucaoAposPesquisa = true;
    // Enter on a description not stored, with a key in the box, switches to new mode.
    bool novoComDescricaoNova = false;
    // A typed key: leaving its box (Tab, the mouse) seeks it; otherwise only Enter does.
    bool buscaAoSair = true;
    // The alteration's refusal of a description stored under another key beeps.
    bool bipeAlteraOutraChave = true;
    // The lookup opened by Enter in the empty description, having found a record,
    // ends where Enter on a description does (depoisDaDescricao), not in the
    // description box.
    bool pesquisaDaDescricaoSegue = false;
    int alturaMoldura = 1020; // the framed entry area, twips
    QStringList tabelas;      // the tables opened on load; default the register's own
    struct {
        QString chaveVazia, descricaoVazia, chaveVaziaAltera, descricaoVaziaAltera;
        QString nomeDeOutraChave, precisaChave, alteraIlegal, excluiIlegal;
        QString perguntaExclusao; // the delete question (style 36); default "Elimina o registro atual?"
    } textos;
    struct {
        QString form, chave, descricao, pesquisa;
    } dicas;
};

// The refusals of an alteration and of a delete after the key box was emptied or
// changed on the record shown, for a key the texts name `chave` ("o codigo", "a sigla").
void textosOperacaoIlegal(RegisterSpec &s, const QString &chave);

// The register form of a typed key and a description (the state register is the
// reference): the key is sought on Enter and on leaving its box, the description on
// Enter in its box; the lookup dialog hands a key back; save, alter, delete and
// clear with the modes of the action buttons.
class RegisterFormA : public RegisterForm {
    Q_OBJECT
public:
    RegisterFormA(AppContext &ctx, QWidget *parent, RegisterSpec spec);

    QLineEdit *chave() const { return chave_; }
    QLineEdit *descricao() const { return descricao_; }
    QToolButton *CmdPesquisa = nullptr;

    void LimpaCampos() { limpaCampos(); }
    void LimpaCamposFoco() { limpaCamposFoco(); }
    // The next code of a register that generates its codes, as last computed.
    int CodigoNovo() const { return codigoNovo_; }
    void BuscaCodigo() { buscaCodigo(); }

protected:
    void limpaCampos() override;
    void grava() override;
    void altera() override;
    void exclui() override;

    // Empties every box but the key box (and what shows with them).
    virtual void limpaDados();
    // Shows a stored record: its description, then the rest (mostraDetalhes).
    void mostraRegistro(const Row &r);
    // The fields beyond key and description, shown and stored; default none.
    virtual void mostraDetalhes(const Row &) {}
    virtual Row detalhes() const { return {}; }
    // The checks of further fields at save and alteration (after key and description).
    virtual bool detalhesPreenchidos() { return true; }
    // Where the focus goes after Enter on a description: Grava or Altera when on.
    virtual void depoisDaDescricao() { focaGravaOuAltera(); }
    // The focus to Grava when it is on, else to Altera when that is on.
    void focaGravaOuAltera();

    void buscaChave();
    void enterDescricao();
    // The register's lookup; `modoVazio`: empty mode before it opens (the button).
    void pesquisa(bool modoVazio = true);
    void pesquisaDescricao(bool modoVazio);

    bool gerado() const { return spec_.codigoGerado > 0; }
    void buscaCodigo();
    QString proposta() const; // CodigoNovo as the key box shows it

    const RegisterSpec spec_;
    QLineEdit *chave_ = nullptr;
    QLineEdit *descricao_ = nullptr;

private:
    void entraCodigo();
    void enterCodigo();
    void saiCodigo();
    void buscaComoDigitada();
    int codigoNovo_ = 0;
};

} // namespace kelmo
