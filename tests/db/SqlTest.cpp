/*
 * Checks the database layer's SQL helpers against fixed expected text. translateJet rewrites
 * statements written in the Jet dialect into text SQLite accepts, and translateJetDefault does the
 * same for column defaults. The quoting and whole-number helpers build pieces of statement text.
 * Most tests loop over tables of input and expected output, tracing each input so that a failure
 * names its entry. One test sends a qualified UPDATE through a TestDatabase and reads the row
 * back.
 */
#include "db/Error.h"
#include "db/Sql.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Pairs one input with its exact expected output; the two are compared as whole strings, so every
// blank, letter case and quote in the expectation must match character for character.
struct Case {
    // Statement text handed to translateJet, decoded from UTF-8.
    const char* jet;
    // What translateJet must return for it, byte for byte after conversion back to std::string.
    const char* sqlite;
};

// Statement texts of the program that SQLite does not take as they stand,
// and what the database layer sends instead.
const Case kTranslations[] = {
    {"delete * from memberinformation where MemberId = 12", "delete from memberinformation where MemberId = 12"},
    {"DELETE * FROM MemberInterest WHERE (MemberInterestId =7)", "DELETE FROM MemberInterest WHERE (MemberInterestId =7)"},
    {"DELETE * FROM contributions WHERE (ContributionId =3)", "DELETE FROM contributions WHERE (ContributionId =3)"},
    {"DELETE * FROM MeetingInfo WHERE (MeetingId =9)", "DELETE FROM MeetingInfo WHERE (MeetingId =9)"},
    {"delete * from EventInformation where EventIdentification = 4", "delete from EventInformation where EventIdentification = 4"},
    {"DELETE Attachments.AttachmentsId FROM Attachments WHERE (AttachmentsId =5)",
     "DELETE FROM Attachments WHERE (AttachmentsId =5)"},
    {"DELETE EventMemberInfoId FROM EventMemberInfo WHERE (EventMemberInfoId =2)",
     "DELETE FROM EventMemberInfo WHERE (EventMemberInfoId =2)"},
    {"select * from [MemberInformation] Where [LastName] like 'A%' and Active = yes",
     "select * from [MemberInformation] Where [LastName] like 'A%' and Active = 1"},
    {"SELECT * FROM MemberInformation  WHERE ((MemberInformation.Active=Yes) AND (MemberInformation.MemberId=1))",
     "SELECT * FROM MemberInformation  WHERE ((MemberInformation.Active=1) AND (MemberInformation.MemberId=1))"},
    {"select * from CategoryInfo Where CategoryActive = Yes", "select * from CategoryInfo Where CategoryActive = 1"},
    {"select * from x where Flag = No", "select * from x where Flag = 0"},
    {"UPDATE MemberInformation SET MemberInformation.FirstName = 'Ann', MemberInformation.Zip = '1' "
     "WHERE (MemberInformation.MemberId=3);",
     "UPDATE MemberInformation SET FirstName = 'Ann', Zip = '1' WHERE (MemberInformation.MemberId=3);"},
    {"UPDATE MemberInterest SET MemberInterest.Interest = 'a', MemberInterest.InterestDescription = 'b' "
     "WHERE (MemberInterest.MemberInterestId=1);",
     "UPDATE MemberInterest SET Interest = 'a', InterestDescription = 'b' WHERE (MemberInterest.MemberInterestId=1);"},
    {"UPDATE [Personal Information] SET [Personal Information].[First Name] = 'x' WHERE PersonalInformationId=1",
     "UPDATE [Personal Information] SET [First Name] = 'x' WHERE PersonalInformationId=1"},
    {"SELECT ObjectTbl.* From ObjectTbl Where (((ObjectTbl.ObjectType) <> \"Root\")) ORDER BY ObjectTbl.ObjectIndex;",
     "SELECT ObjectTbl.* From ObjectTbl Where (((ObjectTbl.ObjectType) <> 'Root')) ORDER BY ObjectTbl.ObjectIndex COLLATE letters, "
     "ObjectTbl.ObjectIndex COLLATE BINARY;"},
    {"select * from t where a = \"it's\"", "select * from t where a = 'it''s'"},
    {"select * from EventInformation Where Active = Yes", "select * from EventInformation Where Active = 1"},
    {"SELECT EventInformation.* FROM EventInformation WHERE (((EventInformation.EventName) Like 'A%') AND "
     "((EventInformation.Active)=Yes))  ORDER BY EventName ASC",
     "SELECT EventInformation.* FROM EventInformation WHERE (((EventInformation.EventName) Like 'A%') AND "
     "((EventInformation.Active)=1))  ORDER BY EventName COLLATE letters ASC, EventName COLLATE BINARY ASC"},
    {"UPDATE Contributions SET Contributions.ContributionAmount = '5', Contributions.ContributionNotes = 'n' "
     "WHERE (Contributions.ContributionId =4);",
     "UPDATE Contributions SET ContributionAmount = '5', ContributionNotes = 'n' WHERE (Contributions.ContributionId =4);"},
    {"UPDATE EventInformation SET EventInformation.EventName = 'a', EventInformation.EventEndTimeAmPm = 'PM' "
     "WHERE (EventInformation.EventIdentification=2)",
     "UPDATE EventInformation SET EventName = 'a', EventEndTimeAmPm = 'PM' WHERE (EventInformation.EventIdentification=2)"},
    {"select * from [EventInformation] Where [EventName] like 'A%' and Active = yes",
     "select * from [EventInformation] Where [EventName] like 'A%' and Active = 1"},
    // Yes and No are values where a value stands: after a comparison, in a
    // VALUES or IN list, as a DEFAULT; anywhere else they are names.
    {"INSERT INTO T (Yes, No) VALUES (Yes, No), (No, yes)", "INSERT INTO T (Yes, No) VALUES (1, 0), (0, 1)"},
    {"UPDATE T SET No = Yes, Yes = No WHERE Yes <> No", "UPDATE T SET No = 1, Yes = 0 WHERE Yes <> 0"},
    {"select No from T where Active in (Yes, No) order by No",
     "select No from T where Active in (1, 0) order by No COLLATE letters, No COLLATE BINARY"},
    {"CREATE TABLE T (Flag YESNO DEFAULT Yes, No TEXT)", "CREATE TABLE T (Flag YESNO DEFAULT 1, No TEXT)"},
};

