#pragma once
#include "finance/cheques/FormChaveCheque.h"
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace kelmo {

class DateBox;
class MaskedEdit;

// The register of received cheques: client, bank, agency, account and number, the
// issuer with CPF or CNPJ, amount, due date and a note. The cheque key decides
// between a new cheque (save), an open one (alter, delete) and a settled one (only
// shown). Alteration and deletion act on the cheque the last key lookup found.
class FrmCadastroCheque : public FormChaveCheque {
    Q_OBJECT
public:
    FrmCadastroCheque(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtCliente, *txtNome, *TxtValor, *TxtObservacao, *TxtBaixado, *cgccpf;
    QLabel *Label21, *Label23, *Label29, *Label6;
    MaskedEdit *TxtProcessamento, *TxtDataBaixa;
    DateBox *TxtVencimento;
    QToolButton *CmdCliente, *CmdCalendario2;
    QToolButton *&cmdFechar = CmdFechar;

    // The clearing routines.
    void LimpaCampos();
    void LimpaCampos2();
    void LimpaCamposBanco() override;
    void LimpaCamposAgencia() override;
    void LimpaCamposConta() override;
    void LImpacamposCheque();
    // Shows the found cheque's date received, amount, due date and note.
    void MostraDados(const Row &r);

    // The hidden key of the cheque the last key lookup found, while it may be
    // altered or deleted.
    std::optional<qint64> chequeAchado() const { return achado_; }

protected:
    void limpaCampos() override { LimpaCampos(); }
    void grava() override;
    void altera() override;
    void exclui() override;
    void limpa() override;
    void contaConhecida() override;
    void escolheMascara(bool cnpj) override;

private:
    void constroi();
    void liga();
    void botoes(bool grava, bool altera, bool exclui);
    void pintaFoco(QWidget *w);
    void cpfReset();
    void reabilita(bool todos);
    void coresNormais();
    void esvazia(std::initializer_list<QWidget *> caixas);
    // Empties `caixas`; with `emitente` the issuer's CPF/CNPJ too, and all eight
    // controls of the cheque and the issuer enabled (otherwise the four of the
    // cheque); with `cores` the normal colours back; `foco` takes the focus.
    void limpaCheque(std::initializer_list<QWidget *> caixas, bool emitente, bool cores, QWidget *foco = nullptr);
    void hojeRecebido();
    void poeNome(const QString &nome);
    void falhaLeitura(const DbStatus &st);

    // Boxes.
    void enterCliente();
    void saiCliente();
    void mudouNome(const QString &t);
    void enterNome();
    void saiNome();
    void consultaChave();
    void pesquisaCheque();
    void enterCnpj();
    void enterValor();

    // Buttons.
    void botaoCliente();
    void botaoBanco();
    void botaoAgencia();
    void botaoCheque();
    void botaoCalendario();

    void mostraChequeAchado(const Row &r);
    bool checa();

    std::optional<qint64> achado_;
    int suspendeCompletar_ = 0; // SuspendeCompletar
};

} // namespace kelmo
