#pragma once
// What the user of a PostgreSQL connection may do in the schema of the program:
// read before the schema work or a restore changes anything, so that a missing
// right refuses the work by name, in Portuguese, instead of failing midway with
// the server's own text.
#include "data/DbStatus.h"
#include "data/Value.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kelmo {

class Database;

// One of the program's objects that the connection's user may neither alter nor
// drop: it belongs to a role the user is not (nor a member of).
struct ObjetoDeOutroDono {
    QString descricao; // in Portuguese, with its kind: a tabela "academia.aluno"
    QString dono;
};

struct DireitosNoEsquema {
    QString banco, usuario, esquema; // as the server names them
    QString codificacao;             // of the database
    bool existe = false;             // the schema is there
    bool criaNoBanco = false;        // CREATE on the database: may create the schema
    bool usa = false, cria = false;  // USAGE, CREATE on the schema
    bool comTabelas = false;         // it holds the program's tables (its version table)
    // A role holding the schema's rights (its owner, or one given USAGE on it) that
    // the user is a member of without inheriting its rights; "" none.
    QString grupo;
    QList<ObjetoDeOutroDono> alheios;
    bool utf8() const { return codificacao == u"UTF8"; }
};

// Reads the rights of the connection's user on `esquema` ("" for the schema the
// search path names first), the database's encoding, and which of the program's
// objects in it (the catalogue's tables, views and other objects) belong to
// another role.
DbResult<DireitosNoEsquema> direitosNoEsquema(Database &db, const QString &esquema);

// The refusals of the schema work, each naming what is missing and how to mend it:
// a database not in UTF8; a schema missing that the user may not create; a schema
// without USAGE or CREATE for the user (USAGE alone named where the program's tables
// are already; the group's rights not inherited named as such). Ok when none applies.
DbStatus recusaDoEsquema(const DireitosNoEsquema &d);
// The refusal of the schema work for the program's objects that belong to another
// role (which alone may alter them). Ok when there are none.
DbStatus recusaDosDonos(const DireitosNoEsquema &d);

// ---- the rights on what the schema work makes

// A relation of the schema (table, view, sequence) and the rights it gives, read
// before the schema work and again after it.
struct RelacaoComDireitos {
    qint64 oid = 0;
    QString nome;   // as the server stores it
    QString tipo;   // pg_class.relkind: "r", "p", "v", "m", "S"
    QString dona;   // a sequence's table (a serial column's), "" otherwise
    // Each right given to another role than the connection's user: "role\nRIGHT"
    // ("" the role for PUBLIC), and whether it may be passed on.
    QHash<QString, bool> direitos;
};
DbResult<QList<RelacaoComDireitos>> relacoesComDireitos(Database &db, const QString &esquema);

// Gives what the schema work made, in its transaction, the rights the program's
// tables gave before it: each of the program's tables and views that is new (or was
// made again) gets every right that every program table giving any right at all
// gave, to the same roles (PUBLIC among them), with the grant option where each gave
// it; one made again also gets back its own earlier rights; the sequence of a new
// table's serial column gets what the sequences of the program's tables all gave.
// Nothing else is touched. `antes`: relacoesComDireitos before the work.
DbStatus concedeAoQueFoiFeito(Database &db, const QString &esquema, const QList<RelacaoComDireitos> &antes);

// ---- the owners of what is made

// A query (one row) that keeps, for the rest of the transaction, the owner of each
// table, view, function and collation of the schema `esquema` (an SQL expression
// of its name: Database::esquemaDaSessaoSql(), or psql's :'esquema').
QString sqlRegistraDonos(const QString &esquema);
// A query whose rows ("comando") are the statements that give each of those objects
// that now belongs to the connection's user the owner it had when sqlRegistraDonos
// ran, or, made since (or the user's own then), the owner the program's tables had
// (that of VersaoEsquema, else the most common one; in a schema that held none, the
// schema's owner when the user belongs to it, unless a superuser or one of the
// server's own roles). No rows when nothing is to change.
QString sqlDonosDeVolta(const QString &esquema);
// Runs sqlDonosDeVolta's statements on the session's schema (in the caller's transaction).
DbStatus devolveDonos(Database &db);

