/*
 * Reads and repairs who owns and who may use the PostgreSQL objects of the program's schema, and
 * words the refusals for a user that lacks what is needed. Some functions build SQL text whose
 * result is ready ALTER or GRANT statements, and others run those statements one by one. Around
 * work that makes objects again, the owners are kept in a setting of the transaction and the
 * grants in a list read beforehand. When no right is missing, a stamp of owners, grants and
 * memberships is stored, and an equal stamp later spares the check.
 */
#include "data/DireitosEsquema.h"
#include "data/Database.h"
#include "data/PalavrasDosDireitos.h"
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace kelmo {

using direitos::aspas;
using direitos::arrayDeTexto;

namespace {

// Gives one row even when the schema does not exist, because the name is a one-row subquery and
// pg_namespace is only left-joined to it; the rights are then false through coalesce. An empty
// parameter falls back to the current schema, then to "public". The column grupo names a role that
// owns the schema or has USAGE on it and of which the user is a member without inheriting its
// rights, the owner coming first.
constexpr char kDireitos[] = R"SQL(
SELECT pg_catalog.current_database()::text AS banco, CAST(current_user AS text) AS usuario,
       pg_catalog.current_setting('server_encoding') AS codificacao,
       pg_catalog.has_database_privilege(pg_catalog.current_database(), 'CREATE') AS criabanco,
       e.nome AS esquema, n.oid IS NOT NULL AS existe,
       coalesce(pg_catalog.has_schema_privilege(n.oid, 'USAGE'), false) AS usa,
       coalesce(pg_catalog.has_schema_privilege(n.oid, 'CREATE'), false) AS cria,
       EXISTS (SELECT 1 FROM pg_catalog.pg_class c WHERE c.relnamespace = n.oid AND c.relname = 'versaoesquema'
                  AND c.relkind IN ('r', 'p')) AS comtabelas,
       coalesce((SELECT r.rolname::text FROM pg_catalog.pg_roles r
                  WHERE (r.oid = n.nspowner OR EXISTS (SELECT 1 FROM pg_catalog.aclexplode(n.nspacl) x
                                                        WHERE x.grantee = r.oid AND x.privilege_type = 'USAGE'))
                    AND r.rolname <> current_user AND pg_catalog.pg_has_role(r.oid, 'MEMBER')
                    AND NOT pg_catalog.pg_has_role(r.oid, 'USAGE')
                  ORDER BY r.oid = n.nspowner DESC, r.rolname LIMIT 1), '') AS grupo
  FROM (SELECT coalesce(nullif(CAST(? AS text), ''), pg_catalog.current_schema()::text, 'public') AS nome) e
  LEFT JOIN pg_catalog.pg_namespace n ON n.nspname = e.nome
)SQL";

// The objects of the schema, of the kinds the program makes, that belong to a role
// the user does not hold.
constexpr char kDonos[] = R"SQL(
WITH n AS (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = ?)
SELECT i.type AS tipo, o.nome, i.identity AS identidade, pg_catalog.pg_get_userbyid(o.dono)::text AS dono
  FROM (SELECT 'pg_catalog.pg_class'::regclass AS classid, c.oid AS objid, c.relname::text AS nome, c.relowner AS dono
          FROM pg_catalog.pg_class c, n WHERE c.relnamespace = n.oid AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
        UNION ALL
        SELECT 'pg_catalog.pg_proc'::regclass, p.oid, p.proname::text, p.proowner
          FROM pg_catalog.pg_proc p, n WHERE p.pronamespace = n.oid
        UNION ALL
        SELECT 'pg_catalog.pg_collation'::regclass, l.oid, l.collname::text, l.collowner
          FROM pg_catalog.pg_collation l, n WHERE l.collnamespace = n.oid) o,
       pg_catalog.pg_identify_object(o.classid, o.objid, 0) i
 WHERE NOT pg_catalog.pg_has_role(o.dono, 'USAGE')
 ORDER BY 3
)SQL";

// Every table, view and sequence of the schema, each right it gives a row of its
// own (one row with no right for a relation that gives none); a sequence with the
// table whose serial column it serves.
constexpr char kRelacoes[] = R"SQL(
SELECT c.oid::bigint AS oid, c.relname::text AS nome, c.relkind::text AS tipo,
       coalesce((SELECT t.relname::text FROM pg_catalog.pg_depend d
                   JOIN pg_catalog.pg_class t ON t.oid = d.refobjid
                  WHERE c.relkind = 'S' AND d.classid = 'pg_catalog.pg_class'::regclass AND d.objid = c.oid
                    AND d.refclassid = 'pg_catalog.pg_class'::regclass AND d.deptype IN ('a', 'i')
                  LIMIT 1), '') AS dona,
       CASE WHEN x.grantee = 0 THEN '' ELSE pg_catalog.pg_get_userbyid(x.grantee)::text END AS papel,
       coalesce(x.privilege_type, '') AS direito, coalesce(x.is_grantable, false) AS repassa,
       coalesce(x.grantee = (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = current_user), false) AS proprio
  FROM pg_catalog.pg_class c
  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
  LEFT JOIN LATERAL pg_catalog.aclexplode(c.relacl) x ON true
 WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
 ORDER BY c.oid
)SQL";

// What the program's tables (or their sequences) all give: each right that every
// one of them giving any right gives, passed on where each lets it be. One that
// gives none (left so by an earlier version's work, or kept to its owner) says
// nothing of the others.
QHash<QString, bool> comuns(const QList<const RelacaoComDireitos *> &relacoes)
{
    // An intersection. With one table giving {"g\nSELECT": true, "g\nINSERT": false} and another
    // {"g\nSELECT": false}, the result is {"g\nSELECT": false}: INSERT goes because the second
    // lacks it, and the grant option goes because one of the two does not have it.
    QHash<QString, bool> r;
    bool primeira = true;
    for (const RelacaoComDireitos *rel : relacoes) {
        if (rel->direitos.isEmpty())
            continue;
        // A flag, and not a test for an empty result, marks the start: an intersection that has
        // already become empty must stay so, and not be filled again by the next relation.
        if (primeira) {
            r = rel->direitos;
            primeira = false;
            continue;
        }
        for (auto it = r.begin(); it != r.end();) {
            const auto d = rel->direitos.constFind(it.key());
            if (d == rel->direitos.cend()) {
                // erase gives the iterator to the entry after the removed one, so the loop must
                // not advance it again.
                it = r.erase(it);
                continue;
            }
            it.value() = it.value() && d.value();
            ++it;
        }
    }
    return r;
}

