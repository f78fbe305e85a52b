#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace kelmo {

// Exact fixed-point currency: ten-thousandths of a real, like the old currency type.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.raw_ = raw; return m; }
    static constexpr Money fromUnits(qint64 units) { return fromRaw(units * Scale); }
    static Money fromCents(qint64 cents) { return fromRaw(cents * 100); }
    // Rounds a binary number to the nearest ten-thousandth (halves away from zero).
    static Money fromDouble(double d);
    // Reads "1.234,56", "12,5", "-3", "1234.56" is refused ("." is the group separator).
    static std::optional<Money> parse(const QString &text);
    // Reads a plain decimal with "." as the decimal point ("1234.5600"), as databases hand it.
    static std::optional<Money> parseC(const QString &text);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / Scale; }
    bool isZero() const { return raw_ == 0; }

    // Rounded to `decimals` (0..4) with halves away from zero.
    Money rounded(int decimals) const;
    // "##,##0.00" style: groups of three with ".", `decimals` after ",".
    QString format(int decimals = 2, bool group = true) const;
    // Shortest form with "," as decimal separator and no grouping ("1234,5").
    QString plainText() const;
    // "1234.56" form for the databases.
    QString toCString() const;

    Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    Money operator-() const { return fromRaw(-raw_); }
    Money &operator+=(Money o) { raw_ += o.raw_; return *this; }
    Money &operator-=(Money o) { raw_ -= o.raw_; return *this; }
    Money operator*(qint64 k) const { return fromRaw(raw_ * k); }
    // Multiplication by a rate, rounded to the nearest ten-thousandth.
    Money times(double factor) const;
    auto operator<=>(const Money &) const = default;

private:
    qint64 raw_ = 0;
};

} // namespace kelmo
