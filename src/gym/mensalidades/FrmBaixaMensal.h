#pragma once
#include "gym/mensalidades/MensalidadeRegras.h"
#include "ui/patterns/FormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelmo {

class DateBox;
class TypeAhead;

// "Baixa de Mensalidade": settles one fee (payment date, authoriser, the user
// logged in) or reverses its settlement, as the fee's stored state says, with the
// next month's fee when asked for and the overdue blocking, all in one transaction.
// The caller sets `Codigo` before the dialog shows and reads `Retorno` ("Finalizado"
// after a committed operation, "" otherwise); the navigator's answer is
// QDialog::Accepted exactly when Retorno is "Finalizado". The dialog's hints go to
// the status strip `Mensagem` of the window that opened it.
class FrmBaixaMensal : public FormBase {
    Q_OBJECT
public:
    FrmBaixaMensal(AppContext &ctx, QWidget *parent);

    QString Codigo;
    QString Retorno;

    QLabel *LblData = nullptr, *LblAutoriza = nullptr;
    DateBox *TxtData = nullptr;
    QToolButton *CmdData = nullptr, *CmdAutoriza = nullptr;
    QLineEdit *TxtAutoriza = nullptr, *TxtDescAutoriza = nullptr;
    QPushButton *CmdBaixar = nullptr, *CmdExtornar = nullptr, *CmdCancelar = nullptr;
    QCheckBox *ChkProxima = nullptr;

    // The mode MostraMensalidade set.
    mensalidades::Modo modo() const { return exibida_.modo; }

protected:
    void showEvent(QShowEvent *ev) override;

private:
    void MostraMensalidade();
    void ConfirmaOperacao();
    // The focus goes to the date box while it is empty (and enabled); true then.
    bool exigeData(QWidget *box);
    void enterAutoriza();
    void saiAutoriza();
    void pesquisaAutorizador(bool doNome);
    void enterNome();
    void saiNome();
    // Seeks the code box's code ("000"): found, the name box takes the name.
    bool buscaCodigo(bool devolveFoco);

    bool mostrada_ = false;
    mensalidades::Exibicao exibida_;
    TypeAhead *completa_ = nullptr;
};

} // namespace kelmo
