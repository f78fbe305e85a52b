#pragma once
#include "core/CadastroSimples.h"
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"
#include <optional>

namespace kelmo::empresas {

// The empty patterns of the company's masked boxes, as stored when nothing was
// typed (the CEP box starts with a 0 in its first place).
inline const QString CnpjVazio = QStringLiteral("__.___.___/____-__");
inline const QString CepVazio = QStringLiteral("0__.___-___");
inline const QString TelefoneVazio = QStringLiteral("(__)____-____");
inline const QString FaxVazio = QStringLiteral("(__)____-____"); // with its area code, as a phone

// The companies: a generated three-digit code (Empresa1), a legal name held by one
// company only (empresa2) and the further fields of the register.
const CadastroSimples &empresas();
// The company codes: the last code in the order of Empresa1 plus 1 (1 for an empty
// table); a save whose code another workstation took meanwhile moves on to the
// next free code, three tries in all; 999 is the last code.
GeradorCodigo codigos();

DbResult<std::optional<Row>> buscaEmpresa(AppContext &ctx, const QString &codigo);

// The 14 digit places of a CNPJ as the masked box shows it ("12.345.678/0001-95"
// gives "12345678000195"); places not typed give their "_".
QString digitosCnpj(const QString &mascarado);
// Whether a CNPJ left in the box is taken without a question: the empty box, or
// all 14 places typed with correct check digits. A number typed only in part, one
// with a wrong check digit or one of 14 equal digits asks whether to keep it.
bool cnpjAceito(const QString &mascarado);

// The bank account of a bank, an agency and an account number, all three as given
// (index ContaCorrente3), as the account register seeks it.
DbResult<std::optional<Row>> buscaConta(AppContext &ctx, const QString &banco, const QString &agencia,
                                        const QString &conta);

} // namespace kelmo::empresas
