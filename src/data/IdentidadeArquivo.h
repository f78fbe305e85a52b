#pragma once
#include "data/DbStatus.h"
#include <QString>
#include <sys/types.h>

struct sqlite3;

namespace kelmo {

// Which file a SQLite connection has open, and whether its path still names it.
// A file moved, deleted or replaced (another put in its place) while the program
// runs is not where the connection writes: its writes would go to a file no one
// opens again, or to a -wal beside a name that now holds another database. Before
// each write the connection asks confere(), which costs a stat() of the path and
// no read.
class IdentidadeArquivo {
public:
    // What `caminho` names now, for the connection `banco` that has just opened it.
    IdentidadeArquivo(sqlite3 *banco, const QString &caminho);

    // Ok while the path names the file the connection opened; otherwise the
    // refusal to write, said plainly.
    DbStatus confere() const;
    // The same before `sql`, when it writes (a statement that only reads goes on).
    DbStatus confereAntesDe(const QString &sql) const;

    // The refusal's text for the file `caminho`.
    static QString textoTrocado(const QString &caminho);

private:
    sqlite3 *banco_;
    QByteArray caminho_; // absolute, as the system call takes it
    QString nome_;       // as shown
    bool conhecido_ = false; // a path that names no file (in memory) has no identity
    dev_t dispositivo_ = 0;
    ino_t inode_ = 0;
};

} // namespace kelmo
