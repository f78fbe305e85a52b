// The SQL pieces that differ between the engines: identifiers quoted and folded,
// text folded for comparison, and the prefix searches.
#include "data/Database.h"

namespace kelmo {

// Builds the SQL fragments whose spelling depends on the engine, with isSQLite() making the
// choice. Column names pass through ident, which quotes only words on its reserved list;
// quoteIdentifier quotes whatever it is given. A prefix search needs two halves used together:
// startsWithExpr writes the condition with one placeholder, and likePrefix prepares the value
// bound to it, both relying on '!' as the escape character.
QString Database::ident(const QString &name) const
{
    static const QStringList reserved = {
        "default", "user", "order", "group", "select", "from", "where", "table", "check", "limit", "offset",
        "end", "to", "desc", "asc", "all", "and", "or", "not", "in", "as", "case", "when", "primary",
        "references", "unique", "column", "constraint", "both", "leading", "trailing", "only", "window",
        "with", "do", "else", "then", "for", "grant", "having", "into", "is", "null", "true", "false",
        "union", "using", "array", "cast", "collate", "create", "distinct", "except", "fetch", "foreign",
        "intersect", "returning", "some", "current_date", "current_time", "current_user", "analyse",
        "analyze", "initially", "lateral", "localtime", "localtimestamp", "placing", "symmetric",
        "variadic", "on", "any", "authorization", "binary", "cross", "full", "ilike", "inner", "join",
        "left", "like", "natural", "outer", "right", "similar", "verbose", "deferrable", "session_user"};
    // PostgreSQL folds unquoted names to lower case but takes quoted ones literally, so Order must
    // become "order" there to match a column created unquoted.
    if (reserved.contains(name.toLower()))
        return QLatin1Char('"') + (isSQLite() ? name : name.toLower()) + QLatin1Char('"');
    return name;
}

QString Database::foldIdentifier(const QString &name)
{
    // Only A to Z change, as toLower() would also alter accented letters: "AÇÃO" becomes "aÇÃo".
    QString out = name;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

QString Database::quoteIdentifier(const QString &name)
{
    QString n = name;
    // A zero character cannot stand in an SQL identifier, and an inner quote is doubled: a"b
    // becomes "a""b".
    n.remove(QChar(0));
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString Database::foldExpr(const QString &expr) const
{
    return isSQLite() ? QStringLiteral("ptbr_fold(%1)").arg(expr)
                      : QStringLiteral("(ptbr_fold(CAST(%1 AS text)) COLLATE \"C\")").arg(expr);
}

QString Database::startsWithExpr(const QString &expr) const
{
    return foldExpr(expr) + QStringLiteral(" LIKE ") + (isSQLite() ? QStringLiteral("ptbr_fold(?)")
                                                                 : QStringLiteral("ptbr_fold(CAST(? AS text))"))
        + QStringLiteral(" ESCAPE '!'");
}

QString Database::likePrefix(const QString &typed)
{
    QString out;
    for (QChar c : typed) {
        // The escape character is escaped too, so typed wildcards match themselves: 10%! becomes
        // 10!%!!%, where only the last % is a wildcard.
        if (c == u'%' || c == u'_' || c == u'!')
            out += u'!';
        out += c;
    }
    return out + u'%';
}

} // namespace kelmo
