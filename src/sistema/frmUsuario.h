#pragma once
#include "sistema/Usuarios.h"
#include "ui/patterns/FormBase.h"

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kelmo {

// The user register: creates, alters and deletes users. Altering or deleting a
// user first asks for that user's current password; passwords are only typed,
// checked and set, never shown.
class frmUsuario : public FormBase {
    Q_OBJECT
public:
    frmUsuario(AppContext &ctx, QWidget *parent);

    bool incluindo() const { return incluindo_; }
    bool verificandoSenha() const { return verificandoSenha_; }
    bool senhaConfirmada() const { return senhaConfirmada_; }
    bool alterando() const { return alterando_; }
    bool excluindo() const { return excluindo_; }
    const QString &nomeAnterior() const { return nomeAnterior_; }
    // Whether the password in the password box was verified for the user named in
    // the name box (or, while editing, for the user being altered).
    bool senhaConferida() const;
    bool senhasVisiveis() const;

public slots:
    void gravar();
    void alterar();
    void excluir();
    void pesquisa();
    void limpaUsuario();

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void botoesInclusao();
    void botoesAlteracao();
    void mostraSenhas(bool mostra);
    void mostraSenhaNova(bool nova);
    void nomeMudou();
    void nivelMudou();
    bool enterNome();
    bool enterNivel();
    bool enterSenha();
    bool enterConfirmacao();
    void confirmacaoEntrou();
    void abrePesquisa();
    void confereSenhaDigitada();
    void recusaSenhaNaoConfere();

    CadastroUsuarios regras_;
    QLineEdit *txtNome_ = nullptr;
    QLineEdit *txtNivel_ = nullptr;
    QLineEdit *txtSenha_ = nullptr;
    QLineEdit *txtConfSenha_ = nullptr;
    QLabel *lblSenha_ = nullptr;
    QLabel *lblConfSenha_ = nullptr;
    QFrame *shape1_ = nullptr;
    QToolButton *cmdPesqNome_ = nullptr;
    QToolButton *cmdGravar_ = nullptr;
    QToolButton *cmdAlterar_ = nullptr;
    QToolButton *cmdExcluir_ = nullptr;
    QToolButton *cmdLimpar_ = nullptr;
    QToolButton *cmdFechar_ = nullptr;

    bool incluindo_ = false;
    bool verificandoSenha_ = false;
    bool senhaConfirmada_ = false;
    bool alterando_ = false;
    bool excluindo_ = false;
    QString nomeAnterior_;
};

} // namespace kelmo
