// SQL the program builds itself: SQLite's dialect, never translated, with
// its values bound to `?` marks and converted as fields convert them.

#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using testing_support::DbTest;

// Each test opens its own connection on the fixture's database file in SetUp, so env.scalar and
// env.insert work on the same rows the connection under test writes.
class BoundValuesTest : public DbTest {
protected:
    void SetUp() override { connection.open(env.databasePath()); }
    db::Connection connection;
};

// One row of the table-driven test: the value bound to the single `?`, what Recordset::value gives
// back for the column, and SQLite's typeof-and-text of what was stored. An empty stored string
// stands for SQL NULL, because typeof(NULL) || ':' || NULL is itself NULL.
struct BoundCase {
    const char* column;
    QVariant bound;
    QVariant readBack; // as a recordset field gives it
    const char* stored; // typeof(column) || ':' || column
};

TEST_F(BoundValuesTest, ValuesAreStoredAsFieldsStoreThem)
{
    // A time written into a date-time column carries this date, so the time cases expect it both
    // in the stored text and in the QDateTime read back.
    const QDate timeOnly = db::timeOnlyDate();
    // A null QString is stored as empty text. An invalid QVariant, or an empty string bound to a
    // date column, is stored as NULL. A bare QDate reads back as midnight, an int widens to
    // qint64, and " 12 " is trimmed to integer 12. The first subject's stray `?`, quotes and `--`
    // are stored literally, so they are not taken as marks or SQL.
    const BoundCase cases[] = {
        {"MeetingSubject", QStringLiteral("O'Brien \"x\" -- ; ?"), QStringLiteral("O'Brien \"x\" -- ; ?"), "text:O'Brien \"x\" -- ; ?"},
        {"MeetingSubject", QString(), QString(), "text:"},
        {"MeetingSubject", QVariant(), QVariant(), ""},
        {"MeetingDate", QDate(2026, 12, 14), QDateTime(QDate(2026, 12, 14), QTime(0, 0)), "text:2026-12-14 00:00:00"},
        {"MeetingDate", QDateTime(QDate(2026, 12, 14), QTime(9, 5)), QDateTime(QDate(2026, 12, 14), QTime(9, 5)),
         "text:2026-12-14 09:05:00"},
        {"MeetingStartTime", QTime(21, 5), QDateTime(timeOnly, QTime(21, 5)), "text:1899-12-30 21:05:00"},
        // Text written into a date or time column is read as the user's
        // short date or a time, as a field reads it.
        {"MeetingDate", QStringLiteral("12/14/2026"), QDateTime(QDate(2026, 12, 14), QTime(0, 0)), "text:2026-12-14 00:00:00"},
        {"MeetingEndTime", QStringLiteral("9:05 PM"), QDateTime(timeOnly, QTime(21, 5)), "text:1899-12-30 21:05:00"},
        {"MeetingDate", QStringLiteral(""), QVariant(), ""},
        {"MemberId", qint64(5000000000), qint64(5000000000), "integer:5000000000"},
        {"MemberId", 7, qint64(7), "integer:7"},
        {"MemberId", QStringLiteral(" 12 "), qint64(12), "integer:12"},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- " + c.bound.toString().toStdString());
        const QString column = QString::fromUtf8(c.column);
        // Each case starts from an empty table, so the scalar below reads only the row just
        // inserted.
        connection.run(QStringLiteral("DELETE FROM MeetingInfo"));
        // run returns the number of rows changed, so 1 means exactly one row went in.
        EXPECT_EQ(connection.run(QStringLiteral("INSERT INTO MeetingInfo (\"%1\") VALUES (?)").arg(column), {c.bound}), 1);
        // The typeof prefix separates text, integer and NULL storage that the bare value would
        // blur. For example, "text:2026-12-14 00:00:00" shows a date is kept as text.
        EXPECT_EQ(env.scalar(QStringLiteral("select typeof(%1) || ':' || %1 from MeetingInfo").arg(column)),
                  *c.stored ? QVariant(QString::fromUtf8(c.stored)) : QVariant());
        db::Recordset rs = connection.query(QStringLiteral("SELECT * FROM MeetingInfo"));
        EXPECT_EQ(rs.value(column), c.readBack);
        // The same value found again, bound in a comparison.
        if (!c.bound.isNull() && c.readBack.isValid()) {
            // The bound value is the read-back, for example a QDateTime rather than the text
            // "12/14/2026". It must convert to the same stored text the insert produced, or no row
            // would match.
            EXPECT_EQ(connection.query(QStringLiteral("SELECT * FROM MeetingInfo WHERE \"%1\" = ?").arg(column), {c.readBack})
                          .recordCount(),
                      1);
        }
    }
}

