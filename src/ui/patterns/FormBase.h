#pragma once
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>

class QLabel;
class QKeyEvent;
class QAbstractButton;

namespace kelmo {

struct AppContext;

// A control's own handler that runs before the form's key preview, so a box can
// take Enter or F2 for itself whatever the form does with it otherwise. Attached
// with setFiltroProprio(); it sees every event of its control.
class FiltroProprio : public QObject {
public:
    using QObject::QObject;
    virtual bool antesDoFormulario(QObject *obj, QEvent *ev) = 0;
};
void setFiltroProprio(QWidget *w, FiltroProprio *f);
FiltroProprio *filtroProprio(const QWidget *w);

// Base of every form of the system.
// - Key preview: the form sees each key before the focused control does (and before
//   any filter of that control). The dispatcher's keys (F1-F5, F12) without Shift,
//   Ctrl or Alt go to ExecutaAtalho as their decimal key code and are taken there,
//   once: neither the control nor its parents see them (a box that takes F2 for itself
//   does so first, with its own handler). Esc closes the form whatever the modifiers.
// - Enter moves on to the next control (as Tab would), clicks a focused command
//   button and never reaches a default button; Ctrl+Enter is left to the control.
// - Focus colours (CorFoco), status-strip hints (DicaMensagem), pending questions
//   (PerguntaPendente), centring and the default pointer on the first show.
// - A save of the form whose commit was not known is settled, and the user told of
//   its record, when the form leaves that record: Limpa (CmdLimpar), another stored
//   record shown (CmdAlterar or CmdExcluir coming on) and closing.
// Focus events caused only by another window coming up (a message box, a modal
// form, a popup) are not taken as leaving or entering a box.
// Change handlers belong on textChanged (it also fires when the program writes a
// box); leave checks go through aoSair() (ui/patterns/FieldKit.h), which defers them.
// A form's eventFilter() override sees every event of every control of its window
// before the form's own key handling, without installing itself anywhere.
// Geometry is given in twips (15 twips = 1 pixel). On the first show every caption
// is made to read whole and as the user should read it (ui/patterns/TextoInteiro.h):
// where a size given cannot hold its text at the program's font, the text wins.
class FormBase : public QDialog {
    Q_OBJECT
public:
    enum class KeyTiming { OnPress, OnRelease };

    FormBase(AppContext &ctx, QWidget *parent, const QString &name, const QString &caption = QString());
    ~FormBase() override;
    AppContext &ctx() const { return ctx_; }

    static int tw(int twips) { return (twips + (twips < 0 ? -7 : 7)) / 15; }

    // The status strip `Mensagem` (white bold on navy); created on first use.
    QLabel *mensagem();
    void setMensagemGeometry(int left, int top, int width, int height);
    // A dialog with no strip of its own writes its hints and messages into the strip
    // of the window that opened it (`chamador`'s window); with no such strip they are
    // not shown (never a strip of its own, which would have no place). Once the dialog
    // closes, the strip shows again what that window itself says: the sentence of its
    // control under the pointer, else of its focused control, else its own.
    // (The same happens when a control whose sentence the strip shows is hidden.)
    void usaMensagemDe(QWidget *chamador);
    // The sentence written into `Mensagem` when the mouse moves over `w` (the form
    // itself when `w` is null or the form). It stays until another sentence replaces it.
    void setDica(QWidget *w, const QString &sentence);

    // Pending question: MsgBotoes 36, a beep, the box titled MsgTitulo, the answer in
    // MsgResposta. True only on Yes; any other answer counts as No.
    bool perguntaPendente(const QString &texto);
    // The same with the question already in MsgTexto.
    bool perguntaPendente();

    // What exec() gives for a form that could not read what it shows (naoAbre()).
    static constexpr int NaoAbriu = -1;
    // Whether naoAbre() was called: the form is never shown.
    bool naoAbriu() const { return naoAbre_; }
    int exec() override;
    void setVisible(bool visible) override;
    void done(int r) override;

protected:
    // The form could not read what it shows (its caller was told): it is not shown,
    // and exec() gives NaoAbriu at once, so the caller need not read again.
    void naoAbre() { naoAbre_ = true; }

