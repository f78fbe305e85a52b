#pragma once
#include <QFont>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kelmo {
class CaixaLinhas;
class MaskedEdit;
}

namespace kelmo {

// The box kit of the fixed-font working screens: captions, sunken description
// labels, entry boxes and the "…" lookup buttons, all in the screen's font and
// placed in twips. `foco` paints a box in the focus colours and says what entering it
// selects (the form's corFoco).
class TelaFixa {
public:
    TelaFixa(QWidget *tela, const QFont &fonte, std::function<void(QWidget *, int, int)> foco);

    QLabel *rotulo(const char *nome, const QString &texto, int l, int t, int w, int h = 255) const;
    // A sunken label that shows the description of the code in the box beside it.
    QLabel *descricao(const char *nome, int l, int t, int w) const;
    // `maximo`: the typing limit (limitaDigitacao); 0: none.
    QLineEdit *caixa(const char *nome, int l, int t, int w, int maximo) const;
    // A box of `linhas` lines that wraps its text, with a vertical scroll bar.
    CaixaLinhas *linhas(const char *nome, int l, int t, int w, int linhas, int maximo) const;
    // The lookup button beside a box; `t` is the box's top.
    QToolButton *lupa(const char *nome, int l, int t) const;
    // The masked date box; entering it puts the caret at the start.
    MaskedEdit *data(const char *nome, int l, int t) const;
    QWidget *tela() const { return tela_; }

private:
    QWidget *tela_;
    QFont fonte_;
    std::function<void(QWidget *, int, int)> foco_;
};

} // namespace kelmo
