#pragma once
#include "finance/diretos/BaixaDepCRegras.h"
#include "ui/patterns/RegisterForm.h"
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelmo {

class MaskedEdit;
class MarcadorCadastro;

// "Lançamentos Diretos em Conta Corrente": one entry posted straight into a
// company bank account. The cash book and the cheque settlement open it with their
// mode word, their date and (the cash book) the amount as the form's preset
// properties (diretos::PresetOrigem, PresetData, PresetValor); a word of no known
// caller presets nothing. After each posting the screen is cleared for the next
// one, the reconcile choice kept.
class FrmBaixaDepC : public RegisterForm {
    Q_OBJECT
public:
    FrmBaixaDepC(AppContext &ctx, QWidget *parent);
    ~FrmBaixaDepC() override;

    QLineEdit *TxtBanco = nullptr, *TxtAgencia = nullptr, *TxtConta = nullptr, *TxtHistorico = nullptr,
              *TxtConciliar = nullptr, *TxtValor = nullptr, *TxtEmpresa = nullptr, *TxtGrupo = nullptr,
              *TxtObservacao = nullptr;
    MaskedEdit *TxtData = nullptr;
    QLabel *LblDescBanco = nullptr, *LblDescAgencia = nullptr, *LblDescConta = nullptr,
           *LblDescHistorico = nullptr, *LblDescEmpresa = nullptr, *LblDescGrupo = nullptr;
    QToolButton *CmdPesquisa3 = nullptr, *CmdPesquisa4 = nullptr, *CmdPesquisa5 = nullptr,
                *CmdPesquisaContaC = nullptr, *CmdHistorico = nullptr, *CmdCalendario1 = nullptr,
                *CmdEmpresa = nullptr, *CmdGrupo = nullptr, *cmdFechar = nullptr;

    // The type letter of the group chosen for the posting (TipoGrupo).
    QString tipoGrupo() const { return tipoGrupo_; }
    // The screen as the save reads it.
    diretos::Tela tela() const;
    // The posting rules the save runs; tests reach the failure hooks through it.
    diretos::LancamentoDireto &lancamento() { return *lancamento_; }

protected:
    void showEvent(QShowEvent *ev) override;
    void limpaCampos() override;
    void grava() override;

private:
    void criaControles();
    void abre();
    void ligaBanco();
    void ligaAgencia();
    void ligaConta();
    void ligaHistorico();
    void ligaData();
    void ligaConciliar();
    void ligaValor();
    void ligaEmpresa();
    void ligaGrupo();
    void ligaObservacao();
    void ligaBotoes();
    // The entering rules of the four boxes that take a code back from a register.
    void entraBanco();
    void entraAgencia();
    void entraConta();
    void entraHistorico();

    // The seeks of the boxes as they stand; a failed read is reported and counts as
    // not found.
    std::optional<Row> achaBanco();
    std::optional<Row> achaAgencia();
    std::optional<Row> achaConta();
    std::optional<Row> achaHistorico(const QString &codigo);
    std::optional<Row> achaEmpresa();
    std::optional<Row> achaGrupo(const QString &codigo);

    // The seeks again, the description shown when found; true when found.
    bool mostraBanco();
    bool mostraAgencia();
    bool mostraHistorico(const QString &codigo);
    bool mostraEmpresa();
    // The code a lookup handed back into the box, sought; the next box on success.
    void bancoDaPesquisa(const QString &codigo);
    void agenciaDaPesquisa();

    // The account confirmed: its holder shown, the save enabled.
    void contaConfirmada(const Row &r);
    // The group shown with its type.
    void mostraGrupo(const Row &r);
    bool valorPreenchido() const;

    QString tipoGrupo_;
    bool primeira_ = true;
    bool carregou_ = true;
    std::unique_ptr<diretos::LancamentoDireto> lancamento_;
    std::unique_ptr<MarcadorCadastro> mBanco_, mAgencia_, mConta_, mHistorico_;
};

} // namespace kelmo
