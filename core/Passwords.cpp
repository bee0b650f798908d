/*
 * Turns passwords into libsodium's self-describing hash strings and checks typed passwords against
 * them, starting the library on first use. hash reads g_cost on every call, so setCost affects
 * only hashes made after it.
 */
#include "core/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace core::passwords {

namespace {

void ensureSodium()
{
    // sodium_init returns 1 when the library is already started, so only a negative result counts
    // as failure. The static makes the call only once.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("The password library could not be started.");
}

Cost g_cost = Cost::sound();

} // namespace

Cost Cost::sound() { return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE}; }
Cost Cost::cheapest() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

void setCost(const Cost& cost) { g_cost = cost; }
Cost cost() { return g_cost; }

QString hash(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), g_cost.operations,
                          g_cost.memoryBytes)
        != 0)
        throw std::runtime_error("Not enough memory to protect the password.");
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& password)
{
    ensureSodium();
    const QByteArray stored = storedHash.toLatin1();
    // An empty value, or one too long to fit the library's hash-string buffer, is refused before
    // the library reads it.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace core::passwords
