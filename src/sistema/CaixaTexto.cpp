/*
 * Paints the program's pictures in code, so no image files are needed: the logo with an optional
 * caption, button icons made from a letter, and a pale backdrop. Each function is independent and
 * scales its drawing from the size it is given, except the backdrop, whose size is fixed.
 */
#include "sistema/CaixaTexto.h"
#include <QFocusEvent>
#include <QFont>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kelmo {

QPixmap desenhoKelmo(int largura, int altura, const QString &legenda)
{
    // The drawing itself is done on a QImage, which Qt allows outside the GUI thread; only this
    // conversion needs a QPixmap.
    return QPixmap::fromImage(imagemKelmo(largura, altura, legenda));
}

QImage imagemKelmo(int largura, int altura, const QString &legenda)
{
    QImage pm(largura, altura, QImage::Format_RGB32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, largura, altura);
    g.setColorAt(0, QColor(0, 32, 96));
    g.setColorAt(1, QColor(40, 110, 190));
    // A new QImage holds undefined pixels, so the gradient has to cover the whole area before
    // anything else is drawn.
    p.fillRect(pm.rect(), g);
    // A stylised dumbbell: two plates and a bar.
    const int cy = altura / 2, s = std::min(largura, altura);
    // The dumbbell scales with the shorter side. At 400 by 200, s is 200 and bx is 40: the bar
    // runs from 40 to 220, and the plates, 28 wide, start at 36 and 196.
    const int bx = largura / 10;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 235, 245));
    p.drawRoundedRect(QRectF(bx, cy - s * 0.06, s * 0.9, s * 0.12), 4, 4);
    p.setBrush(QColor(250, 200, 60));
    p.drawRoundedRect(QRectF(bx - s * 0.02, cy - s * 0.28, s * 0.14, s * 0.56), 6, 6);
    p.drawRoundedRect(QRectF(bx + s * 0.78, cy - s * 0.28, s * 0.14, s * 0.56), 6, 6);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(std::max(12, altura / 4));
    p.setFont(f);
    p.setPen(Qt::white);
    QRectF texto(bx + s * 1.0, 0, largura - bx - s * 1.0, altura);
    // The name stands right of the dumbbell if a quarter of the width is left. At 400 by 200 it
    // has 160 and stays; at 200 by 200 the width comes out as -20, so it moves to the lower 38
    // percent.
    if (texto.width() < largura / 4)
        texto = QRectF(0, altura * 0.62, largura, altura * 0.38);
    p.drawText(texto, Qt::AlignCenter, QStringLiteral("Kelmo"));
    if (!legenda.isEmpty()) {
        f.setPixelSize(std::max(10, altura / 12));
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRectF(0, altura * 0.8, largura - 8, altura * 0.2), Qt::AlignRight | Qt::AlignVCenter, legenda);
    }
    return pm;
}

QPixmap iconeBotao(const QString &legenda, int lado)
{
    QPixmap pm(lado, lado);
    // Clears the undefined pixels of a new pixmap and leaves the corners outside the rounded
    // square transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, lado);
    g.setColorAt(0, QColor(70, 130, 200));
    g.setColorAt(1, QColor(0, 50, 120));
    p.setBrush(g);
    p.setPen(QColor(0, 30, 80));
    // Drawn one pixel in from the edge, so the outline is not cut off.
    p.drawRoundedRect(QRectF(1, 1, lado - 2, lado - 2), lado / 5.0, lado / 5.0);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(lado * 3 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    // The first letter, not the first character: "1 - ficha" gives "F". A caption without letters
    // leaves the icon blank.
    QString ini;
    for (QChar c : legenda)
        if (c.isLetter()) { ini = c.toUpper(); break; }
    p.drawText(pm.rect(), Qt::AlignCenter, ini);
    return pm;
}

QPixmap fundoPadrao()
{
    QPixmap pm(1024, 768);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 1024, 768);
    g.setColorAt(0, QColor(238, 242, 250));
    g.setColorAt(1, QColor(214, 224, 240));
    p.fillRect(pm.rect(), g);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(160);
    p.setFont(f);
    p.setPen(QColor(200, 212, 232));
    // The name is centred in the band from 180 to 480, so its middle lies at 330, a little above
    // the picture's middle at 384.
    p.drawText(QRect(0, 180, 1024, 300), Qt::AlignCenter, QStringLiteral("Kelmo"));
    return pm;
}

} // namespace kelmo
