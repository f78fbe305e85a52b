/*
 * Builds selection expressions as trees, writes them as formula text and parses such text back
 * into trees. The builders in sel make shared constant nodes, and both callers and the parser use
 * them; toText walks a tree recursively to give the text. Parsing has two steps that must run in
 * order: the source is cut into tokens, then a recursive descent over those tokens builds the tree
 * or reads a single "name = value" formula. The first error stops the work and is handed out with
 * its position in the source.
 */
#include "platform/report/Formula.h"

namespace kelmo::report {

// ---------------------------------------------------------------- builders

static ExprPtr make(Expr e) { return std::make_shared<const Expr>(std::move(e)); }

namespace sel {
// Names are stored bare: the braces, and the @ of a formula reference, are added by toText and
// taken off by the parser.
ExprPtr campo(const QString &tabelaCampo) { Expr e; e.kind = Expr::Kind::Field; e.name = tabelaCampo; return make(e); }
ExprPtr formula(const QString &nome) { Expr e; e.kind = Expr::Kind::FormulaRef; e.name = nome; return make(e); }
ExprPtr nome(const QString &n) { Expr e; e.kind = Expr::Kind::Name; e.name = n; return make(e); }
ExprPtr valor(const Value &v) { Expr e; e.kind = Expr::Kind::Literal; e.value = v; return make(e); }
// Positions count from 1 and both ends are included. They are stored as given; the check that 1 <=
// de <= ate is made in the parser's operand, so other callers must pass a proper range.
ExprPtr parte(ExprPtr texto, int de, int ate)
{
    Expr e; e.kind = Expr::Kind::Substr; e.from = de; e.to = ate; e.args = {std::move(texto)};
    return make(e);
}
ExprPtr compara(ExprPtr a, const QString &op, ExprPtr b)
{
    Expr e; e.kind = Expr::Kind::Compare; e.name = op; e.args = {std::move(a), std::move(b)};
    return make(e);
}
// The tested expression is args[0] and the list follows from args[1]. toText and the parser's
// comparison rely on the same layout.
ExprPtr em(ExprPtr a, const QList<Value> &lista)
{
    Expr e; e.kind = Expr::Kind::In; e.args = {std::move(a)};
    for (const Value &v : lista)
        e.args.append(valor(v));
    return make(e);
}
// No parentheses are added for precedence. An ou placed inside an e must be wrapped in parenteses,
// or its text "a Or b And c" would read back as a Or (b And c).
ExprPtr e(ExprPtr a, ExprPtr b) { Expr x; x.kind = Expr::Kind::And; x.args = {std::move(a), std::move(b)}; return make(x); }
ExprPtr ou(ExprPtr a, ExprPtr b) { Expr x; x.kind = Expr::Kind::Or; x.args = {std::move(a), std::move(b)}; return make(x); }
ExprPtr nao(ExprPtr a) { Expr x; x.kind = Expr::Kind::Not; x.args = {std::move(a)}; return make(x); }
ExprPtr parenteses(ExprPtr a) { Expr x; x.kind = Expr::Kind::Paren; x.args = {std::move(a)}; return make(x); }
} // namespace sel

// ---------------------------------------------------------------- text

QString literalText(const Value &v)
{
    switch (v.kind()) {
    case Value::Kind::Int:
        return QString::number(v.toInt());
    case Value::Kind::Money: {
        // Trailing zeros go only after a decimal point, so 12.5000 becomes 12.5 and 3.0000 becomes
        // 3, while 100 keeps its zeros. An amount written as 3 is read back by the parser as an
        // integer.
        QString s = v.toMoney().toCString();
        if (s.contains(u'.')) {
            while (s.endsWith(u'0')) s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
        return s;
    }
    case Value::Kind::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    case Value::Kind::Date:
    case Value::Kind::DateTime: {
        // A date with a time loses the time here. Month and day are padded, as in Date(2024, 03,
        // 05).
        const QDate d = v.toDate();
        return QStringLiteral("Date(%1, %2, %3)").arg(d.year()).arg(d.month(), 2, 10, QChar(u'0')).arg(d.day(), 2, 10, QChar(u'0'));
    }
    case Value::Kind::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: {
        QString s = v.plainText();
        // A quote inside the text is doubled, so O'Brien becomes 'O''Brien'; tokenize turns the
        // pair back into one.
        s.replace(u'\'', QStringLiteral("''"));
        return u'\'' + s + u'\'';
    }
    }
}

QString toText(const ExprPtr &e)
{
    // No expression gives an empty text, the counterpart of parseSelection returning null for a
    // blank one.
    if (!e)
        return QString();
    using K = Expr::Kind;
    switch (e->kind) {
    case K::Field: return u'{' + e->name + u'}';
    case K::FormulaRef: return QStringLiteral("{@") + e->name + u'}';
    case K::Name: return e->name;
    // A parsed literal is written as it was typed; one built by valor has no such text and is
    // formatted from its value.
    case K::Literal: return e->literalText.isEmpty() ? literalText(e->value) : e->literalText;
    // Both ends are written out, so a parsed [3] comes back as [3 to 3].
    case K::Substr: return toText(e->args[0]) + QStringLiteral("[%1 to %2]").arg(e->from).arg(e->to);
    case K::Compare: return toText(e->args[0]) + u' ' + e->name + u' ' + toText(e->args[1]);
    case K::In: {
        QStringList items;
        // Starts at 1 because args[0] is the tested expression. An empty list gives "in []", which
        // the parser accepts.
        for (int i = 1; i < e->args.size(); ++i)
            items << toText(e->args[i]);
        return toText(e->args[0]) + QStringLiteral(" in [") + items.join(QStringLiteral(", ")) + u']';
    }
    case K::And: return toText(e->args[0]) + QStringLiteral(" And ") + toText(e->args[1]);
    case K::Or: return toText(e->args[0]) + QStringLiteral(" Or ") + toText(e->args[1]);
    case K::Not: return QStringLiteral("not ") + toText(e->args[0]);
    case K::Paren: return u'(' + toText(e->args[0]) + u')';
    }
    return QString();
}

QString formulaText(const NamedValue &f)
{
    // The value is formatted afresh, since the parser's formula passes on the value of the literal
    // and not its spelling.
    return f.name + QStringLiteral(" = ") + literalText(f.value);
}

// ---------------------------------------------------------------- parser

namespace {

// A piece of the source. The position serves error messages and also lets literal cut its text out
// of the source.
struct Token {
    enum Type { End, Field, String, Number, Ident, Op } type = End;
    QString text; // field name, string contents, number, identifier, operator
    QString raw;  // as written
    int pos = 0;
};

// Recursive descent, one method per level, from loosest to tightest: or, and, not, comparison,
// substring, primary. Call tokenize first and go on only if it returns true, because the other
// methods count on the End token closing the list; then call expression or formula once. A null
// result goes with a recorded error.
class Parser {
public:
    explicit Parser(const QString &src) : s_(src) {}

    bool tokenize()
    {
        int i = 0;
        const int n = int(s_.size());
        while (i < n) {
            const QChar c = s_[i];
            if (c.isSpace()) { ++i; continue; }
            Token t;
            t.pos = i;
            if (c == u'{') {
                // A field runs to the next closing brace, and blanks just inside the braces are
                // dropped. Blanks within the name are refused by validName.
                int j = int(s_.indexOf(u'}', i + 1));
                if (j < 0) return fail(QStringLiteral("'}' esperado"), i);
                t.type = Token::Field;
                t.text = s_.mid(i + 1, j - i - 1).trimmed();
                if (!validName(t.text)) return fail(QStringLiteral("nome de campo inválido"), i);
                i = j + 1;
            } else if (c == u'\'' || c == u'"') {
                QString out;
                int j = i + 1;
                for (;;) {
                    if (j >= n) return fail(QStringLiteral("texto sem o fim"), i);
                    if (s_[j] == c) {
                        // The delimiter written twice stands for itself: 'it''s' gives it's. The
                        // other kind of quote needs no doubling.
                        if (j + 1 < n && s_[j + 1] == c) { out += c; j += 2; continue; }
                        break;
                    }
                    out += s_[j++];
                }
                t.type = Token::String;
                t.text = out;
                i = j + 1;
            } else if (c.isDigit()) {
                int j = i;
                while (j < n && s_[j].isDigit()) ++j;
                // The point belongs to the number only when a digit follows. "12." therefore gives
                // the number 12 and then fails on the point as an unexpected character.
                if (j + 1 < n && s_[j] == u'.' && s_[j + 1].isDigit()) {
                    ++j;
                    while (j < n && s_[j].isDigit()) ++j;
                }
                t.type = Token::Number;
                t.text = s_.mid(i, j - i);
                i = j;
            } else if (c.isLetter() || c == u'_') {
                int j = i;
                while (j < n && (s_[j].isLetterOrNumber() || s_[j] == u'_')) ++j;
                // Keywords are plain identifiers here; isKw tells them apart while parsing.
                t.type = Token::Ident;
                t.text = s_.mid(i, j - i);
                i = j;
            } else {
                static const QStringList two = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
                // Pairs are tried before single characters, or "<=" would be split into "<" and
                // "=".
                const QString pair = s_.mid(i, 2);
                t.type = Token::Op;
                if (two.contains(pair)) {
                    t.text = pair;
                    i += 2;
                } else if (QStringLiteral("=<>()[],-").contains(c)) {
                    t.text = c;
                    ++i;
                } else {
                    return fail(QStringLiteral("caractere inesperado '%1'").arg(c), i);
                }
            }
            t.raw = s_.mid(t.pos, i - t.pos);
            toks_.append(t);
        }
        // The closing token sits just past the last character, so an error at the end of the text
        // has a position and a last literal has an end.
        Token end;
        end.pos = n;
        toks_.append(end);
        return true;
    }

    ExprPtr expression()
    {
        ExprPtr e = orExpr();
        // Tokens left after a complete expression are an error, as in "{a} = 1 2". When the
        // expression is null its error is already recorded.
        if (e && peek().type != Token::End) { fail(QStringLiteral("fim da fórmula esperado"), peek().pos); return nullptr; }
        return e;
    }

    // Reads a name, "=" and one literal; fields and operators are not accepted on the right side.
    std::optional<NamedValue> formula()
    {
        if (peek().type != Token::Ident) { fail(QStringLiteral("nome da fórmula esperado"), peek().pos); return std::nullopt; }
        NamedValue f;
        f.name = take().text;
        if (!isOp(u"=")) { fail(QStringLiteral("'=' esperado"), peek().pos); return std::nullopt; }
        take();
        ExprPtr v = literal();
        if (!v) return std::nullopt;
        if (peek().type != Token::End) { fail(QStringLiteral("fim da fórmula esperado"), peek().pos); return std::nullopt; }
        f.value = v->value;
        return f;
    }

    // Read by parseSelection and parseFormula after the run; failed tells whether error holds
    // anything.
    ParseError error;
    bool failed = false;

private:
    static bool validName(const QString &n)
    {
        // One leading @ marks a formula and is not part of the checked name, so {@} alone is
        // refused as empty. The point is allowed for names such as table.field.
        QString body = n.startsWith(u'@') ? n.mid(1) : n;
        if (body.isEmpty()) return false;
        for (QChar c : body)
            if (!(c.isLetterOrNumber() || c == u'_' || c == u'.')) return false;
        return true;
    }
    bool fail(const QString &m, int pos)
    {
        // Keeps the first error, the one nearest the cause. The result is false so that tokenize
        // can return it directly.
        if (!failed) { failed = true; error = {m, pos}; }
        return false;
    }
    // Looking past the end gives the End token, so callers can look ahead without checking bounds.
    const Token &peek(int k = 0) const { return toks_[std::min<qsizetype>(p_ + k, toks_.size() - 1)]; }
    // Does not step beyond the End token, however often it is called.
    Token take() { Token t = peek(); if (p_ < toks_.size() - 1) ++p_; return t; }
    bool isOp(QStringView op, int k = 0) const { return peek(k).type == Token::Op && peek(k).text == op; }
    // Ignores case, so And and AND match. A quoted 'and' is a String token and does not.
    bool isKw(const char *kw, int k = 0) const
    {
        return peek(k).type == Token::Ident && peek(k).text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    ExprPtr orExpr()
    {
        ExprPtr a = andExpr();
        // Groups from the left: a or b or c becomes ou(ou(a, b), c). Operands come from andExpr,
        // so in a or b and c the and binds first.
        while (a && isKw("or")) { take(); ExprPtr b = andExpr(); if (!b) return nullptr; a = sel::ou(a, b); }
        return a;
    }
    ExprPtr andExpr()
    {
        ExprPtr a = notExpr();
        while (a && isKw("and")) { take(); ExprPtr b = notExpr(); if (!b) return nullptr; a = sel::e(a, b); }
        return a;
    }
    ExprPtr notExpr()
    {
        // The operand is a whole comparison, so "not {a} = 1" negates the comparison and not the
        // field. Calling itself allows "not not".
        if (isKw("not")) { take(); ExprPtr a = notExpr(); return a ? sel::nao(a) : nullptr; }
        return comparison();
    }
    ExprPtr comparison()
    {
        ExprPtr a = operand();
        if (!a) return nullptr;
        static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
        // At most one comparison is read at this level; in a = b = c the second "=" is left over
        // and refused by the caller.
        if (peek().type == Token::Op && ops.contains(peek().text)) {
            QString op = take().text;
            ExprPtr b = operand();
            return b ? sel::compara(a, op, b) : nullptr;
        }
        if (isKw("in")) {
            take();
            if (!isOp(u"[")) { fail(QStringLiteral("'[' esperado"), peek().pos); return nullptr; }
            take();
            // Built by hand and not with sel::em, which takes plain values and would lose the
            // spelling the parsed literals keep.
            Expr e;
            e.kind = Expr::Kind::In;
            e.args.append(a);
            // An empty list is accepted, but a comma must be followed by a value: [1,] fails on
            // the bracket.
            if (!isOp(u"]")) {
                for (;;) {
                    ExprPtr v = literal();
                    if (!v) return nullptr;
                    e.args.append(v);
                    if (isOp(u",")) { take(); continue; }
                    break;
                }
            }
            if (!isOp(u"]")) { fail(QStringLiteral("']' esperado"), peek().pos); return nullptr; }
            take();
            return make(e);
        }
        return a;
    }
    ExprPtr operand()
    {
        ExprPtr a = primary();
        if (a && isOp(u"[")) {
            take();
            if (peek().type != Token::Number) { fail(QStringLiteral("posição esperada"), peek().pos); return nullptr; }
            // A single position stands for a range of one: [3] is 3 to 3.
            int de = take().text.toInt(), ate = de;
            if (isKw("to")) {
                take();
                if (peek().type != Token::Number) { fail(QStringLiteral("posição esperada"), peek().pos); return nullptr; }
                ate = take().text.toInt();
            }
            if (!isOp(u"]")) { fail(QStringLiteral("']' esperado"), peek().pos); return nullptr; }
            take();
            // toInt gives 0 for a number such as 1.5 or one too large, so this test refuses those
            // as well as reversed ranges. The closing bracket is already taken, so the position
            // reported is that of the token after it.
            if (de < 1 || ate < de) { fail(QStringLiteral("intervalo inválido"), peek().pos); return nullptr; }
            a = sel::parte(a, de, ate);
        }
        return a;
    }
    ExprPtr primary()
    {
        // The reference stays valid after take, because the token list does not change once
        // tokenize is done.
        const Token &t = peek();
        if (t.type == Token::Field) {
            Token f = take();
            return f.text.startsWith(u'@') ? sel::formula(f.text.mid(1)) : sel::campo(f.text);
        }
        if (isOp(u"(")) {
            take();
            ExprPtr a = orExpr();
            if (!a) return nullptr;
            if (!isOp(u")")) { fail(QStringLiteral("')' esperado"), peek().pos); return nullptr; }
            take();
            // The parentheses get a node of their own, so that toText writes them back.
            return sel::parenteses(a);
        }
        // date, true and false are identifiers to the tokenizer but begin a literal, so they fall
        // through to the last line.
        if (t.type == Token::Ident && !isKw("date") && !isKw("true") && !isKw("false")) {
            // A keyword where a value should stand, as in "{a} = and", is an error and not a name.
            static const char *const reserved[] = {"and", "or", "not", "in", "to"};
            for (const char *r : reserved)
                if (isKw(r)) { fail(QStringLiteral("expressão esperada"), t.pos); return nullptr; }
            return sel::nome(take().text);
        }
        return literal();
    }
    ExprPtr literal()
    {
        // Marks where the literal begins, sign included, for errors and for the text kept at the
        // end.
        const int start = peek().pos;
        Expr e;
        e.kind = Expr::Kind::Literal;
        if (peek().type == Token::String) {
            // The minus is a token of its own, so "- 5" with a blank is also read as -5.
            e.value = Value(take().text);
        } else if (peek().type == Token::Number || (isOp(u"-") && peek(1).type == Token::Number)) {
            bool neg = false;
            if (isOp(u"-")) { take(); neg = true; }
            const QString num = (neg ? QStringLiteral("-") : QString()) + take().text;
            // Without a point the number is a 64-bit integer, and one out of range is an error.
            if (!num.contains(u'.')) {
                bool ok = false;
                qint64 i = num.toLongLong(&ok);
                if (!ok) { fail(QStringLiteral("número inválido"), start); return nullptr; }
                // With up to four decimals the number becomes an amount, with more a double: 1.25
                // has two and is Money, 0.12345 has five and is a double.
                e.value = Value(i);
            } else if (num.size() - num.indexOf(u'.') - 1 <= 4) {
                auto m = Money::parseC(num);
                if (!m) { fail(QStringLiteral("número inválido"), start); return nullptr; }
                e.value = Value(*m);
            } else {
                e.value = Value(num.toDouble());
            }
        } else if (isKw("true") || isKw("false")) {
            e.value = Value(take().text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        } else if (isKw("date")) {
            take();
            int parts[3] = {0, 0, 0};
            if (!isOp(u"(")) { fail(QStringLiteral("'(' esperado"), peek().pos); return nullptr; }
            take();
            for (int k = 0; k < 3; ++k) {
                if (k > 0) {
                    if (!isOp(u",")) { fail(QStringLiteral("',' esperada"), peek().pos); return nullptr; }
                    take();
                }
                if (peek().type != Token::Number) { fail(QStringLiteral("número esperado"), peek().pos); return nullptr; }
                // Read in base 10, so a padded 03 is 3. A part with decimals gives 0 and is
                // refused by the validity check below.
                parts[k] = take().text.toInt();
            }
            if (!isOp(u")")) { fail(QStringLiteral("')' esperado"), peek().pos); return nullptr; }
            take();
            QDate d(parts[0], parts[1], parts[2]);
            // Refuses days that do not exist, such as Date(2024, 2, 30); the error points at the
            // word date.
            if (!d.isValid()) { fail(QStringLiteral("data inválida"), start); return nullptr; }
            e.value = Value(d);
        } else {
            fail(QStringLiteral("valor esperado"), start);
            return nullptr;
        }
        // Keep the literal as written, so the text of a parsed formula reads back unchanged.
        const int end = peek().pos;
        // The cut runs up to the next token, so it can take in blanks before it, which trimmed
        // removes: in ['A' , 'B'] the first literal keeps 'A'.
        e.literalText = s_.mid(start, end - start).trimmed();
        return make(e);
    }

    QString s_;
    // Filled once by tokenize; p_ is the index of the next token to take.
    QList<Token> toks_;
    qsizetype p_ = 0;
};

} // namespace

// Null means either a blank text, which is no error, or a failed parse. The error is written only
// on failure, so a caller that must tell the two apart passes in a cleared one.
ExprPtr parseSelection(const QString &text, ParseError *error)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    Parser p(text);
    ExprPtr e;
    if (p.tokenize())
        e = p.expression();
    // Whatever was built before a failure is dropped; no partial tree is returned.
    if (p.failed) {
        if (error) *error = p.error;
        return nullptr;
    }
    return e;
}

// Unlike a selection, a blank text is an error here, because the name is required.
std::optional<NamedValue> parseFormula(const QString &text, ParseError *error)
{
    Parser p(text);
    std::optional<NamedValue> f;
    if (p.tokenize())
        f = p.formula();
    if (p.failed) {
        if (error) *error = p.error;
        return std::nullopt;
    }
    return f;
}

} // namespace kelmo::report
