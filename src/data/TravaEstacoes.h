#pragma once
// PostgreSQL: the lock of a schema's workstations. Every session of the program
// holds it shared for as long as it lives: it is taken, without waiting, as the
// session is set up (Database::configure, at the open and in each new session in
// place of an ended one). A restore takes it exclusively on its own session: it gets
// it only while no other session of the program on that schema is open, whatever
// its login, and while it holds it no such session opens (the opening fails with
// textoRestauracaoEmCurso()). A session's own locks never conflict: the restore's
// session takes it over its own shared hold.
#include "data/DbStatus.h"
#include <QString>

namespace kelmo {

class Database;

// The lock's key for the schema `esquema` ("" for the default one): a number of the
// program's own making, the same on every workstation.
qint64 chaveTravaEstacoes(const QString &esquema);

// The select-list item that takes it shared, as text 'true'/'false', for the
// statement that sets a new session up.
QString tomaTravaEstacoesCompartilhada(const QString &esquema);

// What an opening refused by a restore under way says.
QString textoRestauracaoEmCurso();

// One try, without waiting, of the exclusive hold on `db`'s session: true when it
// holds it (tries nest: each true is undone by one soltaUsoExclusivo). False when
// another session of the schema holds it.
DbResult<bool> tentaUsoExclusivo(Database &db);
void soltaUsoExclusivo(Database &db);

} // namespace kelmo
