// The identity of a SQLite database file (device and inode, and its size and times
// as the last checkpoint left them), checked before writes and at the close.
#include "data/IdentidadeArquivo.h"
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace kelmo {

namespace {

StatArquivo statArquivo;

int statDe(const QByteArray &caminho, struct stat *st)
{
    return statArquivo ? statArquivo(caminho.constData(), st) : ::stat(caminho.constData(), st);
}

bool mesmoTempo(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

void defineStatArquivo(StatArquivo stat)
{
    statArquivo = std::move(stat);
}

bool IdentidadeArquivo::Retrato::operator==(const Retrato &o) const
{
    return tamanho == o.tamanho && mesmoTempo(modificado, o.modificado) && mesmoTempo(alterado, o.alterado);
}

IdentidadeArquivo::IdentidadeArquivo(sqlite3 *banco, const QString &caminho)
    : banco_(banco), caminho_(QFile::encodeName(QFileInfo(caminho).absoluteFilePath())), nome_(caminho)
{
    struct stat st;
    if (statDe(caminho_, &st) == 0) {
        conhecido_ = true;
        dispositivo_ = st.st_dev;
        inode_ = st.st_ino;
    }
    notaEscrita();
}

QString IdentidadeArquivo::textoTrocado(const QString &caminho)
{
    return QStringLiteral("O arquivo do banco de dados '%1' foi movido, apagado ou substituído enquanto o programa "
                          "estava aberto. Nada foi gravado. Feche o programa e inicie-o novamente.")
        .arg(caminho);
}

QString IdentidadeArquivo::textoApagado(const QString &caminho)
{
    return QStringLiteral("O arquivo do banco de dados '%1' foi apagado ou substituído enquanto o programa estava "
                          "aberto. Nada foi gravado. Os dados estão agora apenas neste programa aberto e serão "
                          "perdidos ao fechá-lo: antes de fechar o programa, faça um BackUp (Utilitários, BackUp, "
                          "Fazer); depois inicie-o novamente e restaure esse BackUp (Utilitários, BackUp, Restaurar).")
        .arg(caminho);
}

QString IdentidadeArquivo::textoAlterado(const QString &caminho)
{
    return QStringLiteral("O arquivo do banco de dados '%1' foi alterado por outro programa enquanto este estava "
                          "aberto (uma cópia gravada por cima dele, por exemplo). Nada foi gravado. Feche o programa "
                          "e inicie-o novamente.")
        .arg(caminho);
}

std::optional<IdentidadeArquivo::Retrato> IdentidadeArquivo::retrato() const
{
    struct stat st;
    if (statDe(caminho_, &st) != 0)
        return std::nullopt;
    return Retrato{st.st_size, st.st_mtim, st.st_ctim};
}

QByteArray IdentidadeArquivo::cabecalho() const
{
    QByteArray bytes(100, '\0');
    sqlite3_file *f = nullptr;
    if (sqlite3_file_control(banco_, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        return QByteArray();
    // A short file reads as zeros past its end.
    const int rc = f->pMethods->xRead(f, bytes.data(), int(bytes.size()), 0);
    return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ ? bytes : QByteArray();
}

void IdentidadeArquivo::anota(const Retrato &r, const MarcaCheckpoint &m)
{
    anotado_ = true;
    retrato_ = r;
    marca_ = m;
    cabecalho_ = cabecalho();
}

void IdentidadeArquivo::notaEscrita()
{
    if (!conhecido_ || alterado_)
        return;
    const std::optional<MarcaCheckpoint> m = marcaCheckpoint(banco_);
    if (!m) {
        anotado_ = false;
        return;
    }
    if (anotado_ && *m == marca_)
        return; // no checkpoint: the file is as noted
    if (const std::optional<Retrato> r = retrato())
        anota(*r, *m);
}

bool IdentidadeArquivo::alteradoPorOutro(const Retrato &r, const std::optional<MarcaCheckpoint> &m)
{
    if (!m) {
        // Not in WAL mode (a restore's moment): nothing tells a checkpoint's change
        // from another's; the file is noted again once it is.
        anotado_ = false;
        return false;
    }
    if (!anotado_ || *m != marca_) {
        // A checkpoint of any connection since the file was noted (or none noted
        // yet): the file as it is now, stat and header, goes with the new mark. One
        // that ends after the stat leaves a newer mark, noted again at the next check.
        anota(r, *m);
        return false;
    }
    if (r == retrato_)
        return false;
    // No checkpoint known explains the change, unless one ended after the mark was
    // read or is running now: asked again while none can run. The same header says
    // that only the file's times changed.
    bool outro = false;
    semCheckpointEmCurso(banco_, [&] {
        const std::optional<MarcaCheckpoint> m2 = marcaCheckpoint(banco_);
        const std::optional<Retrato> r2 = retrato();
        if (alteracaoSemCheckpoint(m2))
            outro = true;
        else if (m2 && r2)
            anota(*r2, *m2);
    });
    return outro;
}

bool IdentidadeArquivo::alteracaoSemCheckpoint(const std::optional<MarcaCheckpoint> &m) const
{
    return m && *m == marca_ && cabecalho() != cabecalho_;
}

int IdentidadeArquivo::ligacoes() const
{
    DIR *d = ::opendir("/proc/self/fd");
    if (!d)
        return -1;
    int n = -1;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        const QByteArray fd = QByteArrayLiteral("/proc/self/fd/") + e->d_name;
        if (::stat(fd.constData(), &st) == 0 && st.st_dev == dispositivo_ && st.st_ino == inode_) {
            n = int(st.st_nlink);
            break;
        }
    }
    ::closedir(d);
    return n;
}

IdentidadeArquivo::Estado IdentidadeArquivo::estado()
{
    if (alterado_)
        return Estado::Alterado;
    if (!conhecido_)
        return Estado::Intacto;
    // The checkpoint mark before the stat: a checkpoint that ends between the two
    // shows as a new mark, never as a change of the file that the mark does not explain.
    const std::optional<MarcaCheckpoint> m = marcaCheckpoint(banco_);
    struct stat st;
    bool trocado = statDe(caminho_, &st) != 0 || st.st_dev != dispositivo_ || st.st_ino != inode_;
    // SQLite's own check compares the path against the file it holds open (its
    // fstat at open), which covers a file changed before the identity was taken.
    if (!trocado && banco_) {
        int movido = 0;
        if (sqlite3_file_control(banco_, "main", SQLITE_FCNTL_HAS_MOVED, &movido) == SQLITE_OK && movido)
            trocado = true;
    }
    if (trocado)
        return ligacoes() > 0 ? Estado::Movido : Estado::Apagado;
    if (!alteradoPorOutro(Retrato{st.st_size, st.st_mtim, st.st_ctim}, m))
        return Estado::Intacto;
    // From now on nothing of this connection reaches the file: no write (refused),
    // no checkpoint, at a commit or at the close.
    alterado_ = true;
    sqlite3_wal_autocheckpoint(banco_, 0);
    sqlite3_db_config(banco_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return Estado::Alterado;
}

DbStatus IdentidadeArquivo::recusa(Estado e) const
{
    QString texto;
    switch (e) {
    case Estado::Intacto:
        return DbStatus();
    case Estado::Movido:
        texto = textoTrocado(nome_);
        break;
    case Estado::Apagado:
        texto = textoApagado(nome_);
        break;
    case Estado::Alterado:
        texto = textoAlterado(nome_);
        break;
    }
    DbError erro{DbCode::Other, QString(), texto};
    erro.definitiva = true;
    return DbStatus(erro);
}

DbStatus IdentidadeArquivo::confere()
{
    return recusa(estado());
}

DbStatus IdentidadeArquivo::confereAntesDe(const QString &sql)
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

DbStatus IdentidadeArquivo::confereCopia()
{
    const Estado e = estado();
    return e == Estado::Alterado ? recusa(e) : DbStatus();
}

void IdentidadeArquivo::antesDeFechar()
{
    switch (estado()) {
    case Estado::Intacto:
        return;
    case Estado::Movido:
    case Estado::Apagado:
        // SQLite neither checkpoints nor removes the log at the close of a file that
        // was moved or replaced: it goes into the file the connection has open, and the
        // log is left empty.
        sqlite3_wal_checkpoint_v2(banco_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        return;
    case Estado::Alterado:
        // The change confirmed once more while no checkpoint can run, up to the log's
        // emptying: a change a checkpoint explains after all, or the file put back as
        // the log was made for, keeps the log (no checkpoint at this close: the next
        // start reads it).
        semCheckpointEmCurso(banco_, [&] {
            if (alteracaoSemCheckpoint(marcaCheckpoint(banco_)))
                esvaziaLogSeUnico(banco_);
        });
        return;
    }
}

} // namespace kelmo