// Every ORDER BY term of the program's texts sorts text as users read it
// (the letters collation), and the clause ends with the terms compared as
// stored, which break only a tie every term leaves; nothing else of the
// clause changes.
const Case kOrders[] = {
    {"select * from Resources where DocumentName = 'a.pdf'  and ObjectIndex = 2 ORDER BY DocuemntVersion desc",
     "select * from Resources where DocumentName = 'a.pdf'  and ObjectIndex = 2 ORDER BY DocuemntVersion COLLATE letters desc, "
     "DocuemntVersion COLLATE BINARY desc"},
    {"SELECT *, TabInfo.TabNam FROM FieldInfo INNER JOIN TabInfo ON  FieldInfo.TabId = TabInfo.TabId order by FieldDisplayOrder",
     "SELECT *, TabInfo.TabNam FROM FieldInfo INNER JOIN TabInfo ON  FieldInfo.TabId = TabInfo.TabId order by "
     "FieldDisplayOrder COLLATE letters, FieldDisplayOrder COLLATE BINARY"},
    // The version decides between names of one form; their stored text only
    // after it.
    {"select * from Attachments where MemberId=1 ORDER BY Attachments.AttachmentsName, Attachments.AttachmentVersion DESC;",
     "select * from Attachments where MemberId=1 ORDER BY Attachments.AttachmentsName COLLATE letters, "
     "Attachments.AttachmentVersion COLLATE letters DESC, Attachments.AttachmentsName COLLATE BINARY, "
     "Attachments.AttachmentVersion COLLATE BINARY DESC;"},
    {"select * from [Personal Information] order by [Personal Information].[Last Name] asc, \"First Name\" DESC",
     "select * from [Personal Information] order by [Personal Information].[Last Name] COLLATE letters asc, "
     "\"First Name\" COLLATE letters DESC, [Personal Information].[Last Name] COLLATE BINARY asc, "
     "\"First Name\" COLLATE BINARY DESC"},
    // An expression is sorted whole.
    {"select * from T order by upper(a) || b, -x desc",
     "select * from T order by (upper(a) || b) COLLATE letters, (-x) COLLATE letters desc, "
     "(upper(a) || b) COLLATE BINARY, (-x) COLLATE BINARY desc"},
    {"select * from T order by max(a, b) nulls last",
     "select * from T order by (max(a, b)) COLLATE letters nulls last, (max(a, b)) COLLATE BINARY nulls last"},
    // A result column by its position, and one with a collation of its own,
    // which is kept as it stands and not copied.
    {"select a, b from T order by 2 DESC, a COLLATE BINARY",
     "select a, b from T order by 2 COLLATE letters DESC, a COLLATE BINARY, 2 COLLATE BINARY DESC"},
    {"select a, b from T order by a COLLATE NOCASE, b",
     "select a, b from T order by a COLLATE NOCASE, b COLLATE letters, b COLLATE BINARY"},
    // The clause ends where LIMIT, a parenthesis or a compound part begins.
    {"select * from T order by a limit 5 offset 2",
     "select * from T order by a COLLATE letters, a COLLATE BINARY limit 5 offset 2"},
    {"select * from (select a from T order by a desc) order by a",
     "select * from (select a from T order by a COLLATE letters desc, a COLLATE BINARY desc) "
     "order by a COLLATE letters, a COLLATE BINARY"},
    {"select a from T where b in (select b from U order by b limit 1) order by a",
     "select a from T where b in (select b from U order by b COLLATE letters, b COLLATE BINARY limit 1) "
     "order by a COLLATE letters, a COLLATE BINARY"},
    // A clause nested in a term is given its order in the copy too.
    {"select a from T order by (select max(b) from U order by b) desc",
     "select a from T order by ((select max(b) from U order by b COLLATE letters, b COLLATE BINARY)) COLLATE letters desc, "
     "((select max(b) from U order by b COLLATE letters, b COLLATE BINARY)) COLLATE BINARY desc"},
    // Words of the clause inside values and names are no clause.
    {"select * from T where a = 'x order by y' order by [order by]",
     "select * from T where a = 'x order by y' order by [order by] COLLATE letters, [order by] COLLATE BINARY"},
    {"select * from T where a = 'order by'", "select * from T where a = 'order by'"},
};

