#pragma once
#include "data/Database.h"
#include "ui/patterns/RegisterForm.h"
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kelmo {

class MaskedEdit;

// What the cheque register and the reversal share: the key of a received cheque
// (bank, agency, account and number) with the bank's and agency's lookups and
// register offers, the issuer of an account seen before and the cheque lookup.
class FormChaveCheque : public RegisterForm {
    Q_OBJECT
public:
    using RegisterForm::RegisterForm;

    QLineEdit *TxtBanco = nullptr, *TxtAgencia = nullptr, *TxtConta = nullptr, *TxtCheque = nullptr,
              *TxtEmitente = nullptr;
    MaskedEdit *TxtCnpj = nullptr;
    QLabel *LblDescBanco = nullptr, *LblDescAgencia = nullptr;
    QRadioButton *OptCpf = nullptr, *OptCnpj = nullptr;
    QToolButton *CmdPesquisa3 = nullptr, *CmdPesquisa4 = nullptr, *CmdCheque = nullptr;

    // The clearing routines the key boxes call when they are emptied.
    virtual void LimpaCamposBanco() = 0;
    virtual void LimpaCamposAgencia() = 0;
    virtual void LimpaCamposConta() = 0;

protected:
    // The four key rows from `top` on, 360 twips apart, the labels named `rotulos`.
    void constroiChave(int top, const QString (&rotulos)[4]);
    // The issuer row at `top`, its label named `nome`, and the CPF/CNPJ row under it.
    void constroiEmitente(int top, const QString &nome);
    // The hints of the key boxes and of their lookup buttons.
    void dicasChave();
    // The behaviour of the bank, agency and account boxes.
    void ligaChave();

    // The bank of the box (rewritten "000"), its abbreviation shown when found.
    bool achaBanco();
    void enterBanco();
    void pesquisaBanco();
    void saiBanco();
    // The agency of the bank and agency boxes, its name shown when found.
    bool achaAgencia();
    void enterAgencia();
    void pesquisaAgencia();
    void saiAgencia();
    // An account seen before gives the issuer and the CPF or CNPJ of its first cheque.
    void enterConta();
    // What else an account seen before does to the screen.
    virtual void contaConhecida() {}
    // The CPF/CNPJ box under the mask of `cnpj`.
    virtual void escolheMascara(bool cnpj);
    // The received-cheque lookup over the account's cheques; the number it wrote in
    // the number box, or "".
    QString abrePesquisaCheque();
    // The cheque of the four key boxes, the bank box rewritten "000" first.
    DbResult<std::optional<Row>> buscaChave();
    // The CPF/CNPJ box back to the empty CPF mask.
    void cpfVazio();

    int limpando_ = 0;
};

} // namespace kelmo
