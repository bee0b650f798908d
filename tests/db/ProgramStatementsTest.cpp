// Every statement text the program sends, completed with sample values, runs
// against a database made from the shipped schema script. Together they prove
// that the schema holds every table and column under the names the program
// uses (in whatever letter case it writes them) and that the dialect
// translation covers what SQLite does not take as written.

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using testing_support::DbTest;

// A small set of rows that the statements below find, change or delete.
void seed(testing_support::TestDatabase& env)
{
    // Member 1 is the only member with a type, employer, interests, contributions, events,
    // meetings and attachments, and the statements below name it by id. The trailing space in
    // 'Arizona ' is part of the value: the update writes it back and a later check reads it again.
    // The read that matches every column in lower case expects this row despite each value's
    // different case.
    env.exec("INSERT INTO MemberInformation (FirstName, MiddleName, LastName, AddressOne, AddressTwo, City, State, "
             "Zip, HomePhone, CellPhone, EMailAddress, MemberTypeId) VALUES ('Ann', 'B', 'Smith', '1 Main St', '', "
             "'Phoenix', 'Arizona ', '85001', '555-1000', '555-2000', 'ann@example.com', 1)");          // 1
    // Bob has no MemberTypeId, so only the LEFT JOIN in the member list keeps him. With Ann he
    // makes the 2 rows that the list and its sort variants expect, and the first change deletes
    // him as id 2.
    env.exec("INSERT INTO MemberInformation (FirstName, LastName) VALUES ('Bob', 'Stone')");              // 2, no type
    // Carl's last name starts with S but he is inactive, so every "Active = Yes" filter on names
    // beginning with s must drop him. A count of 3 there would mean the Active condition had no
    // effect.
    env.exec("INSERT INTO MemberInformation (FirstName, LastName, Active) VALUES ('Carl', 'Sand', No)"); // 3, inactive
    // Employer of member 1; the employer update in the changes list matches it by MemberId=1.
    env.exec("INSERT INTO EmployerInformation (MemberId, Name, EmailAddress) VALUES (1, 'Acme', 'hr@acme.test')");
    // Interests get ids 1 and 2 in insert order. The changes list updates id 2 and deletes id 1,
    // so both must exist.
    env.exec("INSERT INTO MemberInterest (MemberId, Interest, InterestDescription) VALUES (1, 'Chess', 'weekly')");
    env.exec("INSERT INTO MemberInterest (MemberId, Interest, InterestDescription) VALUES (1, 'Golf', '')");
    // Contribution id 1 is the row that both the contribution update and the contribution delete
    // target.
    env.exec("INSERT INTO Contributions (MemberId, ContributionAmount, ContributionNotes) VALUES (1, 25.5, 'Dues')");
    // EventMemberInfo id 1 is changed by the event-member update and removed by the Jet "DELETE
    // column FROM" form.
    env.exec("INSERT INTO EventMemberInfo (MemberId, EventName, EventActualDate) VALUES (1, 'Picnic', '12/14/2026')");
    // Events 1 to 3: only 'Annual Meeting' starts with a and is active, and only 'Picnic' starts
    // with p and is active, because 'Party' is not. The unfiltered active read therefore finds 2.
    env.exec("INSERT INTO EventInformation (EventName, EventDescription) VALUES ('Picnic', 'Summer')"); // 1
    env.exec("INSERT INTO EventInformation (EventName) VALUES ('Annual Meeting')");                    // 2
    env.exec("INSERT INTO EventInformation (EventName, Active) VALUES ('Party', No)");                 // 3
    // Dora is PersonalInformationId 1, the anchor for the meeting, attachment, reference and
    // Medical History rows.
    env.exec("INSERT INTO [Personal Information] ([First Name], [Last Name]) VALUES ('Dora', 'Smith')"); // 1
    // Eve is made inactive with 0 rather than No, so "Active = 1" on this table finds only Dora.
    env.exec("INSERT INTO [Personal Information] ([First Name], Active) VALUES ('Eve', 0)");             // 2
    // One meeting hangs off member 1 and one off personal record 1, so each inner join returns
    // exactly one row. The changes list deletes meeting 1.
    env.exec("INSERT INTO MeetingInfo (MemberId, MeetingDate, MeetingType, MeetingCatagory, MeetingSubject) "
             "VALUES (1, '2026-12-14 00:00:00', 'Picnic', 'General', 'Call')");
    env.exec("INSERT INTO MeetingInfo (PersonalInformationId, MeetingSubject) VALUES (1, 'Visit')");
    // Attachments 1 to 3 belong to member 1 and attachment 4 to personal record 1. Rows 1 and 2
    // differ only in the letter case of name and extension ('Report.doc'/'report.doc',
    // 'doc'/'DOC'). The expected counts (2 for 'REPORT.DOC', 3 distinct extensions, one group for
    // both) need those to compare equal.
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, MemberId, AttachmentDescription, "
             "AttachmentExtension, Attachments) VALUES ('Report.doc', 1, 1, 'quarterly report', 'doc', x'01')");
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, MemberId, AttachmentExtension, "
             "Attachments) VALUES ('report.doc', 2, 1, 'DOC', x'0102')");
    // This row has no extension, so the distinct-extension read gets a null as its third value;
    // x'' stores an empty blob.
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, MemberId, Attachments) "
             "VALUES ('photo.png', 1, 1, x'')");
    // The only attachment of personal record 1, found by the reads that filter on
    // PersonalInformationId.
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, PersonalInformationId, "
             "AttachmentExtension, Attachments) VALUES ('scan.pdf', 1, 1, 'pdf', x'00')");
    // The name is stored as 'admin', yet the login read asks for 'ADMIN' and expects this row, so
    // user names must compare without regard to case.
    env.exec("INSERT INTO Security (UserName, UserPassword, UserLastName, UserLevel) "
             "VALUES ('admin', 'hash', 'Smith', 99)");
    // ObjectTbl values are given by position: index, parent index, type, text. The library tree
    // skips the Root row and returns Forms, then Tax, in index order.
    env.exec("INSERT INTO ObjectTbl VALUES (1, 0, 'Root', 'Main Library')");
    env.exec("INSERT INTO ObjectTbl VALUES (2, 1, 'Library', 'Forms')");
    env.exec("INSERT INTO ObjectTbl VALUES (3, 2, 'Catagory', 'Tax')");
    // Document 1 sits under object index 2. The resource reads find it, and the personal-record
    // query joins it to ObjectTbl.
    env.exec("INSERT INTO Resources (ObjectIndex, DocumentName, DocuemntVersion, Document) "
             "VALUES (2, 'form.pdf', 1, x'00')");
    // Links document 1 to personal record 1, so the nested LEFT OUTER JOIN yields one row carrying
    // the object text.
    env.exec("INSERT INTO ReferenceInfo (DocumentId, PersonalInformationId) VALUES (1, 1)");
    // A record table as the layout generator makes it for the tab "Medical History".
    env.exec(QStringLiteral("CREATE TABLE %1 (MedicalHistoryId INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "PersonalInformationId INTEGER, MedicalHistoryDate DATETIME DEFAULT %2, "
                            "%3 TEXT COLLATE NOCASE)")
                 .arg(db::quoteIdentifier(QStringLiteral("Medical History")),
                      db::translateJetDefault(QStringLiteral("Date$()")),
                      db::quoteIdentifier(QStringLiteral("Blood Type"))));
    // Bracket-quoted names with spaces, as the generated layout uses them; both Medical History
    // reads expect this one row.
    env.exec("INSERT INTO [Medical History] (PersonalInformationId, [Blood Type]) VALUES (1, 'A+')");
}

