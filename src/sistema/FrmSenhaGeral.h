#pragma once
#include "ui/patterns/FormBase.h"

class QLineEdit;

namespace kelmo {

// The manager authorisation: asks the name and password of the user who
// authorises an operation. Result in SenhaGeralOk ("Sim"/"Nao"), the authoriser
// in UsuarioSelecionado and the level in NivelUsuario. Callers use it through
// AutorizacaoGerencial, which gives the level back after the operation.
class FrmSenhaGeral : public FormBase {
    Q_OBJECT
public:
    FrmSenhaGeral(AppContext &ctx, QWidget *parent);

    QLineEdit *txtNome() const { return txtNome_; }
    QLineEdit *txtSenha() const { return txtSenha_; }

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void nomeEnter();
    void nomeSaiu();
    void senhaEnter();
    void recusaNome();
    void fecha();

    QLineEdit *txtNome_ = nullptr;
    QLineEdit *txtSenha_ = nullptr;
    bool fechando_ = false;
};

} // namespace kelmo
