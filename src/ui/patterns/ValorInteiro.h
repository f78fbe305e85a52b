#pragma once
#include <QFont>
#include <QRect>

class QLineEdit;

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
// The box's own font: the one it draws a text that fits in (its font, unless a
// narrower one is drawn now).
QFont fontePropria(const QLineEdit *box);
// Whether the box draws its whole text without scrolling it, in the font it has now.
bool textoCabe(const QLineEdit *box);

} // namespace kelmo
