#include "data/Money.h"
#include <QStringList>
#include <cmath>
#include <limits>

namespace kelmo {

Money Money::fromDouble(double d)
{
    double scaled = d * Scale;
    return fromRaw(qint64(scaled < 0 ? std::ceil(scaled - 0.5 - 1e-9) : std::floor(scaled + 0.5 + 1e-9)));
}

static std::optional<Money> parseDigits(const QString &intPart, const QString &fracPart, bool negative)
{
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    qint64 units = 0;
    for (QChar c : intPart) {
        if (!c.isDigit())
            return std::nullopt;
        if (units > (std::numeric_limits<qint64>::max() / Money::Scale) / 10)
            return std::nullopt;
        units = units * 10 + c.digitValue();
    }
    qint64 frac = 0;
    int n = 0;
    int roundDigit = 0;
    for (QChar c : fracPart) {
        if (!c.isDigit())
            return std::nullopt;
        if (n < 4) {
            frac = frac * 10 + c.digitValue();
        } else if (n == 4) {
            roundDigit = c.digitValue();
        }
        ++n;
    }
    for (int i = std::min(n, 4); i < 4; ++i)
        frac *= 10;
    qint64 raw = units * Money::Scale + frac + (roundDigit >= 5 ? 1 : 0);
    return Money::fromRaw(negative ? -raw : raw);
}

std::optional<Money> Money::parse(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-')) { negative = true; t = t.mid(1).trimmed(); }
    else if (t.startsWith(u'+')) { t = t.mid(1).trimmed(); }
    if (t.isEmpty())
        return std::nullopt;
    int comma = t.indexOf(u',');
    if (comma != t.lastIndexOf(u','))
        return std::nullopt;
    QString intPart = comma < 0 ? t : t.left(comma);
    QString fracPart = comma < 0 ? QString() : t.mid(comma + 1);
    if (intPart.contains(u'.')) {
        // Group separators must sit every three digits.
        const QStringList groups = intPart.split(u'.');
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (int i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return std::nullopt;
        intPart = groups.join(QString());
    }
    if (intPart.isEmpty() && comma < 0)
        return std::nullopt;
    return parseDigits(intPart, fracPart, negative);
}

std::optional<Money> Money::parseC(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-')) { negative = true; t = t.mid(1); }
    int dot = t.indexOf(u'.');
    return parseDigits(dot < 0 ? t : t.left(dot), dot < 0 ? QString() : t.mid(dot + 1), negative);
}

Money Money::rounded(int decimals) const
{
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    if (step == 1)
        return *this;
    qint64 a = raw_ < 0 ? -raw_ : raw_;
    a = ((a + step / 2) / step) * step;
    return fromRaw(raw_ < 0 ? -a : a);
}

QString Money::format(int decimals, bool group) const
{
    Money r = rounded(decimals);
    qint64 a = r.raw_ < 0 ? -r.raw_ : r.raw_;
    qint64 units = a / Scale;
    qint64 frac = a % Scale;
    QString digits = QString::number(units);
    if (group) {
        for (int i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, u'.');
    }
    QString out = (r.raw_ < 0 ? QStringLiteral("-") : QString()) + digits;
    if (decimals > 0) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QChar(u'0')).left(decimals);
        out += u',' + f;
    }
    return out;
}

QString Money::plainText() const
{
    qint64 a = raw_ < 0 ? -raw_ : raw_;
    QString out = (raw_ < 0 ? QStringLiteral("-") : QString()) + QString::number(a / Scale);
    qint64 frac = a % Scale;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QChar(u'0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        out += u',' + f;
    }
    return out;
}

QString Money::toCString() const
{
    qint64 a = raw_ < 0 ? -raw_ : raw_;
    return (raw_ < 0 ? QStringLiteral("-") : QString()) + QString::number(a / Scale) + u'.'
        + QStringLiteral("%1").arg(a % Scale, 4, 10, QChar(u'0'));
}

Money Money::times(double factor) const
{
    return fromRaw(qint64(std::llround(double(raw_) * factor)));
}

} // namespace kelmo
