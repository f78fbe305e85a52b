/*
 * Runs a report request and lays the result out as a document. runReport loads the design, gathers
 * formula and parameter values into one map, has compileQuery join query, selection and order into
 * a single SQL text with ? marks, and passes the rows to Layout. Layout goes through the rows
 * once, opening and closing groups, adding up totals and placing bands on pages measured in twips.
 * The map serves both the :Name marks of the query and the {Name} marks of the bands, so its keys
 * must be lower case. A failed step ends the run with an error code and a Portuguese message.
 */
#include "platform/report/ReportEngine.h"
#include "data/MotivoFalha.h"
#include "platform/PlatformContext.h"
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>

namespace kelmo::report {

// ---------------------------------------------------------------- values

std::optional<Value> convertTo(PlatformContext &ctx, const Value &v, ColType type)
{
    using K = Value::Kind;
    // Two results must be kept apart: nullopt says the value does not fit the type, while null or
    // empty input succeeds as a null value for any type.
    if (v.isNullOrEmpty())
        return Value::null();
    const QString text = v.plainText().trimmed();
    switch (type) {
    case ColType::Text:
    case ColType::Memo:
        return v.isText() ? v : Value(v.plainText());
    case ColType::Int:
    case ColType::Long: {
        if (v.kind() == K::Int) return v;
        // Money passes as an integer when nothing remains after dividing by Scale; an amount with
        // cents goes on to the text test below.
        if (v.kind() == K::Money && v.toMoney().raw() % Money::Scale == 0) return Value(v.toMoney().raw() / Money::Scale);
        bool ok = false;
        qint64 i = text.toLongLong(&ok);
        return ok ? std::optional<Value>(Value(i)) : std::nullopt;
    }
    case ColType::Double:
    case ColType::Money: {
        std::optional<Money> m;
        // Int, Money and Double take the same way through Money, and the wanted type is settled at
        // the end.
        if (v.kind() == K::Int || v.kind() == K::Money || v.kind() == K::Double) m = v.toMoney();
        else if (v.isText()) m = Money::parseC(text) ? Money::parseC(text) : Money::parse(text);
        if (!m) return std::nullopt;
        return type == ColType::Money ? Value(*m) : Value(m->toDouble());
    }
    case ColType::Date:
    case ColType::DateTime: {
        QDate d;
        if (v.kind() == K::Date || v.kind() == K::DateTime) d = v.toDate();
        else if (v.isText()) {
            // The ISO form is tried before the context's own date reader, so "2024-03-05" does not
            // depend on it.
            d = QDate::fromString(text, Qt::ISODate);
            if (!d.isValid()) d = ctx.leData(text);
        }
        if (!d.isValid()) return std::nullopt;
        // A DateTime result is put at midnight, even when the input had a time of day.
        return type == ColType::Date ? Value(d) : Value(QDateTime(d, QTime(0, 0)));
    }
    case ColType::Time: {
        QTime t = v.kind() == K::Time ? v.toTime() : QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        // "08:30" fails the form with seconds and is accepted here as 08:30:00.
        if (!t.isValid()) t = QTime::fromString(text, QStringLiteral("HH:mm"));
        return t.isValid() ? std::optional<Value>(Value(t)) : std::nullopt;
    }
    case ColType::YesNo:
        if (v.kind() == K::Bool) return v;
        // Zero is false and other integers are true; kinds other than Bool and Int are refused.
        if (v.kind() == K::Int) return Value(v.toInt() != 0);
        return std::nullopt;
    }
    return std::nullopt;
}

// Decides both whether a part like x[1 to 5] may be taken and whether a comparison gets a
// collation.
static bool isTextType(ColType t) { return t == ColType::Text || t == ColType::Memo; }

// ---------------------------------------------------------------- selection to SQL

namespace {

// Holds one of two things: a column, with `sql` and `type` set and `literal` null, or a value,
// with `literal` and `value` set and `sql` empty. Callers test `literal` to choose between binding
// the value and writing the SQL.
struct Operand {
    QString sql;
    std::optional<ColType> type; // set for a column (or a part of one)
    ExprPtr literal;             // a value still to bind
    Value value;
};

// Translates a selection tree into a condition on the columns of the subquery q. condition handles
// the logical nodes and operand the values inside them. Values are appended to `params` at the
// moment their ? is made, so the tree must be walked in the order the SQL is written. The
// constructor's arguments are kept by reference and must outlive the object.
class SelectionCompiler {
public:
    SelectionCompiler(const ReportDesign &d, PlatformContext &ctx, const QHash<QString, Value> &values, Params &params)
        : d_(d), ctx_(ctx), db_(*ctx.db), values_(values), params_(params) {}

