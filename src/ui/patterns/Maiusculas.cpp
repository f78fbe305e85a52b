// Letter case of typed text (upper case, proper case) and the small text helpers
// the forms build their lines with.
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/CaixaLinhas.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace kelmo {

// Everything is lowered first, then the first character after a space or null is raised. Other
// marks do not start a word: "MARIA DA-SILVA" becomes "Maria Da-silva".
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

// Positions count from 1, so inicio must be at least 1: "ABCDE - SP" from 9 for 2 gives "SP". A
// line that ends earlier gives a shorter or empty text.
QString corta(const QString &linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho);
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
        // The capital is inserted here and true returned, so the key's own small letter is not
        // typed as well.
        insereDigitado(box, up);
        return true;
    });
}

namespace {

template <class Caixa> bool aplicaNomeProprioEm(Caixa *box)
{
    // Text edited in the middle is left alone, as setText would lose the caret's place.
    if (!caretNoFim(box))
        return false;
    const QString t = box->text();
    const QString p = nomeProprio(t);
    // This also ends the repeat if setText sets off the change handler again.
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

} // namespace kelmo
