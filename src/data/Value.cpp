/*
 * Converts a dynamically typed value to text, numbers, dates or a boolean by switching on the kind
 * it holds. The kind is the variant's index, so the enum and the variant's type list must keep the
 * same order. The numeric conversions report failure through ok and return zero; the date and time
 * ones return an invalid object, and toBool returns false.
 */
#include "data/Value.h"
#include <cmath>

namespace kelmo {

static QString shortestDouble(double d)
{
    // NaN and the infinities have no decimal form here and read as empty text.
    if (std::isnan(d) || std::isinf(d))
        return QString();
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", not
    // 0.30000000000000004.
    QString s = QString::number(d, 'g', 15);
    // For example, 0.00001 first comes out as "1e-05", then as "0.0000100000", and ends as
    // "0,00001" once trimmed.
    if (s.contains(u'e')) // keep plain notation for ordinary amounts
        s = QString::number(d, 'f', 10);
    // Zeros are trimmed only after a decimal point; without this test "100" would shrink to "1".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    s.replace(u'.', u',');
    return s;
}

QString Value::plainText() const
{
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
        return QString();
    case Kind::Text:
        return std::get<QString>(v_);
    case Kind::Int:
        return QString::number(std::get<qint64>(v_));
    case Kind::Double:
        return shortestDouble(std::get<double>(v_));
    case Kind::Money:
        return std::get<Money>(v_).plainText();
    case Kind::Date:
        return std::get<QDate>(v_).toString(QStringLiteral("dd/MM/yyyy"));
    case Kind::Time:
        return std::get<QTime>(v_).toString(QStringLiteral("HH:mm:ss"));
    case Kind::DateTime: {
        const QDateTime &dt = std::get<QDateTime>(v_);
        // Midnight counts as no time of day, so only the date is written. This test comes first:
        // midnight on the base day below prints as a date.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        // The day toDateTime gives a bare time, so a Time converted there still prints as a time
        // alone, unless it is midnight.
        if (dt.date() == QDate(1899, 12, 30))
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case Kind::Bool:
        return std::get<bool>(v_) ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    }
    return QString();
}

qint64 Value::toInt(bool *ok) const
{
    // Set up front; only the Text and default branches can turn it false.
    if (ok) *ok = true;
    switch (kind()) {
    case Kind::Int: return std::get<qint64>(v_);
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    case Kind::Double: return qint64(std::llround(std::get<double>(v_)));
    case Kind::Money: return qint64(std::llround(std::get<Money>(v_).toDouble()));
    case Kind::Bool: return std::get<bool>(v_) ? -1 : 0;
    case Kind::Text: {
        bool k = false;
        qint64 r = std::get<QString>(v_).trimmed().toLongLong(&k);
        if (!k) {
            // Text that is no whole number gets a second chance as an amount, rounded like the
            // other kinds.
            auto m = Money::parse(std::get<QString>(v_));
            if (m) { if (ok) *ok = true; return qint64(std::llround(m->toDouble())); }
        }
        if (ok) *ok = k;
        return k ? r : 0;
    }
    default:
        if (ok) *ok = false;
        return 0;
    }
}

double Value::toDouble(bool *ok) const
{
    if (ok) *ok = true;
    switch (kind()) {
    case Kind::Int: return double(std::get<qint64>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::Money: return std::get<Money>(v_).toDouble();
    case Kind::Bool: return std::get<bool>(v_) ? -1 : 0;
    case Kind::Text: {
        auto m = Money::parse(std::get<QString>(v_));
        if (ok) *ok = m.has_value();
        return m ? m->toDouble() : 0.0;
    }
    default:
        if (ok) *ok = false;
        return 0;
    }
}

Money Value::toMoney(bool *ok) const
{
    if (ok) *ok = true;
    switch (kind()) {
    case Kind::Int: return Money::fromUnits(std::get<qint64>(v_));
    case Kind::Double: return Money::fromDouble(std::get<double>(v_));
    case Kind::Money: return std::get<Money>(v_);
    case Kind::Text: {
        auto m = Money::parse(std::get<QString>(v_));
        if (ok) *ok = m.has_value();
        return m.value_or(Money());
    }
    default:
        if (ok) *ok = false;
        return Money();
    }
}

QDate Value::toDate() const
{
    switch (kind()) {
    case Kind::Date: return std::get<QDate>(v_);
    case Kind::DateTime: return std::get<QDateTime>(v_).date();
    // The whole trimmed text must match, so a date followed by a time gives an invalid date.
    case Kind::Text: return QDate::fromString(std::get<QString>(v_).trimmed(), QStringLiteral("dd/MM/yyyy"));
    default: return QDate();
    }
}

QTime Value::toTime() const
{
    switch (kind()) {
    case Kind::Time: return std::get<QTime>(v_);
    case Kind::DateTime: return std::get<QDateTime>(v_).time();
    case Kind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        // Seconds are optional: "14:30" fails this format and is read by the next one as 14:30:00.
        QTime r = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        return r.isValid() ? r : QTime::fromString(t, QStringLiteral("HH:mm"));
    }
    default: return QTime();
    }
}

QDateTime Value::toDateTime() const
{
    // Text is not parsed here, unlike in toDate and toTime; it gives an invalid date-time.
    switch (kind()) {
    case Kind::DateTime: return std::get<QDateTime>(v_);
    case Kind::Date: return QDateTime(std::get<QDate>(v_), QTime(0, 0));
    case Kind::Time: return QDateTime(QDate(1899, 12, 30), std::get<QTime>(v_));
    default: return QDateTime();
    }
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Int: return std::get<qint64>(v_) != 0;
    case Kind::Double: return std::get<double>(v_) != 0;
    case Kind::Money: return !std::get<Money>(v_).isZero();
    case Kind::Text: {
        // Case and outer blanks are ignored, and plainText's "Verdadeiro" reads back as true.
        // Other text is false, even "2", although the Int 2 is true.
        const QString t = std::get<QString>(v_).trimmed().toLower();
        return t == u"1" || t == u"-1" || t == u"true" || t == u"verdadeiro" || t == u"sim" || t == u"s";
    }
    default: return false;
    }
}

} // namespace kelmo
