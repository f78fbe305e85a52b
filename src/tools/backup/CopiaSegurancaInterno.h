#pragma once
// What the files of the backup and the restore share among themselves: not for
// use outside src/tools/backup/.
#include "tools/backup/CopiaSeguranca.h"
#include "data/Database.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <span>

namespace kelmo::copia {

// ---------------------------------------------------------------- shared helpers

// The system's text for an errno value.
QString textoErrno(int e);

// Between two blocks of a long copy the screen is painted again (keys and clicks
// wait until the end).
void pintaTela();

// Runs a program with an argument list and waits for it; its error output is the
// failure's description.
ResultadoCopia roda(const QString &programa, const QStringList &args, QByteArray *saida = nullptr);

inline ResultadoCopia falha(const QString &e) { return {false, e}; }
inline ResultadoRestauracao recusa(const QString &e) { return {EstadoRestauracao::Recusado, e}; }

// ---------------------------------------------------------------- checks of a copy

// Header, integrity and schema version of an SQLite file; with `completo`, also
// the tables every version has had.
ResultadoCopia confereSqlite(const QString &arquivo, const QString &origem, int *versao, bool completo = false);
// A custom-format dump holding our version table in the configured schema.
ResultadoCopia confereDump(const QString &arquivo, const ConexaoPg &c, const QString &origem, int *versao,
                           bool completo = false);

// pg_dump reads every table and sequence of the schema it copies: one that the
// user may not read refuses the backup first, by name, with the right it lacks.
ResultadoCopia confereLeitura(Database &db);

// ---------------------------------------------------------------- files

// Renames `de` to `para`, replacing what `para` named, in one step.
ResultadoCopia renomeia(const QString &de, const QString &para);
// Puts a file's contents on the disk.
bool sincroniza(const QString &arquivo);
// Puts a folder's entries (names just renamed) on the disk.
void sincronizaPasta(const QString &pasta);

// ---------------------------------------------------------------- the SQLite copy

ResultadoRestauracao restauraSqlite(AppContext &ctx, const QString &arquivoZip);

// ---------------------------------------------------------------- kinds of object

// Each kind of object of a schema that a restore drops and makes whole: how the
// dump's list names it, how the server names it (and so drops it: "DROP <tipo>
// <identity>"), and the server's catalogue that holds it, with its name and schema
// columns. Indexes, constraints, triggers, rules, defaults, a table's row type and
// its owned sequences are parts of their table and go with it.
struct TipoDeObjeto {
    const char *noDump;
    const char *tipo;
    const char *catalogo;
    const char *colunaNome;
    const char *colunaEsquema;
};
std::span<const TipoDeObjeto> tiposDeObjeto();

const TipoDeObjeto *tipoDoDump(const QString &noDump);
bool tipoConhecido(const QString &tipo);
// An object's name in the dump's list, where functions and operators carry their
// argument types and operator classes and families their access method.
QString nomeNoRotulo(const QString &tipo, const QString &rotulo);
// An object's kind and name as objetosDoProgramaPg() holds them.
QString chave(const QString &tipo, const QString &nome);

// ---------------------------------------------------------------- the dump's entries

struct EntradaDump {
    int id = 0;
    QString tipo; // as the list names it
    QString rotulo;
    QString linha; // of the list
    QList<int> dependencias;
    bool comDependencias = false;
};

// The entries of the schema `esquema` in the dump's list (lines "id; catalogue oid
// KIND schema tag owner"), with the entries each depends on as the dump's script
// shows them ("-- TOC entry id" then "-- Dependencies: ..."). A dump of a whole
// database holds other schemas too, and the schema's own entries name no schema.
QList<EntradaDump> entradasDoEsquema(const QByteArray &lista, const QByteArray &roteiro, const QString &esquema);

// Which of the schema's entries a restore of the program's objects makes: the
// program's objects and the entries that stand on them alone (data, indexes,
// constraints, triggers, defaults, rights, comments). An entry that stands on an
// object of another application too is left out with it.
QList<const EntradaDump *> entradasDoPrograma(const QList<EntradaDump> &entradas, const QSet<QString> &programa);

} // namespace kelmo::copia
