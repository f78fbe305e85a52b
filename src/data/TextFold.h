#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kelmo {

// The fold prefix searches compare: lower case without accents, the same on both
// engines. The text is decomposed (a letter typed with a combining accent folds as
// the composed letter), each character lower-cased, the combining accents dropped
// (the blocks of combining diacritical marks), and the Latin letters whose mark is
// drawn into the letter (Ø, Ł, Đ, Ħ, ı...) written as their base letter; Æ, Œ and
// ß as two letters. A word-final sigma folds as a sigma.
QString foldText(QStringView s);

// The statements that create ptbr_fold on PostgreSQL (and ptbr_fold_completo, which
// it calls for texts beyond the first 256 code points): the same fold, made from
// the same tables, from the server's own functions alone (those of PostgreSQL 12
// too, which has no normalize()). SQLite's ptbr_fold calls foldText.
const QStringList &pgFoldFunctions();

} // namespace kelmo
