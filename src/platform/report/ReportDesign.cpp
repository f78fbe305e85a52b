/*
 * Reads the text form of a report design into a ReportDesign and finds design files on disk. parse
 * works line by line: a [header] line picks the target, and the lines after it go to a band, a
 * query text, the order list or a "name = value" section. Band lines pass through parseBandLine,
 * which hands the current font on from one line to the next. Once the last line is read, the links
 * from groups and totals to columns are checked. findDesign yields the path that load expects, and
 * errors come back as Portuguese text.
 */
#include "platform/report/ReportDesign.h"
#include "platform/PlatformContext.h"
#include "platform/report/Formula.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kelmo::report {

// Linear search where the first match wins if a name is declared twice. The pointer aims into
// `formulas`, so it holds while that list is unchanged.
const FormulaDef *ReportDesign::formula(const QString &name) const
{
    for (const FormulaDef &f : formulas)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const ColumnDef *ReportDesign::column(const QString &name) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// parse stores aliases in lower case, so lowering the asked name is enough. The braces belong to
// the alias: "{Aluno.Codigo}" is sought as "{aluno.codigo}".
const ColumnDef *ReportDesign::columnByAlias(const QString &alias) const
{
    const QString a = alias.toLower();
    for (const ColumnDef &c : columns)
        if (c.aliases.contains(a))
            return &c;
    return nullptr;
}

std::optional<ColType> parseColType(const QString &word)
{
    static const QHash<QString, ColType> types = {
        {"text", ColType::Text}, {"memo", ColType::Memo}, {"integer", ColType::Int}, {"long", ColType::Long},
        {"double", ColType::Double}, {"money", ColType::Money}, {"date", ColType::Date},
        {"datetime", ColType::DateTime}, {"time", ColType::Time}, {"yesno", ColType::YesNo}};
    // A missing type word arrives here as an empty string and is refused like an unknown one, so
    // callers need no separate test for it.
    auto it = types.find(word.toLower());
    if (it == types.end())
        return std::nullopt;
    return *it;
}

namespace {

// Splits a band line into words and "quoted" strings ("" inside stands for a quote).
bool splitWords(const QString &line, QStringList &words, QList<bool> &quoted)
{
    int i = 0;
    const int n = int(line.size());
    while (i < n) {
        if (line[i].isSpace()) { ++i; continue; }
        if (line[i] == u'"') {
            QString out;
            int j = i + 1;
            // Reads up to the closing quote; a doubled quote adds one quote and goes on, so "a
            // ""b"" c" becomes a "b" c.
            for (;;) {
                // The line ended inside a quoted string.
                if (j >= n) return false;
                if (line[j] == u'"') {
                    if (j + 1 < n && line[j + 1] == u'"') { out += u'"'; j += 2; continue; }
                    break;
                }
                out += line[j++];
            }
            words << out;
            // `quoted` runs parallel to `words`, so the caller can tell the text "720" from the
            // position 720.
            quoted << true;
            i = j + 1;
        } else {
            // A quote in the middle of a bare word is an ordinary character, since the word ends
            // at white space.
            int j = i;
            while (j < n && !line[j].isSpace()) ++j;
            words << line.mid(i, j - i);
            quoted << false;
            i = j;
        }
    }
    return true;
}

bool toNumber(const QString &s, double &out)
{
    bool ok = false;
    out = s.toDouble(&ok);
    return ok;
}

// "Courier New 9 bold" -> the font; the family is every word before the size.
bool parseFont(const QStringList &w, DocFont &f)
{
    // Reads from the end, because the family may have several words. For "Courier New 9 bold", k
    // goes from 3 to 2, "9" is the size and words 0 and 1 are the family.
    int k = int(w.size()) - 1;
    // Both styles are cleared first, so a new font does not inherit them from the one before.
    f.bold = f.italic = false;
    while (k > 0 && (w[k].compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0
                     || w[k].compare(QLatin1String("italic"), Qt::CaseInsensitive) == 0)) {
        (w[k].compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0 ? f.bold : f.italic) = true;
        --k;
    }
    // k below 1 means that no family word is left before the size; testing it first also keeps an
    // empty list from being indexed.
    if (k < 1 || !toNumber(w[k], f.size) || f.size <= 0)
        return false;
    f.family = w.mid(0, k).join(u' ');
    return true;
}

// Parses one line of a band. `current` is both input and output: a font line replaces it and other
// lines copy it, so each BandLine carries its own font and the layout keeps no font state. On
// false, `err` holds the reason.
bool parseBandLine(const QString &line, BandLine &out, DocFont &current, QString &err)
{
    QStringList w;
    QList<bool> q;
    if (!splitWords(line, w, q)) { err = QStringLiteral("aspas sem fim"); return false; }
    const QString kw = w.value(0).toLower();
    QStringList rest = w.mid(1);
    // Reads the first `count` words after the keyword as numbers and leaves further words alone,
    // which lets image keep its file name in fifth place.
    auto numbers = [&](int count, double *dst) {
        if (rest.size() < count) return false;
        for (int i = 0; i < count; ++i)
            if (!toNumber(rest[i], dst[i])) return false;
        return true;
    };
    if (kw == u"font") {
        out.kind = BandLine::Kind::Font;
        if (!parseFont(rest, out.font)) { err = QStringLiteral("fonte inválida"); return false; }
        current = out.font;
        return true;
    }
    // Set before the kind is known, because a blank line also takes its height from the font.
    out.font = current;
    if (kw == u"blank") { out.kind = BandLine::Kind::Blank; return true; }
    if (kw == u"rule") {
        out.kind = BandLine::Kind::Rule;
        double v[2];
        // Without numbers hasRange stays false and the layout draws the rule across the printable
        // width.
        if (!rest.isEmpty()) {
            if (!numbers(2, v)) { err = QStringLiteral("régua inválida"); return false; }
            out.a = v[0]; out.b = v[1]; out.hasRange = true;
        }
        return true;
    }
    if (kw == u"space") {
        out.kind = BandLine::Kind::Space;
        if (!numbers(1, &out.a)) { err = QStringLiteral("espaço inválido"); return false; }
        return true;
    }
    if (kw == u"box" || kw == u"image") {
        out.kind = kw == u"box" ? BandLine::Kind::Box : BandLine::Kind::Image;
        double v[4];
        if (!numbers(4, v)) { err = QStringLiteral("retângulo inválido"); return false; }
        out.a = v[0]; out.b = v[1]; out.c = v[2]; out.d = v[3];
        if (out.kind == BandLine::Kind::Image) {
            // `q` counts the keyword and `rest` does not, so q[5] is the quoted flag of rest[4].
            if (rest.size() < 5 || !q[5]) { err = QStringLiteral("arquivo da imagem esperado"); return false; }
            out.file = rest[4];
        }
        return true;
    }
    if (kw == u"line") {
        out.kind = BandLine::Kind::Line;
        // Items come in pairs of a bare anchor and a quoted text, so i steps by two from the word
        // after the keyword.
        for (int i = 1; i < w.size(); i += 2) {
            if (q[i] || i + 1 >= w.size() || !q[i + 1]) { err = QStringLiteral("posição e \"texto\" esperados"); return false; }
            BandItem item;
            // Upper case lets "r9000" work like "R9000". That gives a right anchor with x 9000,
            // "720" a left one with x 720, and a bare "R" or "C" leaves x unset for the layout to
            // fill in.
            QString a = w[i].toUpper();
            if (a.startsWith(u'R')) { item.anchor = BandItem::Anchor::Right; a.remove(0, 1); }
            else if (a.startsWith(u'C')) { item.anchor = BandItem::Anchor::Centre; a.remove(0, 1); }
            else if (a.startsWith(u'L')) a.remove(0, 1);
            if (!a.isEmpty()) {
                double x;
                if (!toNumber(a, x)) { err = QStringLiteral("posição inválida '%1'").arg(w[i]); return false; }
                item.x = x;
            } else if (item.anchor == BandItem::Anchor::Left) {
                item.x = 0;
            }
            item.text = w[i + 1];
            out.items << item;
        }
        return true;
    }
    err = QStringLiteral("linha desconhecida '%1'").arg(w.value(0));
    return false;
}

} // namespace

std::optional<ReportDesign> ReportDesign::parse(const QString &text, QString *error)
{
    ReportDesign d;
    QString section, sectionArg;
    Band *band = nullptr;
    DocFont bandFont;
    GroupDef *group = nullptr;
    const QStringList lines = text.split(u'\n');
    static const QRegularExpression header(QStringLiteral("^\\[\\s*([^\\]]*?)\\s*\\]$"));
    // Takes a line number counted from 1 and may be called with a null `error`.
    auto fail = [&](int lineNo, const QString &m) -> std::optional<ReportDesign> {
        if (error) *error = QStringLiteral("linha %1: %2").arg(lineNo).arg(m);
        return std::nullopt;
    };
    for (int n = 0; n < lines.size(); ++n) {
        // The untrimmed line is kept so that query text goes in with its indentation.
        const QString raw = lines[n];
        const QString line = raw.trimmed();
        // Blank lines and lines starting with # are dropped in every section, query text included.
        // A # after a value is part of the value.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        auto m = header.match(line);
        if (m.hasMatch()) {
            const QStringList w = m.captured(1).split(u' ', Qt::SkipEmptyParts);
            const QString name = w.join(u' ').toLower();
            // Each header resets all targets, so no line can land in the section before it. Band
            // fonts restart from the report's font as read so far, so [report] must stand above
            // the bands that rely on it.
            section.clear();
            band = nullptr;
            group = nullptr;
            bandFont = d.font;
            auto last = w.size() >= 3 ? w.last() : QString();
            if (name == u"report" || name == u"formulas" || name == u"parameters" || name == u"columns"
                || name == u"query" || name == u"order" || name == u"totals") {
                section = name;
            } else if (name == u"query postgresql") {
                section = name;
            } else if (name.startsWith(u"group header ") && w.size() == 3) {
                // operator[] creates the band on first use, and a repeated header adds to the same
                // band. The pointer holds because the hash is next touched at another header,
                // where `band` is reset.
                band = &d.groupHeaders[last.toLower()];
            } else if (name.startsWith(u"group footer ") && w.size() == 3) {
                band = &d.groupFooters[last.toLower()];
            } else if (name.startsWith(u"group ") && w.size() == 2) {
                // Taken from `w` and not from the lowered `name`, so the group keeps its spelling.
                // As headers are split at spaces, a group name is a single word.
                d.groups.append(GroupDef{w[1], QString(), false});
                group = &d.groups.last();
                section = QStringLiteral("group");
            } else if (name == u"page header") band = &d.pageHeader;
            else if (name == u"report header") band = &d.reportHeader;
            else if (name == u"detail") band = &d.detail;
            else if (name == u"report footer") band = &d.reportFooter;
            else if (name == u"page footer") band = &d.pageFooter;
            else return fail(n + 1, QStringLiteral("seção desconhecida [%1]").arg(m.captured(1)));
            continue;
        }
        // Bands come before the sections below, since their lines have no "name = value" form.
        if (band) {
            BandLine bl;
            QString err;
            if (!parseBandLine(line, bl, bandFont, err))
                return fail(n + 1, err);
            band->lines.append(bl);
            continue;
        }
        if (section == u"query" || section == u"query postgresql") {
            (section == u"query" ? d.query : d.queryPostgres) += raw + u'\n';
            continue;
        }
        if (section == u"order") {
            // "Nome, Codigo desc" gives two entries. They stay text here; compileQuery matches
            // them to columns.
            for (const QString &part : line.split(u',', Qt::SkipEmptyParts))
                d.order << part.trimmed();
            continue;
        }
        const int eq = int(line.indexOf(u'='));
        // Splits at the first '=', so the value may hold more of them. Position 0 would mean an
        // empty name and is refused too.
        if (eq <= 0)
            return fail(n + 1, QStringLiteral("'nome = valor' esperado"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        const QStringList words = value.split(u' ', Qt::SkipEmptyParts);
        if (section == u"report") {
            if (key.compare(QLatin1String("orientation"), Qt::CaseInsensitive) == 0) {
                if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0) d.landscape = true;
                else if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0) d.landscape = false;
                else return fail(n + 1, QStringLiteral("orientação inválida"));
            } else if (key.compare(QLatin1String("margins"), Qt::CaseInsensitive) == 0) {
                if (words.size() != 4) return fail(n + 1, QStringLiteral("quatro margens esperadas"));
                for (int i = 0; i < 4; ++i)
                    if (!toNumber(words[i], d.margins[i])) return fail(n + 1, QStringLiteral("margem inválida"));
            } else if (key.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0) {
                if (!parseFont(words, d.font)) return fail(n + 1, QStringLiteral("fonte inválida"));
            } else {
                return fail(n + 1, QStringLiteral("chave desconhecida '%1'").arg(key));
            }
        } else if (section == u"formulas") {
            FormulaDef f;
            f.name = key;
            auto t = parseColType(words.value(0));
            if (!t) return fail(n + 1, QStringLiteral("tipo inválido"));
            f.type = *t;
            // The rest after the type word is the default. For "DataInicial = date Date(2000, 01,
            // 01)" it is rebuilt as "DataInicial = Date(2000, 01, 01)", so parseFormula reads it
            // by the same rules as a request's formula.
            const QString def = value.mid(words.value(0).size()).trimmed();
            if (!def.isEmpty()) {
                ParseError pe;
                auto nv = parseFormula(key + QStringLiteral(" = ") + def, &pe);
                if (!nv) return fail(n + 1, pe.message);
                f.defaultValue = nv->value;
            }
            d.formulas.append(f);
        } else if (section == u"parameters") {
            bool ok = false;
            int idx = key.toInt(&ok);
            auto t = parseColType(value);
            if (!ok || !t) return fail(n + 1, QStringLiteral("parâmetro inválido"));
            // A later line with the same index replaces the earlier type.
            d.parameters.insert(idx, *t);
        } else if (section == u"columns") {
            ColumnDef c;
            c.name = key;
            auto t = parseColType(words.value(0));
            if (!t) return fail(n + 1, QStringLiteral("tipo inválido"));
            c.type = *t;
            // Lower case is what columnByAlias compares against. An alias cannot hold a space,
            // because the words were split there.
            for (int i = 1; i < words.size(); ++i)
                c.aliases << words[i].toLower();
            d.columns.append(c);
        } else if (section == u"group" && group) {
            if (key.compare(QLatin1String("key"), Qt::CaseInsensitive) == 0) group->key = value;
            else if (key.compare(QLatin1String("newpage"), Qt::CaseInsensitive) == 0)
                group->newPage = value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
            else return fail(n + 1, QStringLiteral("chave desconhecida '%1'").arg(key));
        } else if (section == u"totals") {
            TotalDef t;
            t.name = key;
            const QString fn = words.value(0).toLower();
            if (fn == u"count") t.fn = TotalDef::Fn::Count;
            else if (fn == u"sum") t.fn = TotalDef::Fn::Sum;
            else if (fn == u"min") t.fn = TotalDef::Fn::Min;
            else if (fn == u"max") t.fn = TotalDef::Fn::Max;
            else return fail(n + 1, QStringLiteral("total inválido"));
            int i = 1;
            // Count may go without a column. "count per Turma" leaves column empty and i at 1,
            // while "sum Valor per Turma" takes Valor and moves i to 2; in both cases words[i] is
            // then "per".
            if (t.fn != TotalDef::Fn::Count || (words.size() > 1 && words[1].toLower() != u"per"))
                t.column = words.value(i++);
            if (i < words.size()) {
                if (words[i].toLower() != u"per" || i + 1 >= words.size()) return fail(n + 1, QStringLiteral("'per Grupo' esperado"));
                t.group = words[i + 1];
            }
            if (t.fn != TotalDef::Fn::Count && t.column.isEmpty()) return fail(n + 1, QStringLiteral("coluna esperada"));
            d.totals.append(t);
        } else {
            return fail(n + 1, QStringLiteral("linha fora de uma seção"));
        }
    }
    // These checks wait until the end because sections may come in any order, such as totals above
    // the columns they name. They report the last line's number.
    if (d.query.trimmed().isEmpty())
        return fail(lines.size(), QStringLiteral("o desenho não tem [query]"));
    // A group without a key line fails here as well, because its empty key matches no named
    // column.
    for (const GroupDef &g : d.groups)
        if (!d.column(g.key))
            return fail(lines.size(), QStringLiteral("grupo '%1' sem coluna conhecida").arg(g.name));
    for (const TotalDef &t : d.totals) {
        if (!t.column.isEmpty() && !d.column(t.column))
            return fail(lines.size(), QStringLiteral("total '%1' sobre coluna desconhecida").arg(t.name));
        // An empty group means the whole report and needs no match.
        bool found = t.group.isEmpty();
        for (const GroupDef &g : d.groups)
            found = found || g.name.compare(t.group, Qt::CaseInsensitive) == 0;
        if (!found)
            return fail(lines.size(), QStringLiteral("total '%1' de grupo desconhecido").arg(t.name));
    }
    return d;
}

std::optional<ReportDesign> ReportDesign::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    auto d = parse(QString::fromUtf8(f.readAll()), error);
    if (d)
        d->path = path;
    return d;
}