    QString error;

    bool condition(const ExprPtr &e, QString &out)
    {
        using K = Expr::Kind;
        switch (e->kind) {
        case K::And:
        case K::Or: {
            QString a, b;
            // The left side goes first so that its values come before those of the right side, as
            // their marks do in the text.
            if (!condition(e->args[0], a) || !condition(e->args[1], b)) return false;
            // The added parentheses keep the tree's grouping whatever SQL's own precedence of AND,
            // OR and NOT.
            out = u'(' + a + (e->kind == K::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + b + u')';
            return true;
        }
        case K::Not: {
            QString a;
            if (!condition(e->args[0], a)) return false;
            out = QStringLiteral("(NOT ") + a + u')';
            return true;
        }
        case K::Paren:
            // Adds nothing, because composite conditions already write their own parentheses.
            return condition(e->args[0], out);
        case K::Compare:
            return compare(e, out);
        case K::In:
            return inList(e, out);
        case K::Literal:
            if (e->value.kind() == Value::Kind::Bool) {
                // Written as a comparison, which both database kinds accept as a condition.
                out = e->value.toBool() ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)");
                return true;
            }
            // A number, text or date alone is no condition and ends in the error below.
            break;
        default:
            break;
        }
        error = QStringLiteral("'%1' não é uma condição").arg(toText(e));
        return false;
    }

private:
    bool operand(const ExprPtr &e, Operand &o)
    {
        using K = Expr::Kind;
        switch (e->kind) {
        case K::Field:
        case K::FormulaRef:
        case K::Name: {
            // Rebuilds the spelling used in [columns]: a field gives {Aluno.Codigo}, a formula
            // reference {@DataNasc}, and a bare name stays as it is.
            const QString alias = e->kind == K::Field ? u'{' + e->name + u'}'
                : e->kind == K::FormulaRef ? QStringLiteral("{@") + e->name + u'}' : e->name;
            // Columns are tried before request values, so an alias hides a formula of the same
            // name.
            if (const ColumnDef *c = d_.columnByAlias(alias)) {
                o.sql = QStringLiteral("q.") + db_.ident(c->name);
                o.type = c->type;
                return true;
            }
            // A formula of the request stands for its value.
            if (e->kind != K::Field) {
                auto it = values_.find(e->name.toLower());
                if (it != values_.end()) {
                    // Keeps the node, so that an error in bind can show the name as the formula
                    // wrote it.
                    o.literal = e;
                    o.value = *it;
                    return true;
                }
            }
            error = QStringLiteral("o campo %1 não existe neste relatório").arg(alias);
            return false;
        }
        case K::Substr: {
            Operand inner;
            if (!operand(e->args[0], inner)) return false;
            if (inner.literal || !inner.type || !isTextType(*inner.type)) {
                error = QStringLiteral("'[%1 to %2]' só se aplica a um campo de texto").arg(e->from).arg(e->to);
                return false;
            }
            // Turns the inclusive bounds into start and length: [3 to 4] becomes substr(x, 3, 2).
            o.sql = QStringLiteral("substr(%1, %2, %3)").arg(inner.sql).arg(e->from).arg(e->to - e->from + 1);
            // A part counts as text, so it gets the collation and its partner is bound as text.
            o.type = ColType::Text;
            return true;
        }
        case K::Literal:
            o.literal = e;
            o.value = e->value;
            return true;
        default:
            error = QStringLiteral("'%1' não é um valor").arg(toText(e));
            return false;
        }
    }

