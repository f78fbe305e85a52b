// The rights that storing the marks of the writes needs (the marks table's and its
// sequence's): checked at the start, and the refusal of a user that lacks one.
#include "data/Database.h"
#include "data/DireitosEsquema.h"
#include "data/PalavrasDosDireitos.h"

namespace kelmo {

using direitos::aspas;
using direitos::comE;

// Whether the connection's user may insert, update or delete in a program table
// (one parameter: the program's tables) of the schema of the relation `rel`, other
// than it.
static QString escreveNumaTabela(const QString &rel)
{
    // The text holds one `?`, so whoever embeds it must bind parametroTabelasDoPrograma() at that
    // position. A comma list in has_table_privilege is true when one of the rights is held, so a
    // user with INSERT alone on a single table already counts as one that writes.
    return QStringLiteral("EXISTS (SELECT 1 FROM pg_catalog.pg_class t WHERE t.relnamespace = (SELECT x.relnamespace "
                          "FROM pg_catalog.pg_class x WHERE x.oid = %1) AND t.oid <> %1 AND t.relkind IN ('r', 'p') "
                          "AND t.relname = ANY (?::text[]) "
                          "AND pg_catalog.has_table_privilege(t.oid, 'INSERT, UPDATE, DELETE'))")
        .arg(rel);
}

// Gives an SQL condition, with one parameter to bind, that makes the same tests as
// recusaDasMarcas: true when there is no marks table, when the user holds the four rights and may
// use the sequence, or when it writes in no other program table. Change the two together, or the
// condition and the refusal will disagree.
QString condicaoMarcasGravaveis()
{
    const QString tabela = QString::fromLatin1(Database::TabelaMarcas).toLower();
    // Each right has a call of its own because a list would be satisfied by just one of them. The
    // CASE keeps pg_get_serial_sequence from running for a missing table, where it would raise an
    // error. A column with no sequence gives null, which coalesce counts as held.
    return QStringLiteral(
               "(SELECT m.t IS NULL OR (pg_catalog.has_table_privilege(m.t, 'SELECT') "
               "AND pg_catalog.has_table_privilege(m.t, 'INSERT') AND pg_catalog.has_table_privilege(m.t, 'UPDATE') "
               "AND pg_catalog.has_table_privilege(m.t, 'DELETE') "
               "AND coalesce(pg_catalog.has_sequence_privilege(m.s, 'USAGE, UPDATE'), true)) "
               "OR NOT %2 "
               "FROM (SELECT r.t, CASE WHEN r.t IS NOT NULL THEN pg_catalog.pg_get_serial_sequence('%1', 'regid') "
               "END AS s FROM (SELECT pg_catalog.to_regclass('%1') AS t) r) m)")
        .arg(tabela, escreveNumaTabela(QStringLiteral("m.t")));
}

DbStatus recusaDasMarcas(Database &db)
{
    if (db.isSQLite())
        return DbStatus();
    const QString tabela = QString::fromLatin1(Database::TabelaMarcas).toLower();
    // The columns s, i, u and d are named by the first letter of the right they tell of, and the
    // loop below depends on that. No row comes back when to_regclass finds no table.
    auto r = db.selectOne(
        QStringLiteral(
            "SELECT CAST(current_user AS text) AS usuario, n.nspname::text AS esquema, c.relname::text AS tabela, "
            "pg_catalog.has_table_privilege(c.oid, 'SELECT') AS s, pg_catalog.has_table_privilege(c.oid, 'INSERT') AS i, "
            "pg_catalog.has_table_privilege(c.oid, 'UPDATE') AS u, pg_catalog.has_table_privilege(c.oid, 'DELETE') AS d, "
            "coalesce(q.s, '') AS sequencia, "
            "coalesce(pg_catalog.has_sequence_privilege(q.s, 'USAGE, UPDATE'), true) AS usa, %2 AS escreve "
            "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace, "
            "LATERAL (SELECT pg_catalog.pg_get_serial_sequence(pg_catalog.quote_ident(n.nspname) || '.' || "
            "pg_catalog.quote_ident(c.relname), 'regid') AS s) q "
            "WHERE c.oid = pg_catalog.to_regclass('%1')")
            .arg(tabela, escreveNumaTabela(QStringLiteral("c.oid"))),
        {parametroTabelasDoPrograma()},
        {{QStringLiteral("usuario"), ColType::Text}, {QStringLiteral("esquema"), ColType::Text},
         {QStringLiteral("tabela"), ColType::Text}, {QStringLiteral("s"), ColType::YesNo},
         {QStringLiteral("i"), ColType::YesNo}, {QStringLiteral("u"), ColType::YesNo},
         {QStringLiteral("d"), ColType::YesNo}, {QStringLiteral("sequencia"), ColType::Text},
         {QStringLiteral("usa"), ColType::YesNo}, {QStringLiteral("escreve"), ColType::YesNo}});
    if (!r.ok())
        return r.status;
    if (!r.value)
        return DbStatus(); // no marks table: its writes go without a mark
    const Row &l = *r.value;
    if (!l.yes(QStringLiteral("escreve")))
        return DbStatus(); // a user that may only read stores no mark
    QStringList falta;
    // "INSERT" becomes the column name "i", and likewise for the others, so a right added here
    // needs a column of that name in the query.
    for (const char *d : {"SELECT", "INSERT", "UPDATE", "DELETE"})
        if (!l.yes(QString::fromLatin1(d).left(1).toLower()))
            falta << QString::fromLatin1(d);
    const bool usa = l.yes(QStringLiteral("usa"));
    if (falta.isEmpty() && usa)
        return DbStatus();
    const QString usuario = l.text(QStringLiteral("usuario")), esquema = l.text(QStringLiteral("esquema"));
    const QString nomeTabela = esquema + u'.' + l.text(QStringLiteral("tabela"));
    // The quoted form goes into the GRANT command, the plain one above into the sentence the user
    // reads.
    const QString qualificada =
        Database::quoteIdentifier(esquema) + u'.' + Database::quoteIdentifier(l.text(QStringLiteral("tabela")));
    // The sequence as the server names it, qualified (quoted where it needs it).
    const QString sequencia = l.text(QStringLiteral("sequencia"));
    QStringList faltas, comandos;
    if (!falta.isEmpty()) {
        faltas << QStringLiteral("o direito %1 na tabela %2").arg(comE(falta), aspas(nomeTabela));
        comandos << QStringLiteral("GRANT %1 ON %2 TO %3")
                        .arg(falta.join(QStringLiteral(", ")), qualificada, Database::quoteIdentifier(usuario));
    }
    if (!usa) {
        // The server has already quoted the sequence's name where needed, so the command takes it
        // unchanged: quoting it again would name something else. The quotes are removed only for
        // the sentence.
        faltas << QStringLiteral("o direito USAGE na sequência %1").arg(aspas(QString(sequencia).remove(u'"')));
        comandos << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO %2").arg(sequencia, Database::quoteIdentifier(usuario));
    }
    return DbStatus::error(DbCode::Other,
        QStringLiteral("O usuário %1 não tem %2, de que o sistema precisa para anotar cada gravação (a anotação diz "
                       "se a gravação foi feita quando a ligação com o servidor cai). Sem esse direito nada pode ser "
                       "gravado nesta estação. Peça ao administrador do servidor que o conceda (%3).")
            .arg(aspas(usuario), faltas.join(QStringLiteral(" nem ")), comandos.join(QStringLiteral("; "))));
}

} // namespace kelmo
