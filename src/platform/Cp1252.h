#pragma once
#include <QByteArray>
#include <QString>

namespace kelmo::cp1252 {

// Windows-1252 bytes; a character the code page lacks becomes "?".
QByteArray encode(const QString &s);
QString decode(const QByteArray &b);
// Whether the bytes are valid UTF-8.
bool isUtf8(const QByteArray &b);

} // namespace kelmo::cp1252
