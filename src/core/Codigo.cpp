#include "core/Codigo.h"
#include <algorithm>

namespace kelmo {

QString formataCodigo(const QString &codigo, int largura)
{
    // A code already written in that many digits is itself (the common case).
    if (codigo.size() == largura
        && std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return codigo;
    const QString t = codigo.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = false;
    qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0)
        return codigo;
    return QStringLiteral("%1").arg(n, largura, 10, QChar(u'0'));
}

} // namespace kelmo
