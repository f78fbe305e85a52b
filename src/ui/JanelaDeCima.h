#pragma once
#include <QDialog>

class QObject;
class QWidget;

namespace kelmo {

// A window the program closes by itself, not the clerk: a wait's window, closed once
// the answer came or the wait is over (JanelaResposta, JanelaGravacao, JanelaEspera),
// or any other closed by a timer or by the program. Such a window is never the parent
// of a new one: its end (its deletion with its children) would take the new one along,
// a message box under way with it. Qt's own popups and tips count as such too.
void marcaFechadaPeloPrograma(QWidget *janela);
bool fechadaPeloPrograma(const QWidget *janela);

// The base of the program's own dialogs that close by themselves: made, it is marked.
class JanelaDoPrograma : public QDialog {
    Q_OBJECT
public:
    JanelaDoPrograma(QWidget *parent, Qt::WindowFlags flags);
};

// The window a new message, question, dialog or form stands over: the topmost modal
// window; with none, the window of `form` (when given), else the active window. Where
// that one (or a window it stands on) closes by itself, or is hidden, the window below
// it, down the chain; none when there is none.
QWidget *janelaParaNova(const QObject *form = nullptr);

} // namespace kelmo
