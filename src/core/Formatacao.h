#pragma once
#include "data/Value.h"
#include <QString>

namespace kelmo {

// Formats a value with a pattern ("##,##0.00", "000", "##0", "dd/mm/yyyy", ...),
// pt-BR separators in the result. No pattern: the plain text. With a pattern, Null
// and blank text count as 0.
QString FormataValor(const Value &valor, const QString &formato = QString());

// The date, time or both that a field's text holds ("05/03/2024", "5/3/2024",
// "08:30"), or Null (an empty or partly filled mask, an impossible date).
Value TextoParaData(const QString &texto);

// The amount a field's text holds in the regional notation (1.234,56), or the fallback.
Value TextoParaValor(const QString &texto, const Value &fallback);

// The text a masked box with "_" prompts shows for a stored value.
// Kinds: 0 CNPJ, 1 CPF, 2 phone with area code (eight or nine digits after it,
// telefoneNaMascara), 3 none, 4 phone, 5 CEP, 6 date, 7 free text, 8 time.
QString FormataMascara(const Value &valor, int tipo);
QString mascaraVazia(int tipo);

// Whether the text reads as a number in the regional notation.
bool ehNumero(const QString &texto);

// The date a text reads as, day before month ("05/03/2024", "5/3/24"); a two-digit
// year reads 00..29 as 2000..2029 and 30..99 as 1930..1999. Invalid otherwise.
QDate lerData(const QString &texto);
// The time of day a text reads as ("08:30", "8:30:15"); invalid otherwise.
QTime lerHora(const QString &texto);

// The text without the blanks (spaces only) at both ends.
QString semEspacos(const QString &texto);

} // namespace kelmo
