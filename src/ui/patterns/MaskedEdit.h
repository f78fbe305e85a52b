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
    enum class AoEntrar { SelecionaTudo, DaPosicao1, CaretNaPosicao1, TudoOuCaretNoInicio };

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
    // Another mask for the box (a CPF box switched to a CNPJ); what it shows then is
    // what the new mask keeps of the text.
    void setMascara(const QString &mascara);
    QString mascara() const { return mascara_; }

    // The Qt input mask for a mask written the system's way.
    static QString mascaraQt(const QString &mascara, QChar prompt);

protected:
    void focusInEvent(QFocusEvent *ev) override;

private:
    QString vazio_;
    QString mascara_;
    QChar prompt_;
    AoEntrar aoEntrar_ = AoEntrar::SelecionaTudo;
};

} // namespace kelmo
