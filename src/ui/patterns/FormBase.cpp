#include "ui/patterns/FormBase.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/GanchosCaixa.h"
#include "ui/patterns/TextoInteiro.h"
#include "core/Atalhos.h"
#include "core/Mensagens.h"
#include "core/BusyCursor.h"
#include "core/TableGateway.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <utility>

namespace kelmo {

namespace {

const QColor kNavy(0, 0, 128);

// A child that Qt builds inside a control (the edit line of a combo or spin box, the
// viewport and scroll bars of a list): it belongs to that control.
bool parteInterna(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    return w->objectName().startsWith(QLatin1String("qt_"))
           || qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
           || qobject_cast<const QAbstractScrollArea *>(p);
}

// The control a widget is part of.
QWidget *controle(QWidget *w)
{
    while (w && !w->isWindow() && parteInterna(w))
        w = w->parentWidget();
    return w;
}

void pinta(QWidget *w, bool foco)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, foco ? kNavy : QColor(Qt::white));
        p.setColor(g, QPalette::Text, foco ? QColor(Qt::white) : QColor(Qt::black));
    }
    w->setPalette(p);
}

void seleciona(QWidget *w, int start, int length)
{
    auto range = [&](int len) {
        const int s = qBound(0, start, len);
        return std::pair<int, int>(s, length < 0 ? len - s : qMin(length, len - s));
    };
    QLineEdit *le = qobject_cast<QLineEdit *>(w);
    if (!le)
        le = w->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (le) {
        auto [s, n] = range(int(le->displayText().size()));
        le->setSelection(s, n);
        return;
    }
    QTextCursor c;
    if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        c = pe->textCursor();
    else if (auto *te = qobject_cast<QTextEdit *>(w))
        c = te->textCursor();
    else
        return;
    c.movePosition(QTextCursor::End);
    auto [s, n] = range(c.position());
    c.setPosition(s);
    c.setPosition(s + n, QTextCursor::KeepAnchor);
    if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->setTextCursor(c);
    else
        static_cast<QTextEdit *>(w)->setTextCursor(c);
}

} // namespace

static const char *kFiltroProprio = "kelmoFiltroProprio";
// A dialog writing into its opener's strip hands it back when it closes.
static const char *kDevolveFaixa = "kelmoDevolveFaixa";
// The control the form takes as focused, for the box layer (voltaNoutroControle).
static const char *kControleAtual = "kelmoControleAtual";

// The control keeps its handler through a guarded pointer: the handler is one of
// its children, and a control being destroyed loses its children before its last
// events (its destruction) reach the key preview.
void setFiltroProprio(QWidget *w, FiltroProprio *f)
{
    w->setProperty(kFiltroProprio, QVariant::fromValue(QPointer<QObject>(f)));
}

FiltroProprio *filtroProprio(const QWidget *w)
{
    return dynamic_cast<FiltroProprio *>(w->property(kFiltroProprio).value<QPointer<QObject>>().data());
}

// Sees every event of the application before its receiver and its receiver's own
// filters; the form takes those of its own window.
class FormBase::Preview : public QObject {
public:
    explicit Preview(FormBase *form) : QObject(form), form_(form) { qApp->installEventFilter(this); }
    ~Preview() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        ++vistos_;
        if (!obj->isWidgetType() || static_cast<QWidget *>(obj)->window() != form_)
            return false;
        // Qt walks the application's filters by their place in a list, and each form
        // puts its own at the front: a window that came up and went while this form
        // handled an event (a modal form opened from a key or a click) moved this
        // filter one place on, and Qt hands it the same event again at once. That
        // event was handled: the second call does nothing.
        if (ev == feito_.ev && obj == feito_.obj && int(ev->type()) == feito_.tipo && vistos_ == feito_.vistos + 1
            && (!ev->isInputEvent() || static_cast<QInputEvent *>(ev)->timestamp() == feito_.quando)) {
            feito_ = {};
            return false;
        }
        const quint64 antes = vistos_;
        QPointer<Preview> vivo(this);
        const bool tomou = filtra(obj, ev);
        if (!vivo)
            return tomou;
        // Only an event whose handling ran others (a window's own event loop) can come back.
        if (!tomou && vistos_ != antes)
            feito_ = {ev, obj, int(ev->type()),
                      ev->isInputEvent() ? static_cast<QInputEvent *>(ev)->timestamp() : 0, vistos_};
        else
            feito_ = {};
        return tomou;
    }
