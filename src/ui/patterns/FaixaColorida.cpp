/*
 * Builds a caption label whose band colour comes from its own palette, owned by the parent widget
 * passed in.
 */
#include "ui/patterns/FaixaColorida.h"
#include <QLabel>

namespace kelmo {

QLabel *faixaColorida(QWidget *pai, const QString &texto, const QColor &fundo, const std::optional<QFont> &fonte)
{
    auto *l = new QLabel(texto, pai);
    // Without this the label would not paint its Window colour, and `fundo` would not show.
    l->setAutoFillBackground(true);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    // A copy, so bold is added to a given font too.
    QFont f = fonte.value_or(l->font());
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace kelmo
