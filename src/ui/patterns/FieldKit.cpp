#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include "core/Formatacao.h"
#include "ui/patterns/MaskedEdit.h"
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace kelmo {

static const char *kEscrevendo = "kelmoEscritaDoPrograma";

void escreve(QLineEdit *box, const QString &texto)
{
    box->setProperty(kEscrevendo, true);
    if (auto *m = qobject_cast<MaskedEdit *>(box))
        m->setTexto(texto);
    else
        box->setText(texto);
    box->setProperty(kEscrevendo, false);
    // The caret goes to the start, unless a change handler selected a part.
    if (!box->hasSelectedText())
        box->setCursorPosition(0);
}

bool escritaDoPrograma(const QLineEdit *box)
{
    return box->property(kEscrevendo).toBool();
}

bool caretNoFim(const QLineEdit *box)
{
    return !escritaDoPrograma(box) && box->cursorPosition() == box->text().size();
}

QString nomeProprio(const QString &texto)
{
    QString out = texto.toLower();
    bool inicio = true;
    for (QChar &c : out) {
        if (c.isSpace() || c.isNull()) {
            inicio = true;
            continue;
        }
        if (inicio)
            c = c.toUpper();
        inicio = false;
    }
    return out;
}

QString ajustaLargura(const QString &texto, int largura)
{
    return texto.left(largura).leftJustified(largura, u' ');
}

QString corta(const QString &linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho);
}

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
        if (qobject_cast<FormBase *>(w_->window()))
            return false; // the form calls antesDoFormulario
        return antesDoFormulario(obj, ev);
    }

    QList<std::function<bool(QKeyEvent *)>> teclas;
    QList<std::function<void()>> cliques, entradas, saidas;

    bool antesDoFormulario(QObject *obj, QEvent *ev) override
    {
        if (obj != w_)
            return false;
        switch (ev->type()) {
        case QEvent::KeyPress: {
            auto *ke = static_cast<QKeyEvent *>(ev);
            const auto fns = teclas;
            for (const auto &fn : fns)
                if (fn(ke))
                    return true;
            break;
        }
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
            // The window taking the focus back (after a message box) is not an entry.
            const auto r = static_cast<QFocusEvent *>(ev)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                adia(entradas);
            break;
        }
        case QEvent::FocusOut:
            // Another window coming up (a message box, a modal form, a popup) is not a leave.
            if (saiuDentro(ev))
                adia(saidas);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void adia(const QList<std::function<void()>> &fns)
    {
        // Run after the focus change, and only while the window is still shown.
        for (const auto &fn : fns)
            QTimer::singleShot(0, w_, [w = w_, fn] {
                if (w->window()->isVisible())
                    fn();
            });
    }
    QWidget *w_;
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

void aoSair(QWidget *w, std::function<void()> fn)
{
    Gancho::de(w)->saidas.append(std::move(fn));
}

void aoMudar(QLineEdit *box, std::function<void(const QString &)> fn)
{
    QObject::connect(box, &QLineEdit::textChanged, box, std::move(fn));
}

void maiusculasAoDigitar(QLineEdit *box)
{
    aoTeclar(box, [box](QKeyEvent *ev) {
        const QString t = ev->text();
        if (t.size() != 1 || !t[0].isLetter() || (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QString up = t.toUpper();
        if (up == t)
            return false;
        box->insert(up);
        return true;
    });
}

void semBrancoInicial(QLineEdit *box)
{
    aoTeclar(box, [box](QKeyEvent *ev) { return ev->text() == u" " && box->text().isEmpty(); });
}

void nomeProprioAoDigitar(QLineEdit *box)
{
    aoMudar(box, [box](const QString &t) {
        Q_UNUSED(t);
        aplicaNomeProprio(box);
    });
}

bool aplicaNomeProprio(QLineEdit *box)
{
    if (!caretNoFim(box))
        return false;
    const QString t = box->text();
    const QString p = nomeProprio(t);
    if (p == t)
        return false;
    box->setText(p);
    box->setCursorPosition(int(p.size()));
    return true;
}

bool saiuDentro(const QEvent *ev)
{
    if (ev->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<const QFocusEvent *>(ev)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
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
    aoEntrar(box, [box, g] {
        if (g && box->hasFocus() && g->text().isEmpty())
            g->setFocus();
    });
}

} // namespace kelmo
