/*
 * Reads, compares, computes and writes amounts held as a signed 64-bit count of ten-thousandths.
 * Text is split into sign and digit strings first, then either turned into an amount or compared
 * digit by digit without rounding. Results outside the 64-bit range come back as nullopt, except
 * from `fromDouble`, which throws. Output works on the unsigned magnitude and adds the sign last,
 * so the lowest amount needs no special case there.
 */
#include "data/Money.h"
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

using Int128 = __int128;

constexpr quint64 MaxMagnitude = quint64(std::numeric_limits<qint64>::max()); // 2^63 - 1
constexpr quint64 MinMagnitude = MaxMagnitude + 1;                            // 2^63

// The raw amount of a sign and a magnitude, when it lies in the range.
std::optional<Money> withSign(bool negative, quint64 magnitude)
{
    // The negative side reaches one further: 2^63 is accepted only with a minus sign.
    if (magnitude > (negative ? MinMagnitude : MaxMagnitude))
        return std::nullopt;
    if (!negative)
        return Money::fromRaw(qint64(magnitude));
    // 2^63 has no positive qint64 to negate, so the lowest value is given directly.
    return Money::fromRaw(magnitude == MinMagnitude ? std::numeric_limits<qint64>::min() : -qint64(magnitude));
}

std::optional<Money> fromInt128(Int128 raw)
{
    if (raw > Int128(std::numeric_limits<qint64>::max()) || raw < Int128(std::numeric_limits<qint64>::min()))
        return std::nullopt;
    return Money::fromRaw(qint64(raw));
}

// Subtracting in unsigned arithmetic gives 2^63 for the lowest qint64, where a signed negation
// would overflow.
quint64 magnitude(qint64 raw)
{
    return raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
}

constexpr qint64 potencia10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// A number as written: its sign and its digits before and after the decimal
// separator, nothing rounded and nothing dropped.
struct Decimal {
    bool negative = false;
    QString intDigits;
    QString fracDigits;
};

