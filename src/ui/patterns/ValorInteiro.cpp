#include "ui/patterns/ValorInteiro.h"
#include "core/Formatacao.h"
#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>
#include <cmath>
#include <functional>

namespace kelmo {

namespace {

const char *kSeguido = "kelmoValorInteiro";     // the box follows its text
const char *kFonte = "kelmoFonteDaCaixa";        // the own font of a box or label, while a narrower one is drawn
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

void poeFontePropria(QWidget *w)
{
    const QVariant v = w->property(kFonte);
    if (!v.isValid())
        return;
    const bool herdada = w->property(kFonteHerdada).toBool();
    w->setProperty(kFonte, QVariant());
    w->setProperty(kFonteHerdada, QVariant());
    if (herdada)
        w->setFont(QFont()); // back to the window's font, as before
    else
        w->setFont(v.value<QFont>());
}

using Cabe = std::function<bool(const QFont &)>;

// The widest face of the widget's own font its text fits in: condensed in steps
// from `estica` percent, then, at the narrowest, smaller in steps.
QFont fonteQueCabe(const QFont &propria, const Cabe &cabe, int estica)
{
    QFont f = propria;
    estica = qBound(kMenorLargura, estica, 99);
    for (; estica > kMenorLargura; estica -= 3) {
        f.setStretch(estica);
        if (cabe(f))
            return f;
    }
    f.setStretch(kMenorLargura);
    qreal tamanho = propria.pointSizeF() > 0 ? propria.pointSizeF() : 0;
    int pixels = propria.pixelSize();
    while (!cabe(f)) {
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

// The widget's text drawn whole: in its own font when it fits, else in the widest
// narrower face that does; its own font is kept aside meanwhile.
void ajustaFonte(QWidget *w, const Cabe &cabe, int estica)
{
    const QFont propria = fontePropria(w);
    if (cabe(propria)) {
        poeFontePropria(w);
        return;
    }
    const QFont f = fonteQueCabe(propria, cabe, estica);
    if (!w->property(kFonte).isValid()) {
        w->setProperty(kFonteHerdada, !w->testAttribute(Qt::WA_SetFont));
        w->setProperty(kFonte, QVariant::fromValue(propria));
    }
    if (w->font() != f)
        w->setFont(f);
}

// The first face tried: the share of the natural width the text has room for.
int esticaInicial(const QFont &propria, const QString &texto, int largura)
{
    const qreal natural = QFontMetricsF(propria).horizontalAdvance(texto);
    return natural > 0 ? int(std::floor(100.0 * (largura - 2) / (natural + 2))) : 100;
}

void ajusta(QLineEdit *box)
{
    const QString texto = box->text();
    if (!ehNumero(texto)) {
        poeFontePropria(box);
        return;
    }
    const int largura = areaDoTexto(box).width();
    ajustaFonte(box, [&](const QFont &f) { return cabe(box, f, texto, largura); },
                esticaInicial(fontePropria(box), texto, largura));
}

// Whether the label draws its text whole in `fonte`: on its one line, or, when it
// wraps, in the lines its height holds.
bool cabeNoRotulo(const QLabel *l, const QFont &fonte, const QString &texto)
{
    const QRect area = areaDoTexto(l);
    const QFontMetricsF fm(fonte);
    if (!l->wordWrap())
        return std::ceil(fm.horizontalAdvance(texto)) <= area.width();
    const QRectF usado = fm.boundingRect(QRectF(area), Qt::TextWordWrap | l->alignment(), texto);
    return std::ceil(usado.width()) <= area.width() && std::ceil(usado.height()) <= area.height();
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

QFont fontePropria(const QWidget *w)
{
    const QVariant v = w->property(kFonte);
    return v.isValid() ? v.value<QFont>() : w->font();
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

QRect areaDoTexto(const QLabel *l)
{
    QRect r = l->contentsRect();
    const int m = l->margin();
    r.adjust(m, m, -m, -m);
    int recuo = l->indent();
    if (recuo < 0 && l->frameWidth() > 0)
        recuo = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2; // the label's own default
    if (recuo > 0) {
        const Qt::Alignment a = l->alignment();
        if (a & Qt::AlignLeft)
            r.setLeft(r.left() + recuo);
        if (a & Qt::AlignRight)
            r.setRight(r.right() - recuo);
        if (a & Qt::AlignTop)
            r.setTop(r.top() + recuo);
        if (a & Qt::AlignBottom)
            r.setBottom(r.bottom() - recuo);
    }
    return r;
}

bool textoCabe(const QLabel *l)
{
    return cabeNoRotulo(l, l->font(), l->text());
}

void escreveValor(QLabel *l, const QString &texto)
{
    l->setText(texto);
    const int largura = areaDoTexto(l).width();
    ajustaFonte(l, [&](const QFont &f) { return cabeNoRotulo(l, f, texto); },
                l->wordWrap() ? 100 : esticaInicial(fontePropria(l), texto, largura));
}

namespace {

QHeaderView *cabecalho(QAbstractItemView *view)
{
    if (auto *t = qobject_cast<QTableView *>(view))
        return t->horizontalHeader();
    if (auto *t = qobject_cast<QTreeView *>(view))
        return t->header();
    return nullptr;
}

// Keeps one column of a view as wide as its widest amount, never narrower than
// its own width.
class ColunaDeValor : public QObject {
public:
    ColunaDeValor(QAbstractItemView *view, int coluna, int padrao)
        : QObject(view), view_(view), cabecalho_(cabecalho(view)), coluna_(coluna), padrao_(padrao)
    {
        QAbstractItemModel *m = view->model();
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &pai, int de, int ate) { cresce(pai, de, ate); });
        connect(m, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &a, const QModelIndex &b, const QList<int> &papeis) {
                    if (!cabecalho_ || a.column() > coluna_ || b.column() < coluna_)
                        return;
                    if (!papeis.isEmpty() && !papeis.contains(Qt::DisplayRole) && !papeis.contains(Qt::FontRole))
                        return;
                    // Every row anew: the column may narrow back; some rows: it may grow.
                    if (a.row() == 0 && b.row() == view_->model()->rowCount(a.parent()) - 1)
                        refaz();
                    else
                        cresce(a.parent(), a.row(), b.row());
                });
        connect(m, &QAbstractItemModel::rowsRemoved, this, &ColunaDeValor::refaz);
        connect(m, &QAbstractItemModel::modelReset, this, &ColunaDeValor::refaz);
        connect(m, &QAbstractItemModel::layoutChanged, this, &ColunaDeValor::refaz);
        refaz();
    }

    // A view being destroyed loses its header before its own model, which may
    // still signal a reset as it goes: with the header gone, the view is no
    // longer reached.
    void refaz()
    {
        QHeaderView *h = cabecalho_;
        if (!h || coluna_ >= h->count())
            return;
        h->resizeSection(coluna_, padrao_);
        if (const int n = view_->model()->rowCount(view_->rootIndex()); n > 0)
            cresce(view_->rootIndex(), 0, n - 1);
    }

    void cresce(const QModelIndex &pai, int de, int ate)
    {
        QHeaderView *h = cabecalho_;
        if (!h || coluna_ >= h->count())
            return;
        int largura = qMax(padrao_, h->sectionSize(coluna_));
        const QAbstractItemModel *m = view_->model();
        // A list holds few different amounts: each text is measured once (again
        // after the view's font changes).
        if (view_->font() != fonte_) {
            fonte_ = view_->font();
            medidas_.clear();
        }
        for (int r = de; r <= ate; ++r) {
            const QModelIndex i = m->index(r, coluna_, pai);
            const QString texto = i.data(Qt::DisplayRole).toString();
            if (i.data(Qt::FontRole).isValid()) { // a cell of its own font is measured as it is
                largura = qMax(largura, larguraNecessaria(view_, i));
                continue;
            }
            auto medida = medidas_.constFind(texto);
            if (medida == medidas_.cend()) {
                if (medidas_.size() > 4096)
                    medidas_.clear();
                medida = medidas_.insert(texto, larguraNecessaria(view_, i));
            }
            largura = qMax(largura, *medida);
        }
        if (largura != h->sectionSize(coluna_))
            h->resizeSection(coluna_, largura);
    }

private:
    QAbstractItemView *view_;
    QPointer<QHeaderView> cabecalho_;
    int coluna_;
    int padrao_;
    QFont fonte_;
    QHash<QString, int> medidas_;
};

} // namespace

int larguraNecessaria(const QAbstractItemView *view, const QModelIndex &index)
{
    QStyleOptionViewItem o;
    o.initFrom(view);
    o.font = view->font();
    o.fontMetrics = QFontMetrics(view->font());
    o.widget = view;
    int largura = view->itemDelegateForIndex(index)->sizeHint(o, index).width();
    if (auto *t = qobject_cast<const QTableView *>(view); t && t->showGrid())
        largura += 1; // the grid line drawn inside the cell
    return largura;
}

void colunaDeValorInteira(QAbstractItemView *view, int coluna, int larguraPadrao)
{
    new ColunaDeValor(view, coluna, larguraPadrao);
}

} // namespace kelmo