// Statements that some tests below look at more closely.
const char* const kMemberList =
    "SELECT MemberInformation.MemberId, MemberInformation.FirstName, MemberInformation.MiddleName,  "
    "MemberInformation.LastName, MemberInformation.AddressOne, MemberInformation.City,  MemberInformation.State, "
    "MemberInformation.Zip, MemberInformation.HomePhone,  MemberInformation.CellPhone, MemberType.MemberType FROM "
    "MemberInformation  LEFT JOIN MemberType ON MemberInformation.MemberTypeId = MemberType.MemberTypeId WHERE "
    "(((MemberInformation.LastName) Like 's%') AND ((MemberInformation.Active)=Yes))";
// Jet form with Like, %, Yes and nested parentheses. The sort test appends ORDER BY after this
// text, trailing space included.
const char* const kEventList =
    "SELECT EventInformation.* FROM EventInformation WHERE (((EventInformation.EventName) Like 'a%') AND "
    "((EventInformation.Active)=Yes)) ";
// Mixes a bracketed, oddly cased [Attachments].[attachmentVersion] and gives each Max the name of
// its column, so field lookups by name still work after grouping.
const char* const kGroupedAttachments =
    "SELECT Attachments.AttachmentsName, Max(Attachments.AttachmentsDate) AS AttachmentsDate, "
    "Max([Attachments].[attachmentVersion]) AS AttachmentVersion, Max(Attachments.AttachmentsId) AS AttachmentsId  "
    "From Attachments  where MemberId=1 GROUP BY Attachments.AttachmentsName  ORDER BY Attachments.AttachmentsName Desc";
