#pragma once
#include "data/Money.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <variant>

namespace kelmo {

// A dynamically typed field value: what a database field or a form hands around.
// Empty = nothing assigned (or a lookup that failed); Null = the database null.
class Value {
public:
    enum class Kind { Empty, Null, Text, Int, Double, Money, Date, Time, DateTime, Bool };
    struct EmptyT { bool operator==(const EmptyT &) const = default; };
    struct NullT { bool operator==(const NullT &) const = default; };

    Value() : v_(EmptyT{}) {}
    static Value null() { Value x; x.v_ = NullT{}; return x; }
    static Value empty() { return Value(); }
    Value(const QString &s) : v_(s) {}
    Value(const char *s) : v_(QString::fromUtf8(s)) {}
    Value(int i) : v_(qint64(i)) {}
    Value(qint64 i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(Money m) : v_(m) {}
    Value(const QDate &d) : v_(d) {}
    Value(const QTime &t) : v_(t) {}
    Value(const QDateTime &dt) : v_(dt) {}
    Value(bool b) : v_(b) {}

    Kind kind() const { return Kind(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNullOrEmpty() const { return isEmpty() || isNull(); }
    bool isText() const { return kind() == Kind::Text; }

    // The system's plain text: text as is; numbers shortest with ","; a date
    // "dd/mm/yyyy", a time "hh:mm:ss", a date-time both; "" for Null and Empty.
    QString plainText() const;

    QString toText() const { return plainText(); }
    qint64 toInt(bool *ok = nullptr) const;
    double toDouble(bool *ok = nullptr) const;
    Money toMoney(bool *ok = nullptr) const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    bool toBool() const;

    const QString *textPtr() const { return std::get_if<QString>(&v_); }

    bool operator==(const Value &o) const { return v_ == o.v_; }

private:
    std::variant<EmptyT, NullT, QString, qint64, double, Money, QDate, QTime, QDateTime, bool> v_;
};

} // namespace kelmo

Q_DECLARE_METATYPE(kelmo::Value)
