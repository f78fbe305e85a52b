/*
 * Parses profile text into a flat list of section, key and value entries and answers lookups by
 * scanning it in file order, so the first of two equal keys counts. Cleaning of values waits until
 * the lookup. Loading a file empties the list first; loading text adds to it.
 */
#include "platform/IniFile.h"
#include "platform/Cp1252.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kelmo {

bool IniFile::load(const QString &path)
{
    entries_.clear();
    path_ = path;
    QFile f(path);
    exists_ = f.open(QIODevice::ReadOnly);
    if (!exists_)
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    loadText(cp1252::isUtf8(bytes) ? QString::fromUtf8(bytes) : cp1252::decode(bytes));
    return true;
}

void IniFile::loadText(const QString &text)
{
    exists_ = true;
    QString section;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            int end = line.indexOf(u']');
            // A head without its closing bracket takes the rest of the line as the name.
            section = (end < 0 ? line.mid(1) : line.mid(1, end - 1)).trimmed();
            continue;
        }
        int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // The first equals sign divides the line: "a = b=c" gives key "a" and value " b=c".
        entries_.append({section, line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

QString IniFile::value(const QString &section, const QString &key, const QString &def) const
{
    for (const Entry &e : entries_) {
        if (e.section.compare(section, Qt::CaseInsensitive) == 0 && e.key.compare(key, Qt::CaseInsensitive) == 0) {
            QString v = e.value;
            int nul = v.indexOf(QChar(0));
            if (nul >= 0)
                v.truncate(nul);
            v = v.trimmed();
            // A value wrapped in matching quotes is given without them, as the platform reader does.
            if (v.size() >= 2 && (v.startsWith(u'"') || v.startsWith(u'\'')) && v.endsWith(v[0]))
                v = v.mid(1, v.size() - 2);
            return v.trimmed();
        }
    }
    // Reached only when no entry matches; a key with nothing after its sign has already returned
    // an empty text.
    return def;
}

QString IniFile::findFile(const QString &dir, const QString &name)
{
    QDir d(dir);
    QString exact = d.filePath(name);
    if (QFile::exists(exact))
        return exact;
    const QStringList all = d.entryList(QDir::Files | QDir::Hidden);
    for (const QString &f : all)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    // Without a match the caller still gets a path, one that load will fail to open.
    return exact;
}

} // namespace kelmo
