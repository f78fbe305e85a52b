#pragma once
#include <QString>

namespace kelmo {

// Passwords are kept as Argon2id hashes of the case-folded text, so that the match
// stays case-insensitive as the system's always was, and no password is kept in clear.
QString hashSenha(const QString &senha);
bool confereSenha(const QString &hash, const QString &senha);

} // namespace kelmo
