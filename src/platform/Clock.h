#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kelmo {

// Today and now in local time. Rules read them here, never from the system directly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t = QDateTime(QDate(2024, 3, 5), QTime(10, 0))) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime &t) { t_ = t; }
    void setDate(const QDate &d) { t_.setDate(d); }
    void setTime(const QTime &t) { t_.setTime(t); }
    void advance(qint64 secs) { t_ = t_.addSecs(secs); }
private:
    QDateTime t_;
};

} // namespace kelmo