    // Adds the Portuguese collation to text columns and leaves other types alone. The collation
    // must be known to the open database, or the query fails.
    QString collate(const QString &sql, const std::optional<ColType> &t) const
    {
        if (!t || !isTextType(*t)) return sql;
        return sql + (db_.isSQLite() ? QStringLiteral(" COLLATE PTBR") : QStringLiteral(" COLLATE ptbr"));
    }

    // Converts a value to the column's type and appends it for the next ?. Without a type, as when
    // two literals are compared, it goes in as it is. On an Int column '12' is bound as the number
    // 12.
    bool bind(const Operand &lit, const std::optional<ColType> &type, QString &out)
    {
        Value v = lit.value;
        if (type) {
            auto c = convertTo(ctx_, v, *type);
            if (!c) {
                error = QStringLiteral("o valor %1 não serve para o campo").arg(toText(lit.literal));
                return false;
            }
            v = *c;
        }
        params_.append(v);
        out = QStringLiteral("?");
        return true;
    }

    bool compare(const ExprPtr &e, QString &out)
    {
        Operand a, b;
        if (!operand(e->args[0], a) || !operand(e->args[1], b)) return false;
        // The type may come from either side, so 5 = {X} is converted like {X} = 5.
        const std::optional<ColType> type = a.type ? a.type : b.type;
        QString sa, sb;
        // a must be bound before b, since the ? marks are filled by position.
        if (a.literal) { if (!bind(a, type, sa)) return false; } else sa = collate(a.sql, a.type);
        if (b.literal) { if (!bind(b, type, sb)) return false; } else sb = collate(b.sql, b.type);
        // The node's name is the operator and is written as it stands, because = <> < <= > >= are
        // spelt the same in SQL.
        out = u'(' + sa + u' ' + e->name + u' ' + sb + u')';
        return true;
    }

    bool inList(const ExprPtr &e, QString &out)
    {
        Operand a;
        if (!operand(e->args[0], a)) return false;
        if (a.literal) {
            error = QStringLiteral("'in' precisa de um campo");
            return false;
        }
        // args[0] is the tested field, so a size of 1 means no items. PostgreSQL rejects IN (),
        // hence the constant condition.
        if (e->args.size() == 1) { // an empty list selects nothing
            out = QStringLiteral("(1 = 0)");
            return true;
        }
        QStringList marks;
        for (int i = 1; i < e->args.size(); ++i) {
            Operand lit;
            if (!operand(e->args[i], lit)) return false;
            QString m;
            // Each item takes the field's type: ['1', '2'] on an Int column binds 1 and 2 and
            // gives IN (?, ?).
            if (!bind(lit, a.type, m)) return false;
            marks << m;
        }
        out = u'(' + collate(a.sql, a.type) + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QStringLiteral("))");
        return true;
    }