// In Jet, "Root" in double quotes is a text value; the DoubleQuotedRootIsAValue test checks that
// it is not taken as a column name.
const char* const kLibraryTree =
    "SELECT ObjectTbl.* From ObjectTbl Where (((ObjectTbl.ObjectType) <> \"Root\")) ORDER BY ObjectTbl.ObjectIndex, "
    "ObjectTbl.ObjectParentIndex;";
// Every SET target is qualified with the table name, which SQLite's UPDATE does not accept as
// written. A later test reads the row back to see which columns were written.
const char* const kMemberUpdate =
    "UPDATE MemberInformation SET MemberInformation.FirstName = 'Ann', MemberInformation.MiddleName = 'B', "
    "MemberInformation.LastName = 'Smith', MemberInformation.AddressOne = '2 Main St', MemberInformation.AddressTwo = "
    "'', MemberInformation.City = 'Mesa', MemberInformation.State = 'Arizona ', MemberInformation.HomePhone = '1', "
    "MemberInformation.CellPhone = '2', MemberInformation.EMailAddress = 'a@b.c', MemberInformation.Zip = '85201' "
    "WHERE (MemberInformation.MemberId=1);";
// Jet's DELETE with a column list still removes whole rows; here it removes attachment 2, the
// second version of report.doc.
const char* const kVersionDelete = "DELETE Attachments.AttachmentsId FROM Attachments WHERE (AttachmentsId =2)";
// The amount is sent as the quoted text '12.50'; the update test expects it stored as the number
// 12.5.
const char* const kContributionInsert =
    "INSERT INTO Contributions (ContributionAmount, ContributionNotes, MemberId) values ('12.50','Gift',1)";
// Every value is a quoted string, the member id included. MemberId '4' names no seeded member, and
// the test checks that it is stored with integer type.
const char* const kEmployerInsert =
    "INSERT INTO EmployerInformation (Name, AddressOne, AddressTwo, City, Zip,  PhoneNumber, EmailAddress, State, "
    "MemberId, Extension) values ('','','','','','','','','4','')";

// Pairs one statement text with the row count the tests expect from it.
struct Statement {
    // Jet SQL as the program sends it; it is turned into a QString from UTF-8 before it runs.
    const char* sql;
    // Rows a read returns, or rows a statement changes.
    qint64 rows;
};

