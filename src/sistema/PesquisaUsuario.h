#pragma once
#include "ui/patterns/FormBase.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelmo {

// The user lookup: lists the users' names and hands the chosen (or typed) name
// back in UsuarioSelecionado.
class PesquisaUsuario : public FormBase {
    Q_OBJECT
public:
    PesquisaUsuario(AppContext &ctx, QWidget *parent);

    QLineEdit *edicao() const { return edicao_; }
    QListWidget *lista() const { return lista_; }

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void escolhe(int linha);

    QLineEdit *edicao_ = nullptr;
    QListWidget *lista_ = nullptr;
    QPushButton *cmdVoltar_ = nullptr;
};

} // namespace kelmo