private:
    bool filtra(QObject *obj, QEvent *ev)
    {
        // The form's own filter sees every event of its controls first, as if it
        // were installed on each of them (also on controls added later).
        if (obj != form_) {
            if (FiltroProprio *f = filtroProprio(static_cast<QWidget *>(obj)); f && f->antesDoFormulario(obj, ev))
                return true;
            if (form_->eventFilter(obj, ev))
                return true;
        }
        return form_->preview(obj, ev);
    }
    FormBase *form_;
    quint64 vistos_ = 0; // events seen, of every window
    // The last event handled that ran others meanwhile, and the count when it ended.
    struct Feito {
        const QEvent *ev = nullptr;
        const QObject *obj = nullptr;
        int tipo = 0;
        quint64 quando = 0, vistos = 0;
    } feito_;
};

FormBase::FormBase(AppContext &ctx, QWidget *parent, const QString &name, const QString &caption)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(name);
    setWindowTitle(caption);
    setMouseTracking(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    preview_ = new Preview(this);
}

FormBase::~FormBase()
{
    // The children are destroyed after this body; their last events must not reach
    // members that are gone by then.
    delete preview_;
    preview_ = nullptr;
    for (const QMetaObject::Connection &c : std::as_const(vigias_))
        disconnect(c);
}

void FormBase::vigia(QObject *o)
{
    if (vigias_.contains(o))
        return;
    vigias_.insert(o, connect(o, &QObject::destroyed, this, [this](QObject *d) {
        dicas_.remove(d);
        focusBoxes_.remove(d);
        vigias_.remove(d);
    }));
}

QLabel *FormBase::mensagem()
{
    if (!mensagem_) {
        mensagem_ = new QLabel(this);
        mensagem_->setObjectName(QStringLiteral("Mensagem"));
        mensagem_->setAutoFillBackground(true);
        QPalette p = mensagem_->palette();
        p.setColor(QPalette::Window, kNavy);
        p.setColor(QPalette::WindowText, Qt::white);
        mensagem_->setPalette(p);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(8.25);
        f.setBold(true);
        mensagem_->setFont(f);
        faixaComTextoInteiro(mensagem_);
        if (isVisible())
            mensagem_->show();
    }
    return mensagem_;
}

void FormBase::usaMensagemDe(QWidget *chamador)
{
    QWidget *janela = chamador ? chamador->window() : nullptr;
    QLabel *faixa = nullptr;
    if (auto *form = qobject_cast<FormBase *>(janela); form && form != this)
        faixa = form->mensagem();
    else if (janela && janela != this)
        faixa = janela->findChild<QLabel *>(QStringLiteral("Mensagem"));
    if (!faixa) {
        faixa = new QLabel(this);
        faixa->setObjectName(QStringLiteral("Mensagem"));
        faixa->setVisible(false);
    }
    if (mensagem_ && mensagem_->parent() == this)
        delete mensagem_.data();
    mensagem_ = faixa;
    // What this dialog wrote there goes with it: the opener's own sentence comes back.
    if (auto *form = qobject_cast<FormBase *>(janela); form && form != this && !property(kDevolveFaixa).toBool()) {
        setProperty(kDevolveFaixa, true);
        QPointer<FormBase> dono(form);
        const auto devolve = [dono] {
            if (dono)
                dono->reescreveDica();
        };
        connect(this, &QDialog::finished, form, devolve);
        connect(this, &QObject::destroyed, form, devolve);
    }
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
    vigia(w);
}

bool FormBase::perguntaPendente(const QString &texto)
{
    return msg(ctx_, 36, texto, true) == Resp::Yes;
}

bool FormBase::perguntaPendente()
{
    return perguntaPendente(ctx_.st.MsgTexto);
}

int FormBase::exec()
{
    return naoAbre_ ? NaoAbriu : QDialog::exec();
}

void FormBase::setVisible(bool visible)
{
    if (visible && naoAbre_)
        return;
    if (visible && !limpaApura_) {
        // Leaving the record on screen for a clear one settles a save of this form
        // whose commit was not known, and tells the user what became of it.
        limpaApura_ = true;
        for (QAbstractButton *b : findChildren<QAbstractButton *>(QStringLiteral("CmdLimpar")))
            connect(b, &QAbstractButton::clicked, this, [this] { apuraGravacoesDe(ctx_, this); });
        // Saves of forms closed while the server did not answer are told of as soon
        // as it does.
        apuraGravacoesSoltas(ctx_);
    }
    QDialog::setVisible(visible);
}

void FormBase::mostrouOutroRegistro(QObject *obj)
{
    // Altera or Exclui coming on means a stored record was brought to the screen.
    const QString n = obj->objectName();
    if ((n == u"CmdAlterar" || n == u"CmdExcluir") && static_cast<QWidget *>(obj)->isEnabled())
        registroNaTela();
}

