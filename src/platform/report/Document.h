#pragma once
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <variant>

class QFont;
class QPainter;
class QPrinter;

namespace kelmo::report {

// A font as the designs and the page printer name it ("Courier New", 9 pt, bold).
// Sizes and metrics are in twips (1440 per inch, 20 per point), so a layout comes
// out the same on the screen, on paper and in a PDF.
struct DocFont {
    QString family = QStringLiteral("Courier New");
    double size = 9;
    bool bold = false;
    bool italic = false;

    // The installed font: Courier New -> Liberation Mono, Times New Roman ->
    // Liberation Serif, Arial/Tahoma/Verdana -> Liberation Sans; pixel size in twips.
    QFont qfont() const;
    double lineHeight() const;              // TextHeight of one line, twips
    double ascent() const;
    double textWidth(const QString &text) const;
    double charWidth() const;               // average character width, twips
    bool operator==(const DocFont &) const = default;
};

// Maps the font family names of the old system to the metric-compatible ones installed.
QString installedFamily(const QString &family);

struct TextItem {
    QPointF pos;   // top-left corner of the line box, twips from the paper's corner
    DocFont font;
    QString text;
};
struct LineItem {
    QPointF from, to;
    double width = 15;
};
struct BoxItem {
    QRectF rect;
    double width = 15;
};
struct ImageItem {
    QRectF rect;
    QImage image;
};
using DocItem = std::variant<TextItem, LineItem, BoxItem, ImageItem>;

struct DocPage {
    QList<DocItem> items;
};

// A laid-out document: pages of text, lines, boxes and pictures at positions in
// twips. It is painted in the preview, printed or written to PDF, and its text
// can be read back line by line.
class Document {
public:
    QSizeF pageSize{11906, 16838}; // A4 portrait, twips
    bool landscape = false;
    QList<DocPage> pages;

    int pageCount() const { return int(pages.size()); }
    DocPage &newPage() { pages.append(DocPage()); return pages.last(); }

    // Paints one page with the painter's coordinates in twips (paper's corner at 0,0).
    void paint(QPainter &p, int page) const;

    // The texts of a page, one string per printed line (items on the same line in
    // order of position, joined by a blank), top to bottom.
    QStringList textLines(int page) const;
    QStringList allTextLines() const;

    // Sends every page to the printer as one job (its paper and orientation are set
    // to the document's for the job). A printer that makes no copies itself (a PDF
    // file) gets the pages of each copy in turn, or each page as many times as the
    // copies when they are not collated. False with a reason when it cannot. The
    // program's jobs come here through imprimeTrabalho, each on a printer of its own.
    bool print(QPrinter &printer, QString *error = nullptr) const;
    // The pages a job of `pages` pages and `copies` copies puts out, in order:
    // 0, 1, 2, 0, 1, 2 collated; 0, 0, 1, 1, 2, 2 not.
    static QList<int> pageSequence(int pages, int copies, bool collate);
    // Writes the pages to a PDF file, whole or not at all (gravaArquivo).
    bool writePdf(const QString &path, QString *error = nullptr) const;
};

} // namespace kelmo::report
