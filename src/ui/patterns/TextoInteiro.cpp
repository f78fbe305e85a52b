#include "ui/patterns/TextoInteiro.h"
#include "core/Adiamento.h"
#include "ui/patterns/ValorInteiro.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QToolTip>

namespace kelmo {

namespace {

const char *const kRola = "kelmoTextoRola";
const char *const kTituloDeColuna = "kelmoTituloDeColuna";
// The strips opened in a container, in the order they were opened: QPoint(x, width).
const char *const kFaixas = "kelmoFaixasAbertas";

// Room kept between a caption and the control after it.
constexpr int kFolga = 2;

// A child that Qt builds inside a control, or a control whose place a layout keeps.
bool foraDoAjuste(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    return !p || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))
           || w->objectName() == QLatin1String("Mensagem") || textoRola(w) || ehTituloDeColuna(w) || p->layout()
           || qobject_cast<const QComboBox *>(p)
           || qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QAbstractScrollArea *>(p)
           || qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
}

// Whether a caption's text runs to the left from its right edge.
bool alinhadoADireita(const QWidget *w)
{
    const auto *l = qobject_cast<const QLabel *>(w);
    if (!l)
        return false;
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    return a & Qt::AlignRight;
}

QList<QWidget *> irmaos(const QWidget *w)
{
    QList<QWidget *> out;
    for (QWidget *s : w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (s != w && !s->isWindow())
            out << s;
    return out;
}

// A line drawn on the window (a frame's side): a line that already crosses a
// caption where the window puts it is no control in its way.
bool linhaQueCruza(const QWidget *s, const QRect &g)
{
    const auto *f = qobject_cast<const QFrame *>(s);
    if (!f || qobject_cast<const QLabel *>(s) || (f->frameShape() != QFrame::VLine && f->frameShape() != QFrame::HLine))
        return false;
    const QRect r = s->geometry();
    return r.left() <= g.right() && r.right() >= g.left();
}

bool mesmaFaixa(const QRect &a, const QRect &b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The first x right of a caption starting at the left of `g` that its text may not
// reach: the nearest control to its right in its row, the right side of a frame it
// lies in, or the edge of its container. Room for it would be made there.
int bloqueioADireita(const QWidget *w, const QRect &g)
{
    int x = w->parentWidget()->contentsRect().right() + 1;
    for (const QWidget *s : irmaos(w)) {
        const QRect r = s->geometry();
        if (s->isHidden() || !mesmaFaixa(r, g) || r.width() <= 0 || linhaQueCruza(s, g))
            continue;
        if (r.left() > g.left())
            x = qMin(x, r.left());
        else if (r.right() >= g.right() && r.bottom() >= g.bottom() && r.top() <= g.top())
            x = qMin(x, r.right()); // a frame around it
    }
    return x;
}

// The last x left of a caption aligned to the right of `g` that its text may not
// reach. Room for it would be made just after it.
int bloqueioAEsquerda(const QWidget *w, const QRect &g)
{
    int x = w->parentWidget()->contentsRect().left() - 1;
    for (const QWidget *s : irmaos(w)) {
        const QRect r = s->geometry();
        if (s->isHidden() || !mesmaFaixa(r, g) || r.width() <= 0 || linhaQueCruza(s, g))
            continue;
        if (r.right() < g.right())
            x = qMax(x, r.right());
        else if (r.left() <= g.left() && r.bottom() >= g.bottom() && r.top() <= g.top())
            x = qMax(x, r.left()); // a frame around it
    }
    return x;
}

void poe(QWidget *w, int x, int largura)
{
    if (w->minimumWidth() == w->maximumWidth())
        w->setFixedWidth(largura);
    else if (largura > w->maximumWidth())
        w->setMaximumWidth(largura);
    w->setGeometry(x, w->y(), largura, w->height());
}

void cresceJanela(QWidget *janela, int d)
{
    if (janela->minimumWidth() == janela->maximumWidth())
        janela->setFixedWidth(janela->width() + d);
    else
        janela->resize(janela->width() + d, janela->height());
}

// Whether a control is a container of controls placed by hand.
bool recipiente(const QWidget *c)
{
    return !c->layout() && !qobject_cast<const QAbstractScrollArea *>(c) && !qobject_cast<const QComboBox *>(c)
           && !qobject_cast<const QAbstractSpinBox *>(c) && !qobject_cast<const QLineEdit *>(c)
           && !qobject_cast<const QAbstractButton *>(c);
}

// Makes a strip `d` wide at `x` inside the container: what lies from `x` on moves
// to the right; what spans it grows, a container making the strip inside it too.
void abreDentro(QWidget *p, int x, int d, const QWidget *exceto)
{
    QVariantList faixas = p->property(kFaixas).toList();
    faixas << QPoint(x, d);
    p->setProperty(kFaixas, faixas);
    for (QWidget *c : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c == exceto || c->isWindow() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect r = c->geometry();
        if (r.left() >= x) {
            c->move(r.x() + d, r.y());
        } else if (r.left() + r.width() > x) {
            if (recipiente(c))
                abreDentro(c, x - r.left(), d, nullptr);
            poe(c, r.x(), r.width() + d);
        }
    }
}

// The strip across the container and, as the container grows by as much, across
// its own container in turn, up to a wider window.
void abreFaixa(QWidget *p, int x, int d, const QWidget *exceto = nullptr)
{
    abreDentro(p, x, d, exceto);
    if (p->isWindow()) {
        cresceJanela(p, d);
        return;
    }
    const int px = p->x();
    poe(p, px, p->width() + d);
    if (QWidget *avo = p->parentWidget(); avo && !avo->layout())
        abreFaixa(avo, px + x, d, p);
}

// Whether a strip can be made in the container: no layout keeps its place or the
// place of a container it lies in.
bool podeAbrir(const QWidget *p)
{
    for (; p && !p->isWindow(); p = p->parentWidget())
        if (p->parentWidget() && p->parentWidget()->layout())
            return false;
    return p != nullptr;
}

// Fits one caption; `abre`: room may be made when the free room is not enough.
void alarga(QWidget *w, int precisa, bool abre)
{
    abre = abre && podeAbrir(w->parentWidget());
    const QRect g = w->geometry();
    if (!alinhadoADireita(w)) {
        const int bloqueio = bloqueioADireita(w, g);
        const int espaco = bloqueio - g.left();
        if (precisa <= espaco) {
            poe(w, g.x(), precisa > g.width() ? precisa : qMin(g.width(), espaco));
            return;
        }
        if (!abre) {
            if (espaco > g.width())
                poe(w, g.x(), espaco);
            return;
        }
        abreFaixa(w->parentWidget(), bloqueio, precisa - espaco + kFolga);
        poe(w, g.x(), precisa);
        return;
    }
    const int bloqueio = bloqueioAEsquerda(w, g);
    const int espaco = g.right() - bloqueio;
    if (precisa <= espaco) {
        const int largura = precisa > g.width() ? precisa : qMin(g.width(), espaco);
        poe(w, g.right() + 1 - largura, largura);
        return;
    }
    if (!abre) {
        if (espaco > g.width())
            poe(w, bloqueio + 1, espaco);
        return;
    }
    const int d = precisa - espaco + kFolga;
    abreFaixa(w->parentWidget(), bloqueio + 1, d);
    poe(w, g.right() + 1 + d - precisa, precisa);
}

// The width the caption may use: its own, less what a control beside it covers.
int espacoDoTexto(const QWidget *w)
{
    const QRect g = w->geometry();
    if (alinhadoADireita(w))
        return qMin(g.width(), g.right() - bloqueioAEsquerda(w, g));
    return qMin(g.width(), bloqueioADireita(w, g) - g.left());
}

void ajusta(QWidget *janela, bool abre)
{
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (w->window() != janela || foraDoAjuste(w))
            continue;
        const int precisa = larguraDoTexto(w);
        if (precisa > 0 && precisa > espacoDoTexto(w))
            alarga(w, precisa, abre);
        // What the room still lacks, or the lines of a wrapping label: a narrower face.
        if (auto *l = qobject_cast<QLabel *>(w);
            l && (!abre || l->wordWrap()) && !l->buddy() && !l->text().isEmpty() && l->pixmap().isNull() && !textoCabe(l))
            escreveValor(l, l->text());
    }
    for (QHeaderView *h : janela->findChildren<QHeaderView *>())
        colunasComTitulo(h);
    // The title: the room missing opened just inside each edge, so that what spans the
    // window (a status strip, a frame) grows with it and the rest keeps in the middle.
    if (abre && janela->isWindow() && !janela->layout()) {
        const int falta = qMin(larguraDoTitulo(janela), kLarguraTela) - janela->width();
        if (falta > 0) {
            abreFaixa(janela, 1, falta / 2);
            abreFaixa(janela, janela->width() - 1, falta - falta / 2);
        }
    }
}

class ColunasComTitulo : public QObject {
public:
    explicit ColunasComTitulo(QHeaderView *h) : QObject(h), h_(h)
    {
        connect(h, &QHeaderView::sectionResized, this, [this](int i, int, int) { confere(i); });
        connect(h, &QHeaderView::sectionCountChanged, this, [this] {
            segueModelo();
            confereTodas();
        });
        // A model set with as many columns as the one before says nothing: the
        // header finds it when it next draws.
        h->viewport()->installEventFilter(this);
        segueModelo();
        confereTodas();
    }
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::Paint && h_->model() != modelo_) {
            segueModelo();
            adia(this, &ColunasComTitulo::confereTodas);
        }
        return false;
    }
    // The titles the model gives, as it changes them.
    void segueModelo()
    {
        if (h_->model() == modelo_)
            return;
        for (const QMetaObject::Connection &c : std::as_const(conexoes_))
            disconnect(c);
        conexoes_.clear();
        modelo_ = h_->model();
        if (!modelo_)
            return;
        conexoes_ << connect(modelo_, &QAbstractItemModel::headerDataChanged, this,
                             [this](Qt::Orientation o, int primeira, int ultima) {
                                 if (o != h_->orientation())
                                     return;
                                 for (int i = qMax(0, primeira); i <= ultima && i < h_->count(); ++i)
                                     confere(i);
                             })
                  << connect(modelo_, &QAbstractItemModel::modelReset, this, &ColunasComTitulo::confereTodas)
                  << connect(modelo_, &QAbstractItemModel::layoutChanged, this, &ColunasComTitulo::confereTodas);
    }
    void confereTodas()
    {
        for (int i = 0; i < h_->count(); ++i)
            confere(i);
    }
    void confere(int i)
    {
        if (h_->isSectionHidden(i))
            return;
        const int precisa = h_->sectionSizeHint(i);
        if (h_->sectionSize(i) < precisa)
            h_->resizeSection(i, precisa);
    }
