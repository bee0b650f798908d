#pragma once

#include "common/Explorer.h"
#include "db/Sql.h"

#include <QList>
#include <QString>
#include <optional>

// The statements the member windows send (common/Statements.h tells the two
// dialects apart). Keys go in as numbers, texts quoted.
namespace members::statements {

// ---------------------------------------------------------------- the member explorer

// The active members whose last names a LIKE files under the letter: the
// letter's count.
db::JetSql membersUnder(const QString& letter);

// The users filed under the letter in the administrator's tree: those a
// LIKE finds, and those (`missed`) whose names it cannot judge.
db::JetSql usersUnder(const QString& letter, const QList<qint64>& missed);

// The list of the active members under the letter, the same way, in the
// order of `sortClause` (common::explorer::toggleSortClause; empty: as the
// database gives them).
db::JetSql memberList(const QString& letter, const QList<qint64>& missed, const QString& sortClause);

// The member list's columns: header, the field a click on the header sorts
// by, and the result column shown.
inline constexpr common::explorer::Column kMemberListColumns[] = {
    {"Member Id", "MemberId", "MemberId"},       {"Member Type", "MemberType", "MemberType"},
    {"First Name", "FirstName", "FirstName"},    {"Middle Name", "MiddleName", "MiddleName"},
    {"Last Name", "LastName", "LastName"},       {"Address", "AddressOne", "AddressOne"},
    {"City", "City", "City"},                    {"State", "State", "State"},
    {"Zip", "ZIP", "Zip"},                       {"Home Phone", "HomePhone", "HomePhone"},
    {"Cell Phone", "CellPhone", "CellPhone"},
};

db::JetSql memberDelete(qint64 member);

// What the member explorer sends: its letters file the active members' last
// names.
inline const common::explorer::Statements kExplorer{
    {"MemberInformation", "MemberId", "LastName", "Active = 1"}, membersUnder, memberList, memberDelete,
    kMemberListColumns};

// ---------------------------------------------------------------- the member record window

// The member's row, while it is active.
db::JetSql member(qint64 member);
db::JetSql employer(qint64 member);

db::JetSql interests(qint64 member);
db::JetSql interestInsert(qint64 member, const QString& interest, const QString& description);
db::JetSql interestDelete(qint64 interest);

db::JetSql contributions(qint64 member);
// The amount in whole ten-thousandths (members/Amounts.h).
db::JetSql contributionInsert(qint64 member, qint64 amount, const QString& notes);
db::JetSql contributionDelete(qint64 contribution);

// Every event, for the pick-list of the events a member took part in.
inline const db::JetSql kEvents{QStringLiteral("SELECT * FROM EventInformation")};
db::JetSql memberEvents(qint64 member);
struct AssignedEvent {
    QString name;
    QString startTime;
    QString endTime;
    QString date;
    QString comments;
};
db::JetSql memberEventInsert(qint64 member, const AssignedEvent& event);
db::JetSql memberEventDelete(qint64 memberEvent);

db::JetSql notes(qint64 member);
db::JetSql noteDelete(qint64 note);

// The member's attachments: the newest version of each name (names compared
// without regard to case), or every version.
db::JetSql newestAttachments(qint64 member);
db::JetSql attachments(qint64 member);
db::JetSql attachment(qint64 attachment);
db::JetSql attachmentDelete(qint64 attachment);

// ---------------------------------------------------------------- the new-member window

struct NewMember {
    QString firstName;
    QString middleName;
    QString lastName;
    QString addressOne;
    QString addressTwo;
    QString city;
    QString state;
    QString zip;
    QString homePhone;
    QString cellPhone;
    QString email;
};
db::JetSql memberInsert(const NewMember& member);

struct NewEmployer {
    QString name;
    QString addressOne;
    QString addressTwo;
    QString city;
    QString zip;
    QString phone;
    QString email;
    QString state;
    QString extension;
};
db::JetSql employerInsert(qint64 member, const NewEmployer& employer);

// ---------------------------------------------------------------- the attachment search

// Every member's names and key, for the list of members to search.
inline const db::JetSql kMemberNames{
    QStringLiteral("SELECT [MemberInformation].[FirstName] AS [first], [MemberInformation].[MiddleName] AS Middle, "
                   "[MemberInformation].[LastName] AS [last], [MemberInformation].MemberId AS id FROM "
                   "[MemberInformation];")};
// The file types stored.
inline const db::JetSql kAttachmentTypes{QStringLiteral("SELECT distinct Attachments.AttachmentExtension FROM Attachments;")};

struct AttachmentSearch {
    // Which attachments the summary lets through: all (a content search
    // reads every one), those whose summary is the phrase, or those whose
    // summary holds it; either compared without regard to case.
    enum class Summary { Any, Is, Holds };
    Summary summary = Summary::Any;
    QString phrase;
    // Nothing: every owner, every type, every version.
    std::optional<qint64> member;
    std::optional<QString> fileType;
    std::optional<qint64> version;
};
db::JetSql attachmentSearch(const AttachmentSearch& search);

// ---------------------------------------------------------------- notes

// What a note window offers: the active events as note types, the active
// categories.
inline const db::JetSql kNoteTypes{QStringLiteral("select * from EventInformation Where Active = Yes")};
inline const db::JetSql kNoteCategories{QStringLiteral("select * from CategoryInfo Where CategoryActive = Yes")};
// The active client records, for filing a note under one.
inline const db::JetSql kActiveClientRecords{QStringLiteral("select * from [Personal Information] Where Active = 1")};
// Where notes are added.
inline const db::JetSql kNotes{QStringLiteral("select * from MeetingInfo")};

// ---------------------------------------------------------------- owners and named rows (SQLite's own, values bound)

// The member with this key, while it is there: rows are filed under a
// member only then.
inline const QString kMember = QStringLiteral("SELECT MemberId FROM MemberInformation WHERE MemberId = ?");

// The events of this name, compared as names are (db::folded()): an event
// is assigned to a member only while there is one.
inline const QString kEventNamed =
    QStringLiteral("SELECT EventIdentification FROM EventInformation WHERE folded(EventName) = folded(?)");

// Some active client record, whichever: a note can be filed under a client
// only when there is one.
inline const QString kAnyActiveClientRecord =
    QStringLiteral("SELECT PersonalInformationId FROM \"Personal Information\" WHERE Active = 1");

} // namespace members::statements
