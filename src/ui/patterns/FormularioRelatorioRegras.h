#pragma once
// The widget-free checks of the report parameter form.
#include <QString>

namespace kelmo {

// The report forms' own date check, which completes nothing from today's date: a
// box ending in "__" whose first eight characters are a date with a two-digit year
// takes that date widened ("05/03/24__" -> "05/03/2024"); any other text must be a
// whole date "dd/mm/yyyy". True, with the text written out, for a date.
bool verificaDataLocal(QString &texto);

} // namespace kelmo
