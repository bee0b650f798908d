/*
 * Lets tests read the library tree straight from the database and compare it with expected rows.
 * storedLibrary opens its own connection, walks ObjectTbl and turns each row into a StoredNode.
 * The stream operator lets a failed equality check on such vectors print every row as a tuple.
 */
#pragma once

#include "db/Connection.h"
#include "records/LibraryTree.h"

#include <QString>
#include <ostream>
#include <vector>

namespace records::librarytree {
// Failed comparisons show the rows.
inline std::ostream& operator<<(std::ostream& os, const StoredNode& n)
{
    return os << "(" << n.index << ", " << n.parent << ", " << n.type.toStdString() << ", " << n.text.toStdString()
              << ")";
}
} // namespace records::librarytree

namespace testing_support {

// Every stored row of the library's tree, the root's too, by index.
inline std::vector<records::librarytree::StoredNode> storedLibrary(const QString& databasePath)
{
    std::vector<records::librarytree::StoredNode> out;
    db::Connection connection;
    connection.open(databasePath);
    // Ordering by ObjectIndex makes the result comparable element by element with expected
    // vectors, whatever order the rows were inserted in.
    for (db::Recordset rs = connection.openRecordset(db::JetSql(QStringLiteral("select * from ObjectTbl order by ObjectIndex")));
         !rs.eof(); rs.moveNext())
        out.push_back({rs.value(QStringLiteral("ObjectIndex")).toLongLong(),
                       rs.value(QStringLiteral("ObjectParentIndex")).toLongLong(), rs.text(QStringLiteral("ObjectType")),
                       rs.text(QStringLiteral("ObjectText"))});
    return out;
}

} // namespace testing_support
