/*
 * Builds the JetSql statements for the user windows. Keys are formatted as whole numbers, and the
 * user name goes through quoteText.
 */
#include "core/Statements.h"

namespace core::statements {

db::JetSql usersNamed(const QString& userName)
{
    return db::JetSql(QStringLiteral("SELECT * FROM Security where folded(UserName) = folded(") + db::quoteText(userName)
                      + QStringLiteral(")"));
}

db::JetSql userForPasswordChange(qint64 user)
{
    // Selects the same row as user(), through its own statement text.
    return db::JetSql(QStringLiteral("SELECT * FROM Security where SecurityId =") + QString::number(user));
}

db::JetSql user(qint64 user)
{
    return db::JetSql(QStringLiteral("SELECT * FROM SECURITY WHERE SecurityId = ") + QString::number(user));
}

} // namespace core::statements
