#include "ui/patterns/FormBase.h"
#include "core/AppContext.h"
#include "core/Atalhos.h"
#include "core/Mensagens.h"
#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace kelmo {

static const char *kFocusProp = "kelmoCorFoco";

FormBase::FormBase(AppContext &ctx, QWidget *parent, const QString &name, const QString &caption)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(name);
    setWindowTitle(caption);
    setMouseTracking(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QLabel *FormBase::mensagem()
{
    if (!mensagem_) {
        mensagem_ = new QLabel(this);
        mensagem_->setObjectName(QStringLiteral("Mensagem"));
        mensagem_->setAutoFillBackground(true);
        QPalette p = mensagem_->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, Qt::white);
        mensagem_->setPalette(p);
        QFont f = mensagem_->font();
        f.setBold(true);
        mensagem_->setFont(f);
        mensagem_->setMouseTracking(true);
    }
    return mensagem_;
}

void FormBase::setMensagemGeometry(int left, int top, int width, int height)
{
    place(mensagem(), left, top, width, height);
}

void FormBase::setDica(QWidget *w, const QString &sentence)
{
    if (!w || w == this) {
        formDica_ = sentence;
        return;
    }
    dicas_.insert(w, sentence);
    w->setMouseTracking(true);
    watch(w);
}

bool FormBase::perguntaPendente(const QString &texto)
{
    ctx_.st.MsgTexto = texto;
    return msg(ctx_, 36, texto, true) == Resp::Yes;
}

void FormBase::setSizeTwips(int width, int height)
{
    setFixedSize(tw(width), tw(height));
}

void FormBase::place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

void FormBase::corFoco(QWidget *box)
{
    box->setProperty(kFocusProp, true);
    focusBoxes_.append(box);
    watch(box);
}

void FormBase::limpaCores()
{
    for (const QPointer<QWidget> &w : std::as_const(focusBoxes_)) {
        if (!w) continue;
        w->setPalette(QPalette());
    }
}

void FormBase::depois(std::function<void()> fn)
{
    QTimer::singleShot(0, this, std::move(fn));
}

bool FormBase::teclaFormulario(QKeyEvent *, bool)
{
    return false;
}

void FormBase::watch(QObject *o)
{
    o->removeEventFilter(this);
    o->installEventFilter(this);
}

void FormBase::childEvent(QChildEvent *ev)
{
    QDialog::childEvent(ev);
    if (ev->added() && ev->child()->isWidgetType()) {
        QWidget *w = static_cast<QWidget *>(ev->child());
        watch(w);
        // A button must never become the default one: Enter moves on instead.
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
        // Children added later to the child are watched too.
        const auto kids = w->findChildren<QWidget *>();
        for (QWidget *k : kids)
            watch(k);
    }
}

bool FormBase::handleKey(QKeyEvent *ev, bool pressed)
{
    if (teclaFormulario(ev, pressed))
        return true;
    const bool actNow = (timing_ == KeyTiming::OnPress) == pressed;
    const Qt::KeyboardModifiers mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (actNow && !ev->isAutoRepeat()) {
        const int code = codigoTecla(ev->key());
        if (passFunctionKeys_ && code >= Tecla::F1 && code <= Tecla::F12 && (mods == Qt::NoModifier || passWithModifiers_)) {
            ExecutaAtalho(ctx_, QString::number(code));
            return true;
        }
        if (code == Tecla::Esc && escCloses_) {
            reject();
            return true;
        }
    }
    if (pressed && enterMovesOn_ && (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
        && !(ev->modifiers() & Qt::ControlModifier)) {
        QWidget *f = QApplication::focusWidget();
        if (f && !qobject_cast<QAbstractButton *>(f) && f->window() == this) {
            focusNextChild();
            return true;
        }
    }
    return false;
}

bool FormBase::eventFilter(QObject *obj, QEvent *ev)
{
    switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *w = qobject_cast<QWidget *>(obj);
        if (w && w->window() == this && w->hasFocus())
            return handleKey(static_cast<QKeyEvent *>(ev), ev->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::ShortcutOverride: {
        // Let the form see Esc and the function keys before line edits eat them.
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (ke->key() == Qt::Key_Escape)
            ev->accept();
        break;
    }
    case QEvent::FocusIn:
        if (obj->property(kFocusProp).toBool()) {
            auto *w = static_cast<QWidget *>(obj);
            QPalette p = w->palette();
            p.setColor(QPalette::Base, QColor(0, 0, 128));
            p.setColor(QPalette::Text, Qt::white);
            w->setPalette(p);
            if (auto *le = qobject_cast<QLineEdit *>(w)) {
                QPointer<QLineEdit> guard(le);
                QTimer::singleShot(0, le, [guard] { if (guard && guard->hasFocus()) guard->selectAll(); });
            }
        }
        break;
    case QEvent::FocusOut:
        if (obj->property(kFocusProp).toBool())
            static_cast<QWidget *>(obj)->setPalette(QPalette());
        break;
    case QEvent::MouseMove: {
        auto it = dicas_.find(obj);
        if (it != dicas_.end())
            mensagem()->setText(it.value());
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

void FormBase::keyPressEvent(QKeyEvent *ev)
{
    if (handleKey(ev, true))
        return;
    if (ev->key() == Qt::Key_Escape)
        return; // handled (or deliberately ignored) above
    QDialog::keyPressEvent(ev);
}

void FormBase::mouseMoveEvent(QMouseEvent *ev)
{
    if (!formDica_.isEmpty())
        mensagem()->setText(formDica_);
    QDialog::mouseMoveEvent(ev);
}

void FormBase::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    if (!centred_) {
        centred_ = true;
        if (windowState() == Qt::WindowNoState) {
            QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
            if (s) {
                QRect g = s->geometry();
                move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2 + tw(centreOffset_));
            }
        }
    }
}

namespace {
class MouseOnlyClose : public QObject {
public:
    MouseOnlyClose(FormBase *form, QAbstractButton *b) : QObject(b), form_(form), button_(b) {}
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(ev);
            if (button_->rect().contains(me->position().toPoint())) {
                button_->setDown(false);
                form_->reject();
                return true;
            }
        }
        if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (ke->key() == Qt::Key_Space || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                if (ev->type() == QEvent::KeyRelease)
                    form_->mensagem()->setText(QStringLiteral("Por favor clique com o mouse ou Pressione <Esc>."));
                return true;
            }
        }
        return false;
    }
private:
    FormBase *form_;
    QAbstractButton *button_;
};
}

void fechaSoComMouse(FormBase *form, QAbstractButton *button)
{
    button->installEventFilter(new MouseOnlyClose(form, button));
}

} // namespace kelmo
