// Recordsets: writing rows through them, the keys and defaults the database
// fills in, date/time columns, letter case and exact text.

#include "db/Connection.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using testing_support::DbTest;

// Turns a UTF-8 C string into a QString. The case tables below hold table and column names with
// spaces, and test texts with non-ASCII letters, and these must reach the API unchanged.
QString str(const char* text) { return QString::fromUtf8(text); }

// Runs each test against the file that env names. Rows are seeded and checked through env (insert,
// scalar), while the code under test works through this fixture's own connection. A check then
// reads the table itself rather than the recordset's view of it.
class RecordsetTest : public DbTest {
protected:
    // Opens the fixture's connection before every test. A test that closes it, as the reading test
    // does, reopens it itself.
    void SetUp() override { connection.open(env.databasePath()); }
    // Every query a test opens is wrapped as db::JetSql, the same type that statements passed to
    // execute take.
    db::Recordset open(const QString& sql) { return connection.openRecordset(db::JetSql(sql)); }
    // Returns one column as text from every row of a query, walking from the first row with eof
    // and moveNext. An empty result gives an empty list. A null cell comes back as empty text,
    // which is why the city lists below hold "" for rows with no City.
    QStringList column(const QString& sql, const QString& name)
    {
        QStringList out;
        // The recordset lives only for this loop, so it is gone before the caller compares the
        // list.
        for (db::Recordset rs = open(sql); !rs.eof(); rs.moveNext()) out << rs.text(name);
        return out;
    }
    // Tests that close this connection must reopen it before using open or column again.
    db::Connection connection;
};

// ---------------------------------------------------------------- writes

enum class Filled { Yes, One, Today, Now };

// One table's expectations for UpdateGivesTheKeyAndTheDefaultsAtOnce. The recordset writes only
// column = value. The database must then fill in the counter key, when one is named, and every
// listed default.
struct DefaultCase {
    const char* table;
    const char* key; // counter key, or empty
    const char* column;
    const char* value;
    // Each pair is a column the database must fill and the form it must take. Yes is boolean true,
    // One is the integer 1, Today is midnight of the current date, and Now is the current date and
    // time.
    std::vector<std::pair<const char*, Filled>> defaults;
};

// FieldInfo has no counter key, so its key text is empty and the key check is skipped for it.
const DefaultCase kDefaults[] = {
    {"MemberInformation", "MemberId", "LastName", "Smith", {{"Active", Filled::Yes}}},
    {"EventInformation", "EventIdentification", "EventName", "Picnic",
     {{"Active", Filled::Yes}, {"EventDate", Filled::Today}}},
    {"Personal Information", "PersonalInformationId", "First Name", "Dora", {{"Active", Filled::One}}},
    {"TabInfo", "TabId", "TabNam", "Contacts", {{"TabEdit", Filled::One}}},
    {"FieldInfo", "", "FieldName", "Phone", {{"FieldEdit", Filled::One}}},
    {"Contributions", "ContributionId", "ContributionNotes", "Dues", {{"ContributionDate", Filled::Now}}},
    {"Attachments", "AttachmentsId", "AttachmentsName", "a.txt", {{"AttachmentsDate", Filled::Now}}},
    {"MeetingInfo", "MeetingId", "MeetingSubject", "Call", {{"MeetingEnteredDate", Filled::Now}}},
    {"Resources", "DocumentId", "DocumentName", "form.pdf", {{"DocumentDate", Filled::Today}}},
};

// For each table a single addNew, setValue and update follow one another. Right after update the
// same recordset must already show the new key and every default, with no new query.
TEST_F(RecordsetTest, UpdateGivesTheKeyAndTheDefaultsAtOnce)
{
    for (const DefaultCase& c : kDefaults) {
        SCOPED_TRACE(c.table);
        // The window opens one second before the write and closes one second after it. A default
        // written right at the edge of a second still falls inside.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // quoteIdentifier is needed because names such as Personal Information hold a space.
        db::Recordset rs = open(QStringLiteral("select * from %1").arg(db::quoteIdentifier(str(c.table))));
        rs.addNew();
        rs.setValue(str(c.column), str(c.value));
        rs.update();
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        EXPECT_EQ(rs.text(str(c.column)), str(c.value));
        // This tests the first character of key, so an empty key text is false and the key checks
        // are skipped.
        if (*c.key) {
            // The key must come back as a 64-bit integer variant, not as text or a 32-bit int.
            EXPECT_EQ(rs.value(str(c.key)).typeId(), QMetaType::LongLong);
            EXPECT_GT(rs.value(str(c.key)).toLongLong(), 0);
        }
        for (const auto& [name, filled] : c.defaults) {
            SCOPED_TRACE(name);
            const QVariant v = rs.value(str(name));
            switch (filled) {
            case Filled::Yes: EXPECT_EQ(v, QVariant(true)); break;
            case Filled::One: EXPECT_EQ(v, QVariant(qint64(1))); break;
            // The date may be taken on either side of midnight, so midnight of before's date or of
            // after's date both pass. For example, before at 23:59:59 one day and after at
            // 00:00:01 the next accept either day.
            case Filled::Today:
                ASSERT_EQ(v.typeId(), QMetaType::QDateTime);
                EXPECT_TRUE(v.toDateTime() == QDateTime(before.date(), QTime(0, 0))
                            || v.toDateTime() == QDateTime(after.date(), QTime(0, 0)));
                break;
            case Filled::Now:
                ASSERT_EQ(v.typeId(), QMetaType::QDateTime);
                // The lower bound drops before's milliseconds, so a value stored in whole seconds
                // still passes. For example, before at 10:00:00.700 gives a bound of 10:00:00, and
                // a stored 10:00:00 is accepted.
                EXPECT_GE(v.toDateTime(), before.addMSecs(-before.time().msec()));
                EXPECT_LE(v.toDateTime(), after);
                break;
            }
        }
        // The database holds what the recordset shows.
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from %1 where %2 = '%3'")
                                 .arg(db::quoteIdentifier(str(c.table)), db::quoteIdentifier(str(c.column)), str(c.value))),
                  QVariant(qint64(1)));
    }
}

