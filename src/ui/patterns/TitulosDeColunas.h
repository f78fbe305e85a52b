#pragma once
#include <QList>
#include <QObject>

class QLabel;
class QListWidget;
class QWidget;

namespace kelmo {

// A title over a column of the lines of a list in a fixed-pitch font: the column
// is made of the characters `de` to `ate` of each line (the first is 1).
struct TituloDeColuna {
    QLabel *rotulo;
    int de, ate;
    // Where the title stands over its column, as the column's text stands in it:
    // from its first character (AlignLeft: text padded on the right), up to its
    // last one (AlignRight: numbers) or over its middle.
    Qt::Alignment lado = Qt::AlignHCenter;
    // Lines that part this title from the next one (the last: that close the band),
    // set side by side in the room between the two; their tops and heights are kept.
    QList<QWidget *> divisa = {};
    // A control elsewhere (a strip under the list) that takes the title's left and width.
    QWidget *par = nullptr;
};

// Titles over the columns of a list of fixed-pitch lines (a listing on screen):
// each one stands over its own characters of the lines, wherever the list lies and
// whatever the width of its font's characters, so it moves with its column when the
// window's fitting moves or widens the list. Each title shows its whole text and no
// title runs into another or past the list's sides: a title wider than the room its
// column leaves takes the room beside it. The fitting of captions leaves the titles
// alone; their tops and heights are the form's.
class TitulosDeColunas : public QObject {
public:
    // How wide a title's label is: as its text (DoTexto), or filling the band from
    // the list's left side to its right one, each up to the middle of the room
    // between its column and the next (Preenchem: coloured heads).
    enum class Rotulos { DoTexto, Preenchem };
    TitulosDeColunas(QListWidget *lista, QList<TituloDeColuna> titulos, Rotulos rotulos = Rotulos::DoTexto);

    // Places the titles over their columns as the list lies now; run again by
    // itself when the list moves, changes its size or its font.
    void posiciona();
    // The x where the character column `coluna` (the first is 1) of the lines begins,
    // in the coordinates of `em` (the list's container when null).
    int xDaColuna(int coluna, const QWidget *em = nullptr) const;
    const QList<TituloDeColuna> &titulos() const { return titulos_; }

protected:
    bool eventFilter(QObject *o, QEvent *ev) override;

private:
    QListWidget *lista_;
    QList<TituloDeColuna> titulos_;
    Rotulos rotulos_;
    bool posicionando_ = false;
    bool pendente_ = false;
};

} // namespace kelmo
