#include "ui/patterns/MaskedEdit.h"
#include <QPointer>
#include <QTimer>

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

void MaskedEdit::focusInEvent(QFocusEvent *ev)
{
    QLineEdit::focusInEvent(ev);
    // After the form's own select-all, which is deferred too.
    QPointer<MaskedEdit> g(this);
    QTimer::singleShot(0, this, [g] {
        if (!g || !g->hasFocus())
            return;
        switch (g->aoEntrar_) {
        case AoEntrar::SelecionaTudo: g->selectAll(); break;
        case AoEntrar::DaPosicao1: g->setSelection(1, int(g->vazio_.size()) - 1); break;
        case AoEntrar::CaretNaPosicao1: g->deselect(); g->setCursorPosition(1); break;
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

} // namespace kelmo
