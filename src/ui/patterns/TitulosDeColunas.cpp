#include "ui/patterns/TitulosDeColunas.h"
#include "core/Adiamento.h"
#include "ui/patterns/TextoInteiro.h"
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QStyle>

namespace kelmo {

namespace {

// Room kept between a title and the lines or title beside it.
constexpr int kFolga = 2;

int larguraDe(const QList<QWidget *> &ws)
{
    int l = 0;
    for (const QWidget *w : ws)
        l += w->width();
    return l;
}

} // namespace

TitulosDeColunas::TitulosDeColunas(QListWidget *lista, QList<TituloDeColuna> titulos, Rotulos rotulos)
    : QObject(lista), lista_(lista), titulos_(std::move(titulos)), rotulos_(rotulos)
{
    for (const TituloDeColuna &t : std::as_const(titulos_))
        tituloDeColuna(t.rotulo);
    lista->installEventFilter(this);
    posiciona();
}

int TitulosDeColunas::xDaColuna(int coluna, const QWidget *em) const
{
    // An item's text starts past the list's frame and the margin the style keeps
    // inside an item (as the item views draw it).
    const QFontMetricsF fm(lista_->font());
    const int margem = lista_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista_) + 1;
    const QPoint p(qRound(lista_->contentsRect().left() + margem
                          + fm.horizontalAdvance(QString(qMax(0, coluna - 1), u'0'))),
                   0);
    const QWidget *pai = lista_->parentWidget();
    if (!em)
        em = pai;
    if (em == pai)
        return lista_->mapToParent(p).x();
    const QWidget *janela = lista_->window();
    return em->mapFrom(janela, lista_->mapTo(janela, p)).x();
}

bool TitulosDeColunas::eventFilter(QObject *, QEvent *ev)
{
    switch (ev->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        posiciona();
        // Once more when the change is over: the fitting of a window moves the list
        // and then, in the same pass, the titles beside it.
        if (!pendente_) {
            pendente_ = true;
            adia(this, [this] {
                pendente_ = false;
                posiciona();
            });
        }
        break;
    default:
        break;
    }
    return false;
}

void TitulosDeColunas::posiciona()
{
    const qsizetype n = titulos_.size();
    if (n == 0 || posicionando_)
        return;
    posicionando_ = true;
    const QWidget *pai = titulos_.first().rotulo->parentWidget();
    const QRect lista(lista_->mapTo(lista_->window(), QPoint(0, 0)) - pai->mapTo(lista_->window(), QPoint(0, 0)),
                      lista_->size());
    const int esquerda = lista.left(), direita = lista.right() + 1;

    // Each title where its column wants it, as wide as its whole text.
    QList<int> x(n), largura(n), folga(n);
    for (qsizetype i = 0; i < n; ++i) {
        const TituloDeColuna &t = titulos_[i];
        const QFontMetrics fm(t.rotulo->font());
        largura[i] = rotulos_ == Rotulos::DoTexto
                         ? t.rotulo->sizeHint().width()
                         : fm.horizontalAdvance(t.rotulo->text()) + 2 * (t.rotulo->frameWidth() + kFolga);
        folga[i] = kFolga + larguraDe(t.divisa) + kFolga;
        const int a = xDaColuna(t.de, pai), b = xDaColuna(t.ate + 1, pai);
        if (t.lado & Qt::AlignLeft)
            x[i] = a;
        else if (t.lado & Qt::AlignRight)
            x[i] = b - largura[i];
        else
            x[i] = (a + b - largura[i]) / 2;
    }
    // No title runs into the one before it or past the list's sides.
    for (qsizetype i = 0, minimo = esquerda; i < n; ++i) {
        x[i] = qMax(x[i], int(minimo));
        minimo = x[i] + largura[i] + folga[i];
    }
    for (qsizetype i = n - 1, maximo = direita; i >= 0; --i) {
        x[i] = qMin(x[i], int(maximo) - largura[i]);
        if (i > 0)
            maximo = x[i] - folga[i - 1];
    }
    // The parting lines in the middle of the room between two columns, clear of both titles.
    QList<int> divisa(n);
    for (qsizetype i = 0; i < n; ++i) {
        const TituloDeColuna &t = titulos_[i];
        const int linhas = larguraDe(t.divisa);
        const int minimo = x[i] + largura[i] + kFolga;
        int meio, maximo;
        if (i + 1 < n) {
            meio = (xDaColuna(t.ate + 1, pai) + xDaColuna(titulos_[i + 1].de, pai) - linhas) / 2;
            maximo = x[i + 1] - kFolga - linhas;
        } else {
            meio = xDaColuna(t.ate + 1, pai);
            maximo = direita - linhas;
        }
        divisa[i] = qMax(minimo, qMin(meio, maximo));
        int em = divisa[i];
        for (QWidget *w : t.divisa) {
            w->setGeometry(em, w->y(), w->width(), w->height());
            em += w->width();
        }
    }
    for (qsizetype i = 0; i < n; ++i) {
        const TituloDeColuna &t = titulos_[i];
        QRect g(x[i], t.rotulo->y(), largura[i], t.rotulo->height());
        if (rotulos_ == Rotulos::Preenchem) {
            const int de = i == 0 ? esquerda : divisa[i - 1] + larguraDe(titulos_[i - 1].divisa);
            const int ate = i + 1 == n ? direita : divisa[i];
            g.setLeft(de);
            g.setRight(ate - 1);
        }
        t.rotulo->setGeometry(g);
        if (t.par)
            t.par->setGeometry(g.x(), t.par->y(), g.width(), t.par->height());
    }
    posicionando_ = false;
}

} // namespace kelmo
