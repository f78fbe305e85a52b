/*
 * Converts between Qt strings and Windows-1252 bytes, and tests bytes for UTF-8. Both directions
 * share kHigh: encode searches it for a character's byte, decode indexes it by the byte.
 */
#include "platform/Cp1252.h"
#include <QStringDecoder>

namespace kelmo::cp1252 {

// Code points of bytes 0x80..0x9F; 0 where the code page has no character.
static const char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

QByteArray encode(const QString &s)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t u = s[i].unicode();
        // Below 0x80 and from 0xA0 to 0xFF the byte equals the code point, so only the 32 places
        // between need the table.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        // U+20AC is found at k = 0 and becomes 0x80. The zeros mark empty places and must never
        // match.
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == u && u != 0) { b = char(0x80 + k); break; }
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i; // one "?" for the whole character
        out.append(b);
    }
    return out;
}

QString decode(const QByteArray &b)
{
    QString out;
    out.reserve(b.size());
    for (char c : b) {
        auto u = static_cast<unsigned char>(c);
        // An empty place keeps its own value: 0x81 becomes U+0081, while 0x80 becomes U+20AC.
        if (u >= 0x80 && u < 0xA0)
            out += QChar(kHigh[u - 0x80] ? kHigh[u - 0x80] : u);
        else
            out += QChar(u);
    }
    return out;
}

bool isUtf8(const QByteArray &b)
{
    QStringDecoder dec(QStringDecoder::Utf8);
    QString s = dec.decode(b);
    return !dec.hasError();
}

} // namespace kelmo::cp1252
