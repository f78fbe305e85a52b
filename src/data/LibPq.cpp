#include "data/LibPq.h"
#include <dlfcn.h>
#include <mutex>

namespace kelmo {

const LibPq &libPq()
{
    static LibPq pq;
    static std::mutex m;
    const std::lock_guard lock(m);
    if (pq.ok())
        return pq;
    if (void *h = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD)) {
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
        pq.connectdb = reinterpret_cast<void *(*)(const char *)>(dlsym(h, "PQconnectdb"));
        pq.finish = reinterpret_cast<void (*)(void *)>(dlsym(h, "PQfinish"));
        dlclose(h); // the driver keeps it loaded
    }
    return pq;
}

} // namespace kelmo
