#pragma once

#include "db/Connection.h"

#include <QString>

namespace common {

// The database file "Corvane.mdb" in the program's folder.
QString databasePath();

// The schema script that makes a new database with its shipped rows.
QString schemaScript();

// Makes a new database at `path` from the schema script. Returns false and
// leaves the file untouched when it exists already.
bool createShippedDatabase(const QString& path);

// A connection of a handler's own, open on the program's database.
db::Connection openConnection();

// Runs one statement on a connection of its own and closes it again: the
// way windows run their inserts, updates and deletes. Returns the number of
// rows the statement changed.
qint64 runStatement(const db::JetSql& sql);

} // namespace common
