/*
 * Reads phone numbers out of free text, fits them into display masks and works out what each typed
 * or erased digit does to them. Parsing strips a text to plain digits and then judges them with
 * telefoneValido. The editing functions work on `vagas`, a string with one character for each
 * place of the mask, where anything but a digit is an empty place. A function that may refuse its
 * input answers nullopt, so callers can tell a refusal from an unchanged text.
 */
#include "core/Telefone.h"

namespace kelmo {

namespace {

bool digito(QChar c)
{
    // Plain 0 to 9 only; QChar::isDigit would let in the digits of other scripts, which the
    // comparisons below do not expect.
    return c >= u'0' && c <= u'9';
}

// The digits of a text written as a number, and whether a "+" came before them;
// nullopt for a text with any other character, or a "+" after a digit.
struct Lidos {
    QString digitos;
    bool mais = false;
};

std::optional<Lidos> le(const QString &texto)
{
    Lidos l;
    for (QChar c : texto) {
        if (digito(c))
            l.digitos += c;
        else if (c == u'+' && !l.mais && l.digitos.isEmpty())
            l.mais = true;
        else if (!separadorDeTelefone(c))
            return std::nullopt;
    }
    return l;
}

bool literal(QChar c)
{
    return c == u'.' || c == u'/' || c == u'-' || c == u'(' || c == u')';
}

// The old form of a number without area code: "NNNN-NNNN", places given or not.
bool semDddAntigo(const QString &t)
{
    if (t.size() != 9 || t[4] != u'-')
        return false;
    for (int i = 0; i < 9; ++i)
        if (i != 4 && !digito(t[i]) && t[i] != u'_')
            return false;
    return true;
}

// The characters put into the places of a mask, in order; what is not a digit
// stays "_".
QString naMascara(const QString &mascara, const QString &vagas)
{
    // Places beyond the end of `vagas` come out as "_", and characters beyond the last place are
    // dropped.
    QString out;
    qsizetype k = 0;
    for (QChar m : mascara) {
        if (m != u'#') {
            out += m;
            continue;
        }
        out += k < vagas.size() && digito(vagas[k]) ? vagas[k] : QChar(u'_');
        ++k;
    }
    return out;
}

} // namespace

bool separadorDeTelefone(QChar c)
{
    // U+2065 has no character yet; it is passed over with the marks around it.
    return c.isSpace() || c == u'(' || c == u')' || c == u'.' || c.category() == QChar::Punctuation_Dash
           || c.category() == QChar::Other_Format || (c >= QChar(0x2060) && c <= QChar(0x2069));
}

bool telefoneValido(const QString &d)
{
    if (d.size() != 10 && d.size() != 11)
        return false;
    for (QChar c : d)
        if (!digito(c))
            return false;
    // Neither digit of the area code may be 0. After it, eleven digits need a 9 and ten digits
    // need 2 to 9.
    if (d[0] == u'0' || d[1] == u'0')
        return false;
    return d.size() == 11 ? d[2] == u'9' : d[2] >= u'2';
}

std::optional<QString> numeroTelefone(const QString &texto)
{
    const std::optional<Lidos> l = le(texto);
    if (!l)
        return std::nullopt;
    QString d = l->digitos;
    // With a "+" the country code must be 55. Without one, 55 is dropped only at 12 or 13 digits,
    // because in a shorter number it can be the area code: "551123456789" becomes "1123456789",
    // while "5523456789" stays whole. A leading trunk 0 goes likewise, only where 10 or 11 digits
    // remain.
    if (l->mais) {
        if (!d.startsWith(QLatin1String("55")))
            return std::nullopt;
        d.remove(0, 2);
    } else if ((d.size() == 12 || d.size() == 13) && d.startsWith(QLatin1String("55"))) {
        d.remove(0, 2);
    } else if ((d.size() == 11 || d.size() == 12) && d.startsWith(u'0')) {
        d.remove(0, 1);
    }
    if (!telefoneValido(d))
        return std::nullopt;
    return d;
}

std::optional<QString> numeroSemDdd(const QString &texto)
{
    const std::optional<Lidos> l = le(texto);
    // A "+" announces a country code, which contradicts a number lacking even its area code.
    if (!l || l->mais)
        return std::nullopt;
    // A number of its own is valid behind any area code.
    if (!telefoneValido(QStringLiteral("11") + l->digitos))
        return std::nullopt;
    return l->digitos;
}

bool pedacoDeTelefone(const QString &texto)
{
    const std::optional<Lidos> l = le(texto);
    // One to seven digits, too few for a number even without area code.
    return l && !l->mais && !l->digitos.isEmpty() && l->digitos.size() < 8;
}

QString formataTelefone(const QString &digitos)
{
    return naMascara(QString::fromLatin1(digitos.size() == 11 ? MascaraTelefoneNove : MascaraTelefoneOito), digitos);
}

QString telefoneNaMascara(const QString &guardado)
{
    if (guardado.trimmed().isEmpty())
        return QString::fromLatin1(MascaraTelefoneVazia);
    QString vagas;
    // Two empty places stand for the missing area code, so "2345-6789" becomes "__23456789" and
    // its digits keep clear of the first two places.
    if (semDddAntigo(guardado))
        vagas = QStringLiteral("__");
    for (QChar c : guardado)
        if (!literal(c))
            vagas += c;
    return naMascara(QString::fromLatin1(vagas.size() == 11 ? MascaraTelefoneNove : MascaraTelefoneOito), vagas);
}

bool formaNove(const QString &t)
{
    // Looks at the length and the punctuation only; the places themselves may be empty.
    return t.size() == 14 && t[0] == u'(' && t[3] == u')' && t[9] == u'-';
}

QString mascaraDoTelefone(const QString &mostrado)
{
    return QString::fromLatin1(formaNove(mostrado) ? MascaraTelefoneNove : MascaraTelefoneOito);
}

// Moves a number shown in the nine-digit form to the shorter one once it has ten digits or fewer:
// "(11)23456-789_" gives the digits 1123456789. A gap before a digit refuses, since closing it
// would shift the digits after it.
std::optional<QString> naFormaOito(const QString &mostrado)
{
    if (!formaNove(mostrado))
        return std::nullopt;
    QString digitos;
    bool vaga = false;
    for (qsizetype i = 0; i < mostrado.size(); ++i) {
        if (MascaraTelefoneNove[i] != '#')
            continue;
        if (digito(mostrado[i])) {
            if (vaga)
                return std::nullopt; // a place left empty before a digit
            digitos += mostrado[i];
        } else {
            vaga = true;
        }
    }
    if (digitos.size() > 10)
        return std::nullopt;
    return formataTelefone(digitos);
}

std::optional<QString> digitoAlemDoFim(const QString &digitos, QChar c)
{
    if (!digito(c))
        return std::nullopt;
    const QString n = digitos + c;
    // Eleven digits starting with 55 are let through although they may not be valid yet, as a
    // country code may have been typed first. "5511234567" plus 8 is kept, and a following 9 makes
    // twelve digits, which come back as "1123456789".
    if (n.size() == 11 && (telefoneValido(n) || n.startsWith(QLatin1String("55"))))
        return n;
    if (n.size() == 12 && n.startsWith(QLatin1String("55")) && telefoneValido(n.mid(2)))
        return n.mid(2);
    return std::nullopt;
}

std::optional<QString> digitoDigitado(const QString &vagas, int lugar, QChar c)
{
    if (!digito(c) || lugar < 0 || lugar > vagas.size())
        return std::nullopt;
    if (lugar == vagas.size()) {
        for (QChar v : vagas)
            if (!digito(v))
                return std::nullopt; // a place left empty: nothing enters past the end
        return digitoAlemDoFim(vagas, c);
    }
    // A 0 typed in the first place is swallowed as a trunk prefix: the text comes back unchanged
    // instead of being refused.
    if (lugar == 0 && c == u'0')
        return vagas;
    QString n = vagas;
    // Finds the nearest empty place from `lugar` on and takes it out, so that the insertion pushes
    // only the digits before it. With "12_4", typing 5 at place 1 gives "1524", and the 4 does not
    // move.
    qsizetype vaga = lugar;
    while (vaga < n.size() && digito(n[vaga]))
        ++vaga;
    if (vaga == 11)
        return std::nullopt; // a number holds no more
    if (vaga < n.size())
        n.remove(vaga, 1);
    n.insert(lugar, c);
    // No area code ends in 0: what was typed is no number of the box (0800...).
    if (n.size() > 1 && n[1] == u'0' && (vagas.size() < 2 || vagas[1] != u'0'))
        return std::nullopt;
    // The text has grown only if no empty place was left to absorb the digit; the longer result
    // must then be a valid number.
    if (n.size() > vagas.size() && !telefoneValido(n))
        return std::nullopt;
    return n;
}

QString lugaresApagados(const QString &vagas, int lugar, int quantos)
{
    // The digits after the erased ones close up to the left and the end is refilled, keeping the
    // length: erasing two at place 1 of "12345" gives "145__".
    QString n = vagas;
    n.remove(lugar, quantos);
    return n.leftJustified(vagas.size(), u'_');
}

int lugarDoDigito(const QString &vagas, int lugar)
{
    if (lugar < 0 || lugar >= vagas.size() || digito(vagas[lugar]))
        return lugar;
    // From an empty place, steps back to just after the nearest digit before it, or to the start:
    // in "12___" place 4 becomes 2.
    while (lugar > 0 && !digito(vagas[lugar - 1]))
        --lugar;
    return lugar;
}

bool vagaEntreDigitos(const QString &mostrado)
{
    // Empty places before the first digit or after the last do not count, so "(__)2345-6789"
    // answers false and "(1_)2345-6789" true.
    bool digitoAntes = false, vaga = false;
    for (QChar c : mostrado) {
        if (digito(c)) {
            if (vaga)
                return true;
            digitoAntes = true;
        } else if (c == u'_' && digitoAntes) {
            vaga = true;
        }
    }
    return false;
}

QString avisoTelefoneComVaga(const QString &nomeDaCaixa)
{
    return QStringLiteral("%1 inválido. Falta um dígito no meio do número; digite o número completo.")
        .arg(nomeDaCaixa);
}

} // namespace kelmo
