#pragma once
#include "data/DbStatus.h"
#include <QString>

namespace kelmo {

// The reason of a failure as a message shows it: the text given, or, when the
// failure came without one, that the database gave none (with the error number),
// so that no message shows an empty reason.
inline QString motivoFalha(const QString &texto, int code = DbCode::Other)
{
    if (!texto.trimmed().isEmpty())
        return texto;
    return QStringLiteral("O banco de dados não informou o motivo da falha (erro %1).")
        .arg(code != 0 ? code : DbCode::Other);
}

inline QString motivoFalha(const DbStatus &st)
{
    return motivoFalha(st.text(), st.code());
}

} // namespace kelmo
