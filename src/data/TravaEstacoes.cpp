/*
 * Derives one advisory lock key per schema in two ways: in C++ for the exclusive try and its
 * release, and as an SQL expression for the shared hold. Both hash the same prefix and schema
 * name, so prefix, encoding, hash and byte order must change together, or the two holds would stop
 * conflicting.
 */
#include "data/TravaEstacoes.h"
#include "data/Database.h"
#include <QCryptographicHash>
#include <QtEndian>

namespace kelmo {

namespace {
const char kPrefixo[] = "kelmo-estacoes:";
}

qint64 chaveTravaEstacoes(const QString &esquema)
{
    // Only the first eight of the digest's 32 bytes are used, the width of a bigint key.
    const QByteArray h = QCryptographicHash::hash(QByteArray(kPrefixo) + esquema.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(h.constData());
}

// The argument is spliced in as SQL, not quoted, so a plain name must arrive as a literal or a
// column reference.
QString chaveTravaEstacoesSql(const QString &esquema)
{
    // A bit string of the first sixteen hex digits read as bigint: two's complement,
    // as qFromBigEndian reads them.
    return QStringLiteral("CAST(CAST(('x' || pg_catalog.substr(pg_catalog.encode(pg_catalog.sha256("
                          "pg_catalog.convert_to('%1' || (%2), 'UTF8')), 'hex'), 1, 16)) AS bit(64)) AS bigint)")
        .arg(QLatin1String(kPrefixo), esquema);
}

QString tomaTravaEstacoesCompartilhada(const QString &esquema)
{
    return QStringLiteral("CAST(pg_catalog.pg_try_advisory_lock_shared(%1) AS text)").arg(chaveTravaEstacoesSql(esquema));
}

QString textoRestauracaoEmCurso()
{
    return QStringLiteral("Outra estação está restaurando um BackUp do banco de dados. Tente novamente quando a "
                          "restauração terminar.");
}

DbResult<bool> tentaUsoExclusivo(Database &db, const QString &esquema)
{
    auto r = db.selectOne(QStringLiteral("SELECT pg_catalog.pg_try_advisory_lock(CAST(? AS bigint)) AS feito"),
                          {Value(chaveTravaEstacoes(esquema))}, {{QStringLiteral("feito"), ColType::YesNo}});
    // A failed query keeps its status, which tells it apart from a lock held elsewhere: that is
    // false with an ok status.
    if (!r.ok())
        return {false, r.status};
    return {r.value && r.value->yes(QStringLiteral("feito")), DbStatus()};
}

void soltaUsoExclusivo(Database &db, const QString &esquema)
{
    // A session that ended since took its hold with it: nothing to release then.
    if (db.sessaoEncerrada())
        return;
    // Releases one level of the hold; the key must come from the same schema text as the try.
    db.select(QStringLiteral("SELECT pg_catalog.pg_advisory_unlock(CAST(? AS bigint))"),
              {Value(chaveTravaEstacoes(esquema))});
}

} // namespace kelmo
