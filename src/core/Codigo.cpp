#include "core/Codigo.h"

namespace kelmo {

QString formataCodigo(const QString &codigo, int largura)
{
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
