#pragma once
#include "platform/report/Document.h"
#include <QAbstractScrollArea>
#include <memory>

namespace kelmo {

// The page view of the report preview: one page of a document at a zoom (100 % =
// 15 twips a pixel), scrolled by line, page, top and bottom, turned page by page.
class VisaoPagina : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VisaoPagina(QWidget *parent = nullptr);

    void setDocumento(std::shared_ptr<report::Document> doc);
    const report::Document *documento() const { return doc_.get(); }

    int pagina() const { return pagina_; } // 0-based
    int paginas() const { return doc_ ? doc_->pageCount() : 0; }
    void PageFirst() { vaiPara(0); }
    void PagePrevious() { vaiPara(pagina_ - 1); }
    void PageNext() { vaiPara(pagina_ + 1); }
    void PageLast() { vaiPara(paginas() - 1); }
    void PageZoom(int percent);

    enum class Rolagem { LinhaAcima, LinhaAbaixo, PaginaAcima, PaginaAbaixo, Topo, Fim, LinhaEsquerda, LinhaDireita };
    void rola(Rolagem r);

signals:
    void paginaMudou(int pagina, int paginas);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void vaiPara(int p);
    void ajustaBarras();
    QSize tamanhoPagina() const;

    std::shared_ptr<report::Document> doc_;
    int pagina_ = 0;
    double escala_ = 1.0 / 15; // pixels a twip
};

} // namespace kelmo
