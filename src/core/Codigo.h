#pragma once
#include <QString>

namespace kelmo {

// A code written with the zero mask of its width ("000000"): a number is padded
// with zeros on the left (never cut); empty text stays empty; other text is kept.
QString formataCodigo(const QString &codigo, int largura);

} // namespace kelmo
