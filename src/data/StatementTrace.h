#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSqlDatabase;

namespace kelmo {

// Reports every statement one connection sends to its engine, as the engine
// receives it: SQLite's own trace of each statement it runs, and on PostgreSQL the
// client library's trace of each query message on the wire. Serves the statement
// log of Database; detaches before the connection closes.
class StatementTrace {
public:
    using Log = std::function<void(const QString &sql)>;
    // Nothing (a null pointer) when no log is set or the engine cannot be traced.
    static std::unique_ptr<StatementTrace> attach(QSqlDatabase &db, bool sqlite, Log log);
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    void report(const QString &sql) const { log_(sql); }
    // Bytes of the client library's trace; each complete query message is reported.
    void feed(const char *data, size_t size);

private:
    StatementTrace() = default;
    Log log_;
    void *sqlite_ = nullptr; // sqlite3*
    void *pgconn_ = nullptr; // PGconn*
    void *file_ = nullptr;   // FILE* the client library writes its trace into
    QByteArray pending_;
};

} // namespace kelmo
