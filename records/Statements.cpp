/*
 * Builds the text of the record windows' statements that need a key, a name or a count. Keys are
 * written into the text as decimal numbers, a tab's caption goes through db::quoteIdentifier, and
 * a count of stored node indices becomes `?` marks from db::valueMarks, which the caller binds in
 * order. Statements that come back as db::JetSql are in that dialect; the rest come back as plain
 * strings.
 */
#include "records/Statements.h"

namespace records::statements {

namespace {
// QString::number writes only digits and a leading minus sign, so a key cannot change the
// statement around it. For example, 42 gives "42".
QString key(qint64 value) { return QString::number(value); }
} // namespace

db::JetSql clientRecord(qint64 record)
{
    return db::JetSql(QStringLiteral("select * from [Personal Information] where PersonalInformationId=") + key(record));
}

// The caption is quoted as a single name, so a caption with blanks still names one table.
QString tabRows(const QString& caption) { return QStringLiteral("SELECT * FROM ") + db::quoteIdentifier(caption); }

db::JetSql recordAttachments(qint64 record)
{
    return db::JetSql(QStringLiteral("select * from Attachments where PersonalInformationId=") + key(record)
                      + QStringLiteral(" ORDER BY Attachments.AttachmentsName, Attachments.AttachmentVersion DESC;"));
}

// Every join is a LEFT OUTER JOIN starting from the client record. A record with no linked
// document still yields one row, with the document columns null.
db::JetSql recordDocuments(qint64 record)
{
    return db::JetSql(
        QStringLiteral("SELECT ObjectTbl.ObjectText, Resources.DocumentId, Resources.DocumentDate, Resources.DocumentName, "
                       "Resources.DocuemntVersion FROM ([Personal Information] LEFT OUTER JOIN (ReferenceInfo LEFT "
                       "OUTER JOIN Resources ON ReferenceInfo.DocumentId = Resources.DocumentId)  ON [Personal "
                       "Information].PersonalInformationId = ReferenceInfo.PersonalInformationId) LEFT OUTER JOIN "
                       "ObjectTbl ON ObjectTbl.ObjectIndex = Resources.ObjectIndex WHERE ((([Personal "
                       "Information].PersonalInformationId)=")
        + key(record) + QStringLiteral("));"));
}

// An INNER JOIN: a record with no meetings yields no rows.
db::JetSql recordMeetings(qint64 record)
{
    return db::JetSql(
        QStringLiteral("SELECT MeetingInfo.MeetingId, MeetingInfo.MeetingDate, MeetingInfo.MeetingCatagory, MeetingInfo.MeetingType, "
                       "MeetingInfo.MeetingSubject, MeetingInfo.MeetingNotes, MeetingInfo.MeetingStartTime, "
                       "MeetingInfo.MeetingEndTime, MeetingInfo.MeetingEnteredDate  FROM [Personal Information] INNER "
                       "JOIN MeetingInfo ON [Personal Information].PersonalInformationId = "
                       "MeetingInfo.PersonalInformationId WHERE ((([Personal Information].PersonalInformationId)=")
        + key(record) + QStringLiteral("));"));
}

db::JetSql nodeDocuments(qint64 node)
{
    return db::JetSql(QStringLiteral("SELECT * FROM Resources WHERE ObjectIndex = ") + key(node));
}

db::JetSql documentList(qint64 node)
{
    return db::JetSql(QStringLiteral("select * from [Resources] Where ObjectIndex = ") + key(node));
}

// For 3 nodes this gives "... IN (" plus valueMarks(3) plus ")". The caller binds the 3 stored
// indices to those marks.
QString documentsUnder(qsizetype nodes)
{
    return QStringLiteral("SELECT COUNT(*) AS Documents FROM Resources WHERE ObjectIndex IN (%1)").arg(db::valueMarks(nodes));
}

// A document whose index is already NULL fails the NOT IN test, so it is left as it is.
QString unfileDocumentsOutside(qsizetype nodes)
{
    return QStringLiteral("UPDATE Resources SET ObjectIndex = NULL WHERE ObjectIndex NOT IN (%1)").arg(db::valueMarks(nodes));
}

} // namespace records::statements
