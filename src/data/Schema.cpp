/*
 * Keeps the one catalogue of tables, views and migrations from which the schema work builds and
 * upgrades a database, and computes the search keys stored beside text columns. Registrars fill
 * the catalogue while static objects are initialised, and the schema work later walks its lists.
 * The keys written with a row and those refilled by a migration both go through searchKey, so they
 * can be compared with one another and with the range ends made here. Lookups return pointers into
 * the catalogue's own lists, so registration has to be finished before such a pointer is kept.
 */
#include "data/Schema.h"
#include "data/Database.h"
#include "data/TextFold.h"
#include <QHash>
#include <algorithm>
#include <array>

namespace kelmo {

const Column *TableDef::column(const QString &n) const
{
    for (const Column &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const IndexDef *TableDef::index(const QString &n) const
{
    for (const IndexDef &i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

Catalogue &Catalogue::instance()
{
    // Built on first use, so a registrar in any source file can reach it whatever the order in
    // which static objects are initialised.
    static Catalogue c = [] {
        Catalogue n;
        // What the schema work makes beside the catalogue on PostgreSQL: the version
        // and fingerprint tables, the fold functions and the text collation.
        n.objects_ = {{QStringLiteral("table"), QStringLiteral("VersaoEsquema")},
                      {QStringLiteral("table"), QStringLiteral("AssinaturaEsquema")},
                      {QStringLiteral("function"), QStringLiteral("ptbr_fold")},
                      {QStringLiteral("function"), QStringLiteral("ptbr_fold_completo")},
                      {QStringLiteral("collation"), QStringLiteral("ptbr")}};
        return n;
    }();
    return c;
}

void Catalogue::addTable(TableDef t)
{
    // A later declaration of the same table adds what the earlier one lacks.
    for (TableDef &existing : tables_) {
        // The first declaration wins: a column or index already there by name, ignoring case, is
        // not altered. After text("Nome", 40), a second declaration with text("Nome", 60) leaves
        // the size at 40.
        if (existing.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            for (const Column &c : t.columns)
                if (!existing.column(c.name))
                    existing.columns.append(c);
            for (const IndexDef &i : t.indexes)
                if (!existing.index(i.name))
                    existing.indexes.append(i);
            return;
        }
    }
    tables_.append(std::move(t));
}

void Catalogue::addView(ViewDef v) { views_.append(std::move(v)); }
void Catalogue::addMigration(Migration m) { migrations_.append(std::move(m)); }
void Catalogue::addObject(ObjectDef o) { objects_.append(std::move(o)); }

// Null when no table has the name. The pointer leads into tables_, so a later addTable may
// invalidate it.
const TableDef *Catalogue::table(const QString &name) const
{
    for (const TableDef &t : tables_)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

int Catalogue::textSize(const QString &table, const QString &column) const
{
    const TableDef *t = this->table(table);
    const Column *c = t ? t->column(column) : nullptr;
    // Memo and search key columns also give 0, since their builders set no size; 0 therefore does
    // not prove the column is missing.
    return c ? c->size : 0;
}

QList<Migration> Catalogue::migrations() const
{
    QList<Migration> m;
    for (const Migration &each : migrations_)
        if (knownUpTo_ == 0 || each.version <= knownUpTo_)
            m << each;
    // Stable, so migrations that share a version run in the order they were registered.
    std::stable_sort(m.begin(), m.end(), [](const Migration &a, const Migration &b) { return a.version < b.version; });
    return m;
}

int Catalogue::schemaVersion() const
{
    // Goes through migrations(), so an AsVersion limit applies here too: with versions 2, 5 and 7
    // and a limit of 5 the answer is 5, and with no migrations it is 1.
    int v = 1;
    for (const Migration &m : migrations())
        v = std::max(v, m.version);
    return v;
}

// Saves the limit in force and puts it back on destruction, so nested objects must end in reverse
// order. A version of 0 lifts the limit.
Catalogue::AsVersion::AsVersion(int version) : was_(instance().knownUpTo_) { instance().knownUpTo_ = version; }
Catalogue::AsVersion::~AsVersion() { instance().knownUpTo_ = was_; }

std::optional<ColType> Catalogue::typeOfColumnName(const QString &column) const
{
    std::optional<ColType> found;
    for (const TableDef &t : tables_) {
        if (const Column *c = t.column(column)) {
            ColType ct = c->type;
            // Memo counts as Text and Long as Int, so an Int in one table and a Long in another
            // agree on Int. An Int and a Text do not, and the answer is then empty, as for an
            // unknown name.
            if (ct == ColType::Memo) ct = ColType::Text;
            if (ct == ColType::Long) ct = ColType::Int;
            if (found && *found != ct)
                return std::nullopt;
            found = ct;
        }
    }
    return found;
}

// ---------------------------------------------------------------- search keys

namespace {

// Punctuation and symbols in the order the language's collation gives them: after
// the blank and before the digits, in an order of their own that byte order does
// not follow ("_" before "-", "-" before "'", "%" after "&"...). The folded key
// writes each of them as two code units, a lead that sorts between the blank and the
// digits and the character's place in this list; nothing else in a key uses the
// lead, so the keys stay prefix-free and byte order follows the collation.
const char16_t kPontuacao[] =
    u"\u00A0\u202F\u205F\u203E_\u2017-\u2010\u2011\u2012\u2013\u2014\u2015\u2053,;\u204F:!\u203C\u2049\u00A1?"
    u"\u2048\u2047\u00BF\u203D.\u2024\u2025\u2026\u00B7\u2055\u2056\u2058\u2059\u205A\u205B\u205C\u205D"
    u"\u205E'\u2018\u2019\u201A\u201B\u2039\u203A\"\u201C\u201D\u201E\u201F\u00AB\u00BB()[]{}\u2045\u2046"
    u"\u2016\u00A7\u00B6\u204B@*\u204E\u2051/\\&\u204A#%\u2030\u2031\u2020\u2021\u2022\u2023\u2027\u2043"
    u"\u204C\u204D\u2032\u2033\u2034\u2057\u2035\u2036\u2037\u2038\u203B\u203F\u2054\u2040\u2050\u2041"
    u"\u2042`\u00B4^\u00AF\u00A8\u00B8\u00B0\u00A9\u00AE+\u00B1\u00F7\u00D7<=>\u00AC|\u00A6~\u2052\u2044"
    u"\u00A4\u00A2$\u00A3\u00A5";
// "!" is itself in the list, so a typed "!" also becomes a pair and the lead never stands alone in
// a key.
constexpr char16_t kLead = u'!';
// Place 0 becomes U+0100, which keeps the second unit clear of the blank, the digits and the plain
// letters. "_" has place 4 and "-" place 6, so they are written "!" U+0104 and "!" U+0106 and sort
// in that order, the reverse of their own codes.
constexpr char16_t kFirstPlace = 0x0100;

// Maps a character to its place in the list, or -1. A character added to the list must lie below
// 0x2070, because the fill does not check the index. Inserting one shifts the places after it, so
// keys already stored must then be computed again with fillSearchKeys.
const std::array<qint16, 0x2070> &places()
{
    static const std::array<qint16, 0x2070> p = [] {
        std::array<qint16, 0x2070> a;
        a.fill(-1);
        for (size_t i = 0; kPontuacao[i]; ++i)
            a[kPontuacao[i]] = qint16(i);
        return a;
    }();
    return p;
}

// Valid only for code points above U+FFFF, which need a surrogate pair; both range marks and the
// shifted accents are.
void appendCodePoint(QString &out, char32_t c)
{
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
}

} // namespace

QString searchKey(KeyKind kind, QStringView text)
{
    if (kind == KeyKind::None)
        return text.toString();
    const auto &place = places();
    QString out;
    const auto recoded = [&](QChar l) {
        const qint16 at = l.unicode() < place.size() ? place[l.unicode()] : qint16(-1);
        if (at < 0) {
            out += l;
        } else {
            out += QChar(kLead);
            out += QChar(char16_t(kFirstPlace + at));
        }
    };
    if (kind == KeyKind::Folded) {
        // The fold of prefix searches, the one the database's ptbr_fold makes.
        const QString f = foldText(text);
        out.reserve(f.size() + 8);
        for (QChar c : f)
            recoded(c);
        return out;
    }
    // Decomposed, each character lower-cased, each accent kept after its letter.
    const QString d = text.toString().normalized(QString::NormalizationForm_D);
    out.reserve(d.size() + 8);
    for (QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing)
            appendCodePoint(out, AccentedKeyPast + c.unicode());
        else
            recoded(c.toLower());
    }
    return out;
}

// Exclusive end of a range that starts at the key itself: from "jo" up to this value lies "jose".
QString foldedKeyEnd(const QString &key)
{
    QString out = key;
    appendCodePoint(out, FoldedKeyPast);
    return out;
}

// For the typed text "jose" the range takes in "josef" but not "josé", whose key goes on with
// U+100301, past the U+100000 appended here.
QString accentedKeyEnd(const QString &key)
{
    QString out = key;
    appendCodePoint(out, AccentedKeyPast);
    return out;
}

// An empty source gives Null, not the key of an empty text.
static Value keyOf(KeyKind kind, const Value &source)
{
    return source.isNullOrEmpty() ? Value::null() : Value(searchKey(kind, source.plainText()));
}

Row withSearchKeys(const TableDef &t, const Row &row)
{
    Row out = row;
    for (const Column &c : t.columns) {
        if (c.key == KeyKind::None)
            continue;
        // An update that leaves the source out must not touch the key either: dropping it keeps
        // the stored key in step with the stored source.
        if (row.contains(c.source))
            out.set(c.name, keyOf(c.key, row.value(c.source)));
        else
            out.remove(c.name);
    }
    return out;
}

// Loads all the table's rows, then updates one by one. It opens no transaction, so after a failure
// the earlier updates are undone only if the caller rolls back, as the schema work does for
// migrations. A second run finds nothing to write.
DbStatus fillSearchKeys(Database &db, const QString &table)
{
    const TableDef *t = Catalogue::instance().table(table);
    if (!t)
        return DbStatus::error(DbCode::TableMissing, QStringLiteral("no such table: %1").arg(table));
    QList<const Column *> keys;
    QStringList sources, sets;
    TypeHints hints;
    for (const Column &c : t->columns) {
        if (c.key == KeyKind::None)
            continue;
        keys << &c;
        sets << db.ident(c.name) + QStringLiteral(" = ?");
        hints.insert(c.name.toLower(), ColType::Text);
        // A folded and an accented key may share a source, which is then selected once.
        if (!sources.contains(c.source, Qt::CaseInsensitive)) {
            sources << c.source;
            hints.insert(c.source.toLower(), ColType::Text);
        }
    }
    // Without key columns the UPDATE below would have an empty SET list.
    if (keys.isEmpty())
        return DbStatus();
    QStringList cols;
    for (const QString &s : std::as_const(sources))
        cols << db.ident(s);
    for (const Column *k : std::as_const(keys))
        cols << db.ident(k->name);
    auto rows = db.select(QStringLiteral("SELECT RegId, %1 FROM %2").arg(cols.join(QStringLiteral(", ")), t->name), {},
                          hints);
    if (!rows.ok())
        return rows.status;
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 WHERE RegId = ?").arg(t->name, sets.join(QStringLiteral(", ")));
    // Only the rows whose keys differ from their sources' are written.
    for (const Row &r : std::as_const(rows.value)) {
        Params p;
        bool differs = false;
        for (const Column *k : std::as_const(keys)) {
            const Value key = keyOf(k->key, r.value(k->source));
            const Value stored = r.value(k->name);
            // Null and empty text count as equal, so a row that differs only in that is not
            // rewritten.
            differs = differs || key.isNullOrEmpty() != stored.isNullOrEmpty()
                || (!key.isNullOrEmpty() && key.plainText() != stored.plainText());
            // Added even when this key is unchanged, because the UPDATE sets every key column: the
            // values must follow the order of the SET list, with RegId last.
            p << key;
        }
        if (!differs)
            continue;
        p << Value(r.regId());
        auto u = db.exec(update, p);
        if (!u.ok())
            return u.status;
    }
    return DbStatus();
}

} // namespace kelmo
