#pragma once
#include "finance/lancamentos/LancamentoRegras.h"
#include "core/TableGateway.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/MarcadorCadastro.h"
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;

namespace kelmo {

class MaskedEdit;

// The bank-account entry screen: an entry of a company bank account is typed or
// found by its five boxes (bank, agency, account, history, document), saved,
// altered, deleted, reconciled and reversed. Every write goes through the bank
// ledger, which moves the entry and the account's balances together; the balance
// labels then show the balances the ledger committed, read again from the account.
class FrmLancCCorrente : public FormBase {
    Q_OBJECT
public:
    FrmLancCCorrente(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtBanco, *TxtAgencia, *TxtConta, *TxtHistorico, *TxtDocumento, *TxtValor, *TxtEmpresa, *TxtGrupo,
        *TxtObservacao;
    MaskedEdit *TxtData;
    QLabel *LblDescBanco, *LblDescAgencia, *LblDescConta, *LblDescHistorico, *LblDescEmpresa, *LblDescGrupo,
        *LblProcessamento, *LblDescConciliado, *LblDataConciliado, *LblSaldoAtual, *LblSaldoCAtual, *Label12;
    QToolButton *CmdPesquisa3, *CmdPesquisa4, *CmdPesquisa5, *CmdHistorico, *CmdDocumento, *CmdGeraCodigo,
        *CmdCalendario1, *CmdEmpresa, *CmdGrupo;
    QPushButton *CmdPesquisaContaC, *PesquisaDocGeral;
    QToolButton *CmdGravar, *CmdConciliar, *CmdExtorna, *CmdAlterar, *CmdExcluir, *CmdLimpar, *CmdFechar;

    // The form variables the commands share.
    QString TipoHistorico; // the direction of the last operation ("C" or "D")
    QString TipoPlanoConta; // the chart-account type saved as the entry's tipogrupo
    Money ValorLancamento;  // the stored amount of the unreconciled entry shown
    // The key of the entry shown, kept when it was shown: the reversal acts on it.
    std::optional<EntryKey> mostrada;

    void HabilitaCampos();
    void DesabilitaCampos();
    void LimpaCampos();
    // The number check after a generated number: found, shown; else a new entry.
    void ChecaNumero();

private:
    void monta();
    void ligaBanco();
    void ligaAgencia();
    void ligaConta();
    void ligaHistorico();
    void ligaDocumento();
    void ligaData();
    void ligaValor();
    void ligaEmpresa();
    void ligaGrupo();
    void ligaObservacao();
    void ligaComandos();

    lancamentos::Tela tela() const;
    // The date box and the calendar button together.
    void habilitaData(bool on);
    void habilitaDataValor(bool on);
    // The entry-field reset of the bank and agency boxes.
    void resetEntrada();
    // The entry's later fields emptied (document emptied, lookups).
    void limpaEntrada();
    // What a history lookup clears first: the history's label and the entry below it.
    void limpaParaHistorico();
    void pintaSaldo(QLabel *l, const Value &saldo);
    void limpaSaldos();
    void mostraAcao(QToolButton *visivel);
    void hoje();

    // Bank, agency, account, history: seeks and showing.
    bool mostraBanco(bool foca);
    void entraBanco();
    void enterBanco();
    void saiBanco();
    void pesquisaBanco();
    bool mostraAgencia();
    void entraAgencia();
    void enterAgencia();
    void saiAgencia();
    void pesquisaAgencia(bool botao);
    // Finds the account of the three boxes and shows it; false when not found.
    bool mostraConta();
    void limpaParaConta();
    void entraConta();
    void enterConta();
    void saiConta();
    void pesquisaConta(bool botao);
    void pesquisaContaC();
    bool mostraHistorico();
    void entraHistorico();
    void enterHistorico();
    void saiHistorico();
    void pesquisaHistorico();
    bool exigeDocumentoValor();
    bool mostraEmpresa();
    void enterEmpresa();
    void saiEmpresa();
    void pesquisaEmpresa(bool botao);
    std::optional<Row> buscaGrupo(const QString &codigo);
    void saiGrupo();
    void pesquisaGrupo();

    // Finding and showing an entry.
    std::optional<Row> BuscaLancamento(bool *falhou = nullptr); // a failed read is said, and sets *falhou
    void MostraLancamento(const Row &r, QWidget *focoBox);
    enum class NovoEstado { Enter, ChecaNumero, Saida };
    void novaEntrada(NovoEstado e);
    void enterDocumento();
    void saiDocumento();
    void pesquisaDocumento();
    void pesquisaDocGeral();
    // The document lookup for the account on screen: the document it handed back.
    QString documentoDaPesquisa();

    // Commands.
    void grava();
    void altera();
    void exclui();
    void concilia();
    void extorna();
    void geraCodigo();
    void limpa();
    void calendario();
    bool confere(); // the checks of save and alter
    void depoisDaOperacao(const LedgerOutcome &o);
    bool recusa(const LedgerOutcome &o);
    // A ledger operation on the entry on screen, as a save of this form (gravaDoDono).
    LedgerOutcome operaDoDono(TipoGravacao tipo, const QString &oQue, const std::function<LedgerOutcome()> &opera);
    void desligaEDepoisLimpa();
    void releSaldos();

    MarcadorCadastro marcaBanco_, marcaAgencia_, marcaConta_, marcaHistorico_;
};

} // namespace kelmo
