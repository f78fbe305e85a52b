#pragma once
#include <QRect>
#include <QString>

class QHeaderView;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelmo {

// The smallest screen the windows are laid out for (a reception's 1024 x 768): a
// window made wider for its texts never grows past it.
constexpr int kLarguraTela = 1024;
constexpr int kAlturaTela = 768;

// The width a control needs to draw its whole caption in its own font: a label's
// text (on its one line), a button's, check box's or radio button's caption, a group
// box's title. 0 for a control that shows no caption (a picture, an empty text, a
// label that wraps its lines).
int larguraDoTexto(const QWidget *w);

// The width a window needs to show its title whole in the title bar, at the program's
// font: window managers draw the title in bold between the window's menu on one side
// and its minimise, maximise and close buttons on the other (whichever buttons the
// window asks for), with room kept around it. 0 for a window with no title.
int larguraDoTitulo(const QWidget *janela);

// A label whose text runs past its edge on purpose (a marquee) is left as it is
// by the fitting below.
void textoQueRola(QWidget *w);
bool textoRola(const QWidget *w);

// A title that its window places itself over a column of a list (see
// ui/patterns/TitulosDeColunas.h): the fitting below leaves it where it is.
void tituloDeColuna(QWidget *w);
bool ehTituloDeColuna(const QWidget *w);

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
// when they show. A window narrower than its title needs (larguraDoTitulo) grows by
// what is missing, half on each side, its controls kept in the middle. A wrapping label whose lines do not hold its text draws it in a
// narrower face of its font (escreveValor); the status strip has its own rule. The
// columns of the window's lists are never narrower than their titles.
void mostraTextosInteiros(QWidget *janela);

// Where a place given in `pai` before the fitting lies after it: the strips the
// fitting opened in `pai` move what stood right of them and widen what spanned
// them, as they did to the controls there. A place given later (a panel shown in
// another state of the window) so keeps in line with what was fitted.
QRect lugarAjustado(const QWidget *pai, const QRect &lugar);
// The width a window given `largura` before the fitting has after it.
int larguraAjustada(const QWidget *janela, int largura);

// Makes room in `pai` as the fitting does: a strip `largura` wide at `x` (in `pai`),
// from which what lies to the right moves right and what spans it grows, across
// its containers up to the window, which grows by as much.
void abreFaixaNaJanela(QWidget *pai, int x, int largura);

// The same for a text written on a window already shown: a caption grows only into
// the free room beside it, moving nothing else, and a label draws what the room
// still lacks in a narrower face of its font.
void alargaNoEspacoLivre(QWidget *janela);

// A label's access key ("&") goes to the box beside it to the right (in its row,
// the nearest control that takes the focus); a label with no such box shows its
// text without the "&", as it reads. Labels with a box of their own are left as
// they are.
void ligaAtalhosDosRotulos(QWidget *janela);

// A column of a list is as wide as its title needs, at least: it follows a new
// width the program gives it, a title the model changes and a model set later.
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
