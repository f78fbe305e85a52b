#include "ui/patterns/FieldKit.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FormBase.h"
#include "core/Formatacao.h"
#include "data/TextCompare.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/ValorInteiro.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <type_traits>

namespace kelmo {

static const char *kEscrevendo = "kelmoEscritaDoPrograma";

namespace {

template <class Caixa> void escreveEm(Caixa *box, const QString &texto)
{
    box->setProperty(kEscrevendo, true);
    if constexpr (std::is_same_v<Caixa, QLineEdit>) {
        if (auto *m = qobject_cast<MaskedEdit *>(box))
            m->setTexto(texto);
        else
            box->setText(texto);
    } else {
        box->setText(texto);
    }
    box->setProperty(kEscrevendo, false);
    // The caret goes to the start, unless a change handler selected a part.
    if (!box->hasSelectedText())
        box->setCursorPosition(0);
}

} // namespace

void escreve(QLineEdit *box, const QString &texto)
{
    escreveEm(box, texto);
    mostraValorInteiro(box);
}

void escreve(CaixaLinhas *box, const QString &texto)
{
    escreveEm(box, texto);
}

void mostraGuardado(QLineEdit *box, const QString &guardado)
{
    const QString texto = storedSpelling(box->text(), guardado);
    if (texto != box->text())
        escreve(box, texto);
}

bool escritaDoPrograma(const QLineEdit *box)
{
    return box->property(kEscrevendo).toBool();
}

bool escritaDoPrograma(const CaixaLinhas *box)
{
    return box->property(kEscrevendo).toBool();
}

bool caretNoFim(const QLineEdit *box)
{
    return !escritaDoPrograma(box) && box->cursorPosition() == box->text().size();
}

bool caretNoFim(const CaixaLinhas *box)
{
    return !escritaDoPrograma(box) && box->cursorPosition() == box->text().size();
}

// ---- length limits

static const char *kLimite = "kelmoLimiteDigitacao";

void limitaDigitacao(QLineEdit *box, int maximo)
{
    box->setProperty(kLimite, maximo > 0 ? QVariant(maximo) : QVariant());
}

void limitaDigitacao(CaixaLinhas *box, int maximo)
{
    box->setMaxLength(maximo);
}

int limiteDigitacao(const QLineEdit *box)
{
    const QVariant v = box->property(kLimite);
    return v.isValid() ? v.toInt() : box->maxLength();
}

namespace {

// Whether the box's limit is ours to keep (a mask has its own positions).
bool limitado(const QLineEdit *box)
{
    return box->property(kLimite).isValid() && box->inputMask().isEmpty();
}

// The characters typing may still add: the limit less the text that stays once
// the selection is replaced.
qsizetype espaco(const QLineEdit *box)
{
    return limiteDigitacao(box) - (box->text().size() - box->selectedText().size());
}

// At most `n` characters of the text, never half a surrogate pair.
QString ate(const QString &texto, qsizetype n)
{
    if (texto.size() <= n)
        return texto;
    QString t = texto.left(qMax<qsizetype>(n, 0));
    if (!t.isEmpty() && t.back().isHighSurrogate())
        t.chop(1);
    return t;
}

// Whether a line edit enters the key's text (the test Qt's line edit makes).
bool entraComoTexto(const QKeyEvent *ke)
{
    const QString t = ke->text();
    if (t.isEmpty())
        return false;
    const QChar c = t.front();
    if (c.category() == QChar::Other_Format)
        return true;
    const auto m = ke->modifiers();
    if (m == Qt::ControlModifier || m == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && t.size() > 1 && t.at(1).isLowSurrogate());
}

// Keeps what is typed into a limited box within its limit. Installed on the
// application first, it sees a key after every form's key preview (and the box
// handlers the form runs), just before the box takes it, where the widget's own
// limit would act. A handler that types another character itself goes through
// insereDigitado().
class Limites : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
            break;
        default:
            return false;
        }
        auto *box = qobject_cast<QLineEdit *>(obj);
        if (!box || !limitado(box) || box->isReadOnly())
            return false;
        switch (ev->type()) {
        case QEvent::KeyPress: {
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (!entraComoTexto(ke) || ke->text().size() <= espaco(box))
                return false;
            insereDigitado(box, ke->text()); // what still fits, if anything
            return true;
        }
        case QEvent::InputMethod: {
            auto *ie = static_cast<QInputMethodEvent *>(ev);
            const qsizetype cabe = espaco(box) + ie->replacementLength();
            if (ie->commitString().size() > cabe)
                ie->setCommitString(ate(ie->commitString(), cabe), ie->replacementStart(), ie->replacementLength());
            return false;
        }
        case QEvent::Drop: {
            // Text copied within the box (from elsewhere it is pasted, cola()).
            auto *de = static_cast<QDropEvent *>(ev);
            if (de->source() != box || de->dropAction() != Qt::CopyAction || !de->mimeData()->hasText())
                return false;
            box->deselect();
            box->setCursorPosition(box->cursorPositionAt(de->position().toPoint()));
            de->acceptProposedAction();
            insereDigitado(box, de->mimeData()->text());
            return true;
        }
        default:
            return false;
        }
    }
};

