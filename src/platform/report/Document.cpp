/*
 * Lays twip-based pages onto a painter, a printer or a PDF, and reads their texts back in reading
 * order. The font methods share one conversion, qfont, in which a pixel stands for a twip, so
 * measuring and painting agree. Both print and writePdf go through paint, and they differ in how
 * they bring the device to twips: print scales the painter, while writePdf picks a resolution that
 * needs no scaling. Pages are numbered from 0 throughout.
 */
#include "platform/report/Document.h"
#include "platform/GravacaoArquivo.h"
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

namespace kelmo::report {

// Matching ignores case and outer blanks. A family outside the lists comes back exactly as given,
// leaving the choice of a substitute to Qt.
QString installedFamily(const QString &family)
{
    const QString f = family.trimmed().toLower();
    if (f == u"courier new" || f == u"courier" || f == u"liberation mono")
        return QStringLiteral("Liberation Mono");
    if (f == u"times new roman" || f == u"times" || f == u"bookman old style" || f == u"liberation serif")
        return QStringLiteral("Liberation Serif");
    if (f == u"arial" || f == u"tahoma" || f == u"verdana" || f == u"ms sans serif" || f == u"liberation sans")
        return QStringLiteral("Liberation Sans");
    return family;
}

QFont DocFont::qfont() const
{
    QFont f(installedFamily(family));
    // 20 twips to the point: 9 pt becomes 180 pixels. The floor of 1 is there because Qt refuses a
    // pixel size of zero or less.
    f.setPixelSize(std::max(1, int(std::lround(size * 20))));
    f.setBold(bold);
    f.setItalic(italic);
    // Hinting and kerning would make widths depend on the device or on neighbouring letters, and a
    // text measured here would then not fit where it is painted.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double DocFont::lineHeight() const { return QFontMetricsF(qfont()).lineSpacing(); }
double DocFont::ascent() const { return QFontMetricsF(qfont()).ascent(); }
double DocFont::textWidth(const QString &text) const { return QFontMetricsF(qfont()).horizontalAdvance(text); }
// The average width the printer reports for a font: the lower-case letters and the
// space weighted by their frequency in text. The metric twins we print with keep the
// glyph widths of the fonts they stand for, but their stored average counts every
// glyph (Liberation Serif says 1163 units where Times New Roman says 821), which would
// push text placed by column well to the right. A fixed-pitch font gives its one width.
double DocFont::charWidth() const
{
    const QFontMetricsF fm(qfont());
    // Weights for a to z and then the blank. They add up to 1000, the divisor below, so changing
    // one means keeping that sum or changing the divisor.
    static const int pesos[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                  56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    double soma = 0;
    for (int i = 0; i < 26; ++i)
        soma += fm.horizontalAdvance(QChar(u'a' + i)) * pesos[i];
    soma += fm.horizontalAdvance(QChar(u' ')) * pesos[26];
    return soma / 1000.0;
}

void Document::paint(QPainter &p, int page) const
{
    // A page number out of range paints nothing and leaves the painter as it was.
    if (page < 0 || page >= pages.size())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DocItem &item : pages[page].items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            p.setFont(t->font.qfont());
            p.setPen(Qt::black);
            // An item's position is the top of its line, but drawText wants the baseline: top 1000
            // with an ascent of 150 draws at 1150.
            p.drawText(QPointF(t->pos.x(), t->pos.y() + t->font.ascent()), t->text);
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            p.setPen(QPen(Qt::black, l->width));
            p.drawLine(l->from, l->to);
        } else if (const auto *b = std::get_if<BoxItem>(&item)) {
            p.setPen(QPen(Qt::black, b->width));
            // Without this a brush left on the painter by the caller would fill the box and hide
            // what was painted under it.
            p.setBrush(Qt::NoBrush);
            p.drawRect(b->rect);
        } else if (const auto *im = std::get_if<ImageItem>(&item)) {
            p.drawImage(im->rect, im->image);
        }
    }
    p.restore();
}

QStringList Document::textLines(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size())
        return out;
    // Items of one printed line share their top edge.
    QMap<qint64, QMap<qint64, QStringList>> rows;
    // The maps sort by rounded top, then by rounded left edge, so the order of the items in the
    // page does not matter. Tops of 99.6 and 100.4 both become row 100. Texts at the very same
    // spot keep the order they were added in.
    for (const DocItem &item : pages[page].items)
        if (const auto *t = std::get_if<TextItem>(&item))
            if (!t->text.isEmpty())
                rows[std::llround(t->pos.y())][std::llround(t->pos.x())].append(t->text);
    for (const auto &row : std::as_const(rows)) {
        QStringList parts;
        for (const QStringList &l : row)
            parts += l;
        out.append(parts.join(u' '));
    }
    return out;
}

