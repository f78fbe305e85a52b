#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelmo {

class Database;
class DbStatus;
class Row;

enum class ColType { Text, Memo, Int, Long, Double, Money, Date, DateTime, Time, YesNo };

// A search key: a text column the data layer derives from another text column of
// the same row on every insert and update, compared byte by byte (COLLATE BINARY
// on SQLite, "C" on PostgreSQL), so that a search by the first letters of a name
// without regard to case and accents is an index range seek. The key is the same
// on both engines: this program computes it, not the database.
enum class KeyKind {
    None,
    // The fold (lower case, accents dropped), recoded so that byte order follows the
    // language's order of letters, digits, blanks and punctuation: with the name
    // after it, an index on it holds the names in the order of the text collation.
    Folded,
    // Lower case with the accents kept: each letter followed by its accents, which
    // sort after every letter.
    Accented,
};

struct Column {
    QString name;
    ColType type = ColType::Text;
    int size = 0; // characters, for Text
    KeyKind key = KeyKind::None;
    QString source; // for a search key: the column it is derived from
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

// Another object the program makes in its schema beside the catalogue's tables and
// views: its kind as PostgreSQL names it ("table", "function", "collation", ...)
// and its name (every function of that name).
struct ObjectDef {
    QString kind;
    QString name;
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
    void addObject(ObjectDef o);

    const TableDef *table(const QString &name) const; // name without regard to case
    // The characters a Text column holds; 0 for a column that is not there.
    int textSize(const QString &table, const QString &column) const;
    const QList<TableDef> &tables() const { return tables_; }
    const QList<ViewDef> &views() const { return views_; }
    // The objects of addObject, those the data layer itself makes in every schema first.
    const QList<ObjectDef> &objects() const { return objects_; }
    QList<Migration> migrations() const; // ordered by version
    // The version of the stored schema: the highest migration's (at least 1). A
    // program refuses a database, and its restore a backup, of a version above its
    // own. So any change of what is stored that a program of an earlier version would
    // cut, misread or undo (a wider column, a value read another way, a function it
    // would make again as it knew it) is a version step: a migration of its own, even
    // where it has nothing to do on some engine.
    int schemaVersion() const;
    // The logical type a result column of this name has in every table that holds it.
    std::optional<ColType> typeOfColumnName(const QString &column) const;

    // The catalogue as a program of an earlier version knows it while the object
    // lives: its migrations up to `version` alone, and that version; for tests.
    class AsVersion {
    public:
        explicit AsVersion(int version);
        ~AsVersion();
        AsVersion(const AsVersion &) = delete;
        AsVersion &operator=(const AsVersion &) = delete;

    private:
        int was_;
    };

private:
    QList<TableDef> tables_;
    QList<ViewDef> views_;
    QList<Migration> migrations_;
    QList<ObjectDef> objects_;
    int knownUpTo_ = 0; // 0: every migration
};

struct SchemaRegistrar {
    explicit SchemaRegistrar(void (*fn)(Catalogue &)) { fn(Catalogue::instance()); }
};

// Small builders that keep table declarations short.
inline Column text(const QString &n, int size) { return {n, ColType::Text, size, KeyKind::None, {}}; }
inline Column memo(const QString &n) { return {n, ColType::Memo, 0, KeyKind::None, {}}; }
inline Column integer(const QString &n) { return {n, ColType::Int, 0, KeyKind::None, {}}; }
inline Column longint(const QString &n) { return {n, ColType::Long, 0, KeyKind::None, {}}; }
inline Column dbl(const QString &n) { return {n, ColType::Double, 0, KeyKind::None, {}}; }
inline Column money(const QString &n) { return {n, ColType::Money, 0, KeyKind::None, {}}; }
inline Column date(const QString &n) { return {n, ColType::Date, 0, KeyKind::None, {}}; }
inline Column datetime(const QString &n) { return {n, ColType::DateTime, 0, KeyKind::None, {}}; }
inline Column timeOfDay(const QString &n) { return {n, ColType::Time, 0, KeyKind::None, {}}; }
inline Column yesno(const QString &n) { return {n, ColType::YesNo, 0, KeyKind::None, {}}; }
inline IndexDef index(const QString &n, QStringList cols, bool unique = false) { return {n, cols, unique}; }
// Search keys of the text column `of`.
inline Column foldedKey(const QString &n, const QString &of) { return {n, ColType::Text, 0, KeyKind::Folded, of}; }
inline Column accentedKey(const QString &n, const QString &of) { return {n, ColType::Text, 0, KeyKind::Accented, of}; }

// ---- search keys

// The key of a text. A name begins with the typed text, without regard to case and
// accents, when its folded key begins with the typed text's; accents included, when
// its accented key lies in [accented key of the typed text, accentedKeyEnd of it).
QString searchKey(KeyKind kind, QStringView text);
// The upper bound of the keys that begin with `key`: the key followed by U+10FFFF.
constexpr char32_t FoldedKeyPast = 0x10FFFF;
QString foldedKeyEnd(const QString &key);
// The upper bound of the accented keys that begin with `key` where the letter after
// it carries no accent the typed text lacks: the key followed by the lowest accent
// (an accent U+0300 is written U+100300).
constexpr char32_t AccentedKeyPast = 0x100000;
QString accentedKeyEnd(const QString &key);
// The row as the data layer writes it: each search key computed from its source
// when the row holds the source (Null for an empty source), never taken as given.
Row withSearchKeys(const TableDef &t, const Row &row);
// Computes every search key of the table again from its source, for rows written
// before the key existed or by an older fold, and writes the rows whose keys
// differ; for the migrations.
DbStatus fillSearchKeys(Database &db, const QString &table);

} // namespace kelmo

#define KELMO_SCHEMA_CAT2(a, b) a##b
#define KELMO_SCHEMA_CAT(a, b) KELMO_SCHEMA_CAT2(a, b)
#define KELMO_SCHEMA(fn) \
    static void fn(::kelmo::Catalogue &); \
    static ::kelmo::SchemaRegistrar KELMO_SCHEMA_CAT(kelmoSchemaReg_, __LINE__)(&fn); \
    static void fn(::kelmo::Catalogue &cat)
