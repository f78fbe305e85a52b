#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelmo {

class Database;
class DbStatus;

enum class ColType { Text, Memo, Int, Long, Double, Money, Date, DateTime, Time, YesNo };

struct Column {
    QString name;
    ColType type = ColType::Text;
    int size = 0; // characters, for Text
};

struct IndexDef {
    QString name;        // "Estado1", "Estado2", ...
    QStringList columns; // in key order
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<Column> columns;
    QList<IndexDef> indexes;

    const Column *column(const QString &name) const;
    const IndexDef *index(const QString &name) const;
};

// A saved query of the old database, kept as a view. The text must be portable
// between SQLite and PostgreSQL; `pgSql` overrides it where it cannot be.
struct ViewDef {
    QString name;
    QString sql;
    QString pgSql;
};

// An ordered step that upgrades a database beyond what the catalogue creates.
struct Migration {
    int version = 0;
    QString name;
    std::function<DbStatus(Database &)> run;
};

// Every table, view and migration the program knows. Modules register theirs at
// load time through KELMO_SCHEMA; the database is created and upgraded from it.
class Catalogue {
public:
    static Catalogue &instance();

    void addTable(TableDef t);
    void addView(ViewDef v);
    void addMigration(Migration m);

    const TableDef *table(const QString &name) const; // name without regard to case
    const QList<TableDef> &tables() const { return tables_; }
    const QList<ViewDef> &views() const { return views_; }
    QList<Migration> migrations() const; // ordered by version
    int schemaVersion() const;           // highest migration version (at least 1)
    // The logical type a result column of this name has in every table that holds it.
    std::optional<ColType> typeOfColumnName(const QString &column) const;

private:
    QList<TableDef> tables_;
    QList<ViewDef> views_;
    QList<Migration> migrations_;
};

struct SchemaRegistrar {
    explicit SchemaRegistrar(void (*fn)(Catalogue &)) { fn(Catalogue::instance()); }
};

// Small builders that keep table declarations short.
inline Column text(const QString &n, int size) { return {n, ColType::Text, size}; }
inline Column memo(const QString &n) { return {n, ColType::Memo, 0}; }
inline Column integer(const QString &n) { return {n, ColType::Int, 0}; }
inline Column longint(const QString &n) { return {n, ColType::Long, 0}; }
inline Column dbl(const QString &n) { return {n, ColType::Double, 0}; }
inline Column money(const QString &n) { return {n, ColType::Money, 0}; }
inline Column date(const QString &n) { return {n, ColType::Date, 0}; }
inline Column datetime(const QString &n) { return {n, ColType::DateTime, 0}; }
inline Column timeOfDay(const QString &n) { return {n, ColType::Time, 0}; }
inline Column yesno(const QString &n) { return {n, ColType::YesNo, 0}; }
inline IndexDef index(const QString &n, QStringList cols, bool unique = false) { return {n, cols, unique}; }

} // namespace kelmo

#define KELMO_SCHEMA_CAT2(a, b) a##b
#define KELMO_SCHEMA_CAT(a, b) KELMO_SCHEMA_CAT2(a, b)
#define KELMO_SCHEMA(fn) \
    static void fn(::kelmo::Catalogue &); \
    static ::kelmo::SchemaRegistrar KELMO_SCHEMA_CAT(kelmoSchemaReg_, __LINE__)(&fn); \
    static void fn(::kelmo::Catalogue &cat)
