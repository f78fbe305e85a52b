// Key hooks and key rules of the boxes: the handlers a box runs on its keys, clicks,
// entries and leaves before the form's key preview, and the rules made of them.
#include "ui/patterns/FieldKit.h"
#include "core/Adiamento.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/GanchosCaixa.h"
#include "core/Formatacao.h"
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace kelmo {

namespace {

// One per widget: runs the widget's handlers before the form's own key preview.
// Inside a form the form hands it the events first; elsewhere it filters the
// widget itself.
class Gancho : public FiltroProprio {
public:
    explicit Gancho(QWidget *w) : FiltroProprio(w), w_(w) { w->installEventFilter(this); }

    static Gancho *de(QWidget *w)
    {
        if (auto *g = dynamic_cast<Gancho *>(filtroProprio(w)))
            return g;
        auto *g = new Gancho(w);
        setFiltroProprio(w, g);
        return g;
    }

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (regrasAntesDaAplicacao(w_))
            return false; // the form calls antesDoFormulario
        return antesDoFormulario(obj, ev);
    }

    QList<std::function<bool(QKeyEvent *)>> teclas;

    // Runs the key handlers; true when one took the key. Esc is the window's key
    // (it closes the form): no box's rule takes it, whatever the rule lets through.
    bool tecla(QKeyEvent *ke)
    {
        if (ke->key() == Qt::Key_Escape)
            return false;
        const auto fns = teclas;
        for (const auto &fn : fns)
            if (fn(ke))
                return true;
        return false;
    }
    QList<std::function<void()>> cliques, entradas, saidas;

    bool antesDoFormulario(QObject *obj, QEvent *ev) override
    {
        if (obj != w_)
            return false;
        switch (ev->type()) {
        case QEvent::KeyPress:
            if (tecla(static_cast<QKeyEvent *>(ev)))
                return true;
            break;
        case QEvent::ShortcutOverride: {
            // Keys a handler takes (Enter, F2) must not become shortcuts first.
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (!teclas.isEmpty() && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter))
                ev->accept();
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(ev);
            if (me->button() == Qt::LeftButton && w_->rect().contains(me->position().toPoint()))
                for (const auto &fn : std::as_const(cliques))
                    fn();
            break;
        }
        case QEvent::FocusIn: {
            // The window taking the focus back (after a message box) is not an entry,
            // unless the program put the focus into this box meanwhile.
            const auto r = static_cast<QFocusEvent *>(ev)->reason();
            if (r == Qt::PopupFocusReason)
                break;
            if (r == Qt::ActiveWindowFocusReason && !voltaNoutroControle(w_))
                break;
            adia(entradas, ++visita_);
            break;
        }
        case QEvent::FocusOut:
            // Another window coming up (a message box, a modal form, a popup) is not a leave;
            // nor is the focus sent back by a box that refused the entry.
            if (saiuDentro(ev) && !recusando_)
                adia(saidas, 0);
            break;
        default:
            break;
        }
        return false;
    }

    // An entry that comes with no focus change (focaEntrando).
    void entraDeNovo() { adia(entradas, ++visita_); }

    // The box, entered before the box it waits for, sends the focus to that box:
    // it was not entered, so the rest of its entering rules and its leave checks
    // (which would judge a box the user never reached, and move the focus on
    // from it) do not run for this visit.
    void recusaEntrada(QWidget *antes)
    {
        recusada_ = visita_;
        recusando_ = true;
        antes->setFocus();
        recusando_ = false;
    }

private:
    // Runs the handlers after the focus change, and only while the window is still
    // shown; the entering rules of a visit (numbered from 1) stop once it was refused.
    void adia(const QList<std::function<void()>> &fns, int visita)
    {
        QPointer<Gancho> g(this);
        for (const auto &fn : fns)
            kelmo::adia(w_, [g, fn, visita] {
                if (g && g->w_->window()->isVisible() && (visita == 0 || g->recusada_ != visita))
                    fn();
            });
    }
    QWidget *w_;
    int visita_ = 0, recusada_ = 0;
    bool recusando_ = false;
};

} // namespace

