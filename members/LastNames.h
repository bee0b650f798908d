#pragma once

#include <QString>

// Last names and the letter prefixes under which the member explorer files
// its members.
namespace members {

// A typed last name as it is stored: without its leading blanks.
QString lastNameAsStored(const QString& typed);

// Whether the last name begins with one of the active letter prefixes,
// compared without regard to case or accents. Reads the prefixes from the
// database.
bool fallsUnderActivePrefix(const QString& lastName);

// What a user is told when a last name falls under no active prefix.
QString lastNameRefusal(const QString& lastName);

} // namespace members
