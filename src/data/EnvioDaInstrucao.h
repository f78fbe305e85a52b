#pragma once
// Whether the statement a connection is running has been sent to the engine: a
// failure before it (the session found ended, a new one not opened) did nothing of
// it, and a write is then said not to have been stored. Noted per thread, as each
// connection runs its statements on the thread that uses it.
namespace kelmo {

class Database;

// `db` is about to run a statement and has sent nothing of it yet.
void notaAntesDoEnvio(const Database *db);
// `db` sends its statement now.
void notaEnvio(const Database *db);
// Whether the statement `db` ran last was never sent.
bool naoFoiEnviada(const Database *db);

} // namespace kelmo
