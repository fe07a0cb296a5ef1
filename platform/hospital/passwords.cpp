/*
 * Hashes, checks and generates passwords through libsodium, with each operation initialising the
 * library first. The chosen cost is shared by the whole process.
 */
#include "platform/hospital/passwords.h"

#include <QByteArray>

#include <sodium.h>
#include <stdexcept>

namespace hospital {

namespace {
// A plain global without locking, so set it before other threads hash. It affects new hashes only,
// since verification reads the cost from the hash itself.
bool g_minimal = false;

void ensureSodium()
{
    // The static runs sodium_init once, even with several threads. It returns 1 when already
    // initialised, so only a negative value is a failure.
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

void setMinimalHashCost(bool minimal) { g_minimal = minimal; }

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = g_minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = g_minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), ops, mem) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

// An empty or malformed hash gives false, just as a wrong password does.
bool verifyPassword(const QString &hash, const QString &password)
{
    ensureSodium();
    if (hash.isEmpty())
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

QString generatePassword(int length)
{
    ensureSodium();
    // No 0/O or 1/l/I, so that the password can be read off a screen.
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Leaves out the terminating NUL. randombytes_uniform draws without the bias of a plain
    // remainder.
    const uint32_t n = sizeof(alphabet) - 1;
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(n)]);
    return out;
}

} // namespace hospital
