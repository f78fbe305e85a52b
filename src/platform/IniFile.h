#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace kelmo {

// A read-only profile file: [Section] and Key=Value lines. Section and key names
// match without regard to case (also outside ASCII); values are trimmed and given
// whole, whatever their length (a reader that keeps a value within a limit checks
// it: Config::valorLimitado); a missing file, section or key gives the default. The
// bytes are read as UTF-8, or as Windows-1252 when they are not valid UTF-8.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString &path) { load(path); }
    bool load(const QString &path);
    void loadText(const QString &text);
    QString value(const QString &section, const QString &key, const QString &def = QString()) const;
    bool exists() const { return exists_; }
    // The file it was read from ("" for a text).
    const QString &path() const { return path_; }

    // The file in `dir` whose name matches `name` without regard to case.
    static QString findFile(const QString &dir, const QString &name);

private:
    struct Entry { QString section, key, value; };
    QList<Entry> entries_;
    bool exists_ = false;
    QString path_;
};

} // namespace kelmo
