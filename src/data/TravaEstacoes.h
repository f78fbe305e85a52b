#pragma once
// PostgreSQL: the lock of a schema's workstations. Every session of the program
// holds it shared for as long as it lives: it is taken, without waiting, as the
// session is set up (Database::configure, at the open and in each new session in
// place of an ended one), under the schema the session works in
// (Database::esquemaDaSessao: the address's schema, or the one of the login's search
// path that holds the program's tables, whatever other schemas the path names first). A restore takes it exclusively on its own
// session, under the schema it restores: it gets it only while no other session of
// the program on that schema is open, whatever its login, and while it holds it no
// such session opens (the opening fails with textoRestauracaoEmCurso()). A
// session's own locks never conflict: the restore's session takes it over its own
// shared hold.
#include "data/DbStatus.h"
#include <QString>

namespace kelmo {

class Database;

// The lock's key for the schema `esquema` ("" when the session works in none): a
// number of the program's own making, the same on every workstation.
qint64 chaveTravaEstacoes(const QString &esquema);

// The same key made by the server from the SQL text expression `esquema` (the
// server's SHA-256 of the same bytes, its first eight read as a signed number).
QString chaveTravaEstacoesSql(const QString &esquema);

// The select-list item that takes it shared under the schema the SQL expression
// `esquema` gives, as text 'true'/'false', for the statement that sets a new session
// up.
QString tomaTravaEstacoesCompartilhada(const QString &esquema);

// What an opening refused by a restore under way says.
QString textoRestauracaoEmCurso();

// One try, without waiting, of the exclusive hold of the schema `esquema` on `db`'s
// session: true when it holds it (tries nest: each true is undone by one
// soltaUsoExclusivo). False when another session of the schema holds it.
DbResult<bool> tentaUsoExclusivo(Database &db, const QString &esquema);
void soltaUsoExclusivo(Database &db, const QString &esquema);

} // namespace kelmo
