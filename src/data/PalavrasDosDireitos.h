#pragma once
// The pieces the rights' messages and questions are written with.
#include <QString>
#include <QStringList>

namespace kelmo::direitos {

// A name in quotes, as the messages show it: "academia".
inline QString aspas(const QString &nome) { return u'"' + nome + u'"'; }

// A list said in words: "a, b e c".
inline QString comE(const QStringList &itens)
{
    if (itens.size() < 2)
        return itens.join(QString());
    return itens.mid(0, itens.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + itens.last();
}

// A text array of the server's, as the text of a bound value ({"a","b"}).
inline QString arrayDeTexto(const QStringList &nomes)
{
    QStringList q;
    for (QString n : nomes)
        q << u'"' + n.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"';
    return u'{' + q.join(u',') + u'}';
}

} // namespace kelmo::direitos
