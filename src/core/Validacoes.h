#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace kelmo {

struct AppContext;

// Completes and checks the text of a masked date box ("__/__/____" layout, "_"
// where nothing was typed): a two-digit year is widened, a missing year or
// month and year come from today. On success `texto` becomes "dd/mm/yyyy" and
// the answer is true; otherwise the error message is shown and `texto` is kept.
bool ValidaData(AppContext &ctx, QString &texto);
// The same for a birth date: only a two-digit year is widened; a date without its
// year or month is refused instead of being completed from today.
bool ValidaDataNascimento(AppContext &ctx, QString &texto);

// The refusal of a date box where a screen has no text of its own (style 16, with a beep).
inline const QString AvisoDataInvalida = QStringLiteral("Data inválida. Digite a data no formato 'dd/mm/aaaa'.");
// The date a masked date box shows when it is whole: "dd/mm/yyyy" with every position
// typed, forming a day of the calendar. Nothing for the empty mask, a text partly
// typed ("05/03/24__", "05/__/____") or an impossible date ("31/02/2024").
std::optional<QDate> dataInteira(const QString &texto);

// Completes and checks the text of a masked time box ("__:__"): missing minutes
// become "00". On success `texto` becomes "hh:mm"; otherwise the error message is
// shown and `texto` is kept.
bool ValidaHora(AppContext &ctx, QString &texto);

// Checks an e-mail address: an "@" with something before and after it. Leaves the
// reason and code of a failure in ctx.st.ErroEmail / CodErroEmail ("" and 0 on success).
bool ValidaEmail(AppContext &ctx, const QString &email);

// True when the text holds letters A to Z only (either case); empty text is true.
bool ChecaLetras(const QString &texto);

// The text with every ' and " written twice, taken through Windows-1252 ("?" for a
// character the code page lacks).
QString DobraAspas(const QString &texto);

QDate PrimeiroDiaMes(const QDate &data);
QDate UltimoDiaMes(const QDate &data);
// "Março de 2024".
QString MesExtenso(const QDate &data);

} // namespace kelmo
