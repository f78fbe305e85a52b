#pragma once
#include "finance/cheques/FormChaveCheque.h"
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelmo {

class MaskedEdit;

// "Extorno de Cheques": a settled received cheque, found by bank, agency, account
// and number, returned to the open state. The reversal acts only on the cheque the
// last search found settled, and only until a key box changes.
class FrmExtornoCheque : public FormChaveCheque {
    Q_OBJECT
public:
    FrmExtornoCheque(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtCliente = nullptr, *TxtNome = nullptr, *TxtValor = nullptr, *TxtObservacao = nullptr,
              *TxtDestino = nullptr, *TxtBaixado = nullptr;
    MaskedEdit *TxtProcessamento = nullptr, *TxtVencimento = nullptr, *TxtDataBaixa = nullptr;
    QLabel *Label21 = nullptr, *Label6 = nullptr;
    QToolButton *CmdExtorna = nullptr;

    void LimpaCampos();
    void LimpaCamposBanco() override;
    void LimpaCamposAgencia() override;
    void LimpaCamposConta() override;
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
    void esqueceAchado();

    void procura();
    void enterChequeVazio();
    void botaoCheque();
    void extorna();

    std::optional<qint64> achado_;
};

} // namespace kelmo
