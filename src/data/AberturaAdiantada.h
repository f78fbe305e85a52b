#pragma once
#include "data/Database.h"
#include <functional>
#include <future>

namespace kelmo {

// A database connection opened on a thread of its own (the engine's driver loaded,
// the connection made and configured, the first try of the schema work) while the
// thread that asked for it goes on, say building the program's first window.
// `toma` waits for it and hands the connection over to the calling thread, which
// uses it from then on as if it had opened it. One not taken is waited for and
// closed when this is destroyed.
class AberturaAdiantada {
public:
    struct Aberta {
        DbResult<std::unique_ptr<Database>> banco; // Database::open's result
        // Database::tryMigrate's, when the connection opened.
        DbStatus esquema;
        Database::SchemaBusy ocupado = Database::SchemaBusy::No;
    };
    // The work done on the thread: by default, abre().
    using Trabalho = std::function<Aberta(const QString &spec)>;

    explicit AberturaAdiantada(QString spec, Trabalho trabalho = {});
    ~AberturaAdiantada();
    AberturaAdiantada(const AberturaAdiantada &) = delete;
    AberturaAdiantada &operator=(const AberturaAdiantada &) = delete;

    // The opening itself: the connection and the first try of its schema work.
    static Aberta abre(const QString &spec);

    const QString &spec() const { return spec_; }
    // Whether the opening is still there to take.
    bool tomavel() const { return futuro_.valid(); }
    // Waits for the opening and hands it over, once: an exception thrown on its
    // thread is thrown here, to the taker; a second take throws std::future_error
    // (no_state).
    Aberta toma();

private:
    QString spec_;
    std::future<Aberta> futuro_;
};

} // namespace kelmo
