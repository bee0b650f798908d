// Every statement the program sends, completed with sample values, runs
// against a database made from the shipped schema script. The texts are the
// windows' own (each folder's Statements.h). Together they prove that the
// schema holds every table and column under the names the program uses (in
// whatever letter case it writes them) and that the dialect translation
// covers what SQLite does not take as written.

#include "common/EditedRow.h"
#include "common/Explorer.h"
#include "common/Statements.h"
#include "core/Statements.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "events/Statements.h"
#include "members/Statements.h"
#include "records/Statements.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::DbTest;

// A small set of rows that the statements below find, change or delete.
void seed(testing_support::TestDatabase& env)
{
    // The trailing numbers are the row keys that the statements below rely on. Member 1 is
    // complete, with member type 1, member 2 has no type, and member 3 is inactive.
    env.exec("INSERT INTO MemberInformation (FirstName, MiddleName, LastName, AddressOne, AddressTwo, City, State, "
             "Zip, HomePhone, CellPhone, EMailAddress, MemberTypeId) VALUES ('Ann', 'B', 'Smith', '1 Main St', '', "
             "'Phoenix', 'Arizona ', '85001', '555-1000', '555-2000', 'ann@example.com', 1)");          // 1
    env.exec("INSERT INTO MemberInformation (FirstName, LastName) VALUES ('Bob', 'Stone')");              // 2, no type
    env.exec("INSERT INTO MemberInformation (FirstName, LastName, Active) VALUES ('Carl', 'Sand', No)"); // 3, inactive
    env.exec("INSERT INTO EmployerInformation (MemberId, Name, EmailAddress) VALUES (1, 'Acme', 'hr@acme.test')");
    env.exec("INSERT INTO MemberInterest (MemberId, Interest, InterestDescription) VALUES (1, 'Chess', 'weekly')");
    env.exec("INSERT INTO MemberInterest (MemberId, Interest, InterestDescription) VALUES (1, 'Golf', '')");
    env.exec("INSERT INTO Contributions (MemberId, ContributionAmount, ContributionNotes) VALUES (1, 25.5, 'Dues')");
    env.exec("INSERT INTO EventMemberInfo (MemberId, EventName, EventActualDate) VALUES (1, 'Picnic', '12/14/2026')");
    // Event 3, "Party", is inactive.
    env.exec("INSERT INTO EventInformation (EventName, EventDescription) VALUES ('Picnic', 'Summer')"); // 1
    env.exec("INSERT INTO EventInformation (EventName) VALUES ('Annual Meeting')");                    // 2
    env.exec("INSERT INTO EventInformation (EventName, Active) VALUES ('Party', No)");                 // 3
    // The bracketed names have spaces, written in Jet's bracket quoting.
    env.exec("INSERT INTO [Personal Information] ([First Name], [Last Name]) VALUES ('Dora', 'Smith')"); // 1
    env.exec("INSERT INTO [Personal Information] ([First Name], Active) VALUES ('Eve', 0)");             // 2
    // One meeting belongs to member 1 and one to record 1, so the member's reads and the record's
    // reads each find one meeting.
    env.exec("INSERT INTO MeetingInfo (MemberId, MeetingDate, MeetingType, MeetingCatagory, MeetingSubject) "
             "VALUES (1, '2026-12-14 00:00:00', 'Picnic', 'General', 'Call')");
    env.exec("INSERT INTO MeetingInfo (PersonalInformationId, MeetingSubject) VALUES (1, 'Visit')");
    // Rows 1 and 2 are versions 1 and 2 of one name that differs only in case, with extensions
    // "doc" and "DOC". Row 3 has neither an extension nor content. Row 4 belongs to record 1
    // instead of a member.
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, MemberId, AttachmentDescription, "
             "AttachmentExtension, Attachments) VALUES ('Report.doc', 1, 1, 'quarterly report', 'doc', x'01')");
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, MemberId, AttachmentExtension, "
             "Attachments) VALUES ('report.doc', 2, 1, 'DOC', x'0102')");
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, MemberId, Attachments) "
             "VALUES ('photo.png', 1, 1, x'')");
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, PersonalInformationId, "
             "AttachmentExtension, Attachments) VALUES ('scan.pdf', 1, 1, 'pdf', x'00')");
    env.exec("INSERT INTO Security (UserName, UserPassword, UserLastName, UserLevel) "
             "VALUES ('admin', 'hash', 'Smith', 99)");
    // A root node, a library under it, and a category under that library.
    env.exec("INSERT INTO ObjectTbl VALUES (1, 0, 'Root', 'Main Library')");
    env.exec("INSERT INTO ObjectTbl VALUES (2, 1, 'Library', 'Forms')");
    env.exec("INSERT INTO ObjectTbl VALUES (3, 2, 'Catagory', 'Tax')");
    env.exec("INSERT INTO Resources (ObjectIndex, DocumentName, DocuemntVersion, Document) "
             "VALUES (2, 'form.pdf', 1, x'00')");
    env.exec("INSERT INTO ReferenceInfo (DocumentId, PersonalInformationId) VALUES (1, 1)");
    // A record table as the layout generator makes it for the tab "Medical History".
    env.exec(QStringLiteral("CREATE TABLE %1 (MedicalHistoryId INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "PersonalInformationId INTEGER, MedicalHistoryDate DATETIME DEFAULT %2, "
                            "%3 TEXT COLLATE NOCASE)")
                 .arg(db::quoteIdentifier(QStringLiteral("Medical History")),
                      db::translateJetDefault(QStringLiteral("Date$()")),
                      db::quoteIdentifier(QStringLiteral("Blood Type"))));
    env.exec("INSERT INTO [Medical History] (PersonalInformationId, [Blood Type]) VALUES (1, 'A+')");
}

