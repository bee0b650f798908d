#pragma once

#include <QString>

namespace db {
class Connection;
}

// The member windows' rules for a typed last name. Members are found only
// through the letters their last names fall under (common/Letters.h), so a
// last name under none of them is never stored.
namespace lastnames {

// A typed last name as it is stored: without leading blanks.
QString typedForm(const QString& typed);

// Why this last name cannot be stored (it is empty, or under no active
// prefix, so the member could never be found again); empty when it can.
QString refusal(db::Connection& connection, const QString& lastName);

} // namespace lastnames
