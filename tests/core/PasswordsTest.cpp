/*
 * Tests core::passwords::hash and verify. A stored password is an argon2id string that is salted,
 * so one password hashes differently each time. It verifies only the exact password, with regard
 * to case, and a stored value that is not a hash never matches.
 */
#include "core/Passwords.h"

#include <gtest/gtest.h>

namespace {

TEST(Passwords, StoredAsASaltedHashThatOnlyTheRightPasswordMatches)
{
    const QString first = core::passwords::hash(QStringLiteral("Secret'1"));
    const QString second = core::passwords::hash(QStringLiteral("Secret'1"));
    EXPECT_FALSE(first.contains(QStringLiteral("Secret")));
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(first, second); // salted
    EXPECT_TRUE(core::passwords::verify(first, QStringLiteral("Secret'1")));
    EXPECT_TRUE(core::passwords::verify(second, QStringLiteral("Secret'1")));
    // The password compares with regard to case.
    EXPECT_FALSE(core::passwords::verify(first, QStringLiteral("secret'1")));
    EXPECT_FALSE(core::passwords::verify(first, QString()));
    // A stored value that is no hash (a password kept in clear) never matches.
    EXPECT_FALSE(core::passwords::verify(QStringLiteral("Secret'1"), QStringLiteral("Secret'1")));
    EXPECT_FALSE(core::passwords::verify(QString(), QString()));
}

} // namespace

namespace {

TEST(Passwords, TheProgramHashesAtASoundCostAndAnyCostVerifies)
{
    // The current cost is saved and then restored after one hash at Cost::sound(), so the other
    // tests keep their cost.
    const core::passwords::Cost lowered = core::passwords::cost();
    core::passwords::setCost(core::passwords::Cost::sound());
    const QString sound = core::passwords::hash(QStringLiteral("pw"));
    core::passwords::setCost(lowered);
    // libsodium's interactive cost: 64 MiB, two passes.
    EXPECT_TRUE(sound.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << sound.toStdString();
    EXPECT_TRUE(core::passwords::verify(sound, QStringLiteral("pw")));
    EXPECT_FALSE(core::passwords::verify(sound, QStringLiteral("PW")));
}

} // namespace