namespace cs = common::statements;
namespace ms = members::statements;
namespace es = events::statements;
namespace rec = records::statements;
namespace us = core::statements;
using Owner = common::statements::AttachmentOwner;
using Search = members::statements::AttachmentSearch;

// A statement with its values already in the text, paired with the row count it must give.
struct Statement {
    db::JetSql sql;
    // Rows a read returns, or rows a statement changes.
    qint64 rows;
};

// Reads, with keys and typed values filled in.
std::vector<Statement> reads()
{
    // Worked counts: attachments(1) is 3, because rows 1 to 3 belong to member 1 and row 4 to a
    // record. newestAttachments(1) is 2, because the two case variants of "report.doc" group into
    // one. kLibraryTree is 2, because the root row is not listed.
    return {
        {cs::kActiveLetters, 26},
        {us::usersNamed(QStringLiteral("ADMIN")), 1},
        {us::user(1), 1},
        {us::kUsers, 1},
        {us::userForPasswordChange(1), 1},
        {ms::usersUnder(QStringLiteral("S"), {}), 1},
        // A user whose name a LIKE cannot judge comes by key.
        {ms::usersUnder(QStringLiteral("Z"), {1}), 1},
        {ms::membersUnder(QStringLiteral("S")), 2},
        {ms::memberList(QStringLiteral("S"), {}, QString()), 2},
        {ms::memberList(QStringLiteral("A"), {1}, QString()), 1},
        {ms::member(1), 1},
        {ms::employer(1), 1},
        {cs::kAttachments, 4},
        {rec::kDocuments, 1},
        {ms::attachments(1), 3},
        {ms::newestAttachments(1), 2},
        {cs::ownedAttachment(Owner::Member, 1, 2), 1},
        {ms::interests(1), 2},
        {ms::contributions(1), 1},
        {ms::kEvents, 3},
        {ms::memberEvents(1), 1},
        {ms::kActiveClientRecords, 1},
        {ms::kNotes, 2},
        {ms::kNoteTypes, 2},
        {ms::kNoteCategories, 6},
        {ms::notes(1), 1},
        {ms::kMemberNames, 3},
        // "doc" and "DOC" are one value; the rows without a type give a null.
        {ms::kAttachmentTypes, 3},
        {ms::attachmentSearch({}), 4},
        {ms::attachmentSearch({Search::Summary::Any, QString(), 1, QStringLiteral("doc"), 2}), 1},
        {ms::attachmentSearch({Search::Summary::Is, QStringLiteral("Quarterly Report"), 1, {}, {}}), 1},
        {ms::attachmentSearch({Search::Summary::Holds, QStringLiteral("REPORT"), {}, QStringLiteral("doc"), {}}), 1},
        {ms::attachment(4), 1},
        {es::eventsUnder(QStringLiteral("P")), 1},
        {es::eventList(QStringLiteral("A"), {}, QString()), 1},
        {es::eventList(QStringLiteral("Z"), {1}, QString()), 1},
        {rec::kTabs, 1},
        {rec::kDesignerTabs, 1},
        {rec::kDesignerFields, 3},
        {rec::kEditableFields, 3},
        {rec::kEditableTabs, 1},
        {rec::kFields, 3},
        {rec::kLibraryTree, 2},
        {rec::nodeDocuments(2), 1},
        {rec::kLibraryNodes, 3},
        {rec::documentList(2), 1},
        {rec::kDocumentLinks, 1},
        {rec::recordAttachments(1), 1},
        {rec::recordDocuments(1), 1},
        {rec::recordMeetings(1), 1},
        {cs::ownedAttachment(Owner::ClientRecord, 1, 4), 1},
        // A member's attachment is none of a record's.
        {cs::ownedAttachment(Owner::ClientRecord, 1, 2), 0},
        {rec::kClientRecords, 2},
        {rec::clientRecord(1), 1},
    };
}