private:
    QHeaderView *h_;
    QPointer<QAbstractItemModel> modelo_;
    QList<QMetaObject::Connection> conexoes_;
};

class CaixaDeCaminho : public QObject {
public:
    CaixaDeCaminho(QLineEdit *box, const QString &dica) : QObject(box), box_(box), dica_(dica)
    {
        connect(box, &QLineEdit::textChanged, this, &CaixaDeCaminho::mostra);
        box->installEventFilter(this);
        mostra();
    }
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::Resize || ev->type() == QEvent::Show || ev->type() == QEvent::FontChange)
            mostra();
        return false;
    }
    void mostra()
    {
        if (!box_->hasFocus())
            box_->setCursorPosition(0); // the start of the path in view
        box_->setToolTip(textoCabe(box_) ? dica_ : box_->text());
    }
private:
    QLineEdit *box_;
    QString dica_;
};

class FaixaTexto : public QObject {
public:
    explicit FaixaTexto(QLabel *faixa) : QObject(faixa), faixa_(faixa)
    {
        faixa->setWordWrap(true);
        faixa->installEventFilter(this);
        if (faixa->parentWidget())
            faixa->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        if ((o == faixa_ && (ev->type() == QEvent::Show || ev->type() == QEvent::FontChange))
            || (o != faixa_ && ev->type() == QEvent::LayoutRequest))
            confere();
        return false;
    }
    void confere()
    {
        if (ajustando_)
            return;
        ajustando_ = true;
        if (!crescida_ || faixa_->geometry() != posta_)
            propria_ = faixa_->geometry(); // placed by the program
        const int altura = faixa_->text().isEmpty() ? 0 : faixa_->heightForWidth(propria_.width());
        if (altura > propria_.height()) {
            const int topo = qMax(0, propria_.bottom() + 1 - altura);
            faixa_->setGeometry(propria_.x(), topo, propria_.width(), propria_.bottom() + 1 - topo);
            faixa_->raise();
            crescida_ = true;
            posta_ = faixa_->geometry();
        } else if (crescida_) {
            faixa_->setGeometry(propria_);
            crescida_ = false;
        }
        ajustando_ = false;
    }
private:
    QLabel *faixa_;
    QRect propria_, posta_;
    bool crescida_ = false;
    bool ajustando_ = false;
};

} // namespace