    const ReportDesign &d_;
    PlatformContext &ctx_;
    Database &db_;
    const QHash<QString, Value> &values_;
    Params &params_;
};

// Replaces each :Name of the design's SQL by a bound value, skipping quoted text and "::" casts.
bool bindNames(const QString &sql, const QHash<QString, Value> &values, QString &out, Params &params, QString &error)
{
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        // Quoted text is copied whole, so a colon in it starts no name. A doubled quote needs no
        // special case: 'it''s' is read as two neighbouring spans. Without a closing quote the
        // rest is copied.
        if (c == u'\'' || c == u'"') {
            int j = int(sql.indexOf(c, i + 1));
            if (j < 0) j = n - 1;
            out += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            // Both colons are taken together; otherwise the second one in x::date would start a
            // parameter called date.
            out += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            auto it = values.find(name.toLower());
            // runReport gives every declared formula and parameter an entry, null if need be, so a
            // miss here means that the query uses an undeclared name.
            if (it == values.end()) {
                error = QStringLiteral("parâmetro :%1 sem valor").arg(name);
                return false;
            }
            // A name used twice is appended twice, because ? marks go by position: "a = :X or b =
            // :X" needs two entries.
            params.append(*it);
            out += u'?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return true;
}

} // namespace

// Builds the final SQL and its values, which must stay in the order of the marks: first those of
// the design's query, then those of the selection. Faults of the design give InvalidFile and
// faults of the selection FormulaError. ctx.db must be set, as it is used without a test.
std::optional<CompiledQuery> compileQuery(const ReportDesign &design, PlatformContext &ctx,
                                          const QHash<QString, Value> &values, const ExprPtr &selection, int *error,
                                          QString *errorText)
{
    Database &db = *ctx.db;
    CompiledQuery q;
    QString base, err;
    // :Hoje in a design's query is the program's today, unless a formula is so named.
    QHash<QString, Value> comHoje;
    if (!values.contains(QStringLiteral("hoje"))) {
        comHoje = values;
        comHoje.insert(QStringLiteral("hoje"), Value(ctx.today()));
    }
    // comHoje is empty exactly when `values` already has an entry "hoje", so its emptiness serves
    // as the flag and the map is copied just when it is needed.
    const QHash<QString, Value> &valores = comHoje.isEmpty() ? values : comHoje;
    const QString sql = (!db.isSQLite() && !design.queryPostgres.trimmed().isEmpty()) ? design.queryPostgres : design.query;
    QString trimmed = sql.trimmed();
    // The text is about to be put in parentheses as a subquery, where a closing semicolon would be
    // a syntax error.
    while (trimmed.endsWith(u';'))
        trimmed.chop(1);
    if (!bindNames(trimmed, valores, base, q.params, err)) {
        if (error) *error = ReportError::InvalidFile;
        if (errorText) *errorText = QStringLiteral("Desenho de relatório inválido: %1.").arg(err);
        return std::nullopt;
    }
    // The wrapping lets WHERE and ORDER BY use the result columns by name, however the inner query
    // computes them.
    q.sql = QStringLiteral("SELECT * FROM (") + base + QStringLiteral(") q");
    if (selection) {
        // Appends to the same q.params after bindNames has filled it. It gets `values` and not
        // `valores`, so the Hoje added above serves the design's query alone.
        SelectionCompiler c(design, ctx, values, q.params);
        QString where;
        if (!c.condition(selection, where)) {
            if (error) *error = ReportError::FormulaError;
            if (errorText) *errorText = QStringLiteral("Erro na fórmula de seleção: %1.").arg(c.error);
            return std::nullopt;
        }
        q.sql += QStringLiteral(" WHERE ") + where;
    }
    QStringList order;
    for (const QString &o : design.order) {
        QStringList w = o.split(u' ', Qt::SkipEmptyParts);
        // The first word must be a declared column; a second word "desc" reverses the order, and
        // anything else there leaves it ascending.
        const ColumnDef *c = design.column(w.value(0));
        if (!c) {
            if (error) *error = ReportError::InvalidFile;
            if (errorText) *errorText = QStringLiteral("Desenho de relatório inválido: ordem por '%1'.").arg(o);
            return std::nullopt;
        }
        order << QStringLiteral("q.") + db.ident(c->name)
                + (w.value(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC") : QString());
    }
    // Group keys are not added here. A design with groups must sort by them in [order], because
    // Layout::run starts a group wherever two neighbouring rows differ.
    if (!order.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return q;
}

// ---------------------------------------------------------------- layout

namespace {

// Places the bands of one report on pages. Build it, call run once, and read `error` if the result
// is null. y_ is the position of the next line and moves down as lines are placed; pages break
// when a line would reach the space kept for the footer. Placeholder errors are gathered in
// `error`, since expand itself returns just text.
class Layout {
public:
    Layout(PlatformContext &ctx, const ReportDesign &d, const QHash<QString, Value> &values, QSizeF page)
        : ctx_(ctx), d_(d), values_(values)
    {
        doc_ = std::make_shared<Document>();
        // Turns the sheet if its shape differs from the design's wish: 11900 x 16840 with
        // landscape set becomes 16840 x 11900. Without a wish the given page is kept.
        if (d.landscape && *d.landscape != (page.width() > page.height()))
            page.transpose();
        doc_->pageSize = page;
        doc_->landscape = page.width() > page.height();
        left_ = d.margins[0];
        top_ = d.margins[1];
        right_ = page.width() - d.margins[2];
        // Keeps room for the page footer above the bottom margin. With height 16840, margin 720
        // and a footer of one rule (120), the body ends at 16000.
        footerTop_ = page.height() - d.margins[3] - bandHeight(d.pageFooter);
        for (const TotalDef &t : d.totals)
            totals_.insert(t.name.toLower(), initial(t));
    }

    QString error;

    std::shared_ptr<Document> run(const QList<Row> &rows)
    {
        // Must come first, because place writes to the last page of the document.
        startPage();
        emitBand(d_.reportHeader);
        const int levels = int(d_.groups.size());
        for (int r = 0; r < rows.size() && error.isEmpty(); ++r) {
            const Row &row = rows[r];
            // `changed` is the outermost group whose key differs from the row before, or `levels`
            // if none does. With groups Curso and Turma, a new Turma gives 1 and reopens Turma; a
            // new Curso gives 0 and reopens both, even if the Turma key is the same.
            int changed = levels;
            if (r == 0)
                changed = 0;
            else
                for (int g = 0; g < levels; ++g)
                    if (rows[r - 1].value(d_.groups[g].key).plainText() != row.value(d_.groups[g].key).plainText()) {
                        changed = g;
                        break;
                    }
            // Footers go from the innermost group outwards, and before current_ and the totals
            // change, so they still show the last row and the sums of the group that ends.
            if (r > 0)
                for (int g = levels - 1; g >= changed; --g)
                    emitBand(d_.groupFooters.value(d_.groups[g].name.toLower()));
            current_ = row;
            for (int g = changed; g < levels; ++g) {
                resetTotals(d_.groups[g].name);
                // The first row is exempt, so the first group can follow the report header on the
                // same page.
                if (d_.groups[g].newPage && r > 0)
                    newPage();
                emitBand(d_.groupHeaders.value(d_.groups[g].name.toLower()));
            }
            // Comes before the detail band, so totals printed there already include this row.
            accumulate(row);
            emitBand(d_.detail);
        }
        // Closes the groups left open by the last row. With no rows none were opened, and just the
        // report's own header and footer appear.
        if (!rows.isEmpty())
            for (int g = levels - 1; g >= 0; --g)
                emitBand(d_.groupFooters.value(d_.groups[g].name.toLower()));
        emitBand(d_.reportFooter);
        finishPage();
        return error.isEmpty() ? doc_ : nullptr;
    }

private:
    // How far y_ moves after a line, in twips. Boxes, images and font lines take no height, so the
    // lines after them are laid over or beside them.
    static double lineHeight(const BandLine &l)
    {
        switch (l.kind) {
        case BandLine::Kind::Line:
        case BandLine::Kind::Blank: return l.font.lineHeight();
        case BandLine::Kind::Rule: return 120;
        case BandLine::Kind::Space: return l.a;
        default: return 0;
        }
    }
    static double bandHeight(const Band &b)
    {
        double h = 0;
        for (const BandLine &l : b.lines)
            h += lineHeight(l);
        return h;
    }

    // The kind chosen here also sets the arithmetic, as accumulate looks at the kind of the
    // running value when it sums. Min and Max start as null, meaning no value seen yet.
    Value initial(const TotalDef &t) const
    {
        if (t.fn == TotalDef::Fn::Count) return Value(qint64(0));
        if (t.fn != TotalDef::Fn::Sum) return Value::null();
        const ColumnDef *c = d_.column(t.column);
        if (c && c->type == ColType::Money) return Value(Money());
        if (c && c->type == ColType::Double) return Value(0.0);
        return Value(qint64(0));
    }
    void resetTotals(const QString &group)
    {
        for (const TotalDef &t : d_.totals)
            if (t.group.compare(group, Qt::CaseInsensitive) == 0)
                totals_[t.name.toLower()] = initial(t);
    }
    // The kind of `a` alone picks the comparison, so both values must come from the same column.
    // What is neither date nor text is compared as Money.
    static bool less(const Value &a, const Value &b)
    {
        using K = Value::Kind;
        if (a.kind() == K::Date || a.kind() == K::DateTime) return a.toDateTime() < b.toDateTime();
        if (a.isText()) return a.plainText().localeAwareCompare(b.plainText()) < 0;
        return a.toMoney() < b.toMoney();
    }
    void accumulate(const Row &row)
    {
        for (const TotalDef &t : d_.totals) {
            Value &acc = totals_[t.name.toLower()];
            const Value v = t.column.isEmpty() ? Value() : row.value(t.column);
            switch (t.fn) {
            // Counts rows, whatever the column holds.
            case TotalDef::Fn::Count: acc = Value(acc.toInt() + 1); break;
            case TotalDef::Fn::Sum:
                // Null and empty values are skipped, so a sum without any values keeps its
                // starting zero.
                if (v.isNullOrEmpty()) break;
                if (acc.kind() == Value::Kind::Money) acc = Value(acc.toMoney() + v.toMoney());
                else if (acc.kind() == Value::Kind::Double) acc = Value(acc.toDouble() + v.toDouble());
                else acc = Value(acc.toInt() + v.toInt());
                break;
            case TotalDef::Fn::Min:
            case TotalDef::Fn::Max:
                if (v.isNullOrEmpty()) break;
                // The first value replaces the null start; after that the comparison is strict, so
                // an equal value changes nothing.
                if (acc.isNullOrEmpty() || (t.fn == TotalDef::Fn::Min ? less(v, acc) : less(acc, v))) acc = v;
                break;
            }
        }
    }

    // The order sets the priority: totals, formula values and parameters, columns, then the
    // built-in names. `found` tells an unknown name from a known one whose value is null.
    Value lookup(const QString &name, bool &found) const
    {
        found = true;
        const QString key = name.toLower();
        if (auto it = totals_.find(key); it != totals_.end()) return *it;
        if (auto it = values_.find(key); it != values_.end()) return *it;
        if (d_.column(name)) return current_.value(name);
        // Pages are laid out one after another, so the count so far is the number of the current
        // page.
        if (key == u"pagina") return Value(qint64(doc_->pageCount()));
        if (key == u"agora") return Value(ctx_.now());
        if (key == u"hoje") return Value(ctx_.today());
        found = false;
        return Value();
    }

    // Fills the {Name} and {Name:format} marks of a text. A doubled brace stands for a single one,
    // and an opening brace without its partner is copied along with the rest.
    QString expand(const QString &tpl)
    {
        QString out;
        for (int i = 0; i < tpl.size(); ++i) {
            const QChar c = tpl[i];
            if (c == u'{' && i + 1 < tpl.size() && tpl[i + 1] == u'{') { out += u'{'; ++i; continue; }
            if (c == u'}' && i + 1 < tpl.size() && tpl[i + 1] == u'}') { out += u'}'; ++i; continue; }
            if (c != u'{') { out += c; continue; }
            const int end = int(tpl.indexOf(u'}', i + 1));
            if (end < 0) { out += tpl.mid(i); break; }
            const QString inner = tpl.mid(i + 1, end - i - 1);
            // Split at the first colon, so a format may hold colons: {Agora:HH:mm} gives the name
            // Agora and the format HH:mm.
            const int colon = int(inner.indexOf(u':'));
            const QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
            const QString fmt = colon < 0 ? QString() : inner.mid(colon + 1);
            bool found = false;
            const Value v = lookup(name, found);
            // Keeps the first error; emitBand and run test it and stop.
            if (!found && error.isEmpty())
                error = QStringLiteral("Desenho de relatório inválido: '{%1}' não é coluna, fórmula nem total.").arg(name);
            out += format(v, fmt);
            i = end;
        }
        return out;
    }

    QString format(const Value &v, const QString &fmt)
    {
        if (!fmt.isEmpty())
            return v.isNullOrEmpty() && !fmt.contains(u'0') ? QString() : ctx_.formata(v, fmt);
        switch (v.kind()) {
        case Value::Kind::Money: return ctx_.formata(v, QStringLiteral("#,##0.00"));
        case Value::Kind::DateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        default: return v.plainText();
        }
    }

    void startPage()
    {
        doc_->newPage();
        y_ = top_;
        // Uses place and not emitBand, which could itself call startPage.
        for (const BandLine &l : d_.pageHeader.lines)
            place(l);
        // Marks where the body starts; y_ at or above it means that the page has no body yet.
        bodyTop_ = y_;
    }
    void finishPage()
    {
        // Jumps to the space kept by the constructor, wherever the body ended. This must run
        // before the next startPage, as place writes to the last page.
        y_ = footerTop_;
        for (const BandLine &l : d_.pageFooter.lines)
            place(l);
    }
    void newPage()
    {
        // A page with nothing below its header is used as it is, which avoids a blank one.
        if (y_ <= bodyTop_) return;
        finishPage();
        startPage();
    }

    void emitBand(const Band &b)
    {
        for (const BandLine &l : b.lines) {
            if (!error.isEmpty()) return;
            const double h = lineHeight(l);
            // Tested line by line, so a band may continue on the next page: at y_ 15900 a rule of
            // 120 would pass 16000 and moves on. The last condition keeps a line taller than the
            // body from causing page after page.
            if (h > 0 && y_ + h > footerTop_ && y_ > bodyTop_) {
                finishPage();
                startPage();
            }
            place(l);
        }
    }

    void place(const BandLine &l)
    {
        DocPage &page = doc_->pages.last();
        switch (l.kind) {
        case BandLine::Kind::Line:
            for (const BandItem &it : l.items) {
                // Expanded before measuring, because right and centre anchors need the width of
                // the final text.
                const QString text = expand(it.text);
                if (text.isEmpty()) continue;
                const double w = l.font.textWidth(text);
                double x = left_;
                switch (it.anchor) {
                case BandItem::Anchor::Left: x = left_ + it.x.value_or(0); break;
                // x is the text's right edge. With left_ 720, R9000 and a width of 600, the text
                // starts at 9120; without a number the right margin is the edge.
                case BandItem::Anchor::Right: x = (it.x ? left_ + *it.x : right_) - w; break;
                case BandItem::Anchor::Centre: x = (it.x ? left_ + *it.x : (left_ + right_) / 2) - w / 2; break;
                }
                page.items.append(TextItem{QPointF(x, y_), l.font, text});
            }
            break;
        case BandLine::Kind::Rule: {
            const double x1 = l.hasRange ? left_ + l.a : left_, x2 = l.hasRange ? left_ + l.b : right_;
            // 60 is half the 120 that lineHeight gives a rule, so the line runs through the middle
            // of its space.
            page.items.append(LineItem{QPointF(x1, y_ + 60), QPointF(x2, y_ + 60), 15});
            break;
        }
        case BandLine::Kind::Box:
            page.items.append(BoxItem{QRectF(left_ + l.a, y_ + l.b, l.c, l.d), 15});
            break;
        case BandLine::Kind::Image: {
            // A relative file name counts from the folder of the design, not from the current
            // directory.
            const QString file = QFileInfo(d_.path).absoluteDir().filePath(l.file);
            QImage img(file);
            // An image that cannot be loaded is left out and the report goes on.
            if (!img.isNull())
                page.items.append(ImageItem{QRectF(left_ + l.a, y_ + l.b, l.c, l.d), img});
            break;
        }
        default:
            break;
        }
        y_ += lineHeight(l);
    }

    PlatformContext &ctx_;
    const ReportDesign &d_;
    const QHash<QString, Value> &values_;
    std::shared_ptr<Document> doc_;
    QHash<QString, Value> totals_;
    // While group footers are placed this is still the row before the break.
    Row current_;
    double left_ = 0, top_ = 0, right_ = 0, footerTop_ = 0, bodyTop_ = 0, y_ = 0;
};

ReportResult failure(int error, const QString &text)
{
    ReportResult r;
    r.error = error;
    r.errorText = text;
    return r;
}

} // namespace

QSizeF printerPage(QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    // A point is 20 twips, so a sheet of 595 x 842 points gives 11900 x 16840. fullRect is the
    // whole sheet; the design's own margins are taken off in Layout.
    return QSizeF(full.width() * 20, full.height() * 20);
}

ReportResult runReport(PlatformContext &ctx, const ReportRequest &request)
{
    return runReport(ctx, request, printerPage(ctx.printer()));
}

ReportResult runReport(PlatformContext &ctx, const ReportRequest &request, const QSizeF &page)
{
    const QString path = findDesign(ctx, request.fileName);
    if (path.isEmpty())
        return failure(ReportError::InvalidFile, QStringLiteral("Arquivo de relatório não encontrado."));
    QString err;
    auto design = ReportDesign::load(path, &err);
    if (!design)
        return failure(ReportError::InvalidFile, QStringLiteral("Desenho de relatório inválido (%1).").arg(err));

    // Formula values: the design's defaults, then the request's, typed as the design says.
    QHash<QString, Value> values;
    for (const FormulaDef &f : design->formulas)
        values.insert(f.name.toLower(), f.defaultValue.isEmpty() ? Value::null() : f.defaultValue);
    for (const FormulaInput &in : request.formulas) {
        // A typed value has priority, and the text is parsed just when there is none.
        std::optional<NamedValue> f = in.typed;
        if (!f) {
            ParseError pe;
            f = parseFormula(in.text, &pe);
            if (!f)
                return failure(ReportError::FormulaError,
                               QStringLiteral("Erro na fórmula '%1': %2.").arg(in.text, pe.message));
        }
        const FormulaDef *def = design->formula(f->name);
        if (!def)
            return failure(ReportError::UnknownFormula, QStringLiteral("Nome de fórmula inválido: %1.").arg(f->name));
        // The declared type decides, so the text '30' for an integer formula is stored as the
        // number 30. If a formula is given twice, the later one stays.
        auto v = convertTo(ctx, f->value, def->type);
        if (!v)
            return failure(ReportError::FormulaError, QStringLiteral("Erro na fórmula '%1': valor de tipo errado.").arg(f->name));
        values.insert(def->name.toLower(), *v);
    }
    // Declared parameters start as null, so the query can name :Parametro0 even when the request
    // leaves it out.
    for (auto it = design->parameters.cbegin(); it != design->parameters.cend(); ++it)
        values.insert(QStringLiteral("parametro%1").arg(it.key()), Value::null());
    for (auto it = request.parameters.cbegin(); it != request.parameters.cend(); ++it) {
        if (!design->parameters.contains(it.key()))
            return failure(ReportError::FormulaError, QStringLiteral("Parâmetro %1 desconhecido.").arg(it.key()));
        auto v = convertTo(ctx, Value(it.value()), design->parameters.value(it.key()));
        if (!v)
            return failure(ReportError::FormulaError, QStringLiteral("Parâmetro %1 com valor inválido.").arg(it.key()));
        values.insert(QStringLiteral("parametro%1").arg(it.key()), *v);
    }

    ExprPtr selection = request.selection;
    // A ready tree goes before the text. Blank text must be kept away from parseSelection, whose
    // null result for it would look like an error here.
    if (!selection && !request.selectionText.trimmed().isEmpty()) {
        ParseError pe;
        selection = parseSelection(request.selectionText, &pe);
        if (!selection)
            return failure(ReportError::FormulaError,
                           QStringLiteral("Erro na fórmula de seleção (posição %1): %2.").arg(pe.position + 1).arg(pe.message));
    }

    // Must stand before compileQuery, which dereferences ctx.db.
    if (!ctx.db)
        return failure(ReportError::DatabaseError, QStringLiteral("Nenhum banco de dados aberto."));
    int code = 0;
    auto query = compileQuery(*design, ctx, values, selection, &code, &err);
    if (!query)
        return failure(code, err);
    TypeHints hints;
    for (const ColumnDef &c : design->columns)
        hints.insert(c.name.toLower(), c.type);
    auto rows = ctx.db->select(query->sql, query->params, hints);
    if (!rows.ok())
        return failure(ReportError::DatabaseError, motivoFalha(rows.status));

    // Layout refers to the design and to `values`, which both live until this function returns.
    Layout layout(ctx, *design, values, page);
    ReportResult r;
    r.document = layout.run(rows.value);
    if (!r.document)
        return failure(ReportError::InvalidFile, layout.error);
    return r;
}

} // namespace kelmo::report
