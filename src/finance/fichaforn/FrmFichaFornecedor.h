#pragma once
#include "ui/patterns/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelmo {

class DateBox;
class TypeAhead;

// "Ficha Fornecedor": asks for the supplier ledger card of one supplier (by code,
// by trade name completed while typed, or from the supplier lookup) and a period,
// makes sure the supplier has an entry in it and shows the card.
class FrmFichaFornecedor : public FormBase {
    Q_OBJECT
public:
    FrmFichaFornecedor(AppContext &ctx, QWidget *parent);

    QLabel *LblCodigo = nullptr, *LblDataInicial = nullptr, *LblDataFinal = nullptr, *LblTitulo = nullptr;
    QLineEdit *TxtCliente = nullptr, *TxtDescCliente = nullptr;
    QToolButton *CmdCliente = nullptr, *CmdDataInicial = nullptr, *CmdDataFinal = nullptr;
    DateBox *TxtDataInicial = nullptr, *TxtDataFinal = nullptr;
    QPushButton *CmdVideo = nullptr, *CmdLimpar = nullptr, *cmdFechar = nullptr;

    void LimpaCamposFicha();
    void video();

protected:
    void showEvent(QShowEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    enum class Busca { Achou, NaoAchou, Erro };
    Busca porCodigo(const QString &codigo);
    void enterCodigo();
    void saiCodigo();
    void enterNome();
    void saiNome();
    void pesquisa(bool doBotao);
    void esvaziaFornecedor();
    void esvaziaDatas();
    bool abreTabelasFicha();

    TypeAhead *completa_ = nullptr;
    bool mostrado_ = false;
    bool f2_ = false; // the key now going to a date box is F2
};

} // namespace kelmo
