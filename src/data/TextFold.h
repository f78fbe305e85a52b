#pragma once
#include <QString>
#include <QStringView>

namespace kelmo {

// The fold prefix searches compare: lower case without accents, the same on both
// engines. The text is decomposed (a letter typed with a combining accent folds as
// the composed letter), each character lower-cased, the combining accents dropped
// (the blocks of combining diacritical marks), and the Latin letters whose mark is
// drawn into the letter (Ø, Ł, Đ, Ħ, ı...) written as their base letter; Æ, Œ and
// ß as two letters. A word-final sigma folds as a sigma.
QString foldText(QStringView s);

// The statement that creates ptbr_fold on PostgreSQL: the same fold, made from the
// same tables, from the server's own functions alone. SQLite's ptbr_fold calls
// foldText.
const QString &pgFoldFunction();

} // namespace kelmo