void FormBase::registroNaTela()
{
    // The form moved to another record: a save of this form whose commit was not
    // known is settled, once the form has finished showing that record.
    if (apuraFila_ || !temGravacaoIncerta(this))
        return;
    apuraFila_ = true;
    adia(this, [this] {
        apuraFila_ = false;
        if (temGravacaoIncerta(this))
            apuraGravacoesDe(ctx_, this);
    });
}

void FormBase::done(int r)
{
    // A save of this form whose commit was not known is settled before the form goes,
    // and the user told what became of it; one still not known is said and kept by
    // the workstation, which tells of it when the server answers.
    if (temGravacaoIncerta(this))
        guardaGravacoesDe(ctx_, this);
    QDialog::done(r);
}

void FormBase::setSizeTwips(int width, int height)
{
    setFixedSize(larguraAjustada(this, tw(width)), tw(height));
}

void FormBase::place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(lugarAjustado(w->parentWidget(), QRect(tw(left), tw(top), tw(width), tw(height))));
}

void FormBase::corFoco(QWidget *box, int start, int length)
{
    focusBoxes_.insert(box, {start, length});
    vigia(box);
    pinta(box, box == atual_);
}

void FormBase::limpaCores()
{
    for (auto it = focusBoxes_.cbegin(); it != focusBoxes_.cend(); ++it)
        if (it.key() != atual_)
            pinta(static_cast<QWidget *>(it.key()), false);
}

void FormBase::depois(std::function<void()> fn)
{
    adia(this, std::move(fn));
}

bool FormBase::teclaFormulario(QKeyEvent *, bool)
{
    return false;
}

bool voltaNoutroControle(QWidget *w)
{
    const auto *form = qobject_cast<const FormBase *>(w->window());
    if (!form)
        return false;
    const QObject *atual = form->property(kControleAtual).value<QPointer<QObject>>().data();
    return atual && atual != controle(w);
}

void FormBase::entra(QWidget *w)
{
    atual_ = w;
    setProperty(kControleAtual, QVariant::fromValue(QPointer<QObject>(w)));
    auto it = focusBoxes_.constFind(w);
    if (it == focusBoxes_.cend())
        return;
    pinta(w, true);
    // Selected at once, and again after the event that brought the focus (a mouse
    // press places the caret), unless a key has been typed in between.
    const Selecao s = it.value();
    seleciona(w, s.start, s.length);
    QPointer<QWidget> g(w);
    const quint64 teclas = teclas_;
    adia(w, [this, g, s, teclas] {
        if (g && atual_ == g && teclas == teclas_)
            seleciona(g, s.start, s.length);
    });
}

void FormBase::sai(QWidget *w)
{
    if (atual_ == w) {
        atual_ = nullptr;
        setProperty(kControleAtual, QVariant());
    }
    if (focusBoxes_.contains(w))
        pinta(w, false);
}

bool FormBase::handleKey(QWidget *receiver, QKeyEvent *ev)
{
    const bool pressed = ev->type() == QEvent::KeyPress;
    if (teclaFormulario(ev, pressed))
        return true;
    const int key = ev->key();
    if (!ev->isAutoRepeat()) {
        bool act = pressed;
        if (timing_ == KeyTiming::OnRelease) {
            if (pressed)
                pressed_.insert(key);
            act = !pressed && pressed_.remove(key);
        }
        if (act) {
            const int code = codigoTecla(key);
            const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (passFunctionKeys_ && temAtalho(code) && (mods == Qt::NoModifier || passWithModifiers_)) {
                // The key is the dispatcher's, handled here once: neither the control
                // nor the controls around it see it afterwards.
                ExecutaAtalho(ctx_, QString::number(code));
                return true;
            }
            if (code == Tecla::Esc && escCloses_) {
                close();
                return true;
            }
        }
    }
    if (pressed && (key == Qt::Key_Return || key == Qt::Key_Enter) && !(ev->modifiers() & Qt::ControlModifier)) {
        QWidget *c = controle(receiver);
        if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->isCheckable()) {
            b->click(); // a focused command button is pressed by Enter
            return true;
        }
        // A text area takes Enter for its line breaks; a box of several lines only
        // when Enter starts a new line there.
        const auto *linhas = qobject_cast<CaixaLinhas *>(c);
        const bool area = qobject_cast<QAbstractScrollArea *>(c)
                          && (!linhas || linhas->quebras() == CaixaLinhas::Quebras::Digitadas);
        if (enterMovesOn_ && c != this && !area) {
            focusNextChild();
            return true;
        }
    }
    return false;
}