// The key of a relation, in the form objetosDoProgramaPg uses, such as "table\nclientes". A
// partitioned table counts as a table. A sequence or another kind gives an empty string, which
// matches no entry of that set because its keys all hold a line break.
QString programaDe(const RelacaoComDireitos &r)
{
    if (r.tipo == u"r" || r.tipo == u"p")
        return QStringLiteral("table\n") + r.nome;
    if (r.tipo == u"v")
        return QStringLiteral("view\n") + r.nome;
    if (r.tipo == u"m")
        return QStringLiteral("materialized view\n") + r.nome;
    return QString();
}

// The GRANT statements that give `direitos` on the relation, one per role and
// grant option.
QStringList concessoes(const QString &esquema, const RelacaoComDireitos &r, const QHash<QString, bool> &direitos)
{
    // Each key of `direitos` is the role, a line break and the right. Rights are grouped by role
    // and grant option because WITH GRANT OPTION applies to a whole statement: "g\nSELECT" and
    // "g\nINSERT" without the option and "g\nUPDATE" with it make two statements, one for INSERT,
    // SELECT and one for UPDATE.
    QMap<std::pair<QString, bool>, QStringList> porPapel;
    for (auto it = direitos.cbegin(); it != direitos.cend(); ++it) {
        const QString papel = it.key().section(u'\n', 0, 0), direito = it.key().section(u'\n', 1);
        porPapel[{papel, it.value()}] << direito;
    }
    QStringList out;
    for (auto it = porPapel.cbegin(); it != porPapel.cend(); ++it) {
        QStringList lista = it.value();
        // The rights come out of a hash in no fixed order; sorting makes the statement the same
        // from one run to the next.
        lista.sort();
        // An empty role stands for PUBLIC, which has to be written without quotes: quoted, it
        // would be read as the name of a role. TABLE serves for views too, as the server's GRANT
        // accepts it for them.
        out << QStringLiteral("GRANT %1 ON %2 %3.%4 TO %5%6")
                   .arg(lista.join(QStringLiteral(", ")),
                        r.tipo == u"S" ? QStringLiteral("SEQUENCE") : QStringLiteral("TABLE"),
                        Database::quoteIdentifier(esquema), Database::quoteIdentifier(r.nome),
                        it.key().first.isEmpty() ? QStringLiteral("PUBLIC") : Database::quoteIdentifier(it.key().first),
                        it.key().second ? QStringLiteral(" WITH GRANT OPTION") : QString());
    }
    return out;
}

// The program's bookkeeping tables: its own rows, written by every workstation that
// writes anything.
QStringList tabelasDoSistema() { return {Database::foldIdentifier(QString::fromLatin1(Database::TabelaMarcas))}; }

// The names are folded so that they can be compared directly with relname in the server's
// catalogue.
QStringList nomesDoCatalogo(bool visoes)
{
    QStringList out;
    const Catalogue &cat = Catalogue::instance();
    if (visoes) {
        for (const ViewDef &v : cat.views())
            out << Database::foldIdentifier(v.name);
    } else {
        for (const TableDef &t : cat.tables())
            out << Database::foldIdentifier(t.name);
    }
    return out;
}

// The same written as a literal of an SQL text.
QString literalDeArray(const QStringList &nomes)
{
    // Single quotes inside the array text are doubled, so that a name holding one does not end the
    // literal early.
    return u'\'' + arrayDeTexto(nomes).replace(u'\'', QStringLiteral("''")) + QStringLiteral("'::text[]");
}

// The tables, views, functions and collations of the schema `esquema` (an SQL
// expression), each with its key (kind and identity), its owner's oid and the
// ALTER that names it.
QString objetosComDono(const QString &esquema)
{
    // Both the recording of owners and their return use this text, so the keys match between the
    // two, for example "view\npublic.v". The identity comes from the server with its schema and
    // with quotes where needed, which lets it follow ALTER VIEW without more work. `esquema` is
    // inserted three times as SQL, so a plain name must arrive as a quoted literal.
    return QStringLiteral(
               "SELECT i.type || E'\\n' || i.identity AS chave, o.dono, 'ALTER ' || pg_catalog.upper(i.type) || ' ' || "
               "i.identity AS alvo FROM (SELECT 'pg_catalog.pg_class'::regclass AS classid, c.oid AS objid, c.relowner "
               "AS dono FROM pg_catalog.pg_class c WHERE c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace "
               "WHERE nspname = %1) AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
               "UNION ALL SELECT 'pg_catalog.pg_proc'::regclass, p.oid, p.proowner FROM pg_catalog.pg_proc p "
               "WHERE p.pronamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = %1) "
               "UNION ALL SELECT 'pg_catalog.pg_collation'::regclass, l.oid, l.collowner FROM pg_catalog.pg_collation l "
               "WHERE l.collnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = %1)) o, "
               "pg_catalog.pg_identify_object(o.classid, o.objid, 0) i")
        .arg(esquema);
}

// Whether the role `papel` (an oid, 0 for PUBLIC) holds `direito` on the relation
// `rel`: PUBLIC by a right given to it, a role as the server tells (through PUBLIC
// and the roles it inherits too).
QString detem(const QString &papel, const QString &rel, const QString &direito, bool sequencia)
{
    // All the arguments are SQL expressions, so a fixed right comes with its own quotes, as
    // "'USAGE'". PUBLIC is looked up in the relation's own grants, since it is no row of pg_roles;
    // a relation whose relacl is null gives no rows there, and so nothing to PUBLIC.
    return QStringLiteral(
               "(CASE WHEN %1 = 0 THEN EXISTS (SELECT 1 FROM pg_catalog.pg_class y, pg_catalog.aclexplode(y.relacl) z "
               "WHERE y.oid = %2 AND z.grantee = 0 AND z.privilege_type = %3) ELSE pg_catalog.%4(%1, %2, %3) END)")
        .arg(papel, rel, direito,
             sequencia ? QStringLiteral("has_sequence_privilege") : QStringLiteral("has_table_privilege"));
}

} // namespace

// Keeps a JSON object of key and owner name in the setting kelmo.donos. The last argument of
// set_config makes it local to the transaction, so sqlDonosDeVolta must run before the same
// transaction ends. In a schema with no objects the aggregate is null, and '{}' is stored instead.
QString sqlRegistraDonos(const QString &esquema)
{
    return QStringLiteral("SELECT pg_catalog.set_config('kelmo.donos', coalesce((SELECT pg_catalog.jsonb_object_agg("
                          "o.chave, pg_catalog.pg_get_userbyid(o.dono)::text)::text FROM (%1) o), '{}'), true) "
                          "IS NOT NULL AS registrados")
        .arg(objetosComDono(esquema));
}

