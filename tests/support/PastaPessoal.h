#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace kelmo::test {

// The user's home folder moved into `pasta` while it lives, with the desktop's
// folder names (user-dirs.dirs) naming the documents folder `documentos` (a name
// under the home folder; none written when empty). The environment is put back
// afterwards.
class PastaPessoal {
public:
    explicit PastaPessoal(const QString &pasta, const QString &documentos = QString())
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")), tinhaConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        const QString config = QDir(pasta).filePath(QStringLiteral(".config"));
        QDir().mkpath(config);
        if (!documentos.isEmpty()) {
            QFile f(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
            if (f.open(QIODevice::WriteOnly))
                f.write("XDG_DOCUMENTS_DIR=\"$HOME/" + documentos.toUtf8() + "\"\n");
        }
        qputenv("HOME", QFile::encodeName(pasta));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    }
    ~PastaPessoal()
    {
        qputenv("HOME", home_);
        if (tinhaConfig_)
            qputenv("XDG_CONFIG_HOME", config_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    PastaPessoal(const PastaPessoal &) = delete;
    PastaPessoal &operator=(const PastaPessoal &) = delete;

private:
    QByteArray home_, config_;
    bool tinhaConfig_;
};

} // namespace kelmo::test
