#pragma once

#include <QString>

// The statements that windows of more than one subsystem send.
//
// Two dialects: the texts the program is specified with are Jet's
// (db::JetSql); statements the program writes on its own are SQLite's,
// with their values bound to `?` marks (Connection::query/run).
namespace common::statements {

// The active client record with this key: a deleted record is one made
// inactive. Rows are filed under a record only while it is there.
inline const QString kActiveClientRecord =
    QStringLiteral("SELECT PersonalInformationId FROM \"Personal Information\" WHERE PersonalInformationId = ? "
                   "AND Active = 1");

} // namespace common::statements
