#pragma once
#include <QDialog>
#include <QHash>
#include <QPointer>

class QLabel;
class QLineEdit;
class QKeyEvent;
class QAbstractButton;

namespace kelmo {

struct AppContext;

// Base of every form of the system. It sees each key before the focused control
// (function keys go to ExecutaAtalho, Esc closes), moves on with Enter, paints the
// focused entry box in the focus colours, writes hints into the status strip
// `Mensagem`, asks pending questions and centres itself when first shown.
// Geometry is given in twips (15 twips = 1 pixel).
class FormBase : public QDialog {
    Q_OBJECT
public:
    enum class KeyTiming { OnPress, OnRelease };

    FormBase(AppContext &ctx, QWidget *parent, const QString &name, const QString &caption = QString());
    AppContext &ctx() const { return ctx_; }

    static int tw(int twips) { return (twips + 7) / 15; }

    // The status strip; created on first use at the given twips rectangle.
    QLabel *mensagem();
    void setMensagemGeometry(int left, int top, int width, int height);
    // A sentence written into `Mensagem` when the mouse moves over `w` (or the form).
    void setDica(QWidget *w, const QString &sentence);

    // Pending question: MsgBotoes 36, beep, answer in MsgResposta; true on Yes.
    bool perguntaPendente(const QString &texto);

protected:
    // Function keys and Esc; lookups act on key release.
    void setKeyTiming(KeyTiming t) { timing_ = t; }
    // Forms that pass function keys whatever the modifiers (the user register).
    void setPassKeysWithModifiers(bool on) { passWithModifiers_ = on; }
    // Forms that pass no function key at all (member lookup, browser, login).
    void setPassFunctionKeys(bool on) { passFunctionKeys_ = on; }
    // Whether Esc closes the form (all but the menus).
    void setEscCloses(bool on) { escCloses_ = on; }
    // Whether Enter moves the focus to the next control (sends Tab).
    void setEnterMovesOn(bool on) { enterMovesOn_ = on; }
    // Vertical offset in twips added to the centred position.
    void setCentreOffset(int twips) { centreOffset_ = twips; }

    // Size and place in twips.
    void setSizeTwips(int width, int height);
    static void place(QWidget *w, int left, int top, int width, int height);

    // Focus colours and select-all on entering the box (CorFoco).
    void corFoco(QWidget *box);
    // Paints every focus-coloured box in the normal colours.
    void limpaCores();

    // Called for every key the form sees before the focused control. Return true
    // to consume it. Default: nothing.
    virtual bool teclaFormulario(QKeyEvent *ev, bool pressed);

    // Defers a call to after the current event (focus-leave checks).
    void depois(std::function<void()> fn);

    bool eventFilter(QObject *obj, QEvent *ev) override;
    void showEvent(QShowEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    void childEvent(QChildEvent *ev) override;
    void mouseMoveEvent(QMouseEvent *ev) override;

private:
    void watch(QObject *o);
    bool handleKey(QKeyEvent *ev, bool pressed);

    AppContext &ctx_;
    KeyTiming timing_ = KeyTiming::OnPress;
    bool passWithModifiers_ = false;
    bool passFunctionKeys_ = true;
    bool escCloses_ = true;
    bool enterMovesOn_ = true;
    int centreOffset_ = 0;
    bool centred_ = false;
    QPointer<QLabel> mensagem_;
    QHash<QObject *, QString> dicas_;
    QString formDica_;
    QList<QPointer<QWidget>> focusBoxes_;
};

// A close button that closes its form on a mouse release over it only; activated
// from the keyboard it writes "Por favor clique com o mouse ou Pressione <Esc>."
// into the form's status strip.
void fechaSoComMouse(FormBase *form, QAbstractButton *button);

} // namespace kelmo
