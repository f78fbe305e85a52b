// The backup: a consistent copy of the open database written into a zip archive
// that takes its name only when complete.
#include "tools/backup/CopiaSegurancaInterno.h"
#include "tools/backup/ConfereArquivo.h"
#include "data/MotivoFalha.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kelmo {

using namespace copia;

// ---------------------------------------------------------------- files

ResultadoCopia copia::renomeia(const QString &de, const QString &para)
{
    if (::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0)
        return falha(textoErrno(errno));
    return {true, QString()};
}

bool copia::sincroniza(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

void copia::sincronizaPasta(const QString &pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---------------------------------------------------------------- backup

ResultadoCopia gravaBackup(Database &db, const QString &arquivoZip)
{
    const QFileInfo destino(arquivoZip);
    if (!destino.absoluteDir().exists())
        return falha(QStringLiteral("A pasta '%1' não existe.").arg(destino.absolutePath()));
    if (db.transactionDepth() > 0)
        return falha(QStringLiteral("Há uma transação em andamento."));

    // The copy is made in a working folder beside the database, on its own disk
    // (for PostgreSQL, in the system's temporary folder).
    const QString pasta = pastaDasCopias(db.isSQLite() ? QFileInfo(db.name()).absoluteFilePath() : db.spec());
    limpaSobrasCopia(pasta);
    PastaDeTrabalho tmp(pasta, PrefixoCopia);
    if (!tmp.ok())
        return falha(tmp.erro());

    if (db.isSQLite()) {
        const QString entrada = QFileInfo(db.name()).fileName();
        const QString copia = tmp.filePath(entrada);
        // Made even when the file was moved or removed meanwhile: then the open
        // connection holds the only copy of the data.
        if (DbStatus v = db.copiaPara(copia); !v.ok())
            return falha(motivoFalha(v));
        ResultadoCopia c = confereSqlite(copia, arquivoZip, nullptr);
        if (!c.ok)
            return c;
        return gravaZipConferido(copia, entrada, arquivoZip);
    }

    if (ResultadoCopia l = confereLeitura(db); !l.ok)
        return l;
    const ConexaoPg con = ConexaoPg::de(db);
    const QString entrada = con.banco + QStringLiteral(".dump");
    const QString copia = tmp.filePath(entrada);
    ResultadoCopia r = roda(QStringLiteral("pg_dump"), argumentosPgDump(con, copia));
    if (!r.ok)
        return r;
    r = confereDump(copia, con, arquivoZip, nullptr);
    if (!r.ok)
        return r;
    return gravaZipConferido(copia, entrada, arquivoZip);
}


} // namespace kelmo
