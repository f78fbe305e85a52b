#pragma once
#include "data/TextFold.h" // foldText: what prefix searches compare
#include <QString>
#include <QStringView>

namespace kelmo {

// Brazilian-Portuguese order without regard to letter case ("JOSÉ" = "josé",
// "Álvaro" < "Bruno"); accents still tell words apart when all else is equal.
int compareText(QStringView a, QStringView b);
inline bool sameText(QStringView a, QStringView b) { return compareText(a, b) == 0; }
// What a typed key reads as once a seek found it: the stored spelling when both
// compare as the same key (letter case apart), else the typed text unchanged.
// Nothing is padded or trimmed: a text that differs otherwise is kept.
QString storedSpelling(const QString &typed, const QString &stored);

} // namespace kelmo
