// The application's one watch over its entry boxes: what is typed, committed by an
// input method, pasted or dropped into a box keeps to the box's limit and key rules
// and is composed (NFC) as it enters.
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/Digitacao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/GanchosCaixa.h"
#include "ui/patterns/MaskedEdit.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace kelmo {

namespace {

// The text a key enters into a one-line box (the test Qt's line edit makes).
QString digitado(const QLineEdit *, const QKeyEvent *ke)
{
    const QString t = ke->text();
    if (t.isEmpty())
        return {};
    const QChar c = t.front();
    if (c.category() == QChar::Other_Format)
        return t;
    const auto m = ke->modifiers();
    if (m == Qt::ControlModifier || m == (Qt::ShiftModifier | Qt::ControlModifier))
        return {};
    const bool entra = c.isPrint() || c.category() == QChar::Other_PrivateUse
                       || (c.isHighSurrogate() && t.size() > 1 && t.at(1).isLowSurrogate());
    return entra ? t : QString();
}

// The text a key enters into a box of several lines: a printable character, or a
// new line for Enter where Enter starts one.
QString digitado(const CaixaLinhas *box, const QKeyEvent *ke)
{
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        return box->quebras() == CaixaLinhas::Quebras::Digitadas ? QStringLiteral("\n") : QString();
    const QString t = ke->text();
    return !t.isEmpty() && t.front().isPrint() ? t : QString();
}

// A key that enters text: the box takes it as it comes unless it passes the limit
// or composes with what is before the caret; then the key becomes what still fits,
// composed. A box off a form runs its key rules first, as the box would.
template <class Caixa> bool tecla(Caixa *box, QKeyEvent *ke)
{
    const QString t = digitado(box, ke);
    if (t.isEmpty())
        return false;
    const bool cabe = !limitado(box) || t.size() <= espaco(box);
    if (cabe && !compoe(box, t))
        return false;
    if (!regrasAntesDaAplicacao(box) && aplicaRegrasDeTecla(box, ke))
        return true;
    if (t != u"\n")
        insereDigitado(box, t);
    ke->accept();
    return true;
}

// Text an input method commits enters as typed keys do (cola()): through the box's
// key rules and limit, composed, and a selection stays when none of it enters. The
// composition it ends and the range it replaces go first; the one it starts after.
template <class Caixa> bool compromisso(Caixa *box, QInputMethodEvent *ie)
{
    if (ie->commitString().isEmpty())
        return false;
    const QString texto = ie->commitString();
    QInputMethodEvent antes;
    antes.setCommitString(QString(), ie->replacementStart(), ie->replacementLength());
    QCoreApplication::sendEvent(box, &antes);
    cola(box, texto);
    if (!ie->preeditString().isEmpty()) {
        QInputMethodEvent depois(ie->preeditString(), ie->attributes());
        QCoreApplication::sendEvent(box, &depois);
    }
    ie->accept();
    return true;
}

bool linha(QLineEdit *box, QEvent *ev)
{
    QClipboard *cb = QGuiApplication::clipboard();
    switch (ev->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(ev);
        // Alt with a character is an access key: when no control of the window took
        // it, it types nothing (the box would put the letter in place of its
        // selection, a masked box empty the places selected).
        const auto m = ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
        if (m == Qt::AltModifier && !ke->text().isEmpty() && ke->text().front().isPrint()) {
            ke->accept();
            return true;
        }
        if (!ke->matches(QKeySequence::Paste))
            return box->inputMask().isEmpty() && tecla(box, ke); // a mask has its own positions
        const bool selecao = ke->key() == Qt::Key_Insert && ke->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                             && cb->supportsSelection();
        cola(box, cb->text(selecao ? QClipboard::Selection : QClipboard::Clipboard));
        return true;
    }
    case QEvent::InputMethod:
        return compromisso(box, static_cast<QInputMethodEvent *>(ev));
    case QEvent::MouseButtonRelease: {
        // The press already placed the caret.
        auto *me = static_cast<QMouseEvent *>(ev);
        if (me->button() != Qt::MiddleButton || !cb->supportsSelection())
            return false;
        box->deselect();
        cola(box, cb->text(QClipboard::Selection));
        return true;
    }
    case QEvent::Drop: {
        auto *de = static_cast<QDropEvent *>(ev);
        if (!de->mimeData()->hasText())
            return false;
        // Text moved within the box was typed or pasted there already; copied within
        // it, it still keeps to the limit. From elsewhere it is pasted.
        const bool deDentro = de->source() == box;
        if (deDentro && (de->dropAction() != Qt::CopyAction || !limitado(box)))
            return false;
        box->deselect();
        box->setCursorPosition(box->cursorPositionAt(de->position().toPoint()));
        de->acceptProposedAction();
        if (deDentro) {
            insereDigitado(box, de->mimeData()->text());
        } else {
            cola(box, de->mimeData()->text());
            box->setFocus(Qt::MouseFocusReason);
        }
        return true;
    }
    case QEvent::ContextMenu: {
        if (box->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QMenu *menu = box->createStandardContextMenu();
        if (!menu)
            return false;
        // The menu's Paste is the action that calls the box's paste().
        for (QAction *a : menu->actions()) {
            const bool colar = QObject::disconnect(a, SIGNAL(triggered()), box, SLOT(paste()))
                               | QObject::disconnect(a, &QAction::triggered, box, &QLineEdit::paste);
            if (colar) {
                QPointer<QLineEdit> g(box);
                QObject::connect(a, &QAction::triggered, box, [g] {
                    if (g)
                        cola(g, QGuiApplication::clipboard()->text());
                });
            }
            // A phone box keeps its own history of edits (MaskedEdit::desfaz) and cuts
            // as it deletes (MaskedEdit::cortaTelefone).
            auto *fone = qobject_cast<MaskedEdit *>(box);
            if (!fone || !fone->telefone())
                continue;
            if (QObject::disconnect(a, &QAction::triggered, box, &QLineEdit::undo)) {
                a->setEnabled(fone->podeDesfazer());
                QObject::connect(a, &QAction::triggered, fone, &MaskedEdit::desfaz);
            } else if (QObject::disconnect(a, &QAction::triggered, box, &QLineEdit::redo)) {
                a->setEnabled(fone->podeRefazer());
                QObject::connect(a, &QAction::triggered, fone, &MaskedEdit::refaz);
            } else if (QObject::disconnect(a, SIGNAL(triggered()), box, SLOT(cut()))
                       | QObject::disconnect(a, &QAction::triggered, box, &QLineEdit::cut)) {
                // And its own cut, the digits after the selection closing up.
                QObject::connect(a, &QAction::triggered, fone, &MaskedEdit::cortaTelefone);
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(ev)->globalPos());
        return true;
    }
    default:
        return false;
    }
}

// A box of several lines pastes and takes drops through cola() itself
// (CaixaLinhas::insertFromMimeData).
bool linhas(CaixaLinhas *box, QEvent *ev)
{
    switch (ev->type()) {
    case QEvent::KeyPress:
        return tecla(box, static_cast<QKeyEvent *>(ev));
    case QEvent::InputMethod:
        return compromisso(box, static_cast<QInputMethodEvent *>(ev));
    default:
        return false;
    }
}

// Installed on the application when it starts, before any form, it sees a box's
// events after every form's key preview (and the box handlers the form runs), just
// before the box takes them.
class VigiaDigitacao : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        if (auto *box = qobject_cast<QLineEdit *>(obj))
            return !box->isReadOnly() && box->isEnabled() && linha(box, ev);
        if (auto *box = qobject_cast<CaixaLinhas *>(obj))
            return !box->isReadOnly() && box->isEnabled() && linhas(box, ev);
        return false;
    }
};

void vigiaDigitacao()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        qApp->installEventFilter(new VigiaDigitacao(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(vigiaDigitacao)

} // namespace kelmo
