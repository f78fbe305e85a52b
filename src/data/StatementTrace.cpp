#include "data/StatementTrace.h"
#include "data/Database.h"
#include "data/LibPq.h"
#include <QSqlDriver>
#include <QVariant>
#include <cstdio>
#include <sqlite3.h>

namespace kelmo {

namespace {

Database::StatementLog &statementLog()
{
    static Database::StatementLog log;
    return log;
}

int sqliteTrace(unsigned type, void *ctx, void *, void *x)
{
    if (type != SQLITE_TRACE_STMT || !x)
        return 0;
    const char *sql = static_cast<const char *>(x);
    // A trigger's body is announced as a comment: it is not a statement sent.
    if (sql[0] == '-' && sql[1] == '-')
        return 0;
    static_cast<const StatementTrace *>(ctx)->report(QString::fromUtf8(sql));
    return 0;
}

constexpr int kSuppressTimestamps = 1; // PQTRACE_SUPPRESS_TIMESTAMPS

ssize_t traceWrite(void *cookie, const char *data, size_t size)
{
    static_cast<StatementTrace *>(cookie)->feed(data, size);
    return ssize_t(size);
}

} // namespace

void Database::setStatementLog(StatementLog log)
{
    statementLog() = std::move(log);
}

std::unique_ptr<StatementTrace> Database::attachStatementLog()
{
    return StatementTrace::attach(db_, isSQLite(), statementLog());
}

std::unique_ptr<StatementTrace> StatementTrace::attach(QSqlDatabase &db, bool sqlite, Log log)
{
    if (!log || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid())
        return nullptr;
    void *handle = *static_cast<void *const *>(h.constData());
    if (!handle)
        return nullptr;
    std::unique_ptr<StatementTrace> t(new StatementTrace());
    t->log_ = std::move(log);
    if (sqlite) {
        t->sqlite_ = handle;
        sqlite3_trace_v2(static_cast<sqlite3 *>(handle), SQLITE_TRACE_STMT, sqliteTrace, t.get());
        return t;
    }
    const LibPq &pq = libPq();
    if (!pq.ok())
        return nullptr;
    cookie_io_functions_t io{};
    io.write = traceWrite;
    FILE *f = fopencookie(t.get(), "w", io);
    if (!f)
        return nullptr;
    setvbuf(f, nullptr, _IONBF, 0);
    t->file_ = f;
    t->pgconn_ = handle;
    pq.trace(handle, f);
    pq.setTraceFlags(handle, kSuppressTimestamps);
    return t;
}

StatementTrace::~StatementTrace()
{
    if (sqlite_)
        sqlite3_trace_v2(static_cast<sqlite3 *>(sqlite_), 0, nullptr, nullptr);
    if (pgconn_)
        libPq().untrace(pgconn_);
    if (file_)
        fclose(static_cast<FILE *>(file_));
}

// The trace holds one line per protocol message: "F", the message's length, its
// name and its fields. A query message's text is printed as sent, between quotes;
// its length (the text's bytes, the terminating zero and the four of the length)
// says where it ends, whatever the text holds.
void StatementTrace::feed(const char *data, size_t size)
{
    pending_.append(data, qsizetype(size));
    static const QByteArray query = QByteArrayLiteral("\tQuery\t \"");
    for (;;) {
        if (pending_.startsWith("F\t")) {
            const qsizetype tab = pending_.indexOf('\t', 2);
            if (tab < 0)
                return;
            if (pending_.mid(tab, query.size()) == query) {
                const int length = pending_.mid(2, tab - 2).toInt();
                const qsizetype start = tab + query.size();
                const qsizetype bytes = length - 5;
                if (bytes < 0 || pending_.size() < start + bytes + 2)
                    return; // the rest has not been written yet
                log_(QString::fromUtf8(pending_.mid(start, bytes)));
                pending_.remove(0, start + bytes + 2);
                continue;
            }
            if (pending_.size() < tab + query.size() && query.startsWith(pending_.mid(tab)))
                return; // too short yet to tell
        }
        const qsizetype eol = pending_.indexOf('\n');
        if (eol < 0)
            return;
        pending_.remove(0, eol + 1);
    }
}

} // namespace kelmo
