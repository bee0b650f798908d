#include "members/LastNames.h"
#include "tests/support/TestEnv.h"

using namespace testing_support;

namespace {

TEST(LastNames, ATypedLastNameLosesItsLeadingBlanksOnly)
{
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("  van Dyke ")), QStringLiteral("van Dyke "));
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("\u00a0Nash")), QStringLiteral("Nash"));
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("   ")), QString());
}

} // namespace
