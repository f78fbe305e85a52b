#pragma once
#include <QString>

namespace kelmo {

// A SQLite failure as a message shows it: for a full disk, a file or folder that
// cannot be written, a file that cannot be opened, a database held by another
// program, a failed disk read or write, no memory, a file that is not a database and
// a damaged database, the cause said in Portuguese, with the engine's own text after
// it; any other failure as the engine says it.
// `codigo`: the engine's result code (primary or extended).
QString causaErroSQLite(int codigo, const QString &textoMotor);

} // namespace kelmo