// Reads, as the program writes them, with ids and typed values filled in.
const Statement kReads[] = {
    {"select * from NodeInformation Where NodeActive = 1", 26},
    {"SELECT * FROM Security where UserName = 'ADMIN' and UserPassword = 'hash'", 1},
    {"SELECT * FROM SECURITY WHERE SecurityId = 1", 1},
    {"select * from [Security]", 1},
    {"select * from [Security] WHERE SecurityId = 1", 1},
    {"SELECT * FROM Security where SecurityId =1", 1},
    {"select * from [Security] Where UserLastName like 's%'", 1},
    {"select * from [MemberInformation] Where [LastName] like 'S%' and Active = yes", 2},
    {kMemberList, 2},
    {"SELECT * FROM MemberInformation  WHERE ((MemberInformation.Active=Yes) AND (MemberInformation.MemberId=1))", 1},
    {"SELECT * FROM EmployerInformation WHERE (MemberId=1)", 1},
    {"select * from Attachments", 4},
    {"select * from Resources", 1},
    {"select * from Attachments where MemberId=1 ORDER BY Attachments.AttachmentsName, "
     "Attachments.AttachmentVersion DESC;",
     3},
    {kGroupedAttachments, 2},
    {"select * from Attachments where AttachmentsName = 'REPORT.DOC' ORDER BY AttachmentVersion desc", 2},
    {"select * from Attachments where AttachmentVersion = 2 and AttachmentsName = 'Report.doc' and MemberId =1", 1},
    {"SELECT * FROM MemberInterest WHERE (MemberId=1)", 2},
    {"SELECT * FROM Contributions WHERE (MemberId =1)", 1},
    {"SELECT * FROM EventInformation", 3},
    {"SELECT * FROM EventMemberInfo WHERE(MemberId=1)", 1},
    {"select * from [Personal Information] Where Active = 1", 1},
    {"select * from MeetingInfo", 2},
    {"select * from EventInformation Where Active = Yes", 2},
    {"select * from CategoryInfo Where CategoryActive = Yes", 6},
    {"SELECT MeetingInfo.MeetingId, MeetingInfo.MeetingDate, MeetingInfo.MeetingCatagory, MeetingInfo.MeetingType, "
     "MeetingInfo.MeetingSubject, MeetingInfo.MeetingNotes, MeetingInfo.MeetingStartTime, MeetingInfo.MeetingEndTime, "
     "MeetingInfo.MeetingEnteredDate  FROM [MemberInformation] INNER JOIN MeetingInfo ON [MemberInformation].MemberId "
     "= MeetingInfo.MemberId WHERE ((([MemberInformation].MemberId)=1));",
     1},
    {"SELECT [MemberInformation].[FirstName] AS [first], [MemberInformation].[MiddleName] AS Middle, "
     "[MemberInformation].[LastName] AS [last], [MemberInformation].MemberId AS id FROM [MemberInformation];",
     3},
    // "doc" and "DOC" are one value; the rows without a type give a null.
    {"SELECT distinct Attachments.AttachmentExtension FROM Attachments;", 3},
    {"SELECT * FROM Attachments", 4},
    {"SELECT * FROM Attachments WHERE MemberId = 1 AND AttachmentExtension = 'doc' AND AttachmentVersion = 2", 1},
    {"SELECT * FROM Attachments WHERE AttachmentDescription = 'Quarterly Report' AND MemberId = 1", 1},
    {"SELECT * FROM Attachments WHERE AttachmentDescription like '%REPORT%' AND AttachmentExtension = 'doc'", 1},
    {"select * from Attachments where AttachmentsId = 4", 1},
    {"select * from memberinformation where (FirstName = 'ann') and (MiddleName = 'b') and (LastName = 'smith') and "
     "(addressOne = '1 main st') and (AddressTwo = '') and (City = 'phoenix') and (State = 'arizona ') and "
     "(HomePhone = '555-1000') and (CellPhone = '555-2000') and (EMailaddress = 'ANN@example.com')",
     1},
    {"select * from [EventInformation] Where [EventName] like 'p%' and Active = yes", 1},
    {kEventList, 1},
    {"select * from TabInfo", 1},
    {"select * from TabInfo where TabEdit = 1", 1},
    {"SELECT FieldInfo.*, TabInfo.TabNam, TabInfo.TabDescription FROM FieldInfo INNER JOIN TabInfo ON "
     "FieldInfo.TabId = TabInfo.TabId where FieldEdit = 1 ORDER BY FieldDisplayOrder",
     3},
    {"select * from FieldInfo Where FieldEdit = 1", 3},
    {"select * from TabInfo Where TabEdit = 1", 1},
    {"Select * from TabInfo Where TabNam = 'personal information'", 1},
    {"select * from FieldInfo", 3},
    {"SELECT *, TabInfo.TabNam, TabInfo.TabDescription FROM FieldInfo INNER JOIN TabInfo ON  FieldInfo.TabId = "
     "TabInfo.TabId order by FieldDisplayOrder",
     3},
    {kLibraryTree, 2},
    {"SELECT * FROM Resources WHERE ObjectIndex = 2", 1},
    {"select * from ObjectTbl", 3},
    {"select * from [Resources] Where ObjectIndex = 2", 1},
    {"select * from Resources where DocumentName = 'FORM.pdf'  and ObjectIndex = 2 ORDER BY DocuemntVersion desc", 1},
    {"Select * from ReferenceInfo", 1},
    {"select * from Attachments where PersonalInformationId=1 ORDER BY Attachments.AttachmentsName, "
     "Attachments.AttachmentVersion DESC;",
     1},
    {"SELECT ObjectTbl.ObjectText, Resources.DocumentId, Resources.DocumentDate, Resources.DocumentName, "
     "Resources.DocuemntVersion FROM ([Personal Information] LEFT OUTER JOIN (ReferenceInfo LEFT OUTER JOIN "
     "Resources ON ReferenceInfo.DocumentId = Resources.DocumentId)  ON [Personal Information].PersonalInformationId "
     "= ReferenceInfo.PersonalInformationId) LEFT OUTER JOIN ObjectTbl ON ObjectTbl.ObjectIndex = Resources.ObjectIndex "
     "WHERE ((([Personal Information].PersonalInformationId)=1));",
     1},
    {"SELECT MeetingInfo.MeetingDate, MeetingInfo.MeetingCatagory, MeetingInfo.MeetingType, "
     "MeetingInfo.MeetingSubject, MeetingInfo.MeetingNotes, MeetingInfo.MeetingStartTime, MeetingInfo.MeetingEndTime, "
     "MeetingInfo.MeetingEnteredDate  FROM [Personal Information] INNER JOIN MeetingInfo ON [Personal "
     "Information].PersonalInformationId = MeetingInfo.PersonalInformationId WHERE ((([Personal "
     "Information].PersonalInformationId)=1));",
     1},
    {"select * from Attachments where AttachmentVersion = 1 and AttachmentsName = 'scan.pdf' and "
     "PersonalInformationId =1",
     1},
    {"select * from [Personal Information]", 2},
    {"select * from [Personal Information] where PersonalInformationId=1", 1},
    {"select * from [Medical History] where PersonalInformationId=1", 1},
    {"select * from [Medical History]", 1},
};

