/*
 * Completes the shared Jet-dialect statement texts with their values. Text values are quoted by
 * db::quoteText, keys are written as numbers, and the version is checked by db::wholeNumber before
 * it goes in. The owner decides which key column filters the attachment.
 */
#include "common/Statements.h"

namespace common::statements {

QString quotedValues(const QStringList& texts, const QString& separator)
{
    QStringList quoted;
    for (const QString& text : texts) quoted << db::quoteText(text);
    return quoted.join(separator);
}

namespace {
QString ownerColumn(AttachmentOwner owner)
{
    // Any owner other than Member, so ClientRecord, is filtered on PersonalInformationId.
    return owner == AttachmentOwner::Member ? QStringLiteral("MemberId") : QStringLiteral("PersonalInformationId");
}
} // namespace

db::JetSql ownedAttachment(AttachmentOwner owner, qint64 ownerKey, qint64 attachment)
{
    // For example, owner Member, key 7 and attachment 42 give "select * from Attachments where
    // AttachmentsId = 42 and MemberId =7".
    return db::JetSql(QStringLiteral("select * from Attachments where AttachmentsId = ") + QString::number(attachment)
                      + QStringLiteral(" and ") + ownerColumn(owner) + QStringLiteral(" =") + QString::number(ownerKey));
}

db::JetSql ownedAttachmentVersion(AttachmentOwner owner, qint64 ownerKey, const QString& name,
                                  const QString& version)
{
    return db::JetSql(QStringLiteral("select * from Attachments where AttachmentVersion = ")
                      + db::wholeNumber(version, QStringLiteral("The version number"))
                      + QStringLiteral(" and folded(AttachmentsName) = folded(") + db::quoteText(name)
                      + QStringLiteral(") and ") + ownerColumn(owner) + QStringLiteral(" =")
                      + QString::number(ownerKey) + QStringLiteral(" ORDER BY AttachmentsId DESC"));
}

} // namespace common::statements
