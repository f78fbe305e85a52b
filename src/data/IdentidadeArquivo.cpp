// The identity (device and inode) of a SQLite database file, checked before writes.
#include "data/IdentidadeArquivo.h"
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>

namespace kelmo {

IdentidadeArquivo::IdentidadeArquivo(sqlite3 *banco, const QString &caminho)
    : banco_(banco), caminho_(QFile::encodeName(QFileInfo(caminho).absoluteFilePath())), nome_(caminho)
{
    struct stat st;
    if (::stat(caminho_.constData(), &st) == 0) {
        conhecido_ = true;
        dispositivo_ = st.st_dev;
        inode_ = st.st_ino;
    }
}

QString IdentidadeArquivo::textoTrocado(const QString &caminho)
{
    return QStringLiteral("O arquivo do banco de dados '%1' foi movido, apagado ou substituído enquanto o programa "
                          "estava aberto. Nada foi gravado. Feche o programa e inicie-o novamente.")
        .arg(caminho);
}

DbStatus IdentidadeArquivo::confere() const
{
    bool trocado = false;
    struct stat st;
    if (conhecido_)
        trocado = ::stat(caminho_.constData(), &st) != 0 || st.st_dev != dispositivo_ || st.st_ino != inode_;
    // SQLite's own check compares the path against the file it holds open (its
    // fstat at open), which covers a file changed before the identity was taken.
    if (!trocado && banco_) {
        int movido = 0;
        if (sqlite3_file_control(banco_, "main", SQLITE_FCNTL_HAS_MOVED, &movido) == SQLITE_OK && movido)
            trocado = true;
    }
    if (!trocado)
        return DbStatus();
    return DbStatus::error(DbCode::Other, textoTrocado(nome_));
}

DbStatus IdentidadeArquivo::confereAntesDe(const QString &sql) const
{
    if (banco_) {
        // Compiled only to ask whether it writes; a statement that fails to compile
        // is checked as a write and fails on its own afterwards.
        sqlite3_stmt *stmt = nullptr;
        const QByteArray texto = sql.toUtf8();
        const bool leitura = sqlite3_prepare_v2(banco_, texto.constData(), int(texto.size()), &stmt, nullptr) == SQLITE_OK
            && stmt && sqlite3_stmt_readonly(stmt);
        sqlite3_finalize(stmt);
        if (leitura)
            return DbStatus();
    }
    return confere();
}

} // namespace kelmo