// Covers edits, deletes and a new row edited twice, all through one recordset over
// MemberInformation, with each result checked in the table.
TEST_F(RecordsetTest, EditsAndDeletesReachTheTable)
{
    for (const char* name : {"Adams", "Baker", "Carter"}) env.insert("MemberInformation", {{"LastName", name}});
    db::Recordset rs = open("select * from MemberInformation");
    // recordCount is the full number of rows, 3, straight after opening, before any move to the
    // end.
    EXPECT_EQ(rs.recordCount(), 3);
    // Moves to the second row. The table check below expects the change on Baker's row.
    rs.moveNext();
    rs.setValue("City", "Mesa");
    // Column names match without regard to case, so zip reaches Zip, as the table check reads it.
    rs.setValue("zip", "85201"); // names without regard to case
    // updateBatch writes the pending changes. The recordset then still shows the new City.
    rs.updateBatch();
    EXPECT_EQ(rs.text("City"), "Mesa");
    EXPECT_EQ(env.scalar("select City || '/' || Zip from MemberInformation where LastName = 'Baker'"), QVariant("Mesa/85201"));
    // Only one row gained a City, so the write touched Baker's row alone.
    EXPECT_EQ(env.scalar("select count(*) from MemberInformation where City is not null"), QVariant(qint64(1)));

    // Deletes Baker. The count drops to 2, and reading the current row throws until the recordset
    // moves. moveNext then lands on Carter, the row that followed the deleted one.
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_THROW(rs.value("LastName"), db::Error); // the deleted row is no longer current
    rs.moveNext();
    EXPECT_EQ(rs.text("LastName"), "Carter");
    EXPECT_EQ(column("select * from MemberInformation", "LastName"), (QStringList{"Adams", "Carter"}));

    // A new row, written, then changed through the same recordset.
    rs.addNew();
    // A new row is written by update. Its counter key can be read at once from the same recordset.
    rs.setValue("LastName", "Dunn");
    rs.update();
    const qint64 key = rs.value("MemberId").toLongLong();
    // A second setValue and update on the row just added changes that row rather than adding
    // another. The table then holds Adams, Carter and Dunn, three rows.
    rs.setValue("FirstName", "Dee");
    rs.update();
    EXPECT_EQ(env.scalar(QStringLiteral("select FirstName from MemberInformation where MemberId = %1").arg(key)), QVariant("Dee"));
    EXPECT_EQ(env.scalar("select count(*) from MemberInformation"), QVariant(qint64(3)));
}

// Moving off a row that has pending changes writes them. Trace: Avondale is set on row 1 and
// moveNext writes it. Buckeye is set on row 2 and movePrevious writes it. Chandler overwrites row
// 1 and moveLast writes it. Casa Grande is set on row 3 and moveFirst writes it. A new row also
// reaches the table when the recordset moves off it, and the recordset then stands on Adams.
TEST_F(RecordsetTest, MovingOffAChangedRowWritesItThere)
{
    for (const char* name : {"Adams", "Baker", "Carter"}) env.insert("MemberInformation", {{"LastName", name}});
    // Ordered by MemberId so the list follows insert order. Rows with a null City read as empty
    // text.
    auto cities = [&] { return column("select * from MemberInformation order by MemberId", "City"); };
    db::Recordset rs = open("select * from MemberInformation");
    rs.setValue("City", "Avondale");
    rs.moveNext();
    EXPECT_EQ(cities(), (QStringList{"Avondale", "", ""}));
    rs.setValue("City", "Buckeye");
    rs.movePrevious();
    EXPECT_EQ(cities(), (QStringList{"Avondale", "Buckeye", ""}));
    rs.setValue("City", "Chandler");
    rs.moveLast();
    rs.setValue("City", "Casa Grande");
    rs.moveFirst();
    EXPECT_EQ(cities(), (QStringList{"Chandler", "Buckeye", "Casa Grande"}));
    rs.addNew();
    rs.setValue("LastName", "Dunn");
    rs.moveFirst();
    EXPECT_EQ(column("select * from MemberInformation order by MemberId", "LastName"),
              (QStringList{"Adams", "Baker", "Carter", "Dunn"}));
    EXPECT_EQ(rs.text("LastName"), "Adams");
}

// Rows marked FieldEdit = 2 are kept apart from the table's shipped rows, which must survive.
// Trace: the added row Never is dropped and the current row falls back to Adams. Adams is deleted
// together with its pending change, and moveFirst finds Baker. The last row, Dunn, is deleted and
// movePrevious finds Carter. moveNext then reaches eof because Dunn is gone.
TEST_F(RecordsetTest, DeletingWalksOverDeletedRows)
{
    for (const char* name : {"Adams", "Baker", "Carter", "Dunn"}) env.insert("FieldInfo", {{"FieldName", name}, {"FieldEdit", 2}});
    db::Recordset rs = open("select * from FieldInfo where FieldEdit = 2");
    // A row being added is dropped; changes pending on a row go with it.
    rs.addNew();
    rs.setValue("FieldName", "Never");
    // Deleting a row that is still being added writes nothing. The current row returns to the
    // first row, Adams.
    rs.deleteCurrent();
    EXPECT_EQ(rs.text("FieldName"), "Adams");
    rs.setValue("FieldDescription", "pending");
    rs.deleteCurrent();
    rs.moveFirst();
    EXPECT_EQ(rs.text("FieldName"), "Baker");
    rs.moveLast();
    rs.deleteCurrent();
    rs.movePrevious();
    EXPECT_EQ(rs.text("FieldName"), "Carter");
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // The designer's way: delete, move to the next row.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 0);
    rs.moveFirst();
    EXPECT_TRUE(rs.eof());
    // Neither the marked rows nor the dropped Never row are left in the table.
    EXPECT_EQ(env.scalar("select count(*) from FieldInfo where FieldEdit = 2 or FieldName = 'Never'"), QVariant(qint64(0)));
    EXPECT_EQ(env.scalar("select count(*) from FieldInfo"), QVariant(qint64(3))); // the shipped fields
}

