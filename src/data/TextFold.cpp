#include "data/TextFold.h"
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

const QString &pgFoldFunction()
{
    static const QString sql = [] {
        // Decomposed, lower-cased by ICU (whatever the database's own locale), the
        // accents' blocks taken out by one character class, the one-letter folds by
        // translate and the two-letter ones by replace. Plain ASCII only needs the
        // lower case.
        QString classe;
        for (const Faixa &f : kAcentos)
            classe += QStringLiteral("\\u%1-\\u%2").arg(uint(f.de), 4, 16, QLatin1Char('0')).arg(uint(f.ate), 4, 16,
                                                                                               QLatin1Char('0'));
        QString de, para;
        for (const Letra &l : kLetras) {
            if (QStringView(l.para).size() == 1) {
                de += QChar(l.de);
                para += QStringView(l.para);
            }
        }
        QString corpo = QStringLiteral("translate(regexp_replace(lower(normalize($1, NFD) COLLATE \"und-x-icu\"), "
                                       "E'[%1]', '', 'g'), '%2', '%3')")
                            .arg(classe, de, para);
        for (const Letra &l : kLetras)
            if (QStringView(l.para).size() > 1)
                corpo = QStringLiteral("replace(%1, '%2', '%3')").arg(corpo, QChar(l.de), QStringView(l.para));
        return QStringLiteral("CREATE OR REPLACE FUNCTION ptbr_fold(text) RETURNS text AS $$ SELECT CASE WHEN "
                              "octet_length($1) = length($1) THEN lower($1 COLLATE \"und-x-icu\") ELSE %1 END $$ "
                              "LANGUAGE sql IMMUTABLE PARALLEL SAFE")
            .arg(corpo);
    }();
    return sql;
}

} // namespace kelmo
