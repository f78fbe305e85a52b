#pragma once
#include "finance/recibos/ReciboRegras.h"
#include "ui/patterns/RegisterForm.h"
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kelmo {

class CaixaLinhas;
class DateBox;
class MaskedEdit;
class TypeAhead;

// "Recibo": the receipts register. Receipts are numbered, typed with their payer's
// and receiver's names completed and addresses filled, saved, found by number or in
// the receipt lookup, altered, deleted and printed with or without the logo.
class FrmRecibo : public RegisterForm {
    Q_OBJECT
public:
    FrmRecibo(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtCodigo = nullptr, *TxtCliente = nullptr, *TxtEndereco = nullptr, *TxtValor = nullptr,
              *TxtNome2 = nullptr, *TxtEndereco2 = nullptr;
    CaixaLinhas *TxtProveniente = nullptr;
    DateBox *TxtData = nullptr;
    MaskedEdit *TxtCnpj = nullptr;
    QLabel *LblValor = nullptr;
    QRadioButton *OptCpf = nullptr, *OptCnpj = nullptr;
    QCheckBox *ChkPreencher = nullptr, *ChkSemLogo = nullptr;
    QToolButton *CmdImprimir = nullptr, *CmdPesquisa = nullptr, *CmdCalendario2 = nullptr, *SSCommand1 = nullptr,
                *SSCommand2 = nullptr;

    // The next free number as BuscaCodigo left it.
    std::optional<qint64> proximoRecibo() const { return proximo_; }
    // Grava, Altera, Exclui, Limpa, Imprimir as "1" (on) or "0" (off).
    QString botoes() const;

    void LimpaCampos() { limpaCampos(); }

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
    void ligaData();
    void ligaValor();
    void ligaTextos();
    void ligaDocumento();
    void ligaNomes();
    void BuscaCodigo();
    QString proposta() const;
    void setEstado(recibos::Estado e);
    void botoesNovo();
    void desligaBotoes();
    void recomeca();
    void esvazia();
    void confirmaNumero();
    void saiNumero();
    void MostraDados(const Row &r);
    void escolheCpf(bool cpf, bool cnpj);
    void mascaraDocumento(bool cnpj, int largura);
    void escreveValor();
    void saiDocumento();
    void preenche(bool recebedor);
    void aplicaPreenchimento(const recibos::Preenchimento &p, bool recebedor);
    void pesquisaNome(bool recebedor, bool doBotao);
    bool checaCampos();
    bool checaDataAoGravar();
    recibos::Recibo recibo() const;
    void pesquisa();
    void imprime();

    std::optional<qint64> proximo_;
    bool primeira_ = true;
    TypeAhead *completaPagador_ = nullptr, *completaRecebedor_ = nullptr;
};

} // namespace kelmo