void FormBase::escreveDica(const QPoint &globalPos)
{
    const QPoint p = mapFromGlobal(globalPos);
    if (!rect().contains(p))
        return;
    QWidget *w = childAt(p);
    // A switched-off control passes the mouse to its container.
    while (w && w != this && !w->isEnabled())
        w = w->parentWidget();
    for (; w && w != this; w = w->parentWidget()) {
        auto it = dicas_.constFind(w);
        if (it != dicas_.cend()) {
            mensagem()->setText(it.value());
            dicaDe_ = w;
            return;
        }
        if (!parteInterna(w))
            return; // an element without a sentence leaves the strip as it is
    }
    if (!formDica_.isEmpty()) {
        mensagem()->setText(formDica_);
        dicaDe_ = nullptr;
    }
}

// The strip says again what the window itself says now: the sentence of the control
// under the pointer, else of the focused control, else the window's own (a strip
// left as it is when none of them has one). A strip never made is not made here.
void FormBase::reescreveDica()
{
    if (!mensagem_ || !isVisible())
        return;
    const auto sentenca = [this](QWidget *w) -> const QString * {
        for (; w && w != this && w->window() == this; w = w->parentWidget()) {
            if (!w->isVisible() || !w->isEnabled())
                return nullptr;
            auto it = dicas_.constFind(w);
            if (it != dicas_.cend())
                return &it.value();
            if (!parteInterna(w))
                return nullptr;
        }
        return nullptr;
    };
    const QPoint p = mapFromGlobal(QCursor::pos());
    QWidget *sob = rect().contains(p) ? childAt(p) : nullptr;
    for (QWidget *w : {sob, focusWidget()}) {
        if (const QString *s = sentenca(w)) {
            mensagem_->setText(*s);
            dicaDe_ = w;
            return;
        }
    }
    if (!formDica_.isEmpty()) {
        mensagem_->setText(formDica_);
        dicaDe_ = nullptr;
    }
}

bool FormBase::preview(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::EnabledChange) {
        mostrouOutroRegistro(obj);
        return false;
    }
    switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Polish:
    case QEvent::LayoutRequest:
    case QEvent::Hide:
        break;
    default:
        return false;
    }
    if (!obj->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(obj);
    if (w->window() != this)
        return false;

    switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(ev);
        // An event the control left unused travels on to its parents: it was handled
        // already where it first arrived.
        if (ev == lastKey_ && int(ev->type()) == lastKeyType_ && ke->key() == lastKeyCode_
            && ke->timestamp() == lastKeyTime_ && lastKeyReceiver_ && w != lastKeyReceiver_
            && w->isAncestorOf(lastKeyReceiver_))
            return false;
        lastKey_ = ev;
        lastKeyType_ = int(ev->type());
        lastKeyCode_ = ke->key();
        lastKeyTime_ = ke->timestamp();
        lastKeyReceiver_ = w;
        if (ev->type() == QEvent::KeyPress)
            ++teclas_;
        return handleKey(w, ke);
    }
    case QEvent::ShortcutOverride:
        // Esc reaches the form as a key even where a shortcut would take it.
        if (static_cast<QKeyEvent *>(ev)->key() == Qt::Key_Escape && escCloses_)
            ev->accept();
        return false;
    case QEvent::FocusIn:
        if (w != this) {
            QWidget *c = controle(w);
            if (c != atual_) {
                if (atual_)
                    sai(atual_);
                entra(c);
                // (A masked box places its caret on entering by rules of its own.)
                clique_ = {};
                const auto *le = qobject_cast<QLineEdit *>(c);
                if (static_cast<QFocusEvent *>(ev)->reason() == Qt::MouseFocusReason && focusBoxes_.contains(c) && le
                    && le->inputMask().isEmpty())
                    clique_ = {c, QPoint(), teclas_, false};
            } else if (focusBoxes_.contains(c)) {
                // The window given back (after a message box) to the box it had: the box
                // shows again that it holds the focus, whatever repainted it meanwhile.
                pinta(c, true);
            }
        }
        return false;
    case QEvent::FocusOut: {
        // Another window coming up (a message box, a modal form, a popup) does not
        // take the focus from the box as far as the form is concerned.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(ev)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && w != this && controle(w) == atual_)
            sai(atual_);
        return false;
    }
    case QEvent::MouseMove:
        escreveDica(static_cast<QMouseEvent *>(ev)->globalPosition().toPoint());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // The press that brought the focus into a box placed the caret there, and a
        // hand trembling before the release drags a selection of part of the text:
        // the release selects again what entering selects, unless a key was typed
        // meanwhile or the mouse was dragged on purpose.
        // A click into the box that has the focus already places the caret, as in any
        // text box, except while it holds the zero written for no amount ("0,00" after
        // Enter) or is a read-only amount (cliqueSelecionaValor): that click selects it
        // whole, as entering does, so what is typed next replaces the zero and never
        // lands before its cents.
        auto *me = static_cast<QMouseEvent *>(ev);
        if (ev->type() == QEvent::MouseButtonPress && !clique_.caixa && me->button() == Qt::LeftButton) {
            QWidget *c = controle(w);
            const auto *le = qobject_cast<const QLineEdit *>(c);
            if (c == atual_ && c->hasFocus() && le && focusBoxes_.contains(c) && cliqueSelecionaValor(le))
                clique_ = {c, QPoint(), teclas_, false};
        }
        if (!clique_.caixa || controle(w) != clique_.caixa)
            return false;
        const QPoint em = me->globalPosition().toPoint();
        if (ev->type() == QEvent::MouseButtonPress) {
            if (!clique_.premido)
                clique_ = {clique_.caixa, em, clique_.teclas, true};
            return false;
        }
        const Clique c = std::exchange(clique_, Clique{});
        auto it = focusBoxes_.constFind(c.caixa.data());
        if (c.premido && atual_ == c.caixa && teclas_ == c.teclas && it != focusBoxes_.cend()
            && (em - c.em).manhattanLength() < QApplication::startDragDistance())
            seleciona(c.caixa, it->start, it->length);
        return false;
    }
    case QEvent::LayoutRequest:
        // A caption written after the window came up: it takes the free room
        // beside it, then a narrower face for what is still missing.
        // (A list's own parts ask for theirs as it fills: not a caption's.)
        if (shown_ && !parteInterna(w) && !qobject_cast<QAbstractScrollArea *>(w))
            alargaNoEspacoLivre(this);
        return false;
    case QEvent::Hide:
        // The control whose sentence the strip shows went out of sight (a panel closed
        // after its work): the strip says what the window says now, once the focus
        // has settled.
        if (w != this && dicaDe_ && (w == dicaDe_ || w->isAncestorOf(dicaDe_)))
            adia(this, [this] {
                if (dicaDe_ && !dicaDe_->isVisible())
                    reescreveDica();
            });
        return false;
    case QEvent::Polish:
        // No button becomes a default one: Enter moves on instead.
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
        return false;
    default:
        return false;
    }
}

