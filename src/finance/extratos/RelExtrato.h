#pragma once
#include "finance/extratos/ExtratoRegras.h"
#include "ui/patterns/FormBase.h"
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelmo {

class ImpressaoPagina;
class MaskedEdit;

// The selection form of a bank statement: one company bank account by bank, agency
// and account, and a period; the statement printed (CmdImpressora) or shown
// (CmdVideo). The three statements share this form; what differs is the kind.
class RelExtrato : public FormBase {
    Q_OBJECT
public:
    RelExtrato(AppContext &ctx, QWidget *parent, extratos::Extrato tipo, const QString &nome);

    extratos::Extrato tipo() const { return tipo_; }

    QLabel *Label2, *LblDescBanco, *LblDescAgencia, *LblDescConta;
    QLineEdit *TxtBanco, *TxtAgencia, *TxtConta;
    MaskedEdit *TxtDataInicial, *TxtDataFinal;
    QPushButton *CmdPesquisa1, *CmdPesquisa2, *CmdPesquisa3, *CmdPesquisaContaC, *CmdCalendario2, *SSCommand1;
    QPushButton *CmdVideo, *CmdImpressora, *CmdFechar, *CmdLimpar;

    // 1 after Enter in a date box, 0 again when a date box takes the focus.
    int TeclouEnter = 0;

    // Empties bank, agency and account with their labels and both dates; the focus
    // goes to the bank box.
    void LimpaCampos();
    // The checks before a command, in order; the first that fails is shown and
    // moves the focus. True when all pass.
    bool confere(bool impressora);
    // The account and period as the boxes hold them.
    extratos::Selecao selecao() const;

    // Where the print commands print (a test's recorder); the application's
    // printer when null.
    ImpressaoPagina *destinoImpressao = nullptr;

protected:
    // What the commands do once the checks have passed.
    virtual void imprimir() {}
    virtual void video() {}
    // Prints through `corpo` as one document: a failing read or printer is shown
    // and the job dropped; true when the pages went to the printer.
    bool imprimeDocumento(const std::function<DbStatus(ImpressaoPagina &)> &corpo);
    // Opens the viewer `nome` on the selection; once it closes the bank, agency and
    // account are emptied and the bank box takes the focus (which empties the dates).
    void abreVideo(const QString &nome);
    // Both date boxes back to the empty mask.
    void resetDatas();

private:
    void monta();
    void ligaDatas();
    void ligaBanco();
    void ligaAgencia();
    void ligaConta();

    // Dates.
    void entraData(MaskedEdit *box);
    void saiData(MaskedEdit *box);
    void f2Data(MaskedEdit *box);
    void calendarioInicial();
    void calendarioFinal();

    // Bank and agency.
    bool checaBanco();
    bool mostraBanco(const QString &codigo);
    void enterBanco();
    void saiBanco();
    void pesquisaBanco();
    bool checaAgencia();
    bool mostraAgencia();
    void enterAgencia();
    void saiAgencia();
    void pesquisaAgencia();
    void abrePesquisaAgencia();
    void pesquisaAgenciaConciliado();
    DbResult<bool> verificaAgencia();

    // Account.
    bool mostraConta();
    bool checaConta();
    void enterConta();
    void saiConta();
    void pesquisaConta(bool botao);
    void pesquisaContaC();

    extratos::Extrato tipo_;
};

// The unreconciled statement's selection form: prints by processing date and shows
// its viewer by due date.
class RelExtratoAConciliar : public RelExtrato {
    Q_OBJECT
public:
    RelExtratoAConciliar(AppContext &ctx, QWidget *parent);

protected:
    void imprimir() override;
    void video() override;
};

// The reconciled and general statements' selection forms: each command looks for an
// entry of the period first ("Não existe registros para este intervalo de datas.").
class RelExtratoPeriodo : public RelExtrato {
    Q_OBJECT
public:
    RelExtratoPeriodo(AppContext &ctx, QWidget *parent, extratos::Extrato tipo, const QString &nome);

protected:
    void imprimir() override;
    void video() override;

private:
    // The statement of the selection, or nothing when the account has no entry in
    // the period (told to the user, the dates emptied) or the read failed (reported).
    std::optional<extratos::ExtratoPeriodo> procura();
};

class RelExtratoConciliado : public RelExtratoPeriodo {
    Q_OBJECT
public:
    RelExtratoConciliado(AppContext &ctx, QWidget *parent);
};

class RelExtratoGeral : public RelExtratoPeriodo {
    Q_OBJECT
public:
    RelExtratoGeral(AppContext &ctx, QWidget *parent);
};

} // namespace kelmo
