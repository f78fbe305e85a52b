#pragma once
#include "data/Database.h"
#include "data/MotivoFalha.h"
#include <QString>

namespace kelmo {

struct AppContext;

// Fills the message variables exactly as the forms do (MsgBotoes, MsgTexto), sounds
// the beep when asked, shows the box under MsgTitulo and keeps the answer in
// MsgResposta, which it returns.
int msg(AppContext &ctx, int style, const QString &text, bool beep = false);

// Asks a Yes/No question (style 36 unless given) and tells whether the answer was Yes.
bool pergunta(AppContext &ctx, const QString &text, int style = 36, bool beep = true);

// The text TrataErro shows for a database error number; "" for a number it does not know.
QString textoErro(int code);

// Shows the message for a known database error number and tells whether it did.
// For an unknown number it shows nothing (MsgTexto "") and returns false.
bool TrataErro(AppContext &ctx, int code);
inline bool TrataErro(AppContext &ctx, const DbStatus &st) { return TrataErro(ctx, st.code()); }

// TrataErro, or, for a number it does not know, the engine's own message (style 16):
// a failure is never silent. A write whose outcome is not known is said as
// avisaSemNovaTentativa says it (style 48).
void mostraErro(AppContext &ctx, const DbStatus &st);

// A read that failed, said as such, so that what could not be read is never taken
// for nothing stored: TrataErro's message for the numbers it knows, otherwise that
// the data could not be read, with the reason (style 16, beep). Nothing on success.
void mostraFalhaLeitura(AppContext &ctx, const DbStatus &st);

// A failure that another try could not mend, said without the "try again" question:
// a write whose outcome is not known (the connection was lost as it was concluding;
// a second try could store it twice), style 48, its reason saying to check first; or
// a refusal that holds for the rest of the run (DbStatus::definitiva: the database
// file moved, removed or written by another program), style 16. The warning (when
// given), then the reason; true. False, showing nothing, for any other status.
bool avisaSemNovaTentativa(AppContext &ctx, const QString &aviso, const DbStatus &st);

// "Deseja tentar novamente?" after a table failed to open; true on OK.
bool PerguntaTentarNovamente(AppContext &ctx, const QString &descricaoErro);

// The rights check before save, alter, delete and settle: "N" refuses.
bool ChecaPermissao(AppContext &ctx, const QString &flag);

constexpr const char *TituloPadrao = "Vantro Durodezi";

} // namespace kelmo
