#pragma once
#include <cstddef>
#include <cstdio>

namespace kelmo {

// The few functions of PostgreSQL's client library the data layer calls itself,
// taken from the copy the PostgreSQL driver loaded: the data layer does not link
// the library (a program on SQLite never loads it). Null until a PostgreSQL
// connection has loaded it.
struct LibPq {
    void (*trace)(void *conn, FILE *out) = nullptr;
    void (*untrace)(void *conn) = nullptr;
    void (*setTraceFlags)(void *conn, int flags) = nullptr;
    int (*socket)(const void *conn) = nullptr;
    int (*status)(const void *conn) = nullptr; // PQstatus: 0 connected, 1 bad
    int (*backendPid)(const void *conn) = nullptr;    // PQbackendPID: the session's server process
    int (*serverVersion)(const void *conn) = nullptr; // PQserverVersion: as server_version_num, 0 unknown
    int (*consumeInput)(void *conn) = nullptr;        // PQconsumeInput: reads what waits, never blocks
    const char *(*errorMessage)(const void *conn) = nullptr; // PQerrorMessage
    // A statement sent without waiting for its answer, which is read once it came.
    int (*sendQuery)(void *conn, const char *query) = nullptr; // PQsendQuery: 1 sent
    int (*isBusy)(void *conn) = nullptr;                       // PQisBusy: 1 while the answer is incomplete
    void *(*getResult)(void *conn) = nullptr;                  // PQgetResult: null once all are read
    int (*resultStatus)(const void *res) = nullptr;            // PQresultStatus
    const char *(*resultErrorMessage)(const void *res) = nullptr;
    const char *(*resultErrorField)(const void *res, int field) = nullptr;
    void (*clear)(void *res) = nullptr; // PQclear
    // Statements prepared and run with text values, and their results read whole.
    int (*sendQueryPrepared)(void *conn, const char *name, int n, const char *const *values, const int *lengths,
                             const int *formats, int resultFormat) = nullptr; // PQsendQueryPrepared: 1 sent
    int (*flush)(void *conn) = nullptr;                                      // PQflush: 0 all sent, 1 not yet
    int (*ntuples)(const void *res) = nullptr;
    int (*nfields)(const void *res) = nullptr;
    const char *(*fname)(const void *res, int col) = nullptr;
    unsigned (*ftype)(const void *res, int col) = nullptr;
    char *(*getvalue)(const void *res, int row, int col) = nullptr;
    int (*getisnull)(const void *res, int row, int col) = nullptr;
    char *(*cmdTuples)(void *res) = nullptr;
    unsigned char *(*unescapeBytea)(const unsigned char *from, size_t *len) = nullptr;
    void (*freemem)(void *p) = nullptr;
    // A connection of its own, to learn whether the server answers one.
    void *(*connectdb)(const char *conninfo) = nullptr; // PQconnectdb
    void (*finish)(void *conn) = nullptr;               // PQfinish
    bool ok() const
    {
        return trace && untrace && setTraceFlags && socket && status && backendPid && serverVersion && consumeInput
            && errorMessage;
    }
    bool semEsperar() const
    {
        return ok() && sendQuery && isBusy && getResult && resultStatus && resultErrorMessage && resultErrorField
            && clear;
    }
    bool assincrono() const
    {
        return semEsperar() && sendQueryPrepared && flush && ntuples && nfields && fname && ftype && getvalue
            && getisnull && cmdTuples && unescapeBytea && freemem;
    }
};

// Looked up once, the first time a caller finds the library loaded.
const LibPq &libPq();

} // namespace kelmo
