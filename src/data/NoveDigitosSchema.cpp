// Version 10: the phone and fax columns hold a number of nine digits after the area
// code ("(11)98765-4321"), and PostgreSQL's fold is made of two functions that run
// on PostgreSQL 12 too. A program of version 9 would cut those numbers to eight
// digits on a save and make its own fold function again over these: the version
// step has it refuse such a database, and its restore such a backup.
#include "data/Database.h"
#include "data/Schema.h"

namespace kelmo {

namespace {

constexpr int kVersao = 10;

// PostgreSQL: a text column of the catalogue that the database declares with a width
// below the catalogue's (a column made narrower elsewhere than by this program, which
// sets text columns no width) made the unbounded text the catalogue creates. The
// catalogue's views are made again around it, as a change of a column's type asks.
DbStatus alargaColunas(Database &db)
{
    auto largas = db.select(QStringLiteral("SELECT table_name AS t, column_name AS c, character_maximum_length AS n "
                                           "FROM information_schema.columns WHERE table_schema = %1 "
                                           "AND character_maximum_length IS NOT NULL")
                                .arg(db.esquemaDaSessaoSql()),
                            {}, {{"t", ColType::Text}, {"c", ColType::Text}, {"n", ColType::Long}});
    if (!largas.ok())
        return largas.status;
    const Catalogue &cat = Catalogue::instance();
    QStringList alteracoes;
    for (const Row &r : std::as_const(largas.value)) {
        const TableDef *t = cat.table(r.text(QStringLiteral("t")));
        const Column *c = t ? t->column(r.text(QStringLiteral("c"))) : nullptr;
        if (!c || c->type != ColType::Text || c->key != KeyKind::None
            || r.integer(QStringLiteral("n")) >= c->size)
            continue;
        alteracoes << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE text COLLATE ptbr")
                          .arg(t->name, db.ident(c->name));
    }
    if (alteracoes.isEmpty())
        return DbStatus();
    const QList<ViewDef> &visoes = cat.views();
    for (auto v = visoes.crbegin(); v != visoes.crend(); ++v)
        if (auto d = db.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(v->name)); !d.ok())
            return d.status;
    for (const QString &a : std::as_const(alteracoes))
        if (auto e = db.exec(a); !e.ok())
            return e.status;
    for (const ViewDef &v : visoes)
        if (auto c = db.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(v.name, v.pgSql.isEmpty() ? v.sql : v.pgSql));
            !c.ok())
            return c.status;
    return DbStatus();
}

} // namespace

KELMO_SCHEMA(noveDigitosSchema)
{
    // SQLite sets a text column no width and calls the program's own fold: nothing
    // to change there. On PostgreSQL the schema work has just made the fold functions
    // again, in the same transaction, before the migrations.
    cat.addMigration({kVersao, QStringLiteral("telefones de nove dígitos e dobra em duas funções"), [](Database &db) {
                          return db.isSQLite() ? DbStatus() : alargaColunas(db);
                      }});
}

} // namespace kelmo
