#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>


namespace kelmo {

// Our own simple drawn pictures: the program's emblem on a pale ground, of the
// given size in pixels, with an optional caption line.
QPixmap desenhoKelmo(int largura, int altura, const QString &legenda = QString());
// The same as an image, which any thread may draw.
QImage imagemKelmo(int largura, int altura, const QString &legenda = QString());
// A small button picture: a rounded tile with the caption's initial.
QPixmap iconeBotao(const QString &legenda, int lado);
// The pale built-in background of the level menus.
QPixmap fundoPadrao();

} // namespace kelmo
