#pragma once
#include <QLineEdit>
#include <functional>
#include <optional>

namespace kelmo {

// A masked entry box. The mask is written as the system writes it ("###.###-###":
// "#" a digit, "?" a letter, "A" a letter or digit, "&" any character, anything
// else shown as it is) and every position not typed shows the prompt "_".
// `texto()` gives the text exactly as shown, literals and prompts included, which
// is what the registers store; use it rather than QLineEdit::text(), which drops
// the prompts. Pasted or dropped text fills the positions as typing would: each
// character passes the box's key rules first (cola() in ui/patterns/FieldKit.h),
// then the mask, which skips what does not fit its position.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    // What entering the box selects.
    // TudoOuCaretNoInicio: all of a filled box, only the caret at 0 in an empty one.
    // CaretNoInicio: only the caret at 0, whatever the box holds.
    enum class AoEntrar { SelecionaTudo, DaPosicao1, CaretNaPosicao1, TudoOuCaretNoInicio, CaretNoInicio };

    static constexpr const char *Cep = "###.###-###";
    static constexpr const char *Cpf = "###.###.###-##";
    static constexpr const char *Cnpj = "##.###.###/####-##";
    static constexpr const char *Telefone = "(##)####-####";
    static constexpr const char *Data = "##/##/####";
    static constexpr const char *Hora = "##:##";

    explicit MaskedEdit(const QString &mascara, QWidget *parent = nullptr, QChar prompt = u'_');

    QString texto() const { return displayText(); }
    // Puts a text as shown ("0__.___-___"); an empty text leaves the empty mask.
    void setTexto(const QString &t);
    // The mask with every position empty ("___.___-___").
    QString vazio() const { return vazio_; }
    bool estaVazio() const { return texto() == vazio_; }

    void setAoEntrar(AoEntrar a) { aoEntrar_ = a; }

    // A phone or fax number box (the mask becomes the phone's): an area code and
    // eight digits, or nine, a mobile's. Digits typed after the box is entered,
    // however it was entered (Tab, Enter, a click) and however fast, land in order
    // from its first digit place, the box stepping over the literals itself. The
    // rules of a number are those of core/Telefone.h.
    // - Entering it: with no digit, the caret on the first digit place; with any,
    //   the whole text selected, so that what is typed replaces it. (In place of
    //   the AoEntrar rule; placed at once, and again after the event that brought
    //   the focus unless something was typed or pasted in between.)
    // - A click past the last digit puts the caret just after it (on the first digit
    //   place of an empty box), so that no digit place is left empty before it.
    // - A digit typed past the last place of a whole number of eight digits makes it
    //   one of nine ("(11)98765-4321"); taking digits back until ten or fewer are
    //   left, with no place empty between them, returns it to the eight-digit form.
    //   A number typed after its country code ("55 11 3333-4444") is left without it
    //   when the digit after a whole number of nine shows it was one.
    // - A digit typed before another is inserted, the digits after it moving right
    //   (eight after the area code become nine); Backspace and Delete take a digit
    //   (or the selected ones) out, the digits after it moving back.
    // - A 0 typed into the area code's first place (the trunk prefix) is passed over,
    //   and so are blanks, "(", ")", "-", ".", "+" and the invisible format marks:
    //   numbers are typed as written.
    // - A digit typed over selected places takes their place, the digits after them
    //   closing up ("87" selected in "(11)98765-4321" and 0 typed: "(11)9065-4321");
    //   a digit typed into an empty place lands on the first of the empty places
    //   before it. Typing leaves no place empty between two digits.
    // - A digit typed before another one (inside the number the box holds) is judged
    //   by itself: one no number of the box can take is refused with a beep, the box
    //   as it was.
    // - Digits typed into empty places one after another, in one go, are taken as
    //   their paste would be: a digit no number of the box can take (an 0800 number's
    //   0, one digit more than a number holds) puts the box back as it stood before
    //   the first of them, with a beep, and the rest of them are passed over while
    //   they come in the same go. A pause longer than the keyboard's input interval
    //   (the keys' own times, or the context's clock when a key has none), or
    //   anything else done in the box, ends the go: the digit after it is judged anew.
    // - Ctrl+Z takes back the last edit (digits typed one after another, Backspaces
    //   or Deletes one after another, a paste, a cut), Ctrl+Y or Ctrl+Shift+Z does it
    //   again, as in any one-line box; the program's writes start the history anew.
    // - A cut (Ctrl+X, Shift+Delete, the context menu's Cut) puts the selection on
    //   the clipboard and takes it out as Delete does, the digits after it closing up
    //   ("87" cut from "(11)98765-4321" leaves the number Delete leaves).
    // - A paste (cola() in FieldKit.h comes here): a whole number, with or without
    //   its country code, replaces what the box holds; a number without area code
    //   takes the places after the area code; a part of a number (up to seven
    //   digits) enters as typed. Anything else, or a part whose digits do not all
    //   fit, is refused whole: the box stays as it was and beeps.
    // - The program's writes (setTexto) show a stored number in the form it is in;
    //   one in the old form without area code ("3333-4444") with an empty area code.
    void setTelefone(bool on);
    bool telefone() const { return telefone_; }
    void colaTelefone(const QString &texto);
    // The cut of a phone box (above); nothing without a selection.
    void cortaTelefone();
    // The undo and redo of a phone box (Ctrl+Z, Ctrl+Y): false when there is none.
    bool podeDesfazer() const;
    bool podeRefazer() const;
    void desfaz();
    void refaz();
    // The caret's digit place for what is typed next: just after the last digit
    // (literals skipped), the first digit place of an empty box, the end of a full one.
    int depoisDoUltimoDigito() const;
    // Another mask for the box (a CPF box switched to a CNPJ); what it shows then is
    // what the new mask keeps of the text.
    void setMascara(const QString &mascara);
    QString mascara() const { return mascara_; }

