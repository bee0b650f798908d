#include "members/LastNames.h"

#include "common/Database.h"
#include "db/Connection.h"
#include "tests/support/TestEnv.h"

using namespace testing_support;

namespace {

TEST(LastNames, ATypedLastNameLosesItsLeadingBlanksOnly)
{
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("  van Dyke ")), QStringLiteral("van Dyke "));
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("\u00a0Nash")), QStringLiteral("Nash"));
    EXPECT_EQ(lastnames::typedForm(QStringLiteral("   ")), QString());
}

// A last name is stored only when it falls under an active letter; what a
// name shows nothing of (a soft hyphen, a joiner, a byte order mark) does
// not keep it from its letter.
TEST(LastNames, ANameUnderNoActiveLetterIsRefused)
{
    TestEnv env;
    const struct {
        const char16_t* name;
        bool stored;
    } cases[] = {
        {u"Smith", true},          {u"  smith", true},         {u"\u00c9mile", true},
        {u"\u00ADSmith", true},     {u"\uFEFFOlsen", true},     {u"\u200D\u00ADZimmer", true},
        {u"'t Hooft", false},      {u"9Lives", false},         {u"\u00AD", false},
        {u"\u00AD'Brien", false},
    };
    db::Connection connection = common::openConnection();
    for (const auto& c : cases) {
        const QString name = QStringView(c.name).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(lastnames::refusal(connection, name).isEmpty(), c.stored);
    }
    EXPECT_FALSE(lastnames::refusal(connection, QStringLiteral("   ")).isEmpty());
    connection.close();
}

} // namespace
