#pragma once
#include "core/FonteLinhas.h"
#include "finance/payables/PagarComum.h"
#include <QStringList>

// The payables lookup's list apart from any widget.
namespace kelmo::pagar {

// One title's line, 92 characters: number, document (right-aligned in 10),
// supplier " - " name (40), due date, value (right-aligned in 13).
QString linhaDocumento(const Row &titulo);
// The lines of the open (or paid) titles, of one supplier when given, by due date
// then number.
DbResult<QStringList> listaDocumentos(Database &db, bool baixados, const std::optional<QString> &fornecedor);
// The same lines read a batch at a time, for the lookup's list.
std::unique_ptr<FonteLinhas> fonteDocumentos(Database &db, bool baixados, const std::optional<QString> &fornecedor);
// The number a line hands back: its first five characters.
inline QString codigoDaLinha(const QString &linha) { return linha.left(5); }

extern const char *const TextoSelecioneFornecedor; // style 64
extern const char *const TextoFornecedorNaoCadastrado; // style 16

} // namespace kelmo::pagar