// For each entry the ORDER BY terms are written twice. First comes every term with COLLATE
// letters, then every term again with COLLATE BINARY, and each copy keeps its direction and NULLS
// words. For example, "order by a desc" becomes "a COLLATE letters desc, a COLLATE BINARY desc".
TEST(JetDialect, OrderByTermsSortTextAsUsersReadIt)
{
    for (const Case& c : kOrders) {
        // Attaches the input to any failure raised in this iteration; without it a failing
        // expectation would not say which entry of the table produced it.
        SCOPED_TRACE(c.jet);
        // Comparing as std::string makes gtest print both sides in full when they differ, which
        // shows the exact character where the translation departs.
        EXPECT_EQ(db::translateJet(QString::fromUtf8(c.jet)).toStdString(), std::string(c.sqlite));
    }
}

// These entries cover several rewrites. "DELETE *" and "DELETE column FROM" both become plain
// "DELETE FROM". Yes and No become 1 and 0 where a value stands. SET targets lose their table
// prefix while WHERE keeps it. Double-quoted text becomes single-quoted with each apostrophe
// doubled, so "it's" becomes 'it''s'.
TEST(JetDialect, TranslatesWhatSQLiteDoesNotTake)
{
    // Same loop as the ORDER BY test; a trailing ORDER BY in these entries also gets the two
    // collation passes.
    for (const Case& c : kTranslations) {
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(db::translateJet(QString::fromUtf8(c.jet)).toStdString(), std::string(c.sqlite));
    }
}

