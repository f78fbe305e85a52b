#pragma once
// Phone numbers as the registers keep them: the area code in parentheses, then a
// number of eight digits ("(11)3333-4444") or a mobile's nine ("(11)98765-4321"),
// places not given shown as "_". The rules a phone box applies to what is typed
// or pasted into it, apart from any widget.
#include <QString>
#include <optional>

namespace kelmo {

// The two forms, written as the masked boxes write masks.
inline constexpr const char *MascaraTelefoneOito = "(##)####-####";
inline constexpr const char *MascaraTelefoneNove = "(##)#####-####";
// The empty phone (or fax): the eight-digit form with no place given.
inline constexpr const char *MascaraTelefoneVazia = "(__)____-____";

// Whether the digits (area code and number, nothing else) are a whole phone number:
// ten or eleven, an area code with no 0 in it, a number of eight digits beginning
// with 2 to 9 or of nine beginning with 9.
bool telefoneValido(const QString &digitos);

// Whether a character is one a number is written or copied with besides its digits,
// passed over as a blank is: blanks, "(", ")", dashes, "." and the invisible format
// marks (direction marks, zero-width spaces) a number copied from a chat or an
// address book carries.
bool separadorDeTelefone(QChar c);

// The digits of a whole phone number in a text as people write and copy one:
// "(11) 98765-4321", "11 3333.4444", "+55 11 98765-4321", "55 11 3333-4444",
// "(011) 3333-4444". The area code and the number, without the country code (55
// before ten or eleven digits, or after a "+") or the trunk prefix 0. Nullopt for a
// text that cannot be one: a character other than digits and separadorDeTelefone's
// (and a "+" before the digits), another count of digits, another country, or
// digits that are no number (telefoneValido).
std::optional<QString> numeroTelefone(const QString &texto);
// The digits of a number given without its area code: eight beginning with 2 to
// 9, or nine beginning with 9 ("3333-4444", "98765 4321"); nullopt otherwise.
std::optional<QString> numeroSemDdd(const QString &texto);
// Whether the text is part of a number: one to seven digits, with the characters
// numbers are written with (separadorDeTelefone) and nothing else. Eight digits or
// more are a number (numeroTelefone, numeroSemDdd) or none.
bool pedacoDeTelefone(const QString &texto);

// The text of the digits in the form that holds them: ten or fewer in the
// eight-digit form (from its first place, the rest "_"), eleven in the nine-digit.
QString formataTelefone(const QString &digitos);
// The text a phone box shows for a stored one:
// - a text in either form is kept as it is, places not given included;
// - a number in the old form without area code ("3333-4444", "____-____") takes
//   an empty area code: "(__)3333-4444";
// - any other text has its characters, the literals ". / - ( )" left out, put in
//   order into the places, a character other than a digit shown "_"; the
//   nine-digit form when they fill eleven places, else the eight-digit one.
// Null or blank: the empty phone.
QString telefoneNaMascara(const QString &guardado);
// Whether a shown text is in the nine-digit form.
bool formaNove(const QString &mostrado);
// The mask of the form the shown text is in.
QString mascaraDoTelefone(const QString &mostrado);
// A text of the nine-digit form whose digits fill its places from the first with
// no gap, ten at most, in the eight-digit form; nullopt for any other text.
std::optional<QString> naFormaOito(const QString &mostrado);

// One more digit typed past the last place of a number shown whole (every place
// given): ten digits become eleven when they can be a number or the country code
// and a number begun ("55..."); eleven become the ten after a country code 55
// typed first ("55113333444" and 4 -> "1133334444"). Nullopt: the digit does not fit.
std::optional<QString> digitoAlemDoFim(const QString &digitos, QChar digito);

// The places of a phone box as shown (a digit or "_" each: ten in the eight-digit
// form, eleven in the nine-digit one) after a digit typed at place `lugar` (0 the
// area code's first; the count of places for past the last):
// - into an empty place it is written;
// - before a digit it is inserted, the digits after it moving one place right up to
//   the first empty place; with none, eight digits after the area code become nine;
// - past the last place of a whole number, as digitoAlemDoFim;
// - a 0 at the area code's first place is the trunk prefix: the places stay.
// Nullopt when no number of the box can take it: a 0 as the area code's second digit
// (an 0800 or 0300 number typed), a twelfth digit, eleven digits that are no number.
std::optional<QString> digitoDigitado(const QString &vagas, int lugar, QChar digito);
// The places without those from `lugar` on, `quantos` of them: the digits after
// move back to close the gap, empty places filling the end.
QString lugaresApagados(const QString &vagas, int lugar, int quantos);
// The place a digit typed at place `lugar` goes to: that place when it holds a digit
// (the digit is inserted before it) or lies past the last; an empty place is filled
// from the first of the empty places just before it, so that typing leaves no empty
// place between two digits.
int lugarDoDigito(const QString &vagas, int lugar);

// Whether a shown phone has a place left empty between two digits ("(11)90_65-4321",
// "(1_)3333-4444"): no number, and never stored. Empty places before the first digit
// (an old number without area code, "(__)3333-4444") or after the last (a number
// not finished) are not between digits.
bool vagaEntreDigitos(const QString &mostrado);
// The save's refusal of such a phone, naming its box ("Celular", "Fax", "Telefone 2").
QString avisoTelefoneComVaga(const QString &nomeDaCaixa);

} // namespace kelmo