void FormBase::keyPressEvent(QKeyEvent *ev)
{
    // Esc and Enter were handled by the key preview; the dialog's own handling would
    // close the form or press a default button.
    switch (ev->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ev->ignore();
        return;
    default:
        QDialog::keyPressEvent(ev);
    }
}

void FormBase::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    if (shown_)
        return;
    shown_ = true;
    // Every caption as the user reads it, and whole, before the window is placed.
    ligaAtalhosDosRotulos(this);
    mostraTextosInteiros(this);
    if (centreOnShow_ && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect g = s->geometry();
            const QSize f = frameGeometry().size();
            move(g.x() + (g.width() - f.width()) / 2, g.y() + (g.height() - f.height()) / 2 + tw(centreOffset_));
        }
    }
    ponteiroPadrao(ctx_);
}

namespace {
class FechaComMouse : public QObject {
public:
    FechaComMouse(FormBase *form, QAbstractButton *b, FechaBotao botao, FechaTeclado teclado)
        : QObject(b), form_(form), button_(b), botao_(botao)
    {
        // A click that reaches this signal did not come from a mouse release (that
        // one is taken below and closes the form): Space, Enter or the program.
        if (teclado == FechaTeclado::Mensagem)
            connect(b, &QAbstractButton::clicked, this, [this] {
                form_->mensagem()->setText(QStringLiteral("Por favor clique com o mouse ou Pressione <Esc>."));
            });
        b->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() != QEvent::MouseButtonRelease)
            return false;
        auto *me = static_cast<QMouseEvent *>(ev);
        if ((botao_ == FechaBotao::Qualquer || me->button() == Qt::LeftButton)
            && button_->rect().contains(me->position().toPoint())) {
            button_->setDown(false);
            form_->close();
            return true;
        }
        return false;
    }
private:
    QPointer<FormBase> form_;
    QAbstractButton *button_;
    FechaBotao botao_;
};
} // namespace

void fechaSoComMouse(FormBase *form, QAbstractButton *button, FechaBotao botao, FechaTeclado teclado)
{
    new FechaComMouse(form, button, botao, teclado);
}

} // namespace kelmo
