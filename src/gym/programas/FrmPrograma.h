#pragma once
#include "ui/patterns/FormBase.h"
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kelmo {

class DateBox;
class ForeignCodeField;
class Row;
struct AppState;
namespace programas {
struct CabecalhoPrograma;
}

// "Montagem de Programas": an instructor builds a member's training programme, a
// header and an ordered list of exercises, saves, alters, deletes and prints it.
// A member preset in CodAluno by the caller stays fixed for the life of the screen.
class FrmPrograma : public FormBase {
    Q_OBJECT
public:
    FrmPrograma(AppContext &ctx, QWidget *parent);

    // The programme ticket of `codigo`; true when it was printed. With `verMsg` a
    // failure is shown in a box.
    bool Imprimir(const QString &codigo, bool verMsg);

    QLineEdit *TxtAluno = nullptr, *TxtCodigo = nullptr, *TxtSequencia = nullptr, *TxtInstrutor = nullptr,
              *TxtPlano = nullptr, *TxtInterSerie = nullptr, *TxtInterAparelho = nullptr, *TxtObs = nullptr;
    DateBox *TxtData = nullptr, *TxtRevisao = nullptr;
    QLabel *LblDescAluno = nullptr, *LblDescInstrutor = nullptr, *LblDescPlano = nullptr, *LblItens = nullptr;
    QLineEdit *TxtAparelho = nullptr, *TxtDescAparelho = nullptr, *TxtSerie = nullptr, *TxtRepeticao = nullptr,
              *TxtCarga = nullptr, *TxtTempo = nullptr, *TxtObservacao = nullptr;
    QListWidget *LstItens = nullptr;
    QPushButton *CmdGravar = nullptr, *CmdAlterar = nullptr, *CmdExcluir = nullptr, *CmdImprimir = nullptr,
                *CmdLimpar = nullptr, *CmdFechar = nullptr, *CmdRemover = nullptr;
    QToolButton *CmdUp = nullptr, *CmdDown = nullptr, *CmdAluno = nullptr, *CmdCodigo = nullptr,
                *CmdInstrutor = nullptr, *CmdPlano = nullptr, *CmdData = nullptr, *CmdRevisao = nullptr;
    bool LimparCabecalho = true;

    // The item lines of the list, in order.
    QStringList linhas() const;

protected:
    void showEvent(QShowEvent *ev) override;

private:
    void monta();
    void ligaCodigos();
    void ligaItens();

    // The procedures of the programme screen.
    bool ValidaCampos();
    void IncluiItem();
    void MostraItem(int indice);
    void AtualizaTotalItens();
    void MostraPrograma(const QString &codigo);
    // The header boxes from the date on, with the names of their codes.
    void MostraCabecalho(const programas::CabecalhoPrograma &c);
    void CarregaUltimoPrograma();
    void LimpaPrograma();
    void LimpaCampos();
    void LimpaCamposFoco();
    void modoNovo(bool novo);
    // `campo` of the record of `codigo` in `tabela` (its index 1); "" when none.
    QString BuscaCampoTexto(const QString &campo, const QString &tabela, const QString &codigo);

    // Boxes and buttons.
    void enterCodigo();
    void saiCodigo();
    void propoeCodigo(bool renova);
    // The code in `box` padded to `largura` and sought in `tabela`; an unknown one
    // (a `nome`) is refused, its box emptied and focused. The record when found.
    std::optional<Row> confereCodigo(QLineEdit *box, int largura, const QString &tabela, const QString &nome);
    void saiAluno();
    void saiInstrutor();
    void saiPlano();
    void saiAparelho();
    void enterDescAparelho();
    void saiDescAparelho();
    void tomaAparelho(const Row &r);
    void saiQuantidade(QLineEdit *box, const QString &mensagemZero);
    void selecionaLinha(int indice);
    void move(int passo);
    void remove();
    void grava(bool novo);
    void exclui();
    void pesquisaAluno();
    void pesquisaCodigo();
    // The lookup "Pesquisa<tabela>" for a header code; needs a programme code first.
    void pesquisaCabecalho(const QString &tabela, QString AppState::*variavel, QLineEdit *box, QLabel *descricao,
                           const QString &campo, QWidget *focoAchou);
    void pesquisaInstrutor();
    void pesquisaPlano();

    bool carregou_ = true;
    bool selecionando_ = false; // the list's selection written by the program
};

} // namespace kelmo
