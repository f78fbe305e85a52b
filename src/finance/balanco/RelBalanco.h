#pragma once
#include "finance/balanco/BalancoRegras.h"
#include "ui/patterns/FormBase.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kelmo {

class DateBox;

// The company trial balance: a company, a period and the kind, handed to the report
// viewer with "RelCCBPC.rpt". The entry order company, initial date, final date is
// kept: a box cannot be used while the one before it is empty, and entering a box
// empties the ones after it (and a date box itself, unless a date picked in the
// calendar waits in DataCalendario).
class RelBalanco : public FormBase {
    Q_OBJECT
public:
    RelBalanco(AppContext &ctx, QWidget *parent);

    QLabel *Descricao = nullptr, *LblEmpresa = nullptr, *LblDescEmpresa = nullptr, *LblDataInicial = nullptr,
           *LblDataFinal = nullptr;
    QLineEdit *TxtEmpresa = nullptr;
    DateBox *TxtDataInicial = nullptr, *TxtDataFinal = nullptr;
    QToolButton *CmdPesquisa1 = nullptr, *CmdCalen1 = nullptr, *CmdCalen2 = nullptr, *CmdVideo = nullptr,
                *CmdLimpar = nullptr, *CmdFechar = nullptr;
    QRadioButton *OptAnalitico = nullptr, *OptSintetico = nullptr;

    void LimpaCampos();

protected:
    void showEvent(QShowEvent *ev) override;

private:
    enum class Busca { Achou, NaoAchou, Erro };
    // Seeks the company (Empresa1); a found one's short name goes to LblDescEmpresa.
    Busca procura(const QString &codigo);
    void enterEmpresa();
    void saiEmpresa();
    void pesquisa();
    void entraDataInicial();
    void entraDataFinal();
    void calendarioInicial();
    void calendarioFinal();
    void video();

    bool mostrado_ = false;
};

} // namespace kelmo
