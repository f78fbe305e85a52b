#pragma once
#include "ui/patterns/FormBase.h"

class QLineEdit;
class QPushButton;

namespace kelmo {

// First start: the login opens it while the user table is empty. It stores the
// first user, at level 1 (Acesso Geral), with the password typed twice. There is
// no built-in user or password.
class FrmPrimeiroUsuario : public FormBase {
    Q_OBJECT
public:
    FrmPrimeiroUsuario(AppContext &ctx, QWidget *parent);

    QLineEdit *txtNome() const { return txtNome_; }
    QLineEdit *txtSenha() const { return txtSenha_; }
    QLineEdit *txtConfSenha() const { return txtConfSenha_; }

public slots:
    void gravar();

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;

private:
    QLineEdit *txtNome_ = nullptr;
    QLineEdit *txtSenha_ = nullptr;
    QLineEdit *txtConfSenha_ = nullptr;
    QPushButton *cmdGravar_ = nullptr;
};

} // namespace kelmo
