#pragma once
#include "ui/patterns/Campos.h"
#include "ui/patterns/FormBase.h"
#include <QStringList>
#include <initializer_list>
#include <span>

class QLabel;
class QLineEdit;
class QToolButton;
namespace kelmo { class CaixaLinhas; class MaskedEdit; }
class QAbstractButton;

namespace kelmo {

// The fixed-pitch font of the entry boxes, labels and lookup lists.
QFont fonteFixa(qreal pontos = 9);

// How a register's record is named to the user when a save of it could not be
// confirmed: the key box's caption ("&Código.....:" gives "código"), its key and
// its description, e.g. "código 012, Aluguel".
QString nomeDoRegistro(const QString &rotuloChave, const QString &chave, const QString &descricao);

// What every register form shares: the row of action buttons and its modes, the
// load sequence, the rights check, the delete question, the validation and refusal
// messages, the building of boxes, labels and lookup buttons in twips, and the
// field table (ui/patterns/Campos.h) from which a form builds its boxes once.
// Before an action button (Grava, Altera, Exclui, Limpa) runs, the leave checks
// still pending (a box left by the click on the button) run first.
class RegisterForm : public FormBase {
    Q_OBJECT
public:
    // Told by the four action buttons Grava, Altera, Exclui, Limpa.
    enum class Modo { Vazio, Novo, Existente };

    Modo modo() const;
    // False when the form could not open its tables; it closes as soon as it shows.
    bool carregou() const { return carregou_; }

    QToolButton *CmdGravar = nullptr;
    QToolButton *CmdAlterar = nullptr;
    QToolButton *CmdExcluir = nullptr;
    QToolButton *CmdLimpar = nullptr;
    QToolButton *CmdFechar = nullptr;

protected:
    RegisterForm(AppContext &ctx, QWidget *parent, const QString &nome, const QString &titulo);

    // The load: InicializaSistema, empty mode, then the tables the form works on.
    bool carrega(const QStringList &tabelas);

    // The row of five square buttons (855 x 855 twips) starting at `left`, `passo` apart.
    // With a field table, the tab order runs through the table's boxes and buttons,
    // then the five buttons, then the side buttons of the table.
    void criaBotoes(int left, int top, int passo);

    // Builds the rows of the field table: each box with its label, side button,
    // hint, typing rules and focus colours.
    void criaCampos(std::span<const Campo> tabela);
    TabelaCampos &campos() { return campos_; }
    const TabelaCampos &campos() const { return campos_; }
    // The save's check of the table's required rows: the first one left empty is
    // reported (style 64 with a beep) and takes the focus; false then.
    bool checaExigidos();
    // The save's check of the table's date rows: a date partly typed, or no date, is
    // refused with the date message and takes the focus (exigeDataInteira); false then.
    bool checaDatas();
    // The check Grava and Altera make before the form's own save: a phone, mobile or
    // fax box of the form (shown or held hidden) with a place empty between two
    // digits is refused by its name (style 16 with a beep) and takes the focus when
    // it is shown; false then, and nothing is stored.
    bool checaTelefones();
    // The four action buttons in one step.
    void setModo(Modo m);
    // Switches on the clear button alone (a district register's confirmed city).
    void ligaLimpar();
    // Focus to the first enabled button of `ordem`, else to the close button.
    void focaPrimeiroBotao(std::initializer_list<QAbstractButton *> ordem);

    // Controls, placed in twips.
    QLineEdit *caixa(const QString &nome, int maximo, int left, int top, int width, int height = 315);
    // A box of several lines that wraps its text (`maximo` 0: no limit).
    CaixaLinhas *caixaLinhas(const QString &nome, int maximo, int left, int top, int width, int height);
    // A masked box ("###.###-###", MaskedEdit::Cep, ...) in the same font and focus colours.
    MaskedEdit *caixaMascara(const QString &nome, const char *mascara, int left, int top, int width,
                             int height = 315);
    QLabel *rotulo(const QString &nome, const QString &texto, int left, int top, int width, int height = 255);
    QToolButton *botaoPesquisa(const QString &nome, int left, int top, int width, int height);
    // Four lines framing the entry area (Line1..Line4).
    void moldura(int left, int top, int width, int height);

    // Style 64 with a beep, then the focus to `foco` (an empty code box waits for its
    // code: entering it keeps the screen as typed).
    void aviso(const QString &texto, QWidget *foco);
    // Style 16.
    void recusa(const QString &texto, bool beep = false);
    // "Elimina o registro atual?" (style 36, no beep); true on Yes.
    bool confirmaExclusao();
    // The rights check before an operation; when it refuses the screen is cleared.
    bool permite(const QString &flag);

    virtual void limpaCampos() = 0;
    // As limpaCampos, with every entry box painted in the normal colours first.
    virtual void limpaCamposFoco();
    virtual void grava() {}
    virtual void altera() {}
    virtual void exclui() {}
    // Clear button: empty mode, then the screen cleared.
    virtual void limpa();

    // Runs the leave checks still pending, before an action button's operation.
    void fazSaidasPendentes();

private:
    template <class Caixa> Caixa *assenta(Caixa *e, const QString &nome, int left, int top, int width, int height);
    void ordenaTab();
    void digitaValor(QLineEdit *e, const Conversao &conversao);
    bool carregou_ = true;
    TabelaCampos campos_;
};

} // namespace kelmo
