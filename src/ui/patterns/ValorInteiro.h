#pragma once
#include <QFont>
#include <QRect>

class QAbstractItemView;
class QLabel;
class QModelIndex;
class QLineEdit;
class QWidget;

namespace kelmo {

// An amount is shown whole in its box, every digit and the cents: while a number
// is wider than the box's text area the box draws it in a narrower face of its own
// font (condensed, then smaller if that is not enough) instead of scrolling part
// of it out of view; a number that fits, and any other text, is drawn in the box's
// own font as always. Called for every text the program writes into a box; from
// the first number on, the box follows each change of its text (typed ones too),
// taking its own font back as soon as the text fits in it.
void mostraValorInteiro(QLineEdit *box);

// The part of the box its text is drawn in: within the frame, the text margins and
// the line edit's own side margins.
QRect areaDoTexto(const QLineEdit *box);
// The box's or label's own font: the one it draws a text that fits in (its font,
// unless a narrower one is drawn now).
QFont fontePropria(const QWidget *w);
// Whether the box draws its whole text without scrolling it, in the font it has now.
bool textoCabe(const QLineEdit *box);

// A label showing an amount (a balance, a total, an amount in words) takes the same
// rule: the program writes the text through here and the label draws it whole, in
// its own font when it fits, else in the widest narrower face of it that does (on
// its one line, or in the lines a wrapping label holds).
void escreveValor(QLabel *label, const QString &texto);
// The part of the label its text is drawn in: within the frame, margin and indent.
QRect areaDoTexto(const QLabel *label);
// Whether the label draws its whole text in the font it has now.
bool textoCabe(const QLabel *label);

// A column of amounts in an item view shows every amount whole, never elided: it
// keeps `larguraPadrao` while its amounts fit and grows to the widest one when one
// does not, following the rows the view's model gains, loses or changes.
void colunaDeValorInteira(QAbstractItemView *view, int coluna, int larguraPadrao);
// The width a column needs to draw the text of `index` unelided in the view.
int larguraNecessaria(const QAbstractItemView *view, const QModelIndex &index);

} // namespace kelmo