// Inserts and deletes, with keys and typed values filled in.
std::vector<Statement> changes()
{
    return {
        {ms::memberDelete(2), 1},
        {ms::attachmentDelete(2), 1},
        {ms::interestInsert(1, QStringLiteral("Bridge"), QString()), 1},
        {ms::interestDelete(1), 1},
        {ms::contributionInsert(1, 125000, QStringLiteral("Gift")), 1},
        {ms::contributionDelete(1), 1},
        {ms::memberEventInsert(1, {QStringLiteral("Picnic"), QStringLiteral("9:00"), QStringLiteral("10:00"),
                                   QStringLiteral("12/14/2026"), QString()}),
         1},
        {ms::memberEventDelete(1), 1},
        {ms::noteDelete(1), 1},
        {ms::memberInsert({QStringLiteral("Fay"), QString(), QStringLiteral("Lee"), QString(), QString(), QString(),
                           QStringLiteral("Alabama"), QString(), QString(), QString(), QString()}),
         1},
        {ms::employerInsert(4, {}), 1},
        {es::eventInsert({QStringLiteral("Gala"), QStringLiteral("Dinner"), QStringLiteral("7:00"), QStringLiteral("11:00"),
                          QStringLiteral("12/14/2026"), QStringLiteral("12/14/2026"), QStringLiteral("PM"),
                          QStringLiteral("PM")}),
         1},
        {es::eventDelete(3), 1},
    };
}

// The program's own statements, in SQLite's dialect, with their values.
struct BoundRead {
    // A statement in SQLite's dialect with placeholders, its values in order, and the rows it must
    // give.
    QString sql;
    QVariantList values;
    qint64 rows;
};

std::vector<BoundRead> boundReads()
{
    // kEventNamed finds "Picnic" from "PICNIC" without regard to case, but finds nothing for
    // "Picnics", so the whole name must match.
    return {
        {ms::kMember, {1}, 1},
        {ms::kEventNamed, {QStringLiteral("PICNIC")}, 1},
        {ms::kEventNamed, {QStringLiteral("Picnics")}, 0},
        {ms::kAnyActiveClientRecord, {}, 1},
        {cs::kActiveClientRecord, {1}, 1},
        // A deleted record is an inactive one.
        {cs::kActiveClientRecord, {2}, 0},
        {rec::kOtherTabs, {}, 0},
        {rec::tabRows(QStringLiteral("Medical History")), {}, 1},
    };
}

class ProgramStatements : public DbTest {
protected:
    void SetUp() override
    {
        // The rows are seeded before the connection opens, so the connection sees them from the
        // start.
        seed(env);
        connection.open(env.databasePath());
    }

