#pragma once
#include "data/Database.h"
#include <thread>

class QThread;

namespace kelmo {

// A database connection opened on a thread of its own (the engine's driver loaded,
// the connection made and configured, the first try of the schema work) while the
// thread that asked for it goes on, say building the program's first window.
// `toma` waits for it and hands the connection over to the calling thread, which
// uses it from then on as if it had opened it. One not taken is closed when this
// is destroyed.
class AberturaAdiantada {
public:
    explicit AberturaAdiantada(QString spec);
    ~AberturaAdiantada();
    AberturaAdiantada(const AberturaAdiantada &) = delete;
    AberturaAdiantada &operator=(const AberturaAdiantada &) = delete;

    struct Aberta {
        DbResult<std::unique_ptr<Database>> banco; // Database::open's result
        // Database::tryMigrate's, when the connection opened.
        DbStatus esquema;
        Database::SchemaBusy ocupado = Database::SchemaBusy::No;
    };

    const QString &spec() const { return spec_; }
    // Once.
    Aberta toma();

private:
    void espera();
    QString spec_;
    QThread *destino_;
    std::thread abertura_;
    Aberta aberta_;
};

} // namespace kelmo
