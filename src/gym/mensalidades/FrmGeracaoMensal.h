#pragma once
#include "ui/patterns/FormBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kelmo {

class MaskedEdit;

// "Geração de Mensalidades": generates one month's fees for every active member or
// for one member, and deletes a month's unpaid fees; the overdue blocking follows
// each committed change. A member preset in CodAluno by the caller is locked on the
// screen until the first generation, deletion or clearing.
class FrmGeracaoMensal : public FormBase {
    Q_OBJECT
public:
    FrmGeracaoMensal(AppContext &ctx, QWidget *parent);

    QGroupBox *GrpAluno = nullptr;
    QRadioButton *OptTodos = nullptr, *OptSelecionar = nullptr;
    QLabel *LblAluno = nullptr, *LblDescAluno = nullptr, *LblMes = nullptr, *LblDescMes = nullptr;
    QLineEdit *TxtAluno = nullptr;
    QToolButton *CmdAluno = nullptr;
    MaskedEdit *TxtMes = nullptr;
    QCheckBox *ChkBloqueados = nullptr;
    QLabel *LblInstrucoes = nullptr;
    QPushButton *CmdGerar = nullptr, *CmdExcluir = nullptr, *CmdLimpar = nullptr, *CmdFechar = nullptr;

protected:
    void showEvent(QShowEvent *ev) override;

private:
    void LimpaCampos();
    void LimpaCamposFoco();
    void opcao();
    bool ValidaCampos();
    // The month box checked and completed as leaving it does; false after a refusal.
    bool confereMes();
    void entraMes();
    void saiMes();
    bool teclaMes(QKeyEvent *ev);
    void enterAluno();
    void saiAluno();
    void pesquisaAluno();
    void gera();
    void exclui();
    // The member box's code, padded to six digits.
    QString codigoAluno() const;

    bool carregou_ = true;
};

} // namespace kelmo
