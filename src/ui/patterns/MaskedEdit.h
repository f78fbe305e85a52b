#pragma once
#include <QLineEdit>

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

    // A phone or fax number box: digits typed after the box is entered, however it
    // was entered (Tab, Enter, a click) and however fast, land in order from its
    // first digit place, the box stepping over the literals ("(", ")", "-") itself.
    // - Entering it: with no digit, the caret on the first digit place; with any,
    //   the whole text selected, so that what is typed replaces it. (In place of
    //   the AoEntrar rule; placed at once, and again after the event that brought
    //   the focus unless something was typed or pasted in between.)
    // - A click past the last digit puts the caret just after it (on the first digit
    //   place of an empty box), so that no digit place is left empty before it.
    void setTelefone(bool on) { telefone_ = on; }
    bool telefone() const { return telefone_; }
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

    QString vazio_;
    QString mascara_;
    QChar prompt_;
    AoEntrar aoEntrar_ = AoEntrar::SelecionaTudo;
    bool telefone_ = false;
    bool entrouPorClique_ = false; // the focus came with a mouse press not yet handled
    quint64 teclas_ = 0;           // key presses, to tell typing after entering
};

} // namespace kelmo