    // Walks a read's rows, reading every value; returns the rows.
    qint64 rowsOf(db::Recordset rs)
    {
        // A recordset that is not open returns -1. This makes the caller's count check fail along
        // with this expectation.
        EXPECT_TRUE(rs.isOpen());
        if (!rs.isOpen()) return -1;
        const qint64 counted = rs.recordCount();
        qint64 walked = 0;
        for (; !rs.eof(); rs.moveNext()) {
            // Every value of every row is read, so a value that cannot be converted fails here
            // even when the row count is right.
            for (int i = 0; i < rs.fieldCount(); ++i) rs.value(i);
            ++walked;
        }
        // The rows walked one by one must equal recordCount().
        EXPECT_EQ(walked, counted);
        return walked;
    }

    void expectRows(const db::JetSql& sql, qint64 rows)
    {
        SCOPED_TRACE(sql.text().toStdString());
        // A db::Error is turned into a test failure, so one bad statement is reported and the loop
        // goes on to the rest.
        try {
            EXPECT_EQ(rowsOf(connection.execute(sql)), rows);
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }

    db::Connection connection;
};

TEST_F(ProgramStatements, ReadsRunAndFindTheirRows)
{
    for (const Statement& s : reads()) expectRows(s.sql, s.rows);
}

TEST_F(ProgramStatements, BoundReadsRunAndFindTheirRows)
{
    for (const BoundRead& read : boundReads()) {
        SCOPED_TRACE(read.sql.toStdString());
        try {
            EXPECT_EQ(rowsOf(connection.query(read.sql, read.values)), read.rows);
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // A record tab's row, as the record view reads it.
    EXPECT_EQ(rowsOf(common::EditedRow::select(connection, QStringLiteral("Medical History"),
                                               {{QStringLiteral("PersonalInformationId"), 1}})),
              1);
}

TEST_F(ProgramStatements, ListQueriesTakeEverySortClause)
{
    // Each header clicked once sorts ascending, twice descending.
    for (const int clicks : {1, 2}) {
        // toggleSortClause is applied to a new empty clause once or twice. For each column, this
        // gives its ascending clause and its descending clause.
        auto sortedBy = [clicks](const char* field) {
            QString clause;
            for (int i = 0; i < clicks; ++i) common::explorer::toggleSortClause(clause, QLatin1String(field));
            return clause;
        };
        for (const common::explorer::Column& column : ms::kMemberListColumns)
            expectRows(ms::memberList(QStringLiteral("S"), {}, sortedBy(column.sortField)), 2);
        for (const common::explorer::Column& column : es::kEventListColumns)
            expectRows(es::eventList(QStringLiteral("A"), {}, sortedBy(column.sortField)), 1);
    }
}

// Every statement of several order terms lets the next term decide between
// texts of one form: the versions of one name (which differ only in case)
// are listed highest version first; the stored text decides only after.
TEST_F(ProgramStatements, ListsOfSeveralOrderTermsLetTheNextTermDecide)
{
    // Added rows: more versions whose names differ only in case for record 1, and "PHOTO.png"
    // beside member 1's "photo.png".
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, PersonalInformationId, Attachments) "
             "VALUES ('SCAN.pdf', 2, 1, x'00'), ('Notes.txt', 1, 1, x'00'), ('notes.txt', 2, 1, x'00')");
    env.exec("INSERT INTO Attachments (AttachmentsName, AttachmentVersion, MemberId, Attachments) "
             "VALUES ('PHOTO.png', 1, 1, x'')");
    // A second library whose text differs from "Forms" only in case.
    env.exec("INSERT INTO ObjectTbl VALUES (4, 1, 'Library', 'forms')");
    struct Order {
        db::JetSql sql;
        const char* name;
        const char* number;
        QStringList expected;
    };
    // For the attachments, names are compared without case and then by highest version:
    // "report.doc 2" comes before "Report.doc 1". For the tree, "Tax" falls between "Forms" and
    // "forms", so the tree's text order takes case into account.
    const Order orders[] = {
        {ms::attachments(1), "AttachmentsName", "AttachmentVersion",
         {"PHOTO.png 1", "photo.png 1", "report.doc 2", "Report.doc 1"}},
        {rec::recordAttachments(1), "AttachmentsName", "AttachmentVersion", {"notes.txt 2", "Notes.txt 1", "SCAN.pdf 2", "scan.pdf 1"}},
        {rec::kLibraryTree, "ObjectText", "ObjectIndex", {"Forms 2", "Tax 3", "forms 4"}},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.sql.text().toStdString());
        QStringList listed;
        for (db::Recordset rs = connection.openRecordset(order.sql); !rs.eof(); rs.moveNext())
            listed << rs.text(QLatin1String(order.name)) + QLatin1Char(' ') + rs.text(QLatin1String(order.number));
        EXPECT_EQ(listed, order.expected);
    }
}

