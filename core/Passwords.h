#pragma once

#include <QString>

// Users' passwords are stored only as salted, deliberately slow hashes
// (Argon2id through libsodium), never as the password itself.
namespace core::passwords {

// The text to store in Security.UserPassword for this password.
QString hash(const QString& password);

// Whether the password matches a stored hash. A stored value that is not a
// hash of ours never matches.
bool verify(const QString& storedHash, const QString& password);

} // namespace core::passwords
