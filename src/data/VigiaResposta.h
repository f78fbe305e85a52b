#pragma once
#include <QString>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QSqlDriver;

namespace kelmo {

// Bounds the waits of one PostgreSQL connection on a server that stops answering
// after the connection is made. The connection marks each call that waits on the
// server (an `Espera` while it lasts); a thread of its own looks at the connection
// now and then, and when a call has waited `limiteMs` with nothing received in that
// time, the server is taken as silent and the connection's socket is shut down,
// which ends the client library's wait with a failure. The connection is unusable
// from then on and every failure on it is reported as the server's silence. (A
// server or link gone for good is also noticed by the connection's keepalives and
// user timeout; this catches one whose machine still takes the packets.)
class VigiaResposta {
public:
    // `socket` gives the connection's socket, or -1 while there is none yet; it is
    // asked from the watching thread until it gives one.
    VigiaResposta(std::function<int()> socket, int limiteMs);
    // Stops watching: to be destroyed before the connection closes.
    ~VigiaResposta();
    // A new session of the same connection: stops watching the old one (to be called
    // before it closes), and `retoma` watches the next afresh. Waits under way stay
    // counted.
    void para();
    void retoma();
    VigiaResposta(const VigiaResposta &) = delete;
    VigiaResposta &operator=(const VigiaResposta &) = delete;

    // A call that waits on the server, for as long as it lives (calls may nest).
    class Espera {
    public:
        explicit Espera(VigiaResposta *v);
        ~Espera();
        Espera(const Espera &) = delete;
        Espera &operator=(const Espera &) = delete;

    private:
        VigiaResposta *v_;
    };

    // While it lives, the limit is at least `ms`: for a statement the server may
    // rightly take longer over (a long wait for a lock it was told to wait for).
    class Folga {
    public:
        Folga(VigiaResposta *v, int ms) : v_(v), antes_(v ? v->folgaMs_.exchange(ms) : 0) {}
        ~Folga()
        {
            if (v_)
                v_->folgaMs_ = antes_;
        }
        Folga(const Folga &) = delete;
        Folga &operator=(const Folga &) = delete;

    private:
        VigiaResposta *v_;
        int antes_;
    };

    // The socket was shut down because the server kept silent.
    bool disparou() const { return disparou_.load(); }
    int limiteMs() const { return std::max(limiteMs_, folgaMs_.load()); }

    // The socket of a PostgreSQL driver's connection, as `socket` above wants it.
    static std::function<int()> socketDoDriver(const QSqlDriver *driver);

    // What a wait that ran out says: that the server does not answer, with the text
    // the client library gives when the connection itself is not answered in time.
    static QString textoServidorMudo();

private:
    void vigia();
    std::function<int()> socket_;
    const int limiteMs_;
    std::atomic<int> folgaMs_{0};
    std::atomic<int> esperas_{0};
    std::atomic<qint64> desde_{0}; // when the outermost wait began (steady clock, ms)
    int fd_ = -1; // the watch's own copy of the socket: never another one after a close
    std::atomic<bool> disparou_{false};
    std::mutex m_;
    std::condition_variable cv_;
    bool parar_ = false;
    std::thread fio_;
};

} // namespace kelmo
