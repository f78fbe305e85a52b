#pragma once
#include "finance/caixa/LancCaixaRegras.h"
#include "ui/patterns/RegisterForm.h"
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelmo {

class DateBox;
class ForeignCodeField;

// "Lançamentos no Caixa": the cash book. Entries are numbered on saving, altered,
// deleted and shown as a voucher; an entry under "083" offers the direct bank
// posting once it is stored.
class FrmLancCaixa : public RegisterForm {
    Q_OBJECT
public:
    FrmLancCaixa(AppContext &ctx, QWidget *parent);

    enum class Estado { Aguardando, Novo, Gravado };
    Estado estado() const { return estado_; }

    QLineEdit *TxtControle = nullptr, *TxtAutoriza = nullptr, *TxtHistorico = nullptr, *TxtValor = nullptr,
              *TxtObservacao = nullptr;
    DateBox *TxtData = nullptr;
    QLabel *LblDescAutoriza = nullptr, *LblDescHistorico = nullptr;
    QToolButton *CmdPesquisa7 = nullptr, *CmdPesquisa11 = nullptr, *CmdImprimir = nullptr;

    // The date the date box compares a typed date with (its reference date).
    QString dataReferencia() const { return referencia_; }

    void LimpaCampos() { limpaCampos(); }
    void LimpaCamposFoco() { limpaCamposFoco(); }

protected:
    void showEvent(QShowEvent *ev) override;
    void limpaCampos() override;
    void limpaCamposFoco() override;
    void grava() override;
    void altera() override;
    void exclui() override;
    void limpa() override;

private:
    void criaControles();
    void ligaNumero();
    void ligaCodigo(QLineEdit *box, QLabel *desc, QLineEdit *anterior);
    bool saiCodigo(QLineEdit *box, QLabel *desc, ForeignCodeField *fk, const QString &campo);
    void ligaAutorizador();
    void ligaHistorico();
    void ligaValor();
    void ligaData();
    void esvazia();
    void setEstado(Estado e);
    void BuscaCodigo();
    QString proposta() const;
    // The number box confirmed or left: a stored number is shown, any other gives way
    // to the proposed number.
    void confirmaNumero();
    void MostraDados(const Row &r);
    void pesquisaHistorico();
    bool checaCampos();
    bool checaDataAoGravar();
    caixa::Lancamento lancamento() const;
    void imprime();

    Estado estado_ = Estado::Aguardando;
    std::optional<qint64> proximo_;
    QString referencia_;
    std::optional<caixa::Lancamento> mostrado_;
    bool carregou_ = true;
    bool primeira_ = true;
    bool dataRecusada_ = false; // the date box refused its text just now
    ForeignCodeField *autorizador_ = nullptr;
    ForeignCodeField *historico_ = nullptr;
};

} // namespace kelmo