// Gives one ALTER ... OWNER TO per object the user owns now and should not. Say the record has
// "dono" for versaoesquema and for view v, and the user "admin" made v again: v goes back to dono
// by its own key, and a new table with no key goes to dono as the main owner. An unset or emptied
// setting becomes null before the cast, as '' is no valid jsonb. Objects are passed on only to a
// role the user is a member of, as the server would refuse the others.
QString sqlDonosDeVolta(const QString &esquema)
{
    // The owner of the program's objects: that of VersaoEsquema, else the one most of
    // the program's tables had; the schema's owner instead, when the user belongs to
    // it, in a schema that held none of them or where they were the user's own (a
    // group's schema: every member works on what one of them made), unless that
    // owner is a superuser or one of the server's own roles. What the user itself
    // owned goes to that owner too: all of the program's objects have one owner (a
    // view an administrator's login made again is the owner's once more).
    return QStringLiteral(
               "WITH d AS (SELECT nullif(pg_catalog.current_setting('kelmo.donos', true), '')::jsonb AS j), "
               "tido AS (SELECT coalesce(d.j ->> ('table' || E'\\n' || pg_catalog.quote_ident(%1) || "
               "'.versaoesquema'), (SELECT e.value FROM pg_catalog.jsonb_each_text(d.j) e WHERE e.key LIKE 'table' || "
               "E'\\n' || '%' GROUP BY e.value ORDER BY count(*) DESC, e.value LIMIT 1)) AS dono, "
               "(SELECT r.rolname::text FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_roles r ON r.oid = n.nspowner "
               "WHERE n.nspname = %1 AND NOT r.rolsuper AND r.rolname !~ '^pg_' "
               "AND pg_catalog.pg_has_role(r.oid, 'MEMBER')) AS doesquema FROM d), "
               "principal AS (SELECT CASE WHEN t.dono IS NULL OR t.dono = CAST(current_user AS text) "
               "THEN coalesce(t.doesquema, t.dono) ELSE t.dono END AS dono FROM tido t) "
               "SELECT pg_catalog.format('%s OWNER TO %I', o.alvo, w.dono) AS comando FROM (%2) o, d, principal, "
               "LATERAL (SELECT coalesce(nullif(d.j ->> o.chave, CAST(current_user AS text)), principal.dono) AS dono) w "
               "WHERE o.dono = (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = current_user) "
               "AND w.dono <> current_user AND EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = w.dono "
               "AND pg_catalog.pg_has_role(r.oid, 'MEMBER')) "
               "ORDER BY o.alvo")
        .arg(esquema, objetosComDono(esquema));
}

QString sqlDireitosQueFaltam(const QString &esquema, bool literais, bool todos)
{
    // These three keep the order in which their markers appear in the query, and
    // parametrosDireitosQueFaltam gives its values in the same order.
    const QString tabelas = literais ? literalDeArray(nomesDoCatalogo(false)) : QStringLiteral("?::text[]");
    const QString visoes = literais ? literalDeArray(nomesDoCatalogo(true)) : QStringLiteral("?::text[]");
    const QString sistema = literais ? literalDeArray(tabelasDoSistema()) : QStringLiteral("?::text[]");
    // Whoever owns or may write in one program table needs the four rights on the bookkeeping
    // tables and USAGE on their sequences. A view is given to a role that reads one of the
    // relations under it, but only if that role reads all of them. So with a view over a and b, a
    // role that has SELECT on a alone gets nothing, and one that has both gets SELECT on the view.
    // The nine texts go in by a single call of arg, so markers inside an inserted text are not
    // replaced in turn.
    return QStringLiteral(
        "WITH p AS (SELECT %1 AS tabelas, %2 AS visoes, %3 AS sistema), "
        "n AS (SELECT s.oid, s.nspname::text AS nome FROM pg_catalog.pg_namespace s WHERE s.nspname = %4), "
        "rel AS (SELECT c.oid, c.relname::text AS nome, c.relkind, c.relowner, c.relacl FROM pg_catalog.pg_class c, n "
        "WHERE c.relnamespace = n.oid), "
        "tabelas AS (SELECT rel.* FROM rel, p WHERE rel.relkind IN ('r', 'p') AND rel.nome = ANY (p.tabelas) "
        "AND rel.nome <> ALL (p.sistema)), "
        "escritores AS (SELECT x.grantee FROM tabelas t, pg_catalog.aclexplode(t.relacl) x "
        "WHERE x.privilege_type IN ('INSERT', 'UPDATE', 'DELETE') UNION SELECT t.relowner FROM tabelas t), "
        "sistema AS (SELECT rel.* FROM rel, p WHERE rel.relkind IN ('r', 'p') AND rel.nome = ANY (p.sistema)), "
        "sequencias AS (SELECT q.oid, q.relname::text AS nome, q.relowner FROM sistema m "
        "JOIN pg_catalog.pg_depend d ON d.refclassid = 'pg_catalog.pg_class'::regclass AND d.refobjid = m.oid "
        "AND d.classid = 'pg_catalog.pg_class'::regclass AND d.deptype IN ('a', 'i') "
        "JOIN pg_catalog.pg_class q ON q.oid = d.objid AND q.relkind = 'S'), "
        "visoes AS (SELECT rel.* FROM rel, p WHERE rel.relkind = 'v' AND rel.nome = ANY (p.visoes)), "
        "lidas AS (SELECT DISTINCT v.oid AS visao, d.refobjid AS lida FROM visoes v "
        "JOIN pg_catalog.pg_rewrite w ON w.ev_class = v.oid JOIN pg_catalog.pg_depend d "
        "ON d.classid = 'pg_catalog.pg_rewrite'::regclass AND d.objid = w.oid "
        "AND d.refclassid = 'pg_catalog.pg_class'::regclass AND d.refobjid <> v.oid AND d.deptype = 'n'), "
        "leitores AS (SELECT l.visao, x.grantee FROM lidas l JOIN pg_catalog.pg_class c ON c.oid = l.lida, "
        "pg_catalog.aclexplode(c.relacl) x WHERE x.privilege_type = 'SELECT' "
        "UNION SELECT l.visao, c.relowner FROM lidas l JOIN pg_catalog.pg_class c ON c.oid = l.lida), "
        "faltas AS (SELECT m.oid, m.nome, 'TABLE' AS tipo, m.relowner AS dono, e.grantee, d.direito "
        "FROM sistema m, escritores e, (VALUES ('SELECT'), ('INSERT'), ('UPDATE'), ('DELETE')) d(direito) "
        "WHERE NOT %5 "
        "UNION ALL SELECT q.oid, q.nome, 'SEQUENCE', q.relowner, e.grantee, 'USAGE' FROM sequencias q, escritores e "
        "WHERE NOT %6 "
        "UNION ALL SELECT v.oid, v.nome, 'TABLE', v.relowner, l.grantee, 'SELECT' FROM visoes v "
        "JOIN leitores l ON l.visao = v.oid WHERE NOT %7 "
        "AND NOT EXISTS (SELECT 1 FROM lidas x WHERE x.visao = v.oid AND NOT %8)) "
        "SELECT pg_catalog.format('GRANT %s ON %s %I.%I TO %s', f.direito, f.tipo, n.nome, f.nome, "
        "CASE WHEN f.grantee = 0 THEN 'PUBLIC' ELSE pg_catalog.quote_ident(pg_catalog.pg_get_userbyid(f.grantee)) END) "
        "AS comando FROM faltas f, n "
        "WHERE %9 OR pg_catalog.pg_has_role(f.dono, 'USAGE') "
        "OR coalesce((SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = current_user), false) "
        "ORDER BY 1")
        .arg(tabelas, visoes, sistema, esquema,
             detem(QStringLiteral("e.grantee"), QStringLiteral("m.oid"), QStringLiteral("d.direito"), false),
             detem(QStringLiteral("e.grantee"), QStringLiteral("q.oid"), QStringLiteral("'USAGE'"), true),
             detem(QStringLiteral("l.grantee"), QStringLiteral("v.oid"), QStringLiteral("'SELECT'"), false),
             detem(QStringLiteral("l.grantee"), QStringLiteral("x.lida"), QStringLiteral("'SELECT'"), false),
             todos ? QStringLiteral("true") : QStringLiteral("false"));
}

