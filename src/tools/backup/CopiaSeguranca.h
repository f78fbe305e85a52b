#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelmo {

struct AppContext;
class Database;

// ---------------------------------------------------------------- names and folders

// The folder with a final separator ("\" or "/" kept when there is one; "/" added).
QString IncluiBarra(const QString &pasta);

// The archive name of the day: "dd-mm-yyyy" for i = 1, "dd-mm-yyyy-i" after.
QString nomeBackupDoDia(const QDate &hoje, int i);
// The first name of the day, without and then with "-2" .. "-100", for which
// `existe(nome + ".zip")` is false; "-100" when all are taken.
QString propoeNomeBackup(const QDate &hoje, const std::function<bool(const QString &arquivo)> &existe);

// The name, as stored, of the ordinary file of `pasta` whose name equals `nome`
// without regard to case; empty when there is none.
QString arquivoExistente(const QString &pasta, const QString &nome);

// The name typed for an archive: blank, or holding a character a file name may not
// safely hold (only letters, digits, blank, "-", "_" and "." are accepted).
enum class ConferenciaNome { Ok, Vazio, Invalido };
ConferenciaNome confereNomeBackup(const QString &nome);

// Whether an archive entry's name is a bare file name (no folder, no "..", no drive).
bool nomeSimples(const QString &nome);

// The database file saved as "-antes-da-restauracao" beside it ("kelmo.db" ->
// "kelmo-antes-da-restauracao.db").
QString nomeAntesDaRestauracao(const QString &caminho);

// ---------------------------------------------------------------- PostgreSQL tools

// The parts of a postgresql:// address that pg_dump and pg_restore take.
struct ConexaoPg {
    QString host, porta, banco, usuario, esquema;
    static ConexaoPg de(const QString &spec);
};
// Argument lists (never a shell line): options in their "--name=value" form, so
// no value can pass for an option.
QStringList argumentosPgDump(const ConexaoPg &c, const QString &arquivo);
// `lista`: the dump's table of contents less its schema entries, so that the
// schema itself is neither dropped nor created again.
QStringList argumentosPgRestore(const ConexaoPg &c, const QString &arquivo, const QString &lista);

// ---------------------------------------------------------------- backup and restore

struct ResultadoCopia {
    bool ok = false;
    QString erro; // what went wrong, for the message
};

// The file or program the backup needs: the database file (SQLite) or the name of
// the missing program ("pg_dump"/"pg_restore"); empty when all is there.
QString programaAusente(Database &db, bool restauracao);

// Zips a consistent copy of the open database as the archive's one entry: SQLite
// copies itself with VACUUM INTO and the copy passes PRAGMA integrity_check;
// PostgreSQL is dumped by pg_dump. The archive is written under a temporary name
// and renamed into place only when complete; on failure nothing is left behind.
ResultadoCopia gravaBackup(Database &db, const QString &arquivoZip);

// Checks an archive for a restore: exactly one entry with a bare file name holding
// a database of this program (SQLite header, integrity check and a schema version
// this program knows; for PostgreSQL a dump of our tables). On success the entry is
// extracted to a new temporary file in `pastaTemporaria`, named in `extraido`.
ResultadoCopia confereBackup(Database &db, const QString &arquivoZip, const QString &pastaTemporaria,
                             QString *extraido);

// Replaces the objects of the configured PostgreSQL database by those of a dump
// that confereBackup accepted, in one transaction. The caller has exclusive use.
ResultadoCopia aplicaDump(Database &db, const QString &dump);

enum class EstadoRestauracao { Restaurado, Recusado, EmUso };
struct ResultadoRestauracao {
    EstadoRestauracao estado = EstadoRestauracao::Recusado;
    QString erro;
};

// Puts a backup back in place of the open database. After the archive's checks it
// takes exclusive use of the database (EmUso when another workstation has it
// open). SQLite: the old file is kept under its "-antes-da-restauracao" name, the
// restored one renamed into place and the connection closed (ctx.db is released).
// PostgreSQL: pg_restore replaces the objects in one transaction.
ResultadoRestauracao restauraBackup(AppContext &ctx, const QString &arquivoZip);

} // namespace kelmo
