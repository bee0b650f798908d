// The one case folding: in the program and, through the folding function
// every connection knows, in statements.

#include "db/Connection.h"
#include "db/Folding.h"
#include "db/Recordset.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testing_support::DbTest;

using FoldingTest = DbTest;

TEST_F(FoldingTest, NamesAreOneWhateverTheCaseOfAnyLetterButAccentsCount)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Émile.doc", "émile.doc", true},
        {"ZOË", "zoë", true},
        {"Report.DOC", "report.doc", true},
        {"O'Neil's notes.txt", "o'neil'S NOTES.TXT", true},
        {"ΣΟΦΊΑ", "σοφία", true},
        {"Emile.doc", "Émile.doc", false},
        {"zoe", "zoë", false},
        {"O'Neil", "ONeil", false},
    };
    db::Connection connection;
    connection.open(env.databasePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(db::folded(a) == db::folded(b), c.same);
        // The database folds exactly as the program does.
        db::Recordset rs = connection.query(QStringLiteral("SELECT folded(?), folded(?), folded(?) = folded(?)"),
                                            {a, b, a, b});
        EXPECT_EQ(rs.value(0).toString(), db::folded(a));
        EXPECT_EQ(rs.value(1).toString(), db::folded(b));
        EXPECT_EQ(rs.value(2).toLongLong() == 1, c.same);
    }
    EXPECT_TRUE(connection.query(QStringLiteral("SELECT folded(NULL)")).value(0).isNull());
}

} // namespace
