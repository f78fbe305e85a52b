#include "ui/patterns/MaskedEdit.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace kelmo {

static bool posicaoDeEntrada(QChar c)
{
    return c == u'#' || c == u'9' || c == u'?' || c == u'A' || c == u'a' || c == u'&' || c == u'C';
}

QString MaskedEdit::mascaraQt(const QString &mascara, QChar prompt)
{
    static const QString especiais = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    QString out;
    for (QChar c : mascara) {
        switch (c.unicode()) {
        case u'#': case u'9': out += u'0'; break;                 // digit, may stay empty
        case u'?': out += u'a'; break;                            // letter
        case u'A': case u'a': out += u'n'; break;                 // letter or digit
        case u'&': case u'C': out += u'x'; break;                 // any character
        default:
            if (especiais.contains(c))
                out += u'\\';
            out += c;
        }
    }
    return out + u';' + prompt;
}

MaskedEdit::MaskedEdit(const QString &mascara, QWidget *parent, QChar prompt) : QLineEdit(parent), prompt_(prompt)
{
    setMascara(mascara);
}

void MaskedEdit::setMascara(const QString &mascara)
{
    mascara_ = mascara;
    vazio_.clear();
    for (QChar c : mascara)
        vazio_ += posicaoDeEntrada(c) ? prompt_ : c;
    setInputMask(mascaraQt(mascara, prompt_));
}

void MaskedEdit::setTexto(const QString &t)
{
    setText(t);
}

int MaskedEdit::depoisDoUltimoDigito() const
{
    const QString t = texto();
    const int n = int(qMin(mascara_.size(), t.size()));
    int ultimo = -1;
    for (int i = 0; i < n; ++i)
        if (posicaoDeEntrada(mascara_[i]) && t[i] != prompt_)
            ultimo = i;
    for (int i = ultimo + 1; i < n; ++i)
        if (posicaoDeEntrada(mascara_[i]))
            return i;
    return int(t.size());
}

void MaskedEdit::entraNumero()
{
    if (estaVazio()) {
        deselect();
        setCursorPosition(depoisDoUltimoDigito());
    } else {
        selectAll();
    }
}

void MaskedEdit::focusInEvent(QFocusEvent *ev)
{
    QLineEdit::focusInEvent(ev);
    if (telefone_) {
        // The window coming back to the front is not an entry.
        const Qt::FocusReason r = ev->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
            return;
        // A mouse press brings the focus before it places the caret: it is placed
        // again there (mousePressEvent).
        entrouPorClique_ = r == Qt::MouseFocusReason;
        entraNumero();
        // Again after the form's own select-all, which is deferred, unless a key or
        // a paste came first.
        QPointer<MaskedEdit> g(this);
        const quint64 teclas = teclas_;
        const QString antes = texto();
        QTimer::singleShot(0, this, [g, teclas, antes] {
            if (g && g->hasFocus() && g->teclas_ == teclas && g->texto() == antes)
                g->entraNumero();
        });
        return;
    }
    aplicaEntrada();
}

void MaskedEdit::aplicaEntrada()
{
    // After the form's own select-all, which is deferred too.
    QPointer<MaskedEdit> g(this);
    QTimer::singleShot(0, this, [g] {
        if (!g || !g->hasFocus())
            return;
        switch (g->aoEntrar_) {
        case AoEntrar::SelecionaTudo: g->selectAll(); break;
        case AoEntrar::DaPosicao1: g->setSelection(1, int(g->vazio_.size()) - 1); break;
        case AoEntrar::CaretNaPosicao1: g->deselect(); g->setCursorPosition(1); break;
        case AoEntrar::CaretNoInicio: g->deselect(); g->setCursorPosition(0); break;
        case AoEntrar::TudoOuCaretNoInicio:
            if (g->estaVazio()) {
                g->deselect();
                g->setCursorPosition(0);
            } else {
                g->selectAll();
            }
            break;
        }
    });
}

void MaskedEdit::focusOutEvent(QFocusEvent *ev)
{
    entrouPorClique_ = false;
    QLineEdit::focusOutEvent(ev);
}

void MaskedEdit::keyPressEvent(QKeyEvent *ev)
{
    ++teclas_;
    QLineEdit::keyPressEvent(ev);
}

void MaskedEdit::mousePressEvent(QMouseEvent *ev)
{
    const bool entrada = std::exchange(entrouPorClique_, false);
    QLineEdit::mousePressEvent(ev);
    if (!telefone_ || ev->button() != Qt::LeftButton || (ev->modifiers() & Qt::ShiftModifier))
        return;
    if (entrada) {
        entraNumero();
        return;
    }
    const int p = depoisDoUltimoDigito();
    if (!hasSelectedText() && cursorPosition() > p)
        setCursorPosition(p);
}

} // namespace kelmo
