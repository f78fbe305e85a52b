#pragma once
#include "data/Database.h"
#include "platform/PlatformContext.h"
#include <QDate>
#include <QString>

namespace kelmo {

// The counter of the document numbers the system makes (table GeraCodigo): the
// entry screen's button, the direct bank postings and the payables draw from it.
// Every value issued is one row, six digits with leading zeros; the next value is
// the numeric maximum of the rows plus one. A document number is the day and the
// month of the clock's date followed by the value without leading zeros: on 5 March
// the value 42 makes "050342".
class DocumentNumbers {
public:
    DocumentNumbers(Database &db, const Clock &clock) : db_(db), clock_(clock) {}
    // On the run's connection and clock.
    explicit DocumentNumbers(PlatformContext &ctx) : DocumentNumbers(ctx.database(), ctx.clk()) {}

    // The highest value: past it the stored text no longer sorts last and the
    // document number no longer fits the ten characters of the document box.
    static constexpr qint64 Highest = 999999;
    // Tries of an issue in all, the first included, when another workstation stores
    // the same value at the same moment.
    int attempts = 5;

    struct Number {
        qint64 value = 0;
        QString code;     // as stored: "000042"
        QString document; // "050342"
    };
    struct Outcome {
        enum class Result {
            Issued,    // issue, store: the value's row is stored; propose: the value is free
            Exhausted, // no value is left below Highest
            Taken,     // store: another workstation stored this value meanwhile
            Failed,    // the database refused (`status`); nothing was stored
        };
        Result result = Result::Failed;
        Number number; // set only when Issued
        DbStatus status;
        bool ok() const { return result == Result::Issued; }
        // The text of a refusal; empty for Issued and Failed.
        QString message() const;
    };

    // The next value, its row stored, in one transaction (a savepoint in a caller's
    // transaction, such as a direct posting's). A value is handed out only once its
    // row is stored; a collision with another workstation tries the next value.
    Outcome issue();
    // The next value as it stands, nothing stored (a payable's title shows it and
    // stores it, or never does for a title split into installments).
    Outcome propose();
    // Stores the row of a value proposed before, inside the caller's transaction
    // (a payable's save); Taken when another workstation stored it meanwhile.
    Outcome store(qint64 value);

    // The numeric maximum of the stored values plus one (1 on an empty table); rows
    // whose code is not a number count for nothing.
    DbResult<qint64> next();

    static QString codeFor(qint64 value);
    static QString documentFor(const QDate &day, qint64 value);

private:
    Outcome numbered(qint64 value) const;
    Database &db_;
    const Clock &clock_;
};

} // namespace kelmo
