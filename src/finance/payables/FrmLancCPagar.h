#pragma once
#include "finance/payables/BaixaRegras.h"
#include "finance/payables/CamposCodigoPagar.h"
#include "finance/payables/TituloRegras.h"
#include "finance/payables/VisaoTitulo.h"
#include "ui/patterns/FormBase.h"
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kelmo {

class DateBox;

// "Lançamento de Contas a Pagar": the payable titles entered, split into
// installments, altered, deleted and re-filed. The screen's modes (new, open, partly
// paid, paid, paying) are states of its controls, set from the title services' view.
class FrmLancCPagar : public FormBase {
    Q_OBJECT
public:
    FrmLancCPagar(AppContext &ctx, QWidget *parent);

    // Title box.
    QLineEdit *TxtControle = nullptr, *TxtEmpresa = nullptr, *TxtDocumento = nullptr, *TxtTipoDoc = nullptr,
              *TxtFornecedor = nullptr, *TxtGrupo = nullptr, *TxtAutoriza = nullptr, *TxtObservacao = nullptr,
              *TxtParcela = nullptr, *TxtQtdParcelas = nullptr, *TxtValor = nullptr;
    DateBox *TxtEmissao = nullptr, *TxtData = nullptr, *TxtVencimento = nullptr;
    QLabel *MovEmissao = nullptr, *MovData = nullptr, *MovVencimento = nullptr;
    QLabel *LblDescEmpresa = nullptr, *LblDescTipoDoc = nullptr, *LblDescFornecedor = nullptr,
           *LblDescGrupo = nullptr, *LblDescAutoriza = nullptr, *LblGrupo = nullptr, *LblObservacao = nullptr,
           *LblQtdParcelas = nullptr;
    QToolButton *CmdControle = nullptr, *CmdEmpresa = nullptr, *CmdTipoDoc = nullptr, *CmdFornecedor = nullptr,
                *CmdGrupo = nullptr, *CmdAutoriza = nullptr, *CmdGeraCodigo2 = nullptr, *CmdEmissao = nullptr,
                *CmdData = nullptr, *CmdVencimento = nullptr;

    // Payment panel.
    QFrame *FraBaixa = nullptr;
    DateBox *TxtPagamento = nullptr;
    QLineEdit *TxtAutorizaP = nullptr, *TxtValorAtual = nullptr, *TxtJuros = nullptr, *TxtDesconto = nullptr,
              *TxtEmDinheiro = nullptr, *TxtEmCheque = nullptr, *TxtEmNota = nullptr, *TxtValorTotal = nullptr,
              *TxtValorPago = nullptr, *TxtValorRestante = nullptr, *TxtBanco = nullptr, *TxtAgencia = nullptr,
              *TxtConta = nullptr, *TxtEmBanco = nullptr, *TxtHistorico = nullptr, *TxtDocumentoP = nullptr,
              *TxtConciliar = nullptr, *TxtEmOutros = nullptr, *TxtObservacaoOutros = nullptr;
    QLabel *LblDescAutorizaP = nullptr, *LblDescBanco = nullptr, *LblDescAgencia = nullptr, *LblDescConta = nullptr,
           *LblDescHistorico = nullptr, *LblValorPago = nullptr, *LblEmNota = nullptr, *MovPagamento = nullptr,
           *LblObservacaoOutros = nullptr;
    QToolButton *CmdPagamento = nullptr, *CmdAutorizaP = nullptr, *CmdCheque = nullptr, *CmdBanco = nullptr,
                *CmdAgencia = nullptr, *CmdConta = nullptr, *CmdHistorico = nullptr, *CmdGeraCodigo = nullptr;

    // Button column.
    QToolButton *CmdGravar = nullptr, *CmdBaixar = nullptr, *CmdAlterar = nullptr, *CmdExtornar = nullptr,
                *CmdMudarGrupo = nullptr, *CmdExcluir = nullptr, *CmdLimpar = nullptr, *cmdFechar = nullptr;

    // The document number the title's button proposed and the save of a single
    // title stores; "" when there is none.
    QString CodigoGerado;
    QString CodigoUltimaBaixa;

    // The screen's procedures.
    void LimpaTela();
    void LimpaTelaFoco();
    bool MostraTitulo(const QString &controle);
    void MostraPainelBaixa(bool mostra);
    void HabilitaPainelBaixa(bool habilita);
    void HabilitaCabecalho(bool habilita);
    // The header as its boxes hold it.
    pagar::Titulo titulo() const;

    // Commands.
    void grava();
    void gravaETermina(pagar::Titulo &t, bool novo);
    void altera();
    void exclui();
    void mudaGrupo();
    void pesquisaControle();
    void geraCodigoTitulo();
    void geraCodigoPagamento();
    void calendario(DateBox *caixa, QWidget *guarda, const std::function<void()> &depois);
    void geraCodigo(QLineEdit *guarda, QLineEdit *caixa, bool proposta);

    // The payment panel as its boxes hold it.
    pagar::Pagamento pagamento() const;
    // The panel's totals worked out again; false after the overpayment message.
    bool CalculaTotais();
    void baixa();
    void escolheCheques();
    void extorna();
    // The cheque form opened for the payment's bank part.
    void emiteCheque(const pagar::ChequeHandOver &h);
    // What the cheque form is given: its controls of those names take the texts,
    // `ParaExterno` is set.
    static void entregaCheque(QWidget *chequeForm, const pagar::ChequeHandOver &h);

private:
    void monta();
    void liga();
    void aplica(const pagar::Comandos &c);
    // Of the buttons that share a place in the column, shows the one the mode offers.
    void mostraColuna();
    void mostraVisao(const pagar::VisaoTitulo &v);
    // The next title number read and proposed; a failed read is said, the box left
    // waiting for its number (false).
    bool propoeControle();
    void saiControle();
    void ligaPainel();
    void ligaTitulo();
    void ligaCodigos();
    void ligaCodigo(const pagar::CampoCodigo &m);
    void focaPrimeiro(const QStringList &nomes);
    static bool vazia(const QWidget *w);
    void exige(QWidget *box, QWidget *antes);
    bool saiValor(QLineEdit *c, const std::function<void()> &semNumero);
    static void soDigitos(QLineEdit *c);
    static void teclasDeValor(QLineEdit *c);
    void verificaDocumento();
    void primeiraBaixa();
    void segundaBaixa();
    void mostraRecibo();
    void focaSeHabilitado(QWidget *w);
    void depoisDoProcessamento();
    void depoisDoVencimento();
    std::optional<pagar::Titulo> tituloParaGravar(QToolButton *comando);
    bool painelVisivel_ = false;
    bool cabecalhoHabilitado_ = true;
};

} // namespace kelmo
