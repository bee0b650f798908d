#include "common/Statements.h"

namespace common::statements {

QString quotedValues(const QStringList& texts, const QString& separator)
{
    QStringList quoted;
    for (const QString& text : texts) quoted << db::quoteText(text);
    return quoted.join(separator);
}

db::JetSql ownedAttachment(AttachmentOwner owner, qint64 ownerKey, qint64 attachment)
{
    const QString ownerColumn =
        owner == AttachmentOwner::Member ? QStringLiteral("MemberId") : QStringLiteral("PersonalInformationId");
    return db::JetSql(QStringLiteral("select * from Attachments where AttachmentsId = ") + QString::number(attachment)
                      + QStringLiteral(" and ") + ownerColumn + QStringLiteral(" =") + QString::number(ownerKey));
}

} // namespace common::statements