// A second connection adds a row after this recordset has written its own. moveLast must still
// land on the row this recordset added, and that row's key must find Mine in the table.
TEST_F(RecordsetTest, NewRowIsTheLastRowEvenWhenOthersWroteMeanwhile)
{
    db::Connection other;
    other.open(env.databasePath());
    env.insert("Personal Information", {{"First Name", "Ann"}});
    db::Recordset rs = open("select * from [Personal Information]");
    rs.addNew();
    rs.setValue("First Name", "Mine");
    // updateBatch writes the new row before the other connection inserts, so the other
    // connection's row is the newer one in the table.
    rs.updateBatch();
    other.execute(db::JetSql("INSERT INTO [Personal Information] ([First Name]) VALUES ('Theirs')"));
    rs.moveLast();
    EXPECT_EQ(rs.text("First Name"), "Mine");
    EXPECT_EQ(env.scalar(QStringLiteral("select [First Name] from [Personal Information] where PersonalInformationId = %1")
                             .arg(rs.value("PersonalInformationId").toLongLong())),
              QVariant("Mine"));
}

// A table and a text column used to find its rows. The list below covers tables with and without a
// counter key.
struct VanishedCase {
    const char* table;
    const char* column;
};

// With and without a counter key: a table without one reuses the place of
// the highest row once it is deleted.
const VanishedCase kVanished[] = {{"MemberInformation", "LastName"}, {"EmployerInformation", "Name"},
                                  {"FieldInfo", "FieldName"}};

// The other connection deletes the row this recordset stands on and inserts newer. In a table
// without a counter key, newer can take the deleted row's place. Both an edit and a delete of the
// vanished row must throw an Error saying it was deleted. The table must still hold first and
// newer, unchanged.
TEST_F(RecordsetTest, ARowDeletedMeanwhileIsNeitherEditedNorDeleted)
{
    db::Connection other;
    other.open(env.databasePath());
    for (const VanishedCase& c : kVanished) {
        SCOPED_TRACE(c.table);
        const QString table = str(c.table);
        const QString col = str(c.column);
        // Clearing the shipped rows leaves only the two inserted rows, so newer can take the place
        // second had.
        other.execute(db::JetSql("delete from " + table)); // the shipped rows
        env.insert(table, {{col, "first"}});
        env.insert(table, {{col, "second"}});
        // Two passes on the same two rows: first an edit, then a delete.
        for (bool deleting : {false, true}) {
            db::Recordset rs = open("select * from " + table);
            rs.moveLast();
            ASSERT_EQ(rs.text(col), "second");
            other.execute(db::JetSql(QStringLiteral("delete from %1 where %2 = 'second'").arg(table, col)));
            other.execute(db::JetSql(QStringLiteral("insert into %1 (%2) values ('newer')").arg(table, col)));
            try {
                if (deleting) {
                    rs.deleteCurrent();
                } else {
                    rs.setValue(col, "edited");
                    rs.update();
                }
                // Reached only when neither the edit nor the delete threw.
                ADD_FAILURE() << "the change was not refused";
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.message().contains("deleted")) << e.message().toStdString();
            }
            EXPECT_EQ(column("select * from " + table, col), (QStringList{"first", "newer"}));
            // Renames newer back to second, so the next pass finds second as its last row again.
            other.execute(db::JetSql(QStringLiteral("update %1 set %2 = 'second' where %2 = 'newer'").arg(table, col)));
        }
    }
}

// Recordsets over joins, column lists, aggregates, grouping, unions, subqueries or DISTINCT must
// refuse addNew, setValue and deleteCurrent with an Error, and their row count must stay the same.
// A recordset over all the columns of one table can be written, whatever its conditions and order.
TEST_F(RecordsetTest, OnlyARecordsetOverOneWholeTableChangesRows)
{
    env.insert("MemberInformation", {{"LastName", "Smith"}, {"MemberTypeId", 1}});
    const char* const readOnly[] = {
        "SELECT MemberInformation.MemberId, MemberType.MemberType FROM MemberInformation LEFT JOIN MemberType ON "
        "MemberInformation.MemberTypeId = MemberType.MemberTypeId",
        "select LastName from MemberInformation",
        "select count(*) from MemberInformation",
        "select * from MemberInformation, MemberType",
        "select * from MemberInformation inner join MemberType on MemberInformation.MemberTypeId = MemberType.MemberTypeId",
        "select * from MemberInformation group by LastName",
        "select * from MemberInformation where 1 = 1 union select * from MemberInformation",
        "select * from (select * from MemberInformation)",
        "SELECT DISTINCT * FROM MemberInformation",
    };
    for (const char* sql : readOnly) {
        SCOPED_TRACE(sql);
        db::Recordset rs = open(str(sql));
        ASSERT_FALSE(rs.eof());
        const qint64 rows = rs.recordCount();
        EXPECT_THROW(rs.addNew(), db::Error);
        // The first column is used because the write must be refused whatever column it names.
        EXPECT_THROW(rs.setValue(rs.fieldName(0), 7), db::Error);
        EXPECT_THROW(rs.deleteCurrent(), db::Error);
        EXPECT_EQ(rs.recordCount(), rows);
    }
    // The count, key and name joined give 11Smith: still one row with key 1 and name Smith, so no
    // refused call changed anything.
    EXPECT_EQ(env.scalar("select count(*) || MemberId || LastName from MemberInformation"), QVariant("11Smith"));

    // The program's texts over one whole table, in whatever order, with
    // whatever conditions: their rows can be changed, and stored files stay
    // in the database until asked for.
    env.insert("Attachments", {{"AttachmentsName", "a.doc"}, {"MemberId", 1}, {"Attachments", QByteArray("bytes")}});
    const char* const writable[] = {
        "select * from Attachments where MemberId=1 ORDER BY Attachments.AttachmentsName, Attachments.AttachmentVersion DESC;",
        "select * from Attachments where AttachmentsName = 'a.doc' ORDER BY AttachmentVersion desc, AttachmentsId",
        "SELECT Attachments.* FROM Attachments WHERE (((Attachments.AttachmentsName) Like 'a%') AND MemberId = 1)  "
        "ORDER BY AttachmentsName ASC",
        "select * from Attachments where MemberId in (select MemberId from MemberInformation group by LastName) limit 5",
        "SELECT * FROM Attachments WHERE MemberId = 1 AND AttachmentsName <> 'x, y' ORDER BY 2, 3",
    };
    // Each query's own text is stored as the description, so every pass writes a value that
    // differs from the one before. Attachments holds a single row here, so the scalar reads that
    // row.
    for (const char* sql : writable) {
        SCOPED_TRACE(sql);
        db::Recordset rs = open(str(sql));
        ASSERT_FALSE(rs.eof());
        rs.setValue("AttachmentDescription", sql);
        rs.update();
        EXPECT_EQ(env.scalar("select AttachmentDescription from Attachments"), QVariant(str(sql)));
        // 5 is the length of the stored bytes, and it is still reported after the update.
        EXPECT_EQ(rs.actualSize("Attachments"), 5);
    }
}