QChar mnemonico(const QString &t)
{
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != u'&')
            continue;
        if (t[i + 1] == u'&') {
            ++i;
            continue;
        }
        return t[i + 1].isLetterOrNumber() ? t[i + 1] : QChar();
    }
    return {};
}

void textoQueRola(QWidget *w)
{
    w->setProperty(kRola, true);
}

bool textoRola(const QWidget *w)
{
    return w->property(kRola).toBool();
}

void tituloDeColuna(QWidget *w)
{
    w->setProperty(kTituloDeColuna, true);
}

bool ehTituloDeColuna(const QWidget *w)
{
    return w->property(kTituloDeColuna).toBool();
}

void abreFaixaNaJanela(QWidget *pai, int x, int largura)
{
    if (largura > 0 && podeAbrir(pai))
        abreFaixa(pai, x, largura);
}

QRect lugarAjustado(const QWidget *pai, const QRect &lugar)
{
    QRect r = lugar;
    if (!pai)
        return r;
    const QVariantList faixas = pai->property(kFaixas).toList();
    for (const QVariant &v : faixas) {
        const QPoint f = v.toPoint();
        if (r.left() >= f.x())
            r.translate(f.y(), 0);
        else if (r.left() + r.width() > f.x())
            r.setWidth(r.width() + f.y());
    }
    return r;
}