// The entry of `dir` named `name` without regard to case.
static QString fileInDir(const QString &dir, const QString &name)
{
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    QDir d(dir);
    if (!d.exists())
        return QString();
    // The exact name is tried first; the listing below is for file systems that tell case apart.
    // isFile keeps a folder of that name from being taken.
    if (d.exists(name) && QFileInfo(d.filePath(name)).isFile())
        return d.filePath(name);
    const QStringList entries = d.entryList(QDir::Files);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return QString();
}

QString findDesign(PlatformContext &ctx, const QString &fileName)
{
    const QString given = QDir::fromNativeSeparators(fileName.trimmed());
    if (given.isEmpty())
        return QString();
    const int slash = int(given.lastIndexOf(u'/'));
    const QString base = given.mid(slash + 1);
    QStringList dirs;
    // The slash is kept, so "/x.rpt" gives the folder "/" and not an empty one, which fileInDir
    // would skip. A relative folder counts from the current directory.
    if (slash >= 0)
        dirs << given.left(slash + 1);
    dirs << QDir::fromNativeSeparators(ctx.pastaBanco());
    // applicationDirPath needs an application object, so the folder is left out when there is
    // none.
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
    // The first folder that has the file wins, so the order of `dirs` sets the priority.
    for (const QString &dir : std::as_const(dirs)) {
        const QString f = fileInDir(dir, base);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

} // namespace kelmo::report
