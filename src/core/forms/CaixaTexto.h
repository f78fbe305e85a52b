#pragma once
#include <QPixmap>
#include <QString>

class QEvent;
class QLineEdit;

namespace kelmo {

// The first letter of each word in capitals, the others small (words are
// separated by blanks).
QString properCase(const QString &texto);

// When the caret stands at the end of the box's text, rewrites the text in proper
// case and keeps the caret at the end. Tells whether the text changed: the change
// handler that calls it then returns, since the rewrite ran it again.
bool aplicaProperCase(QLineEdit *box);

// Whether the event is a box losing the focus to another control of its window
// (not to another window or a popup): what the forms' leave checks act on.
bool saiuDentro(const QEvent *ev);

// Our own simple drawn pictures: the program's emblem on a pale ground, of the
// given size in pixels, with an optional caption line.
QPixmap desenhoKelmo(int largura, int altura, const QString &legenda = QString());
// A small button picture: a rounded tile with the caption's initial.
QPixmap iconeBotao(const QString &legenda, int lado);
// The pale built-in background of the level menus.
QPixmap fundoPadrao();

} // namespace kelmo
