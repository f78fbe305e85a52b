#include "data/TravaEstacoes.h"
#include "data/Database.h"
#include <QCryptographicHash>
#include <QtEndian>

namespace kelmo {

qint64 chaveTravaEstacoes(const QString &esquema)
{
    const QByteArray h = QCryptographicHash::hash((QStringLiteral("kelmo-estacoes:") + esquema).toUtf8(),
                                                  QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(h.constData());
}

QString tomaTravaEstacoesCompartilhada(const QString &esquema)
{
    // A number the program made: nothing typed reaches the statement.
    return QStringLiteral("CAST(pg_catalog.pg_try_advisory_lock_shared(CAST(%1 AS bigint)) AS text)")
        .arg(chaveTravaEstacoes(esquema));
}

QString textoRestauracaoEmCurso()
{
    return QStringLiteral("Outra estação está restaurando um BackUp do banco de dados. Tente novamente quando a "
                          "restauração terminar.");
}

DbResult<bool> tentaUsoExclusivo(Database &db)
{
    auto r = db.selectOne(QStringLiteral("SELECT pg_catalog.pg_try_advisory_lock(CAST(? AS bigint)) AS feito"),
                          {Value(chaveTravaEstacoes(db.schemaName()))}, {{QStringLiteral("feito"), ColType::YesNo}});
    if (!r.ok())
        return {false, r.status};
    return {r.value && r.value->yes(QStringLiteral("feito")), DbStatus()};
}

void soltaUsoExclusivo(Database &db)
{
    // A session that ended since took its hold with it: nothing to release then.
    if (db.sessaoEncerrada())
        return;
    db.select(QStringLiteral("SELECT pg_catalog.pg_advisory_unlock(CAST(? AS bigint))"),
              {Value(chaveTravaEstacoes(db.schemaName()))});
}

} // namespace kelmo