// The order is tables, views, bookkeeping tables, that of the `?` markers in sqlDireitosQueFaltam.
// All three are arrays, so a swap would raise no error and would only give wrong answers.
QList<Value> parametrosDireitosQueFaltam()
{
    return {Value(arrayDeTexto(nomesDoCatalogo(false))), Value(arrayDeTexto(nomesDoCatalogo(true))),
            Value(arrayDeTexto(tabelasDoSistema()))};
}

// The value for the `?::text[]` in the conditions on the marks table, which ask whether the user
// writes in one of the program's tables.
Value parametroTabelasDoPrograma() { return Value(arrayDeTexto(nomesDoCatalogo(false))); }

// The statements a query gives, run one by one.
static DbStatus executaComandos(Database &db, const QString &consulta, const QList<Value> &parametros)
{
    // `consulta` must give its statements in a column named comando. The whole list is read before
    // the first one runs, so what a statement changes does not alter the list. The first failure
    // stops the run, and undoing the statements already executed is left to the caller's
    // transaction.
    auto r = db.select(consulta, parametros, {{QStringLiteral("comando"), ColType::Text}});
    if (!r.ok())
        return r.status;
    for (const Row &l : std::as_const(r.value))
        if (auto e = db.exec(l.text(QStringLiteral("comando"))); !e.ok())
            return e.status;
    return DbStatus();
}

// Expects sqlRegistraDonos to have run earlier in the same transaction. Without that record no
// object has a known former owner, and only the owner of the schema can be chosen as the new one.
DbStatus devolveDonos(Database &db)
{
    return executaComandos(db, sqlDonosDeVolta(db.esquemaDaSessaoSql()), {});
}

// Can be called again without harm: a right that is already held, directly or through another
// role, is not listed by the query.
DbStatus devolveDireitos(Database &db)
{
    return executaComandos(db, sqlDireitosQueFaltam(db.esquemaDaSessaoSql(), false),
                           parametrosDireitosQueFaltam());
}

// What the rights found complete depend on: the schema's relations (their owners and
// grants) and the memberships through which their owners and grantees hold rights.
// Memberships of roles that hold nothing here (other databases', other programs')
// leave it as it was.
QString sqlCarimboDosDireitos(const QString &esquema)
{
    // The text under the md5 has two parts split by '|': the relations, each as oid, kind, owner
    // and grants, and the memberships. Relation 500 of kind r, owner 10 and no grants gives "500 r
    // 10 ". The aggregates are ordered, since the same state must give the same stamp, and
    // coalesce keeps an empty part from making the whole null. The recursion climbs from each
    // owner and grantee to the roles it belongs to, and its UNION drops repeats and so comes to an
    // end.
    return QStringLiteral(
               "(WITH RECURSIVE rel AS (SELECT c.oid, c.relkind, c.relowner, c.relacl FROM pg_catalog.pg_class c "
               "WHERE c.relnamespace = (SELECT s.oid FROM pg_catalog.pg_namespace s WHERE s.nspname = %1) "
               "AND c.relkind IN ('r', 'p', 'v', 'm', 'S')), "
               "papeis(papel) AS (SELECT b.papel FROM (SELECT rel.relowner AS papel FROM rel UNION SELECT x.grantee "
               "FROM rel, pg_catalog.aclexplode(rel.relacl) x WHERE x.grantee <> 0) b "
               "UNION SELECT m.roleid FROM pg_catalog.pg_auth_members m JOIN papeis p ON m.member = p.papel) "
               "SELECT pg_catalog.md5(coalesce((SELECT pg_catalog.string_agg(rel.oid::text || ' ' || rel.relkind::text "
               "|| ' ' || rel.relowner::text || ' ' || coalesce(rel.relacl::text, ''), ',' ORDER BY rel.oid) FROM rel), "
               "'') || '|' || coalesce((SELECT pg_catalog.string_agg(m.roleid::text || ' ' || m.member::text, ',' "
               "ORDER BY m.roleid, m.member) FROM pg_catalog.pg_auth_members m "
               "WHERE m.member IN (SELECT papel FROM papeis)), '')))")
        .arg(esquema);
}