    // Function keys and Esc act when the key goes down (forms) or up (lookups).
    // On release they act only for a key whose press this form saw.
    void setKeyTiming(KeyTiming t) { timing_ = t; }
    // Forms that pass keys to ExecutaAtalho whatever the modifiers (user register, ...).
    void setPassKeysWithModifiers(bool on) { passWithModifiers_ = on; }
    // Forms that pass no key to ExecutaAtalho at all (member lookup, browser, login).
    void setPassFunctionKeys(bool on) { passFunctionKeys_ = on; }
    // Whether Esc closes the form (all but the menus).
    void setEscCloses(bool on) { escCloses_ = on; }
    // Whether Enter in an entry control moves the focus on (as Tab).
    void setEnterMovesOn(bool on) { enterMovesOn_ = on; }
    // Whether the form centres itself on its first show (off for forms that place
    // themselves), and a vertical offset in twips added to the centred position.
    void setCentreOnShow(bool on) { centreOnShow_ = on; }
    void setCentreOffset(int twips) { centreOffset_ = twips; }

    // Size and place in twips; given after the window came up, they keep in line
    // with what the fitting of its captions moved (lugarAjustado).
    void setSizeTwips(int width, int height);
    static void place(QWidget *w, int left, int top, int width, int height);

    // CorFoco: the box is painted white on navy while it has the focus and black on
    // white otherwise; entering it selects `length` characters from `start` (all of
    // the text by default), deferred so that a mouse press does not undo it.
    void corFoco(QWidget *box, int start = 0, int length = -1);
    // Paints every focus-coloured box in the normal colours (LimpaCamposFoco); the box
    // that holds the focus keeps the focus colours.
    void limpaCores();

    // Called for every key event the form sees, before the shared handling and
    // before the focused control. Return true to consume the key: neither the
    // shared handling nor the control then sees it. Default: nothing.
    virtual bool teclaFormulario(QKeyEvent *ev, bool pressed);

    // Defers a call to after the current event (focus-leave checks).
    void depois(std::function<void()> fn);

    void showEvent(QShowEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    // A stored record was brought to the screen (Altera or Exclui coming on says so
    // by itself; a form whose buttons stay on from one record to the next says it).
    void registroNaTela();

private:
    class Preview;
    friend class Preview;
    bool preview(QObject *obj, QEvent *ev);
    bool handleKey(QWidget *receiver, QKeyEvent *ev);
    void entra(QWidget *w);
    void sai(QWidget *w);
    void escreveDica(const QPoint &globalPos);
    void reescreveDica();
    void vigia(QObject *o);
    void mostrouOutroRegistro(QObject *obj);

    AppContext &ctx_;
    Preview *preview_ = nullptr;
    KeyTiming timing_ = KeyTiming::OnPress;
    bool passWithModifiers_ = false;
    bool passFunctionKeys_ = true;
    bool escCloses_ = true;
    bool enterMovesOn_ = true;
    bool centreOnShow_ = true;
    int centreOffset_ = 0;
    bool shown_ = false;
    bool limpaApura_ = false; // Limpa settles the saves left not known
    bool apuraFila_ = false;  // a settling of those saves is queued
    bool naoAbre_ = false;
    QPointer<QLabel> mensagem_;
    QHash<QObject *, QString> dicas_;
    QString formDica_;
    QPointer<QWidget> dicaDe_;     // the control whose sentence the strip shows
    struct Selecao { int start, length; };
    QHash<QObject *, Selecao> focusBoxes_;
    QHash<QObject *, QMetaObject::Connection> vigias_; // forget a control when it goes
    QPointer<QWidget> atual_;      // the control the form takes as focused
    QSet<int> pressed_;            // keys pressed here, for release timing
    quint64 teclas_ = 0;           // key presses seen, to tell typing after entering a box
    // A focus-coloured box entered by a mouse press: the press and the release.
    struct Clique { QPointer<QWidget> caixa; QPoint em; quint64 teclas = 0; bool premido = false; };
    Clique clique_;
    // The last key event handled, to tell its propagation to the parents apart.
    const QEvent *lastKey_ = nullptr;
    int lastKeyType_ = 0, lastKeyCode_ = 0;
    quint64 lastKeyTime_ = 0;
    QPointer<QWidget> lastKeyReceiver_;
};

// How a mouse-only close button reacts.
enum class FechaBotao { Esquerdo, Qualquer };   // which mouse button closes
enum class FechaTeclado { Mensagem, Nada };     // what a keyboard click does

// A close button that closes its form when a mouse button is released over it, and
// only then. Clicked from the keyboard (Space, Enter) it writes "Por favor clique
// com o mouse ou Pressione <Esc>." into the form's status strip (or does nothing).
void fechaSoComMouse(FormBase *form, QAbstractButton *button, FechaBotao botao = FechaBotao::Esquerdo,
                     FechaTeclado teclado = FechaTeclado::Mensagem);

} // namespace kelmo
