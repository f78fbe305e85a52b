#pragma once
#include "data/Schema.h"
#include "data/Value.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace kelmo {

// One row read from the database. Names match without regard to case; a reader
// that knows the order of the columns it asked for takes them by position.
class Row {
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, Value>> fields)
    { for (const auto &f : fields) set(f.first, f.second); }
    // A row of these columns in this order (the names are shared between the rows
    // of one result).
    Row(QStringList names, QList<Value> values) : names_(std::move(names)), values_(std::move(values)) {}

    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    Value value(const QString &name) const;
    Value operator[](const QString &name) const { return value(name); }
    void set(const QString &name, const Value &v);
    void remove(const QString &name);

    QString text(const QString &name) const { return value(name).plainText(); }
    Money money(const QString &name) const { return value(name).toMoney(); }
    qint64 integer(const QString &name) const { return value(name).toInt(); }
    QDate date(const QString &name) const { return value(name).toDate(); }
    bool yes(const QString &name) const { return value(name).toBool(); }

    // The value of the column at `i` (the first is 0); Empty past the last.
    Value at(int i) const { return i >= 0 && i < values_.size() ? values_[i] : Value(); }
    QString textAt(int i) const { return at(i).plainText(); }

    const QStringList &names() const { return names_; }
    const QList<Value> &values() const { return values_; }
    int size() const { return names_.size(); }

    // The hidden key of the row: finds it again for an update or delete.
    qint64 regId() const { return regId_; }
    void setRegId(qint64 id) { regId_ = id; }

private:
    int indexOf(const QString &name) const;
    QStringList names_;
    QList<Value> values_;
    qint64 regId_ = -1;
};

using Params = QList<Value>;
using TypeHints = QHash<QString, ColType>; // result column (lower case) -> type

} // namespace kelmo
