#include "core/Senha.h"
#include <sodium.h>

namespace kelmo {

static bool sodiumReady()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QString hashSenha(const QString &senha)
{
    if (!sodiumReady())
        return QString();
    const QByteArray pw = senha.toCaseFolded().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool confereSenha(const QString &hash, const QString &senha)
{
    if (!sodiumReady() || hash.isEmpty())
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = senha.toCaseFolded().toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

} // namespace kelmo
