#pragma once
#include <QDate>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class QIODevice;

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

// ---------------------------------------------------------------- working folders

// The hidden working folders beside the database (or, for PostgreSQL, in the
// system's temporary folder): a backup's copy and a restore's extracted file.
inline constexpr char PrefixoCopia[] = ".kelmo-copia-";
inline constexpr char PrefixoRestauracao[] = ".kelmo-restauracao-";

// A new working folder `prefixo` + six random characters in `pasta`, readable by
// the owner only, holding a lock file that stays locked while the object lives
// (an flock lock: the system releases it when the process ends, however it
// ends). The folder is removed with all it holds when the object goes.
class PastaDeTrabalho {
public:
    PastaDeTrabalho(const QString &pasta, const char *prefixo);
    ~PastaDeTrabalho();
    PastaDeTrabalho(const PastaDeTrabalho &) = delete;
    PastaDeTrabalho &operator=(const PastaDeTrabalho &) = delete;
    bool ok() const { return trava_ >= 0; }
    QString erro() const { return erro_; }
    QString path() const { return caminho_; }
    QString filePath(const QString &nome) const;

private:
    QString caminho_, erro_;
    int trava_ = -1;
};

// Removes from `pasta` the working folders that backups and restores killed
// midway left behind: those whose lock no process holds. A folder in use, by this
// program or by another workstation sharing the folder, stays.
void limpaSobrasCopia(const QString &pasta);

// Where the working folders of a database go: the folder of the SQLite file, or
// the system's temporary folder for a postgresql:// address.
QString pastaDasCopias(const QString &spec);

// ---------------------------------------------------------------- PostgreSQL tools

// The parts of a postgresql:// address that pg_dump and pg_restore take.
struct ConexaoPg {
    QString host, porta, banco, usuario, esquema;
    // The connection's time limits and encryption, as the program's own connection
    // takes them from the address: pg_dump, pg_restore's psql never wait for ever.
    QStringList opcoes;
    // The schema the program's session works in, as the server named it (the
    // address's, or the one the login's search path reaches); empty when not known.
    QString esquemaDaSessao;
    static ConexaoPg de(const QString &spec);
    // The address of `db`'s connection, with the schema its session works in.
    static ConexaoPg de(const Database &db);
};
// Argument lists (never a shell line): options in their "--name=value" form, so
// no value can pass for an option.
QStringList argumentosPgDump(const ConexaoPg &c, const QString &arquivo);
// pg_restore writes the entries of `lista` as one SQL script on its output.
QStringList argumentosPgRestore(const QString &arquivo, const QString &lista);
// psql runs `preparo` (which opens the transaction and drops the program's objects;
// the psql variable "esquema" names the schema) and then, in the same transaction,
// what comes on its input: the restore's script and, once pg_restore has written it
// whole, the rights and the COMMIT.
QStringList argumentosPsql(const ConexaoPg &c, const QString &preparo);
// The name of the schema the program works in as the database stores it: the
// session's, or else the address's ("public" when it names none).
QString esquemaPg(const ConexaoPg &c);
// The environment the PostgreSQL tools run in: the connection given up after 15 s,
// and the server asked (PGOPTIONS) to watch the workstation's link as the program's
// own sessions do, so that a restore whose workstation dies does not hold the
// program's tables for hours.
QProcessEnvironment ambienteFerramentasPg();

// ---------------------------------------------------------------- outside programs

// A program to run, by its path, with an argument list.
struct Programa {
    QString exe;
    QStringList args;
};

// How a run of a program ended, with what it wrote.
struct ResultadoProcesso {
    bool iniciado = false;
    bool normal = false; // ended by itself, not by a signal
    int codigo = -1;
    QByteArray saida, erros; // of the error output only its last 256 KB
    QString erroInicio;
    bool ok() const { return iniciado && normal && codigo == 0; }
};

// Runs `p` and waits for it while the screen keeps painting (keys and clicks wait
// until the end), reading its outputs as they come.
ResultadoProcesso executa(const Programa &p);

// Runs `escritor` with its output on `leitor`'s input and waits for both while the
// screen keeps painting, reading both programs' outputs as they come. What the
// writer writes goes on to the reader as fast as the reader takes it (a few
// megabytes are held at most). Once the writer has ended well, `fim` follows its
// output; a writer that fails has its reader's input closed without it. A reader
// that ends first ends the writer's output.
struct ResultadoCadeia {
    ResultadoProcesso escritor, leitor;
};
ResultadoCadeia encadeia(const Programa &escritor, const Programa &leitor, const QByteArray &fim);
using Cadeia = std::function<ResultadoCadeia(const Programa &escritor, const Programa &leitor, const QByteArray &fim)>;

// ---------------------------------------------------------------- backup and restore

struct ResultadoCopia {
    ResultadoCopia(bool ok_ = false, const QString &erro_ = {}, const QString &aviso_ = {})
        : ok(ok_), erro(erro_), aviso(aviso_) {}
    bool ok;
    QString erro;  // what went wrong, for the message
    QString aviso; // what a restore that went through left out, for the message
};

// The statements of a rights script (pg_restore's output for rights entries) that
// a server with the roles `papeis` can run: a GRANT or REVOKE naming a role it
// lacks, or made under SET SESSION AUTHORIZATION of one, is left out and the role
// added to `deixados`.
QByteArray direitosPossiveis(const QByteArray &roteiro, const QSet<QString> &papeis, QStringList *deixados);