// Only ASCII digits pass, and an empty text passes too: callers check for emptiness themselves.
bool soDigitos(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// One side may be empty (",5" or "5,"), but not both.
std::optional<Decimal> decimal(bool negative, const QString &intPart, const QString &fracPart)
{
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    if (!soDigitos(intPart) || !soDigitos(fracPart))
        return std::nullopt;
    return Decimal{negative, intPart, fracPart};
}

// "1.234,56", "12,5", "-3", ",5": groups of three after ".", decimals after ",".
std::optional<Decimal> lerRegional(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    // The second trim lets spaces stand between the sign and the digits, as in "- 3".
    if (t.startsWith(u'-')) { negative = true; t = t.mid(1).trimmed(); }
    else if (t.startsWith(u'+')) { t = t.mid(1).trimmed(); }
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype comma = t.indexOf(u',');
    // Two different positions mean more than one comma; with none, both searches give -1 and the
    // text goes on.
    if (comma != t.lastIndexOf(u','))
        return std::nullopt;
    QString intPart = comma < 0 ? t : t.left(comma);
    const QString fracPart = comma < 0 ? QString() : t.mid(comma + 1);
    if (intPart.contains(u'.')) {
        // Group separators must sit every three digits.
        const QStringList groups = intPart.split(u'.');
        // The first group has one to three digits, so ".234" and "1234.567" are refused.
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        // A point is never taken as a decimal separator here: "12.5" fails because its second
        // group has one digit.
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return std::nullopt;
        intPart = groups.join(QString());
    }
    if (intPart.isEmpty() && comma < 0)
        return std::nullopt;
    return decimal(negative, intPart, fracPart);
}

// The amount, the fifth decimal rounding the fourth (halves away from zero);
// nullopt outside the range. The digits are known to be digits.
std::optional<Money> paraMoney(bool negative, QStringView intDigits, QStringView fracDigits)
{
    quint64 units = 0;
    for (QChar c : intDigits) {
        // Checked before multiplying, so `units` cannot wrap in 64 unsigned bits however many
        // digits follow; leading zeros leave it at 0.
        if (units > MinMagnitude / 10)
            return std::nullopt;
        units = units * 10 + quint64(c.unicode() - u'0');
    }
    quint64 frac = 0;
    // Missing decimals count as zeros: "5" becomes 5000.
    for (qsizetype i = 0; i < 4; ++i)
        frac = frac * 10 + (i < fracDigits.size() ? quint64(fracDigits[i].unicode() - u'0') : 0);
    // The fifth digit alone settles a half away from zero: "0,00005" gives 1 ten-thousandth,
    // "0,000049" gives 0.
    const bool sobe = fracDigits.size() > 4 && fracDigits[4] >= u'5';
    // Keeps the product below from wrapping; `withSign` then makes the exact range check.
    if (units > MinMagnitude / quint64(Money::Scale))
        return std::nullopt;
    // The carry runs into the whole part by itself: "1,99995" gives 10000 + 9999 + 1 = 20000, that
    // is 2,0000.
    const quint64 mag = units * quint64(Money::Scale) + frac + (sobe ? 1 : 0);
    return withSign(negative, mag);
}

std::optional<Money> paraMoney(const Decimal &d)
{
    return paraMoney(d.negative, d.intDigits, d.fracDigits);
}

// Digits without the zeros that do not count: leading ones of the whole part,
// trailing ones of the decimals.
QString semZerosAEsquerda(const QString &s)
{
    // A text of zeros alone ends up empty, which makes every way of writing zero equal.
    qsizetype i = 0;
    while (i < s.size() && s[i] == u'0')
        ++i;
    return s.mid(i);
}

QString semZerosADireita(QString s)
{
    while (s.endsWith(u'0'))
        s.chop(1);
    return s;
}

// Text order matches numeric order only for digit strings of equal length, which the caller
// ensures.
std::strong_ordering compara(const QString &a, const QString &b)
{
    const int c = a.compare(b);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// The magnitude of a number as written against that of an amount.
std::strong_ordering comparaMagnitude(const Decimal &d, quint64 mag)
{
    const QString ia = semZerosAEsquerda(d.intDigits);
    const QString ib = semZerosAEsquerda(QString::number(mag / quint64(Money::Scale)));
    // Without leading zeros, the longer whole part is the larger number, so no conversion is
    // needed and the text may have any length.
    if (ia.size() != ib.size())
        return ia.size() < ib.size() ? std::strong_ordering::less : std::strong_ordering::greater;
    if (auto c = compara(ia, ib); c != 0)
        return c;
    const QString fa = semZerosADireita(d.fracDigits);
    // Padding to four digits keeps the place of each decimal: 500 becomes "0500", then "05".
    const QString fb = semZerosADireita(QStringLiteral("%1").arg(mag % quint64(Money::Scale), 4, 10, QChar(u'0')));
    // Digit by digit, the shorter one taken as followed by zeros.
    const qsizetype n = std::max(fa.size(), fb.size());
    return compara(fa.leftJustified(n, u'0'), fb.leftJustified(n, u'0'));
}

} // namespace

Money Money::fromDouble(double d)
{
    const double scaled = d * Scale;
    // The extra 1e-9 catches halves that binary storage left slightly low: 10000.499999999998
    // still becomes 10001.
    const double r = scaled < 0 ? std::ceil(scaled - 0.5 - 1e-9) : std::floor(scaled + 0.5 + 1e-9);
    // -2^63 and 2^63 are exact doubles; a whole double in between fits the range.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw MoneyOverflow();
    return fromRaw(qint64(r));
}

std::optional<Money> Money::parse(const QString &text)
{
    const auto d = lerRegional(text);
    return d ? paraMoney(*d) : std::nullopt;
}

// Takes a point as the decimal separator, with no grouping and no plus sign; further decimals
// round as in `parse`.
std::optional<Money> Money::parseC(const QString &text)
{
    // "1234.5600", "-3": what the databases hand back, read in place.
    QStringView t = QStringView(text).trimmed();
    bool negative = false;
    if (t.startsWith(u'-')) {
        negative = true;
        t = t.mid(1);
    }
    const qsizetype dot = t.indexOf(u'.');
    const QStringView inteira = dot < 0 ? t : t.left(dot);
    const QStringView fracao = dot < 0 ? QStringView() : t.mid(dot + 1);
    if ((inteira.isEmpty() && fracao.isEmpty()) || !soDigitos(inteira) || !soDigitos(fracao))
        return std::nullopt;
    return paraMoney(negative, inteira, fracao);
}

// Compares the text as written, unrounded: "0,00004" is greater than a zero amount, though `parse`
// would turn it into zero.
std::optional<std::strong_ordering> Money::compareText(const QString &text, Money m)
{
    const auto d = lerRegional(text);
    if (!d)
        return std::nullopt;
    // "-0,00" must not count as negative, or it would come out less than zero instead of equal.
    const bool zeroText = semZerosAEsquerda(d->intDigits).isEmpty() && semZerosADireita(d->fracDigits).isEmpty();
    const bool textNegative = d->negative && !zeroText;
    const bool moneyNegative = m.raw_ < 0;
    if (textNegative != moneyNegative)
        return textNegative ? std::strong_ordering::less : std::strong_ordering::greater;
    const std::strong_ordering c = comparaMagnitude(*d, magnitude(m.raw_));
    // Between two negative amounts the larger magnitude is the smaller amount.
    return textNegative ? 0 <=> c : c;
}

std::optional<Money> Money::plus(Money o) const
{
    qint64 r = 0;
    if (__builtin_add_overflow(raw_, o.raw_, &r))
        return std::nullopt;
    return fromRaw(r);
}

std::optional<Money> Money::minus(Money o) const
{
    qint64 r = 0;
    if (__builtin_sub_overflow(raw_, o.raw_, &r))
        return std::nullopt;
    return fromRaw(r);
}

// The lowest amount has no positive counterpart in range, so it gives nullopt.
std::optional<Money> Money::negated() const
{
    return Money().minus(*this);
}

std::optional<Money> Money::times(qint64 k) const
{
    qint64 r = 0;
    if (__builtin_mul_overflow(raw_, k, &r))
        return std::nullopt;
    return fromRaw(r);
}

// Multiplies first and divides once, by the denominator and the rounding step together, so the
// result is rounded a single time. For raw 10050 at rate 1 and two decimals, the step is 100, the
// quotient 100 and the remainder 50: a half.
std::optional<Money> Money::times(Rate rate, Rounding mode, int decimals) const
{
    if (rate.denominator() == 0)
        return std::nullopt;
    decimals = std::clamp(decimals, 0, 4);
    const Int128 passo = potencia10(4 - decimals);
    Int128 n = Int128(raw_) * rate.numerator();
    Int128 q = Int128(rate.denominator()) * passo;
    // With a positive divisor the remainder takes the sign of `n`, and the half test below can
    // compare against `q` directly.
    if (q < 0) {
        n = -n;
        q = -q;
    }
    Int128 inteiro = n / q; // toward zero
    const Int128 resto = n % q;
    if (resto != 0 && mode != Rounding::TowardZero) {
        const Int128 dobro = 2 * (resto < 0 ? -resto : resto);
        // On an exact half, the last case moves only an odd quotient: 100 remainder 50 of 100
        // stays 100, while half away from zero gives 101.
        const bool sobe = mode == Rounding::HalfAwayFromZero ? dobro >= q : dobro > q || (dobro == q && inteiro % 2 != 0);
        // The direction comes from `n` because a quotient of 0 has lost the sign: raw -50 at two
        // decimals goes to -1, then -100.
        if (sobe)
            inteiro += n < 0 ? -1 : 1;
    }
    // Back to ten-thousandths; rounding up may leave the range, which gives nullopt.
    return fromInt128(inteiro * passo);
}

std::optional<Money> Money::rounded(int decimals, Rounding mode) const
{
    return times(Rate(1), mode, decimals);
}

// Rounds halves away from zero on the magnitude and returns digits, not an amount, since rounding
// up near the limit may exceed what an amount holds.
Money::Digits Money::roundedDigits(int decimals) const
{
    const quint64 passo = quint64(potencia10(4 - std::clamp(decimals, 0, 4)));
    const quint64 a = magnitude(raw_);
    // Never above 2^63 + 5000: no overflow in 64 unsigned bits.
    quint64 r = a / passo * passo;
    if ((a % passo) * 2 >= passo)
        r += passo;
    Digits d;
    // No minus sign on a value rounded to zero: raw -40 at two decimals shows as 0,00.
    d.negative = raw_ < 0 && r != 0;
    d.units = r / quint64(Scale);
    d.fraction = int(r % quint64(Scale));
    return d;
}

// `buffer` must have room for `FormatBuffer` characters. The view returned points into its tail,
// not its start, and is valid only while the buffer is.
QStringView Money::format(char16_t *buffer, int decimals, bool group) const
{
    const Digits r = roundedDigits(decimals);
    // Written from the end: the decimals, the comma, the whole part in groups, the sign.
    char16_t *const fim = buffer + FormatBuffer;
    char16_t *p = fim;
    if (decimals > 0) {
        // More than four decimals asked for still writes four.
        const int n = std::min(decimals, 4);
        int f = r.fraction;
        char16_t quatro[4];
        for (int i = 3; i >= 0; --i) {
            quatro[i] = char16_t(u'0' + f % 10);
            f /= 10;
        }
        p -= n;
        std::copy(quatro, quatro + n, p);
        *--p = u',';
    }
    quint64 u = r.units;
    int escritos = 0;
    // Runs at least once, so a zero whole part is written as "0".
    do {
        if (group && escritos > 0 && escritos % 3 == 0)
            *--p = u'.';
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
        ++escritos;
    } while (u);
    if (r.negative)
        *--p = u'-';
    return QStringView(p, fim - p);
}

QString Money::format(int decimals, bool group) const
{
    char16_t buf[FormatBuffer];
    // `toString` copies the characters out before the local buffer goes away.
    return format(buf, decimals, group).toString();
}

// Writes the exact amount without grouping or trailing zeros: raw 12500 gives "1,25", raw 30000
// gives "3".
QString Money::plainText() const
{
    const quint64 a = magnitude(raw_);
    QString out = (raw_ < 0 ? QStringLiteral("-") : QString()) + QString::number(a / quint64(Scale));
    const quint64 frac = a % quint64(Scale);
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QChar(u'0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        out += u',' + f;
    }
    return out;
}

// Writes a point and always four decimals, the form `parseC` reads. The sign is put on separately
// because the whole part may be 0: raw -5 gives "-0.0005".
QString Money::toCString() const
{
    const quint64 a = magnitude(raw_);
    return (raw_ < 0 ? QStringLiteral("-") : QString()) + QString::number(a / quint64(Scale)) + u'.'
        + QStringLiteral("%1").arg(a % quint64(Scale), 4, 10, QChar(u'0'));
}

} // namespace kelmo
