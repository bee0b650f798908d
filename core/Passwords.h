#pragma once

#include <QString>
#include <cstddef>

// Users' passwords are stored only as salted, deliberately slow hashes
// (Argon2id through libsodium), never as the password itself.
namespace core::passwords {

// How much work one hash takes. The program hashes at sound(); a stored hash
// carries its own cost, so verifying always works whatever cost made it.
struct Cost {
    unsigned long long operations;
    std::size_t memoryBytes;

    // libsodium's cost for interactive logins (a fraction of a second).
    static Cost sound();
    // The least the library allows: for test runs only.
    static Cost cheapest();
};

// The cost of the hashes made from now on. Tests lower it to stay fast.
void setCost(const Cost& cost);
Cost cost();

// The text to store in Security.UserPassword for this password.
QString hash(const QString& password);

// Whether the password matches a stored hash. A stored value that is not a
// hash of ours never matches.
bool verify(const QString& storedHash, const QString& password);

} // namespace core::passwords
