// The backup: a consistent copy of the open database written into a zip archive
// that takes its name only when complete.
#include "tools/backup/CopiaSegurancaInterno.h"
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

// ---------------------------------------------------------------- zip

static ResultadoCopia escreveZip(const QString &origem, const QString &entrada, const QString &arquivoZip)
{
    // Written in a working folder beside the archive and renamed into place only
    // when complete; a killed run leaves the folder for the next one to remove.
    const QFileInfo fi(arquivoZip);
    limpaSobrasCopia(fi.absolutePath());
    PastaDeTrabalho trabalho(fi.absolutePath(), PrefixoCopia);
    if (!trabalho.ok())
        return falha(QStringLiteral("Não foi possível criar o arquivo '%1'.").arg(arquivoZip));
    const QString parcial = trabalho.filePath(fi.fileName());
    {
        QuaZip zip(parcial);
        zip.setZip64Enabled(true);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            return falha(QStringLiteral("Não foi possível criar o arquivo '%1'.").arg(arquivoZip));
        QuaZipFile saida(&zip);
        QFile entradaArq(origem);
        if (!entradaArq.open(QIODevice::ReadOnly) || !saida.open(QIODevice::WriteOnly, QuaZipNewInfo(entrada, origem)))
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        while (!entradaArq.atEnd()) {
            const QByteArray bloco = entradaArq.read(1 << 20);
            if (bloco.isEmpty() && entradaArq.error() != QFile::NoError)
                return falha(entradaArq.errorString());
            if (saida.write(bloco) != bloco.size())
                return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
            pintaTela();
        }
        saida.close();
        if (saida.getZipError() != UNZ_OK)
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
        zip.close();
        if (zip.getZipError() != UNZ_OK)
            return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
    }
    // On the disk before it takes the final name.
    if (!sincroniza(parcial))
        return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(arquivoZip));
    ResultadoCopia r = renomeia(parcial, arquivoZip);
    if (r.ok)
        sincronizaPasta(fi.absolutePath());
    return r;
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
        auto v = db.exec(QStringLiteral("VACUUM INTO ?"), {Value(copia)});
        if (!v.ok())
            return falha(v.status.text());
        ResultadoCopia c = confereSqlite(copia, arquivoZip, nullptr);
        if (!c.ok)
            return c;
        return escreveZip(copia, entrada, arquivoZip);
    }

    if (ResultadoCopia l = confereLeitura(db); !l.ok)
        return l;
    const ConexaoPg con = ConexaoPg::de(db.spec());
    const QString entrada = con.banco + QStringLiteral(".dump");
    const QString copia = tmp.filePath(entrada);
    ResultadoCopia r = roda(QStringLiteral("pg_dump"), argumentosPgDump(con, copia));
    if (!r.ok)
        return r;
    r = confereDump(copia, con, arquivoZip, nullptr);
    if (!r.ok)
        return r;
    return escreveZip(copia, entrada, arquivoZip);
}


} // namespace kelmo
