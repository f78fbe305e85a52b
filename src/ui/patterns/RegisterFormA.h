#pragma once
#include "core/AppState.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TableGateway.h"
#include <functional>

namespace kelmo {

// A register of a key typed by the user and a description: the table, its two
// indexes (key "...1", description "...2") and its two fields.
struct CadastroSimples {
    QString tabela, campoChave, campoDescricao, indiceChave, indiceDescricao;

    DbResult<std::optional<Row>> buscaChave(AppContext &ctx, const QString &chave) const;
    DbResult<std::optional<Row>> buscaDescricao(AppContext &ctx, const QString &descricao) const;
    // Stores a new record; refused when the description is already stored.
    Resultado grava(AppContext &ctx, const QString &chave, const QString &descricao) const;
    // Alters the record that has the description (refused when it is stored under
    // another key), else the record of the key (not found when there is none).
    Resultado altera(AppContext &ctx, const QString &chave, const QString &descricao) const;
    Resultado exclui(AppContext &ctx, const QString &chave) const;
};

// The key box of a register whose key the user types.
void chaveDigitada(QLineEdit *box);

// Everything that makes one register of this kind.
struct RegisterSpec {
    QString nome, titulo;
    int largura = 5415, altura = 2655; // client area, twips
    CadastroSimples cadastro;
    int tamanhoChave = 2, tamanhoDescricao = 30;
    QString caixaChave = QStringLiteral("TxtSigla"), caixaDescricao = QStringLiteral("TxtDescricao");
    QString textoChave, textoDescricao; // the labels LblUf and LblDescricao
    QString AppState::*devolucao = nullptr;
    QString pesquisa; // the lookup dialog
    // Behaviour of the key box; by default a typed key: upper case as typed, no
    // leading blank, never a number.
    std::function<void(QLineEdit *)> configuraChave;
    struct {
        QString chaveVazia, descricaoVazia, chaveVaziaAltera, descricaoVaziaAltera;
        QString nomeDeOutraChave, precisaChave, alteraIlegal, excluiIlegal;
    } textos;
    struct {
        QString form, chave, descricao, pesquisa;
    } dicas;
};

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

protected:
    void limpaCampos() override;
    void grava() override;
    void altera() override;
    void exclui() override;

    void buscaChave();
    void enterDescricao();
    void pesquisa();

    const RegisterSpec spec_;
    QLineEdit *chave_ = nullptr;
    QLineEdit *descricao_ = nullptr;
};

} // namespace kelmo