void vigiaLimites()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        qApp->installEventFilter(new Limites(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(vigiaLimites)

void insereDigitado(QLineEdit *box, const QString &texto)
{
    if (!box->inputMask().isEmpty()) {
        box->insert(texto);
        return;
    }
    const QString t = ate(texto, espaco(box));
    if (!t.isEmpty())
        box->insert(t);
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

    // Runs the key handlers; true when one took the key.
    bool tecla(QKeyEvent *ke)
    {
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

void aoMudar(CaixaLinhas *box, std::function<void(const QString &)> fn)
{
    QObject::connect(box, &CaixaLinhas::textoMudou, box, std::move(fn));
}

namespace {

// Whether typing can enter the character: what a line edit takes from a key (a
// printable character, a format character, a private-use one, a whole surrogate
// pair), less the line and paragraph separators, which are line breaks.
bool digitavel(char32_t cp)
{
    if (cp > 0xFFFF)
        return true;
    const QChar c{char16_t(cp)};
    if (c.isSurrogate())
        return false; // half a pair
    switch (c.category()) {
    case QChar::Other_Format:
    case QChar::Other_PrivateUse:
        return true;
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return c.isPrint();
    }
}

// The key a keyboard sends with the character, as the key handlers see it.
int teclaDe(char32_t cp)
{
    return cp <= 0xFFFF ? int(QChar::toUpper(cp)) : int(Qt::Key_unknown);
}

bool temMascara(const QLineEdit *box) { return !box->inputMask().isEmpty(); }
bool temMascara(const CaixaLinhas *) { return false; }
// Whether Enter starts a new line in the box, so that a pasted line break does too.
bool quebraDigitada(const QLineEdit *) { return false; }
bool quebraDigitada(const CaixaLinhas *box) { return box->quebras() == CaixaLinhas::Quebras::Digitadas; }
bool quebraDeLinha(char32_t cp)
{
    return cp == u'\n' || cp == u'\r' || cp == QChar::LineSeparator || cp == QChar::ParagraphSeparator;
}
QString mostrado(const QLineEdit *box) { return box->displayText(); }
QString mostrado(const CaixaLinhas *box) { return box->text(); }
qsizetype limite(const QLineEdit *box) { return limiteDigitacao(box); }
qsizetype limite(const CaixaLinhas *box) { return box->maxLength() > 0 ? box->maxLength() : QWIDGETSIZE_MAX; }
void avisa(QLineEdit *box)
{
    emit box->textEdited(box->text());
    emit box->textChanged(box->text());
}
void avisa(CaixaLinhas *box) { box->avisaMudanca(); }

template <class Caixa> void colaEm(Caixa *box, const QString &texto)
{
    if (box->isReadOnly() || texto.isEmpty())
        return;
    auto *gancho = dynamic_cast<Gancho *>(filtroProprio(box));
    const bool comRegras = gancho && !gancho->teclas.isEmpty();
    const bool comMascara = temMascara(box);
    const QString antes = box->text();
    const QString mostradoAntes = mostrado(box);
    {
        // The box changes once, as for any paste: its handlers see the end result.
        const QSignalBlocker bloqueio(box);
        if (box->hasSelectedText())
            box->del();
        QString corrida; // characters that no handler needs to see one by one
        for (qsizetype i = 0; i < texto.size();) {
            const bool par = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
            QString ch = texto.mid(i, par ? 2 : 1);
            const char32_t cp = par ? QChar::surrogateToUcs4(texto[i], texto[i + 1]) : char32_t(texto[i].unicode());
            i += ch.size();
            const bool quebra = quebraDeLinha(cp) && quebraDigitada(box);
            if (quebra) {
                // One new line, as Enter gives, for any kind of line break ("\r\n" too).
                if (cp == u'\r' && i < texto.size() && texto[i] == u'\n')
                    ++i;
                ch = QStringLiteral("\n");
            } else if (!digitavel(cp)) {
                continue;
            }
            // A mask has its own positions; any other box ends at its maximum length.
            if (!comMascara && box->text().size() + corrida.size() + ch.size() > limite(box))
                break;
            if (!comRegras) {
                corrida += ch;
                continue;
            }
            if (quebra) {
                box->insert(ch);
                continue;
            }
            QKeyEvent ev(QEvent::KeyPress, teclaDe(cp), Qt::NoModifier, ch);
            if (!gancho->tecla(&ev))
                box->insert(ch);
        }
        if (!corrida.isEmpty())
            box->insert(corrida);
    }
    if (box->text() != antes || mostrado(box) != mostradoAntes)
        avisa(box);
}

} // namespace

void cola(QLineEdit *box, const QString &texto)
{
    colaEm(box, texto);
}

void cola(CaixaLinhas *box, const QString &texto)
{
    colaEm(box, texto);
}

namespace {

// Sends what is pasted or dropped into any entry box of the application through
// cola(): the key, the context menu, the middle button and a drop from elsewhere
// would otherwise insert it as it comes.
class Colagem : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        auto *box = qobject_cast<QLineEdit *>(obj);
        if (!box || box->isReadOnly() || !box->isEnabled())
            return false;
        QClipboard *cb = QGuiApplication::clipboard();
        switch (ev->type()) {
        case QEvent::KeyPress: {
            auto *ke = static_cast<QKeyEvent *>(ev);
            if (!ke->matches(QKeySequence::Paste))
                return false;
            const bool selecao = ke->key() == Qt::Key_Insert
                                 && ke->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                 && cb->supportsSelection();
            cola(box, cb->text(selecao ? QClipboard::Selection : QClipboard::Clipboard));
            return true;
        }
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
            // Text moved within the box was typed or pasted there already.
            if (de->source() == box || !de->mimeData()->hasText())
                return false;
            box->deselect();
            box->setCursorPosition(box->cursorPositionAt(de->position().toPoint()));
            de->acceptProposedAction();
            cola(box, de->mimeData()->text());
            box->setFocus(Qt::MouseFocusReason);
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
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent *>(ev)->globalPos());
            return true;
        }
        default:
            return false;
        }
    }
};

void vigiaColagens()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        qApp->installEventFilter(new Colagem(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(vigiaColagens)

void maiusculasAoDigitar(QLineEdit *box)
{
    aoTeclar(box, [box](QKeyEvent *ev) {
        const QString t = ev->text();
        if (t.size() != 1 || !t[0].isLetter() || (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QString up = t.toUpper();
        if (up == t)
            return false;
        insereDigitado(box, up);
        return true;
    });
}

void semBrancoInicial(QLineEdit *box)
{
    aoTeclar(box, [box](QKeyEvent *ev) { return ev->text() == u" " && box->text().isEmpty(); });
}

void semBrancoInicial(CaixaLinhas *box)
{
    aoTeclar(box, [box](QKeyEvent *ev) { return ev->text() == u" " && box->text().isEmpty(); });
}

namespace {

template <class Caixa> bool aplicaNomeProprioEm(Caixa *box)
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

} // namespace

void nomeProprioAoDigitar(QLineEdit *box)
{
    aoMudar(box, [box](const QString &) { aplicaNomeProprio(box); });
}

void nomeProprioAoDigitar(CaixaLinhas *box)
{
    aoMudar(box, [box](const QString &) { aplicaNomeProprio(box); });
}

bool aplicaNomeProprio(QLineEdit *box)
{
    return aplicaNomeProprioEm(box);
}

bool aplicaNomeProprio(CaixaLinhas *box)
{
    return aplicaNomeProprioEm(box);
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