// ---------------------------------------------------------------- yes and no

struct FlagCase {
    const char* table;
    const char* name;   // a text column to find the row by
    const char* flag;   // the flag column
    const char* active; // the program's own text that lists the active rows
    bool yesNo;         // a Yes/No column, not a number
};

// The active rows of each table are found by the program's own texts, which
// compare some flags with Yes and others with 1.
const FlagCase kFlags[] = {
    {"MemberInformation", "LastName", "Active", "select * from [MemberInformation] Where [LastName] like 'S%' and Active = yes", true},
    {"EventInformation", "EventName", "Active", "select * from [EventInformation] Where [EventName] like 'S%' and Active = yes", true},
    {"Personal Information", "First Name", "Active", "select * from [Personal Information] Where Active = 1", false},
    {"CategoryInfo", "CategoryName", "CategoryActive", "select * from CategoryInfo Where CategoryActive = Yes", true},
    {"NodeInformation", "NodeName", "NodeActive", "select * from NodeInformation Where NodeActive = 1", false},
};

// For each form of true, a row named S1, S2 and so on is added and flagged. The table's active
// query must then count n rows. Clearing the flag gives n - 1, and it is set back to true.
// Afterwards statements set every row's flag at once in each listed form.
TEST_F(RecordsetTest, TrueIsStoredInTheOneFormEveryComparisonFinds)
{
    for (const FlagCase& c : kFlags) {
        SCOPED_TRACE(c.table);
        const QString table = db::quoteIdentifier(str(c.table));
        // Emptying the table first makes the active counts equal n, the number of rows this loop
        // added.
        connection.execute(db::JetSql("delete from " + table));
        // True as the program writes it; a Yes/No column also takes the
        // other forms of Yes.
        QVariantList trues = {true, 1};
        // A Yes/No column also accepts -1 and the texts Yes and True as true.
        if (c.yesNo) trues << -1 << QStringLiteral("Yes") << QStringLiteral("True");
        int n = 0;
        for (const QVariant& value : trues) {
            SCOPED_TRACE(value.toString().toStdString());
            db::Recordset rs = open("select * from " + table);
            rs.addNew();
            // Names start with S so that the active queries' LIKE 'S%' conditions match every
            // added row.
            rs.setValue(str(c.name), QStringLiteral("S%1").arg(++n));
            rs.setValue(str(c.flag), value);
            rs.update();
            EXPECT_EQ(open(str(c.active)).recordCount(), n);
            // Cleared again, as the record view's Delete clears it.
            rs.setValue(str(c.flag), false);
            rs.update();
            EXPECT_EQ(open(str(c.active)).recordCount(), n - 1);
            rs.setValue(str(c.flag), true);
            rs.update();
        }
        // group_concat over distinct flag values gives exactly 1 only when every row stores the
        // integer 1. A row holding true in any other form, such as -1 or text, would add a second
        // entry.
        EXPECT_EQ(env.scalar(QStringLiteral("select group_concat(distinct %1) from %2").arg(str(c.flag), table)), QVariant("1"));
        // Statements: Yes and True as the dialect writes them, and as text.
        const QStringList forms = c.yesNo ? QStringList{"No", "Yes", "'No'", "'True'"} : QStringList{"0", "True"};
        for (const QString& form : forms) {
            SCOPED_TRACE(form.toStdString());
            connection.execute(db::JetSql(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, str(c.flag), form)));
            // A form counts as true when its text holds Yes or True. For example, 'True' expects
            // all n rows active, while No, 'No' and 0 expect none.
            const bool yes = form.contains(QLatin1String("Yes")) || form.contains(QLatin1String("True"));
            EXPECT_EQ(open(str(c.active)).recordCount(), yes ? n : 0);
        }
    }
}

// ---------------------------------------------------------------- keys

TEST_F(RecordsetTest, CounterKeysAreNeverUsedTwice)
{
    // Each entry gives a table, its counter key column and a text column to fill.
    const char* const keyed[][3] = {
        {"Security", "SecurityId", "UserName"},
        {"MemberInformation", "MemberId", "LastName"},
        {"MemberInterest", "MemberInterestId", "Interest"},
        {"Contributions", "ContributionId", "ContributionNotes"},
        {"EventMemberInfo", "EventMemberInfoId", "EventName"},
        {"MeetingInfo", "MeetingId", "MeetingSubject"},
        {"Attachments", "AttachmentsId", "AttachmentsName"},
        {"EventInformation", "EventIdentification", "EventName"},
        {"Personal Information", "PersonalInformationId", "First Name"},
        {"TabInfo", "TabId", "TabNam"},
        {"Resources", "DocumentId", "DocumentName"},
    };
    // Inserts a, b and c, then deletes c, the row with the highest key. The next insert must get a
    // key above c's. After the table is emptied, a further insert must get a key above that one,
    // so no key is reused either way.
    for (const auto& k : keyed) {
        SCOPED_TRACE(k[0]);
        const QString table = db::quoteIdentifier(str(k[0]));
        connection.execute(db::JetSql("delete from " + table)); // the shipped rows too
        qint64 last = 0;
        // env.insert returns the key of the row it added. last keeps c's key.
        for (const char* v : {"a", "b", "c"}) last = env.insert(str(k[0]), {{str(k[2]), v}});
        // The first arg fills %1 and %2, then the second arg fills %3 with the key.
        connection.execute(db::JetSql(QStringLiteral("delete from %1 where %2 = %3").arg(table, str(k[1])).arg(last)));
        const qint64 next = env.insert(str(k[0]), {{str(k[2]), "d"}});
        EXPECT_GT(next, last);
        connection.execute(db::JetSql("delete from " + table));
        EXPECT_GT(env.insert(str(k[0]), {{str(k[2]), "e"}}), next);
    }
}

