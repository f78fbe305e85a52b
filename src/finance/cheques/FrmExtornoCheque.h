#pragma once
#include "ui/patterns/RegisterForm.h"
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kelmo {

class MaskedEdit;

// "Extorno de Cheques": a settled received cheque, found by bank, agency, account
// and number, returned to the open state. The reversal acts only on the cheque the
// last search found settled, and only until a key box changes.
class FrmExtornoCheque : public RegisterForm {
    Q_OBJECT
public:
    FrmExtornoCheque(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtBanco = nullptr, *TxtAgencia = nullptr, *TxtConta = nullptr, *TxtCheque = nullptr,
              *TxtCliente = nullptr, *TxtNome = nullptr, *TxtEmitente = nullptr, *TxtValor = nullptr,
              *TxtObservacao = nullptr, *TxtDestino = nullptr, *TxtBaixado = nullptr;
    MaskedEdit *TxtCnpj = nullptr, *TxtProcessamento = nullptr, *TxtVencimento = nullptr, *TxtDataBaixa = nullptr;
    QLabel *LblDescBanco = nullptr, *LblDescAgencia = nullptr, *Label21 = nullptr, *Label6 = nullptr;
    QRadioButton *OptCpf = nullptr, *OptCnpj = nullptr;
    QToolButton *CmdPesquisa3 = nullptr, *CmdPesquisa4 = nullptr, *CmdCheque = nullptr, *CmdExtorna = nullptr;

    void LimpaCampos();
    void LimpaCamposBanco();
    void LimpaCamposAgencia();
    void LimpaCamposConta();
    void LImpacamposCheque();
    void MostraDados(const Row &r);

    // The hidden key of the settled cheque the reversal would act on.
    std::optional<qint64> chequeAchado() const { return achado_; }

protected:
    void limpaCampos() override { LimpaCampos(); }

private:
    void constroi();
    void liga();
    // Empties the key boxes from `nivel` on (0 bank, 1 agency, 2 account, 3 number) and
    // the details of the cheque, with the issuer and the client when asked.
    void limpaDesde(int nivel, bool emitente, bool cliente);
    void cpfReset();
    void esqueceAchado();

    bool achaBanco();
    void enterBanco();
    void pesquisaBanco();
    void saiBanco();
    bool achaAgencia();
    void enterAgencia();
    void pesquisaAgencia();
    void saiAgencia();
    void enterConta();
    void procura();
    QString pesquisaCheque();
    void enterChequeVazio();
    void botaoCheque();
    void extorna();

    std::optional<qint64> achado_;
    int limpando_ = 0;
};

} // namespace kelmo
