#pragma once
#include "platform/IniFile.h"
#include <QString>

namespace kelmo {

// Where the program's INI files live, and the readers of Servidor.ini and Config.ini.
class Config {
public:
    Config() = default;
    explicit Config(QString programDir) : dir_(std::move(programDir)) {}

    // The executable's folder when it holds Servidor.ini or Config.ini (a portable
    // install), otherwise $XDG_DATA_HOME/kelmo, created when missing.
    static QString defaultProgramDir();

    const QString &programDir() const { return dir_; }
    void setProgramDir(const QString &d) { dir_ = d; }

    // Full name of a file in the program folder: one separator between the two.
    QString fileInProgramDir(const QString &name) const;

    // Servidor.ini [DataBase] PathName, or "ArqXXX.mdb".
    QString lePathDataBase() const;
    // Config.ini [section] key, trimmed, or the default.
    QString leConfig(const QString &section, const QString &key, const QString &def) const;
    // Config.ini as it is now, read once for a reader that takes several keys.
    IniFile leArquivoConfig() const;
    // [section] key of a Config.ini read before, by the same rule as leConfig.
    static QString valorConfig(const IniFile &ini, const QString &section, const QString &key, const QString &def);

    // A value the program keeps within `limite` characters (a database column, a
    // box): one past it is refused, never cut. The default is given instead and
    // `recusa` receives the message that says so, naming the file, the key and the
    // limit; it is left empty otherwise.
    static QString valorLimitado(const IniFile &ini, const QString &section, const QString &key, const QString &def,
                                 int limite, QString &recusa);
    QString leConfig(const QString &section, const QString &key, const QString &def, int limite, QString &recusa) const;
    // The message of a value of `arquivo` past the limit the program keeps for it.
    static QString textoRecusa(const QString &arquivo, const QString &section, const QString &key, int limite);
    // The full name of Servidor.ini or Config.ini as the readers look for it.
    QString arquivoServidor() const;
    QString arquivoConfig() const;

private:
    QString dir_;
};

} // namespace kelmo
