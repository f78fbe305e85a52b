#include "data/AberturaAdiantada.h"
#include <QSqlDriver>
#include <QThread>

namespace kelmo {

AberturaAdiantada::AberturaAdiantada(QString spec, Trabalho trabalho) : spec_(std::move(spec))
{
    if (!trabalho)
        trabalho = &AberturaAdiantada::abre;
    QThread *destino = QThread::currentThread();
    // std::async keeps what the thread returns or throws for the one get().
    futuro_ = std::async(std::launch::async, [spec = spec_, trabalho = std::move(trabalho), destino] {
        Aberta a = trabalho(spec);
        // The driver is an object of the thread that made it: it goes to the thread
        // that will use the connection (only the thread an object lives in moves it).
        if (a.banco.value && a.banco.value->handle().driver())
            a.banco.value->handle().driver()->moveToThread(destino);
        return a;
    });
}

AberturaAdiantada::~AberturaAdiantada()
{
    // A connection not taken is closed on this thread, the one its driver now
    // belongs to; what the thread threw goes with it.
    if (futuro_.valid()) {
        try {
            futuro_.get();
        } catch (...) {
        }
    }
}

AberturaAdiantada::Aberta AberturaAdiantada::abre(const QString &spec)
{
    Aberta a;
    // The schema's fingerprint is computed beside the connection, which mostly
    // waits: on the driver's loading, on the server.
    std::future<QString> assinatura = std::async(std::launch::async, [motor = Database::engineOf(spec)] {
        return Database::schemaFingerprint(motor);
    });
    a.banco = Database::open(spec);
    if (a.banco.ok())
        a.esquema = a.banco.value->tryMigrate(a.ocupado, assinatura.get());
    return a;
}

AberturaAdiantada::Aberta AberturaAdiantada::toma()
{
    if (!futuro_.valid())
        throw std::future_error(std::future_errc::no_state);
    return futuro_.get();
}

} // namespace kelmo
