#include "data/TextCompare.h"
#include <QCollator>
#include <QLocale>

namespace kelmo {

static bool plainAscii(QStringView s)
{
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u' '))
            return false;
    }
    return true;
}

int compareText(QStringView a, QStringView b)
{
    // Letters, digits and blanks alone sort the same in the language order as in
    // folded ASCII order; this keeps code columns fast.
    if (plainAscii(a) && plainAscii(b)) {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            char16_t x = a[i].unicode(), y = b[i].unicode();
            if (x >= u'A' && x <= u'Z') x += 32;
            if (y >= u'A' && y <= u'Z') y += 32;
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // One collator a thread: a collator sets itself up on its first comparison and
    // is not safe to share (the database may be opened on a thread of its own).
    static thread_local const QCollator coll = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    int r = coll.compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QString storedSpelling(const QString &typed, const QString &stored)
{
    return typed != stored && sameText(typed, stored) ? stored : typed;
}

} // namespace kelmo
