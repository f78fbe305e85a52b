#pragma once
#include <QString>

class QHeaderView;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelmo {

// The width a control needs to draw its whole caption in its own font: a label's
// text (on its one line), a button's, check box's or radio button's caption, a group
// box's title. 0 for a control that shows no caption (a picture, an empty text, a
// label that wraps its lines).
int larguraDoTexto(const QWidget *w);

// A label whose text runs past its edge on purpose (a marquee) is left as it is
// by the fitting below.
void textoQueRola(QWidget *w);
bool textoRola(const QWidget *w);

// The text a caption shows: its access-key marks taken out ("&&" shows one "&").
QString textoVisivel(const QString &legenda);

// The character after a caption's access-key mark ("&&" is no mark), or a null
// character when it has none.
QChar mnemonico(const QString &legenda);

// Every caption of the window shows its whole text. A control narrower than its text
// grows into the free room beside it (to the right; to the left for a text aligned
// to the right). Where a control stands in the way, the room missing is made as a
// strip across the whole window at that control's left edge: what lies from there
// on moves to the right, what spans it grows, the window grows with it, so that
// columns of boxes stay in line. Hidden controls are fitted and moved as well, for
// when they show. A wrapping label whose lines do not hold its text draws it in a
// narrower face of its font (escreveValor); the status strip has its own rule. The
// columns of the window's lists are never narrower than their titles.
void mostraTextosInteiros(QWidget *janela);

// The same for a text written on a window already shown: a caption grows only into
// the free room beside it, moving nothing else, and a label draws what the room
// still lacks in a narrower face of its font.
void alargaNoEspacoLivre(QWidget *janela);

// A label's access key ("&") goes to the box beside it to the right (in its row,
// the nearest control that takes the focus); a label with no such box shows its
// text without the "&", as it reads. Labels with a box of their own are left as
// they are.
void ligaAtalhosDosRotulos(QWidget *janela);

// A column of a list is as wide as its title needs, at least (and follows a new
// width the program gives it).
void colunasComTitulo(QHeaderView *h);

// A box that shows a path (a folder, a file) shows its start when it is too narrow
// for it, and the whole path as its tooltip then (`dica` otherwise). It follows
// every text the program writes into it.
void caixaDeCaminho(QLineEdit *box, const QString &dica);

// The status strip shows its whole text: the text wraps onto more lines when it is
// wider than the strip, and the strip grows upwards over what lies above it for as
// long as it needs the lines, back to its own height after.
void faixaComTextoInteiro(QLabel *faixa);

} // namespace kelmo
