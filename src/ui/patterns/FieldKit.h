#pragma once
#include <QString>
#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace kelmo {

class CaixaLinhas;

// Small behaviours attached to entry boxes, shared by every form. Handlers attached
// here see a box's events before the form's key preview does, so a box can take
// Enter (or F2) for itself whatever the form does with it otherwise.
// The box layer, one file per concern: EscritaPrograma.cpp (writes from the
// program), Digitacao.cpp (typing limit, composition, paste), VigiaDigitacao.cpp
// (the application's one watch over typed, committed, pasted and dropped text),
// GanchosCaixa.cpp (key hooks and key rules), Maiusculas.cpp (letter case, texts).

// ---- writing boxes from the program

// Writes a box as the program (not the user): the change handlers still run, but
// they see the caret at the start, as after any text the program puts into a box.
void escreve(QLineEdit *box, const QString &texto);
void escreve(CaixaLinhas *box, const QString &texto);
// A key box whose text a seek found: it takes the key as stored when the two
// differ by letter case alone ("ab12" typed shows "AB12"); otherwise it is left.
void mostraGuardado(QLineEdit *box, const QString &guardado);
// Whether the change being handled was written by the program.
bool escritaDoPrograma(const QLineEdit *box);
bool escritaDoPrograma(const CaixaLinhas *box);
// Whether a click into the amount box that has the focus selects its text whole
// instead of placing the caret: the box holds the zero the program writes for no
// amount ("0,00", as Enter leaves an empty amount) and no key has changed it since,
// or it is a read-only box showing an amount the program wrote. Any other amount,
// typed, formatted or shown for an alteration, takes the caret where it is clicked.
bool cliqueSelecionaValor(const QLineEdit *box);
// Whether the caret stands at the end of the text after a user's change.
bool caretNoFim(const QLineEdit *box);
bool caretNoFim(const CaixaLinhas *box);

// ---- length limits

// The most characters typing, pasting or an input method brings the box to
// (`maximo` 0 or less: no limit). A key or a paste that would pass it is refused, as
// a full box takes no more; the text the program writes into the box (escreve,
// setText) is kept whole, however long, and the widget's own maximum length stays
// unlimited. A box of several lines keeps it alike (CaixaLinhas::setMaxLength).
void limitaDigitacao(QLineEdit *box, int maximo);
void limitaDigitacao(CaixaLinhas *box, int maximo);
// The box's typing limit: the one given above, or else the widget's own (32767,
// or the length of an input mask).
int limiteDigitacao(const QLineEdit *box);
// Puts `texto` into the box in place of the selection, as a key handler that types
// another character does: composed (NFC) with the characters before it, within the
// box's limit, cut at a whole character; nothing happens (the selection stays) when
// the box has no room left.
void insereDigitado(QLineEdit *box, const QString &texto);
void insereDigitado(CaixaLinhas *box, const QString &texto);

// ---- texts

// "rio grande do sul" -> "Rio Grande Do Sul": each word (words are separated by
// blanks) with its first letter upper case and the others lower case.
QString nomeProprio(const QString &texto);
// The text left-aligned in exactly `largura` characters: cut or filled with blanks.
QString ajustaLargura(const QString &texto, int largura);
// `tamanho` characters of `linha` from character `inicio` (the first is 1).
QString corta(const QString &linha, int inicio, int tamanho);

// ---- event hooks

// A key pressed in the widget; return true to consume it. Esc never comes here: it
// is the window's key, and reaches the form from every box.
void aoTeclar(QWidget *w, std::function<bool(QKeyEvent *)> fn);
// Enter pressed in the widget (with Ctrl held only when `comCtrl`); consumed.
void aoEnter(QWidget *w, std::function<void()> fn, bool comCtrl = false);
// Mouse click into the widget (left button released over it).
void aoClicar(QWidget *w, std::function<void()> fn);
// The widget took the focus (not merely its window coming back to the front). The
// call is deferred past the focus change.
void aoEntrar(QWidget *w, std::function<void()> fn);
// The widget lost the focus to another control of its window. The call is
// deferred past the focus change and made only while the window is shown.
void aoSair(QWidget *w, std::function<void()> fn);
// Whether the event is a box losing the focus to another control of its window
// (not to another window or a popup coming up).
bool saiuDentro(const QEvent *ev);
// Whether the command `comando` may run: it is enabled, and still is once the leave
// checks its click overtook have run (the box left for the click may have brought
// another record to the screen and turned the command off).
bool comandoSegueHabilitado(QWidget *comando);
// Every change of the box's text, typed or written by the program.
void aoMudar(QLineEdit *box, std::function<void(const QString &)> fn);
void aoMudar(CaixaLinhas *box, std::function<void(const QString &)> fn);

// ---- field behaviours

// Every typed (or pasted) character is entered in upper case.
void maiusculasAoDigitar(QLineEdit *box);
// A blank typed (or pasted) while the box is empty, or over a selection of all it
// holds, is dropped.
void semBrancoInicial(QLineEdit *box);
void semBrancoInicial(CaixaLinhas *box);
// A change made with the caret at the end rewrites the whole text in proper case
// and leaves the caret at the end; changes inside the text are left as typed.
void nomeProprioAoDigitar(QLineEdit *box);
void nomeProprioAoDigitar(CaixaLinhas *box);
// The same rewrite done once, from a change handler; tells whether the text
// changed (the handler then returns, since the rewrite ran it again).
bool aplicaNomeProprio(QLineEdit *box);
bool aplicaNomeProprio(CaixaLinhas *box);
// ---- pasted text

// Puts `texto` into the box as a paste does, in place of the selection, each
// character (composed, NFC) passing the box's own key rules as if it were typed:
// the selection goes when the first character enters and stays when none does;
// what typing cannot enter is dropped (tabs, line breaks, NUL and the other control
// characters), and so is what the box's key handlers (aoTeclar) take for themselves, such as a blank
// typed into an empty box or a letter in a box of digits; a handler that writes
// another character (upper case) does so here too. The text is cut at the box's
// maximum length at a whole character, never inside a surrogate pair. In a box of
// several lines where Enter starts a new line, each line break pasted starts one.
// The change handlers run once, as for any paste.
// A form's rules for what a box takes belong on the box (aoTeclar), never in the
// form's own key handling, so that pasting applies them as well.
// Every entry box of the program takes what is pasted or dropped into it this way
// (Ctrl+V, Shift+Insert, the context menu's Paste, the middle button, a drop from
// elsewhere), and so what an input method commits: a watch installed on the
// application when it starts sends it here. A phone box takes a pasted number whole
// or refuses it whole (MaskedEdit::colaTelefone).
void cola(QLineEdit *box, const QString &texto);
void cola(CaixaLinhas *box, const QString &texto);

// A text that reads as a number is erased at once.
void apagaSeNumero(QLineEdit *box);
// The box lends its focus to `antes` while `antes` is empty (or, with `falta`,
// while `falta` says the box may not be entered yet). Such a box is not entered:
// the entering rules attached after this one and its leave checks do not run for
// that visit, so nothing deferred takes the focus away from `antes` again.
void exigePreenchido(QWidget *box, QLineEdit *antes);
void exigePreenchido(QWidget *box, QWidget *antes, std::function<bool()> falta);

} // namespace kelmo