// Identity cases: translateJet must return each text unchanged, so any rewrite that fires inside a
// value or a name shows up here.
TEST(JetDialect, LeavesTextValuesAndNamesAlone)
{
    // Double quotes here surround names and stay as typed, whereas in kTranslations "Root" and
    // "it's" are turned into single-quoted text. The translator has to tell these apart from where
    // the quoted text stands in the statement.
    const char* unchanged[] = {
        // Words that look like the dialect inside values stay as typed.
        "UPDATE EmployerInformation SET Name = 'Yes No; delete * from x -- ''' WHERE (MemberId=1);",
        "INSERT INTO MemberInterest (Interest, InterestDescription, MemberId) values ('DELETE t.c FROM t','no',1)",
        "select * from Attachments where AttachmentsName = 'say \"Root\" = \"x\"'",
        // Identifiers in double quotes (names built by the program) are names.
        "select * from \"Medical History\" where PersonalInformationId=5",
        "select \"a\".\"b\" from \"a\" where \"a\".\"b\" = 'x'",
        // Qualified names in WHERE are valid as they are.
        "SELECT EventInformation.* FROM EventInformation WHERE (((EventInformation.EventName) Like 'A%'))",
        "SELECT Max([Attachments].[attachmentVersion]) AS AttachmentVersion From Attachments",
        // Names in brackets, with blanks, as the record windows write them.
        "select * from [Personal Information] Where Active = 1",
        "SELECT [MemberInformation].[FirstName] AS [first], [MemberInformation].[MiddleName] AS Middle, "
        "[MemberInformation].[LastName] AS [last], [MemberInformation].MemberId AS id FROM [MemberInformation];",
        "SELECT ObjectTbl.ObjectText, Resources.DocumentId FROM ([Personal Information] LEFT OUTER JOIN (ReferenceInfo "
        "LEFT OUTER JOIN Resources ON ReferenceInfo.DocumentId = Resources.DocumentId)  ON [Personal "
        "Information].PersonalInformationId = ReferenceInfo.PersonalInformationId) WHERE ((([Personal "
        "Information].PersonalInformationId)=1));",
        "select * from Resources where DocumentName = 'a.pdf'  and ObjectIndex = 2",
        "SELECT *, TabInfo.TabNam, TabInfo.TabDescription FROM FieldInfo INNER JOIN TabInfo ON  FieldInfo.TabId = "
        "TabInfo.TabId",
        "select * from [Medical History] where PersonalInformationId=5",
        // Yes and No where they are names: columns a user called so.
        "CREATE TABLE \"Contacts\" (\"ContactsId\" INTEGER, No TEXT, Yes TEXT)",
        "select No, Yes from Contacts where No = 'x'",
        "INSERT INTO Contacts (Yes, No) VALUES ('a', 'b')",
        "select T.No, T.Yes as Yes from T",
    };
    // Expected output is the input itself, built the same way from the same literal.
    for (const char* sql : unchanged) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(db::translateJet(QString::fromUtf8(sql)).toStdString(), std::string(sql));
    }
}

// A qualified UPDATE as the dialect writes one, run on the shipped schema,
// sets the named columns; a state name keeps its trailing blank.
TEST(JetDialect, QualifiedUpdatesWriteTheNamedColumns)
{
    // A fresh database for this test. The UPDATE's WHERE and all three reads assume the one
    // inserted row gets MemberId 1.
    testing_support::TestDatabase env;
    // The row starts with City 'Phoenix' so that reading 'Mesa' afterwards proves the UPDATE wrote
    // the column rather than leaving the inserted value.
    env.exec("INSERT INTO MemberInformation (FirstName, LastName, City) VALUES ('Ann', 'Smith', 'Phoenix')");
    // The expected 1 is the single row the WHERE selects. Zero would mean the statement ran but
    // changed nothing, for example if the qualified SET targets were not taken as this table's
    // columns.
    EXPECT_EQ(env.exec("UPDATE MemberInformation SET MemberInformation.FirstName = 'Ann', MemberInformation.MiddleName "
                       "= 'B', MemberInformation.LastName = 'Smith', MemberInformation.AddressOne = '2 Main St', "
                       "MemberInformation.AddressTwo = '', MemberInformation.City = 'Mesa', MemberInformation.State = "
                       "'Arizona ', MemberInformation.HomePhone = '1', MemberInformation.CellPhone = '2', "
                       "MemberInformation.EMailAddress = 'a@b.c', MemberInformation.Zip = '85201' WHERE "
                       "(MemberInformation.MemberId=1);"),
              1);
    // City and Zip both changed from their inserted values, so these checks show the qualified
    // targets reached the right columns.
    EXPECT_EQ(env.scalar("select City from MemberInformation where MemberId = 1"), QVariant("Mesa"));
    EXPECT_EQ(env.scalar("select Zip from MemberInformation where MemberId = 1"), QVariant("85201"));
    // The value 'Arizona ' must keep its trailing blank; trimming on write or on read would make
    // it 'Arizona' and fail here.
    EXPECT_EQ(env.scalar("select State from MemberInformation where MemberId = 1"), QVariant("Arizona "));
}