// Each pass sets the table's sequence to a value at or past a 16-bit or 32-bit limit. The next key
// must be start + 1, for example 5000000001 after 5000000000. The row must then be found by that
// key, show it exactly as text, and accept an edit.
TEST_F(RecordsetTest, KeysBeyondSixteenBitsWork)
{
    for (qint64 start : {qint64(32767), qint64(65535), qint64(2147483647), qint64(5000000000)}) {
        SCOPED_TRACE(start);
        // sqlite_sequence holds the last AUTOINCREMENT value per table. When the table has no
        // entry there, this UPDATE changes nothing, so the check below inserts one.
        connection.execute(db::JetSql(QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = 'MemberInformation'").arg(start)));
        if (env.scalar("select count(*) from sqlite_sequence where name = 'MemberInformation'").toLongLong() == 0)
            connection.execute(db::JetSql(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('MemberInformation', %1)").arg(start)));
        const qint64 key = env.insert("MemberInformation", {{"LastName", "Big"}});
        EXPECT_EQ(key, start + 1);
        const QString keyText = QString::number(key);
        // The key text passes through db::wholeNumber before it goes into the query.
        db::Recordset rs = open("select * from MemberInformation where MemberId = " + db::wholeNumber(keyText, "The member"));
        ASSERT_FALSE(rs.eof());
        // The key reads back as the same decimal digits, for example 5000000001, with no exponent
        // and no cut.
        EXPECT_EQ(rs.text("MemberId"), keyText);
        rs.setValue("City", "Tempe");
        rs.update();
        EXPECT_EQ(env.scalar("select City from MemberInformation where MemberId = " + keyText), QVariant("Tempe"));
    }
}

// ---------------------------------------------------------------- dates and times

struct DateCase {
    // The text as typed into the field.
    const char* text;
    // The date-time the column must hold afterwards.
    QDateTime value;
};

TEST_F(RecordsetTest, DateAndTimeTextGoesInAndComesBackAsDateTime)
{
    // Every time-only case expects this date paired with its time.
    const QDate timeOnly = db::timeOnlyDate();
    // The cases also cover times alone, 12-hour and 24-hour clocks, ISO forms, and text with
    // spaces around it.
    const DateCase cases[] = {
        {"12/14/2026", QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
        {"1/5/2027", QDateTime(QDate(2027, 1, 5), QTime(0, 0))},
        {"12/14/26", QDateTime(QDate(2026, 12, 14), QTime(0, 0))}, // two-digit years: 1930 to 2029
        {"1/1/29", QDateTime(QDate(2029, 1, 1), QTime(0, 0))},
        {"1/1/30", QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
        {"12/14/26 9:05 am", QDateTime(QDate(2026, 12, 14), QTime(9, 5))},
        {"10:30:15", QDateTime(timeOnly, QTime(10, 30, 15))},
        {"10:30", QDateTime(timeOnly, QTime(10, 30))},
        {"9:05 AM", QDateTime(timeOnly, QTime(9, 5))},
        {"9:05 PM", QDateTime(timeOnly, QTime(21, 5))},
        {"12:00:01 AM", QDateTime(timeOnly, QTime(0, 0, 1))},
        {"12/14/2026 10:30:15", QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15))},
        {"12/14/2026 9:05 PM", QDateTime(QDate(2026, 12, 14), QTime(21, 5))},
        {"2026-12-14 10:30:15", QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15))},
        {"2026-12-14", QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
        {" 12/14/2026 ", QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
    };
    // Each text is written through a new row. It must read back as the expected QDateTime, be
    // stored in the table as text in the canonical form, and read the same when the row is opened
    // again.
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        db::Recordset rs = open("select * from MeetingInfo");
        rs.addNew();
        rs.setValue("MeetingDate", str(c.text));
        rs.update();
        EXPECT_EQ(rs.value("MeetingDate"), QVariant(c.value));
        const QString key = rs.text("MeetingId");
        // typeof shows SQLite's storage class. A date stored at midnight is expected as, for
        // example, text:2026-12-14 00:00:00, the form the table check at the end of the next
        // refusal test reads back.
        EXPECT_EQ(env.scalar("select typeof(MeetingDate) || ':' || MeetingDate from MeetingInfo where MeetingId = " + key),
                  QVariant("text:" + db::canonicalDateTime(c.value)));
        db::Recordset again = open("select * from MeetingInfo where MeetingId = " + key);
        // The lowercase column name still finds MeetingDate.
        EXPECT_EQ(again.value("meetingdate"), QVariant(c.value));
    }
    // Date-times and dates go in as they are; empty text writes a null.
    db::Recordset rs = open("select * from MeetingInfo");
    rs.addNew();
    // A QDateTime is written as it is. A QDate is stored at midnight of that date, and empty text
    // stores a null.
    rs.setValue("MeetingStartTime", QDateTime(timeOnly, QTime(8, 0)));
    rs.setValue("MeetingEndTime", QDate(2026, 1, 2));
    rs.setValue("MeetingDate", "");
    rs.update();
    EXPECT_EQ(rs.value("MeetingStartTime"), QVariant(QDateTime(timeOnly, QTime(8, 0))));
    EXPECT_EQ(rs.value("MeetingEndTime"), QVariant(QDateTime(QDate(2026, 1, 2), QTime(0, 0))));
    EXPECT_TRUE(rs.isNull("MeetingDate"));
}

TEST_F(RecordsetTest, DatesWrittenByStatementsAreStoredAsFieldsStoreThem)
{
    // Whatever path writes a date/time column, it holds one form.
    const QDate timeOnly = db::timeOnlyDate();
    // A statement to run, a column to read, and the value that column must then hold. An invalid
    // QVariant means null.
    struct Case {
        const char* sql;
        const char* column;
        QVariant value;
    };
    // The second case sets a date column and a text column to the same text. Only MeetingStartTime
    // becomes a date-time, even though its name is qualified with the table.
    const Case cases[] = {
        {"UPDATE MeetingInfo SET MeetingDate = '12/14/2026' WHERE MeetingId = 1", "MeetingDate",
         QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
        {"UPDATE MeetingInfo SET MeetingInfo.MeetingStartTime = '9:05 PM', MeetingInfo.MeetingSubject = '9:05 PM' "
         "WHERE (MeetingInfo.MeetingId=1);",
         "MeetingStartTime", QDateTime(timeOnly, QTime(21, 5))},
        {"INSERT INTO MeetingInfo (MeetingSubject, MeetingDate, MeetingEndTime) VALUES ('1/5/2027', '1/5/2027', '10:30')",
         "MeetingDate", QDateTime(QDate(2027, 1, 5), QTime(0, 0))},
        {"INSERT INTO MeetingInfo (MeetingSubject, MeetingDate, MeetingEndTime) VALUES ('1/5/2027', '1/5/2027', '10:30')",
         "MeetingEndTime", QDateTime(timeOnly, QTime(10, 30))},
        {"UPDATE MeetingInfo SET MeetingDate = '' WHERE MeetingId = 1", "MeetingDate", QVariant()},
        {"UPDATE MeetingInfo SET MeetingDate = '2026-12-14 10:30:15' WHERE MeetingId = 1", "MeetingDate",
         QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15))},
    };
    // Each case resets the table to the single row 1. It runs the statement and reads the row with
    // the highest MeetingId: the new row for an INSERT, row 1 for an UPDATE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        connection.execute(db::JetSql("DELETE FROM MeetingInfo"));
        connection.execute(db::JetSql("INSERT INTO MeetingInfo (MeetingId, MeetingSubject) VALUES (1, 'x')"));
        connection.execute(db::JetSql(str(c.sql)));
        db::Recordset rs = open("select * from MeetingInfo order by MeetingId desc");
        EXPECT_EQ(rs.value(str(c.column)), c.value);
        // For the null case, SQLite's || with a null yields null, so the scalar is expected to be
        // an invalid QVariant.
        const QString stored = c.value.isValid() ? "text:" + db::canonicalDateTime(c.value.toDateTime()) : QString();
        EXPECT_EQ(env.scalar(QStringLiteral("select typeof(%1) || ':' || %1 from MeetingInfo order by MeetingId desc")
                                 .arg(str(c.column))),
                  c.value.isValid() ? QVariant(stored) : QVariant());
    }
    // Text columns keep what looks like a date as text.
    EXPECT_EQ(env.scalar("select MeetingSubject from MeetingInfo where MeetingId = 1"), QVariant("x"));
    // Date text written to a text column stays exactly that text.
    connection.execute(db::JetSql("UPDATE MeetingInfo SET MeetingSubject = '12/14/2026' WHERE MeetingId = 1"));
    EXPECT_EQ(env.scalar("select MeetingSubject from MeetingInfo where MeetingId = 1"), QVariant("12/14/2026"));
    // Text that is no date is refused, and the statement does not run.
    for (const char* sql : {"UPDATE MeetingInfo SET MeetingSubject = 'changed', MeetingDate = 'tomorrow' WHERE MeetingId = 1",
                            "INSERT INTO MeetingInfo (MeetingSubject, MeetingStartTime) VALUES ('changed', '25:00')"}) {
        SCOPED_TRACE(sql);
        // Each refused statement throws an InputError before anything runs, so neither the changed
        // subject nor the inserted row appears.
        try {
            connection.execute(db::JetSql(str(sql)));
            ADD_FAILURE() << "ran";
        } catch (const db::InputError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("is not a date or a time"))) << e.message().toStdString();
        }
    }
    // One row whose subject is still 12/14/2026, joined after the count 1, gives 112/14/2026.
    EXPECT_EQ(env.scalar("select count(*) || MeetingSubject from MeetingInfo"), QVariant("112/14/2026"));
}

