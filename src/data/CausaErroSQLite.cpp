// The Portuguese causes put before the texts of SQLite's common failures.
#include "data/CausaErroSQLite.h"
#include <sqlite3.h>

namespace kelmo {

// mapError picks its DbCode from the engine's own text before calling this, so the wording here
// does not affect that choice.
QString causaErroSQLite(int codigo, const QString &textoMotor)
{
    QString causa;
    // The low byte of an extended code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff
    // gives 5, SQLITE_BUSY.
    switch (codigo & 0xff) {
    case SQLITE_FULL:
        causa = QStringLiteral("Não há espaço livre no disco do banco de dados (disco cheio)");
        break;
    case SQLITE_READONLY:
        causa = QStringLiteral("O arquivo do banco de dados ou a sua pasta não permite gravação");
        break;
    case SQLITE_CANTOPEN:
        causa = QStringLiteral("Não foi possível abrir o arquivo do banco de dados (arquivo ou pasta inexistente "
                               "ou sem permissão)");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        causa = QStringLiteral("O banco de dados está bloqueado por outro programa ou estação");
        break;
    case SQLITE_IOERR:
        // Compared unmasked: SQLITE_IOERR_NOMEM is 3082, whose low byte is 10 (SQLITE_IOERR), so
        // this memory shortage never reaches the SQLITE_NOMEM case.
        causa = (codigo == SQLITE_IOERR_NOMEM)
            ? QStringLiteral("Não há memória livre suficiente no computador para o banco de dados")
            : QStringLiteral("Falha na leitura ou gravação do disco do banco de dados");
        break;
    case SQLITE_NOMEM:
        causa = QStringLiteral("Não há memória livre suficiente no computador para o banco de dados");
        break;
    case SQLITE_NOTADB:
        causa = QStringLiteral("O arquivo aberto como banco de dados não é um banco de dados (é outro tipo de "
                               "arquivo, ou o seu início está danificado)");
        break;
    case SQLITE_CORRUPT:
        causa = QStringLiteral("O arquivo do banco de dados está danificado");
        break;
    default:
        // Leaves before the join below, which therefore always has a cause; code 0, which mapError
        // passes for a non-numeric native code, ends here too.
        return textoMotor;
    }
    // Without engine text the cause closes with a full stop instead of a dangling colon.
    return textoMotor.isEmpty() ? causa + u'.' : causa + QStringLiteral(": ") + textoMotor;
}

} // namespace kelmo