// Column defaults are translated on their own. The Jet functions become parenthesized SQLite
// datetime expressions in local time, and Date$() also goes back to the start of the day. A plain
// number passes through as it stands.
TEST(JetDialect, ColumnDefaults)
{
    EXPECT_EQ(db::translateJetDefault(QStringLiteral("Date$()")), QStringLiteral("(datetime('now', 'localtime', 'start of day'))"));
    EXPECT_EQ(db::translateJetDefault(QStringLiteral("Now()")), QStringLiteral("(datetime('now', 'localtime'))"));
    EXPECT_EQ(db::translateJetDefault(QStringLiteral("1")), QStringLiteral("1"));
    // A double-quoted default becomes single-quoted text with its apostrophe doubled, the same
    // rule translateJet applies to values.
    EXPECT_EQ(db::translateJetDefault(QStringLiteral("\"it's\"")), QStringLiteral("'it''s'"));
}

// The three helpers differ only in what they wrap around the text and which quote character they
// double.
TEST(Quoting, TextAndIdentifiers)
{
    // escapeText doubles every apostrophe and adds no outer quotes. The input holds three
    // apostrophes, one single and a pair, so the output holds six.
    EXPECT_EQ(db::escapeText(QStringLiteral("O'Brien''s")), QStringLiteral("O''Brien''''s"));
    // quoteText doubles the inner apostrophe and then wraps the result in single quotes.
    EXPECT_EQ(db::quoteText(QStringLiteral("a'b")), QStringLiteral("'a''b'"));
    // quoteIdentifier wraps the name in double quotes and doubles only the embedded double quote;
    // the bracket and the blank are kept as they are.
    EXPECT_EQ(db::quoteIdentifier(QStringLiteral("Tab ]\"x")), QStringLiteral("\"Tab ]\"\"x\""));
}

// wholeNumber returns text, not a number, so its result can be placed straight into a statement.
TEST(Quoting, WholeNumbers)
{
    // Surrounding blanks are dropped, so " 42 " gives "42".
    EXPECT_EQ(db::wholeNumber(QStringLiteral(" 42 "), QStringLiteral("The version")), QStringLiteral("42"));
    // A single leading minus is kept as part of the number.
    EXPECT_EQ(db::wholeNumber(QStringLiteral("-7"), QStringLiteral("The key")), QStringLiteral("-7"));
    // Each of these must be refused: empty text, a fraction, a number followed by other words or
    // letters, a doubled sign, and a number followed by a second statement.
    for (const char* bad : {"", "1.5", "1 or 1=1", "12abc", "--1", "1;drop table x"}) {
        SCOPED_TRACE(bad);
        // Only db::InputError is caught; any other exception escapes this block and gtest reports
        // the test as failed with it.
        try {
            db::wholeNumber(QString::fromUtf8(bad), QStringLiteral("The version"));
            // Reached only when wholeNumber returned normally; ADD_FAILURE records the failure but
            // lets the loop go on to the next input.
            ADD_FAILURE() << "accepted";
        } catch (const db::InputError& e) {
            // The label passed as the second argument opens the message, followed by an opening
            // double quote.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The version \""))) << e.message().toStdString();
            // Only the start and the end of the message are checked, so the text between the
            // quotes is not compared with the rejected input.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("\" is not a whole number."))) << e.message().toStdString();
        }
    }
}

} // namespace