// Bad texts include impossible dates, out-of-range times, a missing year, trailing words,
// quote-and-statement text and a bare 0. setValue itself must throw an InputError. cancelUpdate
// then drops the row's other pending change, so the table ends with one row, its subject kept and
// its date unchanged.
TEST_F(RecordsetTest, TextThatIsNoDateIsRefusedAndNothingIsWritten)
{
    const qint64 key = env.insert("MeetingInfo", {{"MeetingDate", "12/14/2026"}, {"MeetingSubject", "kept"}});
    const char* const bad[] = {"tomorrow", "13/45/2026", "2/30/2026", "25:00", "10:61", "12/14", "12/14/2026 noon",
                               "2026-12-14'; delete from MeetingInfo; --", "0"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        db::Recordset rs = open(QStringLiteral("select * from MeetingInfo where MeetingId = %1").arg(key));
        rs.setValue("MeetingSubject", "changed");
        // The refusal comes at setValue, before any update is called.
        EXPECT_THROW(rs.setValue("MeetingDate", str(text)), db::InputError);
        // Discards the pending MeetingSubject change so that kept survives.
        rs.cancelUpdate();
        db::Recordset adding = open("select * from MeetingInfo");
        adding.addNew();
        try {
            adding.setValue("MeetingStartTime", str(text));
            ADD_FAILURE() << "accepted";
        } catch (const db::InputError& e) {
            // For a row being added, the message must quote the refused text.
            EXPECT_TRUE(e.message().contains(str(text))) << e.message().toStdString();
        }
        adding.cancelUpdate();
    }
    EXPECT_EQ(env.scalar("select count(*) || MeetingSubject || MeetingDate from MeetingInfo"),
              QVariant("1kept2026-12-14 00:00:00"));
}

// A time alone shows as a long time with seconds and AM/PM. A date at midnight shows as a date
// alone, and a date with a time shows both, for example 21:05 as 9:05:00 PM. Null gives empty
// text, and numbers, booleans and text show as they are, a trailing space included.
TEST(DateTimeText, ListsShowDatesShortAndTimesLong)
{
    const QDate timeOnly = db::timeOnlyDate();
    const std::pair<QVariant, const char*> cases[] = {
        {QDateTime(timeOnly, QTime(10, 30, 15)), "10:30:15 AM"},
        {QDateTime(timeOnly, QTime(0, 0)), "12:00:00 AM"},
        {QDateTime(QDate(2026, 12, 14), QTime(0, 0)), "12/14/2026"},
        {QDateTime(QDate(2026, 12, 14), QTime(21, 5, 0)), "12/14/2026 9:05:00 PM"},
        {QVariant(), ""},
        {QVariant(qint64(40001)), "40001"},
        {QVariant(25.5), "25.5"},
        {QVariant(true), "True"},
        {QVariant("Arizona "), "Arizona "},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(db::displayText(value), str(text));
    }
}

