#pragma once
#include "core/CampoValor.h"
#include "data/Database.h"
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace kelmo {

// ---- the field table of a register form
//
// A register declares each of its fields once, one row of designated initialisers:
//
//   {.nome = "TxtNome", .rotulo = {"LblNome", "Nome........:", 240, 1400}, .em = {1680, 600, 4500},
//    .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio,
//    .dica = "Digite aqui o nome ...", .coluna = "Nome"},
//
// and RegisterForm::criaCampos builds from the rows the boxes, their labels and
// side buttons, the tab order, the hints, the clearing, the showing of a record,
// the reading of the screen into the row to store, and the required-field checks.
// The form's own code keeps only its own rules and handlers.

// A place on the form in twips.
struct Twips {
    int left = 0, top = 0, width = 0, height = 315;
};

// The label before a box: its top is the box's top + 30, its height 255.
struct Rotulo {
    const char *nome = nullptr;  // object name; no label when null
    const char *texto = "";      // caption ("&" marks the box's access key)
    int left = 0, width = 0;
};

// A picture button beside a box (lookup, calendar, mail), at the box's top.
struct BotaoLateral {
    const char *nome = nullptr;  // object name; no button when null
    int left = 0;
    const char *dica = nullptr;  // status hint
    int width = 420, height = 315;
};

// What a row builds.
enum class Caixa {
    Texto,          // a text box
    Mascara,        // a masked box (`mascara`)
    Data,           // a registration date box (DateBox::Tipo::Cadastro)
    DataNascimento, // a birth date box (DateBox::Tipo::Nascimento)
    Exibicao,       // a label that shows a value (a state, a description), never typed; placed
                    // 30 twips below `em.top`, in line with the labels
    Botao,          // a picture button in the entry order whose value the form holds (notes)
    Marcador,       // a check box captioned `legenda`; its text is "1" ticked and "0" not
};

// Typing rules of a text box, combined with "|".
enum Digitacao : unsigned {
    Livre = 0,
    SemBrancoInicial = 1 << 0, // a blank typed into the empty box is dropped
    NomeProprio = 1 << 1,      // proper case while typing at the end
    Maiusculas = 1 << 2,       // each typed letter upper case
    SoDigitos = 1 << 3,        // only digits and control keys are typed
    SoInteiro = 1 << 4,        // a change that leaves no whole number empties the box
    SoNumero = 1 << 5,         // a change that leaves a text that is not a number empties the box
    // An amount: only digits, Backspace and one decimal comma are typed (a point or a
    // comma becomes the comma while the text holds none, or when the selection holds
    // it; otherwise it is dropped), at most `maximo` characters; a change that leaves
    // a text that is neither a number nor the lone comma empties the box; leaving it
    // writes the amount as its conversion shows it (formataAoSair), "" for no number.
    Decimal = 1 << 6,
    // A masked box of a phone or fax number: digits typed after entering it land in
    // order from its first digit place (MaskedEdit::setTelefone).
    Telefone = 1 << 7,
};

struct Campo {
    const char *nome = nullptr;    // object name of the box
    Rotulo rotulo = {};
    Twips em = {};
    Caixa caixa = Caixa::Texto;
    const char *mascara = nullptr; // Caixa::Mascara: "###.###-###", MaskedEdit::Cpf, ...
    int maximo = 0;                // entry limit of a text box (0: none)
    unsigned digitacao = Livre;
    bool direita = false;          // the text right-aligned
    const char *vazio = nullptr;   // what clearing writes (default: "" or the empty mask)
    int selecao = 0;               // entering selects from this position to the end
    const char *dica = nullptr;    // status hint of the box
    const char *exigido = nullptr; // message of the save's check when the box is left empty
    const char *coluna = nullptr;  // stored column; none: not stored
    Conversao conversao = {};      // how the column is shown and stored
    BotaoLateral botao = {};
    const char *legenda = nullptr; // Caixa::Marcador: the check box's caption
};

// The built rows of a form.
class TabelaCampos {
public:
    struct Item {
        Campo def;
        QWidget *widget = nullptr;
        QLabel *rotulo = nullptr;
        QToolButton *botao = nullptr;
        QString valor = {}; // Caixa::Botao: the value the form holds
    };

    const QList<Item> &itens() const { return itens_; }

    // The widget of a row; a name not in the table is a programming error.
    QWidget *widget(const QString &nome) const;
    template <typename T> T *caixa(const QString &nome) const;
    // The side button of that object name.
    QToolButton *botao(const QString &nome) const;

    // The entry order: every box and button row, in table order.
    QList<QWidget *> ordem() const;
    // The side buttons, in table order.
    QList<QWidget *> botoes() const;

    // The text a row shows (masked text as shown, prompts included; a held value).
    QString texto(const QString &nome) const;
    // The value a Caixa::Botao row holds.
    QString valor(const QString &nome) const { return item(nome).valor; }
    void setValor(const QString &nome, const QString &v) { item(nome).valor = v; }

    // Every row to its empty text, in table order (the change handlers run).
    void limpa();
    // Every stored row from the record, in table order.
    void mostra(const Row &r);
    // The record to store: every stored row's column from the screen, in table order.
    Row le() const;
    // The first required row left empty, or null.
    const Item *faltando() const;

private:
    friend class RegisterForm;
    const Item &item(const QString &nome) const;
    Item &item(const QString &nome);
    QString textoDe(const Item &i) const;
    void escreveEm(const Item &i, const QString &texto);
    static QString vazioDe(const Item &i);
    QList<Item> itens_;
};

template <typename T> T *TabelaCampos::caixa(const QString &nome) const
{
    T *t = qobject_cast<T *>(widget(nome));
    Q_ASSERT_X(t, "TabelaCampos::caixa", qPrintable(nome));
    return t;
}

} // namespace kelmo
