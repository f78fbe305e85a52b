// What typing, pasting and an input method put into a box: the typing limit, the
// composition of what is typed (NFC: a letter and a combining accent are stored as
// the accented letter), and pasted text passing the box's key rules as typed keys.
#include "ui/patterns/Digitacao.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/GanchosCaixa.h"
#include "ui/patterns/MaskedEdit.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace kelmo {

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

bool temMascara(const QLineEdit *box) { return !box->inputMask().isEmpty(); }
bool temMascara(const CaixaLinhas *) { return false; }
qsizetype limite(const QLineEdit *box) { return limiteDigitacao(box); }
qsizetype limite(const CaixaLinhas *box) { return box->maxLength() > 0 ? box->maxLength() : QWIDGETSIZE_MAX; }

// A stretch of the box's text, from `inicio` up to `fim`.
struct Trecho {
    qsizetype inicio = 0, fim = 0;
    qsizetype tamanho() const { return fim - inicio; }
};

// The selection, or the caret where nothing is selected.
Trecho selecao(const QLineEdit *box)
{
    if (!box->hasSelectedText())
        return {box->cursorPosition(), box->cursorPosition()};
    return {box->selectionStart(), box->selectionEnd()};
}

Trecho selecao(const CaixaLinhas *box)
{
    const QTextCursor c = box->textCursor();
    return {c.selectionStart(), c.selectionEnd()};
}

void seleciona(QLineEdit *box, Trecho t)
{
    box->setSelection(int(t.inicio), int(t.tamanho()));
}

void seleciona(CaixaLinhas *box, Trecho t)
{
    QTextCursor c = box->textCursor();
    c.setPosition(int(t.inicio));
    c.setPosition(int(t.fim), QTextCursor::KeepAnchor);
    box->setTextCursor(c);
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

// Where the characters before `fim` that typed text may compose with begin: the
// last base character and the combining marks after it.
qsizetype inicioDaComposicao(const QString &t, qsizetype fim)
{
    qsizetype i = fim;
    while (i > 0 && t[i - 1].isMark())
        --i;
    if (i > 0)
        --i;
    if (i > 0 && t[i].isLowSurrogate() && t[i - 1].isHighSurrogate())
        --i;
    return i;
}

// What typing `texto` in place of the selection makes of the box: the stretch it
// replaces (the selection, and the characters before it when the text composes
// with them) and the composed text put there.
struct Troca {
    Trecho onde;
    QString por;
};

template <class Caixa> Troca troca(const Caixa *box, const QString &texto)
{
    const QString t = box->text();
    const Trecho sel = selecao(box);
    const qsizetype inicio = inicioDaComposicao(t, sel.inicio);
    const QString antes = t.mid(inicio, sel.inicio - inicio);
    const QString junto = (antes + texto).normalized(QString::NormalizationForm_C);
    if (junto.startsWith(antes))
        return {sel, junto.mid(antes.size())};
    return {{inicio, sel.fim}, junto};
}

template <class Caixa> qsizetype espacoEm(const Caixa *box)
{
    return limite(box) - (box->text().size() - selecao(box).tamanho());
}

// Whether the text typed in place of the selection fits the box once composed.
template <class Caixa> bool cabeEm(const Caixa *box, const QString &texto)
{
    const Troca tr = troca(box, texto);
    return tr.por.size() <= limite(box) - (box->text().size() - tr.onde.tamanho());
}

// Typed text put in place of the selection, composed, within the box's limit and
// cut at a whole character; nothing happens when the box has no room left.
template <class Caixa> void insereEm(Caixa *box, const QString &texto)
{
    if (temMascara(box)) {
        box->insert(texto);
        return;
    }
    const Trecho sel = selecao(box);
    Troca tr = troca(box, texto);
    const auto livre = [&] { return limite(box) - (box->text().size() - tr.onde.tamanho()); };
    if (tr.por.size() > livre() && tr.onde.inicio != sel.inicio) // composed with what is before, too long
        tr = {sel, texto.normalized(QString::NormalizationForm_C)};
    tr.por = ate(tr.por, livre());
    if (tr.por.isEmpty())
        return;
    if (tr.onde.inicio != sel.inicio)
        seleciona(box, tr.onde);
    box->insert(tr.por);
}

} // namespace