// ---------------------------------------------------------------- text

TEST_F(RecordsetTest, TextComparesWithoutRegardToCase)
{
    // The names are inserted in mixed case and out of order.
    for (const char* name : {"carter", "Smith", "adams", "Baker", "SMITHERS"}) env.insert("MemberInformation", {{"LastName", name}});
    // = ignores case, but it still matches whole text: smith finds Smith and not SMITHERS.
    EXPECT_EQ(column("select * from MemberInformation where LastName = 'smith'", "LastName"), QStringList{"Smith"});
    EXPECT_EQ(column("select * from MemberInformation where LastName like 'sMiTh%'", "LastName"),
              (QStringList{"Smith", "SMITHERS"}));
    // Sorting ignores case. Smith comes before SMITHERS because it is a prefix of it, and
    // descending order reverses the whole list.
    EXPECT_EQ(column("select * from MemberInformation order by LastName", "LastName"),
              (QStringList{"adams", "Baker", "carter", "Smith", "SMITHERS"}));
    EXPECT_EQ(column("select * from MemberInformation order by LastName desc", "LastName"),
              (QStringList{"SMITHERS", "Smith", "carter", "Baker", "adams"}));

    for (const char* name : {"Report.doc", "report.doc", "REPORT.DOC", "other.txt"})
        env.insert("Attachments", {{"AttachmentsName", name}, {"MemberId", 1}});
    // The three spellings of report.doc all match report.Doc.
    EXPECT_EQ(env.scalar("select count(*) from Attachments where AttachmentsName = 'report.Doc'"), QVariant(qint64(3)));
    // Grouping merges case variants into one group of 3. Ordered by name, other.txt comes before
    // report.doc, so the counts read 1 then 3.
    EXPECT_EQ(column("select AttachmentsName, count(*) as n from Attachments group by AttachmentsName order by 1", "n"),
              (QStringList{"1", "3"}));
    env.insert("Security", {{"UserName", "Admin"}});
    EXPECT_EQ(env.scalar("SELECT count(*) FROM Security where UserName = 'ADMIN'"), QVariant(qint64(1)));
}

// Each text is written twice: through a recordset into LastName, and by a statement using
// quoteText into City. Both must read back equal. Both quoting helpers must then find exactly that
// row. The texts hold quotes, LIKE wildcards, comment marks, control characters, non-ASCII
// letters, brackets and empty text.
TEST_F(RecordsetTest, TextComesBackExactlyAsTyped)
{
    const char* const texts[] = {"Arizona ", "  two leading", "O'Brien", "it''s", "100% sure_", "say \"hi\"",
                                 "semi; colon -- dash /* c */", "tab\tnew\r\nline", "Zoë Ünïcödé 名前", "[x]", ""};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        // Through a recordset.
        db::Recordset rs = open("select * from MemberInformation");
        rs.addNew();
        rs.setValue("LastName", str(t));
        rs.update();
        const QString key = rs.text("MemberId");
        // Through a statement, quoted by the helper.
        connection.execute(db::JetSql("UPDATE MemberInformation SET City = " + db::quoteText(str(t)) + " WHERE MemberId = " + key));
        db::Recordset back = open("select * from MemberInformation where MemberId = " + key);
        EXPECT_EQ(back.value("LastName"), QVariant(str(t)));
        EXPECT_EQ(back.value("City"), QVariant(str(t)));
        EXPECT_FALSE(back.isNull("LastName")); // empty text stays text, not null
        // And found again by its exact text.
        EXPECT_EQ(env.scalar("select count(*) from MemberInformation where LastName = " + db::quoteText(str(t))
                             + " and City = '" + db::escapeText(str(t)) + "'"),
                  QVariant(qint64(1)));
    }
    // A text box that was never filled writes empty text too.
    db::Recordset rs = open("select * from FieldInfo");
    rs.addNew();
    rs.setValue("FieldName", "Phone");
    // A null QString is still stored as text. typeof returns text, not null.
    rs.setValue("FieldDescription", QString());
    rs.update();
    EXPECT_EQ(env.scalar("select typeof(FieldDescription) from FieldInfo where FieldName = 'Phone'"), QVariant("text"));
}

// NUL is placed inside, alone, beside quotes, and at both ends of the texts. Each text is written
// by insert, by an escaped literal in a statement, by a bound value, and into a second table.
// Every path must read back exactly, and the escaped literal must find the row again.
TEST_F(RecordsetTest, TextHoldingNulIsStoredExactly)
{
    const QChar nul(0);
    const QString texts[] = {QStringLiteral("ab") + nul + QStringLiteral("cd"), QString(nul), QStringLiteral("x'") + nul + nul + QStringLiteral("'y"),
                             nul + QStringLiteral("Zoë") + nul};
    for (const QString& text : texts) {
        // NUL is shown as <NUL> in the trace, so the failure output marks where each one sits.
        SCOPED_TRACE(QString(text).replace(nul, QStringLiteral("<NUL>")).toStdString());
        // Through a recordset, a statement of the program's texts and a bound value.
        const qint64 key = env.insert("MemberInformation", {{"LastName", text}});
        connection.execute(db::JetSql(QStringLiteral("UPDATE MemberInformation SET City = '%1', State = '%1' WHERE (MemberId=%2);")
                               .arg(db::escapeText(text))
                               .arg(key)));
        // run binds the ? placeholders in order from the list.
        connection.run(QStringLiteral("UPDATE MemberInformation SET Zip = ? WHERE MemberId = ?"), {text, key});
        connection.execute(db::JetSql("INSERT INTO MemberInterest (Interest, InterestDescription, MemberId) values ('"
                           + db::escapeText(text) + "','" + db::escapeText(text) + "'," + QString::number(key) + ")"));
        db::Recordset rs = open(QStringLiteral("select * from MemberInformation where MemberId = %1").arg(key));
        for (const char* column : {"LastName", "City", "State", "Zip"}) EXPECT_EQ(rs.value(str(column)), QVariant(text)) << column;
        EXPECT_EQ(open(QStringLiteral("select * from MemberInterest where MemberId = %1").arg(key)).value("Interest"), QVariant(text));
        EXPECT_EQ(env.scalar(QStringLiteral("select count(*) from MemberInformation where City = '%1'").arg(db::escapeText(text))),
                  QVariant(qint64(1)));
    }
    // Outside a quoted text it cannot stand: a plain message, nothing runs.
    try {
        // A NUL outside any quoted text must throw an Error naming NUL. The row count below equals
        // the four inserted rows, so the DELETE did not run.
        connection.execute(db::JetSql(QStringLiteral("DELETE FROM MemberInformation") + nul + QStringLiteral(" WHERE MemberId = 1")));
        ADD_FAILURE() << "ran";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NUL"))) << e.message().toStdString();
    }
    EXPECT_EQ(env.scalar("select count(*) from MemberInformation"), QVariant(qint64(std::size(texts))));
}

