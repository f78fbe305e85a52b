#include "data/TextFold.h"
#include <QList>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace kelmo {

namespace {

// The combining accents dropped: the blocks of combining diacritical marks (their
// extended, supplement, for-symbols and half-mark blocks too).
struct Faixa {
    char32_t de, ate;
};
constexpr Faixa kAcentos[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

bool acento(char32_t c)
{
    if (c < 0x0300 || c > 0xFE2F)
        return false;
    for (const Faixa &f : kAcentos)
        if (c >= f.de && c <= f.ate)
            return true;
    return false;
}

// The letters no decomposition reaches, as lower case gives them, and what they
// fold to: the Latin letters with a stroke, bar, hook or dot drawn into them, the
// dotless i and the long s as their base letter, the ligatures as two letters, and
// the word-final sigma (which PostgreSQL's lower case writes at the end of a word)
// as the sigma. In code point order.
struct Letra {
    char16_t de;
    const char16_t *para;
};
constexpr Letra kLetras[] = {
    {u'\u00DF', u"ss"}, // ß (ẞ lower-cases to it)
    {u'\u00E6', u"ae"}, // æ
    {u'\u00F8', u"o"},  // ø
    {u'\u0111', u"d"},  // đ
    {u'\u0127', u"h"},  // ħ
    {u'\u0131', u"i"},  // ı
    {u'\u0140', u"l"},  // ŀ
    {u'\u0142', u"l"},  // ł
    {u'\u0153', u"oe"}, // œ
    {u'\u0167', u"t"},  // ŧ
    {u'\u017F', u"s"},  // ſ
    {u'\u0180', u"b"},  // ƀ
    {u'\u0183', u"b"},  // ƃ
    {u'\u0188', u"c"},  // ƈ
    {u'\u018C', u"d"},  // ƌ
    {u'\u0192', u"f"},  // ƒ
    {u'\u0199', u"k"},  // ƙ
    {u'\u019A', u"l"},  // ƚ
    {u'\u019E', u"n"},  // ƞ
    {u'\u01A5', u"p"},  // ƥ
    {u'\u01AB', u"t"},  // ƫ
    {u'\u01AD', u"t"},  // ƭ
    {u'\u01B4', u"y"},  // ƴ
    {u'\u01B6', u"z"},  // ƶ
    {u'\u01E5', u"g"},  // ǥ
    {u'\u0221', u"d"},  // ȡ
    {u'\u0225', u"z"},  // ȥ
    {u'\u0234', u"l"},  // ȴ
    {u'\u0235', u"n"},  // ȵ
    {u'\u0236', u"t"},  // ȶ
    {u'\u023C', u"c"},  // ȼ
    {u'\u023F', u"s"},  // ȿ
    {u'\u0240', u"z"},  // ɀ
    {u'\u0247', u"e"},  // ɇ
    {u'\u0249', u"j"},  // ɉ
    {u'\u024B', u"q"},  // ɋ
    {u'\u024D', u"r"},  // ɍ
    {u'\u024F', u"y"},  // ɏ
    {u'\u0253', u"b"},  // ɓ
    {u'\u0257', u"d"},  // ɗ
    {u'\u0260', u"g"},  // ɠ
    {u'\u0268', u"i"},  // ɨ
    {u'\u0272', u"n"},  // ɲ
    {u'\u0275', u"o"},  // ɵ
    {u'\u0288', u"t"},  // ʈ
    {u'\u028B', u"v"},  // ʋ
    {u'\u03C2', u"\u03C3"}, // ς
    {u'\u2C65', u"a"},  // ⱥ
    {u'\u2C66', u"t"},  // ⱦ
};

const Letra *letra(char32_t c)
{
    if (c < kLetras[0].de || c > std::prev(std::end(kLetras))->de)
        return nullptr;
    const auto *it = std::lower_bound(std::begin(kLetras), std::end(kLetras), c,
                                      [](const Letra &l, char32_t x) { return l.de < x; });
    return it != std::end(kLetras) && it->de == c ? it : nullptr;
}

void acrescenta(QString &out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

} // namespace

QString foldText(QStringView s)
{
    // Plain ASCII, most names and codes: lower case is all there is to do.
    const bool ascii = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        QString out(s.size(), Qt::Uninitialized);
        QChar *p = out.data();
        for (QChar c : s) {
            const char16_t u = c.unicode();
            *p++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
        }
        return out;
    }
    const QString d = s.toString().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (qsizetype i = 0; i < d.size(); ++i) {
        char32_t c = d[i].unicode();
        if (d[i].isHighSurrogate() && i + 1 < d.size() && d[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(d[i], d[i + 1]);
            ++i;
        }
        // Lower case first, as PostgreSQL does: a capital's lower case is what the
        // table lists.
        c = QChar::toLower(c);
        if (acento(c))
            continue;
        if (const Letra *l = letra(c))
            out += QStringView(l->para);
        else
            acrescenta(out, c);
    }
    return out;
}

namespace {

// A character as the server's text holds it. The characters written into the
// statements' strings and classes are all outside ASCII (no quote, backslash or
// class character among them), but for the bases some decompositions give.
QString letraSql(char32_t c) { return QString::fromUcs4(&c, 1); }

// A string literal of the statement.
QString textoSql(const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

// The code points (all outside ASCII) as a regular expression's class: runs written
// as ranges.
QString classe(QList<char32_t> pontos)
{
    std::sort(pontos.begin(), pontos.end());
    QString out;
    for (qsizetype i = 0; i < pontos.size();) {
        qsizetype j = i;
        while (j + 1 < pontos.size() && pontos[j + 1] == pontos[j] + 1)
            ++j;
        out += letraSql(pontos[i]);
        if (j > i)
            out += (j > i + 1 ? QStringLiteral("-") : QString()) + letraSql(pontos[j]);
        i = j + 1;
    }
    return u'[' + out + u']';
}

// A JSON object's string (the keys and values here hold no quote, backslash or control).
QString jsonTexto(const QString &s) { return u'"' + s + u'"'; }

bool hangul(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

// The decomposition data the server lacks before version 13 (no normalize()), taken
// from the same tables foldText's decomposition uses:
// - the characters whose decomposition, its accents dropped (they would be anyway),
//   is one character: those of the first 256 code points apart, then the others by
//   groups of neighbouring code points, each group with the class of its characters
//   (a text holding none of them skips the group's translate, which costs for every
//   character of the text);
// - those that decompose into more (besides the Hangul syllables, decomposed by
//   their formula), with their whole decomposition;
// - the combining class of every combining mark, and the marks foldText keeps
//   (those outside the accents' blocks): where they are, the order of marks matters.
struct Decomposicao {
    struct Grupo {
        QString classe, de, para;
    };
    QList<std::pair<QString, QString>> latinas; // of the first 256 code points
    QString outras;                              // class: every one of the groups
    QList<Grupo> grupos;
    QString varias;  // JSON: character -> its decomposition
    QString classes; // JSON: mark -> combining class
    QString lentas;  // class: what needs the character-by-character way
};

const Decomposicao &decomposicao()
{
    static const Decomposicao d = [] {
        Decomposicao out;
        QList<std::pair<char32_t, char32_t>> simples;
        QStringList varias, classes;
        QList<char32_t> lentas;
        const auto cada = [&](char32_t c) {
            if (const int cc = QChar::combiningClass(c); cc != 0) {
                classes << jsonTexto(letraSql(c)) + u':' + QString::number(cc);
                if (!acento(c))
                    lentas << c;
            }
            if (hangul(c) || QChar::decompositionTag(c) != QChar::Canonical)
                return;
            const QList<uint> nfd = letraSql(c).normalized(QString::NormalizationForm_D).toUcs4();
            QList<char32_t> resto;
            bool marcaMantida = false;
            for (uint p : nfd)
                if (!acento(p)) {
                    resto << p;
                    marcaMantida = marcaMantida || QChar::combiningClass(p) != 0;
                }
            if (resto.isEmpty() || (resto.size() == 1 && resto.first() == c))
                return; // the accents alone, dropped as they are
            if (resto.size() == 1 && !marcaMantida) {
                if (c < 0x100)
                    out.latinas << std::pair{letraSql(c), letraSql(resto.first())};
                else
                    simples << std::pair{c, resto.first()};
                return;
            }
            QString todo;
            for (uint p : nfd)
                todo += letraSql(p);
            varias << jsonTexto(letraSql(c)) + u':' + jsonTexto(todo);
            lentas << c;
        };
        // Every plane that holds decompositions or marks.
        for (char32_t c = 0x80; c < 0x40000; ++c)
            if (c < 0xD800 || c > 0xDFFF)
                cada(c);
        for (char32_t c = 0xE0000; c < 0xE1000; ++c)
            cada(c);
        constexpr qsizetype PorGrupo = 48;
        QList<char32_t> todas;
        for (qsizetype i = 0; i < simples.size(); i += PorGrupo) {
            Decomposicao::Grupo g;
            QList<char32_t> doGrupo;
            for (qsizetype j = i; j < std::min(simples.size(), i + PorGrupo); ++j) {
                g.de += letraSql(simples[j].first);
                g.para += letraSql(simples[j].second);
                doGrupo << simples[j].first;
            }
            g.classe = classe(doGrupo);
            todas << doGrupo;
            out.grupos << g;
        }
        out.outras = classe(todas);
        out.varias = u'{' + varias.join(u',') + u'}';
        out.classes = u'{' + classes.join(u',') + u'}';
        for (char32_t c = 0xAC00; c <= 0xD7A3; ++c)
            lentas << c;
        out.lentas = classe(lentas);
        return out;
    }();
    return d;
}

} // namespace

const QStringList &pgFoldFunctions()
{
    static const QStringList sql = [] {
        const Decomposicao &d = decomposicao();
        // The text is worked on under the collation "C": the house collation of the
        // columns it comes from is not deterministic, and takes neither a regular
        // expression nor a replace.
        // The text decomposed as foldText decomposes it (its canonical decomposition):
        // first each character that decomposes into one, then, only where needed,
        // character by character: the Hangul syllables by their formula, the others
        // from the table, and the marks of each character put in the order of their
        // combining classes.
        QString latinas = QStringLiteral("d");
        for (const auto &[de, para] : d.latinas)
            latinas = QStringLiteral("replace(%1, %2, %3)").arg(latinas, textoSql(de), textoSql(para));
        QString grupos = QStringLiteral("d");
        for (const Decomposicao::Grupo &g : d.grupos)
            grupos = QStringLiteral("translate(%1, CASE WHEN ($1 COLLATE \"C\") ~ '%2' THEN '%3' ELSE '' END, %4)")
                         .arg(grupos, g.classe, g.de, textoSql(g.para));
        const QString porLetra = QStringLiteral(
            "CASE WHEN ascii(c) BETWEEN 44032 AND 55203 THEN chr(4352 + (ascii(c) - 44032) / 588) "
            "|| chr(4449 + (ascii(c) - 44032) % 588 / 28) "
            "|| CASE WHEN (ascii(c) - 44032) % 28 > 0 THEN chr(4519 + (ascii(c) - 44032) % 28) ELSE '' END "
            "ELSE coalesce('%1'::jsonb ->> c, c) END")
                                     .arg(d.varias);
        const QString emOrdem = QStringLiteral(
            "coalesce((SELECT string_agg(c, '' ORDER BY grupo, classe, n) FROM (SELECT c, n, classe, "
            "sum(CASE WHEN classe = 0 THEN 1 ELSE 0 END) OVER (ORDER BY n) AS grupo FROM (SELECT c, n, "
            "coalesce(('%1'::jsonb ->> c)::int, 0) AS classe FROM regexp_split_to_table((SELECT string_agg(%2, '' "
            "ORDER BY n) FROM regexp_split_to_table(d, '') WITH ORDINALITY AS l(c, n)), '') WITH ORDINALITY "
            "AS m(c, n)) marcas) grupos), '')")
                                    .arg(d.classes, porLetra);
        // Then lower-cased by ICU (whatever the database's own locale), the accents'
        // blocks taken out, the one-letter folds by translate and the two-letter ones
        // by replace.
        QString acentos;
        for (const Faixa &f : kAcentos)
            acentos += letraSql(f.de) + u'-' + letraSql(f.ate);
        QString de, para, duplas = QStringLiteral("d");
        QList<char32_t> letras;
        for (const Letra &l : kLetras) {
            letras << l.de;
            if (QStringView(l.para).size() == 1) {
                de += QChar(l.de);
                para += QStringView(l.para);
            } else {
                duplas = QStringLiteral("replace(%1, '%2', '%3')").arg(duplas, QChar(l.de), QStringView(l.para));
            }
        }
        const QString completo = QStringLiteral(
            "CREATE OR REPLACE FUNCTION ptbr_fold_completo(text) RETURNS text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE "
            "AS $$ DECLARE d text COLLATE \"C\" := $1; BEGIN "
            "d := %1; "
            "IF ($1 COLLATE \"C\") ~ '%2' THEN d := %3; END IF; "
            "IF ($1 COLLATE \"C\") ~ '%4' THEN d := %5; END IF; "
            "d := regexp_replace(lower(d COLLATE \"und-x-icu\"), '[%6]', '', 'g'); "
            "IF d ~ '%7' THEN d := translate(d, '%8', '%9'); END IF; "
            "RETURN %10; END $$")
                                     .arg(latinas, d.outras, grupos, d.lentas, emOrdem, acentos, classe(letras), de,
                                          para)
                                     .arg(duplas);
        // The usual texts take a short way, written out where the function is used:
        // plain ASCII only needs the lower case; a text of the first 256 code points
        // (Portuguese's letters among them) decomposes nothing but the accented
        // letters, each to its base letter, and among them folds ß, æ and ø.
        QString latim = QStringLiteral("lower($1 COLLATE \"und-x-icu\")");
        for (const auto &[de1, para1] : d.latinas)
            if (QChar::isLower(de1.front().unicode()))
                latim = QStringLiteral("replace(%1, %2, %3)").arg(latim, textoSql(de1), textoSql(para1));
        for (const Letra &l : kLetras)
            if (l.de < 0x100)
                latim = QStringLiteral("replace(%1, '%2', '%3')").arg(latim, QChar(l.de), QStringView(l.para));
        return QStringList{completo,
                           QStringLiteral("CREATE OR REPLACE FUNCTION ptbr_fold(text) RETURNS text AS $$ SELECT CASE "
                                          "WHEN octet_length($1) = length($1) THEN lower($1 COLLATE \"und-x-icu\") WHEN "
                                          "($1 COLLATE \"C\") !~ E'[^\\u0001-\\u00ff]' THEN %1 ELSE "
                                          "ptbr_fold_completo($1) END $$ "
                                          "LANGUAGE sql IMMUTABLE PARALLEL SAFE")
                               .arg(latim)};
    }();
    return sql;
}

} // namespace kelmo
