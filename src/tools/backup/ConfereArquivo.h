#pragma once
#include "tools/backup/CopiaSeguranca.h"
#include <QString>

namespace kelmo {

// Zips the file `origem` as the one entry `entrada` of the archive `arquivoZip`.
// The archive is written in a working folder beside its final name, each write and
// the close (when the zip's directory is written) checked, put on the disk and read
// back (confereArquivoGravado); only then does it take its name, in one step. On
// any failure the file written is removed, an archive that had the name stays as it
// was, and the message says why: a full disk is named as such.
ResultadoCopia gravaZipConferido(const QString &origem, const QString &entrada, const QString &arquivoZip);

// Reads the archive `arquivo` back: it ends with the zip's whole end record, opens,
// holds exactly one entry, named
// `entrada`, whose CRC matches and whose bytes are those of the file `origem`.
// Empty when it does; otherwise what is wrong, for a message.
QString confereArquivoGravado(const QString &arquivo, const QString &entrada, const QString &origem);

// Why the compression failed, in words, from the error code of QuaZip (or zlib).
QString motivoDaCompressao(int zip);

} // namespace kelmo
