/*
 * Hashes passwords with libsodium and checks them against stored hashes. Both directions need the
 * library initialised and prepare the text identically, so they must change together.
 */
#include "core/Senha.h"
#include <sodium.h>
#include <atomic>

namespace kelmo {

static bool sodiumReady()
{
    // sodium_init answers 1 when it had already run, so only a negative value is a failure; the
    // static keeps the first answer.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

static std::atomic<CustoSenha> custo_{CustoSenha::Interativo};

CustoSenha custoSenha()
{
    return custo_.load(std::memory_order_relaxed);
}

void defineCustoSenha(CustoSenha custo)
{
    custo_.store(custo, std::memory_order_relaxed);
}

QString hashSenha(const QString &senha)
{
    if (!sodiumReady())
        return QString();
    const bool minimo = custoSenha() == CustoSenha::Minimo;
    const unsigned long long ops = minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // Folding case differently here than in confereSenha would make existing hashes stop matching.
    const QByteArray pw = senha.toCaseFolded().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Fails when the memory cannot be had; the empty text returned then matches no password in
    // confereSenha.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), ops, mem) != 0)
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
