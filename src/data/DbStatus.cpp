/*
 * Picks a fixed Portuguese sentence for an error number; the DbStatus constructor stores it when
 * an error arrives with blank text, so a return added here must not be blank.
 */
#include "data/DbStatus.h"

namespace kelmo {

QString textoDaFalha(int code, const QString &native)
{
    switch (code) {
    case DbCode::DuplicateKey:
        return QStringLiteral("Já existe um registro com esta chave no banco de dados.");
    case DbCode::CannotUpdateLocked:
    case DbCode::RecordLocked:
        return QStringLiteral("O registro está bloqueado por outra estação.");
    case DbCode::TableLocked:
        return QStringLiteral("A tabela está bloqueada por outra estação.");
    case DbCode::RecordDeleted:
        return QStringLiteral("O registro foi excluído por outra estação.");
    case DbCode::TableMissing:
        return QStringLiteral("Uma tabela do sistema não foi encontrada no banco de dados.");
    case DbCode::FileNotFound:
        return QStringLiteral("Não foi possível abrir o banco de dados.");
    // DbCode::Other (3146) and numbers without a case, 0 included, end up here.
    default:
        break;
    }
    // A native of only spaces counts as none; " 08007 " is trimmed and ends the sentence with
    // "(código 08007)".
    return native.trimmed().isEmpty()
        ? QStringLiteral("O banco de dados não concluiu a operação e não informou o motivo.")
        : QStringLiteral("O banco de dados não concluiu a operação e não informou o motivo (código %1).")
              .arg(native.trimmed());
}

} // namespace kelmo