TEST_F(ProgramStatements, ChangesRunAndChangeTheirRows)
{
    for (const Statement& s : changes()) {
        SCOPED_TRACE(s.sql.text().toStdString());
        db::Transaction undone(connection); // every statement meets the same rows
        // changed stays -1 if execute throws, so the count check also fails for a statement that
        // does not run.
        qint64 changed = -1;
        try {
            db::Recordset rs = connection.execute(s.sql, &changed);
            // A statement that changes rows returns no open recordset.
            EXPECT_FALSE(rs.isOpen());
        } catch (const db::Error& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_EQ(changed, s.rows);
    }
}

TEST_F(ProgramStatements, QuotedNumbersAreStoredAsNumbers)
{
    // The employer insert quotes the member id; it is stored as a number all the same.
    connection.execute(ms::employerInsert(4, {}));
    EXPECT_EQ(env.scalar("select typeof(MemberId) from EmployerInformation where MemberId = 4"), QVariant("integer"));
    // A contribution amount with a fraction goes in as a sum the database
    // works out; it is stored as a number too.
    connection.execute(ms::contributionInsert(1, 125000, QStringLiteral("Gift")));
    EXPECT_EQ(env.scalar("select ContributionAmount from Contributions where ContributionNotes = 'Gift'"), QVariant(12.5));
}

TEST_F(ProgramStatements, VersionDeleteRemovesOnlyThatVersion)
{
    // Row 2 is "report.doc" version 2. The row left is "Report.doc", and the count of 1 holds only
    // because the name comparison ignores case.
    connection.execute(ms::attachmentDelete(2));
    EXPECT_EQ(env.scalar("select count(*) from Attachments where AttachmentsName = 'report.doc'"), QVariant(qint64(1)));
    EXPECT_EQ(env.scalar("select count(*) from Attachments"), QVariant(qint64(3)));
}

TEST_F(ProgramStatements, DoubleQuotedRootIsAValue)
{
    // Only "Forms" and "Tax" are listed. The root row, "Main Library" with parent 0, is not among
    // them.
    db::Recordset rs = connection.openRecordset(rec::kLibraryTree);
    QStringList texts;
    for (; !rs.eof(); rs.moveNext()) texts << rs.text(QStringLiteral("ObjectText"));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Forms"), QStringLiteral("Tax")}));
}

TEST_F(ProgramStatements, GroupedAttachmentsTakeTheLargestOfEachColumn)
{
    // Each name's group gives the largest value of each column. For "report.doc" this is version 2
    // and key 2, both taken from row 2.
    db::Recordset rs = connection.openRecordset(ms::newestAttachments(1));
    ASSERT_FALSE(rs.eof());
    // Names in descending order; "Report.doc" and "report.doc" are one name.
    EXPECT_EQ(rs.text(QStringLiteral("AttachmentsName")).toLower(), QStringLiteral("report.doc"));
    // The field name is looked up without regard to case, and the date comes back typed as a
    // QDateTime.
    EXPECT_EQ(rs.value(QStringLiteral("attachmentversion")), QVariant(qint64(2)));
    EXPECT_EQ(rs.value(QStringLiteral("AttachmentsId")), QVariant(qint64(2)));
    EXPECT_EQ(rs.value(QStringLiteral("AttachmentsDate")).typeId(), QMetaType::QDateTime);
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("AttachmentsName")), QStringLiteral("photo.png"));
}

} // namespace
