#pragma once
#include "finance/contas/ContaCorrenteRegras.h"
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

namespace kelmo {

struct AppContext;
class MarcadorCadastro;

// The bank -> agency -> account key chain the bank screens share: the lookups that
// hand a code back through the shared state, and the answer to the offer to
// register a code not found.
namespace contas {

// The bank lookup: the code it handed back; CodBanco is left empty.
QString pesquisaBanco(AppContext &ctx);
// The agency lookup for `banco`: the agency it handed back (still in CodAgencia);
// CodBanco is left empty.
QString pesquisaAgencia(AppContext &ctx, const QString &banco);
// The account lookup for `banco` and `agencia` (as the caller hands them over):
// the account it handed back (still in CodConta); CodBanco and CodAgencia are left
// empty.
QString pesquisaConta(AppContext &ctx, const QString &banco, const QString &agencia);

// The bank register, opened empty: the code it handed back (still in CodBanco).
QString cadastraBanco(AppContext &ctx);
// The agency register for `banco`: the agency it handed back (still in CodAgencia);
// CodBanco is left empty.
QString cadastraAgencia(AppContext &ctx, const QString &banco);

// The lookup of every account: the key picked, without its blanks (the state
// keeps it as handed back).
ChaveConta pesquisaContaCorrente(AppContext &ctx);

// The answer to "Deseja cadastrar?" for a code not found: the box and its label
// emptied; No leaves the focus in the box, Yes runs `prepara` (the hand-back
// variables the register reads) and opens `cadastro` through the box's marker.
void respondeCadastro(bool sim, QLineEdit *caixa, QLabel *descricao, MarcadorCadastro &marca,
                      const QString &cadastro, const std::function<void()> &prepara);

} // namespace contas
} // namespace kelmo
