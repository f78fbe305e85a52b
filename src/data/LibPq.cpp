/*
 * Fills one shared table of function pointers from the PostgreSQL client library already in the
 * process. Each call takes a lock, returns the table at once when its basic set is complete, and
 * otherwise tries the lookup again, so a call made before the library is loaded leaves the
 * pointers null and costs nothing later. Callers test `ok`, `semEsperar` or `assincrono` before
 * using the matching group of pointers.
 */
#include "data/LibPq.h"
#include <dlfcn.h>
#include <mutex>

namespace kelmo {

const LibPq &libPq()
{
    // Shared by all callers; once `ok()` holds, it is not written again.
    static LibPq pq;
    static std::mutex m;
    const std::lock_guard lock(m);
    if (pq.ok())
        return pq;
    // RTLD_NOLOAD makes dlopen give a handle only if the library is already resident, and null
    // otherwise; without it this call would load the library itself.
    if (void *h = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD)) {
        // dlsym gives null for a name the loaded copy lacks. One missing from the set `ok()` tests
        // keeps `ok()` false, and the next call looks everything up again.
        pq.trace = reinterpret_cast<void (*)(void *, FILE *)>(dlsym(h, "PQtrace"));
        pq.untrace = reinterpret_cast<void (*)(void *)>(dlsym(h, "PQuntrace"));
        pq.setTraceFlags = reinterpret_cast<void (*)(void *, int)>(dlsym(h, "PQsetTraceFlags"));
        pq.socket = reinterpret_cast<int (*)(const void *)>(dlsym(h, "PQsocket"));
        pq.status = reinterpret_cast<int (*)(const void *)>(dlsym(h, "PQstatus"));
        pq.backendPid = reinterpret_cast<int (*)(const void *)>(dlsym(h, "PQbackendPID"));
        pq.serverVersion = reinterpret_cast<int (*)(const void *)>(dlsym(h, "PQserverVersion"));
        pq.consumeInput = reinterpret_cast<int (*)(void *)>(dlsym(h, "PQconsumeInput"));
        pq.errorMessage = reinterpret_cast<const char *(*)(const void *)>(dlsym(h, "PQerrorMessage"));
        pq.sendQuery = reinterpret_cast<int (*)(void *, const char *)>(dlsym(h, "PQsendQuery"));
        pq.isBusy = reinterpret_cast<int (*)(void *)>(dlsym(h, "PQisBusy"));
        pq.getResult = reinterpret_cast<void *(*)(void *)>(dlsym(h, "PQgetResult"));
        pq.resultStatus = reinterpret_cast<int (*)(const void *)>(dlsym(h, "PQresultStatus"));
        pq.resultErrorMessage = reinterpret_cast<const char *(*)(const void *)>(dlsym(h, "PQresultErrorMessage"));
        pq.resultErrorField = reinterpret_cast<const char *(*)(const void *, int)>(dlsym(h, "PQresultErrorField"));
        pq.clear = reinterpret_cast<void (*)(void *)>(dlsym(h, "PQclear"));
        pq.sendQueryPrepared = reinterpret_cast<int (*)(void *, const char *, int, const char *const *, const int *,
                                                        const int *, int)>(dlsym(h, "PQsendQueryPrepared"));
        pq.flush = reinterpret_cast<int (*)(void *)>(dlsym(h, "PQflush"));
        pq.ntuples = reinterpret_cast<int (*)(const void *)>(dlsym(h, "PQntuples"));
        pq.nfields = reinterpret_cast<int (*)(const void *)>(dlsym(h, "PQnfields"));
        pq.fname = reinterpret_cast<const char *(*)(const void *, int)>(dlsym(h, "PQfname"));
        pq.ftype = reinterpret_cast<unsigned (*)(const void *, int)>(dlsym(h, "PQftype"));
        pq.getvalue = reinterpret_cast<char *(*)(const void *, int, int)>(dlsym(h, "PQgetvalue"));
        pq.getisnull = reinterpret_cast<int (*)(const void *, int, int)>(dlsym(h, "PQgetisnull"));
        pq.cmdTuples = reinterpret_cast<char *(*)(void *)>(dlsym(h, "PQcmdTuples"));
        pq.unescapeBytea = reinterpret_cast<unsigned char *(*)(const unsigned char *, size_t *)>(
            dlsym(h, "PQunescapeBytea"));
        pq.freemem = reinterpret_cast<void (*)(void *)>(dlsym(h, "PQfreemem"));
        // This pointer and `finish` are in none of the struct's three checks.
        pq.connectdb = reinterpret_cast<void *(*)(const char *)>(dlsym(h, "PQconnectdb"));
        pq.finish = reinterpret_cast<void (*)(void *)>(dlsym(h, "PQfinish"));
        dlclose(h); // the driver keeps it loaded
    }
    return pq;
}

} // namespace kelmo
