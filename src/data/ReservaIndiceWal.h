#pragma once

namespace kelmo {

// SQLite keeps the write-ahead log's index in a file beside the database (-shm)
// that it maps into memory. It grows that file by writing one byte per memory page,
// which on a file system of blocks smaller than a page leaves the rest of each page
// unallocated; a write into such a page on a full disk kills the program (SIGBUS).
// Installed once, before the first SQLite connection opens: every region of the index
// SQLite maps is then allocated whole before SQLite uses it, and one that cannot be
// fails the statement as a full disk does ("database or disk is full").
void instalaReservaIndiceWal();

} // namespace kelmo
