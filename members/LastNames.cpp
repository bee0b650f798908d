/*
 * Decides whether a typed last name may be stored: it is taken without leading blanks, and it must
 * then be non-empty and fall under one of the active prefixes read through the connection.
 */
#include "members/LastNames.h"

#include "common/Letters.h"

namespace lastnames {

QString typedForm(const QString& typed) { return common::letters::withoutLeadingBlanks(typed); }

QString refusal(db::Connection& connection, const QString& lastName)
{
    const QString name = typedForm(lastName);
    if (name.isEmpty())
        return QStringLiteral("A member needs a last name: members are found by the letters their last names begin "
                              "with. Nothing was saved.");
    // The first prefix the name falls under ends the loop with an empty string. When no prefix is
    // active, every non-empty name is refused.
    for (const QString& prefix : common::letters::activePrefixes(connection))
        if (common::letters::fallsUnder(name, prefix)) return QString();
    return QStringLiteral("The last name \"%1\" does not begin with any of the letters under which members are "
                          "found, so this member could never be found again. Nothing was saved.")
        .arg(name);
}

} // namespace lastnames
