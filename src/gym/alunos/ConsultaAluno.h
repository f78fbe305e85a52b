#pragma once
// The member browser: every member in name order in a list of five columns (blocked
// members in red), a search box that finds a member by the beginning of the name or
// by the code while the user types, and the commands that open the member register,
// the member's fee list and print the member's programme ticket.
#include "gym/alunos/ConsultaAlunoRegras.h"
#include "ui/patterns/FormBase.h"

class QLineEdit;
class QProgressBar;
class QTableView;
class QToolButton;

namespace kelmo {

class ConsultaAluno : public FormBase {
    Q_OBJECT
public:
    ConsultaAluno(AppContext &ctx, QWidget *parent);

    QLineEdit *TxtPesquisa = nullptr;
    QTableView *ListView1 = nullptr;
    QProgressBar *Progress = nullptr;
    QToolButton *CmdNovo = nullptr, *CmdAlterar = nullptr, *CmdMensalidades = nullptr, *CmdPrograma = nullptr,
                *CmdVoltar = nullptr;

    alunos::ListaConsultaAluno *modelo() const { return modelo_; }
    // Whether a member is selected (the list's selection mark is cleared).
    bool selecionado() const { return selecionado_; }
    // The selected member's code as the list shows it; "" when none is selected.
    QString codigoSelecionado() const;
    // Whether the first fill has run.
    bool preenchido() const { return preenchido_; }

    // The fill and every refresh: the box emptied, no member selected, the list
    // read again from its first line.
    void ListaAlunos();

    // The height the browser takes when the first fill ends (the bar's strip cut off).
    static constexpr int AlturaPronta = 6100;

protected:
    void showEvent(QShowEvent *ev) override;
    void done(int r) override;

private:
    void pesquisa(const QString &texto);
    bool teclaPesquisa(QKeyEvent *ev);
    void linhaEscolhida(const QModelIndex &index);
    // The columns' widths as every fill sets them.
    void larguras();
    void destaca(int row);
    void destacaPrimeira();
    void marca(bool selecionado);
    void novo();
    void alterar();
    void mensalidades();
    void programa();

    alunos::ListaConsultaAluno *modelo_ = nullptr;
    bool selecionado_ = false; // the selection mark cleared: the highlighted line is the member
    bool apagando_ = false;    // the last key in the box was Delete or Backspace
    bool fechando_ = false;
    bool preenchido_ = false;
    bool timerLigado_ = false;
    bool destacando_ = false;  // the program moves the highlight
};

} // namespace kelmo