    // The Qt input mask for a mask written the system's way.
    static QString mascaraQt(const QString &mascara, QChar prompt);

protected:
    void focusInEvent(QFocusEvent *ev) override;
    void focusOutEvent(QFocusEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    void mousePressEvent(QMouseEvent *ev) override;

private:
    void aplicaEntrada();
    void entraNumero();
    void poeMascara(const QString &mascara);
    // Shows the text in the phone form it is in, the caret at `caret` (the end when
    // negative); the change handlers hear of it once, as typed when `digitado`.
    void poeTelefone(const QString &mostrado, int caret, bool digitado);
    bool teclaTelefone(QKeyEvent *ev);
    void digitaDigito(QChar c);
    bool entraDigito(QChar c);
    // Where a digit typed now goes: the places as they stand once the selected ones
    // are taken out (the digits after them closing up), its place among them, and
    // whether places were selected.
    struct Destino {
        QString vagas;
        int lugar = 0;
        bool selecao = false;
    };
    Destino destino() const;
    void apagaTelefone(bool paraTras);
    // The number's places as shown (a digit or "_" each), the first at or after the
    // position `inicio` and how many lie before `fim`.
    struct Lugares {
        QString vagas;
        int lugar = 0, quantos = 0;
    };
    Lugares lugares(int inicio, int fim) const;
    // What the box holds and where its caret or selection stands.
    struct Estado {
        QString mascara, texto;
        int caret = 0, selecao = -1, tamanho = 0;
        bool operator==(const Estado &) const = default;
    };
    Estado estado() const;
    void restaura(const Estado &e); // as it was, the handlers not told
    // Undo: an edit is the box before and after it. Edits of the same kind one after
    // another (digits typed, places taken out), with nothing done in between, are one.
    enum class Tipo { Digito, Apaga, Outro };
    struct Passo {
        Estado antes, depois;
        Tipo tipo = Tipo::Outro;
    };
    // Runs what the user did as one edit, kept for undo when it changed the box (the
    // outermost only: a paste made of typed digits is one edit).
    void comoPasso(Tipo tipo, const std::function<void()> &faz);
    void mostraPasso(const Estado &e); // the box as it was, the handlers told as of typing
    void esqueceHistorico();
    bool emPasso_ = false;
    QList<Passo> desfazer_, refazer_;
    // When a key came: the window system's time (0: none) and the clock's, in ms.
    struct Momento {
        quint64 sistema = 0;
        qint64 relogio = 0;
    };
    qint64 relogio() const;
    std::optional<Momento> ultimaTecla_;
    bool emSeguida_ = false; // the key being handled came in the same go as the last
    void ajustaForma();
    void bipa();
    // The first digit place at or after a position of the text, or -1.
    int lugarDesde(int posicao) const;

    QString vazio_;
    QString mascara_;
    QChar prompt_;
    AoEntrar aoEntrar_ = AoEntrar::SelecionaTudo;
    bool telefone_ = false;
    bool ajustando_ = false;       // the phone form being changed by the box itself
    bool entrouPorClique_ = false; // the focus came with a mouse press not yet handled
    quint64 teclas_ = 0;           // key presses, to tell typing after entering
    // The digits typed one after another: the box before the first and after the
    // last, and whether one was refused.
    struct Sequencia {
        bool ativa = false, recusada = false;
        Estado antes, depois;
    } seq_;
};

} // namespace kelmo
