#pragma once
#include "ui/patterns/RegisterForm.h"
#include <QDate>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace kelmo {

class AvisoNaoLida;
class MaskedEdit;
class TypeAhead;

// "Baixa de Cheques": the open received cheques by due date, and this
// workstation's choice of them, settled on a date to a destination place, with the
// offer of a bank deposit afterwards. Opened for a payment of payables
// (seleciona()), it only lets the user choose the cheques and closes; the choice
// stays for the payables to take.
class FrmBaixaCheque : public RegisterForm {
    Q_OBJECT
public:
    FrmBaixaCheque(AppContext &ctx, QWidget *parent);

    // Opens the form in selection mode for one opening, the date and the destination
    // shown and locked; returns when it closes. The choice is then read with
    // cheques::chequesSelecionados and cheques::totalSelecionado.
    static int seleciona(AppContext &ctx, const QDate &data, const QString &destino);
    // Selection mode, given before the form is shown.
    void modoSelecao(const QDate &data, const QString &destino);
    bool ParaSelecao = false;

    QListWidget *LstDescricao = nullptr, *LstSelecionado = nullptr;
    QLineEdit *TxtCliente = nullptr, *TxtNome = nullptr, *TxtDestino = nullptr;
    MaskedEdit *TxtProcessamento = nullptr, *TxtDataBaixa = nullptr;
    QToolButton *CmdCalendario2 = nullptr, *CmdPesquisa = nullptr, *CmdBaixar = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label6 = nullptr, *Label21 = nullptr;

    // Both lists are drawn again by either: the open list leaves out the choice.
    void ListaCheque();
    void ListaChequeSelecionado();
    // Draws both lists again; false when a read failed (said once, and both lists
    // marked as not read, with a way to read again).
    bool redesenha();
    AvisoNaoLida *abertosNaoLidos() const { return abertosNaoLidos_; }
    AvisoNaoLida *selecaoNaoLida() const { return selecaoNaoLida_; }
    void LimpaCampos();

protected:
    void limpaCampos() override { LimpaCampos(); }
    void done(int r) override;

private:
    void constroi();
    void liga();
    DbStatus desenhaAbertos();
    DbStatus desenhaSelecao();
    bool linhaDeCheque(QListWidget *lista, QString *linha) const;
    void guardaChave(const QString &linha);
    void mostraCheque(int linha);
    void escolhe();
    void retira();
    void baixar();
    void limpar();
    bool perguntaLimpar(bool beep);
    void esvaziaSelecao();

    // The settlement date box.
    bool checaData();
    void enterData();
    void calendario();
    // The destination box.
    void enterDestino();
    void pesquisaLocal();
    void cadastraLocal();
    void trazLocal(const QString &tela);
    void sairDestino();
    bool achaLocal(bool *achou);
    void segueDestino();
    void focoErro(QWidget *w);

    TypeAhead *completa_ = nullptr;
    AvisoNaoLida *abertosNaoLidos_ = nullptr, *selecaoNaoLida_ = nullptr;
    int desenhando_ = 0;
    // The chosen cheques the lower list shows (none when it could not be read): the
    // settlement the clerk asks for, named and told apart by them.
    QList<Row> selecaoNaTela_;
};

} // namespace kelmo