// An equal stamp answers false at once, so the check is skipped. Otherwise the answer is true only
// for a superuser or a user holding the role of an owner of some relation in the schema, because
// others could give nothing. IS NOT DISTINCT FROM makes a null stamp, or a table with no row,
// count as different. The table and its column Direitos must exist, as the server resolves names
// before the CASE chooses a branch.
QString condicaoConfereDireitos(const QString &esquema)
{
    return QStringLiteral(
               "(CASE WHEN (SELECT a.Direitos FROM AssinaturaEsquema a LIMIT 1) IS NOT DISTINCT FROM %1 THEN false "
               "ELSE coalesce((SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = current_user), false) "
               "OR EXISTS (SELECT 1 FROM pg_catalog.pg_class c WHERE c.relnamespace = (SELECT s.oid FROM "
               "pg_catalog.pg_namespace s WHERE s.nspname = %2) AND c.relkind IN ('r', 'p', 'v', 'S') "
               "AND pg_catalog.pg_has_role(c.relowner, 'USAGE')) END)")
        .arg(sqlCarimboDosDireitos(esquema), esquema);
}

// The owners recorded here are those of this moment, so what changes hands is what the user itself
// owns: its own name is turned to null in the query and the main owner takes its place. This has
// to run inside one transaction, for the record does not outlive it. Owners come before rights
// because owners count among those who need the rights, and because the stamp covers them.
DbStatus confereDonosEDireitos(Database &db)
{
    if (auto r = db.select(sqlRegistraDonos(db.esquemaDaSessaoSql())); !r.ok())
        return r.status;
    if (DbStatus st = devolveDonos(db); !st.ok())
        return st;
    return confereDireitos(db);
}

// Gives what the user can give, and stores the stamp only if nothing at all is missing after that.
// Stamping an incomplete state would make condicaoConfereDireitos answer false for the next login,
// which might have been able to give the rest.
DbStatus confereDireitos(Database &db)
{
    if (DbStatus st = devolveDireitos(db); !st.ok())
        return st;
    // The last argument of sqlDireitosQueFaltam is true here, so rights only another login can
    // give also count as missing. The column direitos and the right to update it are checked in
    // the same query, because an UPDATE that fails would abort the whole transaction.
    const QString esquema = db.esquemaDaSessaoSql();
    // Read after what was given, in the same transaction: the stamp of what commits.
    auto r = db.selectOne(QStringLiteral("SELECT NOT EXISTS (%1) AND EXISTS (SELECT 1 FROM pg_catalog.pg_attribute a "
                                         "WHERE a.attrelid = pg_catalog.to_regclass('assinaturaesquema') "
                                         "AND a.attname = 'direitos' AND NOT a.attisdropped "
                                         "AND pg_catalog.has_table_privilege(a.attrelid, 'UPDATE')) AS completo, "
                                         "%2 AS carimbo")
                              .arg(sqlDireitosQueFaltam(esquema, false, true), sqlCarimboDosDireitos(esquema)),
                          parametrosDireitosQueFaltam(),
                          {{QStringLiteral("completo"), ColType::YesNo}, {QStringLiteral("carimbo"), ColType::Text}});
    if (!r.ok())
        return r.status;
    // Something still missing that another login must give: checked again at the next start.
    if (!r.value || !r.value->yes(QStringLiteral("completo")))
        return DbStatus();
    // There is no WHERE, so whichever row condicaoConfereDireitos reads with its LIMIT 1 carries
    // the stamp.
    return db.exec(QStringLiteral("UPDATE AssinaturaEsquema SET Direitos = ?"), {r.value->value(QStringLiteral("carimbo"))})
        .status;
}

// Gives an error naming the objects that depend on the view and are not the program's, and success
// when there are none or when the view does not exist. It only reads, so it must be called before
// the view is dropped if its message that nothing was changed is to hold.
DbStatus recusaDaVisao(Database &db, const QString &visao)
{
    // What depends on the view or its row type, each as the object it is a part of
    // (a view by its rule, a table by its default, key or trigger).
    static const char sql[] = R"SQL(
WITH v AS (SELECT c.oid FROM pg_catalog.pg_class c WHERE c.relname = ? AND c.relkind = 'v'
             AND c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = CAST(? AS text))),
dep AS (SELECT d.classid, d.objid FROM pg_catalog.pg_depend d, v
         WHERE d.refclassid = 'pg_catalog.pg_class'::regclass AND d.refobjid = v.oid AND d.deptype = 'n'
        UNION
        SELECT d.classid, d.objid FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_type t
            ON d.refclassid = 'pg_catalog.pg_type'::regclass AND d.refobjid = t.oid, v
         WHERE t.typrelid = v.oid AND d.deptype = 'n'),
donos AS (SELECT CASE WHEN dep.classid IN ('pg_catalog.pg_rewrite'::regclass, 'pg_catalog.pg_attrdef'::regclass,
                                          'pg_catalog.pg_trigger'::regclass)
                      OR (dep.classid = 'pg_catalog.pg_constraint'::regclass AND k.conrelid <> 0)
                      THEN 'pg_catalog.pg_class'::regclass ELSE dep.classid END AS classid,
                 coalesce(w.ev_class, a.adrelid, g.tgrelid, nullif(k.conrelid, 0), dep.objid) AS objid
            FROM dep
            LEFT JOIN pg_catalog.pg_rewrite w ON dep.classid = 'pg_catalog.pg_rewrite'::regclass AND w.oid = dep.objid
            LEFT JOIN pg_catalog.pg_attrdef a ON dep.classid = 'pg_catalog.pg_attrdef'::regclass AND a.oid = dep.objid
            LEFT JOIN pg_catalog.pg_trigger g ON dep.classid = 'pg_catalog.pg_trigger'::regclass AND g.oid = dep.objid
            LEFT JOIN pg_catalog.pg_constraint k ON dep.classid = 'pg_catalog.pg_constraint'::regclass AND k.oid = dep.objid)
