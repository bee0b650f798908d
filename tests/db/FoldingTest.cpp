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
        // An accented letter typed as one character or as a letter and its
        // accent, as a Mac names files.
        {"Café.doc", "CAFE\u0301.DOC", true},
        {"zoe\u0308", "ZOË", true},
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

TEST(IgnorableTest, TheCharactersThatShowNothingAreTakenOutAndNoOthers)
{
    const struct {
        char32_t c;
        bool ignorable;
    } cases[] = {
        {0x00AD, true},  {0x034F, true},  {0x115F, true},  {0x200B, true},   {0x200C, true},
        {0x200D, true},  {0x2060, true},  {0x3164, true},  {0xFE0F, true},   {0xFEFF, true},
        {0xFFA0, true},  {0xE0001, true}, {0xE0067, true}, {0xE01EF, true},  {0xE0FFF, true},
        {U'a', false},   {U' ', false},   {0x00AC, false}, {0x00AE, false},  {0x0300, false},
        {0x2800, false}, {0x2070, false}, {0x1F469, false}, {0xE1000, false}, {0x10FFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(uint(c.c)));
        EXPECT_EQ(db::isDefaultIgnorable(c.c), c.ignorable);
    }
    // Whole characters go, pairs beyond the first plane included; a half
    // pair stays as it is.
    EXPECT_EQ(db::withoutIgnorables(QString::fromUtf8("No\u00ADt\u200De\u034Fs\uFE0F")), QStringLiteral("Notes"));
    EXPECT_EQ(db::withoutIgnorables(QString::fromUtf8("\U0001F3F4\U000E0067\U000E007F")),
              QString::fromUtf8("\U0001F3F4"));
    const QString half = QString(QChar(char16_t(0xD83D))) + QLatin1Char('x');
    EXPECT_EQ(db::withoutIgnorables(half), half);
}

} // namespace
