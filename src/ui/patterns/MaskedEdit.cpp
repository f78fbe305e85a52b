#include "ui/patterns/MaskedEdit.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/Telefone.h"
#include "ui/patterns/FormBase.h"
#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <utility>

namespace kelmo {

static bool posicaoDeEntrada(QChar c)
{
    return c == u'#' || c == u'9' || c == u'?' || c == u'A' || c == u'a' || c == u'&' || c == u'C';
}

// The position of a digit place (0 the first) in a mask, or its end.
static int posicaoDoLugar(const QString &mascara, int lugar)
{
    for (int i = 0, n = 0; i < int(mascara.size()); ++i)
        if (posicaoDeEntrada(mascara[i]) && n++ == lugar)
            return i;
    return int(mascara.size());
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
    vazio_.clear();
    for (QChar c : mascara)
        vazio_ += posicaoDeEntrada(c) ? prompt_ : c;
    poeMascara(mascara);
}

void MaskedEdit::poeMascara(const QString &mascara)
{
    mascara_ = mascara;
    setInputMask(mascaraQt(mascara, prompt_));
}

void MaskedEdit::setTexto(const QString &t)
{
    seq_.ativa = false;
    esqueceHistorico();
    if (telefone_)
        poeTelefone(telefoneNaMascara(t), -1, false);
    else
        setText(t);
}

// ---------------------------------------------------------------- phone boxes

void MaskedEdit::setTelefone(bool on)
{
    if (on && !telefone_) {
        // The empty phone is the eight-digit form's, whichever form is shown.
        setMascara(QString::fromLatin1(MascaraTelefoneOito));
        connect(this, &QLineEdit::textEdited, this, &MaskedEdit::ajustaForma);
    } else if (!on && telefone_) {
        disconnect(this, &QLineEdit::textEdited, this, &MaskedEdit::ajustaForma);
    }
    esqueceHistorico();
    telefone_ = on;
}

void MaskedEdit::poeTelefone(const QString &mostrado, int caret, bool digitado)
{
    const QString antes = displayText();
    {
        const QSignalBlocker bloqueio(this);
        const QString m = mascaraDoTelefone(mostrado);
        if (m != mascara_)
            poeMascara(m);
        setText(mostrado);
        setCursorPosition(caret < 0 ? int(displayText().size()) : caret);
    }
    if (displayText() == antes)
        return;
    if (digitado)
        emit textEdited(text());
    emit textChanged(text());
}

int MaskedEdit::lugarDesde(int posicao) const
{
    for (int i = qMax(posicao, 0); i < mascara_.size(); ++i)
        if (posicaoDeEntrada(mascara_[i]))
            return i;
    return -1;
}

MaskedEdit::Lugares MaskedEdit::lugares(int inicio, int fim) const
{
    const QString t = displayText();
    Lugares l;
    l.lugar = -1;
    for (int i = 0; i < int(mascara_.size()) && i < int(t.size()); ++i) {
        if (!posicaoDeEntrada(mascara_[i]))
            continue;
        if (l.lugar < 0 && i >= inicio)
            l.lugar = int(l.vagas.size());
        if (i >= inicio && i < fim)
            ++l.quantos;
        l.vagas += t[i].isDigit() ? t[i] : QChar(u'_');
    }
    if (l.lugar < 0)
        l.lugar = int(l.vagas.size());
    return l;
}

MaskedEdit::Estado MaskedEdit::estado() const
{
    return {mascara_, displayText(), cursorPosition(), hasSelectedText() ? selectionStart() : -1,
            int(selectedText().size())};
}

void MaskedEdit::restaura(const Estado &e)
{
    const QSignalBlocker bloqueio(this);
    if (mascara_ != e.mascara)
        poeMascara(e.mascara);
    setText(e.texto);
    if (e.selecao >= 0)
        setSelection(e.selecao, e.tamanho);
    else
        setCursorPosition(e.caret);
}

MaskedEdit::Destino MaskedEdit::destino() const
{
    const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    const Lugares l = lugares(inicio, inicio + int(selectedText().size()));
    Destino d;
    d.selecao = l.quantos > 0;
    d.vagas = d.selecao ? lugaresApagados(l.vagas, l.lugar, l.quantos) : l.vagas;
    d.lugar = lugarDoDigito(d.vagas, l.lugar);
    return d;
}

// One digit, typed or pasted, at the place after the caret (or in place of the
// selected places, those after them closing up), by the rule of core/Telefone.h.
// False when no number of the box can take it; the box is then as it was.
bool MaskedEdit::entraDigito(QChar c)
{
    const Destino d = destino();
    const std::optional<QString> n = digitoDigitado(d.vagas, d.lugar, c);
    if (!n)
        return false;
    if (*n == d.vagas)
        return true; // the trunk prefix, passed over (a selection stays)
    const bool alemDoFim = d.lugar == d.vagas.size();
    if (!d.selecao && !alemDoFim && lugarDesde(cursorPosition()) == posicaoDoLugar(mascara_, d.lugar)) {
        QString escrito = d.vagas;
        escrito[d.lugar] = c;
        if (*n == escrito) {
            insert(QString(c)); // into an empty place at the caret, as the mask writes it
            return true;
        }
    }
    QString mostrado = formataTelefone(*n);
    if (const std::optional<QString> oito = naFormaOito(mostrado))
        mostrado = *oito;
    poeTelefone(mostrado, alemDoFim ? -1 : posicaoDoLugar(mascaraDoTelefone(mostrado), d.lugar + 1), true);
    return true;
}

// A digit typed. One inside the number the box holds is judged by itself; digits
// typed into empty places in one go are one number, refused whole as its paste
// would be, and the rest of a refused one is passed over while the go lasts.
void MaskedEdit::digitaDigito(QChar c)
{
    const bool seguida = seq_.ativa && emSeguida_ && estado() == seq_.depois;
    if (seguida && seq_.recusada)
        return; // the rest of a refused number
    const Destino d = destino();
    if (d.lugar < d.vagas.size() && d.vagas[d.lugar].isDigit()) {
        seq_.ativa = false;
        if (!entraDigito(c))
            bipa();
        return;
    }
    if (!seguida)
        seq_ = {true, false, estado(), {}};
    if (!entraDigito(c)) {
        const QString antes = displayText();
        const QScopedValueRollback guarda(ajustando_, true);
        restaura(seq_.antes);
        if (displayText() != antes) {
            emit textEdited(text());
            emit textChanged(text());
        }
        seq_.recusada = true;
        bipa();
    }
    seq_.depois = estado();
}

// Backspace (the digit before the caret) or Delete (the one after it), or the
// selected places: out of the number, the digits after them moving back.
void MaskedEdit::apagaTelefone(bool paraTras)
{
    int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    int fim = inicio + int(selectedText().size());
    if (!hasSelectedText()) {
        if (paraTras) {
            while (--inicio >= 0 && !(inicio < int(mascara_.size()) && posicaoDeEntrada(mascara_[inicio])))
                ;
        } else {
            inicio = lugarDesde(inicio);
        }
        if (inicio < 0)
            return; // no digit place there
        fim = inicio + 1;
    }
    const Lugares l = lugares(inicio, fim);
    if (l.quantos == 0) {
        deselect();
        setCursorPosition(inicio);
        return;
    }
    const QString mostrado = formataTelefone(lugaresApagados(l.vagas, l.lugar, l.quantos));
    poeTelefone(mostrado, posicaoDoLugar(mascaraDoTelefone(mostrado), l.lugar), true);
}

// ---- undo

void MaskedEdit::comoPasso(Tipo tipo, const std::function<void()> &faz)
{
    if (emPasso_) {
        faz();
        return;
    }
    const Estado antes = estado();
    {
        const QScopedValueRollback guarda(emPasso_, true);
        faz();
    }
    const Estado depois = estado();
    if (depois.texto == antes.texto && depois.mascara == antes.mascara)
        return;
    refazer_.clear();
    if (tipo != Tipo::Outro && !desfazer_.isEmpty() && desfazer_.last().tipo == tipo
        && desfazer_.last().depois == antes) {
        Passo &p = desfazer_.last();
        p.depois = depois;
        if (p.antes.texto == p.depois.texto && p.antes.mascara == p.depois.mascara)
            desfazer_.removeLast(); // back as it was (a refused number)
        return;
    }
    desfazer_.append({antes, depois, tipo});
}

void MaskedEdit::esqueceHistorico()
{
    desfazer_.clear();
    refazer_.clear();
}

bool MaskedEdit::podeDesfazer() const
{
    return !isReadOnly() && !desfazer_.isEmpty() && desfazer_.last().depois.texto == displayText();
}

bool MaskedEdit::podeRefazer() const
{
    return !isReadOnly() && !refazer_.isEmpty() && refazer_.last().antes.texto == displayText();
}

// An edit taken back, or done again, only over the text it left (or found): once
// the box was written otherwise, the history no longer fits it and is forgotten.
void MaskedEdit::desfaz()
{
    if (desfazer_.isEmpty() || isReadOnly())
        return;
    if (!podeDesfazer())
        return esqueceHistorico();
    const Passo p = desfazer_.takeLast();
    mostraPasso(p.antes);
    refazer_.append(p);
}

void MaskedEdit::refaz()
{
    if (refazer_.isEmpty() || isReadOnly())
        return;
    if (!podeRefazer())
        return esqueceHistorico();
    const Passo p = refazer_.takeLast();
    mostraPasso(p.depois);
    desfazer_.append(p);
}

void MaskedEdit::mostraPasso(const Estado &e)
{
    seq_.ativa = false;
    const QString antes = displayText();
    const QScopedValueRollback guarda(ajustando_, true);
    restaura(e);
    if (displayText() != antes) {
        emit textEdited(text());
        emit textChanged(text());
    }
}

// ---- keys

qint64 MaskedEdit::relogio() const
{
    if (auto *f = qobject_cast<FormBase *>(window()))
        return f->ctx().clk().now().toMSecsSinceEpoch();
    return QDateTime::currentMSecsSinceEpoch();
}

bool MaskedEdit::teclaTelefone(QKeyEvent *ev)
{
    if (isReadOnly())
        return false;
    if ((ev->key() == Qt::Key_Backspace || ev->key() == Qt::Key_Delete)
        && (ev->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        seq_.ativa = false;
        apagaTelefone(ev->key() == Qt::Key_Backspace);
        ev->accept();
        return true;
    }
    if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = ev->text();
    if (t.size() != 1)
        return false;
    const QChar c = t.front();
    if (c >= u'0' && c <= u'9')
        digitaDigito(c);
    else if (c != u'+' && !separadorDeTelefone(c))
        return false; // the mask refuses it, as any box's
    ev->accept();
    return true;
}

// After a change the box did not make itself (typing over a selection, Backspace,
// Delete, a cut): a nine-digit number left with ten digits or fewer, one after the
// other from the first place, goes back to the eight-digit form, the caret before
// the same digit place.
void MaskedEdit::ajustaForma()
{
    if (ajustando_)
        return;
    const std::optional<QString> oito = naFormaOito(displayText());
    if (!oito)
        return;
    int lugares = 0;
    for (int i = 0; i < cursorPosition() && i < mascara_.size(); ++i)
        if (posicaoDeEntrada(mascara_[i]))
            ++lugares;
    const QScopedValueRollback guarda(ajustando_, true);
    poeTelefone(*oito, posicaoDoLugar(QString::fromLatin1(MascaraTelefoneOito), lugares), true);
}

void MaskedEdit::colaTelefone(const QString &texto)
{
    if (isReadOnly() || texto.isEmpty())
        return;
    if (!emPasso_)
        return comoPasso(Tipo::Outro, [this, texto] { colaTelefone(texto); });
    if (const std::optional<QString> d = numeroTelefone(texto)) {
        poeTelefone(formataTelefone(*d), -1, true);
        return;
    }
    const QString antes = displayText();
    if (const std::optional<QString> d = numeroSemDdd(texto)) {
        // The area code stays as the box holds it.
        const QString n = formataTelefone(QStringLiteral("11") + *d).mid(4);
        poeTelefone(antes.left(4) + n, -1, true);
        return;
    }
    if (pedacoDeTelefone(texto)) {
        // Entered digit by digit, as typed; the handlers hear of the end result.
        const Estado estadoAntes = estado();
        bool entrou = true;
        {
            const QSignalBlocker bloqueio(this);
            const QScopedValueRollback guarda(ajustando_, true);
            for (QChar c : texto)
                if (c >= u'0' && c <= u'9' && !(entrou = entraDigito(c)))
                    break;
            if (entrou) {
                if (const std::optional<QString> oito = naFormaOito(displayText()))
                    poeTelefone(*oito, -1, false);
            } else {
                restaura(estadoAntes);
            }
        }
        if (entrou) {
            if (displayText() != antes) {
                emit textEdited(text());
                emit textChanged(text());
            }
            return;
        }
    }
    bipa();
}

void MaskedEdit::cortaTelefone()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    if (!emPasso_)
        return comoPasso(Tipo::Outro, [this] { cortaTelefone(); });
    seq_.ativa = false;
    copy();
    apagaTelefone(false);
}

void MaskedEdit::bipa()
{
    if (auto *f = qobject_cast<FormBase *>(window()))
        f->ctx().msgs().beep();
    else
        QApplication::beep();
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
    seq_.ativa = false;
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
        adia(this, [g, teclas, antes] {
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
    adia(this, [g] {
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
    seq_.ativa = false;
    QLineEdit::focusOutEvent(ev);
}

void MaskedEdit::keyPressEvent(QKeyEvent *ev)
{
    ++teclas_;
    const auto comum = [this, ev] {
        // Any key but a modifier ends the digits typed one after another.
        const int k = ev->key();
        if (k != Qt::Key_Shift && k != Qt::Key_Control && k != Qt::Key_Alt && k != Qt::Key_AltGr
            && k != Qt::Key_Meta)
            seq_.ativa = false;
        QLineEdit::keyPressEvent(ev);
    };
    if (!telefone_)
        return comum();
    // The go of typing: the keys' own times when both have one, else the clock's.
    const Momento agora{ev->timestamp(), relogio()};
    emSeguida_ = false;
    if (ultimaTecla_) {
        const qint64 pausa = agora.sistema && ultimaTecla_->sistema
                                 ? qint64(agora.sistema) - qint64(ultimaTecla_->sistema)
                                 : agora.relogio - ultimaTecla_->relogio;
        emSeguida_ = pausa >= 0 && pausa <= QApplication::keyboardInputInterval();
    }
    ultimaTecla_ = agora;
    if (!isReadOnly()) {
        const auto mods = ev->modifiers() & ~Qt::KeypadModifier;
        const int k = ev->key();
        const bool refazer = ev->matches(QKeySequence::Redo)
                             || (k == Qt::Key_Y && mods == Qt::ControlModifier)
                             || (k == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
        if (refazer || ev->matches(QKeySequence::Undo)) {
            refazer ? refaz() : desfaz();
            ev->accept();
            return;
        }
    }
    if (ev->matches(QKeySequence::Cut) && !isReadOnly()) {
        cortaTelefone();
        ev->accept();
        return;
    }
    const bool apaga = (ev->key() == Qt::Key_Backspace || ev->key() == Qt::Key_Delete)
                       && (ev->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool digito = !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                        && ev->text().size() == 1 && ev->text().front().isDigit();
    comoPasso(apaga ? Tipo::Apaga : digito ? Tipo::Digito : Tipo::Outro, [&] {
        if (!teclaTelefone(ev))
            comum();
    });
}

void MaskedEdit::mousePressEvent(QMouseEvent *ev)
{
    const bool entrada = std::exchange(entrouPorClique_, false);
    seq_.ativa = false;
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