SELECT DISTINCT i.type AS tipo, i.identity AS identidade, coalesce(i.schema, '') AS esquema, coalesce(i.name, '') AS nome,
       coalesce(i.schema = CAST(? AS text), false) AS aqui
  FROM donos o, v, pg_catalog.pg_identify_object(o.classid, o.objid, 0) i
 WHERE NOT (o.classid = 'pg_catalog.pg_class'::regclass AND o.objid = v.oid)
 ORDER BY 2
)SQL";
    // The parameters follow the order of the markers: the view's name, the schema it is looked for
    // in, and the schema that the column aqui compares with. The name is folded because relname is
    // compared exactly.
    auto r = db.select(QString::fromUtf8(sql), {Value(Database::foldIdentifier(visao)), Value(db.esquemaDaSessao()),
                                                Value(db.esquemaDaSessao())},
                       {{QStringLiteral("tipo"), ColType::Text}, {QStringLiteral("identidade"), ColType::Text},
                        {QStringLiteral("esquema"), ColType::Text}, {QStringLiteral("nome"), ColType::Text},
                        {QStringLiteral("aqui"), ColType::YesNo}});
    if (!r.ok())
        return r.status;
    // The keys of this set carry no schema, so the column aqui is tested too: an object in another
    // schema that has the name of one of the program's counts as foreign and is reported.
    const QSet<QString> programa = objetosDoProgramaPg();
    QStringList alheios;
    for (const Row &l : std::as_const(r.value)) {
        const QString tipo = l.text(QStringLiteral("tipo"));
        if (l.yes(QStringLiteral("aqui")) && programa.contains(tipo + u'\n' + l.text(QStringLiteral("nome"))))
            continue;
        alheios << objetoEmPortugues(tipo, l.text(QStringLiteral("identidade")));
    }
    if (alheios.isEmpty())
        return DbStatus();
    // Chooses between singular and plural for the verbs and pronouns of the message.
    const bool um = alheios.size() == 1;
    return DbStatus::error(DbCode::Other,
        QStringLiteral("O banco de dados não pode ser atualizado e nada foi alterado: %1 não %2 do sistema e %3 da "
                       "visão \"%4\", que esta versão do sistema precisa refazer. Remova %5, inicie o sistema de novo "
                       "e depois crie-%6 de novo, se ainda for preciso.")
            .arg(alheios.join(QStringLiteral(", ")), um ? QStringLiteral("é") : QStringLiteral("são"),
                 um ? QStringLiteral("depende") : QStringLiteral("dependem"), Database::foldIdentifier(visao),
                 um ? QStringLiteral("esse objeto") : QStringLiteral("esses objetos"),
                 um ? QStringLiteral("o") : QStringLiteral("os")));
}

// Turns the rows of kRelacoes, one per right, into one entry per relation with a map of its
// rights. The list may be taken before some work and passed to concedeAoQueFoiFeito after it,
// which tells by the oid whether a relation was made again.
DbResult<QList<RelacaoComDireitos>> relacoesComDireitos(Database &db, const QString &esquema)
{
    QList<RelacaoComDireitos> out;
    auto r = db.select(QString::fromUtf8(kRelacoes), {Value(esquema)},
                       {{QStringLiteral("oid"), ColType::Long}, {QStringLiteral("nome"), ColType::Text},
                        {QStringLiteral("tipo"), ColType::Text}, {QStringLiteral("dona"), ColType::Text},
                        {QStringLiteral("papel"), ColType::Text},
                        {QStringLiteral("direito"), ColType::Text}, {QStringLiteral("repassa"), ColType::YesNo},
                        {QStringLiteral("proprio"), ColType::YesNo}});
    if (!r.ok())
        return {out, r.status};
    for (const Row &l : std::as_const(r.value)) {
        const qint64 oid = l.integer(QStringLiteral("oid"));
        // The query orders by oid, so the rows of a relation come together and comparing with the
        // last entry is enough. Without that order a relation would be split over several entries.
        if (out.isEmpty() || out.last().oid != oid) {
            RelacaoComDireitos rel;
            rel.oid = oid;
            rel.nome = l.text(QStringLiteral("nome"));
            rel.tipo = l.text(QStringLiteral("tipo"));
            rel.dona = l.text(QStringLiteral("dona"));
            out << rel;
        }
        const QString direito = l.text(QStringLiteral("direito"));
        // The relation has been added by now, so one with no rights still appears in the list,
        // with an empty map. The current user's own rights are left out, and so are not handed on
        // to what is made later.
        if (direito.isEmpty() || l.yes(QStringLiteral("proprio")))
            continue;
        const QString chave = l.text(QStringLiteral("papel")) + u'\n' + direito;
        // The same right can reach a role from two grantors, as two rows. It is kept once, with
        // the grant option if either row has it.
        out.last().direitos[chave] = out.last().direitos.value(chave) || l.yes(QStringLiteral("repassa"));
    }
    return {out, DbStatus()};
}

// Compares the relations of `antes` with those there now and grants on the new ones what the
// program's tables had in common, plus what a relation of the same name had before. `antes` has to
// be read before the work, as a dropped relation takes its grants with it.
DbStatus concedeAoQueFoiFeito(Database &db, const QString &esquema, const QList<RelacaoComDireitos> &antes)
{
    const QSet<QString> programa = objetosDoProgramaPg();
    QHash<QString, const RelacaoComDireitos *> antesPorNome;
    QSet<QString> tabelasDoPrograma;
    // These lists and the map above hold pointers into `antes`, which must stay alive and
    // unchanged until the function ends.
    QList<const RelacaoComDireitos *> tabelas, sequencias;
    for (const RelacaoComDireitos &r : antes) {
        antesPorNome.insert(r.nome, &r);
        if ((r.tipo == u"r" || r.tipo == u"p") && programa.contains(programaDe(r))) {
            tabelas << &r;
            tabelasDoPrograma.insert(r.nome);
        }
    }
    // A second pass, because a sequence may come before its table in the list, and the set of the
    // program's tables must be complete before its owner is looked up in it.
    for (const RelacaoComDireitos &r : antes)
        if (r.tipo == u"S" && tabelasDoPrograma.contains(r.dona))
            sequencias << &r;
    // Tables and sequences are kept apart because their rights differ: USAGE belongs to a
    // sequence, while INSERT and DELETE have no meaning there.
    const QHash<QString, bool> dasTabelas = comuns(tabelas), dasSequencias = comuns(sequencias);
    if (dasTabelas.isEmpty() && dasSequencias.isEmpty() && std::none_of(antes.cbegin(), antes.cend(), [](const auto &r) {
            return r.tipo == u"v" && !r.direitos.isEmpty();
        }))
        return DbStatus(); // nothing given to anyone: nothing to give

    auto depois = relacoesComDireitos(db, esquema);
    if (!depois.ok())
        return depois.status;
    // What the work made: the program's tables and views not there before, or there
    // under another identity (made again).
    // The bookkeeping tables (and their sequences) are given theirs by devolveDireitos.
    const QStringList sistema = tabelasDoSistema();
    QSet<QString> feitas;
    QStringList comandos;
    for (const RelacaoComDireitos &r : std::as_const(depois.value)) {
        // Sequences wait for the loop below, which needs to know all the tables that were made.
        if (r.tipo == u"S" || !programa.contains(programaDe(r)) || sistema.contains(r.nome))
            continue;
        const RelacaoComDireitos *era = antesPorNome.value(r.nome);
        // The same name with the same oid is the same relation, whose grants are still in place.
        // Another oid means it was dropped and made again, and a null `era` that it is new.
        if (era && era->oid == r.oid)
            continue;
        feitas.insert(r.nome);
        // Starts from the common rights and adds those the old relation had. With {"g\nSELECT":
        // false} in common and {"g\nSELECT": true, "h\nSELECT": false} on the old one, the new one
        // gives SELECT to g with the grant option and to h without it.
        QHash<QString, bool> direitos = dasTabelas;
        if (era)
            for (auto it = era->direitos.cbegin(); it != era->direitos.cend(); ++it)
                direitos[it.key()] = direitos.value(it.key()) || it.value();
        comandos << concessoes(esquema, r, direitos);
    }
    for (const RelacaoComDireitos &r : std::as_const(depois.value)) {
        // Only the sequences of tables made by this work are considered. They receive the common
        // rights of the sequences alone, with nothing added from an earlier sequence of the same
        // name.
        if (r.tipo != u"S" || !feitas.contains(r.dona))
            continue;
        const RelacaoComDireitos *era = antesPorNome.value(r.nome);
        if (era && era->oid == r.oid)
            continue;
        comandos << concessoes(esquema, r, dasSequencias);
    }
    // Stops at the first GRANT that fails and returns its status; those already run remain for the
    // caller's transaction to keep or undo.
    for (const QString &c : std::as_const(comandos))
        if (auto e = db.exec(c); !e.ok())
            return e.status;
    return DbStatus();
}