QStringList Document::allTextLines() const
{
    QStringList out;
    for (int i = 0; i < pageCount(); ++i)
        out += textLines(i);
    return out;
}

QList<int> Document::pageSequence(int pages, int copies, bool collate)
{
    QList<int> out;
    // At least one copy is put out. With no pages the loop does not run, so the remainder by zero
    // is not reached.
    copies = qMax(1, copies);
    pages = qMax(0, pages);
    out.reserve(pages * copies);
    // With 3 pages and 2 copies, step 4 gives page 4 % 3 = 1 when collated and page 4 / 2 = 2 when
    // not.
    for (int i = 0; i < pages * copies; ++i)
        out << (collate ? i % pages : i / copies);
    return out;
}

bool Document::print(QPrinter &printer, QString *error) const
{
    if (pages.isEmpty())
        return true;
    // The orientation is set before the painter begins, so that the first page already has it, and
    // put back at the end whether or not the job succeeded.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    const QPageLayout::Orientation wanted = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (before != wanted)
        printer.setPageOrientation(wanted);
    QPainter p;
    bool ok = p.begin(&printer);
    if (!ok) {
        if (error)
            *error = QStringLiteral("A impressora não pôde iniciar o trabalho de impressão.");
    } else {
        // Device pixels per twip: at 600 dpi, 1440 twips become 600 pixels.
        const double k = printer.resolution() / 1440.0;
        // The painter starts at the corner of the printable area, while items are placed from the
        // corner of the paper. With margins of 100 pixels the shift is -100 both ways.
        const QPointF origin = printer.paperRect(QPrinter::DevicePixel).topLeft()
            - printer.pageRect(QPrinter::DevicePixel).topLeft();
        // A printer that makes the copies itself gets each page once.
        const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
        const QList<int> order = pageSequence(int(pages.size()), copies, printer.collateCopies());
        for (int n = 0; n < order.size() && ok; ++n) {
            const int i = order[n];
            // Beginning the painter opens the first page, so a new one is asked for from the
            // second on.
            if (n > 0 && !printer.newPage()) {
                ok = false;
                if (error)
                    *error = QStringLiteral("A impressora recusou uma nova página.");
                break;
            }
            // Saved and restored around each page; otherwise the shift and scale would pile up
            // from page to page.
            p.save();
            p.translate(origin);
            p.scale(k, k);
            paint(p, i);
            p.restore();
        }
        // The painter is ended even after a refused page, but its failure is reported only if
        // nothing failed before, so the first reason is kept.
        if (!p.end() && ok) {
            ok = false;
            if (error)
                *error = QStringLiteral("A impressora não pôde concluir o trabalho de impressão.");
        }
    }
    if (before != wanted)
        printer.setPageOrientation(before);
    return ok;
}

bool Document::writePdf(const QString &path, QString *error) const
{
    // Made in memory, then written whole or not at all.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter and the writer before the buffer is read below. At
        // 1440 dpi a device unit is a twip, so paint needs no scaling.
        QPdfWriter w(&pdf);
        w.setResolution(1440);
        // Twips divided by 20 are points: 11906 by 16838 gives 595.3 by 841.9. Zero margins put
        // the painter's origin at the paper's corner, where paint expects it.
        w.setPageLayout(QPageLayout(
            QPageSize(QSizeF(pageSize.width() / 20.0, pageSize.height() / 20.0), QPageSize::Point),
            QPageLayout::Portrait, QMarginsF()));
        QPainter p;
        if (!p.begin(&w)) {
            if (error)
                *error = QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(path);
            // Nothing has been written to the path at this point.
            return false;
        }
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                w.newPage();
            paint(p, i);
        }
        p.end();
    }
    return gravaArquivo(path, pdf.data(), error);
}

} // namespace kelmo::report