// ---- the rights given back

// A query whose rows ("comando") are the GRANT statements that give what is missing,
// among what the connection's user may give (it owns the object, through a role it
// inherits, or is a superuser): on the program's bookkeeping tables (the marks table)
// SELECT, INSERT, UPDATE and DELETE, and USAGE on their sequences, to every role that
// may insert, update or delete in any program table (PUBLIC among them) and to the
// owners of the program's tables; on each program view SELECT to every role that
// may read every relation the view reads. `literais`: the program's names written in
// the text (for psql) instead of three parameters (parametrosDireitosQueFaltam).
// `todos`: what is missing whoever may give it (not only what the user may give).
QString sqlDireitosQueFaltam(const QString &esquema, bool literais, bool todos = false);
QList<Value> parametrosDireitosQueFaltam();
// Runs sqlDireitosQueFaltam's statements on the session's schema (in the caller's
// transaction).
DbStatus devolveDireitos(Database &db);

// ---- the rights checked only when something changed

// An SQL expression: a digest of what the rights missing depend on (each relation of
// the schema `esquema`, an SQL expression of its name, with its kind, owner and the
// rights it gives; the roles' memberships). Stored once nothing is missing
// (AssinaturaEsquema.Direitos), it spares the next starts the check.
QString sqlCarimboDosDireitos(const QString &esquema);
// A condition for a statement of the start, on the schema `esquema` (an SQL
// expression of its name): true when the check is to be made, that is when the digest differs from the one stored and the
// user may give something (it owns, or belongs to the owner of, a relation of the
// schema, or is a superuser). No parameters.
QString condicaoConfereDireitos(const QString &esquema);
// devolveDireitos, then the digest stored when nothing is missing any more, whoever
// may give it (and the user may write it); in the caller's transaction.
DbStatus confereDireitos(Database &db);
// The same on a schema the work left alone, the program's objects that belong to the
// user given first to the owner of the others (devolveDonos).
DbStatus confereDonosEDireitos(Database &db);

// A schema view that another program's object depends on: the refusal of the
// schema work that would have to make it again, naming that object; Ok when none.
DbStatus recusaDaVisao(Database &db, const QString &visao);

// ---- the marks of the writes

// A condition for a statement of the start: false when the connection's user lacks
// a right that storing the marks of its writes needs (the marks table being there)
// and may write a program table. One parameter: parametroTabelasDoPrograma().
QString condicaoMarcasGravaveis();
Value parametroTabelasDoPrograma();
// The refusal of a start whose user lacks such a right: names the user, the table
// (or its sequence), the right, and how to mend it. Ok when nothing lacks, or when
// the user may only read.
DbStatus recusaDasMarcas(Database &db);

// A statement the server refused for a right the user lacks (42501), said in
// Portuguese in place of the server's text: which right, on which of the program's
// relations (a table's key sequence among them), and the GRANT that gives it.
// Outside a transaction the server is asked which of the rights the statement needs
// the user lacks; inside one (which the refusal ended) those it needs are named.
// `usuario`: the role the server checks the rights of ("" not known); `esquema`: the
// schema worked in ("" the search path's).
DbError semDireitoEmPortugues(Database &db, const QString &sql, const DbError &e, const QString &usuario,
                              const QString &esquema);

// The program's objects on PostgreSQL (the catalogue's tables and views and the
// other objects it declares), each as its kind and its name as the server stores
// them, joined by a line break: "table\naluno".
QSet<QString> objetosDoProgramaPg();

// An object named in a message, by its kind as the server gives it ("table") and
// its identity: a tabela "academia.aluno".
QString objetoEmPortugues(const QString &tipo, const QString &identidade);

// The objects listed for a message: the first few, then how many more.
QString listaDeObjetos(const QStringList &descricoes);
QString listaDeObjetos(const QList<ObjetoDeOutroDono> &objetos);

} // namespace kelmo
