#include "members/LastNames.h"
#include "tests/support/TestEnv.h"

using namespace testing_support;

namespace {

TEST(LastNames, ALastNameFallsUnderAPrefixWithoutRegardToCaseAccentsOrLeadingBlanks)
{
    const struct {
        const char* lastName;
        const char* prefix;
        bool under;
    } cases[] = {
        {"Özdemir", "O", true},
        {"émile", "E", true},
        {"Ørsted", "o", true},
        {"Łukasz", "L", true},
        {"Æbelø", "Ae", true},
        {"Straße", "strass", true},
        {"\u0130nce", "i", true},       // a capital I with a dot
        {"e\u0301mile", "Em", true},    // an accent typed as its own character
        {"\uff33mith", "S", true},      // a wide letter
        {"  olsen", "O", true},
        {"\u00a0\tNash", "n", true},    // a no-break space and a tab
        {"Evans", "\u00c9", true},      // the prefix's accent does not count either
        {"Mčkay", "Mc", true},
        {"McKay", "Mč", true},
        {"'t Hooft", "T", false},
        {"'t Hooft", "'", true},
        {"O'Brien", "O'", true},
        {"Oz", "Ö'", false},
        {"", "A", false},
        {"Smith", "", true},
        {"Борис", "б", true},
        {"Σοφία", "ς", true},           // a final sigma is a sigma
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lastName) + " under " + c.prefix);
        EXPECT_EQ(lastnames::fallsUnder(QString::fromUtf8(c.lastName), QString::fromUtf8(c.prefix)), c.under);
    }
}

TEST(LastNames, ATypedLastNameLosesItsLeadingBlanksOnly)
{
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("  van Dyke ")), QStringLiteral("van Dyke "));
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("\u00a0Nash")), QStringLiteral("Nash"));
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("   ")), QString());
}

} // namespace