// Each key is a kind, a line break and the folded name, and the kind must be the word
// pg_identify_object uses, since callers compare it with that. Neither schema nor argument types
// are part of it, so callers look at the schema themselves, and every overload of a function with
// a listed name matches.
QSet<QString> objetosDoProgramaPg()
{
    QSet<QString> s;
    const Catalogue &cat = Catalogue::instance();
    for (const TableDef &t : cat.tables())
        s.insert(QStringLiteral("table\n") + Database::foldIdentifier(t.name));
    for (const ViewDef &v : cat.views())
        s.insert(QStringLiteral("view\n") + Database::foldIdentifier(v.name));
    for (const ObjectDef &o : cat.objects())
        s.insert(o.kind + u'\n' + Database::foldIdentifier(o.name));
    return s;
}

// The article is part of each text because the result goes straight into a sentence: "view" and
// "public.v" give a visão "public.v". A kind not in the table falls back to "o objeto".
QString objetoEmPortugues(const QString &tipo, const QString &identidade)
{
    static const QHash<QString, QString> nomes{
        {QStringLiteral("table"), QStringLiteral("a tabela")},
        {QStringLiteral("view"), QStringLiteral("a visão")},
        {QStringLiteral("materialized view"), QStringLiteral("a visão materializada")},
        {QStringLiteral("foreign table"), QStringLiteral("a tabela externa")},
        {QStringLiteral("sequence"), QStringLiteral("a sequência")},
        {QStringLiteral("function"), QStringLiteral("a função")},
        {QStringLiteral("procedure"), QStringLiteral("o procedimento")},
        {QStringLiteral("aggregate"), QStringLiteral("a agregação")},
        {QStringLiteral("type"), QStringLiteral("o tipo")},
        {QStringLiteral("collation"), QStringLiteral("a ordenação")},
        {QStringLiteral("operator"), QStringLiteral("o operador")},
        {QStringLiteral("trigger"), QStringLiteral("o gatilho")},
        {QStringLiteral("index"), QStringLiteral("o índice")},
        {QStringLiteral("table constraint"), QStringLiteral("a restrição")},
    };
    return nomes.value(tipo, QStringLiteral("o objeto")) + QStringLiteral(" \"") + identidade + u'"';
}

// Fills the structure that recusaDoEsquema and recusaDosDonos turn into messages, so a lacking
// right is no error here: the status tells only whether the reading worked. When it did not, the
// fields may be incomplete and must not be judged.
DbResult<DireitosNoEsquema> direitosNoEsquema(Database &db, const QString &esquema)
{
    DireitosNoEsquema d;
    auto r = db.selectOne(QString::fromUtf8(kDireitos), {Value(esquema)},
                          {{QStringLiteral("banco"), ColType::Text}, {QStringLiteral("usuario"), ColType::Text},
                           {QStringLiteral("codificacao"), ColType::Text}, {QStringLiteral("criabanco"), ColType::YesNo},
                           {QStringLiteral("esquema"), ColType::Text}, {QStringLiteral("existe"), ColType::YesNo},
                           {QStringLiteral("usa"), ColType::YesNo}, {QStringLiteral("cria"), ColType::YesNo},
                           {QStringLiteral("comtabelas"), ColType::YesNo}, {QStringLiteral("grupo"), ColType::Text}});
    if (!r.ok())
        return {d, r.status};
    if (!r.value)
        return {d, DbStatus::error(DbCode::Other, QStringLiteral("Não foi possível ler os direitos do usuário no banco de dados."))};
    const Row &l = *r.value;
    d.banco = l.text(QStringLiteral("banco"));
    d.usuario = l.text(QStringLiteral("usuario"));
    d.codificacao = l.text(QStringLiteral("codificacao"));
    d.criaNoBanco = l.yes(QStringLiteral("criabanco"));
    d.esquema = l.text(QStringLiteral("esquema"));
    d.existe = l.yes(QStringLiteral("existe"));
    d.usa = l.yes(QStringLiteral("usa"));
    d.cria = l.yes(QStringLiteral("cria"));
    d.comTabelas = l.yes(QStringLiteral("comtabelas"));
    d.grupo = l.text(QStringLiteral("grupo"));
    // A schema that does not exist has no objects whose owners could be read, so `alheios` stays
    // empty.
    if (!d.existe)
        return {d, DbStatus()};
    // Uses the schema name the first query settled on, not the argument, which may be empty.
    auto donos = db.select(QString::fromUtf8(kDonos), {Value(d.esquema)},
                           {{QStringLiteral("tipo"), ColType::Text}, {QStringLiteral("nome"), ColType::Text},
                            {QStringLiteral("identidade"), ColType::Text}, {QStringLiteral("dono"), ColType::Text}});
    if (!donos.ok())
        return {d, donos.status};
    const QSet<QString> programa = objetosDoProgramaPg();
    for (const Row &o : donos.value) {
        const QString tipo = o.text(QStringLiteral("tipo"));
        // Objects that are not the program's are passed over even when they belong to someone
        // else, since only the program's own enter the refusal of recusaDosDonos.
        if (programa.contains(tipo + u'\n' + o.text(QStringLiteral("nome"))))
            d.alheios.append({objetoEmPortugues(tipo, o.text(QStringLiteral("identidade"))), o.text(QStringLiteral("dono"))});
    }
    return {d, DbStatus()};
}

