/*
 * Each recordset first opens the held connection on the program's database path; DbClose() closes
 * it.
 */
#include "core/CLsDataBaseConnection.h"

#include "core/Database.h"

db::Recordset CLsDataBaseConnection::CreateRecordset(const QString& SqlString)
{
    m_connection.open(core::databasePath());
    return m_connection.openRecordset(SqlString);
}

void CLsDataBaseConnection::DbClose()
{
    m_connection.close();
}