// Each value, escaped, becomes the target row's City and a MemberInterest row. It must read back
// exactly as written. The Keep row must keep Tucson, no row may be added or deleted, and each pass
// must add exactly one interest.
TEST_F(RecordsetTest, EscapedValuesChangeNothingElse)
{
    env.insert("MemberInformation", {{"LastName", "Keep"}, {"City", "Tucson"}});
    const qint64 target = env.insert("MemberInformation", {{"LastName", "Target"}});
    const char* const hostile[] = {
        "x'; DELETE FROM MemberInformation; --",
        "'); DROP TABLE MemberInformation; --",
        "x' OR '1'='1",
        "a'' -- ;",
        "\\'; UPDATE MemberInformation SET City = 'owned' WHERE '1'='1",
    };
    for (const char* value : hostile) {
        SCOPED_TRACE(value);
        const QString v = str(value);
        connection.execute(db::JetSql(QStringLiteral("UPDATE MemberInformation SET City = '%1' WHERE (MemberId=%2);")
                               .arg(db::escapeText(v))
                               .arg(target)));
        connection.execute(db::JetSql("INSERT INTO MemberInterest (Interest, InterestDescription, MemberId) values ('"
                           + db::escapeText(v) + "','" + db::escapeText(v) + "'," + QString::number(target) + ")"));
        EXPECT_EQ(env.scalar(QStringLiteral("select City from MemberInformation where MemberId = %1").arg(target)), QVariant(v));
        // No LastName begins with any of these values, so the escaped LIKE must match nothing.
        EXPECT_EQ(env.scalar("select count(*) from MemberInformation where LastName like '" + db::escapeText(v) + "%'"),
                  QVariant(qint64(0)));
        // Exactly two rows remain, in key order: Keep's Tucson and Target's value.
        EXPECT_EQ(column("select * from MemberInformation order by MemberId", "City"), (QStringList{"Tucson", v}));
        EXPECT_EQ(column("select * from MemberInterest where MemberId = " + QString::number(target), "Interest").last(), v);
    }
    // One interest per value, five in all.
    EXPECT_EQ(env.scalar("select count(*) from MemberInterest"), QVariant(qint64(std::size(hostile))));
}


// ---------------------------------------------------------------- reading

// The bytes this process has read from files so far; -1 where the system
// does not tell.
qint64 bytesRead()
{
    // Reads Linux's /proc/self/io. Its rchar line counts the bytes this process has asked the
    // kernel to read, including reads served from the page cache.
    QFile io(QStringLiteral("/proc/self/io"));
    // Where the file cannot be opened, the result is -1 and the test below is skipped.
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A list of the rows under a letter walks the name index and takes each row
// from wherever it is stored, in a table far larger than SQLite's own page
// cache. Its rows are read with each page of the file read once, sorted or
// not; afterwards the connection's cache is as small as it was, so that
// stored files keep streaming through a small one.
TEST_F(RecordsetTest, ReadingRowsTakesEachPageOfTheFileOnce)
{
    // Skipped where bytesRead cannot count.
    if (bytesRead() < 0) GTEST_SKIP() << "the system does not count the bytes a process reads";
    {
        // All 12000 inserts go in one transaction, committed at the end.
        db::Transaction transaction(connection);
        // A fixed seed gives the same names on every run.
        QRandomGenerator random(7);
        // The 400-character padding makes each row large, so the file passes the 4 MiB asserted
        // below.
        const QString padding(400, QLatin1Char('x'));
        for (int i = 0; i < 12000; ++i) {
            QString name = QStringLiteral("S");
            // Each name is S followed by eight random lowercase letters. Every row matches LIKE
            // 's%' without regard to case, and sorting by name scatters the rows across the file.
            for (int n = 0; n < 8; ++n) name += QChar(u'a' + random.bounded(26));
            connection.run(QStringLiteral("INSERT INTO MemberInformation (LastName, AddressOne) VALUES (?, ?)"),
                           {name, padding});
        }
        transaction.commit();
    }
    // Closing here means each pass below starts from a newly opened connection.
    connection.close();
    const qint64 fileSize = QFileInfo(env.databasePath()).size();
    ASSERT_GT(fileSize, 4 * 1024 * 1024);

    // No order, ascending and descending are each measured from a new connection.
    for (const char* order : {"", " ORDER BY LastName", " ORDER BY LastName DESC"}) {
        SCOPED_TRACE(order);
        connection.open(env.databasePath());
        // The cache size is read before the query so it can be compared afterwards.
        const QVariant cacheBefore = connection.query(QStringLiteral("PRAGMA cache_size")).value(0);
        const qint64 before = bytesRead();
        db::Recordset rs = open(QStringLiteral("SELECT * FROM MemberInformation WHERE LastName LIKE 's%'")
                                + QLatin1String(order));
        // All 12000 rows are counted while the bytes are measured.
        EXPECT_EQ(rs.recordCount(), 12000);
        const qint64 read = bytesRead() - before;
        // The rows may cost at most a quarter more bytes than the file holds. For example, a 5 MiB
        // file allows 6.25 MiB, so reading pages many times over fails.
        EXPECT_LT(read, fileSize + fileSize / 4) << "the file is " << fileSize << " bytes";
        // The query must leave the connection's cache size as it found it.
        EXPECT_EQ(connection.query(QStringLiteral("PRAGMA cache_size")).value(0), cacheBefore);
        // Closes the recordset and then the connection, so the next pass opens afresh.
        rs.close();
        connection.close();
    }
}

} // namespace
