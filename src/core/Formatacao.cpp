/*
 * Turns stored values into pt-BR text and reads typed text back into dates, times and amounts.
 * FormataValor tells a number pattern from a date pattern by its characters alone, then goes
 * through NumberPattern or QLocale; a text under a date pattern is first read by TextoParaData.
 * FormataMascara lays the characters of a value over the prompts of mascaraVazia. Input that does
 * not read comes back as an invalid date or time, Null, the fallback or its plain text, so callers
 * test the result.
 */
#include "core/Formatacao.h"
#include "core/Telefone.h"
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace kelmo {

// Tabs and line breaks stay. A text of spaces alone ends with a equal to b and gives an empty
// text.
QString semEspacos(const QString &texto)
{
    qsizetype a = 0, b = texto.size();
    while (a < b && texto[a] == u' ')
        ++a;
    while (b > a && texto[b - 1] == u' ')
        --b;
    return texto.mid(a, b - a);
}

namespace {

// A number pattern of "#", "0", "," and ".": "0" is a required digit, "#" an
// optional one, "," in the integer part asks for groups of three, "." starts the decimals.
struct NumberPattern {
    int decimals = 0;    // digits after the decimal separator, at most
    int minDecimals = 0; // of which always shown
    int minInt = 0;      // integer digits always shown
    bool group = false;
    bool point = false;  // the pattern has a decimal separator

    // "##,##0.00" gives minInt 1, group set, and decimals and minDecimals both 2; "0.0#" gives
    // decimals 2 but minDecimals 1.
    explicit NumberPattern(const QString &p)
    {
        const qsizetype dot = p.indexOf(u'.');
        const QString intPat = dot < 0 ? p : p.left(dot);
        const QString fracPat = dot < 0 ? QString() : p.mid(dot + 1);
        point = dot >= 0;
        decimals = int(fracPat.count(u'0') + fracPat.count(u'#'));
        minDecimals = int(fracPat.count(u'0'));
        minInt = int(intPat.count(u'0'));
        group = intPat.contains(u',');
    }

    // `units` and `frac` (ten-thousandths) are already rounded to `decimals`.
    QString apply(bool negative, quint64 units, qint64 frac) const
    {
        // Zero units show no digit unless the pattern has a "0" before the point: 0.5 is ",50"
        // under "#.00" and "0,50" under "0.00".
        QString digits = QString::number(units);
        if (units == 0 && minInt == 0)
            digits.clear();
        while (digits.size() < minInt)
            digits.prepend(u'0');
        // Runs after the padding, so padded zeros are grouped too. It goes from the right, so the
        // positions still to visit do not shift: 1234567 becomes 1234.567, then 1.234.567.
        // Stopping at 0 keeps a separator from leading the number.
        if (group)
            for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
                digits.insert(i, u'.');
        QString out = digits;
        if (point) {
            // The fraction needs its leading zeros before it is cut: 500 ten-thousandths is
            // "0500", cut to "05" for two decimals. Past four decimals there are no digits left to
            // show, and zeros fill the rest.
            QString f = QStringLiteral("%1").arg(frac, 4, 10, QChar(u'0')).left(std::min(decimals, 4));
            while (f.size() < decimals)
                f += u'0';
            // Drops the zeros that stand at "#" places: 1.50 under "0.0#" ends as "1,5".
            while (f.size() > minDecimals && f.endsWith(u'0'))
                f.chop(1);
            out += u',' + f;
        }
        // An amount that rounded to zero loses its sign: -0.001 with two decimals shows "0,00",
        // not "-0,00".
        if (negative && (units != 0 || frac != 0))
            out.prepend(u'-');
        return out;
    }
};

// Formats a number value; false when the value does not read as a number.
bool formatNumber(const Value &v, const QString &pattern, QString *out)
{
    const NumberPattern np(pattern);
    if (v.kind() == Value::Kind::Int) {
        const qint64 i = v.toInt();
        // Negating the lowest qint64 would overflow, so 1 is added before the negation and given
        // back once unsigned: -5 goes to -4, 4, then 5.
        const quint64 units = i < 0 ? quint64(-(i + 1)) + 1 : quint64(i);
        *out = np.apply(i < 0, units, 0);
        return true;
    }
    if (v.kind() == Value::Kind::Double) {
        // Infinities, NaN and magnitudes from 9e14 up are refused before the conversion to Money;
        // FormataValor then shows the plain text.
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9e14)
            return false;
    }
    bool ok = false;
    const Money m = v.toMoney(&ok);
    if (!ok)
        return false;
    // Rounded as sign and magnitude: the top of the range rounds up past the largest amount.
    const Money::Digits r = m.roundedDigits(std::min(np.decimals, 4));
    *out = np.apply(r.negative, r.units, r.fraction);
    return true;
}

// dd/mm/yyyy hh:nn:ss in the old notation to Qt's; "mm" after "h" means minutes.
QString qtDatePattern(const QString &p)
{
    QString out;
    bool afterHour = false;
    // Takes a run of the same letter at a time, since its length counts. In "dd/mm/yyyy hh:mm" the
    // first "mm" comes before an hour and becomes "MM", the second becomes "mm". Three or more m
    // are a month even after an hour. Other characters are copied as they are.
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i].toLower();
        qsizetype n = 1;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        if (c == u'd') out += QString(n, u'd');
        else if (c == u'y') out += QString(n, u'y');
        else if (c == u'h') { out += QString(n, u'H'); afterHour = true; }
        else if (c == u'n') out += QString(n, u'm');
        else if (c == u's') out += QString(n, u's');
        else if (c == u'm') out += afterHour && n <= 2 ? QString(n, u'm') : QString(n, u'M');
        else out += p.mid(i, n);
        i += n;
    }
    return out;
}

} // namespace