int larguraAjustada(const QWidget *janela, int largura)
{
    const QVariantList faixas = janela->property(kFaixas).toList();
    for (const QVariant &v : faixas)
        largura += v.toPoint().y();
    return largura;
}

QString textoVisivel(const QString &legenda)
{
    QString out;
    out.reserve(legenda.size());
    for (qsizetype i = 0; i < legenda.size(); ++i) {
        if (legenda[i] == u'&' && i + 1 < legenda.size())
            ++i;
        out += legenda[i];
    }
    return out;
}

int larguraDoTitulo(const QWidget *janela)
{
    const QString titulo = janela->windowTitle();
    if (titulo.isEmpty())
        return 0;
    QFont f = QApplication::font();
    f.setBold(true);
    // The menu and three buttons, and a button's room on each side of the title.
    const int botao = qMax(janela->style()->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, janela),
                           QFontMetrics(f).height());
    return QFontMetrics(f).horizontalAdvance(titulo) + 6 * botao;
}

int larguraDoTexto(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull() || l->objectName() == u"Mensagem")
            return 0;
        return l->sizeHint().width();
    }
    if (auto *b = qobject_cast<const QCheckBox *>(w))
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    if (auto *b = qobject_cast<const QRadioButton *>(w))
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        if (b->text().isEmpty())
            return 0;
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        if (b->isFlat())
            o.features |= QStyleOptionButton::Flat;
        const QRect dentro = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        int precisa = b->width() - dentro.width() + b->fontMetrics().horizontalAdvance(textoVisivel(b->text()))
                      + b->style()->pixelMetric(QStyle::PM_ButtonMargin, &o, b);
        if (!b->icon().isNull())
            precisa += b->iconSize().width() + 4;
        return precisa;
    }
    if (auto *b = qobject_cast<const QToolButton *>(w)) {
        const Qt::ToolButtonStyle estilo = b->toolButtonStyle();
        if (b->text().isEmpty() || estilo == Qt::ToolButtonIconOnly
            || (estilo == Qt::ToolButtonFollowStyle && !b->icon().isNull()))
            return 0;
        // The caption is drawn within the frame, elided when it does not fit.
        const int moldura = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        int precisa = b->fontMetrics().horizontalAdvance(textoVisivel(b->text())) + 2 * moldura + 2;
        if (estilo == Qt::ToolButtonTextBesideIcon && !b->icon().isNull())
            precisa += b->iconSize().width() + 4;
        return precisa;
    }
    if (auto *g = qobject_cast<const QGroupBox *>(w)) {
        if (g->title().isEmpty())
            return 0;
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.lineWidth = 1;
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            o.subControls |= QStyle::SC_GroupBoxCheckBox;
        o.textAlignment = g->alignment();
        if (g->isFlat())
            o.features |= QStyleOptionFrame::Flat;
        const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        const QRect c = g->isCheckable()
                            ? g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxCheckBox, g)
                            : r;
        const int esquerda = qMin(r.left(), c.left());
        return qMax(r.right(), c.right()) + 1 + qMax(0, esquerda);
    }
    return 0;
}

void mostraTextosInteiros(QWidget *janela)
{
    ajusta(janela, true);
}

void alargaNoEspacoLivre(QWidget *janela)
{
    ajusta(janela, false);
}

void ligaAtalhosDosRotulos(QWidget *janela)
{
    for (QLabel *l : janela->findChildren<QLabel *>()) {
        if (l->window() != janela || l->buddy() || l->textFormat() == Qt::RichText || mnemonico(l->text()).isNull()
            || l->frameShape() != QFrame::NoFrame || !l->parentWidget())
            continue;
        const QRect g = l->geometry();
        QWidget *caixa = nullptr;
        for (QWidget *s : irmaos(l)) {
            const QRect r = s->geometry();
            if (s->isHidden() || !mesmaFaixa(r, g) || r.left() <= g.left() || s->focusPolicy() == Qt::NoFocus
                || qobject_cast<QLabel *>(s))
                continue;
            if (!caixa || r.left() < caixa->x())
                caixa = s;
        }
        if (caixa)
            l->setBuddy(caixa);
        else
            l->setText(textoVisivel(l->text()));
    }
}

void colunasComTitulo(QHeaderView *h)
{
    if (h->property("kelmoColunasComTitulo").toBool())
        return;
    h->setProperty("kelmoColunasComTitulo", true);
    new ColunasComTitulo(h);
}

void caixaDeCaminho(QLineEdit *box, const QString &dica)
{
    new CaixaDeCaminho(box, dica);
}

void faixaComTextoInteiro(QLabel *faixa)
{
    new FaixaTexto(faixa);
}

} // namespace kelmo