// The sort fields the two explorers append to their list queries.
const char* const kMemberSortFields[] = {"MemberId", "MemberType", "FirstName", "MiddleName", "LastName", "AddressOne",
                                         "City", "State", "ZIP", "HomePhone", "CellPhone"};
// Each of these ten event fields is appended with ASC and with DESC. Only the column names are
// under test, since ordering cannot change the single matching row.
const char* const kEventSortFields[] = {"EventIdentification", "EventDate", "EventName", "EventDescription",
                                        "EventStartDate", "EventStartTime", "EventStartTimeAmPm", "EventEndDate",
                                        "EventEndTime", "EventEndTimeAmPm"};

// Inserts, updates and deletes, as the program writes them.
const Statement kChanges[] = {
    {"delete * from memberinformation where MemberId = 2", 1},
    {kMemberUpdate, 1},
    {"UPDATE EmployerInformation SET Name = 'Acme', AddressOne = '', AddressTwo = '', City = '', State = '', "
     "Zip = '', PhoneNumber = '', Extension = '', EmailAddress = 'x@y.z', WebAddress = 'acme.test' WHERE (MemberId=1);",
     1},
    {kVersionDelete, 1},
    {"UPDATE MemberInterest SET MemberInterest.Interest = 'Go', MemberInterest.InterestDescription = 'board' WHERE "
     "(MemberInterest.MemberInterestId=2);",
     1},
    {"INSERT INTO MemberInterest (Interest, InterestDescription, MemberId) values ('Bridge','',1)", 1},
    {"DELETE * FROM MemberInterest WHERE (MemberInterestId =1)", 1},
    {kContributionInsert, 1},
    {"DELETE * FROM contributions WHERE (ContributionId =1)", 1},
    {"UPDATE Contributions SET Contributions.ContributionAmount = '10', Contributions.ContributionNotes = 'x' WHERE "
     "(Contributions.ContributionId =1);",
     1},
    {"UPDATE EventMemberInfo SET EventName = 'Picnic', EventActualStartTime = '9:00', EventActualEndTime = '10:00', "
     "EventActualDate = '12/14/2026', EventComments = 'fun' WHERE (EventMemberInfoId =1);",
     1},
    {"INSERT INTO EventMemberInfo (MemberId, EventName,  EventActualStartTime, EventActualEndTime,  EventActualDate, "
     "EventComments) values (1,'Picnic','9:00','10:00','12/14/2026','')",
     1},
    {"DELETE EventMemberInfoId FROM EventMemberInfo WHERE (EventMemberInfoId =1)", 1},
    {"DELETE * FROM MeetingInfo WHERE (MeetingId =1)", 1},
    {"INSERT INTO MemberInformation (FirstName, MiddleName, LastName,  AddressOne, AddressTwo, City, State, Zip, "
     "HomePhone, CellPhone, EMailAddress)values ('Fay','','Lee','','','','Alabama','','','','')",
     1},
    {kEmployerInsert, 1},
    {"INSERT INTO EventInformation (EventName, EventDescription, EventStartTime,  EventEndTime, EventStartDate, "
     "EventEndDate, EventStartTimeAmPm, EventEndTimeAmPm) values  ('Gala', 'Dinner', '7:00', '11:00', '12/14/2026', "
     "'12/14/2026', 'PM', 'PM')",
     1},
    {"UPDATE EventInformation SET EventInformation.EventName = 'Gala', EventInformation.EventDescription = 'd', "
     "EventInformation.EventStartTime = '7:00', EventInformation.EventEndTime = '8:00', "
     "EventInformation.EventStartDate = '12/14/2026', EventInformation.EventEndDate = '12/15/2026', "
     "EventInformation.EventStartTimeAmPm = 'PM', EventInformation.EventEndTimeAmPm = 'AM' WHERE "
     "(EventInformation.EventIdentification=2)",
     1},
    {"delete * from EventInformation where EventIdentification = 3", 1},
};

