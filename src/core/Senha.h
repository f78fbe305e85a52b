#pragma once
#include <QString>

namespace kelmo {

// Passwords are kept as Argon2id hashes of the case-folded text, so that the match
// stays case-insensitive as the system's always was, and no password is kept in clear.
QString hashSenha(const QString &senha);
bool confereSenha(const QString &hash, const QString &senha);

// The work a new hash costs. The program hashes at libsodium's interactive
// strength; the test suite lowers it to libsodium's minimum, since it stores
// passwords by the hundred. A stored hash carries its own cost, so hashes of
// either strength are verified whatever the setting.
enum class CustoSenha { Interativo, Minimo };
CustoSenha custoSenha();
void defineCustoSenha(CustoSenha custo);

} // namespace kelmo
