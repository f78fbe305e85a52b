#include "data/AberturaAdiantada.h"
#include <QSqlDriver>
#include <QThread>

namespace kelmo {

AberturaAdiantada::AberturaAdiantada(QString spec) : spec_(std::move(spec)), destino_(QThread::currentThread())
{
    abertura_ = std::thread([this] {
        aberta_.banco = Database::open(spec_);
        if (!aberta_.banco.ok())
            return;
        Database &db = *aberta_.banco.value;
        aberta_.esquema = db.tryMigrate(aberta_.ocupado);
        // The driver is an object of the thread that made it: it goes to the thread
        // that will use the connection (only the thread an object lives in moves it).
        if (db.handle().driver())
            db.handle().driver()->moveToThread(destino_);
    });
}

AberturaAdiantada::~AberturaAdiantada() { espera(); }

void AberturaAdiantada::espera()
{
    if (abertura_.joinable())
        abertura_.join();
}

AberturaAdiantada::Aberta AberturaAdiantada::toma()
{
    espera();
    return std::move(aberta_);
}

} // namespace kelmo