void aoTeclar(QWidget *w, std::function<bool(QKeyEvent *)> fn)
{
    Gancho::de(w)->teclas.append(std::move(fn));
}

void aoEnter(QWidget *w, std::function<void()> fn, bool comCtrl)
{
    aoTeclar(w, [fn = std::move(fn), comCtrl](QKeyEvent *ev) {
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        if (bool(ev->modifiers() & Qt::ControlModifier) != comCtrl)
            return false;
        fn();
        return true;
    });
}

void aoClicar(QWidget *w, std::function<void()> fn)
{
    Gancho::de(w)->cliques.append(std::move(fn));
}

void aoEntrar(QWidget *w, std::function<void()> fn)
{
    Gancho::de(w)->entradas.append(std::move(fn));
}

void focaEntrando(QWidget *w)
{
    // An active window sends the focus change, which runs the entry handlers; a box
    // that has the focus already, or a window still to come up, sends none.
    if (w->window()->isActiveWindow() && !w->hasFocus()) {
        w->setFocus();
        return;
    }
    w->setFocus();
    Gancho::de(w)->entraDeNovo();
}

void aoSair(QWidget *w, std::function<void()> fn)
{
    Gancho::de(w)->saidas.append(std::move(fn));
}

bool saiuDentro(const QEvent *ev)
{
    if (ev->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<const QFocusEvent *>(ev)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool comandoSegueHabilitado(QWidget *comando)
{
    if (!comando->isEnabled())
        return false;
    QCoreApplication::processEvents();
    return comando->isEnabled();
}

void aoMudar(QLineEdit *box, std::function<void(const QString &)> fn)
{
    QObject::connect(box, &QLineEdit::textChanged, box, std::move(fn));
}

void aoMudar(CaixaLinhas *box, std::function<void(const QString &)> fn)
{
    QObject::connect(box, &CaixaLinhas::textoMudou, box, std::move(fn));
}

bool temRegrasDeTecla(const QWidget *box)
{
    const auto *g = dynamic_cast<Gancho *>(filtroProprio(box));
    return g && !g->teclas.isEmpty();
}

bool aplicaRegrasDeTecla(QWidget *box, QKeyEvent *ke)
{
    auto *g = dynamic_cast<Gancho *>(filtroProprio(box));
    return g && g->tecla(ke);
}

bool regrasAntesDaAplicacao(const QWidget *box)
{
    return qobject_cast<FormBase *>(box->window()) != nullptr;
}

// ---- field behaviours made of key rules

namespace {

// Whether nothing of the box's text stays once what is typed replaces the selection.
template <class Caixa> bool ficaVazia(const Caixa *box)
{
    return box->text().size() == box->selectedText().size();
}

} // namespace

void semBrancoInicial(QLineEdit *box)
{
    aoTeclar(box, [box](QKeyEvent *ev) { return ev->text() == u" " && ficaVazia(box); });
}

void semBrancoInicial(CaixaLinhas *box)
{
    aoTeclar(box, [box](QKeyEvent *ev) { return ev->text() == u" " && ficaVazia(box); });
}

void apagaSeNumero(QLineEdit *box)
{
    aoMudar(box, [box](const QString &t) {
        if (!t.isEmpty() && ehNumero(t))
            escreve(box, QString());
    });
}

void exigePreenchido(QWidget *box, QLineEdit *antes)
{
    QPointer<QLineEdit> g(antes);
    exigePreenchido(box, antes, [g] { return g && g->text().isEmpty(); });
}

void exigePreenchido(QWidget *box, QWidget *antes, std::function<bool()> falta)
{
    Gancho *gancho = Gancho::de(box);
    QPointer<QWidget> g(antes);
    aoEntrar(box, [box, gancho, g, falta = std::move(falta)] {
        if (g && box->hasFocus() && falta())
            gancho->recusaEntrada(g);
    });
}

} // namespace kelmo
