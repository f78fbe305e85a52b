#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

struct sqlite3;

namespace kelmo {

// SQLite keeps the write-ahead log's index in a file beside the database (-shm)
// that it maps into memory. It grows that file by writing one byte per memory page,
// which on a file system of blocks smaller than a page leaves the rest of each page
// unallocated; a write into such a page on a full disk kills the program (SIGBUS).
// Installed once, before the first SQLite connection opens: every region of the index
// SQLite maps is then allocated whole before SQLite uses it, and one that cannot be
// fails the statement as a full disk does ("database or disk is full").
void instalaReservaIndiceWal();

// The allocation of a region's pages: 0, or the system's error number. By default
// madvise(MADV_POPULATE_WRITE); tests put another in its place (null: the default).
using AlocacaoPaginas = int (*)(void *inicio, std::size_t tamanho);
void defineAlocacaoPaginas(AlocacaoPaginas alocacao);
// What an answer of the allocation makes of the mapping, as a SQLite result code:
// done (SQLITE_OK); the kind of allocation not available here, which leaves SQLite
// its own way (SQLITE_OK too); a full disk or quota (SQLITE_FULL); no memory
// (SQLITE_IOERR_NOMEM); any other answer a failed disk operation (SQLITE_IOERR_SHMSIZE).
int resultadoDaAlocacao(int erro);

// What a checkpoint (the log's frames copied into the database file, by any
// connection) changes in the log's index: the log's salts, which a log started
// anew changes, and the frames copied so far, which only grow under one salt.
struct MarcaCheckpoint {
    std::uint32_t sal1 = 0;
    std::uint32_t sal2 = 0;
    std::uint32_t copiados = 0;
    bool operator==(const MarcaCheckpoint &) const = default;
};
// The mark of the database `banco` has open, read from the index it has mapped; none
// when it has no index mapped (not in WAL mode) or a writer was busy with it.
std::optional<MarcaCheckpoint> marcaCheckpoint(sqlite3 *banco);
// Runs `enquanto` holding the index's checkpoint lock, so that no connection's
// checkpoint runs meanwhile; false (and `enquanto` not run) when one is running.
bool semCheckpointEmCurso(sqlite3 *banco, const std::function<void()> &enquanto);
// When no other connection has the database open: empties its write-ahead log, so
// that nothing in it is ever put into the database file. False otherwise.
bool esvaziaLogSeUnico(sqlite3 *banco);

} // namespace kelmo
