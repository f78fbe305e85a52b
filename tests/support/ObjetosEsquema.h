#pragma once
#include "data/Database.h"
#include <QStringList>
#include <QTest>

namespace kelmo::test {

// Every object of the database's schema, with the columns of its tables (on
// PostgreSQL their types, the functions, triggers and collations), sorted: what a
// restore or a refused schema work must leave exactly as it was. `definicoes`: each
// function with its whole definition, not its name alone. A failed read fails the test.
inline QStringList objetosDoEsquema(Database &db, bool definicoes = false)
{
    const QString consulta = db.isSQLite()
        ? QString("SELECT type || ' ' || name || ' ' || coalesce(sql, '') AS o FROM sqlite_master")
        : QString("WITH n AS (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
                  "SELECT 'r ' || c.relkind::text || ' ' || c.relname AS o FROM pg_class c JOIN n ON c.relnamespace = n.oid "
                  "UNION ALL SELECT 'a ' || c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) "
                  "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN n ON c.relnamespace = n.oid "
                  "WHERE a.attnum > 0 AND NOT a.attisdropped "
                  "UNION ALL SELECT 'f ' || %1 FROM pg_proc p JOIN n ON p.pronamespace = n.oid "
                  "UNION ALL SELECT 't ' || t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                  "JOIN n ON c.relnamespace = n.oid WHERE NOT t.tgisinternal "
                  "UNION ALL SELECT 'l ' || l.collname FROM pg_collation l JOIN n ON l.collnamespace = n.oid")
              .arg(definicoes ? "pg_get_functiondef(p.oid)" : "p.proname");
    auto r = db.select(consulta, {}, {{"o", ColType::Text}});
    QStringList out;
    for (const Row &row : r.value)
        out << row.text("o");
    out.sort();
    if (!r.ok())
        QTest::qFail(qPrintable("cannot list the schema: " + r.status.text()), __FILE__, __LINE__);
    return out;
}

} // namespace kelmo::test
