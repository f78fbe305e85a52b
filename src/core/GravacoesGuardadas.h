#pragma once
#include "core/TableGateway.h"

// What the clerk is told of the saves whose outcome is not known, beside the texts
// of core/TableGateway.h.

namespace kelmo {

// As a form closes (or its save is left) with a save of `nome` not known that the
// workstation could not keep on its file (`motivo`: why): no later word is promised;
// how to find out, once the server is back, whether it was done, the record named.
QString textoGravacaoNaoGuardada(const QString &nome, TipoGravacao tipo, const QString &motivo);

// A save (`recusada`, what it does `tipoRecusada`; empty: not named) refused because
// an earlier one (`nome`, `tipo`) is still not known: what is refused, and why.
QString textoGravacaoRecusada(const QString &recusada, TipoGravacao tipoRecusada, const QString &nome,
                              TipoGravacao tipo = TipoGravacao::Gravacao);

// Why the workstation could not keep on its file the save left not known that `form`
// (or one of its direct children) keeps by its key (chaveDoRegistro): what is said of
// it names this instead of a later word. Empty: on the file, or none.
QString gravacaoNaoGuardada(const QObject *form);

} // namespace kelmo
