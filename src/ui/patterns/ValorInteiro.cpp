#include "ui/patterns/ValorInteiro.h"
#include "core/Formatacao.h"
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace kelmo {

namespace {

const char *kSeguido = "kelmoValorInteiro";     // the box follows its text
const char *kFonte = "kelmoFonteDaCaixa";        // the box's own font, while a narrower one is drawn
const char *kFonteHerdada = "kelmoFonteHerdada"; // whether that font came from the window

// The narrowest face tried, in percent of the font's width, and the smallest size.
constexpr int kMenorLargura = 50;
constexpr qreal kMenorTamanho = 5.0;

// What the line edit needs to lay the text out without scrolling: the text, a
// pixel after it and the caret (the line edit's own test).
bool cabe(const QLineEdit *box, const QFont &fonte, const QString &texto, int largura)
{
    const int caret = box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box);
    return qRound(QFontMetricsF(fonte).horizontalAdvance(texto)) + 1 + caret <= largura;
}

void poeFontePropria(QLineEdit *box)
{
    const QVariant v = box->property(kFonte);
    if (!v.isValid())
        return;
    const bool herdada = box->property(kFonteHerdada).toBool();
    box->setProperty(kFonte, QVariant());
    box->setProperty(kFonteHerdada, QVariant());
    if (herdada)
        box->setFont(QFont()); // back to the window's font, as before
    else
        box->setFont(v.value<QFont>());
}

// The widest face of the box's font that draws the text whole: condensed in steps,
// then, at the narrowest, smaller in steps.
QFont fonteQueCabe(const QLineEdit *box, const QFont &propria, const QString &texto, int largura)
{
    QFont f = propria;
    const qreal natural = QFontMetricsF(propria).horizontalAdvance(texto);
    int estica = natural > 0 ? int(std::floor(100.0 * (largura - 2) / (natural + 2))) : 100;
    estica = qBound(kMenorLargura, estica, 99);
    for (; estica > kMenorLargura; estica -= 3) {
        f.setStretch(estica);
        if (cabe(box, f, texto, largura))
            return f;
    }
    f.setStretch(kMenorLargura);
    qreal tamanho = propria.pointSizeF() > 0 ? propria.pointSizeF() : 0;
    int pixels = propria.pixelSize();
    while (!cabe(box, f, texto, largura)) {
        if (tamanho > 0) {
            if (tamanho <= kMenorTamanho)
                break;
            tamanho = qMax(kMenorTamanho, tamanho - 0.5);
            f.setPointSizeF(tamanho);
        } else {
            if (pixels <= 6)
                break;
            f.setPixelSize(--pixels);
        }
    }
    return f;
}

void ajusta(QLineEdit *box)
{
    const QString texto = box->text();
    const int largura = areaDoTexto(box).width();
    const QFont propria = fontePropria(box);
    if (cabe(box, propria, texto, largura) || !ehNumero(texto)) {
        poeFontePropria(box);
        return;
    }
    const QFont f = fonteQueCabe(box, propria, texto, largura);
    if (!box->property(kFonte).isValid()) {
        box->setProperty(kFonteHerdada, !box->testAttribute(Qt::WA_SetFont));
        box->setProperty(kFonte, QVariant::fromValue(propria));
    }
    if (box->font() != f)
        box->setFont(f);
}

} // namespace

QRect areaDoTexto(const QLineEdit *box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    r = r.marginsRemoved(box->textMargins());
    constexpr int margem = 2; // the line edit's own margin on each side of its text
    return r.adjusted(margem, 0, -margem, 0);
}

QFont fontePropria(const QLineEdit *box)
{
    const QVariant v = box->property(kFonte);
    return v.isValid() ? v.value<QFont>() : box->font();
}

bool textoCabe(const QLineEdit *box)
{
    return cabe(box, box->font(), box->text(), areaDoTexto(box).width());
}

void mostraValorInteiro(QLineEdit *box)
{
    if (!box->property(kSeguido).toBool()) {
        if (!ehNumero(box->text()))
            return;
        box->setProperty(kSeguido, true);
        QObject::connect(box, &QLineEdit::textChanged, box, [box] { ajusta(box); });
    }
    ajusta(box);
}

} // namespace kelmo
