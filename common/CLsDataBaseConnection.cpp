/*
 * Each CreateRecordset call opens the instance's connection on common::databasePath() and returns
 * its recordset; DbClose() closes that connection.
 */
#include "common/CLsDataBaseConnection.h"

#include "common/Database.h"

db::Recordset CLsDataBaseConnection::CreateRecordset(const db::JetSql& SqlString)
{
    m_connection.open(common::databasePath());
    return m_connection.openRecordset(SqlString);
}

void CLsDataBaseConnection::DbClose()
{
    m_connection.close();
}
