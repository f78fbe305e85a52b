#pragma once
#include "finance/emissao/EmissaoRegras.h"
#include "ui/patterns/FormBase.h"
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kelmo {

class AvisoNaoLida;
class CaixaLinhas;
class MaskedEdit;
class MarcadorCadastro;
namespace impcheque {
class ImpressoraCheque;
}

// "Emissão de Cheques Avulsos": issues cheques on the company's bank accounts. A
// save stores the cheque, posts it to its account and settles the payables chosen
// for it, all in one transaction, and then runs the print step; an issued cheque
// is shown again, reprinted or deleted (all of it undone), never altered.
//
// Handed over by the payables screen (which sets ParaExterno and fills the boxes by
// their names), the form is in payables mode for that cheque only: its save posts
// no entry and moves no balance, since the payment did both. The mode ends once
// that cheque is saved or the form closes.
class FrmImpChequeA : public FormBase {
    Q_OBJECT
    Q_PROPERTY(bool ParaExterno READ paraExterno WRITE setParaExterno)
public:
    FrmImpChequeA(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtBanco, *TxtAgencia, *TxtConta, *TxtCp, *TxtCheque, *TxtValor, *TxtEmpresa, *TxtGrupo,
        *TxtAutoriza, *TxtNominal;
    CaixaLinhas *TxtObservacao;
    MaskedEdit *TxtData;
    QLabel *LblDescBanco, *LblDescAgencia, *LblDescConta, *LblProcessamento, *LblDescEmpresa, *LblDescGrupo,
        *LblDescAutoriza, *Label44, *LblMov1;
    QRadioButton *OptNao, *OptSim;
    QListWidget *LstDados;
    QToolButton *CmdBanco, *CmdAgencia, *CmdConta, *CmdPesquisaCP, *CmdCheque, *CmdCalendario1, *CmdEmpresa,
        *CmdGrupo, *CmdAutoriza;
    QPushButton *CmdPesquisaContaC;
    QToolButton *CmdGravar, *CmdExcluir, *CmdLimpar, *CmdImprimir, *cmdFechar;

    // Form variables.
    QString NomeBanco, CidadeAgencia, TipoGrupo;
    int QtdSelecionadas = 0;  // rows of this workstation's choice
    Money ValorSelecionado;   // the total of the list

    bool paraExterno() const { return paraExterno_; }
    void setParaExterno(bool on);
    // Whether a save now would be the handed-over cheque's (no posting).
    bool modoPagar() const;

    void LimpaCamposCheque();
    void LimpaTela();
    // The chosen titles; a read that fails is said and marks the list as not read.
    void ListaDados();
    void LimpaSelecao();
    AvisoNaoLida *dadosNaoLidos() const { return dadosNaoLidos_; }

    // The commands, as their buttons run them.
    void grava();
    void exclui();
    void limpa();
    void imprime();
    void pesquisaCheque();
    void pesquisaBanco();
    void pesquisaAgencia();
    void pesquisaConta();
    void pesquisaContaC();
    void pesquisaEmpresa();
    void pesquisaGrupo();
    void pesquisaAutoriza();
    void calendario();
    void pesquisaCP();
    void enterCp();
    void retiraDaLista();

    void done(int r) override;

    // The printer the cheque's documents go to: none set, the application's.
    impcheque::ImpressoraCheque *impressora() const { return impressora_; }
    void setImpressora(impcheque::ImpressoraCheque *p) { impressora_ = p; }

protected:
    void showEvent(QShowEvent *ev) override;

private:
    AvisoNaoLida *dadosNaoLidos_ = nullptr;
    static bool semValor(const QLineEdit *b);
    void monta();
    void liga();
    // The entry boxes, each part of the form by itself.
    void ligaDataValor();
    void ligaNomes();
    void ligaNumero();
    void ligaGrupoAutoriza();
    void ligaContaEmpresa();
    // The number box: an issued cheque shown, the two button states, the seek.
    void carregaCheque(const emissao::Cheque &c);
    void estadoNovo();
    void entraNumero();
    void enterNumero();
    void saiNumero();
    // Seeks the cheque of the number box; a database error is reported (nothing found).
    std::optional<emissao::Cheque> buscaNumero();
    // The cheque details reset on entering the bank, agency or account box.
    void resetaDetalhes();
    void entraBanco();
    void entraConta();
    bool mostraEmpresa();
    emissao::Cheque cheque() const;
    emissao::ChaveCheque chave() const;
    void habilitaDetalhe(bool on);
    // The detail boxes opened for a new cheque, but for what the chosen titles fix.
    void abreDetalhe();
    // What the list of chosen titles leaves open, kept for the next new number.
    void deixaLivres(emissao::CaixasLivres livres);
    void limpaDetalhe();
    void limpaCamposDaConta();
    void hoje();
    void mostraSelecao(bool on);
    void acrescenta(const QString &codigo, bool digitado);
    bool mostraBanco();
    bool mostraAgencia();
    bool mostraConta();

    impcheque::ImpressoraCheque *impressora_ = nullptr;
    bool paraExterno_ = false;
    bool enterNaData_ = false;
    bool achouUltimo_ = true; // the last seek reached the database (false: its error was shown)
    MarcadorCadastro *marcadorBanco_ = nullptr, *marcadorConta_ = nullptr; // Enter pressed in the date box since it took the focus
    bool modoPagar_ = false;
    emissao::CaixasLivres livres_; // the amount and budget account the chosen titles leave open
    std::optional<emissao::ChaveCheque> entregue_; // the handed-over cheque
};

} // namespace kelmo