// Runs every statement against the seeded rows. SetUp seeds and opens again for each test, so the
// tests that change rows do not affect one another through the fixture.
class ProgramStatements : public DbTest {
protected:
    // Seeding goes through env before the connection under test opens env.databasePath(), so the
    // rows and the Medical History table are there from the connection's first statement.
    void SetUp() override
    {
        seed(env);
        connection.open(env.databasePath());
    }

    // Runs a read and walks its rows, reading every value; returns the rows.
    qint64 rowsOf(const QString& sql)
    {
        // Each statement is wrapped in db::JetSql, the form the program passes, so the dialect
        // handling is part of what runs.
        db::Recordset rs = connection.execute(db::JetSql(sql));
        EXPECT_TRUE(rs.isOpen());
        // Failing to open a recordset has already been reported above. Returning -1 also fails the
        // caller's count, since no expected count is negative.
        if (!rs.isOpen()) return -1;
        const qint64 counted = rs.recordCount();
        qint64 walked = 0;
        for (; !rs.eof(); rs.moveNext()) {
            // Fetching each value touches every column of every row, not just the row count.
            for (int i = 0; i < rs.fieldCount(); ++i) rs.value(i);
            ++walked;
        }
        // recordCount must agree with the rows actually walked; for example, 3 for the distinct
        // extensions.
        EXPECT_EQ(walked, counted);
        return walked;
    }

