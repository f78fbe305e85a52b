#pragma once
#include "data/Database.h"
#include <QString>

namespace kelmo {

struct AppContext;

// Single-value lookups. Field and table names come from the program; every value
// compared is bound, never written into the statement. A read that fails is shown
// and gives Empty; no row gives the fallback (BuscaCampo) or Null.

// `campo` of the row of `tabela` whose `campoChave` equals `chave`.
Value BuscaCampo(AppContext &ctx, const QString &campo, const QString &tabela, const QString &campoChave,
                 const Value &chave, const Value &fallback);
// Column "Retorno" of the first row of the statement; "?" marks are bound to `params`.
Value BuscaRetorno(AppContext &ctx, const QString &sql, const Params &params = {});
// `campo` of the first row of `tabela` matching `condicao` ("?" marks bound to `params`).
Value BuscaCampoCondicao(AppContext &ctx, const QString &campo, const QString &tabela, const QString &condicao,
                         const Params &params = {});

} // namespace kelmo
