#pragma once
#include "core/GeradorCodigo.h"
#include "core/TableGateway.h"

namespace kelmo::bancos {

// The empty masks of the agency's masked boxes, as stored when nothing was typed.
inline const QString CepAgenciaVazio = QStringLiteral("0__.___-___");
inline const QString TelefoneVazio = QStringLiteral("(__)____-____");
inline const QString FaxVazio = QStringLiteral("(__)____-____"); // with its area code, as a phone

// An agency as the register's boxes hold it: the bank number (three digits), the
// bank's name as its label showed it, the agency number exactly as typed (0123 and
// 123 are two agencies), and the rest as text, masked values with their literals
// and prompts.
struct Agencia {
    QString codigo, descbanco, agencia, nome, endereco, cidade, uf;
    QString cep = CepAgenciaVazio;
    QString telefone = TelefoneVazio, telefone1 = TelefoneVazio, telefone2 = TelefoneVazio,
            telefone3 = TelefoneVazio;
    QString fax = FaxVazio;

    Row linha() const;
    static Agencia de(const Row &r);
};

// The number a new agency is stored under: the typed one without blanks at its ends.
QString numeroAgencia(const QString &digitado);
// The agency of a bank number and an agency number, both as given, nothing padded
// or trimmed, letter case aside (index agencia2).
DbResult<std::optional<Row>> buscaAgencia(AppContext &ctx, const QString &banco, const QString &agencia);
// Stores a new agency, its number without blanks at its ends (as the agency lookup's
// callers seek it): Recusado when the pair is stored already (read again inside
// the write's transaction); a pair stored meanwhile by another workstation is
// refused by the unique index and comes back as a failure.
Resultado gravaAgencia(AppContext &ctx, const Agencia &a);
// Writes all thirteen fields over the stored row of the pair (locked for the
// edit); NaoEncontrado when the pair is not stored.
Resultado alteraAgencia(AppContext &ctx, const Agencia &a);
// Deletes the agency of the pair; NaoEncontrado when it is not stored. Nothing
// that names the agency is consulted.
Resultado excluiAgencia(AppContext &ctx, const QString &banco, const QString &agencia);

// The agency lookup: the agencies whose stored bank number equals `banco` exactly,
// in agencia3 order; one line each, the name in 25 characters, " - ", the number.
DbResult<QList<Row>> agenciasDoBanco(AppContext &ctx, const QString &banco);
QString linhaAgencia(const Row &r);
// The agency number of a line: 10 characters from character 29 (fewer, or none,
// when the line is shorter).
QString agenciaDaLinha(const QString &linha);

} // namespace kelmo::bancos