    void expectRows(const QString& sql, qint64 rows)
    {
        // The trace adds the statement text to every failure inside, which identifies the failing
        // entry in the long lists.
        SCOPED_TRACE(sql.toStdString());
        try {
            EXPECT_EQ(rowsOf(sql), rows);
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }

    db::Connection connection;
};

// Each entry must run and return its listed count. For example, the member list returns 2: Ann and
// Bob, but not the inactive Carl.
TEST_F(ProgramStatements, ReadsRunAndFindTheirRows)
{
    for (const Statement& s : kReads) expectRows(QString::fromUtf8(s.sql), s.rows);
}

// Builds 42 statements from 11 member fields and 10 event fields, each with ASC and DESC. The
// expected counts stay 2 and 1 whatever the order.
TEST_F(ProgramStatements, ListQueriesTakeEverySortClause)
{
    for (const char* order : {" ASC", " DESC"}) {
        for (const char* field : kMemberSortFields)
            expectRows(QString::fromUtf8(kMemberList) + QStringLiteral(" ORDER BY ") + QLatin1String(field) + QLatin1String(order), 2);
        for (const char* field : kEventSortFields)
            expectRows(QString::fromUtf8(kEventList) + QStringLiteral(" ORDER BY ") + QLatin1String(field) + QLatin1String(order), 1);
    }
}

// Each change reports how many rows it touched through execute's second argument, and every listed
// count is 1.
TEST_F(ProgramStatements, ChangesRunAndChangeTheirRows)
{
    for (const Statement& s : kChanges) {
        SCOPED_TRACE(s.sql);
        db::Transaction undone(connection); // every statement meets the same rows
        // Starting at -1 means a statement that throws, or a count that never gets set, also fails
        // the comparison below.
        qint64 changed = -1;
        try {
            db::Recordset rs = connection.execute(db::JetSql(QString::fromUtf8(s.sql)), &changed);
            // A change must not leave an open recordset behind.
            EXPECT_FALSE(rs.isOpen());
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_EQ(changed, s.rows);
    }
}

// After the update, City, Zip and State hold the new values, showing that the table-qualified SET
// targets reached the named columns.
TEST_F(ProgramStatements, QualifiedUpdatesWriteTheNamedColumns)
{
    connection.execute(db::JetSql(QString::fromUtf8(kMemberUpdate)));
    db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from MemberInformation where MemberId = 1")));
    EXPECT_EQ(rs.text(QStringLiteral("City")), QStringLiteral("Mesa"));
    EXPECT_EQ(rs.text(QStringLiteral("Zip")), QStringLiteral("85201"));
    EXPECT_EQ(rs.text(QStringLiteral("State")), QStringLiteral("Arizona "));
    // The employer insert quotes the member id; it is stored as a number all the same.
    connection.execute(db::JetSql(QString::fromUtf8(kEmployerInsert)));
    // typeof reports the storage class, so a value kept as the text '4' would read 'text' and
    // fail.
    EXPECT_EQ(env.scalar("select typeof(MemberId) from EmployerInformation where MemberId = 4"), QVariant("integer"));
    // The contribution amount is quoted too and stored as a number.
    connection.execute(db::JetSql(QString::fromUtf8(kContributionInsert)));
    // Expects the double 12.5, not the text '12.50'.
    EXPECT_EQ(env.scalar("select ContributionAmount from Contributions where ContributionNotes = 'Gift'"), QVariant(12.5));
}

// Before the delete, attachments 1 and 2 both match 'report.doc' without regard to case, and there
// are 4 rows in all. Afterwards 1 match and 3 rows remain, so exactly one row went.
TEST_F(ProgramStatements, VersionDeleteRemovesOnlyThatVersion)
{
    connection.execute(db::JetSql(QString::fromUtf8(kVersionDelete)));
    EXPECT_EQ(env.scalar("select count(*) from Attachments where AttachmentsName = 'report.doc'"), QVariant(qint64(1)));
    EXPECT_EQ(env.scalar("select count(*) from Attachments"), QVariant(qint64(3)));
}

TEST_F(ProgramStatements, DoubleQuotedRootIsAValue)
{
    db::Recordset rs = connection.openRecordset(db::JetSql(QString::fromUtf8(kLibraryTree)));
    QStringList texts;
    for (; !rs.eof(); rs.moveNext()) texts << rs.text(QStringLiteral("ObjectText"));
    // Root, index 1, is dropped. Library, index 2, gives Forms and Catagory, index 3, gives Tax,
    // in ObjectIndex order.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Forms"), QStringLiteral("Tax")}));
}

TEST_F(ProgramStatements, GroupedAttachmentsTakeTheLargestOfEachColumn)
{
    db::Recordset rs = connection.openRecordset(db::JetSql(QString::fromUtf8(kGroupedAttachments)));
    // ASSERT stops the test here if no group came back, because the checks below need a current
    // row.
    ASSERT_FALSE(rs.eof());
    // Names in descending order; "Report.doc" and "report.doc" are one name.
    EXPECT_EQ(rs.text(QStringLiteral("AttachmentsName")).toLower(), QStringLiteral("report.doc"));
    // The field is looked up as 'attachmentversion' while the alias is AttachmentVersion, so
    // lookup must ignore case. Max over versions 1 and 2 gives 2.
    EXPECT_EQ(rs.value(QStringLiteral("attachmentversion")), QVariant(qint64(2)));
    // Max over ids 1 and 2 in the group gives 2, the row of the newer version.
    EXPECT_EQ(rs.value(QStringLiteral("AttachmentsId")), QVariant(qint64(2)));
    // The Max of the date column, under its own column name, must still come back typed as
    // QDateTime.
    EXPECT_EQ(rs.value(QStringLiteral("AttachmentsDate")).typeId(), QMetaType::QDateTime);
    rs.moveNext();
    // The second and last group; photo.png has a single row.
    EXPECT_EQ(rs.text(QStringLiteral("AttachmentsName")), QStringLiteral("photo.png"));
}

} // namespace
