// The SQLite copy put back: the restored file takes the live one's place, the old
// one kept beside it, with a whole database under the live name at every instant.
#include "tools/backup/CopiaSegurancaInterno.h"
#include "core/AppContext.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace kelmo {

using namespace copia;

// ---------------------------------------------------------------- the SQLite copy

ResultadoCopia trocaBanco(const QString &vivo, const QString &novo, const QString &antes, const QString &pastaTrabalho,
                          const std::function<bool(int)> &passo)
{
    const auto segue = [&passo](int n) { return !passo || passo(n); };
    const ResultadoCopia interrompida = falha(QStringLiteral("A troca do banco de dados foi interrompida."));
    if (!sincroniza(novo))
        return falha(QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(novo));
    // 1. A second name for the old file, in the working folder.
    const QString guardado = QDir(pastaTrabalho).filePath(QStringLiteral("antes"));
    QFile::remove(guardado);
    if (::link(QFile::encodeName(vivo).constData(), QFile::encodeName(guardado).constData()) != 0) {
        // A disk without hard links: a copy.
        if (!QFile::copy(vivo, guardado) || !sincroniza(guardado)) {
            QFile::remove(guardado);
            return falha(QStringLiteral("Não foi possível guardar uma cópia de '%1'.").arg(vivo));
        }
    }
    if (!segue(1))
        return interrompida;
    // 2. It takes the "-antes-da-restauracao" name (one kept from an earlier restore goes).
    ResultadoCopia r = renomeia(guardado, antes);
    if (!r.ok) {
        QFile::remove(guardado);
        return r;
    }
    if (!segue(2))
        return interrompida;
    // 3. The new file replaces the live one in one step.
    r = renomeia(novo, vivo);
    if (!r.ok) {
        QFile::remove(antes);
        return r;
    }
    sincronizaPasta(QFileInfo(vivo).absolutePath());
    if (!segue(3))
        return interrompida;
    return {true, QString()};
}

ResultadoRestauracao copia::restauraSqlite(AppContext &ctx, const QString &arquivoZip)
{
    Database &db = ctx.database();
    const QString vivo = QFileInfo(db.name()).absoluteFilePath();
    const QString pasta = pastaDasCopias(vivo);
    limpaSobrasCopia(pasta);
    PastaDeTrabalho trabalho(pasta, PrefixoRestauracao);
    if (!trabalho.ok())
        return recusa(trabalho.erro());
    QString novo;
    ResultadoCopia c = confereBackup(db, arquivoZip, trabalho.path(), &novo);
    if (!c.ok)
        return recusa(c.erro);

    // Exclusive use: leaving WAL mode needs every other connection gone, and then
    // an exclusive transaction keeps them out while the files are swapped.
    auto volta = [&db](bool emTransacao) {
        if (emTransacao)
            db.exec(QStringLiteral("ROLLBACK"));
        db.select(QStringLiteral("PRAGMA journal_mode=WAL"));
    };
    auto modo = db.select(QStringLiteral("PRAGMA journal_mode=DELETE"));
    const bool semWal = modo.ok() && !modo.value.isEmpty()
        && modo.value.first().values().value(0).plainText().compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0;
    if (!semWal || !db.exec(QStringLiteral("BEGIN EXCLUSIVE")).ok()) {
        volta(false);
        return {EstadoRestauracao::EmUso, QString()};
    }
    if (QFile::exists(vivo + QStringLiteral("-wal"))) {
        volta(true);
        return {EstadoRestauracao::EmUso, QString()};
    }

    // The restored file is shared as the old one was (the extracted copy is private).
    QFile::setPermissions(novo, QFileInfo(vivo).permissions());
    ResultadoCopia t = trocaBanco(vivo, novo, nomeAntesDaRestauracao(vivo), trabalho.path());
    if (!t.ok) {
        volta(true);
        return recusa(t.erro);
    }
    db.exec(QStringLiteral("ROLLBACK"));
    ctx.db.reset(); // this connection belongs to the old file
    return {EstadoRestauracao::Restaurado, QString()};
}

} // namespace kelmo