bool ehNumero(const QString &texto)
{
    return Money::parse(texto).has_value();
}

QString FormataValor(const Value &valor, const QString &formato)
{
    // Leaves before Null is turned into 0 below, so without a pattern an empty value is not shown
    // as a zero.
    if (formato.isEmpty() || formato == u"&")
        return valor.plainText();
    Value v = valor;
    if (v.isNullOrEmpty() || semEspacos(v.plainText()).isEmpty())
        v = Value(qint64(0));
    static const QRegularExpression numeric(QStringLiteral("^[#0,.]+$"));
    if (numeric.match(formato).hasMatch()) {
        QString out;
        return formatNumber(v, formato, &out) ? out : v.plainText();
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString qp = qtDatePattern(formato);
    switch (v.kind()) {
    case Value::Kind::Date: return br.toString(v.toDate(), qp);
    case Value::Kind::Time: return br.toString(v.toTime(), qp);
    case Value::Kind::DateTime: return br.toString(v.toDateTime(), qp);
    // The second call cannot come back here: TextoParaData gives a date, a time, both or Null,
    // never a text.
    case Value::Kind::Text: {
        const Value d = TextoParaData(v.plainText());
        return d.isNull() ? v.plainText() : FormataValor(d, formato);
    }
    default:
        return v.plainText();
    }
}

QDate lerData(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,4})$"));
    const auto m = re.match(semEspacos(texto));
    if (!m.hasMatch())
        return QDate();
    // The century is added by how many digits were typed, not by the value: "24" becomes 2024 and
    // "85" 1985, while "0085" stays year 85. QDate itself turns impossible days such as 31/02 into
    // an invalid date.
    int y = m.captured(3).toInt();
    if (m.captured(3).size() <= 2)
        y += y < 30 ? 2000 : 1900;
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
}

QTime lerHora(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = re.match(semEspacos(texto));
    if (!m.hasMatch())
        return QTime();
    // The pattern checks only the shape; QTime makes "25:10" invalid. Seconds not typed count as
    // 0.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

Value TextoParaData(const QString &texto)
{
    const QString t = semEspacos(texto);
    if (const QDate d = lerData(t); d.isValid())
        return Value(d);
    if (const QTime h = lerHora(t); h.isValid())
        return Value(h);
    // A date and a time must both be valid, in that order, with at least one space between:
    // "05/03/2024 08:30". One bad half makes the whole text Null rather than keeping the other
    // half.
    static const QRegularExpression both(QStringLiteral("^(\\S+) +(\\S+)$"));
    if (const auto m = both.match(t); m.hasMatch()) {
        const QDate d = lerData(m.captured(1));
        const QTime h = lerHora(m.captured(2));
        if (d.isValid() && h.isValid())
            return Value(QDateTime(d, h));
    }
    return Value::null();
}

Value TextoParaValor(const QString &texto, const Value &fallback)
{
    const auto m = Money::parse(texto);
    return m ? Value(*m) : fallback;
}

// Each "_" is a place for one character and the rest is fixed. FormataMascara takes an empty
// result to mean that the kind has no mask.
QString mascaraVazia(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("__.___.___/____-__");
    case 1: return QStringLiteral("___.___.___-__");
    case 2: return QStringLiteral("(__)____-____");
    case 4: return QStringLiteral("____-____");
    case 5: return QStringLiteral("___.___-___");
    case 6: return QStringLiteral("__/__/____");
    case 8: return QStringLiteral("__:__");
    default: return QString();
    }
}

QString FormataMascara(const Value &valor, int tipo)
{
    // Free text has no mask, so it must leave before the empty-mask test, which would blank it.
    if (tipo == 7)
        return valor.isNull() ? QString() : valor.plainText();
    const QString mask = mascaraVazia(tipo);
    if (mask.isEmpty())
        return QString();
    Value v = valor;
    if (tipo == 6) {
        // A date-time, or a text that reads as one, shows its date; a time alone
        // sits on the zero date.
        Value d = v.isText() ? TextoParaData(v.plainText()) : v;
        switch (d.kind()) {
        case Value::Kind::Date:
        case Value::Kind::Time:
        case Value::Kind::DateTime:
            v = Value(d.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
            break;
        default:
            break;
        }
    }
    const QString plain = v.plainText();
    if (v.isNullOrEmpty() || semEspacos(plain).isEmpty())
        return mask;
    if (tipo == 2)
        return telefoneNaMascara(plain); // eight or nine digits after the area code
    // The separators go first, so a value stored with or without them fills the same places. The
    // colon is dropped for times alone.
    QString vagas;
    for (QChar c : plain) {
        if (c == u'.' || c == u'/' || c == u'-' || c == u'(' || c == u')' || (tipo == 8 && c == u':'))
            continue;
        vagas += c;
    }
    QString out = mask;
    qsizetype k = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] != u'_')
            continue;
        // A character that is not a digit still uses up its place, leaving the prompt there, so
        // later digits keep their positions: "12A45" in "____-____" gives "12_4-5___". Characters
        // past the last place are dropped, so "08:30:15" shows "08:30".
        if (k < vagas.size() && vagas[k] >= u'0' && vagas[k] <= u'9')
            out[i] = vagas[k];
        ++k;
    }
    return out;
}

} // namespace kelmo
