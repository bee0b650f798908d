#pragma once

#include "db/Sql.h"

#include <QString>
#include <QStringList>

// The statements that windows of more than one subsystem send. Each folder
// of windows keeps its own in a header like this one, so that the windows
// and the tests send the same texts.
//
// Two dialects: the windows' statement texts are in Jet's dialect
// (db::JetSql), completed here with their values, each text value quoted
// and each bare one a number; statements the program writes on its own are
// SQLite's, with their values bound to `?` marks (Connection::query/run).
namespace common::statements {

// Texts as a VALUES list takes them, each quoted, with `separator`
// between them: 'a','b'.
QString quotedValues(const QStringList& texts, const QString& separator = QStringLiteral(","));

// The explorers' letters: the active rows of NodeInformation.
inline const db::JetSql kActiveLetters{QStringLiteral("select * from NodeInformation Where NodeActive = 1")};

// Every stored attachment: where a new one is added.
inline const db::JetSql kAttachments{QStringLiteral("select * from Attachments")};

// Whose attachment a stored version is.
enum class AttachmentOwner { Member, ClientRecord };

// One stored version of an owner's attachment, by its key.
db::JetSql ownedAttachment(AttachmentOwner owner, qint64 ownerKey, qint64 attachment);

// The owner's stored version of a name with this version number (a whole
// number, checked: InputError otherwise), the name without regard to case;
// should several rows carry both, the newest upload first.
db::JetSql ownedAttachmentVersion(AttachmentOwner owner, qint64 ownerKey, const QString& name,
                                  const QString& version);

// The active client record with this key: a deleted record is one made
// inactive. Rows are filed under a record only while it is there.
inline const QString kActiveClientRecord =
    QStringLiteral("SELECT PersonalInformationId FROM \"Personal Information\" WHERE PersonalInformationId = ? "
                   "AND Active = 1");

} // namespace common::statements
