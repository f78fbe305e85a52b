/*
 * Finds the program folder and reads Servidor.ini and Config.ini from it. Each read through a
 * Config object builds a fresh IniFile, so no setting is cached here and dir_ is the only state.
 * The leConfig forms chain down to valorConfig, which trims the value; the limited one also goes
 * through valorLimitado, which swaps an overlong value for the default and fills in a message.
 */
#include "platform/Config.h"
#include "platform/IniFile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kelmo {

QString Config::defaultProgramDir()
{
    // applicationDirPath needs a living application object; without one the portable check is
    // skipped.
    QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exeDir.isEmpty()) {
        if (QFile::exists(IniFile::findFile(exeDir, QStringLiteral("Servidor.ini")))
            || QFile::exists(IniFile::findFile(exeDir, QStringLiteral("Config.ini"))))
            return exeDir;
    }
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    QString dir = base + QStringLiteral("/kelmo");
    QDir().mkpath(dir);
    return dir;
}

QString Config::fileInProgramDir(const QString &name) const
{
    if (dir_.endsWith(u'/') || dir_.endsWith(u'\\'))
        return dir_ + name;
    return dir_ + u'/' + name;
}

QString Config::arquivoServidor() const { return IniFile::findFile(dir_, QStringLiteral("Servidor.ini")); }
QString Config::arquivoConfig() const { return IniFile::findFile(dir_, QStringLiteral("Config.ini")); }

QString Config::lePathDataBase() const
{
    IniFile ini(arquivoServidor());
    return ini.value(QStringLiteral("DataBase"), QStringLiteral("PathName"), QStringLiteral("ArqXXX.mdb"));
}

QString Config::leConfig(const QString &section, const QString &key, const QString &def) const
{
    return valorConfig(leArquivoConfig(), section, key, def);
}

// One IniFile passed to several valorConfig calls gives them all the same reading of the file,
// where repeated leConfig calls would each open it again.
IniFile Config::leArquivoConfig() const
{
    return IniFile(arquivoConfig());
}

QString Config::valorConfig(const IniFile &ini, const QString &section, const QString &key, const QString &def)
{
    return ini.value(section, key, def).trimmed();
}

QString Config::valorLimitado(const IniFile &ini, const QString &section, const QString &key, const QString &def,
                              int limite, QString &recusa)
{
    recusa.clear();
    const QString v = valorConfig(ini, section, key, def);
    // The limit is inclusive and counts the trimmed text: with limite 4, "1234" passes and "12345"
    // gives def. A default longer than the limit is also reported when the key is absent.
    if (v.size() <= limite)
        return v;
    recusa = textoRecusa(ini.path(), section, key, limite);
    return def;
}

QString Config::leConfig(const QString &section, const QString &key, const QString &def, int limite,
                         QString &recusa) const
{
    return valorLimitado(leArquivoConfig(), section, key, def, limite, recusa);
}

QString Config::textoRecusa(const QString &arquivo, const QString &section, const QString &key, int limite)
{
    return QStringLiteral("Atenção!!! O valor de %1 na seção [%2] do arquivo %3 passa do limite de %4 caracteres e não "
                          "foi usado. Corrija o arquivo.")
        .arg(key, section, QDir::toNativeSeparators(arquivo), QString::number(limite));
}

} // namespace kelmo
