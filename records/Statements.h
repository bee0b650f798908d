#pragma once

#include <QString>

// The statements the record windows send (see common/Statements.h for the
// two dialects).
namespace records::statements {

// The client record with this key, active or not.
inline const QString kClientRecord =
    QStringLiteral("SELECT PersonalInformationId FROM \"Personal Information\" WHERE PersonalInformationId = ?");

} // namespace records::statements
