#pragma once
#include "data/DbStatus.h"
#include "data/ReservaIndiceWal.h"
#include <QString>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <time.h>

struct sqlite3;
struct stat;

namespace kelmo {

// The system's stat() of a database file, as the file checks call it. Tests put
// another in its place, to act at a chosen moment of a check (null: the system's).
using StatArquivo = std::function<int(const char *caminho, struct stat *st)>;
void defineStatArquivo(StatArquivo stat);

// Which file a SQLite connection has open, and whether its path still names it,
// unchanged by other programs. A file moved, deleted or replaced (another put in its
// place) while the program runs is not where the connection writes: its writes would
// go to a file no one opens again, or to a -wal beside a name that now holds another
// database. A file another program wrote into (a copy put over it in place) holds no
// longer what the connection's log was made for: a write, or the log put into the
// file at the close, would damage it.
// In WAL mode the database file changes only at checkpoints, which the log's index
// records: a change of the file's size or times that no checkpoint explains, with its
// header (the first 100 bytes: change counter, size, schema cookie) no longer the
// one noted, was made by another program; times alone (a touch, attributes set by a
// backup tool) are not. The connection notes the file after its own writes
// (notaEscrita), which may have checkpointed.
class IdentidadeArquivo {
public:
    // What `caminho` names now, for the connection `banco` that has just opened it.
    IdentidadeArquivo(sqlite3 *banco, const QString &caminho);

    enum class Estado {
        Intacto,
        Movido,   // its data in a file under another name; the path names another file or none
        Apagado,  // no name holds it any more (removed, or replaced by a rename): its data only here
        Alterado, // another program wrote into it
    };
    // What became of the file; a change by another program, once seen, stays seen.
    Estado estado();

    // Ok while the path names the file the connection opened, unchanged by others;
    // otherwise the refusal to write, said plainly, final (DbStatus::definitiva()).
    DbStatus confere();
    // The same before `sql`, when it writes (a statement that only reads goes on).
    DbStatus confereAntesDe(const QString &sql);
    // Before the database is copied into a file of its own (a backup), which writes
    // nothing of the database's: a file moved or removed is still copied (the
    // connection holds its data); one written into by another program is not.
    DbStatus confereCopia();
    // After a write of this connection ended (a commit, a statement outside a
    // transaction): when it checkpointed, the file as it left it.
    void notaEscrita();
    // Before the connection closes: a file moved or removed gets what the log holds
    // (SQLite skips that checkpoint, and the log would otherwise be read into whatever
    // file is put at the path); into a file written by another program nothing goes,
    // and the log is emptied when no other connection has it and the change, asked
    // again while no checkpoint can run, is still one no checkpoint explains.
    void antesDeFechar();

    // The refusals' texts for the file `caminho`: moved; removed or replaced (make a
    // backup before closing); written into by another program.
    static QString textoTrocado(const QString &caminho);
    static QString textoApagado(const QString &caminho);
    static QString textoAlterado(const QString &caminho);

private:
    struct Retrato {
        off_t tamanho = 0;
        timespec modificado{};
        timespec alterado{};
        bool operator==(const Retrato &o) const;
    };
    std::optional<Retrato> retrato() const;
    // The file's header, read through the connection's own handle (opening the file
    // again would drop the connection's locks at its close).
    QByteArray cabecalho() const;
    void anota(const Retrato &r, const MarcaCheckpoint &m);
    // Whether the file, which the path still names (`r` as it is now, `m` the
    // checkpoint mark read before `r`), was written by another program.
    bool alteradoPorOutro(const Retrato &r, const std::optional<MarcaCheckpoint> &m);
    // A file changed with no checkpoint since it was noted (`m` the mark now): its
    // header no longer the one noted. Asked while no checkpoint can run.
    bool alteracaoSemCheckpoint(const std::optional<MarcaCheckpoint> &m) const;
    // The links left to the open file, found through the process's descriptors (-1:
    // not found).
    int ligacoes() const;
    DbStatus recusa(Estado e) const;

    sqlite3 *banco_;
    QByteArray caminho_; // absolute, as the system call takes it
    QString nome_;       // as shown
    bool conhecido_ = false; // a path that names no file (in memory) has no identity
    dev_t dispositivo_ = 0;
    ino_t inode_ = 0;
    // The file (stat and header) as the last checkpoint known left it, and that
    // checkpoint's mark: noted together, always.
    bool anotado_ = false;
    Retrato retrato_;
    MarcaCheckpoint marca_;
    QByteArray cabecalho_;
    bool alterado_ = false;
};

} // namespace kelmo
