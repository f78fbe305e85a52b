/*
 * Links two handlers through semCompletar: the key handler decides whether completion is stopped,
 * and the text handler reads that before it searches and rewrites the box.
 */
#include "ui/patterns/TypeAhead.h"
#include "ui/patterns/FieldKit.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace kelmo {

TypeAhead::TypeAhead(QLineEdit *box, Busca busca, Apagar apagar) : QObject(box), box_(box), busca_(std::move(busca))
{
    aoTeclar(box_, [this, apagar](QKeyEvent *ev) {
        if (ev->key() == Qt::Key_Backspace || ev->key() == Qt::Key_Delete)
            semCompletar = apagar == Apagar::Alterna ? !semCompletar : true;
        else
            semCompletar = false;
        return false;
    });
    aoMudar(box_, [this](const QString &t) { mudou(t); });
}

void TypeAhead::mudou(const QString &t)
{
    if (!t.isEmpty() && !semCompletar) {
        if (auto nome = busca_(t)) {
            // The registered name, whose beginning matched without regard to case
            // and accents, replaces what was typed.
            const QString novo = nomeProprio(nome->left(limiteDigitacao(box_)));
            // Held during setText, so that the change it raises is not completed again.
            semCompletar = true;
            box_->setText(novo);
            // With "mar" typed and "Maria" written, selects 2 characters from position 3.
            box_->setSelection(int(t.size()), int(novo.size() - t.size()));
            semCompletar = false;
        } else if (caretNoFim(box_)) {
            // Only with the caret at the end, because the rewrite leaves it there and would pull
            // it out of an edit mid-text.
            const QString p = nomeProprio(t);
            semCompletar = true;
            box_->setText(p);
            box_->setCursorPosition(int(p.size()));
            semCompletar = false;
        }
    }
    // Checked even while completion is stopped, as when Backspace empties the box.
    if (box_->text().isEmpty() && aoEsvaziar)
        aoEsvaziar();
}

} // namespace kelmo
