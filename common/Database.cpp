/*
 * Locates the program's database file, reads the schema script from the program's resources and
 * opens connections on that file. runStatement opens a connection for one statement and closes it
 * whether the statement succeeds or throws.
 */
#include "common/Database.h"

#include "db/Error.h"
#include "platform/Platform.h"

#include <QFile>

namespace common {

QString databasePath()
{
    return platform::programPath(QStringLiteral("Corvane.mdb"));
}

QString schemaScript()
{
    QFile file(QStringLiteral(":/data/schema.sql"));
    if (!file.open(QIODevice::ReadOnly)) throw db::Error(QStringLiteral("The schema script is missing from the program."));
    return QString::fromUtf8(file.readAll());
}

bool createShippedDatabase(const QString& path)
{
    return db::createDatabase(path, schemaScript());
}

db::Connection openConnection()
{
    db::Connection connection;
    connection.open(databasePath());
    return connection;
}

qint64 runStatement(const db::JetSql& sql)
{
    db::Connection connection = openConnection();
    qint64 changed = 0;
    try {
        connection.execute(sql, &changed);
    } catch (...) {
        // Closed before the exception goes on, so a failed statement leaves no connection open
        // behind it.
        connection.close();
        throw;
    }
    connection.close();
    return changed;
}

} // namespace common
