#pragma once
#include "core/AppState.h"
#include "gym/tcm/TcmRegras.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/RegisterForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kelmo {

class DateBox;

// A record of one member and date with a list of coded items (the load test, the
// physical assessment): the member, the date with its lookup and calendar, the
// review date, the instructor, the list with its count and the Remove button, and
// showing, saving, deleting and clearing the record. Opened with a member in
// CodAluno that exists, the member stays fixed for the life of the screen. Each
// screen builds its own entry row between the header and the list; the row starts
// with the code and the name of a register item (the equipment, the body measure),
// wired here, and goes on with the screen's own values and rules.
class FichaAlunoForm : public RegisterForm {
    Q_OBJECT
public:
    QLineEdit *TxtAluno = nullptr, *TxtInstrutor = nullptr;
    DateBox *TxtData = nullptr, *TxtRevisao = nullptr;
    QLabel *LblDescAluno = nullptr, *LblDescInstrutor = nullptr, *LblItens = nullptr;
    QLabel *MovData = nullptr, *MovRevisao = nullptr;
    QToolButton *CmdAluno = nullptr, *CmdInstrutor = nullptr, *CmdData = nullptr, *CmdRevisao = nullptr;
    QListWidget *LstItens = nullptr;
    QPushButton *CmdRemover = nullptr;

    QStringList linhas() const;

protected:
    // What sets one screen apart in the shared part.
    struct Ficha {
        QString pesquisa;                  // the lookup of the member's stored records
        QString AppState::*dataPesquisa;   // the date it hands back
        QString semItens;                  // Remove on an empty list
        QString perguntaInclui, perguntaAltera;
        Devolucao::Limpa limpaDevolucao;   // member and instructor lookups
        bool calendarioBusca;              // a date picked in the calendar is looked up
    };
    FichaAlunoForm(AppContext &ctx, QWidget *parent, const QString &nome, const QString &titulo, Ficha ficha);

    // The register the entry row's code and name boxes look up.
    struct ItemCadastro {
        QString tabela;
        QString indiceCodigo, indiceNome;  // by code, by name
        QString campoNome;                 // the name shown
        int largura;                       // the code's digits
        QString cadastro, pesquisa;        // its register and lookup screens
        QString AppState::*devolucao;      // the code they hand back
        QString perguntaCodigo, avisoCodigo;  // a code not registered
        QString perguntaNome, avisoNome;      // a name not found
    };

    // The member, date and instructor rows; returns the record lookup button, named `pesquisa`.
    QToolButton *criaCabecalho(const QString &pesquisa);
    // The list, its count, Remove, the action buttons and the message line.
    void criaLista();
    // The tab order with the entry row's boxes between the instructor and the list,
    // and the hints the screens share.
    void ordena(QToolButton *pesquisa, const QList<QWidget *> &linha);
    // Wires the header and the list; `codigo` is the entry row's code box, `valor`
    // where a line taken from the list goes on to.
    void ligaCabecalho(QLineEdit *codigo, QLineEdit *valor, QToolButton *pesquisa);
    // Wires the entry row's code box and `nome`, its name box, to the register `item`.
    void ligaCodigoItem(QLineEdit *nome, ItemCadastro item);
    // Opens the tables and takes the member handed in.
    void abre(const QStringList &tabelas);

    // The stored record of a member and date; saving; deleting. Saving and deleting
    // tell how it ended, with this form as the owner of a save left not known.
    virtual DbResult<std::optional<tcm::Teste>> carregaFicha(const QString &aluno, const QDate &data) = 0;
    virtual bool gravaFicha(const tcm::Teste &t, bool novo) = 0;
    virtual Resultado excluiFicha(const QString &aluno, const QDate &data) = 0;
    // The rest of the entry row emptied with its code.
    virtual void limpaValoresItem() = 0;
    // The values of the list's line `i` shown in the entry row.
    virtual void mostraValoresItem(int i) = 0;
    // More of the register's row shown beside the code and the name (none by default).
    virtual void itemAchado(const Row &r) { Q_UNUSED(r); }

    // The box takes the focus only when `antes` holds something; otherwise the focus
    // goes there. True when it was sent on.
    bool exige(QWidget *antes);
    bool dataVazia() const;
    QDate data() const;

    // No line selected, without the selection's reaction.
    void desmarcaLista();
    // The line of the code in the code box selected; its position, or -1.
    int marcaLinhaDoCodigo();
    // A line added (asked with perguntaInclui) or the line of its code replaced
    // (perguntaAltera); then the count, and the code box emptied with the focus.
    void incluiLinha(const QString &linha);
    void AtualizaTotalItens();
    // Seeks the member's record of `data` and shows it; true when found.
    bool buscaFicha(const QDate &data);

    void showEvent(QShowEvent *ev) override;
    void limpaCampos() override;
    void limpaCamposFoco() override;
    void grava() override;
    void altera() override;
    void exclui() override;
    void limpa() override;

private:
    void LimpaFicha();
    void MostraFicha(const tcm::Teste &t);
    void salva(bool novo);
    void voltaACaixa(QWidget *w);
    void pesquisaFicha(bool doBotao);
    void saiCodigo(QLineEdit *box, const QString &tabela, const QString &indice, int largura, const QString &aviso);
    std::optional<Row> confere(QLineEdit *box, const QString &tabela, const QString &indice, const QString &aviso);

    // The entry row's code and name boxes.
    void itemEscolhido(const Row &r);
    void selecionaDoItem();
    void saiCodigoItem();
    void saiNomeItem();
    void enterNomeItem();

    Ficha ficha_;
    ItemCadastro item_{};
    QLineEdit *codigo_ = nullptr, *nome_ = nullptr, *valor_ = nullptr;
    bool carregou_ = true;
    bool primeira_ = true;
    bool selecionando_ = false;
    bool voltaDaGravacao_ = false; // the date box refocused by a refused save
};

} // namespace kelmo
