#pragma once

#include <QString>

// The statements the member windows send (see common/Statements.h for the
// two dialects).
namespace members::statements {

// The member with this key, while it is there: rows are filed under a
// member only then.
inline const QString kMember = QStringLiteral("SELECT MemberId FROM MemberInformation WHERE MemberId = ?");

// Some active client record, whichever: a note can be filed under a client
// only when there is one.
inline const QString kAnyActiveClientRecord =
    QStringLiteral("SELECT PersonalInformationId FROM \"Personal Information\" WHERE Active = 1");

} // namespace members::statements
