#pragma once
#include <QString>
#include <QStringView>

namespace kelmo {

// Brazilian-Portuguese order without regard to letter case ("JOSÉ" = "josé",
// "Álvaro" < "Bruno"); accents still tell words apart when all else is equal.
int compareText(QStringView a, QStringView b);
inline bool sameText(QStringView a, QStringView b) { return compareText(a, b) == 0; }
// Lower case without accents: what prefix searches compare.
QString foldText(QStringView s);

} // namespace kelmo