// Each refused update also sets MeetingSubject. Finding "kept" at the end shows a value that does
// not convert stops the whole statement before any column changes.
TEST_F(BoundValuesTest, AValueThatDoesNotFitItsColumnIsRefusedAndNothingRuns)
{
    const qint64 key = env.insert("MeetingInfo", {{"MeetingSubject", "kept"}});
    // "tomorrow" is not a short date, "25:00" is past the last hour, and "12abc" has letters after
    // its digits.
    const std::pair<const char*, QVariant> refused[] = {
        {"MeetingDate", QStringLiteral("tomorrow")},
        {"MeetingStartTime", QStringLiteral("25:00")},
        {"MemberId", QStringLiteral("12abc")},
    };
    for (const auto& [column, value] : refused) {
        SCOPED_TRACE(column);
        try {
            connection.run(QStringLiteral("UPDATE MeetingInfo SET MeetingSubject = ?, %1 = ? WHERE MeetingId = ?").arg(QLatin1String(column)),
                           {QStringLiteral("changed"), value, key});
            ADD_FAILURE() << "accepted";
        } catch (const db::InputError& e) {
            // The message must quote the offending text.
            EXPECT_TRUE(e.message().contains(value.toString())) << e.message().toStdString();
        }
    }
    // The table holds only the row inserted above, so no WHERE is needed.
    EXPECT_EQ(env.scalar("select MeetingSubject from MeetingInfo"), QVariant("kept"));
}

TEST_F(BoundValuesTest, TheStatementIsTakenAsItStands)
{
    // Double quotes delimit names, Yes and No are names, nothing is rewritten.
    connection.run(QStringLiteral("CREATE TABLE \"Yes No\" (\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT, No TEXT, Yes TEXT)"));
    // Binding the same text to both columns makes this row the only one where No equals Yes.
    connection.run(QStringLiteral("INSERT INTO \"Yes No\" (No, Yes) VALUES (?, ?)"), {QStringLiteral("same"), QStringLiteral("same")});
    connection.run(QStringLiteral("INSERT INTO \"Yes No\" (No, Yes) VALUES (?, ?)"), {QStringLiteral("a"), QStringLiteral("b")});
    // The double-quoted "No" and "Yes" are the two columns, not string literals, which is why
    // exactly one row compares equal.
    db::Recordset equal = connection.query(QStringLiteral("SELECT * FROM \"Yes No\" WHERE \"No\" = \"Yes\""));
    EXPECT_EQ(equal.recordCount(), 1);
    EXPECT_EQ(equal.text(QStringLiteral("No")), QStringLiteral("same"));
    // A recordset over the whole table changes rows like any other.
    db::Recordset rs = connection.query(QStringLiteral("SELECT * FROM \"Yes No\" WHERE No = ?"), {QStringLiteral("a")});
    // Stops the test before setValue is called on an empty recordset.
    ASSERT_FALSE(rs.eof());
    // setValue and then update write back to the row the recordset stands on. The ordered
    // group_concat shows only the second row changed.
    rs.setValue(QStringLiteral("Yes"), QStringLiteral("changed"));
    rs.update();
    EXPECT_EQ(env.scalar("select group_concat(Yes, ',') from (select Yes from [Yes No] order by Id)"), QVariant("same,changed"));
    // The Jet dialect's own forms are not SQLite's.
    EXPECT_THROW(connection.run(QStringLiteral("DELETE * FROM \"Yes No\"")), db::Error);
}

TEST_F(BoundValuesTest, MarksAndValuesMustAgree)
{
    // With one `?`, both zero values and two values are refused before running, and the message
    // names the one value expected.
    for (const QVariantList& values : {QVariantList{}, QVariantList{1, 2}}) {
        try {
            connection.query(QStringLiteral("SELECT * FROM MemberInformation WHERE MemberId = ?"), values);
            ADD_FAILURE() << "ran";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("1 value"))) << e.message().toStdString();
        }
    }
    // A value with no mark to take it is refused as well.
    EXPECT_THROW(connection.run(QStringLiteral("DELETE FROM MemberInformation"), {1}), db::Error);
    // A string holding two statements is refused. MemberType still counting 5 rows shows its
    // DELETE never ran.
    EXPECT_THROW(connection.run(QStringLiteral("DELETE FROM MemberInformation; DELETE FROM MemberType")), db::Error);
    EXPECT_EQ(env.scalar("select count(*) from MemberType"), QVariant(qint64(5)));
}

} // namespace
