#pragma once

#include "db/Sql.h"

#include <QString>

// The statements the user windows send (common/Statements.h tells the two
// dialects apart). Keys go in as numbers, texts quoted.
namespace core::statements {

// The users who answer to this name, compared without regard to case.
db::JetSql usersNamed(const QString& userName);

// The user with this key: for a change of password, and for the user window.
db::JetSql userForPasswordChange(qint64 user);
db::JetSql user(qint64 user);

// Every user: where a new one is added.
inline const db::JetSql kUsers{QStringLiteral("select * from [Security]")};

} // namespace core::statements