// Names at most three and counts the rest: five descriptions give the first three followed by " e
// mais 2". With three or fewer no count is added, and an empty list gives an empty text.
QString listaDeObjetos(const QStringList &descricoes)
{
    constexpr int mostrados = 3;
    QString texto = descricoes.mid(0, mostrados).join(QStringLiteral(", "));
    if (descricoes.size() > mostrados)
        texto += QStringLiteral(" e mais %1").arg(descricoes.size() - mostrados);
    return texto;
}

// Keeps only the descriptions, so the owners have to be named by whoever writes the message.
QString listaDeObjetos(const QList<ObjetoDeOutroDono> &objetos)
{
    QStringList descricoes;
    for (const ObjetoDeOutroDono &o : objetos)
        descricoes << o.descricao;
    return listaDeObjetos(descricoes);
}

// Reports the first obstacle found, in the order encoding, missing schema, missing rights on it,
// and gives success when there is none. The encoding comes first because no right granted
// afterwards would make such a database usable.
DbStatus recusaDoEsquema(const DireitosNoEsquema &d)
{
    if (!d.utf8())
        return DbStatus::error(DbCode::Other,
            QStringLiteral("O banco de dados %1 usa a codificação %2, e o sistema só funciona num banco de dados com a "
                           "codificação UTF8. Nada foi criado nele. Crie um banco de dados com a codificação UTF8 "
                           "(ENCODING 'UTF8') e indique-o no endereço do banco de dados.")
                .arg(aspas(d.banco), d.codificacao));
    // A missing schema is refused only if the user cannot create it; with CREATE on the database
    // the function goes on and returns success.
    if (!d.existe && !d.criaNoBanco)
        return DbStatus::error(DbCode::Other,
            QStringLiteral("O esquema %1 não existe no banco de dados %2, e o usuário %3 não tem o direito de criar "
                           "esquemas nele (CREATE no banco de dados). Peça ao administrador do servidor que crie o "
                           "esquema para esse usuário (CREATE SCHEMA %4 AUTHORIZATION %5).")
                .arg(aspas(d.esquema), aspas(d.banco), aspas(d.usuario), Database::quoteIdentifier(d.esquema),
                     Database::quoteIdentifier(d.usuario)));
    if (d.existe && (!d.usa || !d.cria)) {
        // Where the program's tables are, only their use is asked for; an empty schema
        // needs the right to make them too.
        const bool soUso = d.comTabelas && !d.usa;
        // Lacking only USAGE gives "USAGE", and lacking only CREATE gives "CREATE". Lacking both
        // gives "USAGE e CREATE" in a schema without the program's tables, but just "USAGE" where
        // they are already there.
        const QString falta = soUso || d.cria ? QStringLiteral("USAGE")
                            : d.usa           ? QStringLiteral("CREATE")
                                              : QStringLiteral("USAGE e CREATE");
        // Only the text for both rights holds a space, so this tells plural from singular for the
        // rest of the message.
        const bool dois = falta.contains(u' ');
        const QString usuario = Database::quoteIdentifier(d.usuario);
        // The opening shared by the two endings below: one for a user whose group has the right,
        // the other for a right nobody has yet passed to the user.
        const QString texto =
            QStringLiteral("O usuário %1 não tem %2 no esquema %3, de que o sistema precisa para %4. Nada foi criado nem "
                           "alterado. ")
                .arg(aspas(d.usuario),
                     (dois ? QStringLiteral("os direitos ") : QStringLiteral("o direito ")) + falta,
                     aspas(d.esquema),
                     soUso ? QStringLiteral("usar as suas tabelas, que estão nesse esquema")
                           : QStringLiteral("criar e atualizar as suas tabelas"));
        // A member of a role that holds it, that does not inherit that role's rights.
        if (!d.grupo.isEmpty())
            return DbStatus::error(DbCode::Other,
                texto + QStringLiteral("O usuário é membro do grupo %1, que tem %2 no esquema, mas não herda os direitos "
                                       "do grupo. Peça ao administrador do servidor que faça o usuário herdá-los (ALTER "
                                       "ROLE %3 INHERIT) ou assumir o papel do grupo ao entrar (ALTER ROLE %3 SET role = "
                                       "%4).")
                            .arg(aspas(d.grupo), dois ? QStringLiteral("esses direitos") : QStringLiteral("esse direito"),
                                 usuario, Database::quoteIdentifier(d.grupo)));
        // For the command, "USAGE e CREATE" is turned into "USAGE, CREATE", the list GRANT
        // expects. Making the user the owner of the schema is offered as another way only when
        // more than the use of existing tables is at stake.
        return DbStatus::error(DbCode::Other,
            texto + QStringLiteral("Peça ao administrador do servidor que %1 conceda (GRANT %2 ON SCHEMA %3 TO %4)%5.")
                        .arg(dois ? QStringLiteral("os") : QStringLiteral("o"), QString(falta).replace(QStringLiteral(" e "), QStringLiteral(", ")),
                             Database::quoteIdentifier(d.esquema), usuario,
                             soUso ? QString() : QStringLiteral(" ou que faça do usuário o dono do esquema")));
    }
    return DbStatus();
}

// Works from the list direitosNoEsquema filled, which holds only objects whose owner's role the
// user does not have; an empty list means there is nothing to refuse. The wording follows the full
// count of objects, although listaDeObjetos names three at most.
DbStatus recusaDosDonos(const DireitosNoEsquema &d)
{
    if (d.alheios.isEmpty())
        return DbStatus();
    const QString dono = d.alheios.first().dono;
    return DbStatus::error(DbCode::Other,
        QStringLiteral("O banco de dados não pode ser atualizado pelo usuário %1: %2 %3 ao usuário %4, e só o dono "
                       "pode alterá-%5. Inicie o sistema com o usuário %4 para esta atualização, ou peça ao "
                       "administrador do servidor que passe a posse dos objetos do esquema %6 ao usuário %1.")
            .arg(aspas(d.usuario), listaDeObjetos(d.alheios),
                 d.alheios.size() == 1 ? QStringLiteral("pertence") : QStringLiteral("pertencem"), aspas(dono),
                 d.alheios.size() == 1 ? QStringLiteral("lo") : QStringLiteral("los"), aspas(d.esquema)));
}

} // namespace kelmo
