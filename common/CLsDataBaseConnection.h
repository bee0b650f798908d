#pragma once

#include "db/Connection.h"
#include "db/Recordset.h"

#include <QString>

// The data-access class through which most reads obtain a recordset.
//
// Rule of use: one CreateRecordset per instance between two DbClose calls.
// A second CreateRecordset while the connection is open fails, and DbClose
// closes every recordset obtained from the instance.
class CLsDataBaseConnection {
public:
    // Opens the instance's connection on the program's database and returns
    // a static snapshot of the rows that `SqlString` selects, standing on the
    // first row (or at its end when there is none).
    db::Recordset CreateRecordset(const db::JetSql& SqlString);
    // Closes the instance's connection and its recordsets.
    void DbClose();

private:
    db::Connection m_connection;
};
