#pragma once
// What typing may put into a box, for the application's watch over the boxes
// (VigiaDigitacao.cpp): the typing limit and the composition of typed text.
#include <QtGlobal>

class QLineEdit;
class QString;

namespace kelmo {

class CaixaLinhas;

// Whether the box keeps a typing limit (limitaDigitacao; in a one-line box not
// with an input mask, which has its own positions).
bool limitado(const QLineEdit *box);
bool limitado(const CaixaLinhas *box);
// The characters typing may still add: the limit less the text that stays once the
// selection is replaced (less than nothing in a box the program filled past it).
qsizetype espaco(const QLineEdit *box);
qsizetype espaco(const CaixaLinhas *box);
// Whether the text, typed in place of the selection, ends other than as it comes
// once composed (NFC) with itself and the characters before it: a letter followed
// by a combining accent becomes the accented letter.
bool compoe(const QLineEdit *box, const QString &texto);
bool compoe(const CaixaLinhas *box, const QString &texto);

} // namespace kelmo