// How many other workstations have the PostgreSQL database open: the client
// sessions of the database but this one, read from `atividades` (a relation with
// the columns of pg_stat_activity). The server's own workers (autovacuum,
// background workers, replication) are not workstations. A session whose kind the
// server hides from this login (another login's, to a login that may not read every
// session's statistics) counts when it has a login: the server's workers have none.
QString consultaOutrasEstacoes(const QString &atividades = QStringLiteral("pg_catalog.pg_stat_activity"));

// The file or program the backup needs: the database file (SQLite) or the name of
// the missing program ("pg_dump"/"pg_restore"); empty when all is there.
QString programaAusente(Database &db, bool restauracao);

// Zips a consistent copy of the open database as the archive's one entry: SQLite
// copies itself with VACUUM INTO and the copy passes PRAGMA integrity_check;
// PostgreSQL is dumped by pg_dump. The archive is written under a temporary name
// and takes its name only once read back whole, holding that copy's very bytes
// (gravaZipConferido); on failure nothing is left behind and an older archive of
// the name stays as it was.
ResultadoCopia gravaBackup(Database &db, const QString &arquivoZip);

// Room kept free on the disk a restore extracts to.
inline constexpr qint64 MargemEspacoLivre = qint64(64) << 20;

// What copiaLimitada did.
enum class Extracao { Completa, PassouDoLimite, Falhou };
// Copies what is left of `origem` to `destino` a block at a time, and stops
// before writing as soon as more than `limite` bytes in all came from it;
// `copiados` counts them.
Extracao copiaLimitada(QIODevice &origem, QIODevice &destino, qint64 limite, qint64 *copiados = nullptr);

// Checks an archive for a restore: exactly one entry with a bare file name holding
// a database of this program (SQLite header, integrity check, the tables every
// version has had and a schema version this program knows; for PostgreSQL a dump
// of our tables). The entry's declared size must fit the free space of
// `pastaTemporaria` less MargemEspacoLivre and its first block must begin as a
// database does before anything is written; the bytes are counted against the
// same limit as they come. On success the entry is extracted to a new file,
// readable by the owner only, in `pastaTemporaria` (a working folder of the
// caller's), named in `extraido`; on a refusal nothing of it is left.
ResultadoCopia confereBackup(Database &db, const QString &arquivoZip, const QString &pastaTemporaria,
                             QString *extraido);

// Puts the database file `novo` in place of `vivo`, keeping the old one under the
// name `antes`. The live name holds a whole database at every instant (the old
// file, then the new one): the old file is first linked (or, where the disk has no
// links, copied) to `antes` through `pastaTrabalho`, then `novo` is renamed over
// `vivo`. `passo`, when given, is called after each step with its number (1, 2,
// 3); false stops there and leaves everything as a crash would.
ResultadoCopia trocaBanco(const QString &vivo, const QString &novo, const QString &antes, const QString &pastaTrabalho,
                          const std::function<bool(int passo)> &passo = {});

// Replaces the program's objects in the configured PostgreSQL schema by those of a
// dump that confereBackup accepted, in one transaction. The program's objects are
// the catalogue's tables and views and the other objects it declares; whatever
// else the schema or the dump holds (another application's tables, functions, ...)
// is left alone, and an object of another application or another schema that
// depends on one of the program's (a view over a table of ours) refuses the
// restore before anything changes, by name. The program's objects are dropped one
// at a time, each after those that depend on it, never with CASCADE, and the
// dump's are made. Rights the dump grants to roles the server lacks are left out
// and named in `aviso`. An older version's schema is brought up to date at the
// next start. On any failure nothing has changed; when psql ends badly the outcome
// is read from the server (a transaction that committed is a restore). A table of
// the program's that another session holds past the restore's wait refuses it,
// said in words with the table and who holds it. The caller has exclusive use.
// `cadeia` runs pg_restore into psql.
ResultadoCopia aplicaDump(Database &db, const QString &dump, const Cadeia &cadeia = encadeia);

enum class EstadoRestauracao { Restaurado, Recusado, EmUso };
struct ResultadoRestauracao {
    ResultadoRestauracao(EstadoRestauracao estado_ = EstadoRestauracao::Recusado, const QString &erro_ = {},
                         const QString &aviso_ = {})
        : estado(estado_), erro(erro_), aviso(aviso_) {}
    EstadoRestauracao estado;
    QString erro;
    QString aviso; // of a restore that went through
};

// Puts a backup back in place of the open database. After the archive's checks it
// takes exclusive use of the database (EmUso when another workstation has it
// open). SQLite: the old file is kept under its "-antes-da-restauracao" name, the
// restored one put in its place by trocaBanco and the connection closed (ctx.db is
// released).
// PostgreSQL: EmUso while another session of the program holds the schema's
// workstations' lock (TravaEstacoes.h), or any other session, of whatever login, is
// open on the database (the server's own workers do not count); the lock is held
// exclusively from then until the restore has ended, so no workstation opens
// meanwhile. aplicaDump replaces the schema's objects in one transaction, run by
// `cadeia`.
ResultadoRestauracao restauraBackup(AppContext &ctx, const QString &arquivoZip, const Cadeia &cadeia = encadeia);

} // namespace kelmo