bool limitado(const QLineEdit *box)
{
    return box->property(kLimite).isValid() && !temMascara(box);
}

bool limitado(const CaixaLinhas *box)
{
    return box->maxLength() > 0;
}

qsizetype espaco(const QLineEdit *box)
{
    return espacoEm(box);
}

qsizetype espaco(const CaixaLinhas *box)
{
    return espacoEm(box);
}

bool compoe(const QLineEdit *box, const QString &texto)
{
    const Troca tr = troca(box, texto);
    return tr.por != texto || tr.onde.inicio != selecao(box).inicio;
}

bool compoe(const CaixaLinhas *box, const QString &texto)
{
    const Troca tr = troca(box, texto);
    return tr.por != texto || tr.onde.inicio != selecao(box).inicio;
}

void insereDigitado(QLineEdit *box, const QString &texto)
{
    insereEm(box, texto);
}

void insereDigitado(CaixaLinhas *box, const QString &texto)
{
    insereEm(box, texto);
}

// ---- pasted text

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

// Whether Enter starts a new line in the box, so that a pasted line break does too.
bool quebraDigitada(const QLineEdit *) { return false; }
bool quebraDigitada(const CaixaLinhas *box) { return box->quebras() == CaixaLinhas::Quebras::Digitadas; }
bool quebraDeLinha(char32_t cp)
{
    return cp == u'\n' || cp == u'\r' || cp == QChar::LineSeparator || cp == QChar::ParagraphSeparator;
}
QString mostrado(const QLineEdit *box) { return box->displayText(); }
QString mostrado(const CaixaLinhas *box) { return box->text(); }
void avisa(QLineEdit *box)
{
    emit box->textEdited(box->text());
    emit box->textChanged(box->text());
}
void avisa(CaixaLinhas *box) { box->avisaMudanca(); }

template <class Caixa> void colaEm(Caixa *box, const QString &colado)
{
    if (box->isReadOnly() || colado.isEmpty())
        return;
    const bool comRegras = temRegrasDeTecla(box);
    const bool comMascara = temMascara(box);
    const QString texto = colado.normalized(QString::NormalizationForm_C);
    const QString antes = box->text();
    const QString mostradoAntes = mostrado(box);
    {
        // The box changes once, as for any paste: its handlers see the end result.
        // The selection stays until a character takes its place, as with typed keys:
        // a text the box refuses entirely leaves it.
        const QSignalBlocker bloqueio(box);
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
            // A mask has its own positions; any other box ends at its limit (an accent
            // that composes with the letter before it may still enter a full box).
            if (!comMascara && corrida.size() + ch.size() > espacoEm(box) && !cabeEm(box, corrida + ch))
                break;
            if (!comRegras) {
                corrida += ch;
                continue;
            }
            if (quebra) {
                insereEm(box, ch);
                continue;
            }
            QKeyEvent ev(QEvent::KeyPress, teclaDe(cp), Qt::NoModifier, ch);
            if (!aplicaRegrasDeTecla(box, &ev))
                insereEm(box, ch);
        }
        if (!corrida.isEmpty())
            insereEm(box, corrida);
    }
    if (box->text() != antes || mostrado(box) != mostradoAntes)
        avisa(box);
}

} // namespace

void cola(QLineEdit *box, const QString &texto)
{
    // A phone box takes a number whole or not at all.
    if (auto *m = qobject_cast<MaskedEdit *>(box); m && m->telefone())
        m->colaTelefone(texto);
    else
        colaEm(box, texto);
}

void cola(CaixaLinhas *box, const QString &texto)
{
    colaEm(box, texto);
}

} // namespace kelmo
