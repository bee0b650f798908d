/*
 * Builds the Jet SQL text for the member explorer, the member record window, the new-member window
 * and the attachment search; nothing here runs a query. Each function joins fixed text with keys
 * printed as decimal digits and with text values passed through the shared quoting helpers. The
 * letter queries take their LIKE pattern and their clause for missed keys from common/Letters.h.
 * The attachment search adds its optional conditions through the local Filters class.
 */
#include "members/Statements.h"

#include "common/Letters.h"
#include "common/Statements.h"
#include "members/Amounts.h"

namespace members::statements {

namespace letters = common::letters;
using common::statements::quotedValues;

namespace {

// Keys go into the SQL as unquoted decimal digits, so 42 becomes the text 42.
QString key(qint64 value) { return QString::number(value); }

db::JetSql jet(const QString& text) { return db::JetSql(text); }

// Conditions joined onto a query: the first begins with WHERE, every later
// one with AND.
class Filters {
public:
    // hasWhere tells whether sql already has a WHERE clause, so that the first add knows whether
    // to start one.
    Filters(QString sql, bool hasWhere) : m_sql(std::move(sql)), m_hasWhere(hasWhere) {}
    void add(const QString& condition)
    {
        // After the first call m_hasWhere is true, so two adds on "SELECT * FROM Attachments" give
        // "... WHERE a AND b".
        m_sql += (m_hasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condition;
        m_hasWhere = true;
    }
    const QString& text() const { return m_sql; }

private:
    QString m_sql;
    bool m_hasWhere;
};

} // namespace

// ---------------------------------------------------------------- the member explorer

db::JetSql membersUnder(const QString& letter)
{
    // Only active members are counted under a letter. Unlike memberList, no missed keys are added
    // here, so a name that LIKE cannot judge is matched by the pattern alone.
    return jet(QStringLiteral("select * from [MemberInformation] Where [LastName] like ") + letters::likePattern(letter)
               + QStringLiteral(" and Active = yes"));
}

db::JetSql usersUnder(const QString& letter, const QList<qint64>& missed)
{
    // withKeys widens the LIKE condition with the SecurityId keys in missed, which are the users
    // that a LIKE cannot judge but that are filed under this letter.
    return jet(QStringLiteral("select * from [Security] Where ")
               + letters::withKeys(QStringLiteral("UserLastName like ") + letters::likePattern(letter),
                                   QStringLiteral("SecurityId"), missed));
}

db::JetSql memberList(const QString& letter, const QList<qint64>& missed, const QString& sortClause)
{
    const QString under =
        letters::withKeys(QStringLiteral("(MemberInformation.LastName) Like ") + letters::likePattern(letter),
                          QStringLiteral("MemberInformation.MemberId"), missed);
    // The LEFT JOIN keeps members that have no matching MemberType row; their MemberType cell is
    // then null. sortClause is appended after the closing parenthesis, so it must carry its own
    // ORDER BY or be empty.
    return jet(QStringLiteral("SELECT MemberInformation.MemberId, MemberInformation.FirstName, MemberInformation.MiddleName, "
                              " MemberInformation.LastName, MemberInformation.AddressOne, MemberInformation.City, "
                              " MemberInformation.State, MemberInformation.Zip, MemberInformation.HomePhone, "
                              " MemberInformation.CellPhone, MemberType.MemberType FROM MemberInformation "
                              " LEFT JOIN MemberType ON MemberInformation.MemberTypeId = MemberType.MemberTypeId"
                              " WHERE ((")
               + under + QStringLiteral(") AND ((MemberInformation.Active)=Yes))") + sortClause);
}

db::JetSql memberDelete(qint64 member)
{
    // Removes the member row whatever its Active flag.
    return jet(QStringLiteral("delete * from memberinformation where MemberId = ") + key(member));
}

// ---------------------------------------------------------------- the member record window

db::JetSql member(qint64 member)
{
    // A member whose Active flag is cleared gives no row, just as a missing one does.
    return jet(QStringLiteral("SELECT * FROM MemberInformation  WHERE ((MemberInformation.Active=Yes) AND "
                              "(MemberInformation.MemberId=")
               + key(member) + QStringLiteral("))"));
}

db::JetSql employer(qint64 member)
{
    return jet(QStringLiteral("SELECT * FROM EmployerInformation WHERE (MemberId=") + key(member) + QStringLiteral(")"));
}

db::JetSql interests(qint64 member)
{
    return jet(QStringLiteral("SELECT * FROM MemberInterest WHERE (MemberId=") + key(member) + QStringLiteral(")"));
}

db::JetSql interestInsert(qint64 member, const QString& interest, const QString& description)
{
    // The interest and the description go in as quoted texts, and the member key follows unquoted.
    // This matches the column order Interest, InterestDescription, MemberId.
    return jet(QStringLiteral("INSERT INTO MemberInterest (Interest, InterestDescription, MemberId) values (")
               + quotedValues({interest, description}) + QStringLiteral(",") + key(member) + QStringLiteral(")"));
}

db::JetSql interestDelete(qint64 interest)
{
    return jet(QStringLiteral("DELETE * FROM MemberInterest WHERE (MemberInterestId =") + key(interest)
               + QStringLiteral(")"));
}

db::JetSql contributions(qint64 member)
{
    return jet(QStringLiteral("SELECT * FROM Contributions WHERE (MemberId =") + key(member) + QStringLiteral(")"));
}

db::JetSql contributionInsert(qint64 member, qint64 amount, const QString& notes)
{
    // The amount is written by amounts::sqlValue and the notes are quoted. The order is amount,
    // notes, member, as the column list names them.
    return jet(QStringLiteral("INSERT INTO Contributions (ContributionAmount, ContributionNotes, MemberId) values (")
               + amounts::sqlValue(amount) + QStringLiteral(",") + db::quoteText(notes) + QStringLiteral(",")
               + key(member) + QStringLiteral(")"));
}

db::JetSql contributionDelete(qint64 contribution)
{
    return jet(QStringLiteral("DELETE * FROM contributions WHERE (ContributionId =") + key(contribution)
               + QStringLiteral(")"));
}

db::JetSql memberEvents(qint64 member)
{
    return jet(QStringLiteral("SELECT * FROM EventMemberInfo WHERE(MemberId=") + key(member) + QStringLiteral(")"));
}

db::JetSql memberEventInsert(qint64 member, const AssignedEvent& event)
{
    // The member key comes first and is unquoted. The event's name, times, date and comments go in
    // as quoted texts, in the column list's order: start time, end time, date.
    return jet(QStringLiteral("INSERT INTO EventMemberInfo (MemberId, EventName,  EventActualStartTime, "
                              "EventActualEndTime,  EventActualDate, EventComments) values (")
               + key(member) + QStringLiteral(",")
               + quotedValues({event.name, event.startTime, event.endTime, event.date, event.comments})
               + QStringLiteral(")"));
}

db::JetSql memberEventDelete(qint64 memberEvent)
{
    // In Jet, a field named after DELETE does not narrow the delete: the whole row with this
    // EventMemberInfoId is removed.
    return jet(QStringLiteral("DELETE EventMemberInfoId FROM EventMemberInfo WHERE (EventMemberInfoId =")
               + key(memberEvent) + QStringLiteral(")"));
}

db::JetSql notes(qint64 member)
{
    // The INNER JOIN returns notes only while their member row exists. MeetingId is selected so
    // that each listed note can be deleted by its key.
    return jet(QStringLiteral("SELECT MeetingInfo.MeetingId, MeetingInfo.MeetingDate, MeetingInfo.MeetingCatagory, "
                              "MeetingInfo.MeetingType, MeetingInfo.MeetingSubject, MeetingInfo.MeetingNotes, "
                              "MeetingInfo.MeetingStartTime, MeetingInfo.MeetingEndTime, MeetingInfo.MeetingEnteredDate "
                              " FROM [MemberInformation] INNER JOIN MeetingInfo ON [MemberInformation].MemberId = "
                              "MeetingInfo.MemberId WHERE ((([MemberInformation].MemberId)=")
               + key(member) + QStringLiteral("));"));
}

db::JetSql noteDelete(qint64 note)
{
    return jet(QStringLiteral("DELETE * FROM MeetingInfo WHERE (MeetingId =") + key(note) + QStringLiteral(")"));
}

db::JetSql newestAttachments(qint64 member)
{
    // Rows are grouped by folded(AttachmentsName), one line per group. Each line carries the
    // largest date, version and AttachmentsId in its group, and the lines are sorted by name in
    // descending order.
    return jet(QStringLiteral("SELECT Attachments.AttachmentsName, Max(Attachments.AttachmentsDate) AS AttachmentsDate, "
                              "Max([Attachments].[attachmentVersion]) AS AttachmentVersion, "
                              "Max(Attachments.AttachmentsId) AS AttachmentsId  From Attachments  where MemberId=")
               + key(member)
               + QStringLiteral(" GROUP BY folded(Attachments.AttachmentsName)  ORDER BY Attachments.AttachmentsName Desc"));
}

db::JetSql attachments(qint64 member)
{
    // Every version of each of the member's attachments, with names ascending and, within a name,
    // the highest version first.
    return jet(QStringLiteral("select * from Attachments where MemberId=") + key(member)
               + QStringLiteral(" ORDER BY Attachments.AttachmentsName, Attachments.AttachmentVersion DESC;"));
}

db::JetSql attachment(qint64 attachment)
{
    return jet(QStringLiteral("select * from Attachments where AttachmentsId = ") + key(attachment));
}

db::JetSql attachmentDelete(qint64 attachment)
{
    // As in memberEventDelete, the field after DELETE does not narrow it: the row with this
    // AttachmentsId goes.
    return jet(QStringLiteral("DELETE Attachments.AttachmentsId FROM Attachments WHERE (AttachmentsId =")
               + key(attachment) + QStringLiteral(")"));
}

// ---------------------------------------------------------------- the new-member window

db::JetSql memberInsert(const NewMember& m)
{
    // Active and MemberTypeId are not in the column list, so a new row takes whatever the table
    // gives those columns.
    return jet(QStringLiteral("INSERT INTO MemberInformation (FirstName, MiddleName, LastName,  AddressOne, AddressTwo, "
                              "City, State, Zip, HomePhone, CellPhone, EMailAddress)values (")
               + quotedValues({m.firstName, m.middleName, m.lastName, m.addressOne, m.addressTwo, m.city, m.state, m.zip,
                               m.homePhone, m.cellPhone, m.email})
               + QStringLiteral(")"));
}

// Needs the key of a member row that is already written, since the employer row carries it.
db::JetSql employerInsert(qint64 member, const NewEmployer& e)
{
    // The member's key goes in quoted, as a text that the column stores as a number.
    return jet(QStringLiteral("INSERT INTO EmployerInformation (Name, AddressOne, AddressTwo, City, Zip,  PhoneNumber, "
                              "EmailAddress, State, MemberId, Extension) values (")
               + quotedValues({e.name, e.addressOne, e.addressTwo, e.city, e.zip, e.phone, e.email, e.state, key(member),
                               e.extension})
               + QStringLiteral(")"));
}

// ---------------------------------------------------------------- the attachment search

db::JetSql attachmentSearch(const AttachmentSearch& search)
{
    // The phrase is escaped once. It is then placed inside quotes for Is, or inside %...% for the
    // like search: a phrase "ab" then matches any description that contains ab, with both sides
    // compared through folded.
    const QString phrase = db::escapeText(search.phrase);
    // Any starts without a WHERE, so its first optional condition opens one. Is and the like
    // search already have a WHERE, so their conditions join with AND.
    Filters query = search.summary == AttachmentSearch::Summary::Any
                        ? Filters(QStringLiteral("SELECT * FROM Attachments"), false)
                    : search.summary == AttachmentSearch::Summary::Is
                        ? Filters(QStringLiteral("SELECT * FROM Attachments WHERE folded(AttachmentDescription) = folded('")
                                      + phrase + QStringLiteral("')"),
                                  true)
                        : Filters(QStringLiteral("SELECT * FROM Attachments WHERE folded(AttachmentDescription) like "
                                                 "folded('%")
                                      + phrase + QStringLiteral("%')"),
                                  true);
    // Each optional field adds a condition only when it is set. For example, Any with member 7 and
    // version 2 gives "SELECT * FROM Attachments WHERE MemberId = 7 AND AttachmentVersion = 2".
    if (search.member) query.add(QStringLiteral("MemberId = ") + key(*search.member));
    if (search.fileType) query.add(QStringLiteral("AttachmentExtension = ") + db::quoteText(*search.fileType));
    if (search.version) query.add(QStringLiteral("AttachmentVersion = ") + key(*search.version));
    return jet(query.text());
}

} // namespace members::statements
