#pragma once
#include "data/DbStatus.h"
#include <QString>

namespace kelmo {

// The reason of a failure as a message shows it: the text given, or, when the
// failure came without one, what a failure of that code says (the same words a
// DbStatus without a text takes), so that no message shows an empty reason.
inline QString motivoFalha(const QString &texto, int code = DbCode::Other)
{
    if (!texto.trimmed().isEmpty())
        return texto;
    return textoDaFalha(code != 0 ? code : DbCode::Other, QString());
}

inline QString motivoFalha(const DbStatus &st)
{
    return motivoFalha(st.text(), st.code());
}

} // namespace kelmo
