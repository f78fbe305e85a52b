#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>

namespace kelmo {

// An amount left the range of Money. Thrown by the operators only; the checked forms
// (plus, minus, negated, times) answer nullopt instead.
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("amount out of the currency range") {}
};

// How a result is brought to the decimals asked for.
enum class Rounding {
    HalfAwayFromZero, // 0,125 -> 0,13 and -0,125 -> -0,13 (the formats' rounding)
    HalfToEven,       // 0,125 -> 0,12 and 0,135 -> 0,14 (the old currency type's arithmetic)
    TowardZero,       // 0,129 -> 0,12 and -0,129 -> -0,12 (the digits past the last are cut)
};

class Money;

// An exact rate to multiply an amount by: numerator / denominator. A rate held as an
// amount (1,025) is Rate::of; a percentage held as an amount (2,5 for 2,5 %) is
// Rate::percent. There is no rate from a binary floating point number.
class Rate {
public:
    constexpr explicit Rate(qint64 numerator, qint64 denominator = 1) : num_(numerator), den_(denominator) {}
    template <std::floating_point F>
    Rate(F, qint64 = 1) = delete;
    static constexpr Rate of(Money factor);
    static constexpr Rate percent(Money percentage);
    constexpr qint64 numerator() const { return num_; }
    constexpr qint64 denominator() const { return den_; }

private:
    qint64 num_;
    qint64 den_;
};

// Exact fixed-point currency: ten-thousandths of a real, like the old currency type,
// from -922.337.203.685.477,5808 to 922.337.203.685.477,5807. Nothing wraps: a
// result outside that range is refused (nullopt from the checked forms and the
// readers, MoneyOverflow from the operators and the constructors).
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.raw_ = raw; return m; }
    static constexpr Money max() { return fromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr Money min() { return fromRaw(std::numeric_limits<qint64>::min()); }
    // Whole reais; throws MoneyOverflow past 922.337.203.685.477.
    static constexpr Money fromUnits(qint64 units)
    {
        qint64 raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw))
            throw MoneyOverflow();
        return fromRaw(raw);
    }
    static constexpr Money fromCents(qint64 cents)
    {
        qint64 raw = 0;
        if (__builtin_mul_overflow(cents, qint64(100), &raw))
            throw MoneyOverflow();
        return fromRaw(raw);
    }
    // Rounds a binary number to the nearest ten-thousandth (halves away from zero);
    // throws MoneyOverflow for a number outside the range or not a number.
    static Money fromDouble(double d);
    // Reads "1.234,56", "12,5", "-3", "1234.56" is refused ("." is the group separator).
    // Digits past the fourth decimal round it (halves away from zero). A text whose
    // amount lies outside the range is refused.
    static std::optional<Money> parse(const QString &text);
    // Reads a plain decimal with "." as the decimal point ("1234.5600"), as databases hand it.
    static std::optional<Money> parseC(const QString &text);
    // Compares the amount a text holds in the notation `parse` reads, every digit
    // taken as written (nothing rounded, no range), with `m`; nullopt when the text
    // does not read as a number.
    static std::optional<std::strong_ordering> compareText(const QString &text, Money m);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / Scale; }
    bool isZero() const { return raw_ == 0; }

    // Rounded to `decimals` (0..4); nullopt when the rounded amount leaves the range
    // (922.337.203.685.477,5807 to no decimals).
    std::optional<Money> rounded(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;

    // The amount rounded to `decimals` (0..4, halves away from zero) as a sign, whole
    // reais and ten-thousandths; exact at both ends of the range.
    struct Digits {
        bool negative = false; // false for an amount that rounds to zero
        quint64 units = 0;
        int fraction = 0; // ten-thousandths, 0..9999
    };
    Digits roundedDigits(int decimals) const;

    // "##,##0.00" style: groups of three with ".", `decimals` after ",".
    QString format(int decimals = 2, bool group = true) const;
    // The same written into a buffer of the caller's (FormatBuffer characters), for a
    // text built in place: the view of it returned.
    static constexpr int FormatBuffer = 48;
    QStringView format(char16_t *buffer, int decimals = 2, bool group = true) const;
    // Shortest form with "," as decimal separator and no grouping ("1234,5").
    QString plainText() const;
    // "1234.56" form for the databases.
    QString toCString() const;

    // Checked arithmetic: nullopt when the result leaves the range.
    std::optional<Money> plus(Money o) const;
    std::optional<Money> minus(Money o) const;
    std::optional<Money> negated() const;
    std::optional<Money> times(qint64 k) const;
    // The exact product by a rate, brought to `decimals` (0..4) by `mode`: the caller
    // states the rounding its rule asks for.
    std::optional<Money> times(Rate rate, Rounding mode, int decimals = 4) const;
    // No multiplication by a binary floating point number: use a Rate.
    template <std::floating_point F>
    std::optional<Money> times(F) const = delete;

    // The same, throwing MoneyOverflow when the result leaves the range.
    Money operator+(Money o) const { return orThrow(plus(o)); }
    Money operator-(Money o) const { return orThrow(minus(o)); }
    Money operator-() const { return orThrow(negated()); }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    Money operator*(qint64 k) const { return orThrow(times(k)); }
    template <std::floating_point F>
    Money operator*(F) const = delete;
    auto operator<=>(const Money &) const = default;

private:
    static Money orThrow(std::optional<Money> m)
    {
        if (!m)
            throw MoneyOverflow();
        return *m;
    }
    qint64 raw_ = 0;
};

constexpr Rate Rate::of(Money factor) { return Rate(factor.raw(), Money::Scale); }
constexpr Rate Rate::percent(Money percentage) { return Rate(percentage.raw(), Money::Scale * 100); }

} // namespace kelmo
