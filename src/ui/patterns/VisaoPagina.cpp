/*
 * Shows one page of a document as a white sheet on grey inside a scroll area. One scale, in pixels
 * per twip, sizes the sheet, the scroll ranges and the painting, so a change of document, zoom or
 * view size has to pass through ajustaBarras. Page turns meet in vaiPara, which announces the new
 * page by paginaMudou.
 */
#include "ui/patterns/VisaoPagina.h"
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace kelmo {

static constexpr int kBorda = 12; // grey around the sheet, pixels

VisaoPagina::VisaoPagina(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("VisaoPagina"));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
}

void VisaoPagina::setDocumento(std::shared_ptr<report::Document> doc)
{
    doc_ = std::move(doc);
    pagina_ = 0;
    ajustaBarras();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit paginaMudou(pagina_, paginas());
}

void VisaoPagina::PageZoom(int percent)
{
    // At 100 % the scale is 1/15, so a sheet 12240 twips wide takes 816 pixels.
    escala_ = percent / 100.0 / 15.0;
    ajustaBarras();
    viewport()->update();
}

QSize VisaoPagina::tamanhoPagina() const
{
    if (!doc_)
        return QSize();
    return QSize(int(std::lround(doc_->pageSize.width() * escala_)), int(std::lround(doc_->pageSize.height() * escala_)));
}

void VisaoPagina::ajustaBarras()
{
    const QSize s = tamanhoPagina() + QSize(2 * kBorda, 2 * kBorda);
    const QSize v = viewport()->size();
    // A sheet of 816 by 1056 with its borders is 840 by 1080; in a view of 800 by 600 the ranges
    // end at 40 and 480.
    verticalScrollBar()->setRange(0, std::max(0, s.height() - v.height()));
    verticalScrollBar()->setPageStep(v.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, s.width() - v.width()));
    horizontalScrollBar()->setPageStep(v.width());
    horizontalScrollBar()->setSingleStep(20);
}

void VisaoPagina::resizeEvent(QResizeEvent *ev)
{
    QAbstractScrollArea::resizeEvent(ev);
    ajustaBarras();
}

// Requests out of range are ignored, so going back from page 0 or asking for the last page of an
// empty document (-1) does nothing. The sideways position is kept.
void VisaoPagina::vaiPara(int p)
{
    if (!doc_ || p < 0 || p >= paginas() || p == pagina_)
        return;
    pagina_ = p;
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit paginaMudou(pagina_, paginas());
}

void VisaoPagina::rola(Rolagem r)
{
    QScrollBar *v = verticalScrollBar(), *h = horizontalScrollBar();
    switch (r) {
    case Rolagem::LinhaAcima: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Rolagem::LinhaAbaixo: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Rolagem::PaginaAcima: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Rolagem::PaginaAbaixo: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Rolagem::Topo: v->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Rolagem::Fim: v->triggerAction(QAbstractSlider::SliderToMaximum); break;
    case Rolagem::LinhaEsquerda: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Rolagem::LinhaDireita: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    }
    viewport()->update();
}

void VisaoPagina::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (!doc_ || paginas() == 0)
        return;
    // A view 1000 wide puts a sheet of 816 at 92; one 800 wide gives a negative margin, so the
    // border of 12 holds.
    const QSize s = tamanhoPagina();
    // A sheet narrower than the view stands in its middle.
    const int x0 = std::max(kBorda, (viewport()->width() - s.width()) / 2) - horizontalScrollBar()->value();
    const int y0 = kBorda - verticalScrollBar()->value();
    p.fillRect(QRect(x0 + 4, y0 + 4, s.width(), s.height()), QColor(64, 64, 64));
    p.fillRect(QRect(x0, y0, s.width(), s.height()), Qt::white);
    // Moved before scaled, so that x0 and y0 count in pixels while the document paints in twips.
    p.translate(x0, y0);
    p.scale(escala_, escala_);
    doc_->paint(p, pagina_);
}

} // namespace kelmo
