#pragma once
#include "ui/OrdemDasTeclas.h"
#include "ui/patterns/FormBase.h"
#include <QTimer>

class QLabel;
class QLineEdit;

namespace kelmo {

// The login: the program's first window. Its load starts the system; after a
// short banner it asks for a name and a password and opens the menu of the
// user's level. A name not found, a wrong password or Esc end the program.
class FrmSenha : public FormBase {
    Q_OBJECT
public:
    FrmSenha(AppContext &ctx, QWidget *parent);

    QLineEdit *txtNome() const { return txtNome_; }
    QLineEdit *txtSenha() const { return txtSenha_; }
    QLabel *flut() const { return flut_; }
    QTimer &timer1() { return timer1_; }
    bool encerrado() const { return encerrado_; }

public slots:
    // Timer1: asks for the first user when there is none, then shows the row.
    void timer1Tick();

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void mouseMoveEvent(QMouseEvent *ev) override;

private:
    void nomeSaiu();
    void senhaEnter();
    void movimentoSobre(QLineEdit *box, const QPoint &pos);
    void encerra();

    QLabel *image1_ = nullptr;
    QLabel *lblNome_ = nullptr;
    QLabel *lblSenha_ = nullptr;
    QLineEdit *txtNome_ = nullptr;
    QLineEdit *txtSenha_ = nullptr;
    QLabel *flut_ = nullptr;
    QTimer timer1_;
    std::unique_ptr<TeclasRetidas> retidas_;
    int movimentos_ = 0;
    bool encerrado_ = false;
};

} // namespace kelmo
